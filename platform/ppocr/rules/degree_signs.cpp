#include "platform/ppocr/rules/degree_signs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/ppocr/rules/character_kinds.h"

namespace ppocr {
namespace {

// At most this many digits before the sign are looked at.
constexpr std::size_t kDigits = 4;

// A degree ring is a small hollow mark in the upper half of the digits'
// height, at most this many font sizes wide (0.2 to 0.4 in Noto Sans CJK
// SC, WenQuanYi Micro Hei and AR PL UMing CN, its fringes included).
constexpr float kWidestRing = 0.5f;

// The model sometimes drops a small degree ring ("26.7°C" read "26.7C",
// "7° door" read "7 door"). Where the first run of ink after a number,
// before a "C" or anything else (or within a font size past the reach of
// its last digit at the line's end), is one no character is placed on,
// small, hollow and no lower than the upper half of the digits' ink, it
// is the ring, put back there.
void restoreDroppedRings(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  const std::vector<bool>& ink = line.ink.columns();
  const float reach = kReach * line.fontSize;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!isDigit(characters[i].text)) continue;
    std::size_t next = i + 1;
    while (next < characters.size() && characters[next].text == " ") ++next;
    // The digit's ink, which may run into the number's digits before it
    // (subpixel fringes join them) but not into what follows.
    const auto digit =
        inkRunNear(ink, characters[i].center, int(std::ceil(reach)));
    if (!digit || (next < characters.size() &&
                   (characters[next].text == "°" ||
                    characters[next].center <= float(digit->right + 1)))) {
      continue;
    }
    const std::optional<InkRows> digitRows = line.ink.extent(*digit);
    if (!digitRows) continue;
    const float to = next < characters.size()
                         ? characters[next].center
                         : float(digit->right) + reach + line.fontSize;
    const std::optional<InkRun> ring =
        firstInkRun(ink, float(digit->right + 1), to);
    if (!ring || ring->left <= digit->right ||
        placedOnByOther(characters, characters.size(), ring->left, ring->right,
                        line.fontSize)) {
      continue;
    }
    const std::optional<InkRows> rows = line.ink.extent(*ring);
    if (!rows) continue;
    const int digitMiddle = (digitRows->top + digitRows->bottom) / 2;
    // A ring's middle row crosses its two sides; a piece of a glyph (the
    // bar of a "7" drawn apart from its stem) or a quotation mark's half,
    // one stroke.
    const int middleRow = (rows->top + rows->bottom) / 2;
    if (float(ring->width()) > kWidestRing * line.fontSize ||
        rows->bottom > digitMiddle ||
        line.ink.strokesAcross(middleRow, *ring) != 2) {
      continue;
    }
    PlacedCharacter restored{"°", float(ring->left + ring->right + 1) / 2};
    characters.insert(characters.begin() + std::ptrdiff_t(i + 1),
                      std::move(restored));
  }
}

}  // namespace

void settleDegreeSigns(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  const float fontSize = line.fontSize;
  if (line.ink.empty() || fontSize <= 0) {
    return;
  }
  restoreDroppedRings(line);
  const std::vector<bool>& ink = line.ink.columns();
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
    const std::optional<InkRows> extent = line.ink.extent(*run);
    if (!extent) return std::nullopt;
    return extent->bottom;
  };
  for (std::size_t i = 1; i + 1 < characters.size(); ++i) {
    if (characters[i].text != "°" || characters[i + 1].text != "C" ||
        !isDigit(characters[i - 1].text)) {
      continue;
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
