#pragma once
// The busy guard. Every working entry (command, menu item, subcommand, start-up job, timer run)
// holds the program's guard for its whole run; an entry that finds it held (a click or tick
// delivered while a message box or a copy pumps events) starts nothing. A transfer that shares a
// table with another holds that transfer's own flag the same way. Main thread only.
namespace quib {

class TOcupado {
 public:
  TOcupado();                        // the program's guard
  explicit TOcupado(bool& ocupado);  // a given busy flag
  ~TOcupado() {
    if (tomado_) ocupado_ = false;
  }
  TOcupado(const TOcupado&) = delete;
  TOcupado& operator=(const TOcupado&) = delete;

  // True when this entry took the flag and may run.
  explicit operator bool() const { return tomado_; }
  // Whether some entry holds the program's guard now.
  static bool Ocupado();

 private:
  bool& ocupado_;
  bool tomado_;
};

}  // namespace quib
