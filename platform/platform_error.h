#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// An error handed back by a platform service. Callers never inspect it; they
// only print its description, which is the service's own wording (on Linux a
// short Chinese sentence naming the cause).
class PlatformError : public std::exception {
 public:
  explicit PlatformError(std::string description)
      : description_(std::move(description)) {}

  [[nodiscard]] const std::string& description() const { return description_; }
  [[nodiscard]] const char* what() const noexcept override {
    return description_.c_str();
  }

 private:
  std::string description_;
};

}  // namespace platform
