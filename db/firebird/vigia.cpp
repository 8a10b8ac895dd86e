#include "db/firebird/vigia.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "db/firebird/cliente.h"
#include "db/firebird/conexao.h"
#include "plataforma/parada.h"

namespace quib::fb {

using Relogio = std::chrono::steady_clock;

struct VigiaChamada::Registro {
  Firebird::IAttachment* attachment;
  Relogio::time_point inicio, prazo;
  std::string descricao;
  int segundos;
  std::atomic<bool> pelaParada{false};
  std::atomic<bool> disparou{false};
};

namespace {

thread_local Connection* tConexao = nullptr;

class Vigilante;
std::atomic<Vigilante*> gVigilante{nullptr};

// One thread for the whole process, started at the first watched call.
class Vigilante {
 public:
  static Vigilante& Instancia() {
    static Vigilante v;
    return v;
  }
  void Incluir(const std::shared_ptr<VigiaChamada::Registro>& r) {
    {
      std::lock_guard<std::mutex> g(trava_);
      registros_.push_back(r);
    }
    mudou_.notify_one();
  }
  // Under the lock, so the watchdog never aborts an attachment whose call has ended.
  void Retirar(const std::shared_ptr<VigiaChamada::Registro>& r) {
    std::lock_guard<std::mutex> g(trava_);
    registros_.remove(r);
  }

 private:
  Vigilante() : thread_([this] { Vigiar(); }) {
    gVigilante = this;
    AoEsgotarLimiteDeParada([] {
      if (Vigilante* v = gVigilante.load()) v->EncurtarPelaParada();
    });
  }
  ~Vigilante() {
    gVigilante = nullptr;
    {
      std::lock_guard<std::mutex> g(trava_);
      fim_ = true;
    }
    mudou_.notify_one();
    thread_.join();
  }
  void Vigiar() {
    std::unique_lock<std::mutex> g(trava_);
    while (!fim_) {
      auto proximo = Relogio::time_point::max();
      const auto agora = Relogio::now();
      for (auto it = registros_.begin(); it != registros_.end();) {
        const auto prazo = Prazo(**it);
        if (prazo <= agora) {
          (*it)->pelaParada = prazo < (*it)->prazo;
          Abortar(**it);
          it = registros_.erase(it);
        } else {
          proximo = std::min(proximo, prazo);
          ++it;
        }
      }
      if (proximo == Relogio::time_point::max()) mudou_.wait(g);
      else mudou_.wait_until(g, proximo);
    }
  }
  // Once a stop has waited its bound on a unit of work, no call may wait longer than that bound:
  // a unit making progress still ends by itself, one held by a silent server or a lock is cut.
  void EncurtarPelaParada() {
    {
      std::lock_guard<std::mutex> g(trava_);
      paradaEsgotada_ = true;
    }
    mudou_.notify_one();
  }
  Relogio::time_point Prazo(const VigiaChamada::Registro& r) const {
    if (!paradaEsgotada_) return r.prazo;
    return std::min(r.prazo, r.inicio + std::chrono::duration_cast<Relogio::duration>(LimiteDeParada()));
  }
  static void Abortar(VigiaChamada::Registro& r) {
    r.disparou = true;
    try {
      // Closes the link on the client side: the waiting call returns with a network error.
      cliente::Chamar([&](Firebird::ThrowStatusWrapper* st) { r.attachment->cancelOperation(st, fb_cancel_abort); });
    } catch (const ErroBanco&) {
    }
  }

  std::mutex trava_;
  std::condition_variable mudou_;
  std::list<std::shared_ptr<VigiaChamada::Registro>> registros_;
  bool fim_ = false;
  bool paradaEsgotada_ = false;
  std::thread thread_;
};

}  // namespace

ChamadasDe::ChamadasDe(Connection& conexao) : anterior_(tConexao) { tConexao = &conexao; }
ChamadasDe::~ChamadasDe() { tConexao = anterior_; }

VigiaChamada::VigiaChamada() {
  Connection* c = tConexao;
  if (!c || !c->Connected() || c->StallSeconds <= 0) return;
  registro_ = std::make_shared<Registro>();
  registro_->attachment = c->Attachment();
  registro_->inicio = Relogio::now();
  registro_->prazo = registro_->inicio + std::chrono::seconds(c->StallSeconds);
  registro_->descricao = c->Describe();
  registro_->segundos = c->StallSeconds;
  Vigilante::Instancia().Incluir(registro_);
}

VigiaChamada::~VigiaChamada() {
  if (registro_) Vigilante::Instancia().Retirar(registro_);
}

bool VigiaChamada::Disparou() const { return registro_ && registro_->disparou; }

std::string VigiaChamada::MensagemTempoEsgotado() const {
  if (registro_->pelaParada) {
    const auto limite = std::chrono::duration_cast<std::chrono::seconds>(LimiteDeParada()).count();
    return "Parada solicitada: " + registro_->descricao + " não respondeu em " + std::to_string(limite) +
           " s e a operação em curso foi interrompida";
  }
  return "Tempo esgotado: " + registro_->descricao + " não respondeu em " + std::to_string(registro_->segundos) +
         " s";
}

}  // namespace quib::fb
