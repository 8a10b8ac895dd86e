// Invoices: the XML arrives as the store's Windows-1252 bytes; an invoice is recorded once it
// has the receiver's XML (or is a model 59 with its XML); an empty XML leaves the office's.
#include "sync/movimentos/nota01.h"

#include "pedidos_teste.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class Nota01Banco : public teste::PedidosBanco {};

TEST_F(Nota01Banco, XmlChegaIgualERegistroSegueODestinatario) {
  struct Caso {
    std::string pedido, modelo, xml, xmlDest, motivo;
    bool registrada;
  };
  const Caso casos[] = {
      {"P1", "55", "<nfe>Ação € ü — “ok”</nfe>", "<dest>é</dest>", "null", true},
      {"P2", "59", "<cfe>Pão</cfe>", "", "null", true},
      {"P3", "55", "<nfe>só</nfe>", "", "'falha :Xml e :XmlDest d''agua'", false},
  };
  for (const auto& c : casos) {
    Pedido(*loja, c.pedido, "3");
    Nota(*loja, c.pedido, "N1", c.modelo, c.xml, c.xmlDest, c.motivo);
  }
  ASSERT_TRUE(Enviar({tmTransferencia}));
  EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pedido);
    const std::string onde = " from Nota01 where Pedido=" + TextoSQLAspas(c.pedido);
    // An empty receiver's XML leaves the office's column as it was (null here).
    EXPECT_EQ(Linhas(*escritorio, "select Xml, coalesce(XmlDest, ''), XmlStatus, Motivo" + onde),
              Linhas(*loja, "select Xml, XmlDest, coalesce(XmlStatus, ''), Motivo" + onde));
    EXPECT_EQ(Linhas(*escritorio, "select octet_length(Xml)" + onde),
              Lista{std::to_string(CaracteresDoTexto(c.xml))});
    const bool naLoja = !Linhas(*loja, "select 1 from Ac_SincronizacaoDeDados where Tabela='Nota01' and "
                                       "ChaveAndValue=" + TextoSQLAspas(c.pedido + ";N1")).empty();
    const bool noEscritorio = !Linhas(*escritorio, "select 1 from Ac_SincronizacaoDeDados where Tabela='Nota01' "
                                                   "and ChaveAndValue=" + TextoSQLAspas("02-" + c.pedido + ";N1"))
                                   .empty();
    EXPECT_EQ(naLoja, c.registrada);
    EXPECT_EQ(noEscritorio, c.registrada);
  }
  // Without the receiver's XML the invoice goes again with every run.
  Executar(*escritorio, "update Nota01 set Motivo='mexido'");
  ASSERT_TRUE(Enviar({tmTransferencia}));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Motivo from Nota01 order by 1"),
            (Lista{"P1|mexido", "P2|mexido", "P3|falha :Xml e :XmlDest d'agua"}));
}

TEST_F(Nota01Banco, XmlVazioDeixaODoEscritorio) {
  Pedido(*escritorio, "P1", "3");
  Nota(*escritorio, "P1", "N1", "55", "<antigo/>", "");
  Pedido(*loja, "P1", "3");
  Nota(*loja, "P1", "N1", "55", "", "<dest/>");
  ASSERT_TRUE(Enviar({tmTransferencia}));
  EXPECT_EQ(Linhas(*escritorio, "select Xml, XmlDest from Nota01"), Lista{"<antigo/>|<dest/>"});
  EXPECT_EQ(Chaves(*escritorio, "Nota01"), Lista{"02-P1;N1"});
}

// A signed XML is never altered: a character without a Windows-1252 byte is refused, not
// replaced.
TEST(TextoParaWin1252, BytesDoWin1252OuRecusa) {
  struct Caso {
    std::string texto;
    bool cabe;
    std::string bytes;
  };
  const Caso casos[] = {
      {"<a>Ação</a>", true, "<a>A\xE7\xE3o</a>"},
      {"€ “ok” — š", true, "\x80 \x93ok\x94 \x97 \x9A"},
      {"ok ✓", false, ""},
      {"\xC2\x81", false, ""},  // U+0081: no character of Windows-1252
      {"😀", false, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    std::string bytes;
    EXPECT_EQ(TextoParaWin1252(c.texto, bytes), c.cabe);
    if (c.cabe) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
}

}  // namespace
}  // namespace quib
