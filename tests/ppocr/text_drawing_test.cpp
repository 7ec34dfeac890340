// The benchmark corpus's ways of drawing text: the antialiasing, hinting and
// family asked for must really reach the pixels, or the corpus would vary
// in name only.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tools/render/chat_render.h"

namespace {

using render::TextDrawing;
using Antialias = TextDrawing::Antialias;

render::Rendering drawnAs(const TextDrawing& drawing,
                          const std::string& text = "明天下午三点开会 Thanks") {
  render::ChatStyle style;
  style.drawing = drawing;
  return render::renderChat(
      420, 120, {"", {{render::Message::Kind::Incoming, "", text}}}, style);
}

// All the pixels of an image, row after row.
std::vector<std::uint8_t> pixelsOf(const render::Rendering& rendering) {
  const platform::Image& image = rendering.image;
  std::vector<std::uint8_t> pixels;
  for (std::uint32_t y = 0; y < image.height(); ++y) {
    pixels.insert(
        pixels.end(), image.row(y),
        image.row(y) + image.width() * platform::Image::kBytesPerPixel);
  }
  return pixels;
}

// Pixels of the line whose channels differ by more than a few levels: the
// text is dark grey on a white bubble, so only coloured fringes make them.
int colouredPixels(const render::Rendering& rendering) {
  const platform::Rect& box = rendering.lines.at(0).box;
  int coloured = 0;
  for (int y = int(box.minY()); y < int(box.maxY()); ++y) {
    const std::uint8_t* row = rendering.image.row(std::uint32_t(y));
    for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
      const std::uint8_t* pixel = row + 4 * x;
      if (std::abs(pixel[0] - pixel[2]) > 16) ++coloured;
    }
  }
  return coloured;
}

TEST(TextDrawingTest, SubpixelAntialiasingLeavesColouredFringes) {
  struct Case {
    const char* name;
    Antialias antialias;
    bool coloured;
  };
  const std::vector<Case> cases = {
      {"grey", Antialias::Grey, false},
      {"subpixel RGB", Antialias::SubpixelRgb, true},
      {"subpixel BGR", Antialias::SubpixelBgr, true},
  };
  for (const Case& c : cases) {
    TextDrawing drawing;
    drawing.antialias = c.antialias;
    const int coloured = colouredPixels(drawnAs(drawing));
    if (c.coloured) {
      EXPECT_GT(coloured, 100) << c.name;
    } else {
      EXPECT_EQ(coloured, 0) << c.name;
    }
  }
  TextDrawing rgb;
  rgb.antialias = Antialias::SubpixelRgb;
  TextDrawing bgr;
  bgr.antialias = Antialias::SubpixelBgr;
  EXPECT_NE(pixelsOf(drawnAs(rgb)), pixelsOf(drawnAs(bgr)))
      << "the fringes' order follows the subpixel order";
}

TEST(TextDrawingTest, HintingAndFamilyChangeTheGlyphs) {
  const TextDrawing usual;
  const render::Rendering reference = drawnAs(usual);
  TextDrawing unhinted;
  unhinted.hinting = TextDrawing::Hinting::None;
  EXPECT_NE(pixelsOf(drawnAs(unhinted)), pixelsOf(reference));
  TextDrawing otherFamily;
  otherFamily.family = "WenQuanYi Zen Hei";
  ASSERT_TRUE(render::fontFamilyInstalled(otherFamily.family));
  const render::Rendering other = drawnAs(otherFamily);
  EXPECT_NE(pixelsOf(other), pixelsOf(reference));
  EXPECT_NE(other.lines.at(0).box.width, reference.lines.at(0).box.width)
      << "another face has other advances";
}

// A line's text is what its picture shows: a character that the face maps
// to a glyph without ink is not part of it, or the benchmark would count
// as misread what no reader can see.
TEST(TextDrawingTest, ALineHoldsOnlyTheCharactersItsGlyphsShow) {
  struct Case {
    const char* family;
    const char* text;
    const char* drawn;
  };
  const std::vector<Case> cases = {
      {"Noto Sans CJK SC", "明天 20℃ 晴 a|b", "明天 20℃ 晴 a|b"},
      // Its "℃" is an empty glyph.
      {"WenQuanYi Micro Hei", "明天 20℃ 晴", "明天 20 晴"},
      {"AR PL UMing CN", "明天 20℃ 晴 a|b", "明天 20℃ 晴 a|b"},
  };
  for (const Case& c : cases) {
    if (!render::fontFamilyInstalled(c.family)) {
      ADD_FAILURE() << c.family << " is not installed";
      continue;
    }
    TextDrawing drawing;
    drawing.family = c.family;
    const render::Rendering rendering = drawnAs(drawing, c.text);
    ASSERT_EQ(rendering.lines.size(), 1u) << c.family;
    EXPECT_EQ(rendering.lines[0].text, c.drawn) << c.family;
  }
}

TEST(TextDrawingTest, KnowsWhichFamiliesAreInstalled) {
  EXPECT_TRUE(render::fontFamilyInstalled("Noto Sans CJK SC"));
  EXPECT_FALSE(render::fontFamilyInstalled("No Such Face Sans"));
}

TEST(TextDrawingTest, ChoosesEveryWayOfDrawingFromTheGivenFamiliesOnly) {
  const std::vector<std::string> families = {"Noto Sans CJK SC",
                                             "AR PL UMing CN"};
  std::set<Antialias> antialiasing;
  std::set<TextDrawing::Hinting> hintings;
  std::set<std::string> chosen;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    const TextDrawing drawing = render::makeTextDrawing(seed, families);
    antialiasing.insert(drawing.antialias);
    hintings.insert(drawing.hinting);
    chosen.insert(drawing.family);
    EXPECT_EQ(render::makeTextDrawing(seed, families).family, drawing.family)
        << "the same seed chooses the same";
  }
  EXPECT_EQ(antialiasing.size(), 3u);
  EXPECT_EQ(hintings.size(), 3u);
  EXPECT_EQ(chosen, std::set<std::string>(families.begin(), families.end()));
}

// The benchmark's tuning set leaves one way of each kind out, and its test
// set draws every seed as it always did.
TEST(TextDrawingTest, ChoosesOnlyAmongTheWaysGiven) {
  const std::vector<std::string> families = {"Noto Sans CJK SC",
                                             "AR PL UMing CN"};
  const render::DrawingChoices some = {
      .antialiasing = {Antialias::Grey, Antialias::SubpixelRgb},
      .hintings = {TextDrawing::Hinting::None},
      .families = {"AR PL UMing CN"}};
  std::set<Antialias> antialiasing;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    const TextDrawing drawing = render::makeTextDrawing(seed, some);
    antialiasing.insert(drawing.antialias);
    EXPECT_EQ(drawing.hinting, TextDrawing::Hinting::None);
    EXPECT_EQ(drawing.family, "AR PL UMing CN");
    const TextDrawing any = render::makeTextDrawing(seed, families);
    const TextDrawing all = render::makeTextDrawing(
        seed, render::DrawingChoices{.families = families});
    EXPECT_EQ(std::tuple(all.antialias, all.hinting, all.family),
              std::tuple(any.antialias, any.hinting, any.family))
        << "seed " << seed;
  }
  EXPECT_EQ(antialiasing,
            std::set<Antialias>({Antialias::Grey, Antialias::SubpixelRgb}));
}

}  // namespace
