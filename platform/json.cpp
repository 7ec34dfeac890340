#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/platform_error.h"
#include "platform/text.h"

namespace platform::json {
namespace {

class Writer {
 public:
  explicit Writer(KeyOrder order) : order_(order) {}

  void value(const Value& v) {
    std::visit([this](const auto& held) { this->write(held); }, v.variant());
  }

  [[nodiscard]] std::string take() { return std::move(out_); }

 private:
  void write(std::nullptr_t) { out_ += "null"; }
  void write(bool b) { out_ += b ? "true" : "false"; }

  template <typename Integer>
  requires std::is_integral_v<Integer>
  void write(Integer i) {
    char buffer[24];  // 20 characters at most: "-9223372036854775808"
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), i);
    out_.append(buffer, result.ptr);
  }

  void write(double d) {
    if (!std::isfinite(d)) {
      throw PlatformError("无法生成 JSON：数值不是有限数。");
    }
    // The shortest digits that read back to the same double. to_chars
    // writes only JSON's number grammar for finite values: an optional
    // minus, digits, an optional fraction and an optional "e+"/"e-"
    // exponent (never a bare ".5", "5." or "inf").
    char buffer[32];  // 24 characters at most: "-2.2250738585072014e-308"
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), d);
    out_.append(buffer, result.ptr);
  }

  void write(const std::string& s) {
    if (!text::isValidUtf8(s)) {
      throw PlatformError("无法生成 JSON：文本不是有效的 UTF-8。");
    }
    out_ += '"';
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const auto byte = static_cast<unsigned char>(s[i]);
      const std::string_view escape = escapeOf(byte);
      if (escape.empty() && byte >= 0x20) {
        continue;
      }
      out_.append(s, plainFrom, i - plainFrom);
      plainFrom = i + 1;
      if (!escape.empty()) {
        out_ += escape;
      } else {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += "\\u00";
        out_ += kHex[byte >> 4];
        out_ += kHex[byte & 0xF];
      }
    }
    out_.append(s, plainFrom);
    out_ += '"';
  }

  void write(const Array& array) {
    out_ += '[';
    bool first = true;
    for (const Value& element : array) {
      if (!first) out_ += ',';
      first = false;
      value(element);
    }
    out_ += ']';
  }

  void write(const Object& object) {
    std::vector<const Object::value_type*> members;
    members.reserve(object.size());
    for (const auto& member : object) members.push_back(&member);
    if (order_ == KeyOrder::Sorted) {
      // std::string compares as unsigned char: UTF-8 byte order, which is
      // code point order. Stable, so repeated keys keep their order.
      std::stable_sort(
          members.begin(), members.end(),
          [](const auto* a, const auto* b) { return a->first < b->first; });
    }
    out_ += '{';
    bool first = true;
    for (const auto* member : members) {
      if (!first) out_ += ',';
      first = false;
      write(member->first);
      out_ += ':';
      value(member->second);
    }
    out_ += '}';
  }

  // The two-character escape of a byte, or empty when it has none.
  static std::string_view escapeOf(unsigned char byte) {
    switch (byte) {
      case '"':
        return "\\\"";
      case '\\':
        return "\\\\";
      case '/':
        return "\\/";
      case '\b':
        return "\\b";
      case '\f':
        return "\\f";
      case '\n':
        return "\\n";
      case '\r':
        return "\\r";
      case '\t':
        return "\\t";
      default:
        return {};
    }
  }

  KeyOrder order_;
  std::string out_;
};

}  // namespace

std::string write(const Value& document, KeyOrder order) {
  Writer writer(order);
  writer.value(document);
  return writer.take();
}

}  // namespace platform::json
