// A line as the model and the rules get it, from text drawn the ways
// desktops draw it: text drawn without antialiasing (a face's bitmaps) is
// smoothed for the model, and the rules still see the ink as drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <opencv2/core.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/ppocr/read_lines.h"
#include "tools/render/chat_render.h"

namespace {

using render::TextDrawing;
using Antialias = TextDrawing::Antialias;
using Hinting = TextDrawing::Hinting;

// The greys (B+G+R) of the pixels of `bgra`.
std::set<int> greysOf(const cv::Mat& bgra) {
  std::set<int> greys;
  for (int y = 0; y < bgra.rows; ++y) {
    const std::uint8_t* pixel = bgra.ptr<std::uint8_t>(y);
    for (int x = 0; x < bgra.cols; ++x, pixel += 4) {
      greys.insert(pixel[0] + pixel[1] + pixel[2]);
    }
  }
  return greys;
}

TEST(LineImageTest, SmoothsTextDrawnWithoutAntialiasingForTheModelOnly) {
  struct Case {
    const char* name;
    std::string family;
    Hinting hinting;
    Antialias antialias;
    int scale;
    bool withoutAntialiasing;
  };
  // AR PL UMing CN carries bitmaps for 12 to 16 px, which FreeType draws
  // whenever hinting is on, whatever the antialiasing asked for.
  const std::vector<Case> cases = {
      {"bitmaps, greyscale asked for", "AR PL UMing CN", Hinting::Slight,
       Antialias::Grey, 1, true},
      {"bitmaps, subpixel asked for", "AR PL UMing CN", Hinting::Full,
       Antialias::SubpixelBgr, 1, true},
      {"the same face unhinted: outlines", "AR PL UMing CN", Hinting::None,
       Antialias::Grey, 1, false},
      {"the same face at scale 2: no bitmaps that large", "AR PL UMing CN",
       Hinting::Slight, Antialias::Grey, 2, false},
      {"another face, greyscale", "Noto Sans CJK SC", Hinting::Slight,
       Antialias::Grey, 1, false},
      {"another face, subpixel", "WenQuanYi Zen Hei", Hinting::Full,
       Antialias::SubpixelRgb, 1, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(render::fontFamilyInstalled(c.family)) << c.family;
    render::ChatStyle style;
    style.textSize = 13;
    style.scale = c.scale;
    style.drawing = {c.antialias, c.hinting, c.family};
    const render::Rendering rendering = render::renderChat(
        420 * c.scale, 100 * c.scale,
        {"", {{render::Message::Kind::Incoming, "", "明天下午开会 call me"}}},
        style);
    const platform::Rect& box = rendering.lines.at(0).box;
    const cv::Mat image(int(rendering.image.height()),
                        int(rendering.image.width()), CV_8UC4,
                        const_cast<std::uint8_t*>(rendering.image.row(0)),
                        rendering.image.stride());
    const ppocr::LineImage line = ppocr::lineImageOf(
        image, cv::Rect2f(float(box.x), float(box.y), float(box.width),
                          float(box.height)));
    ASSERT_FALSE(line.pixels.empty()) << c.name;
    EXPECT_EQ(line.ink.drawnWithoutAntialiasing(), c.withoutAntialiasing)
        << c.name;
    if (c.withoutAntialiasing) {
      // The bubble and the text, two greys, became many for the model.
      EXPECT_GT(greysOf(line.pixels).size(), 20u) << c.name;
    }
  }
}

TEST(LineImageTest, SplitsTheRowsOfOverlappingLinesBetweenThem) {
  // A line's box over rows 100 to 120, columns 50 to 250, and one other box.
  const cv::Rect2f line(50, 100, 200, 20);
  struct Case {
    const char* name;
    cv::Rect2f other;
    float top;
    float bottom;
  };
  const std::vector<Case> cases = {
      {"a line above overlapping it by 4 rows", {60, 84, 150, 20}, 102, 120},
      {"a line below overlapping it by 6 rows", {40, 114, 300, 20}, 100, 117},
      {"a line above that does not reach it", {50, 70, 200, 20}, 100, 120},
      {"a box beside it on its row", {260, 100, 50, 20}, 100, 120},
      {"a line above over other columns", {300, 84, 100, 20}, 100, 120},
  };
  for (const Case& c : cases) {
    const auto [top, bottom] = ppocr::ownRows({line, c.other}, 0);
    EXPECT_FLOAT_EQ(top, c.top) << c.name;
    EXPECT_FLOAT_EQ(bottom, c.bottom) << c.name;
  }
  const auto [top, bottom] = ppocr::ownRows({line}, 0);
  EXPECT_FLOAT_EQ(top, 100);
  EXPECT_FLOAT_EQ(bottom, 120);
}

TEST(LineImageTest, ReadsTheInkOfItsOwnRowsOnly) {
  // The glyph of the line above reaches two rows into the box: with the
  // rows split, the band's ink is only the line's own.
  cv::Mat picture(60, 100, CV_8UC4, cv::Scalar(255, 255, 255, 255));
  picture(cv::Rect(10, 4, 8, 16)).setTo(cv::Scalar(30, 30, 30, 255));
  picture(cv::Rect(30, 24, 8, 14)).setTo(cv::Scalar(30, 30, 30, 255));
  const std::vector<cv::Rect2f> boxes = {{5, 2, 60, 20}, {5, 18, 60, 22}};
  const ppocr::LineImage whole = ppocr::lineImageOf(picture, boxes[1]);
  const ppocr::LineImage own =
      ppocr::lineImageOf(picture, boxes[1], ppocr::ownRows(boxes, 1));
  ASSERT_FALSE(whole.ink.empty());
  ASSERT_FALSE(own.ink.empty());
  const int above = 10 - int(std::floor(5 - 22 * 0.3f));  // column in band
  EXPECT_TRUE(whole.ink.columns()[std::size_t(above)]);
  EXPECT_FALSE(own.ink.columns()[std::size_t(above)]);
}

}  // namespace
