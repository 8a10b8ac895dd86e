// The status page in a real browser (Debian's chromium through chromium-driver and selenium): the
// pending counts once rows are added, an order the office refuses by its key, "Em dia" once it goes.
#include <signal.h>

#include "servico_estado_teste.h"

namespace quib {
namespace {

using namespace std::chrono_literals;
using teste::ExecutarSql;

class PaginaEstadoNavegadorTest : public teste::ServicoEstadoTeste {
 protected:
  // Every condition of `condicoes` on the page within the script's bound.
  void NoNavegador(std::vector<std::string> condicoes) {
    std::vector<std::string> argumentos{"/usr/bin/python3", QUIB01_NAVEGADOR_ESTADO,
                                        "http://127.0.0.1:" + std::to_string(porta) + "/"};
    argumentos.insert(argumentos.end(), condicoes.begin(), condicoes.end());
    const teste::Resultado r = teste::Rodar(argumentos, {}, home.caminho);
    ASSERT_EQ(r.status, 0) << r.erros << "\n" << Saida();
  }
  void Parar() {
    if (processo) {
      ASSERT_EQ(processo->Sinalizar(SIGTERM, 60s), 0) << Saida();
    }
    processo.reset();
  }
  // One send of the sales of every date from the command line, while the service is stopped.
  void EnviarVendas(int statusEsperado) {
    ASSERT_NO_FATAL_FAILURE(Parar());
    const teste::Resultado r =
        teste::Rodar({QUIB01_EXECUTAVEL, "enviar", "--todas-as-datas", "--tipos", "1"}, {}, home.caminho);
    ASSERT_EQ(r.status, statusEsperado) << r.saida << r.erros;
    ASSERT_NO_FATAL_FAILURE(IniciarServico());
  }
};

TEST_F(PaginaEstadoNavegadorTest, PendentesPedidoRecusadoPelaChaveEEmDia) {
  // The office refuses the order V000000123 while its trigger is there.
  ExecutarSql(*escritorio, "create exception E_RUIM 'pedido recusado no escritorio'");
  ExecutarSql(*escritorio, "create trigger T_RUIM for Pedi01 before insert or update as begin "
                           "if (new.OBS = 'RUIM') then exception E_RUIM; end");
  EscreverConfiguracao("01:00:00");  // the service sends nothing by itself for an hour
  ASSERT_NO_FATAL_FAILURE(IniciarServico());
  Circula(*loja, "current_date - 1", "V1");
  Circula(*loja, "current_date - 1", "V2");
  ExecutarSql(*loja, "insert into Pedi01 (PEDIDO, TIPO, DATA, LOJA, VENDEDOR, BRUTO, CODFORN, OPERADOR, OBS) "
                     "values ('V000000123', '1', current_date - 1, '02', '000101', 150.5, '000001', 7, 'RUIM')");
  ASSERT_NO_FATAL_FAILURE(NoNavegador({"--pendentes", "13=2", "--pendentes", "1=1"}));

  ASSERT_NO_FATAL_FAILURE(EnviarVendas(1));  // the order is refused and waits
  const char* captura = std::getenv("QUIB01_CAPTURA_PAGINA");
  std::vector<std::string> recusado{"--falha", "Pedido V000000123: 1 tentativa desde ", "--pendentes", "1=1"};
  if (captura) recusado.insert(recusado.end(), {"--captura", captura});
  ASSERT_NO_FATAL_FAILURE(NoNavegador(recusado));

  ExecutarSql(*loja, "update Pedi01 set OBS = 'boa' where PEDIDO = 'V000000123'");
  ExecutarSql(*loja, "delete from Clie01_Circula");  // customer traffic is not this test's
  ASSERT_NO_FATAL_FAILURE(EnviarVendas(0));
  ASSERT_NO_FATAL_FAILURE(NoNavegador({"--resumo-comeca", "Em dia — último envio", "--pendentes", "1=0"}));
  EXPECT_EQ(processo->Sinalizar(SIGTERM, 60s), 0) << Saida();
}

}  // namespace
}  // namespace quib
