// UTF-8 validation and repair, and the UTF-8/UTF-16 bridge to ICU.

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "platform/platform_error.h"
#include "platform/text.h"
#include "platform/text_icu.h"

namespace platform::text {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The offset of the first ill-formed sequence, or the size when there is
// none. ICU's macro decodes exactly as its converters do, so a repair here
// and a conversion to UTF-16 replace the same subsequences.
std::size_t firstIllFormed(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t length = bytes.size();
  std::size_t i = 0;
  while (i < length) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) {
      return start;
    }
  }
  return length;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  return firstIllFormed(bytes) == bytes.size();
}

std::string repairUtf8(std::string_view bytes) {
  const std::size_t bad = firstIllFormed(bytes);
  if (bad == bytes.size()) {
    return std::string(bytes);
  }
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t length = bytes.size();
  std::string repaired;
  repaired.reserve(length + 2 * (length - bad));
  std::size_t copiedUpTo = 0;
  std::size_t i = bad;
  while (i < length) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) {
      repaired.append(bytes.substr(copiedUpTo, start - copiedUpTo));
      repaired.append(kReplacementCharacter);
      copiedUpTo = i;
    }
  }
  repaired.append(bytes.substr(copiedUpTo));
  return repaired;
}

namespace detail {

icu::StringPiece toPiece(std::string_view utf8) {
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error("text longer than 2^31 bytes");
  }
  return icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size()));
}

icu::UnicodeString toUtf16(std::string_view utf8) {
  // fromUTF8 substitutes U+FFFD for each maximal ill-formed subsequence.
  return icu::UnicodeString::fromUTF8(toPiece(utf8));
}

std::string toUtf8(const icu::UnicodeString& utf16) {
  std::string utf8;
  utf16.toUTF8String(utf8);
  return utf8;
}

void check(UErrorCode status) {
  if (U_FAILURE(status)) {
    throw PlatformError(std::string("Unicode 数据不可用：") +
                        u_errorName(status));
  }
}

}  // namespace detail
}  // namespace platform::text
