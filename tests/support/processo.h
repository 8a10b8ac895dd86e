#pragma once
// Other programs run by the tests: one in the background, ended with the test, and one run to
// its end with its output captured.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quib::teste {

// Started at once (found on PATH when the name has no folder); killed and reaped when destroyed.
// With `saida`, its standard output goes into that descriptor (which the caller keeps).
class Processo {
 public:
  explicit Processo(const std::vector<std::string>& argumentos, int saida = -1);
  // With the environment of the tests plus `ambiente` (a value replaces the variable of the same
  // name), no standard input, and its output and errors in files of `pasta` (Saida(), Erros()).
  Processo(const std::vector<std::string>& argumentos, const std::map<std::string, std::string>& ambiente,
           const std::filesystem::path& pasta);
  ~Processo();
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;
  bool Vivo() const;
  pid_t Pid() const { return pid_; }
  // Waits for the end at most `limite`: the exit status, or -1 when it did not exit normally or
  // in time. Sinalizar sends the signal first.
  int AguardarFim(std::chrono::seconds limite);
  int Sinalizar(int sinal, std::chrono::seconds limite);
  // Whether the signal was sent and not yet taken by the process (Linux).
  bool SinalPendente(int sinal) const;
  // What it wrote so far, when started with a folder.
  std::string Saida() const;
  std::string Erros() const;

 private:
  pid_t pid_ = -1;
  std::filesystem::path pasta_;
};

struct Resultado {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string saida, erros;
};

// Runs the program to its end with the environment of the tests plus
// `ambiente` (a value replaces the variable of the same name). Standard output and error are
// captured through files in `pasta`.
Resultado Rodar(const std::vector<std::string>& argumentos, const std::map<std::string, std::string>& ambiente,
                const std::filesystem::path& pasta);

}  // namespace quib::teste
