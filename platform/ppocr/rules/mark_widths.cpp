#include "platform/ppocr/rules/mark_widths.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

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
// Fewer pairs of neighbouring ideographs than this do not show the line's
// pitch.
constexpr std::size_t kLeastPitchPairs = 3;
// A pair of ideographs this much further apart than the median pair has
// something between them that was not read (a picture, a missed mark).
constexpr float kMostPairSpread = 1.4f;

const MarkForms* formsOf(const std::string& text) {
  for (const MarkForms& forms : kMarks) {
    if (text == forms.half || text == forms.full) return &forms;
  }
  return nullptr;
}

// The line's cell pitch in pixels: the mean distance between the places
// of neighbouring ideographs. The places fall on the model's output steps,
// a fifth of a cell or so apart, so a single distance (or the median) is a
// whole step off; the mean of many is not.
std::optional<float> cellPitch(const std::vector<PlacedCharacter>& characters) {
  std::vector<float> distances;
  for (std::size_t i = 1; i < characters.size(); ++i) {
    if (isIdeograph(characters[i - 1].text) &&
        isIdeograph(characters[i].text)) {
      distances.push_back(characters[i].center - characters[i - 1].center);
    }
  }
  if (distances.size() < kLeastPitchPairs) return std::nullopt;
  std::vector<float> sorted = distances;
  std::sort(sorted.begin(), sorted.end());
  const float median = sorted[sorted.size() / 2];
  float sum = 0;
  std::size_t count = 0;
  for (const float distance : distances) {
    if (distance > 0 && distance <= kMostPairSpread * median) {
      sum += distance;
      ++count;
    }
  }
  if (count < kLeastPitchPairs) return std::nullopt;
  return sum / float(count);
}

}  // namespace

void settleMarkWidths(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  if (line.ink.empty() ||
      std::none_of(characters.begin(), characters.end(),
                   [](const PlacedCharacter& c) { return formsOf(c.text); })) {
    return;
  }
  const std::optional<float> pitch = cellPitch(characters);
  if (!pitch || *pitch <= 0) return;
  const std::vector<bool>& ink = line.ink.columns();
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const MarkForms* forms = formsOf(characters[i].text);
    if (forms == nullptr) continue;
    // The mark's glyph: the ink runs centred between the midpoints to its
    // neighbours' places, or half a pitch out at the line's ends (a thin
    // stroke can leave a blank column inside it).
    const auto [from, to] = windowOf(characters, i, *pitch);
    const std::vector<InkRun> pieces = inkRunsWithin(ink, from, to);
    if (pieces.empty()) continue;
    const InkRun glyph{pieces.front().left, pieces.back().right};
    // The ink must be the mark's own: no other character placed on it.
    if (placedOnByOther(characters, i, glyph.left, glyph.right, *pitch)) {
      continue;
    }
    const std::optional<int> before = blankBefore(ink, glyph);
    const std::optional<int> after = blankAfter(ink, glyph);
    if (!before || !after) continue;
    const float cell = float(*before + glyph.width() + *after) / *pitch;
    if (cell <= kMostHalfCell) {
      characters[i].text = forms->half;
    }
  }
}

}  // namespace ppocr
