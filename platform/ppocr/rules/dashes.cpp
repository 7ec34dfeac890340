#include "platform/ppocr/rules/dashes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/ppocr/rules/character_kinds.h"
#include "platform/ppocr/rules/ideograph_span.h"
#include "platform/ppocr/rules/median.h"

namespace ppocr {
namespace {

// A dash's stroke is at most this share of a font size high (and at least
// two rows, for anti-aliasing at small sizes).
constexpr float kStrokeHeight = 0.2f;
// A hyphen's stroke is at least 0.29 font sizes long (the hyphens of the
// benchmark's tuning pictures, 12 to 16 px, three families); ink shorter
// than this is a stroke too faint to count as ink for most of its length
// (AR PL UMing's light "一" on a dark theme, no hinting), whose length
// tells nothing.
constexpr float kShortestStroke = 0.2f;
constexpr float kLongestHyphen = 0.55f;
constexpr float kShortestDoubleDash = 1.3f;
// Where two strokes meet, the ink is at most this share as dark as along
// them.
constexpr float kMeetingContrast = 0.8f;
// The ideograph "一" sits at the middle of the ideographs' ink or a little
// above it, and a dash a little below: from 0.07 font sizes above to 0.02
// below against 0.065 to 0.13 below, in Noto Sans CJK SC and WenQuanYi
// Micro Hei (12 to 16 px at scale 1 and 2, greyscale and RGB subpixel
// antialiasing, no and slight hinting; against the true font size, which
// the one taken from the line's box misses by up to a fifth). AR PL UMing
// CN draws both about at the middle ("一" 0.04 above to 0, a dash 0.02
// above to 0.04 below): between these two heights, the height does not
// tell.
constexpr float kHighestDash = -0.025f;
constexpr float kLowestIdeograph = 0.045f;
// An ideograph's ink reaches about this many font sizes either side of its
// place (0.45 for a glyph that fills its cell, less for the model's places
// a step off the glyph's middle).
constexpr float kIdeographHalfWidth = 0.4f;

// Whether the stroke over columns `run` is fainter at some column of its
// middle half than most of it is: two strokes that meet there.
bool thinsInTheMiddle(const LineInk& ink, const InkRun& run) {
  const std::vector<int> contrast(ink.contrasts().begin() + run.left,
                                  ink.contrasts().begin() + run.right + 1);
  const int typical = upperMedian(contrast);
  const std::size_t quarter = contrast.size() / 4;
  return std::any_of(contrast.begin() + std::ptrdiff_t(quarter),
                     contrast.end() - std::ptrdiff_t(quarter), [&](int c) {
                       return float(c) < kMeetingContrast * float(typical);
                     });
}

// A column at a stroke's end this many times as heavy as its middle's
// (LineInk::inkWeight) holds a serif that antialiasing gathered into a
// dark pixel on the stroke's row: AR PL UMing's "一" weighs 1.9 to 2.7
// times as much at its end as along its middle, its dash and the sans
// faces' strokes as much (12 to 16 px at scale 1 and 2, greyscale and
// subpixel, every hinting).
constexpr float kSerifWeight = 1.4f;

// The weight of the stroke over columns `run` along its middle: the
// median LineInk::inkWeight of the columns of its middle half; nullopt for
// a stroke too short to have one.
std::optional<int> middleWeight(const LineInk& ink, const InkRun& run) {
  const int quarter = run.width() / 4;
  std::vector<int> weights;
  for (int x = run.left + quarter; x <= run.right - quarter; ++x) {
    weights.push_back(ink.inkWeight(x));
  }
  if (weights.empty()) return std::nullopt;
  return upperMedian(std::move(weights));
}

// Whether the stroke over columns `run` ends on the right in a serif, its
// last quarter's ink taller than its middle's or heavier (kSerifWeight): a
// Ming face (AR PL UMing CN, Noto Serif CJK SC) ends "一" so in 36 and 38
// of 40 ways of drawing it by its height alone (12 to 16 px at scale 1 and
// 2, greyscale and subpixel, no and slight hinting), and no face ends a
// dash so, nor the sans faces' "一".
bool endsInSerif(const LineInk& ink, const InkRun& run) {
  const std::vector<InkRows>& rows = ink.rows();
  auto height = [&](int x) { return rows[x].bottom - rows[x].top + 1; };
  const int quarter = run.width() / 4;
  std::vector<int> middle;
  for (int x = run.left + quarter; x <= run.right - quarter; ++x) {
    middle.push_back(height(x));
  }
  const std::optional<int> typicalWeight = middleWeight(ink, run);
  if (middle.empty() || !typicalWeight) return false;
  const int typical = upperMedian(std::move(middle));
  for (int x = run.right - quarter + 1; x <= run.right; ++x) {
    if (height(x) > typical ||
        float(ink.inkWeight(x)) >= kSerifWeight * float(*typicalWeight)) {
      return true;
    }
  }
  return false;
}

// A stroke whose ink weighs less than this many font sizes of full-contrast
// rows (its middle's median column, LineInk::inkWeight, against the line's
// strongest contrast) is a hairline: Ming and Kai faces draw their level
// strokes so, AR PL UMing CN's "一" and dash 0.025 to 0.056 and AR PL
// UKai CN's dash 0.028 to 0.043 (its "一" 0.058 to 0.074, but ending in a
// brush stroke taller than its middle, or 1.39 to 1.56 times as heavy,
// which counts as a serif where it is taller or reaches kSerifWeight),
// where every sans face draws "一" as heavy as its stems, Noto Sans CJK
// SC's 0.081 to 0.087 and WenQuanYi Micro Hei's 0.074 to 0.081 (12 to 16
// px at scale 1 and 2, greyscale and subpixel, every hinting;
// antialiased: text drawn without antialiasing has no blended rows and
// shows its serifs anyway).
constexpr float kMostHairlineWeight = 0.06f;

// Whether the stroke over columns `run` is a hairline (kMostHairlineWeight)
// on a line whose strongest column contrast is `fullContrast`.
bool isHairline(const LineInk& ink, const InkRun& run, int fullContrast,
                float fontSize) {
  const std::optional<int> weight = middleWeight(ink, run);
  if (!weight || fullContrast <= 0) return false;
  return float(*weight) / float(fullContrast) < kMostHairlineWeight * fontSize;
}

// For every column of the line, whether its ink is no higher than a
// dash's stroke (kStrokeHeight).
std::vector<bool> thinColumns(const LineReading& line) {
  const std::vector<InkRows>& rows = line.ink.rows();
  const int maxHeight =
      std::max(2, int(std::lround(kStrokeHeight * line.fontSize)));
  std::vector<bool> thin(rows.size());
  for (std::size_t x = 0; x < rows.size(); ++x) {
    thin[x] = rows[x].top >= 0 && rows[x].bottom - rows[x].top < maxHeight;
  }
  return thin;
}

// The level stroke among the `thin` columns nearest to `center`.
std::optional<InkRun> strokeNear(const LineReading& line,
                                 const std::vector<bool>& thin, float center) {
  const std::vector<InkRows>& rows = line.ink.rows();
  const auto run =
      inkRunNear(thin, center, int(std::ceil(kReach * line.fontSize)));
  if (!run) return std::nullopt;
  // The stroke is level: columns at other heights (the thin ends of a
  // neighbour's strokes) are not part of it.
  const int seed = std::clamp(int(std::lround(center)), run->left, run->right);
  const int level = rows[seed].top;
  auto onLevel = [&](int x) { return std::abs(rows[x].top - level) <= 1; };
  int left = seed;
  int right = seed;
  while (left > run->left && onLevel(left - 1)) --left;
  while (right < run->right && onLevel(right + 1)) ++right;
  return InkRun{left, right};
}

// The middle row between the highest and lowest ink of the line's
// ideographs.
std::optional<float> ideographsMiddle(const LineReading& line) {
  const std::optional<InkRows> span = ideographsSpan(line);
  if (!span) return std::nullopt;
  return float(span->top + span->bottom) / 2.0f;
}

// Digits and capitals are about this many font sizes high: 0.61 to 0.62
// in AR PL UMing CN, 0.75 to 0.79 in Noto Sans CJK SC and WenQuanYi Micro
// Hei (13 to 28 px), so a font size taken from their height against 0.7
// is at most 13 % off either way.
constexpr float kCapitalHeight = 0.7f;

// The font size that strokes are measured in. The box of a line of Latin
// text and digits alone hugs their ink, lower than a line with ideographs,
// so the font size taken from it falls short by up to a third ("Wi-Fi",
// "2019-05-24": a hyphen measured as long as a dash); there the digits'
// and capitals' height shows it too, and the larger of the two counts.
float strokeUnit(const LineReading& line) {
  if (std::any_of(
          line.characters.begin(), line.characters.end(),
          [](const PlacedCharacter& c) { return isIdeograph(c.text); })) {
    return line.fontSize;
  }
  // The median of their heights: a digit's ink may run into a bracket's.
  std::vector<int> heights;
  for (const PlacedCharacter& character : line.characters) {
    if (!isDigit(character.text) && !isCapital(character.text)) continue;
    const auto run = inkRunNear(line.ink.columns(), character.center,
                                int(std::ceil(kReach * line.fontSize)));
    if (!run) continue;
    if (const auto rows = line.ink.extent(*run)) {
      heights.push_back(rows->bottom - rows->top + 1);
    }
  }
  if (heights.empty()) return line.fontSize;
  return std::max(line.fontSize,
                  float(upperMedian(std::move(heights))) / kCapitalHeight);
}

// What the height of a stroke's centre, against the ideographs' middle,
// shows: "一", a dash, or neither, measured in the band where a Ming face
// draws both ("midway"), or with nothing to measure against ("unknown").
enum class StrokeHeight { ideograph, dash, midway, unknown };

bool heightTells(StrokeHeight height) {
  return height == StrokeHeight::ideograph || height == StrokeHeight::dash;
}

StrokeHeight heightOf(const LineReading& line, const InkRun& stroke,
                      const std::optional<float>& middle) {
  if (!middle) return StrokeHeight::unknown;
  const std::optional<float> centre = line.ink.centreRow(stroke);
  if (!centre) return StrokeHeight::unknown;
  const float below = (*centre - *middle) / line.fontSize;
  if (below <= kHighestDash) return StrokeHeight::ideograph;
  if (below >= kLowestIdeograph) return StrokeHeight::dash;
  return StrokeHeight::midway;
}

}  // namespace

void settleDashes(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  auto isDashLike = [](const PlacedCharacter& character) {
    const std::string& text = character.text;
    return text == "-" || text == "－" || text == "—" || text == "一";
  };
  if (line.ink.empty() || line.fontSize <= 0 ||
      std::none_of(characters.begin(), characters.end(), isDashLike)) {
    return;
  }
  const float fontSize = strokeUnit(line);
  // Each dash-like character's stroke; characters.size() strokes, empty
  // where the character is none or has no stroke near it.
  const std::vector<bool> thin = thinColumns(line);
  std::vector<std::optional<InkRun>> strokes(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (isDashLike(characters[i])) {
      strokes[i] = strokeNear(line, thin, characters[i].center);
    }
  }
  // One stroke read as two characters (a double dash as "——" twice, an
  // "一" as "——") is one character.
  for (std::size_t i = characters.size(); i-- > 1;) {
    if (strokes[i] && strokes[i - 1] &&
        strokes[i]->left == strokes[i - 1]->left) {
      characters.erase(characters.begin() + std::ptrdiff_t(i));
      strokes.erase(strokes.begin() + std::ptrdiff_t(i));
    }
  }
  // A stroke ends where the ideograph beside it begins: at small sizes
  // "一" touches the thin tip of its neighbour's stroke at the same height
  // (the sweep of "个" in "一个"), which is no part of it.
  const float reach = kIdeographHalfWidth * fontSize;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!strokes[i]) continue;
    if (i > 0 && isIdeograph(characters[i - 1].text)) {
      const float edge = characters[i - 1].center + reach;
      strokes[i]->left = std::max(strokes[i]->left, int(std::ceil(edge)));
    }
    if (i + 1 < characters.size() && isIdeograph(characters[i + 1].text)) {
      const float edge = characters[i + 1].center - reach;
      strokes[i]->right = std::min(strokes[i]->right, int(std::floor(edge)));
    }
  }
  auto chineseNextTo = [&](std::size_t first, std::size_t end) {
    return (first > 0 && isChinese(characters[first - 1].text)) ||
           (end < characters.size() && isChinese(characters[end].text));
  };
  const std::optional<float> middle = ideographsMiddle(line);
  std::vector<bool> between(characters.size(), false);  // "一" or "—"
  // Whether the height of a stroke in `between` was measured (midway),
  // not unknown for want of ideographs on the line.
  std::vector<bool> heightMeasured(characters.size(), false);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!strokes[i]) continue;
    const InkRun& stroke = *strokes[i];
    std::string& text = characters[i].text;
    const float length = float(stroke.width());
    if (length < kShortestStroke * fontSize) continue;
    if (length < kLongestHyphen * fontSize) {
      if (text != "-" && text != "－") text = "-";
      continue;
    }
    const StrokeHeight height = heightOf(line, stroke, middle);
    if (length >= kShortestDoubleDash * fontSize) {
      if (heightTells(height)) {
        text = height == StrokeHeight::ideograph ? "一一" : "——";
      } else {
        // Two ideographs "一" side by side can touch at small sizes, and in
        // Noto Sans CJK their ink thins where they meet, which a double
        // dash's does not.
        text = thinsInTheMiddle(line.ink, stroke) && chineseNextTo(i, i + 1)
                   ? "一一"
                   : "——";
      }
    } else if (heightTells(height)) {
      text = height == StrokeHeight::ideograph ? "一" : "—";
    } else {
      // Settled below, with the strokes of this length beside it.
      text = "—";
      between[i] = true;
      heightMeasured[i] = height == StrokeHeight::midway;
    }
  }
  // Which strokes end in a serif. One anywhere on the line is a Ming
  // face's "一" (no dash ends so, nor a sans face's "一"): the line is drawn
  // in one.
  std::vector<bool> serifs(characters.size(), false);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    serifs[i] = strokes[i] && endsInSerif(line.ink, *strokes[i]);
  }
  const bool mingFace =
      std::find(serifs.begin(), serifs.end(), true) != serifs.end();
  const int fullContrast = line.ink.contrasts().empty()
                               ? 0
                               : *std::max_element(line.ink.contrasts().begin(),
                                                   line.ink.contrasts().end());
  auto isHairlineStroke = [&](const std::optional<InkRun>& stroke) {
    return isHairline(line.ink, *stroke, fullContrast, fontSize);
  };
  // Strokes about a font size long whose height does not tell, side by
  // side, are all the ideograph "一" where one of them ends in a serif,
  // where their height was measured and nothing shows a Ming face, or
  // where Chinese text stands next to the row of them (but for pairs in a
  // Ming face, below), else all dashes.
  for (std::size_t first = 0; first < characters.size();) {
    if (!between[first]) {
      ++first;
      continue;
    }
    std::size_t end = first;
    while (end < characters.size() && between[end]) ++end;
    const bool serif = std::find(serifs.begin() + std::ptrdiff_t(first),
                                 serifs.begin() + std::ptrdiff_t(end),
                                 true) != serifs.begin() + std::ptrdiff_t(end);
    // In a Ming face, pairs of strokes without a serif are the Chinese
    // dash, though Chinese text stands beside them: AR PL UMing draws "——"
    // as "一一" without their serifs. Two-tone ink shows the serif on every
    // "一" (antialiasing may blur it into the stroke), so there the pairs
    // are dashes in any face; a sans face drawn without antialiasing loses
    // its "一一" there, where the height does not tell, but the dash is far
    // the commoner. Antialiased, a serif elsewhere on the line must show
    // the face, or the strokes themselves, drawn as hairlines.
    const auto rowBegin = strokes.begin() + std::ptrdiff_t(first);
    const auto rowEnd = strokes.begin() + std::ptrdiff_t(end);
    const bool dashPairs = (end - first) % 2 == 0 &&
                           (line.ink.drawnWithoutAntialiasing() || mingFace ||
                            std::all_of(rowBegin, rowEnd, isHairlineStroke));
    // A sans face draws its dash clearly below the ideographs' middle, so
    // where the strokes' height was measured and is not that low, and
    // nothing shows a Ming face, they are "一" whatever stands beside them
    // ("一485", a line that starts with the ideograph). Not on a short line
    // read after the line above, whose rows were cut around its own ink.
    const bool sansIdeographs =
        !line.joinedToLineAbove && !line.ink.drawnWithoutAntialiasing() &&
        !mingFace &&
        std::all_of(heightMeasured.begin() + std::ptrdiff_t(first),
                    heightMeasured.begin() + std::ptrdiff_t(end),
                    [](bool measured) { return measured; }) &&
        std::none_of(rowBegin, rowEnd, isHairlineStroke);
    const bool ideograph =
        serif || sansIdeographs || (!dashPairs && chineseNextTo(first, end));
    for (std::size_t i = first; i < end; ++i) {
      characters[i].text = ideograph ? "一" : "—";
    }
    first = end;
  }
}

}  // namespace ppocr
