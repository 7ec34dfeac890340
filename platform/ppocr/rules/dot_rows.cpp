#include "platform/ppocr/rules/dot_rows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ppocr/rules/median.h"

namespace ppocr {
namespace {

// A dot's ink is at most this share of a font size wide and high.
constexpr float kDotSize = 0.3f;
// Dots whose middle lies above this share of the text's height, from its
// top, stand at mid height; the rest on the baseline. Measured with
// pango-view in Noto Sans CJK SC, WenQuanYi Micro Hei and AR PL UMing CN
// (12 to 16 px at scale 1 and 2, greyscale and subpixel, every hinting):
// a Chinese ellipsis's dots at 0.46 to 0.55, and an ellipsis after Latin
// words at 0.38 to 0.56 where a face centres it too; full stops at 0.68 to
// 0.85 of a line of Latin words whose descenders reach below them, and
// lower still beside ideographs.
constexpr float kMidHeight = 0.6f;
// Every dot of a row lies within this many rows of the median of their
// middles.
constexpr float kSameRow = 1.0f;
// Dots nothing was read on are an ellipsis only where there are at least
// this many, their middle within this band of the text's height (the
// Chinese ellipsis's dots stand at its middle; a pair of quotation marks'
// blobs at its top, and a Latin ellipsis's dots on the baseline, whose
// reading the model does not leave out).
constexpr std::size_t kLeastUnreadDots = 3;
constexpr std::pair<float, float> kMiddleBand = {0.3f, kMidHeight};
// The dots of a Chinese ellipsis "……".
constexpr std::size_t kDotsOfAPair = 6;

bool isDotReading(const std::string& text) {
  return text == "." || text == "．" || text == "·" || text == "…" ||
         text == "……";
}

struct Dot {
  float center = 0;
  float middle = 0;  // row
};

// The row of dots between columns `from` and `to` (excluded): the small
// blobs of ink between them (a run of ink crossing `from` counts from the
// first whole column after it; one crossing `to` is left out), at one
// height, with no glyph between the first and the last. Fewer than two
// dots, or a glyph among them, make none.
std::vector<Dot> dotRowBetween(const LineReading& line, float from, float to) {
  const std::vector<bool>& ink = line.ink.columns();
  const int most = std::max(1, int(std::lround(kDotSize * line.fontSize)));
  std::vector<Dot> dots;
  std::vector<InkRun> glyphs;
  for (int x = std::max(0, int(std::ceil(from)));
       x < int(ink.size()) && float(x) < to;) {
    if (!ink[x]) {
      ++x;
      continue;
    }
    InkRun joined{x, x};
    while (joined.right + 1 < int(ink.size()) && ink[joined.right + 1]) {
      ++joined.right;
    }
    x = joined.right + 1;
    // Dots the fringes of subpixel text join are dots apart; a glyph stays
    // whole, whatever faint columns it has.
    std::vector<InkRun> marks = line.ink.marksOf(joined);
    const bool allDots =
        std::all_of(marks.begin(), marks.end(), [&](const InkRun& mark) {
          const std::optional<InkRows> rows = line.ink.extent(mark);
          return rows && mark.width() <= most &&
                 rows->bottom - rows->top + 1 <= most;
        });
    if (!allDots) marks = {joined};
    for (const InkRun& run : marks) {
      const std::optional<InkRows> extent = line.ink.extent(run);
      const bool inside = float(run.left) > from && float(run.right) < to;
      if (!extent || !inside) continue;
      if (run.width() > most || extent->bottom - extent->top + 1 > most) {
        // A glyph: the neighbours' own ink may reach past the middles the
        // model placed them at, but none stands between two dots.
        glyphs.push_back(run);
        continue;
      }
      dots.push_back({float(run.left + run.right + 1) / 2.0f,
                      float(extent->top + extent->bottom) / 2.0f});
    }
  }
  // The dots of a row stand at one height; a smaller or stray bit of a
  // neighbour's glyph does not.
  if (!dots.empty()) {
    std::vector<float> middles;
    for (const Dot& dot : dots) middles.push_back(dot.middle);
    const float row = upperMedian(std::move(middles));
    std::erase_if(dots, [&](const Dot& dot) {
      return std::abs(dot.middle - row) > kSameRow;
    });
  }
  const bool onlyDots =
      dots.empty() ||
      std::none_of(glyphs.begin(), glyphs.end(), [&](const InkRun& glyph) {
        return float(glyph.left) > dots.front().center &&
               float(glyph.right) < dots.back().center;
      });
  if (!onlyDots || dots.size() < 2) return {};
  return dots;
}

// Where the row's dots stand, as a share of the text's height from its top.
float heightShare(const std::vector<Dot>& dots, const InkRows& text) {
  float middle = 0;
  for (const Dot& dot : dots) middle += dot.middle;
  middle /= float(dots.size());
  return (middle - float(text.top)) / float(text.bottom - text.top);
}

// One "…" for every three dots, rounded to the nearest, one at least.
std::string ellipsesFor(std::size_t dots) {
  std::string text;
  for (std::size_t i = 0, count = std::max<std::size_t>(1, (dots + 1) / 3);
       i < count; ++i) {
    text += "…";
  }
  return text;
}

}  // namespace

void settleDotRows(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  const float fontSize = line.fontSize;
  if (line.ink.empty() || fontSize <= 0 || !line.ink.text() ||
      line.ink.text()->bottom <= line.ink.text()->top) {
    return;
  }
  const InkRows text = *line.ink.text();
  const float lineEnd = float(line.ink.width());
  for (std::size_t first = 0; first < characters.size();) {
    if (!isDotReading(characters[first].text)) {
      ++first;
      continue;
    }
    std::size_t end = first;
    while (end < characters.size() && isDotReading(characters[end].text)) {
      ++end;
    }
    const float from = first > 0 ? characters[first - 1].center : 0.0f;
    const float to = end < characters.size() ? characters[end].center : lineEnd;
    const std::vector<Dot> dots = dotRowBetween(line, from, to);
    if (dots.empty()) {
      first = end;
      continue;
    }
    // Dots on the baseline are full stops, or an ellipsis drawn in a
    // Latin font, whose dots sit there too: the model's reading stays, but
    // for full stops it read fewer of than the ink shows ("..." read as
    // "..": the model merges runs of narrow glyphs).
    if (heightShare(dots, text) >= kMidHeight) {
      const bool stops =
          std::all_of(characters.begin() + std::ptrdiff_t(first),
                      characters.begin() + std::ptrdiff_t(end),
                      [](const PlacedCharacter& c) { return c.text == "."; });
      // The reader puts back a Chinese ellipsis over a row of steps the
      // model gave its dots a share of, and at a line's end the blank after
      // the last dot counts in that row: fewer than its six dots, on the
      // baseline, are full stops.
      const bool shortPair = end - first == 1 &&
                             characters[first].text == "……" &&
                             dots.size() < kDotsOfAPair;
      if ((stops && end - first >= 2 && dots.size() > end - first) ||
          shortPair) {
        std::vector<PlacedCharacter> read;
        for (const Dot& dot : dots) read.push_back({".", dot.center, 0.0f});
        read.front().spaceBefore = characters[first].spaceBefore;
        characters.erase(characters.begin() + std::ptrdiff_t(first),
                         characters.begin() + std::ptrdiff_t(end));
        characters.insert(characters.begin() + std::ptrdiff_t(first),
                          read.begin(), read.end());
        end = first + read.size();
      }
      first = end;
      continue;
    }
    characters[first].text = ellipsesFor(dots.size());
    characters[first].center = (dots.front().center + dots.back().center) / 2;
    characters.erase(characters.begin() + std::ptrdiff_t(first + 1),
                     characters.begin() + std::ptrdiff_t(end));
    first += 1;
  }
  // A Chinese ellipsis the model read nothing on (mostly at a line's end):
  // three dots or more at the middle of the text's height between two
  // characters, or after the last.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const bool lastCharacter = i + 1 == characters.size();
    if (isDotReading(characters[i].text) ||
        (!lastCharacter && isDotReading(characters[i + 1].text))) {
      continue;
    }
    const float to = lastCharacter ? lineEnd : characters[i + 1].center;
    const std::vector<Dot> dots = dotRowBetween(line, characters[i].center, to);
    if (dots.size() < kLeastUnreadDots) continue;
    const float share = heightShare(dots, text);
    if (share <= kMiddleBand.first || share >= kMiddleBand.second) continue;
    characters.insert(characters.begin() + std::ptrdiff_t(i + 1),
                      {ellipsesFor(dots.size()),
                       (dots.front().center + dots.back().center) / 2, 0.0f});
    ++i;
  }
}

}  // namespace ppocr
