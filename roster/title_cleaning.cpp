#include "roster/title_cleaning.h"

#include <algorithm>

#include "platform/text.h"

namespace roster {

std::optional<std::string> cleanTitle(std::string_view rawTitle) {
  // A window system may hand over bytes that are not UTF-8 (X11 titles are
  // whatever the client set). Repairing them here keeps the printed name
  // valid JSON instead of making the writer refuse the whole document.
  std::string cleaned = platform::text::trimWhitespaceAndNewlines(
      platform::text::repairUtf8(rawTitle));
  if (cleaned.empty() ||
      platform::text::countGraphemes(cleaned) > kTitleLengthLimit) {
    return std::nullopt;
  }
  const bool excluded =
      std::ranges::any_of(kExcludedTitles, [&](std::string_view title) {
        return platform::text::canonicallyEqual(cleaned, title);
      });
  if (excluded) {
    return std::nullopt;
  }
  return cleaned;
}

}  // namespace roster
