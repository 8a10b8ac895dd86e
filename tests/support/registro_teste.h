#pragma once
// An installation key for one test: a small .reg file in a temporary folder, with
// VARMEL_REGISTRO pointing at it until the object goes away. Also a scoped environment variable.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "pasta_temporaria.h"

namespace quib::teste {

class VariavelDeAmbiente {
 public:
  explicit VariavelDeAmbiente(const char* nome) : nome_(nome) {
    if (const char* v = std::getenv(nome)) antes_ = v;
  }
  VariavelDeAmbiente(const char* nome, const std::string& valor) : VariavelDeAmbiente(nome) {
    setenv(nome_, valor.c_str(), 1);
  }
  ~VariavelDeAmbiente() {
    if (antes_) setenv(nome_, antes_->c_str(), 1);
    else unsetenv(nome_);
  }
  VariavelDeAmbiente(const VariavelDeAmbiente&) = delete;
  VariavelDeAmbiente& operator=(const VariavelDeAmbiente&) = delete;

 private:
  const char* nome_;
  std::optional<std::string> antes_;
};

// A registry value: a text ("NAME"="text") or a dword.
struct ValorReg {
  std::string nome;
  std::variant<std::string, int> valor;
};
using ValoresReg = std::vector<ValorReg>;

// `base` with each value of `mudancas` in place of the one of the same name, or added after.
inline ValoresReg ComValores(ValoresReg base, const ValoresReg& mudancas) {
  for (const auto& m : mudancas) {
    auto it = std::find_if(base.begin(), base.end(), [&](const auto& v) { return v.nome == m.nome; });
    if (it != base.end()) *it = m;
    else base.push_back(m);
  }
  return base;
}

inline ValoresReg SemValor(ValoresReg base, const std::string& nome) {
  std::erase_if(base, [&](const auto& v) { return v.nome == nome; });
  return base;
}

// The installation key of a single-database store 02 with every value the settings require
// (invoice and SAT ones included), changed or completed by `mudancas`.
inline ValoresReg ChaveDeInstalacao(const ValoresReg& mudancas = {}) {
  ValoresReg v = {{"LOJA", std::string("02")}, {"UsaBancoOffLine", 1}, {"USA_VARIOS_BANCOS", 0},
                  {"LOCAL_SERVERLETRA", 1},    {"LOCAL_SERVER", 1},    {"Caixa_Num", 3}};
  for (const char* n : {"NFCe", "NFeGeral_Salvar", "NFeWebServ_Visualizar", "NFeWebServ_AjustarAut", "SAT", "SAT_UTF8"})
    v.push_back({n, 0});
  for (const char* n : {"NFePrint_Drive", "NFePrint_DeviceBaud", "NFePrint_PaginaDeCodigo", "NFeGeral_TpDanfe",
                        "NFeGeral_FormaEmis", "NFeWebServ_TpAmb", "NFeWebServ_Aguardar", "NFeWebServ_Tentativas",
                        "NFeWebServ_Intervalo", "SAT_Modelo", "SAT_PagCod"})
    v.push_back({n, 1});
  return ComValores(std::move(v), mudancas);
}

class RegistroDeTeste {
 public:
  RegistroDeTeste() : pasta_("registro"), arquivo_((pasta_.caminho / "VarMEL.reg").string()),
                      ambiente_("VARMEL_REGISTRO", arquivo_) {}

  // Writes the installation key with these values (replacing the file).
  void Escrever(const ValoresReg& valores) {
    std::ofstream f(arquivo_, std::ios::binary | std::ios::trunc);
    f << "Windows Registry Editor Version 5.00\r\n\r\n"
      << "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n";
    for (const auto& v : valores) {
      f << '"' << v.nome << "\"=";
      if (const auto* t = std::get_if<std::string>(&v.valor)) {
        f << '"';
        for (char c : *t) {
          if (c == '\\' || c == '"') f << '\\';
          f << c;
        }
        f << '"';
      } else {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(std::get<int>(v.valor)));
        f << "dword:" << hex;
      }
      f << "\r\n";
    }
  }
  void EscreverChaveDeInstalacao(const ValoresReg& mudancas = {}) { Escrever(ChaveDeInstalacao(mudancas)); }
  // No file at all: a key that cannot be opened.
  void Remover() { std::filesystem::remove(arquivo_); }
  const std::string& Arquivo() const { return arquivo_; }

 private:
  PastaTemporaria pasta_;
  std::string arquivo_;
  VariavelDeAmbiente ambiente_;
};

// CNH as the installation tool stores it: the inverse of the descrambling for an ASCII password
// and the key of its length plus the offset. Throws when a stored character would be a control
// character (it could not stand in a .reg line); pick another password then.
inline std::string CodificarSenha(const std::string& senha, unsigned deslocamento = 0) {
  static const char16_t kAlto[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  const unsigned chave = (senha.size() + deslocamento) % 65536;
  std::string r;
  for (size_t i = 0; i < senha.size(); ++i) {
    unsigned c = (255u - static_cast<unsigned char>(senha[i]) + chave - i) % 256u;
    if (c < 0x20) throw std::runtime_error("senha de teste gera um caractere de controle");
    char16_t u = c >= 0x80 && c <= 0x9F ? kAlto[c - 0x80] : static_cast<char16_t>(c);
    if (u < 0x80) {
      r += static_cast<char>(u);
    } else if (u < 0x800) {
      r += static_cast<char>(0xC0 | (u >> 6));
      r += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      r += static_cast<char>(0xE0 | (u >> 12));
      r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      r += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return r;
}

}  // namespace quib::teste
