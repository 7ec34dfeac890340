#pragma once

#include <string>
#include <string_view>

namespace x11 {

// The text of a COMPOUND_TEXT value (the ISO 2022 encoding of X11 text
// properties) as UTF-8. GL starts as ASCII and GR as the right half of
// ISO 8859-1; the designations understood are the 94- and 96-character sets
// of ISO 8859 (parts 1 to 9, 13 to 16), JIS X 0201, GB 2312, JIS X 0208 and
// KS C 5601 (in GL or GR), UTF-8 segments (ESC % G … ESC % @) and the
// extended segments of encodings that iconv knows (big5-0, gbk-0, …).
// Direction changes are dropped. Anything not understood, and every byte of
// a set that is not, becomes U+FFFD, so the result is always valid UTF-8.
[[nodiscard]] std::string decodeCompoundText(std::string_view bytes);

// ISO 8859-1 bytes as UTF-8: every byte is the code point of its value.
[[nodiscard]] std::string decodeLatin1(std::string_view bytes);

}  // namespace x11
