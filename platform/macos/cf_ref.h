#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <utility>

namespace platform::macos {

// The one owner of a Core Foundation reference obtained under the create or
// copy rule (+1). Releases it exactly once and never releases NULL, which
// CFRelease does not accept.
template <typename Ref>
class CfRef {
 public:
  CfRef() = default;
  explicit CfRef(Ref ref) : ref_(ref) {}
  CfRef(const CfRef&) = delete;
  CfRef& operator=(const CfRef&) = delete;
  CfRef(CfRef&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
  CfRef& operator=(CfRef&& other) noexcept {
    if (this != &other) reset(std::exchange(other.ref_, nullptr));
    return *this;
  }
  ~CfRef() { reset(); }

  [[nodiscard]] Ref get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

  // Releases the reference held so far and takes over `ref` (+1).
  void reset(Ref ref = nullptr) {
    if (ref_ != nullptr) CFRelease(ref_);
    ref_ = ref;
  }

 private:
  Ref ref_ = nullptr;
};

}  // namespace platform::macos
