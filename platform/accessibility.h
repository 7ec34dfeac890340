#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// Result codes of accessibility calls; 0 is success, the others carry the
// values of the macOS accessibility interface so every backend speaks alike.
namespace ax {
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kFailure = -25200;
inline constexpr std::int32_t kIllegalArgument = -25201;
inline constexpr std::int32_t kInvalidElement = -25202;
inline constexpr std::int32_t kCannotComplete = -25204;
inline constexpr std::int32_t kAttributeUnsupported = -25205;
inline constexpr std::int32_t kActionUnsupported = -25206;
inline constexpr std::int32_t kAPIDisabled = -25211;
inline constexpr std::int32_t kNoValue = -25212;
}  // namespace ax

// An opaque accessibility element (an application or one of its windows).
// The backend decides what the handle points at; the element owns it and
// releases it when the last copy goes.
class Element {
 public:
  explicit Element(std::shared_ptr<const void> handle)
      : handle_(std::move(handle)) {}

  [[nodiscard]] const void* handle() const { return handle_.get(); }

 private:
  std::shared_ptr<const void> handle_;
};

// The value of an attribute: nothing, a text (UTF-8 bytes as the backend got
// them), a list of elements, or a value of some other type, which every
// caller treats as missing.
struct OtherValue {};
using AttributeValue =
    std::variant<std::monostate, std::string, std::vector<Element>, OtherValue>;

struct AttributeResult {
  std::int32_t code = ax::kSuccess;
  AttributeValue value;
};

}  // namespace platform
