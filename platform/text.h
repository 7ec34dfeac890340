#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode text helpers on ICU. Every function takes UTF-8; bytes that are not
// valid UTF-8 are read as U+FFFD (one per maximal ill-formed subsequence), so
// no content makes them fail or produce invalid UTF-8. Their limits are
// size and the machine: the helpers that hand a whole text to ICU
// (removeWhitespace, canonicallyEqual, containsCanonically, countGraphemes,
// toNfc) throw std::length_error for a text of 2^31 bytes or more, as ICU
// counts in 32-bit signed integers (canonicallyEqual not for two texts of
// the same bytes, which never reach ICU), and PlatformError when ICU's data
// is missing; any of them throws std::bad_alloc when memory runs out, in
// ICU or out of it.
namespace platform::text {

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
[[nodiscard]] std::string repairUtf8(std::string_view bytes);

[[nodiscard]] bool isValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point; a value that is no Unicode
// scalar value (a surrogate, or above U+10FFFF) appends U+FFFD.
void appendUtf8(std::string& text, char32_t codePoint);

// Removes every user-perceived character (extended grapheme cluster) whose
// first code point has the White_Space property, whole: a space followed by
// a combining mark goes with its mark, CR LF goes as one. U+200B stays.
[[nodiscard]] std::string removeWhitespace(std::string_view text);

// Equality under canonical equivalence, nothing else folded.
[[nodiscard]] bool canonicallyEqual(std::string_view a, std::string_view b);

// Whether `fragment` occurs in `text` under canonical equivalence, covering
// whole user-perceived characters of `text`: "q" does not occur in "q" with a
// combining acute accent. The empty fragment occurs in every text.
[[nodiscard]] bool containsCanonically(std::string_view text,
                                       std::string_view fragment);

// The text without the characters of the whitespace-and-newline set
// (general category Z*, U+0009 to U+000D, U+0085) at its start and its end.
[[nodiscard]] std::string trimWhitespaceAndNewlines(std::string_view text);

// The number of user-perceived characters (extended grapheme clusters).
[[nodiscard]] std::size_t countGraphemes(std::string_view text);

// The canonically composed (NFC) form; byte order of NFC forms is code point
// order.
[[nodiscard]] std::string toNfc(std::string_view text);

}  // namespace platform::text
