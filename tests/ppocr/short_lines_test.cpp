// A short last line the detector left out is found under the line above
// it; ink that is not such a line, or a line already found, adds no box.

#include "platform/ppocr/models/short_lines.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

const cv::Scalar kWhite(255, 255, 255, 255);
const cv::Scalar kInk(30, 30, 30, 255);
const cv::Scalar kDarkBubble(44, 44, 44, 255);
const cv::Scalar kLightInk(220, 220, 220, 255);
const cv::Scalar kLightPanel(238, 238, 238, 255);
const cv::Scalar kBlueBubble(229, 136, 30, 255);  // BGRA

// A line's box 20 pixels high from column 40, row 20, 200 wide, with
// glyph-like blocks in it; the next line, if any, stands 26 rows lower.
const cv::Rect2f kLine(40, 20, 200, 20);

void drawGlyphs(cv::Mat& picture, const cv::Rect2f& box, cv::Scalar ink) {
  for (int x = int(box.x) + 2; x + 12 < int(box.br().x); x += 18) {
    picture(cv::Rect(x, int(box.y) + 3, 12, int(box.height) - 6)).setTo(ink);
  }
}

TEST(ShortLinesTest, FindsAShortLastLineUnderTheLineAboveAndNothingElse) {
  struct Case {
    const char* name;
    // What is drawn under the line (the line's glyphs are drawn first, in
    // `ink` on `background`).
    std::vector<std::pair<cv::Rect, cv::Scalar>> drawn;
    // The short line's expected box, columns and middle row; none where
    // nothing must be found.
    std::optional<cv::Rect> found;
    cv::Scalar background = kWhite;
    cv::Scalar ink = kInk;
    // Boxes found besides the line's.
    std::vector<cv::Rect2f> others = {};
  };
  const cv::Rect dash(41, 55, 30, 2);
  const std::vector<Case> cases = {
      {"a dash alone on the next line",
       {{dash, kInk}},
       cv::Rect(41, 56, 30, 0)},
      {"subpixel text: a dash with coloured ends",
       {{dash, kInk},
        {cv::Rect(40, 55, 1, 2), rule_fixture::kWarmFringe},
        {cv::Rect(71, 55, 1, 2), rule_fixture::kCoolFringe}},
       cv::Rect(40, 56, 32, 0)},
      {"a dark theme: a light check mark",
       {{cv::Rect(42, 52, 3, 6), kLightInk},
        {cv::Rect(45, 49, 4, 9), kLightInk}},
       cv::Rect(42, 53, 7, 0),
       kDarkBubble,
       kLightInk},
      {"a glyph of another face, taller, after a descender of the line",
       {{cv::Rect(60, 40, 3, 4), kInk}, {cv::Rect(43, 47, 14, 15), kInk}},
       cv::Rect(43, 54, 14, 0)},
      {"the next line has a box already",
       {{dash, kInk}},
       std::nullopt,
       kWhite,
       kInk,
       {cv::Rect2f(40, 46, 32, 20)}},
      {"ink indented from the column's edge",
       {{cv::Rect(60, 55, 30, 2), kInk}},
       std::nullopt},
      {"ink as long as the line above",
       {{cv::Rect(41, 55, 190, 2), kInk}},
       std::nullopt},
      {"ink on a panel of another background",
       {{cv::Rect(0, 44, 300, 56), kDarkBubble}, {dash, kInk}},
       std::nullopt},
      {"ink on a light panel of another grey",
       {{cv::Rect(0, 50, 300, 50), kLightPanel}, {dash, kInk}},
       std::nullopt},
      {"the edge of a strong bubble: another colour to the room's end",
       {{cv::Rect(0, 50, 300, 50), kWhite}},
       std::nullopt,
       kBlueBubble,
       kWhite},
      {"ink taller than a line",
       {{cv::Rect(41, 50, 10, 30), kInk}},
       std::nullopt},
  };
  for (const Case& c : cases) {
    cv::Mat picture(100, 300, CV_8UC4, c.background);
    drawGlyphs(picture, kLine, c.ink);
    for (const auto& [rect, colour] : c.drawn) picture(rect).setTo(colour);
    std::vector<cv::Rect2f> boxes = {kLine};
    boxes.insert(boxes.end(), c.others.begin(), c.others.end());

    const std::vector<ppocr::TextLine> lines =
        ppocr::withShortLinesBelow(picture, boxes);

    ASSERT_EQ(lines.size(), boxes.size() + (c.found ? 1 : 0)) << c.name;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(lines[i].box, boxes[i]) << c.name;
      EXPECT_FALSE(lines[i].foundUnderLineAbove) << c.name;
    }
    if (!c.found) continue;
    const ppocr::TextLine& line = lines.back();
    EXPECT_TRUE(line.foundUnderLineAbove) << c.name;
    ASSERT_TRUE(line.lineAbove) << c.name;
    EXPECT_EQ(*line.lineAbove, kLine) << c.name;
    EXPECT_EQ(line.box.x, float(c.found->x)) << c.name;
    EXPECT_EQ(line.box.width, float(c.found->width)) << c.name;
    EXPECT_EQ(line.box.height, kLine.height) << c.name << ": as high as above";
    EXPECT_NEAR(line.box.y + line.box.height / 2, float(c.found->y), 1.0f)
        << c.name;
  }
}

// A box the detection model drew over the top of a short line under its
// own (30 rows for stems of 21, down into a check mark) ends, for telling
// lines apart, at the blank row between them: the check mark is found
// under it, or, where the model found it, has it as its line above; ink
// under that row that reaches past the first glyph's place is the line's
// own (an underscore), and the box stays, the line above the next one.
TEST(ShortLinesTest, EndsABoxThatReachesOverTheLineBelowAtTheBlankBetween) {
  const cv::Rect2f tall(40, 20, 200, 30);
  const cv::Rect checkMark(43, 46, 8, 14);
  const cv::Rect2f checkMarksBox(38, 45, 20, 16);
  struct Case {
    const char* name;
    cv::Rect below;  // ink under the line's stems (rows 23 to 43)
    std::vector<cv::Rect2f> others;
    bool cut;    // the line's box ends at row 44
    bool found;  // a short line is found under it
  };
  const std::vector<Case> cases = {
      {"a check mark the model did not find", checkMark, {}, true, true},
      {"a check mark the model found",
       checkMark,
       {checkMarksBox},
       false,
       false},
      // Cut at the blank above it, the box would stand too far above the
      // next line to be its line above.
      {"an underscore the line's box takes in",
       cv::Rect(41, 48, 190, 2),
       {cv::Rect2f(40, 60, 200, 20)},
       false,
       false},
  };
  for (const Case& c : cases) {
    cv::Mat picture(100, 300, CV_8UC4, kWhite);
    for (int x = 42; x < 236; x += 9) {
      picture(cv::Rect(x, 23, 3, 21)).setTo(kInk);  // the line's stems
    }
    picture(c.below).setTo(kInk);
    std::vector<cv::Rect2f> boxes = {tall};
    boxes.insert(boxes.end(), c.others.begin(), c.others.end());

    const std::vector<ppocr::TextLine> lines =
        ppocr::withShortLinesBelow(picture, boxes);

    if (lines.size() != boxes.size() + (c.found ? 1 : 0)) {
      ADD_FAILURE() << c.name << ": " << lines.size() << " lines";
      continue;
    }
    EXPECT_EQ(lines[0].box.height, c.cut ? 24.0f : tall.height) << c.name;
    if (c.found) {
      EXPECT_TRUE(lines.back().foundUnderLineAbove) << c.name;
      EXPECT_EQ(lines.back().box.x, float(checkMark.x)) << c.name;
    }
    if (!c.others.empty()) {
      EXPECT_EQ(lines[1].lineAbove, std::optional(tall)) << c.name;
    }
  }
}

// The column's edge is where the lines above start: a line that begins
// with an emoji the detector left out of its box does not move it, and a
// sender's name above the bubble, on the chat's background and further
// left, is no line of the column.
TEST(ShortLinesTest, TakesTheColumnsEdgeFromTheLinesAbove) {
  cv::Mat picture(130, 300, CV_8UC4, kWhite);
  const cv::Rect2f first(40, 20, 200, 20);
  const cv::Rect2f afterEmoji(64, 46, 176, 20);  // an emoji at 40 to 60
  drawGlyphs(picture, first, kInk);
  drawGlyphs(picture, afterEmoji, kInk);
  picture(cv::Rect(41, 81, 30, 2)).setTo(kInk);

  const std::vector<ppocr::TextLine> lines =
      ppocr::withShortLinesBelow(picture, {first, afterEmoji});

  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].lineAbove, std::optional(first))
      << "the line under the first knows it";
  EXPECT_EQ(lines[2].box.x, 41.0f);
  EXPECT_EQ(lines[2].lineAbove, std::optional(afterEmoji));

  // A dark theme: the name on the chat's background, the bubble lighter.
  cv::Mat dark(110, 300, CV_8UC4, cv::Scalar(17, 17, 17, 255));
  dark(cv::Rect(35, 30, 230, 70)).setTo(kDarkBubble);
  const cv::Rect2f name(30, 10, 60, 16);
  const cv::Rect2f text(45, 34, 200, 20);
  drawGlyphs(dark, name, kLightInk);
  drawGlyphs(dark, text, kLightInk);
  dark(cv::Rect(47, 70, 30, 2)).setTo(kLightInk);

  const std::vector<ppocr::TextLine> bubble =
      ppocr::withShortLinesBelow(dark, {name, text});

  ASSERT_EQ(bubble.size(), 3u);
  EXPECT_FALSE(bubble[1].lineAbove) << "the name is no line of the bubble";
  EXPECT_EQ(bubble[2].box.x, 47.0f);
}

}  // namespace
