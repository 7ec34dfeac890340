// Canonical composition and comparison under canonical equivalence.

#include <unicode/bytestream.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/text_icu.h"

namespace platform::text {

namespace detail {

const icu::Normalizer2& nfc() {
  static const icu::Normalizer2& instance = []() -> const icu::Normalizer2& {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer =
        icu::Normalizer2::getNFCInstance(status);
    check(status);
    return *normalizer;
  }();
  return instance;
}

const icu::Normalizer2& nfd() {
  static const icu::Normalizer2& instance = []() -> const icu::Normalizer2& {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer =
        icu::Normalizer2::getNFDInstance(status);
    check(status);
    return *normalizer;
  }();
  return instance;
}

}  // namespace detail

std::string toNfc(std::string_view text) {
  std::string valid = repairUtf8(text);
  const icu::StringPiece piece = detail::toPiece(valid);
  UErrorCode status = U_ZERO_ERROR;
  // Most texts already are NFC; the check is a fast scan without copying.
  if (detail::nfc().isNormalizedUTF8(piece, status) && U_SUCCESS(status)) {
    return valid;
  }
  status = U_ZERO_ERROR;
  std::string composed;
  icu::StringByteSink<std::string> sink(&composed, piece.length());
  detail::nfc().normalizeUTF8(0, piece, sink, nullptr, status);
  detail::check(status);
  return composed;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  // Same bytes are the same text (ill-formed bytes included: they repair
  // alike), which spares the normalization in the common case.
  return a == b || toNfc(a) == toNfc(b);
}

namespace {

// The length in UTF-16 units of the canonical decomposition of the code
// point at `at`; advances `at` past it.
std::int32_t decomposedLength(const icu::UnicodeString& text, std::int32_t& at,
                              icu::UnicodeString& scratch) {
  const UChar32 c = text.char32At(at);
  at += U16_LENGTH(c);
  return detail::nfd().getDecomposition(c, scratch) ? scratch.length()
                                                    : U16_LENGTH(c);
}

// For each prefix of the pattern, the length of its longest proper prefix
// that is also its suffix (the failure function of Knuth-Morris-Pratt).
std::vector<std::size_t> borders(std::u16string_view pattern) {
  std::vector<std::size_t> border(pattern.size(), 0);
  std::size_t length = 0;
  for (std::size_t at = 1; at < pattern.size(); ++at) {
    while (length > 0 && pattern[at] != pattern[length]) {
      length = border[length - 1];
    }
    if (pattern[at] == pattern[length]) {
      ++length;
    }
    border[at] = length;
  }
  return border;
}

}  // namespace

bool containsCanonically(std::string_view text, std::string_view fragment) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString wanted =
      detail::nfd().normalize(detail::toUtf16(fragment), status);
  detail::check(status);
  if (wanted.isEmpty()) {
    return true;
  }
  const icu::UnicodeString textUtf16 = detail::toUtf16(text);
  const icu::UnicodeString decomposed =
      detail::nfd().normalize(textUtf16, status);
  detail::check(status);

  // Where each grapheme cluster of the text starts in its decomposition.
  // Canonical reordering never moves a mark across a cluster boundary (a
  // cluster starts with a mark of non-zero combining class only right after
  // a control character, whose class is zero), so every cluster decomposes
  // in place, to as many units as its code points decompose to. A match
  // that starts and ends on a noted offset covers whole clusters.
  std::vector<bool> isBoundary(
      static_cast<std::size_t>(decomposed.length()) + 1, false);
  icu::BreakIterator& breaks = detail::graphemeBreaks(textUtf16);
  icu::UnicodeString scratch;
  std::int32_t decomposedAt = 0;
  std::int32_t at = breaks.first();
  isBoundary[0] = true;
  for (std::int32_t end = breaks.next(); end != icu::BreakIterator::DONE;
       end = breaks.next()) {
    while (at < end) {
      decomposedAt += decomposedLength(textUtf16, at, scratch);
    }
    isBoundary.at(static_cast<std::size_t>(decomposedAt)) = true;
  }

  const std::u16string_view haystack(
      decomposed.getBuffer(), static_cast<std::size_t>(decomposed.length()));
  const std::u16string_view needle(wanted.getBuffer(),
                                   static_cast<std::size_t>(wanted.length()));
  // Knuth-Morris-Pratt over the code units: every occurrence, those that
  // split a cluster included, is met in one pass over the text, so a text of
  // n units and a fragment of m take O(n + m) whatever their content (a
  // search restarted after each rejected occurrence is O(n * m)).
  const std::vector<std::size_t> border = borders(needle);
  std::size_t matched = 0;
  for (std::size_t at = 0; at < haystack.size(); ++at) {
    while (matched > 0 && haystack[at] != needle[matched]) {
      matched = border[matched - 1];
    }
    if (haystack[at] == needle[matched]) {
      ++matched;
    }
    if (matched == needle.size()) {
      const std::size_t end = at + 1;
      if (isBoundary[end - needle.size()] && isBoundary[end]) {
        return true;
      }
      matched = border[matched - 1];
    }
  }
  return false;
}

}  // namespace platform::text
