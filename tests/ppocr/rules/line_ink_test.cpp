// The ink summary every rule reads: which columns and pixels hold ink, and
// where.

#include "platform/ppocr/rules/line_ink.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <utility>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using ppocr::InkRows;
using ppocr::InkRun;
using ppocr::LineInk;

TEST(LineInkTest, TellsInkByItsContrastWithTheBackground) {
  // A pale green band; a dark glyph over columns 2 to 4, rows 1 to 6; at
  // column 7 one pixel exactly kInkContrast from the background in grey, at
  // column 9 one a level short of it.
  const cv::Scalar green(105, 236, 149, 255);  // grey 490
  cv::Mat band(10, 12, CV_8UC4, green);
  band(cv::Rect(2, 1, 3, 6)).setTo(cv::Scalar(30, 30, 30, 255));
  band.at<cv::Vec4b>(5, 7) = {57, 188, 101, 255};  // grey 346
  band.at<cv::Vec4b>(8, 9) = {58, 188, 101, 255};  // grey 347
  const LineInk ink(band);

  EXPECT_EQ(ink.background(), 490);
  EXPECT_EQ(ink.contrasts()[3], 490 - 90);
  EXPECT_EQ(ink.contrasts()[9], 143);
  const std::vector<bool> expected = {false, false, true,  true,  true,  false,
                                      false, true,  false, false, false, false};
  EXPECT_EQ(ink.columns(), expected);
  EXPECT_EQ(ppocr::inkColumns(band), expected);
  EXPECT_EQ(ink.rows()[3].top, 1);
  EXPECT_EQ(ink.rows()[3].bottom, 6);
  EXPECT_EQ(ink.rows()[7].top, 5);
  EXPECT_EQ(ink.rows()[9].top, -1);
  ASSERT_TRUE(ink.text());
  EXPECT_EQ(ink.text()->top, 1);
  EXPECT_EQ(ink.text()->bottom, 6);
  const auto extent = ink.extent(InkRun{5, 8});
  ASSERT_TRUE(extent);
  EXPECT_EQ(extent->top, 5);
  EXPECT_EQ(extent->bottom, 5);
  EXPECT_FALSE(ink.extent(InkRun{8, 11}));
  const std::vector<bool> rows = ink.rowsWithInk(InkRun{6, 9});
  EXPECT_EQ(rows, std::vector<bool>({false, false, false, false, false, true,
                                     false, false, false, false}));
}

// Faint text (a light grey name) is ink as far off as its own strongest
// stroke calls for: a level stroke 29 levels a channel off the background
// beside stems 50 off is ink there, and the same stroke beside black
// stems is not (a shadow or a blur beside strong text).
TEST(LineInkTest, TellsFaintTextByItsOwnContrast) {
  const cv::Scalar background(237, 237, 237, 255);
  struct Case {
    const char* name;
    cv::Scalar stem;
    bool strokeIsInk;
  };
  const Case cases[] = {
      {"light grey stems", cv::Scalar(187, 187, 187, 255), true},
      {"black stems", cv::Scalar(30, 30, 30, 255), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cv::Mat band(11, 30, CV_8UC4, background);
    band(cv::Rect(2, 1, 2, 9)).setTo(c.stem);
    band(cv::Rect(8, 5, 20, 1)).setTo(cv::Scalar(208, 208, 208, 255));
    const LineInk ink(band);

    EXPECT_TRUE(ink.columns()[2]);
    EXPECT_EQ(ink.columns()[15], c.strokeIsInk);
    EXPECT_EQ(ink.rows()[15].top, c.strokeIsInk ? 5 : -1);
    EXPECT_EQ(ppocr::inkColumns(band, 0, 29)[15], c.strokeIsInk);
    // Measured on its own, the stroke is the strongest ink there is.
    EXPECT_TRUE(ppocr::inkColumns(band, 8, 27)[15]);
    EXPECT_FALSE(ppocr::inkColumns(band)[15]);
  }
}

TEST(LineInkTest, TakesInAGlyphsInkHoweverItIsDrawn) {
  using rule_fixture::Glyph;
  struct Case {
    const char* name;
    Glyph glyph;
    int left;  // the ink's first and last columns
    int right;
  };
  const std::vector<Case> cases = {
      {"greyscale", {"中", 4, 9}, 4, 9},
      {"subpixel: each fringe is a column of the glyph's ink",
       {"中", 4, 9, false, 2, 12, 30, true},
       3,
       10},
      {"another face's stroke, one column thin and taller",
       {"丨", 6, 6, false, 1, 13, 100},
       6,
       6},
  };
  for (const Case& c : cases) {
    const LineInk ink(rule_fixture::bandOf({c.glyph}, 14));
    for (int x = 0; x < ink.width(); ++x) {
      EXPECT_EQ(ink.columns()[x], x >= c.left && x <= c.right)
          << c.name << ", column " << x;
    }
    ASSERT_TRUE(ink.text()) << c.name;
    EXPECT_EQ(ink.text()->top, c.glyph.top) << c.name;
    EXPECT_EQ(ink.text()->bottom, c.glyph.bottom) << c.name;
  }
}

TEST(LineInkTest, TakesTheCommonestGreyForTheBackgroundOfADarkBand) {
  // Light text over a third of a dark band: the background is the dark
  // grey, and the text's pixels are the ink.
  cv::Mat band(6, 8, CV_8UC4, cv::Scalar(44, 44, 44, 255));
  band(cv::Rect(0, 0, 8, 2)).setTo(cv::Scalar(217, 217, 217, 255));
  const LineInk ink(band);
  EXPECT_EQ(ink.background(), 3 * 44);
  EXPECT_EQ(ink.rows()[0].top, 0);
  EXPECT_EQ(ink.rows()[0].bottom, 1);
}

TEST(LineInkTest, FindsTheCentreRowOfAStrokeBetweenRows) {
  // A stroke over rows 5 and 6, darker in row 5: its centre lies nearer
  // row 5 than 5.5, as far as the grey shows. The same on a dark theme, and
  // a glyph taller than the stroke elsewhere on the band changes nothing.
  struct Case {
    const char* name;
    cv::Scalar background;
    cv::Scalar full;  // row 5
    cv::Scalar half;  // row 6: halfway from the background to `full`
  };
  const std::vector<Case> cases = {
      {"dark on white",
       {255, 255, 255, 255},
       {15, 15, 15, 255},
       {135, 135, 135, 255}},
      {"light on a dark theme",
       {44, 44, 44, 255},
       {224, 224, 224, 255},
       {134, 134, 134, 255}},
  };
  for (const Case& c : cases) {
    cv::Mat band(12, 20, CV_8UC4, c.background);
    band(cv::Rect(2, 5, 8, 1)).setTo(c.full);
    band(cv::Rect(2, 6, 8, 1)).setTo(c.half);
    band(cv::Rect(14, 0, 3, 12)).setTo(c.full);
    const LineInk ink(band);
    const auto centre = ink.centreRow(InkRun{2, 9});
    ASSERT_TRUE(centre) << c.name;
    // Weights 2 and 1: (5 * 2 + 6 * 1) / 3.
    EXPECT_NEAR(*centre, 16.0f / 3.0f, 0.01f) << c.name;
    EXPECT_FALSE(ink.centreRow(InkRun{11, 12})) << c.name;  // blank columns
  }
  EXPECT_FALSE(LineInk{cv::Mat()}.centreRow(InkRun{0, 3}));
}

TEST(LineInkTest, TellsTextDrawnWithoutAntialiasingByItsTwoGreys) {
  using rule_fixture::Glyph;
  const cv::Scalar dark(44, 44, 44, 255);
  const cv::Scalar light(224, 224, 224, 255);
  // Glyphs of solid ink, as a face's bitmaps draw them.
  auto bitmapGlyphs = [] {
    return rule_fixture::bandOf({{"中", 4, 9}, {"l", 13, 13}, {"o", 16, 19}});
  };
  struct Case {
    const char* name;
    cv::Mat band;
    bool withoutAntialiasing;
  };
  std::vector<Case> cases;
  cases.push_back({"bitmap glyphs, dark on white", bitmapGlyphs(), true});
  {
    cv::Mat band(16, 40, CV_8UC4, dark);
    band(cv::Rect(4, 2, 6, 11)).setTo(light);
    band(cv::Rect(14, 2, 1, 11)).setTo(light);
    cases.push_back({"bitmap glyphs, light on a dark theme", band, true});
  }
  {
    // The same glyphs with every edge blended, a third and two thirds of
    // the way to the ink.
    cv::Mat band = bitmapGlyphs();
    for (const int x : {3, 10, 12, 14, 15, 20}) {
      band(cv::Rect(x, 2, 1, 11)).setTo(cv::Scalar(170, 170, 170, 255));
    }
    band(cv::Rect(4, 1, 6, 1)).setTo(cv::Scalar(100, 100, 100, 255));
    cases.push_back({"greyscale antialiasing", band, false});
  }
  cases.push_back(
      {"subpixel antialiasing's fringes",
       rule_fixture::bandOf({{"中", 4, 9, false, 2, 12, 30, true},
                             {"l", 14, 14, false, 2, 12, 30, true}}),
       false});
  {
    // One antialiased stroke among many bitmap glyphs' pixels (a glyph a
    // fallback face drew): the line is still drawn without antialiasing.
    cv::Mat band = rule_fixture::bandOf(
        {{"中", 2, 9}, {"中", 12, 19}, {"中", 22, 29}, {"中", 32, 39}}, 48);
    band(cv::Rect(42, 2, 1, 11)).setTo(cv::Scalar(140, 140, 140, 255));
    cases.push_back({"a fallback glyph's few blends", band, true});
  }
  cases.push_back({"no ink", cv::Mat(16, 20, CV_8UC4, dark), false});
  {
    // Fainter than the faintest ink (twice a plain background's spread).
    cv::Mat band(16, 20, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    band(cv::Rect(4, 2, 6, 11)).setTo(cv::Scalar(240, 240, 240, 255));
    cases.push_back({"a faint shape, no text", band, false});
  }
  {
    // Light grey glyphs of a face's bitmaps (a sender's name): their one
    // grey is ink by the band's own contrast.
    cv::Mat band(16, 40, CV_8UC4, cv::Scalar(237, 237, 237, 255));
    band(cv::Rect(4, 2, 6, 11)).setTo(cv::Scalar(200, 200, 200, 255));
    band(cv::Rect(14, 2, 1, 11)).setTo(cv::Scalar(200, 200, 200, 255));
    cases.push_back({"light grey bitmap glyphs", band, true});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(LineInk(c.band).drawnWithoutAntialiasing(), c.withoutAntialiasing)
        << c.name;
  }
  EXPECT_FALSE(LineInk{cv::Mat()}.drawnWithoutAntialiasing());
}

// Two marks whose subpixel fringes meet between them are one run of ink
// and two marks; a glyph's run of one strong stretch stays whole.
TEST(LineInkTest, SplitsARunIntoTheMarksFaintColumnsJoin) {
  using rule_fixture::Glyph;
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::vector<std::pair<int, int>> marks;  // of the band's first run
  };
  const std::vector<Case> cases = {
      {"two fringed marks two blank columns apart",
       {{"", 8, 9, false, 2, 12, 30, true},
        {"", 12, 13, false, 2, 12, 30, true}},
       {{8, 9}, {12, 13}}},
      {"one fringed glyph", {{"", 8, 13, false, 2, 12, 30, true}}, {{7, 14}}},
      {"two marks in a lighter grey, not fringed",
       {{"", 8, 9, false, 2, 12, 120}, {"", 10, 11, false, 2, 12, 30}},
       {{8, 11}}},
  };
  for (const Case& c : cases) {
    const LineInk ink(rule_fixture::bandOf(c.glyphs, 24));
    const auto run = ppocr::inkRunNear(ink.columns(), 10, 4);
    ASSERT_TRUE(run) << c.name;
    std::vector<std::pair<int, int>> marks;
    for (const InkRun& mark : ink.marksOf(*run)) {
      marks.emplace_back(mark.left, mark.right);
    }
    EXPECT_EQ(marks, c.marks) << c.name;
  }
}

TEST(LineInkTest, LeavesTheLinesAboveAndBelowOutOfTheTextsExtent) {
  using rule_fixture::Glyph;
  // Text from row 2 to 12 of the band's 16 rows, under a glyph in columns
  // 20 to 25; the band's edge may cut through the ink of the next line.
  struct Case {
    const char* name;
    std::vector<Glyph> ink;
    InkRows text;
    InkRows glyph;
  };
  const std::vector<Case> cases = {
      {"the line below's ink at the band's last row",
       {{"中", 2, 13}, {"l", 20, 25}, {"", 20, 23, false, 15, 15}},
       {2, 12},
       {2, 12}},
      {"subpixel text: the line above's ink at the first rows",
       {{"中", 2, 13, false, 2, 12, 30, true},
        {"l", 20, 25, false, 2, 12, 30, true},
        {"", 21, 24, false, 0, 0, 30, true}},
       {2, 12},
       {2, 12}},
      {"a glyph that reaches the band's edge is the line's own",
       {{"中", 2, 13}, {"g", 20, 25, false, 5, 15}},
       {2, 15},
       {5, 15}},
  };
  for (const Case& c : cases) {
    const LineInk ink(rule_fixture::bandOf(c.ink, 32));
    ASSERT_TRUE(ink.text()) << c.name;
    EXPECT_EQ(ink.text()->top, c.text.top) << c.name;
    EXPECT_EQ(ink.text()->bottom, c.text.bottom) << c.name;
    const auto glyph = ink.extentWithinLine({20, 25});
    ASSERT_TRUE(glyph) << c.name;
    EXPECT_EQ(glyph->top, c.glyph.top) << c.name;
    EXPECT_EQ(glyph->bottom, c.glyph.bottom) << c.name;
  }
  // Only the lines above and below: none of the ink is the line's.
  EXPECT_FALSE(
      LineInk(rule_fixture::bandOf(
                  {{"", 2, 13, false, 0, 1}, {"", 2, 13, false, 14, 15}}, 32))
          .extentWithinLine({2, 13}));
}

TEST(LineInkTest, SummarisesAnEmptyBandAsNoInk) {
  const LineInk ink{cv::Mat()};
  EXPECT_TRUE(ink.empty());
  EXPECT_TRUE(ink.columns().empty());
  EXPECT_FALSE(ink.text());
}

}  // namespace
