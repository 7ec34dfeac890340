// Trimming with the whitespace-and-newline set.

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>

#include "platform/text.h"

namespace platform::text {
namespace {

// General category Z* (space, line and paragraph separators), the controls
// U+0009 to U+000D, and U+0085 (next line).
bool isWhitespaceOrNewline(UChar32 c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x85 ||
         (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0;
}

}  // namespace

std::string trimWhitespaceAndNewlines(std::string_view text) {
  const std::string valid = repairUtf8(text);
  const auto* s = reinterpret_cast<const std::uint8_t*>(valid.data());
  const std::size_t length = valid.size();

  std::size_t begin = 0;
  while (begin < length) {
    std::size_t next = begin;
    UChar32 c;
    U8_NEXT_UNSAFE(s, next, c);
    if (!isWhitespaceOrNewline(c)) {
      break;
    }
    begin = next;
  }
  std::size_t end = length;
  while (end > begin) {
    std::size_t previous = end;
    UChar32 c;
    U8_PREV_UNSAFE(s, previous, c);
    if (!isWhitespaceOrNewline(c)) {
      break;
    }
    end = previous;
  }
  return valid.substr(begin, end - begin);
}

}  // namespace platform::text
