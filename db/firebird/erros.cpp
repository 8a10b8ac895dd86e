/*
 * Maps the first isc_* code of a server error to TipoErroBanco in one switch. Network,
 * lost-connection and shutdown codes give LigacaoPerdida, and lock, deadlock and update conflicts
 * give Conflito. Key, check, validation and trigger-exception codes give Recusa, and isc_login
 * gives Login. Any other code, 0 included, gives Outro.
 */
#include "db/firebird/erros.h"

#include <ibase.h>

namespace quib::fb {

TipoErroBanco ClassificarErro(long codigoGds) {
  switch (codigoGds) {
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_lookup_err:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_shutdown:
    case isc_att_shutdown:
    case isc_net_server_shutdown:
      return TipoErroBanco::LigacaoPerdida;
    case isc_deadlock:
    case isc_lock_conflict:
    case isc_lock_timeout:
    case isc_update_conflict:
      return TipoErroBanco::Conflito;
    case isc_unique_key_violation:
    case isc_no_dup:
    case isc_foreign_key:
    case isc_check_constraint:
    case isc_not_valid:
    case isc_integ_fail:
    case isc_except:
    case isc_except2:
      return TipoErroBanco::Recusa;
    case isc_login:
      return TipoErroBanco::Login;
    default:
      return TipoErroBanco::Outro;
  }
}

}  // namespace quib::fb
