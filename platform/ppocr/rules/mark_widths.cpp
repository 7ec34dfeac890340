#include "platform/ppocr/rules/mark_widths.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ppocr/rules/cell_pitch.h"
#include "platform/ppocr/rules/character_kinds.h"

namespace ppocr {
namespace {

struct MarkForms {
  std::string_view half;
  std::string_view full;
};
constexpr std::array<MarkForms, 6> kMarks = {{
    {",", "，"},
    {"?", "？"},
    {"!", "！"},
    {":", "："},
    {";", "；"},
    {"~", "～"},
}};

// The mark's cell as drawn: from the end of the ink before it to the start
// of the ink after it, in cell pitches. A full-width mark's is a whole cell
// and the side bearings of its neighbours, 1.08 to 1.17 (measured between
// ideographs at 12 to 16 px in four families, greyscale and subpixel
// alike; 1.0 beside an ideograph whose ink fills its cell, as "一"); a
// half-width mark's 0.38 to 0.75, and 0.62 to 1.0 with a word space after
// it, except in a face whose word space is half a cell wide (AR PL UMing):
// there a half-width mark and a word space take 1.08 to 1.14, as much as a
// full-width mark. So a wide gap does not tell; only a narrow one settles
// the mark.
constexpr float kMostHalfCell = 0.9f;
// A full-width mark's cell is at least this wide (beside "一"); a mark
// whose cell is narrower may be a half-width one with a word space after it.
constexpr float kLeastFullCell = 1.0f;
bool isLatinWordCharacter(const std::string& text) {
  return isDigit(text) || isSmall(text) || isCapital(text);
}

// The text of the nearest character before (step -1) or after (step 1)
// characters[i] that is not a word space; empty at the line's end.
std::string nearestBeside(const std::vector<PlacedCharacter>& characters,
                          std::size_t i, int step) {
  for (std::ptrdiff_t at = std::ptrdiff_t(i) + step;
       at >= 0 && at < std::ptrdiff_t(characters.size()); at += step) {
    if (characters[std::size_t(at)].text != " ") {
      return characters[std::size_t(at)].text;
    }
  }
  return {};
}

const MarkForms* formsOf(const std::string& text) {
  for (const MarkForms& forms : kMarks) {
    if (text == forms.half || text == forms.full) return &forms;
  }
  return nullptr;
}

// The cell of mark characters[i] as drawn (see kMostHalfCell), in cell
// pitches; none where its ink is not its own or nothing stands on either
// side of it.
std::optional<float> drawnCell(const LineReading& line, std::size_t i,
                               float pitch) {
  const std::vector<PlacedCharacter>& characters = line.characters;
  const std::vector<bool>& ink = line.ink.columns();
  const std::optional<InkRun> glyph = glyphOf(characters, ink, i, pitch);
  if (!glyph) return std::nullopt;
  // The ink must be the mark's own: no other character placed on it.
  if (placedOnByOther(characters, i, glyph->left, glyph->right, pitch)) {
    return std::nullopt;
  }
  const std::optional<int> before = blankBefore(ink, *glyph);
  const std::optional<int> after = blankAfter(ink, *glyph);
  if (!before || !after) return std::nullopt;
  return float(*before + glyph->width() + *after) / pitch;
}

}  // namespace

void settleMarkWidths(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  if (std::none_of(characters.begin(), characters.end(),
                   [](const PlacedCharacter& c) { return formsOf(c.text); })) {
    return;
  }
  // 0 where the line does not show its cell.
  const float pitch =
      line.ink.empty()
          ? 0.0f
          : cellPitch(characters, line.ink.columns()).value_or(0.0f);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const MarkForms* forms = formsOf(characters[i].text);
    if (forms == nullptr) continue;
    const std::optional<float> cell =
        pitch > 0 ? drawnCell(line, i, pitch) : std::nullopt;
    const bool betweenLatin =
        isLatinWordCharacter(nearestBeside(characters, i, -1)) &&
        isLatinWordCharacter(nearestBeside(characters, i, 1));
    if ((cell && *cell <= kMostHalfCell) ||
        (betweenLatin && (!cell || *cell < kLeastFullCell))) {
      characters[i].text = forms->half;
    }
  }
}

}  // namespace ppocr
