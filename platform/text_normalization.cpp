// Canonical composition and comparison under canonical equivalence.

#include <unicode/bytestream.h>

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

bool containsCanonically(std::string_view text, std::string_view fragment) {
  const icu::UnicodeString fragmentUtf16 = detail::toUtf16(fragment);
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString wanted =
      detail::nfd().normalize(fragmentUtf16, status);
  detail::check(status);
  if (wanted.isEmpty()) {
    return true;
  }

  // Decompose the text one grapheme cluster at a time, noting where each
  // cluster starts in the decomposed text. Canonical reordering never moves
  // a mark across a cluster boundary (a cluster never starts with a mark of
  // non-zero combining class except right after a control character, whose
  // class is zero), so the pieces joined are the text's NFD, and a match
  // that starts and ends on a noted offset covers whole clusters.
  const icu::UnicodeString textUtf16 = detail::toUtf16(text);
  icu::BreakIterator& breaks = detail::graphemeBreaks(textUtf16);
  icu::UnicodeString decomposed;
  std::vector<bool> isBoundary;
  isBoundary.reserve(static_cast<std::size_t>(textUtf16.length()) * 2 + 1);
  std::int32_t start = breaks.first();
  for (std::int32_t end = breaks.next(); end != icu::BreakIterator::DONE;
       start = end, end = breaks.next()) {
    isBoundary.resize(static_cast<std::size_t>(decomposed.length()) + 1, false);
    isBoundary.back() = true;
    const icu::UnicodeString cluster(textUtf16, start, end - start);
    detail::nfd().normalizeSecondAndAppend(decomposed, cluster, status);
    detail::check(status);
  }
  isBoundary.resize(static_cast<std::size_t>(decomposed.length()) + 1, false);
  isBoundary.back() = true;

  const std::u16string_view haystack(
      decomposed.getBuffer(), static_cast<std::size_t>(decomposed.length()));
  const std::u16string_view needle(wanted.getBuffer(),
                                   static_cast<std::size_t>(wanted.length()));
  for (std::size_t at = haystack.find(needle); at != std::u16string_view::npos;
       at = haystack.find(needle, at + 1)) {
    if (isBoundary[at] && isBoundary[at + needle.size()]) {
      return true;
    }
  }
  return false;
}

}  // namespace platform::text
