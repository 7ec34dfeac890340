#include "platform/ppocr/rules/letter_case.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

namespace ppocr {
namespace {

// Letters of one shape in both cases.
constexpr std::string_view kSameShape = "cosvwxzCOSVWXZ";
// Letters and digits whose height is known from what was read: small ones
// of the x-height, and those of the capitals' height. ("0" "1" "I" "l" "O"
// are lookalikes, and letters with ascenders stand higher than capitals.)
constexpr std::string_view kSmall = "aemnru";
constexpr std::string_view kTall = "ABDEFGHJKLMNPQRTUY23456789";
// Small letters reach 0.73 to 0.82 of the capitals' height (Latin sans
// serif fonts, 12 to 32 px): a letter is a capital above the middle.
constexpr float kSmallToTall = 0.77f;
// One letter's ink is at most this wide, in font sizes ("O" 0.67 and "C"
// 0.6 at 12 px; "M" and "W" 0.85 at most; the font size, taken from the
// line's box, comes out up to a tenth low): a wider run holds part of a
// neighbour as well, whose ink the height would take in.
constexpr float kLetterWidth = 0.8f;
constexpr float kWideLetterWidth = 1.1f;
// The letters of a known height are placed too roughly by the model to
// tell whether a neighbour shares their ink; they are taken only when their
// ink is narrow enough to be one letter's ("a" "e" "n" "u" and digits 0.4
// to 0.55 font sizes, "m" and "M" 0.75 to 0.85), and the median of them
// bears an odd one.
constexpr float kReferenceWidth = 0.65f;
constexpr float kWideReferenceWidth = 1.0f;
// Ink lower than this, in font sizes, is not a whole letter: a small
// letter's x-height is about half a font size in Latin fonts. A faint
// stem's columns may hold no ink (the stroke of "J" in a light face at
// 12 px, no hinting), which leaves only its hook, one row high, and that
// taken as a capital's height would make every small letter a capital.
constexpr float kLeastLetterHeight = 0.35f;

bool isOneOf(const std::string& text, std::string_view letters) {
  return text.size() == 1 && letters.find(text[0]) != std::string_view::npos;
}

float median(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1
             ? float(values[middle])
             : float(values[middle - 1] + values[middle]) / 2.0f;
}

}  // namespace

void settleLetterCase(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  const float fontSize = line.fontSize;
  if (line.ink.empty() || fontSize <= 0 ||
      std::none_of(characters.begin(), characters.end(),
                   [](const PlacedCharacter& character) {
                     return isOneOf(character.text, kSameShape);
                   })) {
    return;
  }
  const std::vector<bool>& ink = line.ink.columns();
  // The height of the ink of character i, when that ink is its own (for a
  // reference letter, when it is narrow enough to be one letter's).
  auto heightOf = [&](std::size_t i, bool reference) -> std::optional<int> {
    const float center = characters[i].center;
    const auto run = inkRunNear(ink, center, int(std::ceil(fontSize * kReach)));
    if (!run) return std::nullopt;
    const bool wide = isOneOf(characters[i].text, "mwMW");
    const float widest = reference
                             ? (wide ? kWideReferenceWidth : kReferenceWidth)
                             : (wide ? kWideLetterWidth : kLetterWidth);
    if (float(run->width()) > widest * fontSize) {
      return std::nullopt;
    }
    // Another character placed on the same ink shares it.
    if (!reference &&
        placedOnByOther(characters, i, run->left, run->right, fontSize)) {
      return std::nullopt;
    }
    // Only the columns nearer this character than its neighbours: where a
    // neighbour's ink touches it ("lw"), the neighbour's height is not its.
    const auto [from, to] = windowOf(characters, i, fontSize);
    const InkRun own{std::max(run->left, int(std::ceil(from))),
                     std::min(run->right, int(std::floor(to)))};
    if (own.right < own.left) return std::nullopt;
    const std::optional<InkRows> extent = line.ink.extentWithinLine(own);
    if (!extent) return std::nullopt;
    const int height = extent->bottom - extent->top + 1;
    if (float(height) < kLeastLetterHeight * fontSize) return std::nullopt;
    return height;
  };
  std::vector<int> small;
  std::vector<int> tall;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const bool isSmall = isOneOf(characters[i].text, kSmall);
    if (!isSmall && !isOneOf(characters[i].text, kTall)) continue;
    if (const auto height = heightOf(i, true)) {
      (isSmall ? small : tall).push_back(*height);
    }
  }
  // Capitals and digits that come out no higher than the small letters
  // show no capitals' height (a reference misread, or its ink cut): the
  // larger group alone gives both heights, and where neither is larger
  // nothing does.
  if (!small.empty() && !tall.empty() && median(tall) <= median(small)) {
    if (small.size() == tall.size()) return;
    (small.size() > tall.size() ? tall : small).clear();
  }
  if (small.empty() && tall.empty()) {
    return;
  }
  // The height between the two, where small letters end and capitals begin.
  const float smallHeight =
      small.empty() ? median(tall) * kSmallToTall : median(small);
  const float tallHeight =
      tall.empty() ? median(small) / kSmallToTall : median(tall);
  const float middle = (smallHeight + tallHeight) / 2;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    std::string& text = characters[i].text;
    if (!isOneOf(text, kSameShape)) continue;
    if (const auto height = heightOf(i, false)) {
      const char letter = text[0];
      text = std::string(
          1, float(*height) > middle
                 ? char(std::toupper(static_cast<unsigned char>(letter)))
                 : char(std::tolower(static_cast<unsigned char>(letter))));
    }
  }
}

}  // namespace ppocr
