// Helpers that work on user-perceived characters (extended grapheme
// clusters, UAX #29).

#include <unicode/uchar.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/text.h"
#include "platform/text_icu.h"

namespace platform::text {

namespace detail {

icu::BreakIterator& graphemeBreaks(const icu::UnicodeString& text) {
  static const std::unique_ptr<const icu::BreakIterator> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    // The root locale: the extended grapheme clusters of UAX #29 with no
    // tailoring for any language.
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(),
                                                    status));
    check(status);
    return std::unique_ptr<const icu::BreakIterator>(std::move(iterator));
  }();
  thread_local const std::unique_ptr<icu::BreakIterator> iterator(
      prototype->clone());
  iterator->setText(text);
  return *iterator;
}

}  // namespace detail

std::string removeWhitespace(std::string_view text) {
  const icu::UnicodeString utf16 = detail::toUtf16(text);
  icu::BreakIterator& breaks = detail::graphemeBreaks(utf16);
  icu::UnicodeString kept;
  std::int32_t start = breaks.first();
  for (std::int32_t end = breaks.next(); end != icu::BreakIterator::DONE;
       start = end, end = breaks.next()) {
    if (!u_hasBinaryProperty(utf16.char32At(start), UCHAR_WHITE_SPACE)) {
      kept.append(utf16, start, end - start);
    }
  }
  return detail::toUtf8(kept);
}

std::size_t countGraphemes(std::string_view text) {
  const icu::UnicodeString utf16 = detail::toUtf16(text);
  icu::BreakIterator& breaks = detail::graphemeBreaks(utf16);
  std::size_t count = 0;
  breaks.first();
  while (breaks.next() != icu::BreakIterator::DONE) {
    ++count;
  }
  return count;
}

}  // namespace platform::text
