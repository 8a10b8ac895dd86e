#pragma once
#include "app/pagina_configuracao.h"
// The main window "Atualizador de Dados": four pages shown one at a time, the SQL memo, the
// progress panel and the status panel below them, and the context menu. It is the core's window
// port and keeps the control model bound to its widgets.
#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "app/inicio_tarefas.h"
#include "plataforma/janela.h"
#include "sync/estado_loja.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;

namespace quib {

class LigacaoControles;
class TBandeja;
class TFrmMiniProgresso;
class TFrmSenhaN;

class TFrmAtualDad : public QMainWindow, public Janela {
  Q_OBJECT
 public:
  enum Pagina { pgPrincipal = 0, pgReceberCadastros = 1, pgMovimentosSicronizar = 2, pgConfiguracao = 3 };

  explicit TFrmAtualDad(QWidget* parent = nullptr);
  ~TFrmAtualDad() override;

  void AddLog(const std::string& pTextLog, bool pPularLinha) override;
  void InicializarBarrasdePrograsso(bool pHabilita, const std::string& pTitulo, int pProgresso,
                                    int pQtMaxRegistro) override;
  void DefinirTituloProgresso(const std::string& pTitulo) override;
  void SetMemo2(const std::string& texto) override;
  std::string Memo2() const override;
  void SetLblMsgUser(const std::string& texto) override;
  void MostrarInformacao(const std::string& texto) override;
  void MostrarErro(const std::string& texto) override;
  void ProcessarMensagens() override;
  void CursorEspera(bool ativo) override;
  void HabilitarJanela(bool habilitar) override;
  void NaThreadPrincipal(std::function<void()> f) override;

  void MostrarPagina(int indice);
  int PaginaAtual() const;
  TPaginaConfiguracao& PaginaConfiguracao() { return *paginaConfiguracao_; }
  void MostrarTela();
  // Carries what the core wrote into the control model to the widgets.
  void SincronizarControles();
  // The notification area: "Minimizar", the icon, and the start-up's window-only steps.
  void MinimizarParaBandeja();
  TBandeja& Bandeja() { return *bandeja_; }
  // The store's state on the main page's line, the movements page's refused units and the tray.
  void MostrarEstado(const TEstadoLoja& estado);
  GanchosDeInicio Ganchos();
  // The close sequence asks this dialog for the password (none: the close goes on).
  void DefinirSenha(TFrmSenhaN* senha) { senha_ = senha; }
  // The small progress window while it exists.
  TFrmMiniProgresso* MiniProgresso() const { return miniProgresso_.get(); }

 protected:
  // Ignored while an operation runs; otherwise the password, and only OK ends the program.
  void closeEvent(QCloseEvent* evento) override;

 private:
  TPaginaConfiguracao* paginaConfiguracao_ = nullptr;
  TBandeja* bandeja_ = nullptr;
  TFrmSenhaN* senha_ = nullptr;
  void MontarMenu();
  void LigarNavegacao();
  void Centralizar();
  void MostrarCaixa(int icone, const char* titulo, const std::string& texto);
  void RepintarProgresso(bool medidorEmZero);
  void DeixarATelaAndar();
  void AtualizarMiniProgresso(bool pHabilita, const std::string& pTitulo, const QString& texto,
                              int pProgresso, int pQtMaxRegistro, bool medidorEmZero);

  LigacaoControles* ligacao_;
  QStackedWidget* notebook_;
  QPlainTextEdit* memo1_;
  QPlainTextEdit* memo2_;
  QWidget* pnlProgressBar_;
  QLabel* lblCliente_;
  QProgressBar* gauge_;
  QLabel* lblMsgUser_;
  QWidget* cabecalhoReceber_;
  QMenu* popupMenu1_;
  std::string memo2Texto_;
  std::unique_ptr<TFrmMiniProgresso> miniProgresso_;
  int cursoresEspera_ = 0;
  static constexpr int kVoltaDaTelaMs = 200;
  QElapsedTimer voltaDaTela_;
};

}  // namespace quib
