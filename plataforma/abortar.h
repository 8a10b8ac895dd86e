#pragma once
#include <exception>

namespace quib {

// The silent cancellation: an operation stops without a message, and the exception event
// passes over it.
class Abortar : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace quib
