// The JSON writer on documents built from arbitrary bytes: whatever it
// writes must parse as JSON and give back the same strings, numbers and
// member order; what it refuses must be a document with a number that is
// not finite or a text that is not UTF-8.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/platform_error.h"
#include "platform/text.h"

namespace json = platform::json;

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Reads a document off the fuzzer's bytes: each value starts with a byte
// that chooses its type; lengths and counts are single bytes.
class Builder {
 public:
  explicit Builder(std::string_view bytes) : bytes_(bytes) {}

  json::Value value(int depth) {
    switch (byte() % 8) {
      case 0:
        return nullptr;
      case 1:
        return (byte() & 1) != 0;
      case 2:
        return static_cast<std::int64_t>(word());
      case 3:
        return word();
      case 4: {
        const std::uint64_t bits = word();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
      }
      case 5:
        return text();
      case 6: {
        json::Array array;
        const int count = depth < kMaxDepth ? byte() % 5 : 0;
        for (int i = 0; i < count; ++i) array.push_back(value(depth + 1));
        return array;
      }
      default: {
        json::Object object;
        const int count = depth < kMaxDepth ? byte() % 5 : 0;
        for (int i = 0; i < count; ++i) {
          std::string key = text();
          // Keys stay distinct, so that a parsed object can be compared
          // member by member.
          const bool repeated = std::any_of(
              object.begin(), object.end(),
              [&](const auto& member) { return member.first == key; });
          json::Value member = value(depth + 1);
          if (!repeated) object.emplace_back(std::move(key), std::move(member));
        }
        return object;
      }
    }
  }

 private:
  static constexpr int kMaxDepth = 8;

  std::uint8_t byte() {
    if (at_ >= bytes_.size()) return 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::uint64_t word() {
    std::uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w = (w << 8) | byte();
    return w;
  }
  std::string text() {
    const std::uint8_t wanted = byte();  // read before the rest is measured
    const std::size_t length =
        std::min<std::size_t>(wanted, bytes_.size() - at_);
    std::string s(bytes_.substr(at_, length));
    at_ += length;
    return s;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

bool hasJsonForm(const json::Value& value) {
  return std::visit(
      [](const auto& held) -> bool {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, double>) {
          return std::isfinite(held);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return platform::text::isValidUtf8(held);
        } else if constexpr (std::is_same_v<T, json::Array>) {
          return std::all_of(held.begin(), held.end(), hasJsonForm);
        } else if constexpr (std::is_same_v<T, json::Object>) {
          return std::all_of(held.begin(), held.end(), [](const auto& member) {
            return platform::text::isValidUtf8(member.first) &&
                   hasJsonForm(member.second);
          });
        } else {
          return true;
        }
      },
      value.variant());
}

void requireSame(const json::Value& value, const nlohmann::ordered_json& parsed,
                 json::KeyOrder order) {
  std::visit(
      [&](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          require(parsed.is_null(), "null");
        } else if constexpr (std::is_same_v<T, bool>) {
          require(parsed.is_boolean() && parsed.get<bool>() == held, "boolean");
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          require(
              parsed.is_number_integer() && parsed.get<std::int64_t>() == held,
              "int64 round trip");
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
          require(parsed.is_number_unsigned() &&
                      parsed.get<std::uint64_t>() == held,
                  "uint64 round trip");
        } else if constexpr (std::is_same_v<T, double>) {
          // A whole double may come back as an integer; either way the
          // value is the same (minus zero compares equal to zero).
          require(parsed.is_number() && parsed.get<double>() == held,
                  "double round trip");
        } else if constexpr (std::is_same_v<T, std::string>) {
          require(parsed.is_string() && parsed.get<std::string>() == held,
                  "string round trip");
        } else if constexpr (std::is_same_v<T, json::Array>) {
          require(parsed.is_array() && parsed.size() == held.size(), "array");
          for (std::size_t i = 0; i < held.size(); ++i) {
            requireSame(held[i], parsed[i], order);
          }
        } else {
          std::vector<const json::Object::value_type*> expected;
          for (const auto& member : held) expected.push_back(&member);
          if (order == json::KeyOrder::Sorted) {
            std::sort(expected.begin(), expected.end(),
                      [](const auto* a, const auto* b) {
                        return a->first < b->first;
                      });
          }
          require(parsed.is_object() && parsed.size() == expected.size(),
                  "object");
          std::size_t i = 0;
          for (const auto& [key, member] : parsed.items()) {
            require(key == expected[i]->first, "member order");
            requireSame(expected[i]->second, member, order);
            ++i;
          }
        }
      },
      value.variant());
}

void checkWrite(const json::Value& document, json::KeyOrder order) {
  std::string written;
  try {
    written = json::write(document, order);
  } catch (const platform::PlatformError& error) {
    require(!hasJsonForm(document), "refused a document that has a JSON form");
    require(!error.description().empty(), "refusal has a description");
    return;
  }
  require(hasJsonForm(document), "wrote a document without a JSON form");
  require(platform::text::isValidUtf8(written), "output is UTF-8");
  for (std::size_t i = 0; i < written.size(); ++i) {
    require(static_cast<unsigned char>(written[i]) >= 0x20,
            "no raw control character");
    require(written[i] != '/' || (i > 0 && written[i - 1] == '\\'),
            "solidus escaped");
  }
  const auto parsed = nlohmann::ordered_json::parse(written, nullptr, false);
  require(!parsed.is_discarded(), "output parses as JSON");
  requireSame(document, parsed, order);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Builder builder(std::string_view(reinterpret_cast<const char*>(data), size));
  const json::Value document = builder.value(0);
  checkWrite(document, json::KeyOrder::Sorted);
  checkWrite(document, json::KeyOrder::AsBuilt);
  return 0;
}
