#pragma once

#include <exception>
#include <string>

namespace reader {

// The reader's own error: one of its fixed user-facing messages. It is
// thrown where a check fails and caught only by the failure report at the
// entry of the run; nothing on the way catches or retries it.
struct Failure : std::exception {
  explicit Failure(std::string message) : description(std::move(message)) {}

  [[nodiscard]] const char* what() const noexcept override {
    return description.c_str();
  }

  std::string description;
};

}  // namespace reader
