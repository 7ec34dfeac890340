#include "platform/ppocr/rules/cell_pitch.h"

#include <algorithm>

#include "platform/ppocr/rules/character_kinds.h"

namespace ppocr {
namespace {

// Fewer pairs of neighbouring ideographs than this do not show the line's
// pitch.
constexpr std::size_t kLeastPitchPairs = 3;
// A pair of ideographs this much further apart than the median pair has
// something between them that was not read (a picture, a missed mark).
constexpr float kMostPairSpread = 1.4f;

// The mean of the distances, those more than kMostPairSpread times the
// median left out; none from fewer than kLeastPitchPairs.
std::optional<float> meanDistance(const std::vector<float>& distances) {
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

std::optional<InkRun> glyphOf(const std::vector<PlacedCharacter>& characters,
                              const std::vector<bool>& ink, std::size_t i,
                              float pitch) {
  const auto [from, to] = windowOf(characters, i, pitch);
  const std::vector<InkRun> pieces = inkRunsWithin(ink, from, to);
  if (pieces.empty()) return std::nullopt;
  return InkRun{pieces.front().left, pieces.back().right};
}

float ideographCentre(const std::vector<PlacedCharacter>& characters,
                      const std::vector<bool>& ink, std::size_t i,
                      float roughPitch) {
  const std::optional<InkRun> glyph = glyphOf(characters, ink, i, roughPitch);
  if (!glyph) return characters[i].center;
  return float(glyph->left + glyph->right + 1) / 2;
}

// The mean distance between neighbouring ideographs' ink. The model's
// places fall on its output steps, a fifth of a cell or so apart, so even
// the mean of a few distances between places is several per cent off (a
// line with two runs of ideographs came out 8 % wide); the middles of the
// glyphs' ink are off by their side bearings' difference only. The places
// give a first pitch, for the windows in which each ideograph's ink is
// looked for.
std::optional<float> cellPitch(const std::vector<PlacedCharacter>& characters,
                               const std::vector<bool>& ink) {
  std::vector<std::size_t> pairs;  // index of the second of each pair
  std::vector<float> byPlace;
  for (std::size_t i = 1; i < characters.size(); ++i) {
    if (isIdeograph(characters[i - 1].text) &&
        isIdeograph(characters[i].text)) {
      pairs.push_back(i);
      byPlace.push_back(characters[i].center - characters[i - 1].center);
    }
  }
  const std::optional<float> rough = meanDistance(byPlace);
  if (!rough || *rough <= 0) return std::nullopt;
  std::vector<float> byInk;
  for (const std::size_t i : pairs) {
    byInk.push_back(ideographCentre(characters, ink, i, *rough) -
                    ideographCentre(characters, ink, i - 1, *rough));
  }
  return meanDistance(byInk);
}

}  // namespace ppocr
