#pragma once

// Shared ICU plumbing of the text helpers (platform/text_*.cpp); not part of
// the platform interface.

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace platform::text::detail {

// The text as ICU's byte view. ICU counts in 32-bit signed integers: throws
// std::length_error for texts of 2^31 bytes or more.
[[nodiscard]] icu::StringPiece toPiece(std::string_view utf8);

// UTF-8 to UTF-16, every maximal ill-formed subsequence read as U+FFFD.
[[nodiscard]] icu::UnicodeString toUtf16(std::string_view utf8);

[[nodiscard]] std::string toUtf8(const icu::UnicodeString& utf16);

// A grapheme cluster iterator over `text`, which must outlive its use. One
// iterator per thread is cloned from a shared prototype once and reused, as
// building one from the rules is far dearer than a call of these helpers.
[[nodiscard]] icu::BreakIterator& graphemeBreaks(
    const icu::UnicodeString& text);

// ICU's normalizer singletons (owned by ICU, never freed by us).
[[nodiscard]] const icu::Normalizer2& nfc();
[[nodiscard]] const icu::Normalizer2& nfd();

// Throws std::bad_alloc where ICU ran out of memory, and PlatformError
// for any other failure it reports (missing ICU data).
void check(UErrorCode status);

}  // namespace platform::text::detail
