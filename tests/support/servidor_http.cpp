/*
 * Runs a Python HTTP server as a child process and reads the port it chose from a pipe; Servidor()
 * keeps one per test program. The script in kScriptServidor serves the raiz folder and appends
 * every GET path to the pedidos file. It handles a few paths itself and exits on its own once its
 * parent process changes. Url builds addresses on that port, and Pedidos counts the matching lines
 * of the pedidos file.
 */
#include "servidor_http.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace quib::teste {
namespace {

// The port goes to standard output once the socket listens.
const char* const kScriptServidor = R"(
import functools, http.server, os, sys, threading, time, urllib.parse
raiz, arquivoPedidos = sys.argv[1:3]
pai = os.getppid()
def vigiar():  # a test run that crashes must not leave the server behind
    while os.getppid() == pai:
        time.sleep(0.5)
    os._exit(0)
threading.Thread(target=vigiar, daemon=True).start()
class Tratador(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        with open(arquivoPedidos, 'a') as f:
            f.write(self.path + '\n')
        if self.path.startswith('/redirecionar/'):
            self.send_response(302)
            self.send_header('Location', urllib.parse.unquote(self.path[len('/redirecionar/'):]))
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if self.path == '/sem-fim':
            self.send_response(200)
            self.send_header('Connection', 'close')
            self.end_headers()
            bloco = b'x' * 65536
            try:
                while True:
                    self.wfile.write(bloco)
            except OSError:
                pass
            return
        if self.path in ('/parcial', '/lento'):
            self.send_response(200)
            self.send_header('Content-Length', '1000000')
            self.end_headers()
            self.wfile.write(b'x' * 1000)
            self.wfile.flush()
            if self.path == '/lento':
                time.sleep(60)
            return
        super().do_GET()
servidor = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Tratador, directory=raiz))
servidor.daemon_threads = True
sys.stdout.write(str(servidor.server_address[1]) + '\n')
sys.stdout.close()
servidor.serve_forever()
)";

}  // namespace

ServidorHttp::ServidorHttp() {
  // The script is written into the temporary work folder on every start.
  EscreverArquivo((trabalho_.caminho / "servidor.py").string(), kScriptServidor);
  std::filesystem::create_directories(Raiz());
  int tubo[2];
  if (pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // The write end of the pipe goes to the child; the script writes its port line there and closes
  // its output.
  processo_ = std::make_unique<Processo>(
      std::vector<std::string>{"python3", (trabalho_.caminho / "servidor.py").string(), Raiz().string(),
                               (trabalho_.caminho / "pedidos").string()},
      tubo[1]);
  // Without closing the parent's copy, the read below could never see end of file if the child
  // died silently.
  close(tubo[1]);
  // Blocks until the port line arrives, or the server ends without one.
  char c;
  while (read(tubo[0], &c, 1) == 1 && c != '\n') porta_ += c;
  close(tubo[0]);
  // An empty port means the child closed its output or ended before listening.
  if (porta_.empty()) throw std::runtime_error("o servidor HTTP de teste não subiu");
}

std::filesystem::path ServidorHttp::Raiz() const { return trabalho_.caminho / "raiz"; }

std::string ServidorHttp::Url(const std::string& caminho) const {
  return "http://127.0.0.1:" + porta_ + "/" + caminho;
}

int ServidorHttp::Pedidos(const std::string& caminho) const {
  std::ifstream entrada(trabalho_.caminho / "pedidos");
  int n = 0;
  // Whole-line match, so a path with a query string counts as a different path. A missing pedidos
  // file gives 0.
  for (std::string linha; std::getline(entrada, linha);) n += linha == "/" + caminho;
  return n;
}

ServidorHttp& Servidor() {
  // Function-local static: created on first call, once, even with concurrent callers.
  static ServidorHttp servidor;
  return servidor;
}

}  // namespace quib::teste
