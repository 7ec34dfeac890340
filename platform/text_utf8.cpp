// UTF-8 validation and repair, and the UTF-8/UTF-16 bridge to ICU.

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "platform/platform_error.h"
#include "platform/text.h"
#include "platform/text_icu.h"

namespace platform::text {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Where the first ill-formed sequence at or after `from` starts and ends;
// both are the size when there is none. ICU's macro decodes exactly as its
// converters do, so a repair here and a conversion to UTF-16 replace the
// same subsequences.
struct IllFormed {
  std::size_t start;
  std::size_t end;
};

IllFormed nextIllFormed(std::string_view bytes, std::size_t from) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t length = bytes.size();
  std::size_t i = from;
  while (i < length) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) {
      return {start, i};
    }
  }
  return {length, length};
}

}  // namespace

void appendUtf8(std::string& text, char32_t codePoint) {
  std::uint8_t bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  UBool failed = false;
  U8_APPEND(bytes, length, U8_MAX_LENGTH, static_cast<UChar32>(codePoint),
            failed);
  if (failed) {
    text += kReplacementCharacter;
    return;
  }
  text.append(reinterpret_cast<const char*>(bytes),
              static_cast<std::size_t>(length));
}

bool isValidUtf8(std::string_view bytes) {
  return nextIllFormed(bytes, 0).start == bytes.size();
}

std::string repairUtf8(std::string_view bytes) {
  IllFormed bad = nextIllFormed(bytes, 0);
  if (bad.start == bytes.size()) {
    return std::string(bytes);
  }
  std::string repaired;
  repaired.reserve(bytes.size() + 2 * (bytes.size() - bad.start));
  std::size_t copiedUpTo = 0;
  while (bad.start < bytes.size()) {
    repaired.append(bytes.substr(copiedUpTo, bad.start - copiedUpTo));
    repaired.append(kReplacementCharacter);
    copiedUpTo = bad.end;
    bad = nextIllFormed(bytes, bad.end);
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
  if (status == U_MEMORY_ALLOCATION_ERROR) {
    // ICU ran out of memory, not out of data: the callers' message for
    // that is the one for every other allocation that fails.
    throw std::bad_alloc();
  }
  if (U_FAILURE(status)) {
    throw PlatformError(std::string("Unicode 数据不可用：") +
                        u_errorName(status));
  }
}

}  // namespace detail
}  // namespace platform::text
