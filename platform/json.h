#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A small JSON writer whose bytes are fixed: compact, no white space between
// tokens; strings as raw UTF-8 with only the quotation mark, the reverse
// solidus, the solidus (as \/) and control characters escaped; doubles in
// the shortest form that reads back to the same value.
namespace platform::json {

class Value;
using Array = std::vector<Value>;
// Members in the order they were added.
using Object = std::vector<std::pair<std::string, Value>>;

class Value {
 public:
  using Variant =
      std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double,
                   std::string, Array, Object>;

  Value() : value_(nullptr) {}
  Value(std::nullptr_t) : value_(nullptr) {}
  Value(bool b) : value_(b) {}
  Value(int i) : value_(std::int64_t{i}) {}
  Value(std::int64_t i) : value_(i) {}
  Value(std::uint32_t u) : value_(std::uint64_t{u}) {}
  Value(std::uint64_t u) : value_(u) {}
  Value(double d) : value_(d) {}
  Value(std::string s) : value_(std::move(s)) {}
  Value(const char* s) : value_(std::string(s)) {}
  Value(Array a) : value_(std::move(a)) {}
  Value(Object o) : value_(std::move(o)) {}

  [[nodiscard]] const Variant& variant() const { return value_; }

 private:
  Variant value_;
};

enum class KeyOrder {
  AsBuilt,  // members in the order they were added
  Sorted,   // members of every object in ascending byte order of their keys
};

// The document's bytes. Throws platform::PlatformError when the document has
// no JSON form: a number that is not finite, or a text that is not UTF-8.
[[nodiscard]] std::string write(const Value& document, KeyOrder order);

}  // namespace platform::json
