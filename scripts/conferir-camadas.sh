#!/usr/bin/env bash
# Fails when an include crosses the layers: db/firebird sees nothing above it, db/ sees nothing of
# sync/, update/ or the window, update/ nothing of db/ or sync/, sync/cadastros nothing of the
# movements, and only db/firebird/ (and the benchmarks' raw baselines) include the Firebird
# client's headers.
set -u
cd "$(dirname "$0")/.."
falhas=0
proibir() {  # folder, pattern, what is wrong
  local achados
  achados=$(grep -rnE --include='*.h' --include='*.cpp' "$2" "$1" || true)
  if [ -n "$achados" ]; then
    echo "$3:"
    echo "$achados"
    falhas=1
  fi
}
proibir db/firebird '#include "(db/[a-z_]+\.h|sync/|update/|app/)' "db/firebird includes from above it"
proibir db '#include "(sync/|update/|app/)' "db includes from sync, update or the window"
proibir update '#include "(db/|sync/|app/)' "update includes from db, sync or the window"
proibir plataforma '#include "(db/|sync/|update/|app/)' "plataforma includes from above it"
# Movements lean on master data (a movement's customer is transferred first), never the reverse;
# what both run on lives in sync/transferencia, which sees neither.
proibir sync/cadastros '#include "sync/(movimentos/|comandos|agendador)' "master data includes the movements"
proibir sync/transferencia '#include "sync/(cadastros|movimentos)/' "sync/transferencia includes a transfer of its own"
for pasta in db sync update app plataforma tests; do
  achados=$(grep -rnE --include='*.h' --include='*.cpp' '#include <(firebird/|ibase\.h)' "$pasta" | grep -v '^db/firebird/' || true)
  if [ -n "$achados" ]; then
    echo "Firebird client headers outside db/firebird:"
    echo "$achados"
    falhas=1
  fi
done
exit $falhas
