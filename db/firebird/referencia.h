#pragma once
// Owning handles for the Firebird client's interfaces: Ref holds one reference (release() at the
// end), Descartavel an object that is disposed. Calls that free the interface themselves on
// success (commit, rollback, close) are followed by Soltar().
#include <utility>

namespace quib::fb {

template <typename T, typename Liberar>
class Dono {
 public:
  Dono() = default;
  explicit Dono(T* p) : p_(p) {}
  ~Dono() { Reset(); }
  Dono(Dono&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Dono& operator=(Dono&& o) noexcept {
    if (this != &o) {
      Reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  Dono(const Dono&) = delete;
  Dono& operator=(const Dono&) = delete;

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Stops owning: the interface was freed by the call just made.
  void Soltar() { p_ = nullptr; }
  void Reset(T* p = nullptr) {
    if (p_) Liberar{}(p_);
    p_ = p;
  }

 private:
  T* p_ = nullptr;
};

// Called only where the interface's type is complete.
struct PorRelease {
  template <typename T>
  void operator()(T* p) const { p->release(); }
};
struct PorDispose {
  template <typename T>
  void operator()(T* p) const { p->dispose(); }
};

template <typename T>
using Ref = Dono<T, PorRelease>;
template <typename T>
using Descartavel = Dono<T, PorDispose>;

}  // namespace quib::fb
