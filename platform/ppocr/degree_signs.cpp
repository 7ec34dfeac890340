#include "platform/ppocr/degree_signs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ppocr/character_kinds.h"
#include "platform/ppocr/ink_columns.h"

namespace ppocr {
namespace {

// The model places a character within this share of a font size of its ink.
constexpr float kReach = 0.3f;
// At most this many digits before the sign are looked at.
constexpr std::size_t kDigits = 4;

}  // namespace

void settleDegreeSigns(std::vector<PlacedCharacter>& characters,
                       const cv::Mat& band, float fontSize) {
  if (band.empty() || fontSize <= 0) {
    return;
  }
  std::vector<bool> ink;
  std::vector<InkRows> rows;
  // The lowest row of the ink under character i, when no character other
  // than `alsoOn` (and word spaces) is placed on that ink.
  auto bottomOf = [&](std::size_t i,
                      std::optional<std::size_t> alsoOn) -> std::optional<int> {
    const auto run = inkRunNear(ink, characters[i].center,
                                int(std::ceil(kReach * fontSize)));
    if (!run) return std::nullopt;
    for (std::size_t other = 0; other < characters.size(); ++other) {
      const float at = characters[other].center;
      if (other != i && other != alsoOn && characters[other].text != " " &&
          at >= float(run->left) && at <= float(run->right + 1)) {
        return std::nullopt;
      }
    }
    int bottom = -1;
    for (int x = run->left; x <= run->right; ++x) {
      bottom = std::max(bottom, rows[x].bottom);
    }
    if (bottom < 0) return std::nullopt;
    return bottom;
  };
  for (std::size_t i = 1; i + 1 < characters.size(); ++i) {
    if (characters[i].text != "°" || characters[i + 1].text != "C" ||
        !isDigit(characters[i - 1].text)) {
      continue;
    }
    if (ink.empty()) {
      ink = inkColumns(band);
      rows = inkRows(band);
    }
    // The number's baseline: the digits' lowest ink.
    std::optional<int> baseline;
    for (std::size_t j = i;
         j-- > 0 && i - j <= kDigits && isDigit(characters[j].text);) {
      const auto bottom = bottomOf(j, std::nullopt);
      if (!bottom) continue;
      baseline = std::max(baseline.value_or(*bottom), *bottom);
    }
    // The degree ring may share its run with the "C"; it stands high.
    const auto letterBottom = bottomOf(i + 1, i);
    if (baseline && letterBottom && *letterBottom > *baseline) {
      characters[i].text = "℃";
      characters.erase(characters.begin() + std::ptrdiff_t(i + 1));
    }
  }
}

}  // namespace ppocr
