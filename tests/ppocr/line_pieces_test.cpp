// Boxes the detector cut one line into become one box; boxes of separate
// lines, bubbles or panels stay apart.

#include "platform/ppocr/models/line_pieces.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <vector>

namespace {

const cv::Scalar kWhite(255, 255, 255, 255);
const cv::Scalar kDarkPanel(44, 44, 44, 255);
const cv::Scalar kInk(30, 30, 30, 255);

TEST(LinePiecesTest, JoinsPiecesOfOneLineAndOnlyThose) {
  struct Case {
    const char* name;
    cv::Rect2f left;
    cv::Rect2f right;
    bool oneLine;
    // What is painted before the glyphs: nothing where empty.
    cv::Rect between = {};
    cv::Scalar betweenColour = kWhite;
  };
  // Boxes 20 pixels high on row 10; the second starts at 100 + gap.
  auto pieces = [](float gap, float height = 20) {
    return std::pair(cv::Rect2f(20, 10, 80, 20),
                     cv::Rect2f(100 + gap, 10 + 20 - height, 60, height));
  };
  std::vector<Case> cases;
  auto add = [&](const char* name, std::pair<cv::Rect2f, cv::Rect2f> boxes,
                 bool oneLine, cv::Rect between = {},
                 cv::Scalar colour = kWhite) {
    cases.push_back(
        {name, boxes.first, boxes.second, oneLine, between, colour});
  };
  add("close pieces", pieces(15), true);
  add("close pieces across another background", pieces(15), true,
      {100, 10, 15, 20}, kDarkPanel);
  add("a wide word space on one background", pieces(50), true);
  add("an emoji the detector left out between them", pieces(50), true,
      {110, 12, 20, 16}, cv::Scalar(40, 200, 250, 255));
  add("a glyph the detector left out", pieces(50), true, {120, 14, 8, 12},
      kInk);
  add("the second on a panel of another background", pieces(50), false,
      {115, 0, 145, 40}, kDarkPanel);
  add("too far apart", pieces(70), false);
  add("a piece of small letters, lower", pieces(50, 13), true);
  add("text of another size", pieces(50, 10), false);
  for (const Case& c : cases) {
    cv::Mat picture(40, 260, CV_8UC4, kWhite);
    if (!c.between.empty()) picture(c.between).setTo(c.betweenColour);
    // Glyph-like blocks inside both boxes, so that each has ink.
    for (const cv::Rect2f& box : {c.left, c.right}) {
      picture(cv::Rect(int(box.x) + 4, int(box.y) + 3, 8, int(box.height) - 6))
          .setTo(kInk);
    }
    std::vector<cv::Rect2f> boxes = {c.left, c.right};
    ppocr::mergePiecesOfLines(picture, boxes);
    ASSERT_EQ(boxes.size(), c.oneLine ? 1u : 2u) << c.name;
    if (c.oneLine) {
      EXPECT_EQ(boxes[0], c.left | c.right) << c.name;
    }
  }
}

}  // namespace
