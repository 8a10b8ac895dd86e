#pragma once
// The built program run in the background for stop tests: its environment, its output in files,
// signals sent to it, and its end awaited with a bound.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quib::teste {

class ProcessoVigiado {
 public:
  // The environment of the tests plus `ambiente`; standard output and error go to files in
  // `pasta`. Killed and reaped when destroyed, if still running.
  ProcessoVigiado(const std::vector<std::string>& argumentos, const std::map<std::string, std::string>& ambiente,
                  const std::filesystem::path& pasta);
  ~ProcessoVigiado();
  ProcessoVigiado(const ProcessoVigiado&) = delete;
  ProcessoVigiado& operator=(const ProcessoVigiado&) = delete;

  void Sinal(int sinal);
  // The wait status once it ended within `limite`; nullopt when it is still running.
  std::optional<int> EsperarFim(std::chrono::milliseconds limite);
  std::string Saida() const;
  std::string Erros() const;

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
  bool terminou_ = false;
  std::filesystem::path pasta_;
};

}  // namespace quib::teste
