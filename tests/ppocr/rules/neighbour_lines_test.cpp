#include "platform/ppocr/rules/neighbour_lines.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace {

// A line image 24 rows high whose own rows are 6 to 17: the line above's
// glyph cut by the image's top edge (columns 2 to 7, rows 0 to 3), an
// ascender of the line's own running up from its rows (columns 12 and 13,
// from row 2), the dot of an "i" over its stem (columns 20 and 21, rows 3
// and 4, the stem from row 6), and the line below's glyph cut by the
// bottom edge (columns 28 to 33, from row 21). The line above's glyph has
// a faint antialiased edge, a tenth of the way to the ink (column 8), which
// goes with it.
struct Piece {
  const char* name;
  cv::Rect rect;
  bool stays;
};
const std::vector<Piece> kPieces = {
    {"the line above's glyph", {2, 0, 7, 4}, false},
    {"an ascender", {12, 2, 2, 4}, true},
    {"an i's dot", {20, 3, 2, 2}, true},
    {"the line below's glyph", {28, 21, 6, 3}, false},
};

cv::Mat drawn(const cv::Scalar& background, const cv::Scalar& ink) {
  cv::Mat line(24, 40, CV_8UC4, background);
  line(cv::Rect(12, 6, 2, 10)).setTo(ink);  // the ascender's stem
  line(cv::Rect(20, 6, 2, 10)).setTo(ink);  // the i's stem
  for (const Piece& piece : kPieces) line(piece.rect).setTo(ink);
  line(cv::Rect(8, 0, 1, 4)).setTo(background * 0.9 + ink * 0.1);
  return line;
}

TEST(NeighbourLinesTest, PaintsOverOnlyTheGlyphsTheImageEdgeCuts) {
  struct Case {
    const char* name;
    cv::Scalar background;
    cv::Scalar ink;
  };
  const std::vector<Case> cases = {
      {"dark text on white", {255, 255, 255, 255}, {40, 40, 40, 255}},
      {"light text on a dark theme's panel",
       {46, 46, 46, 255},
       {220, 220, 220, 255}},
      {"dark text on a green bubble", {120, 233, 149, 255}, {20, 20, 20, 255}},
  };
  for (const Case& c : cases) {
    cv::Mat line = drawn(c.background, c.ink);
    const cv::Mat before = line.clone();
    ppocr::paintOverNeighbourLines(line, 6, 18);
    for (const Piece& piece : kPieces) {
      const cv::Mat expected =
          piece.stays ? before(piece.rect)
                      : cv::Mat(piece.rect.size(), CV_8UC4, c.background);
      EXPECT_EQ(cv::norm(line(piece.rect), expected, cv::NORM_INF), 0)
          << piece.name << ", " << c.name;
    }
    const cv::Rect own(0, 6, 40, 12);
    EXPECT_EQ(cv::norm(line(own), before(own), cv::NORM_INF), 0)
        << "the own rows, " << c.name;
  }
  // An image that is all own rows is left as it is.
  cv::Mat whole = drawn({255, 255, 255, 255}, {40, 40, 40, 255});
  const cv::Mat before = whole.clone();
  ppocr::paintOverNeighbourLines(whole, 0, whole.rows);
  EXPECT_EQ(cv::norm(whole, before, cv::NORM_INF), 0);
}

}  // namespace
