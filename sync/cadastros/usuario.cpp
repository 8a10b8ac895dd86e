// Users, then their rights per module, each table in one batch.
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

// Built once, at the first call, from SqlOrigem.Usuario. That text stays empty until
// InicializarSqlOrigem, so this must not be called earlier.
const TTabelaCadastro& CadastroUsuario() {
  static const TTabelaCadastro t{
      .titulo = "Usuário",
      .tabela = "Usuario",
      .origem = OrigemFixa(SqlOrigem.Usuario),
      .colunas = TColunas()
                     .Inteiro({"Codigo"})
                     .Texto({"Nome", "Senha"})
                     .TextoOuNulo({"Loja"})
                     .Texto({"Gerente", "Status"})
                     .Flutuante({"DescVenda"})
                     .TextoOuNulo({"Vendedor"}),
      .chaves = "Codigo",
  };
  return t;
}

// The key is the pair of user and module, so one user has one row per module.
const TTabelaCadastro& CadastroModulo() {
  static const TTabelaCadastro t{
      .titulo = "Usuário[Acessos]",
      .tabela = "Modulo",
      .origem = OrigemFixa(SqlOrigem.Modulo),
      .colunas = TColunas().Texto({"Usuario", "Modulo", "Entrar", "Incluir", "Alterar", "Excluir", "Pesquisar",
                                   "Todas_Loja"}),
      .chaves = "Usuario, Modulo",
  };
  return t;
}

// Users go before their rights. The && skips the rights when the users fail. Both tables share the
// unfiltered filter, so each is read whole.
bool ImportarUsuario(TDestinoAtualizacao pDestino, bool pUsuario, Query& pQryEscritorio, Query& pQryLoja) {
  if (!pUsuario) return true;
  const TFiltro f{pDestino, false, 0};
  return ImportarCadastro(CadastroUsuario(), f, pQryEscritorio, pQryLoja) &&
         ImportarCadastro(CadastroModulo(), f, pQryEscritorio, pQryLoja);
}

}  // namespace quib
