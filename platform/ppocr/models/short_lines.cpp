#include "platform/ppocr/models/short_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>

#include "platform/ppocr/rules/line_ink.h"

namespace ppocr {
namespace {

// All in box heights (in standsAbove, the lower box's; in shortLineBelow,
// the box the short line is found under); this program's own.
//
// A box above is of the same column where it lies at most this far above
// (the gap between one line's box and the next's) and is of like height.
// Measured on the detector's boxes of 100 chat pictures of the benchmark's
// exploration seeds (4,000,001 on, drawn the tuning set's ways), boxes of
// like height that start at one column: 372 began less than 0.6 box
// heights under the box above, the 41 others 0.61 and more (95 % of them
// over 1.38): the next bubble, or a sender's name.
constexpr float kMostLineGap = 0.6f;
constexpr float kLeastHeightRatio = 0.6f;
// The room searched: from this far left of the column's edge (a glyph's
// left bearing, or a box that starts a little into its first glyph) to
// the box's right end, and from the box's foot down over rows that may
// still be its own glyphs' ink (descenders the box stops short of), then
// the gap to the next line and the room above a low glyph ("。"), where
// the line's ink must begin, and then the line's ink.
constexpr float kLeftSlack = 0.3f;
constexpr float kMostOwnRows = 0.5f;
constexpr float kLatestStart = 1.0f;
constexpr float kMostInkHeight = 1.1f;
// The line's ink starts at most this far right of the column's edge: its
// first glyph's bearing, not an indent or a picture before it.
constexpr float kLatestFirstInk = 0.6f;
// It ends at least this far short of the box's right end: a line as long
// as the box above is one the detector finds.
constexpr float kLeastRoomAfter = 1.0f;

// Whether `upper` is the box of the line above `lower` in one column.
bool standsAbove(const cv::Rect2f& upper, const cv::Rect2f& lower) {
  const float gap = lower.y - upper.br().y;
  return upper.y < lower.y && gap <= kMostLineGap * lower.height &&
         gap >= -kMostOwnRows * lower.height && upper.x < lower.br().x &&
         upper.br().x > lower.x &&
         std::min(upper.height, lower.height) >=
             kLeastHeightRatio * std::max(upper.height, lower.height);
}

// The background of every box: its commonest grey.
std::vector<int> backgroundsOf(const cv::Mat& bgra,
                               const std::vector<cv::Rect2f>& boxes) {
  const cv::Rect image(0, 0, bgra.cols, bgra.rows);
  std::vector<int> backgrounds;
  for (const cv::Rect2f& box : boxes) {
    backgrounds.push_back(backgroundGrey(bgra(cv::Rect(box) & image)));
  }
  return backgrounds;
}

// For every box, the line above it in its column (`backgrounds` holds
// theirs): the lowest box standing above it on the same background (a sender's
// name above a bubble stands on the chat's background, and further left), if
// any.
std::vector<std::optional<std::size_t>> linesAbove(
    const std::vector<cv::Rect2f>& boxes, const std::vector<int>& backgrounds) {
  std::vector<std::optional<std::size_t>> above(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = 0; j < boxes.size(); ++j) {
      if (standsAbove(boxes[j], boxes[i]) &&
          std::abs(backgrounds[j] - backgrounds[i]) <= kSameGrey &&
          (!above[i] || boxes[j].br().y > boxes[*above[i]].br().y)) {
        above[i] = j;
      }
    }
  }
  return above;
}

// For every box, the left edge of the column it stands in: the leftmost
// start of the boxes above it, line by line (a line may start with an
// emoji the detector left out of its box). Taken from the top down: a box
// stands above another only if its top is higher.
std::vector<float> columnLefts(
    const std::vector<cv::Rect2f>& boxes,
    const std::vector<std::optional<std::size_t>>& above) {
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return boxes[a].y < boxes[b].y;
  });
  std::vector<float> lefts(boxes.size());
  for (const std::size_t i : order) {
    lefts[i] = above[i] ? std::min(boxes[i].x, lefts[*above[i]]) : boxes[i].x;
  }
  return lefts;
}

// The first run of rows of `rows` holding ink after the box's own (rows at
// the top, continuing from it, at most `mostOwn` of them) and a blank,
// if blank rows follow it.
std::optional<InkRows> lineRows(const std::vector<bool>& rows, int mostOwn) {
  const int count = int(rows.size());
  int y = 0;
  while (y < count && rows[y]) ++y;
  if (y > mostOwn) return std::nullopt;
  while (y < count && !rows[y]) ++y;
  const int top = y;
  while (y < count && rows[y]) ++y;
  if (top >= count || y >= count) return std::nullopt;
  return InkRows{top, y - 1};
}

// `box` ended at the first row under its middle that holds no ink across
// its columns, where the ink below that row stands only where a line's
// first glyph would (kLatestFirstInk) and reaches the box's last row: the
// detection model may draw a line's box over the top of a short last line
// under it ("✔" under a wrapped message: 25 rows for glyphs of 15). Such a
// box is no like height of the short line's (kLeastHeightRatio), so the
// short line, whether the model found it or not, was read alone, as too
// doubtful to keep. `box` itself where no such row is.
cv::Rect2f withoutLineBelow(const cv::Mat& bgra, const cv::Rect2f& box) {
  const cv::Rect image(0, 0, bgra.cols, bgra.rows);
  const cv::Rect area = cv::Rect(box) & image;
  if (area.empty()) return box;
  const int firstGlyphEnd = std::min(
      area.br().x, int(std::ceil(box.x + (kLatestFirstInk + 1) * box.height)));
  int blank = -1;
  for (int y = int(std::ceil(box.y + box.height / 2)); y < area.br().y; ++y) {
    const bool ink = rowHasInk(bgra, y, area.x, area.br().x);
    if (blank < 0) {
      if (!ink) blank = y;
    } else if (ink && rowHasInk(bgra, y, firstGlyphEnd, area.br().x)) {
      return box;
    }
  }
  if (blank < 0 || !rowHasInk(bgra, area.br().y - 1, area.x, firstGlyphEnd)) {
    return box;
  }
  cv::Rect2f cut = box;
  cut.height = float(blank) - box.y;
  return cut;
}

bool overlapsAny(const std::vector<cv::Rect2f>& boxes, const cv::Rect2f& area) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const cv::Rect2f& box) {
    return (box & area).area() > 0;
  });
}

// The box of a short line under `box`, whose column's left edge is
// `column` and whose background is `background`, if one is there where
// none of `boxes` lies.
std::optional<cv::Rect2f> shortLineBelow(const cv::Mat& bgra,
                                         const std::vector<cv::Rect2f>& boxes,
                                         const cv::Rect2f& box, float column,
                                         int background) {
  const float height = box.height;
  const cv::Rect image(0, 0, bgra.cols, bgra.rows);
  const int top = int(std::ceil(box.br().y));
  const cv::Rect room =
      cv::Rect(cv::Point(int(std::floor(column - kLeftSlack * height)), top),
               cv::Point(int(std::ceil(box.br().x)),
                         top + int(std::ceil((kLatestStart + kMostInkHeight) *
                                             height)))) &
      image;
  if (room.width < 2 * height || room.height < 2 * height) {
    return std::nullopt;
  }
  // The rows holding ink where the line's first glyph would stand, off the
  // background of the box above.
  const int firstGlyphEnd = std::min(
      room.width,
      int(std::ceil(column + (kLatestFirstInk + 1) * height)) - room.x);
  if (firstGlyphEnd <= 0) return std::nullopt;
  const LineInk firstGlyph(
      bgra(cv::Rect(room.x, room.y, firstGlyphEnd, room.height)), background);
  const std::optional<InkRows> rows =
      lineRows(firstGlyph.rowsWithInk({0, firstGlyphEnd - 1}),
               int(kMostOwnRows * height));
  if (!rows || rows->top > kLatestStart * height ||
      rows->bottom - rows->top + 1 > kMostInkHeight * height) {
    return std::nullopt;
  }
  // No box found there yet, from the box's foot to the line's.
  if (overlapsAny(boxes,
                  cv::Rect2f(float(room.x), float(room.y), float(room.width),
                             float(rows->bottom + 1)))) {
    return std::nullopt;
  }
  // The columns of the line's rows, on the background of the box above:
  // its ink starts where the column's lines start, and glyphs follow on
  // within a gap, up to a blank that lasts to the end of the room.
  // (With the blank rows above and below it: a column's ink is told by its
  // contrast, which a dash's single row does not have.)
  const LineInk band(bgra(cv::Rect(room.x, room.y + rows->top - 1, room.width,
                                   rows->bottom - rows->top + 3)));
  if (std::abs(band.background() - background) > kSameGrey) {
    return std::nullopt;
  }
  const std::vector<bool>& ink = band.columns();
  const auto first = std::find(ink.begin(), ink.end(), true);
  const int left = int(first - ink.begin());
  if (left == 0 || left == room.width ||
      room.x + left > column + kLatestFirstInk * height) {
    return std::nullopt;
  }
  const int maxGap = std::max(1, int(kInkFollowsWithin * height));
  int right = left;
  for (int x = left + 1, gap = 0; x < room.width && gap <= maxGap; ++x) {
    gap = ink[x] ? 0 : gap + 1;
    if (ink[x]) right = x;
  }
  if (std::find(ink.begin() + right + 1, ink.end(), true) != ink.end() ||
      room.width - 1 - right < kLeastRoomAfter * height) {
    return std::nullopt;
  }
  // As high as the box above, centred on the ink, and not above that box's
  // foot.
  const float middle = float(room.y) + float(rows->top + rows->bottom + 1) / 2;
  const cv::Rect2f line(float(room.x + left),
                        std::max(box.br().y, middle - height / 2),
                        float(right - left + 1), height);
  if (overlapsAny(boxes, line)) return std::nullopt;
  return line;
}

}  // namespace

std::vector<TextLine> withShortLinesBelow(
    const cv::Mat& bgra, const std::vector<cv::Rect2f>& boxes) {
  // Which line stands above which is told by the boxes of their own ink.
  std::vector<cv::Rect2f> own;
  for (const cv::Rect2f& box : boxes) {
    own.push_back(withoutLineBelow(bgra, box));
  }
  const std::vector<int> backgrounds = backgroundsOf(bgra, own);
  const std::vector<std::optional<std::size_t>> above =
      linesAbove(own, backgrounds);
  const std::vector<float> columns = columnLefts(own, above);
  std::vector<TextLine> lines;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    lines.push_back(
        {boxes[i], above[i] ? std::optional(boxes[*above[i]]) : std::nullopt});
  }
  std::vector<cv::Rect2f> taken = boxes;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // A box cut short of a line below it keeps its cut only where that
    // line is found.
    taken[i] = own[i];
    const std::optional<cv::Rect2f> line =
        shortLineBelow(bgra, taken, own[i], columns[i], backgrounds[i]);
    if (!line) {
      taken[i] = boxes[i];
      continue;
    }
    lines[i].box = own[i];
    taken.push_back(*line);
    lines.push_back({*line, own[i], true});
  }
  return lines;
}

}  // namespace ppocr
