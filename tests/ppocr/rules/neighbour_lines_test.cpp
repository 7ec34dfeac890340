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
// a faint antialiased edge, a tenth of the way to the ink (column 8).
struct Piece {
  const char* name;
  cv::Rect rect;
  bool lineAbove;  // whether it stays when the line above is painted over
  bool lineBelow;
};
const std::vector<Piece> kPieces = {
    {"the line above's glyph", {2, 0, 7, 4}, false, true},
    {"an ascender", {12, 2, 2, 4}, true, true},
    {"an i's dot", {20, 3, 2, 2}, true, true},
    {"the line below's glyph", {28, 21, 6, 3}, true, false},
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
    for (const bool above : {false, true}) {
      for (const bool below : {false, true}) {
        cv::Mat line = drawn(c.background, c.ink);
        const cv::Mat before = line.clone();
        ppocr::paintOverNeighbourLines(line, 6, 18, above, below);
        const std::string how = std::string(c.name) +
                                (above ? ", line above" : "") +
                                (below ? ", line below" : "");
        for (const Piece& piece : kPieces) {
          const bool stays =
              (!above || piece.lineAbove) && (!below || piece.lineBelow);
          const cv::Mat expected =
              stays ? before(piece.rect)
                    : cv::Mat(piece.rect.size(), CV_8UC4, c.background);
          EXPECT_EQ(cv::norm(line(piece.rect), expected, cv::NORM_INF), 0)
              << piece.name << ", " << how;
        }
        const cv::Rect own(0, 6, 40, 12);
        EXPECT_EQ(cv::norm(line(own), before(own), cv::NORM_INF), 0)
            << "the own rows, " << how;
      }
    }
  }
}

}  // namespace
