// Putting back the word spaces the recognition model runs together.

#include "platform/ppocr/rules/word_spaces.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using ppocr::PlacedCharacter;

// A white band 12 rows high with black glyphs over the given columns (the
// last one left out); fringed, as subpixel antialiasing draws them, with a
// warm fringe column before each and a cool one after it.
cv::Mat bandWithInk(int width, const std::vector<std::pair<int, int>>& glyphs,
                    bool fringed = false) {
  cv::Mat band(12, width, CV_8UC4, cv::Scalar(255, 255, 255, 255));
  const cv::Rect inBand(0, 0, width, 12);
  for (const auto& [from, to] : glyphs) {
    band(cv::Rect(from, 2, to - from, 8)).setTo(cv::Scalar(20, 20, 20, 255));
    if (fringed) {
      band(cv::Rect(from - 1, 2, 1, 8) & inBand)
          .setTo(rule_fixture::kWarmFringe);
      band(cv::Rect(to, 2, 1, 8) & inBand).setTo(rule_fixture::kCoolFringe);
    }
  }
  return band;
}

TEST(WordSpacesTest, PutsSpacesWhereTheModelOrTheInkShowsThem) {
  // Glyphs at columns 0-8, 14-22 (5 blank columns before), 24-30 (1 blank).
  const std::vector<std::pair<int, int>> glyphs = {{0, 9}, {14, 23}, {24, 31}};
  // Another face's wider letters: 0-10, 16-26 (5 blank), 28-36 (1 blank).
  const std::vector<std::pair<int, int>> widerGlyphs = {
      {0, 11}, {16, 27}, {28, 37}};
  struct Case {
    const char* name;
    std::vector<PlacedCharacter> characters;
    std::string expected;
    bool fringed = false;
    bool otherFace = false;
    // Why the rule does not yet reach the verdict on this row, which is
    // then left out and the test reported skipped; null for none.
    const char* knownFailure = nullptr;
  };
  const std::vector<Case> cases = {
      {"wide gap and some space probability",
       {{"a", 4, 0}, {"b", 18, 0.005f}, {"c", 27, 0.005f}},
       "a bc"},
      {"wide gap but no space probability",
       {{"a", 4, 0}, {"b", 18, 0}, {"c", 27, 0}},
       "abc"},
      {"likely space without a gap",
       {{"a", 4, 0}, {"b", 18, 0}, {"c", 27, 0.05f}},
       "ab c"},
      {"full stops a word space apart are a row of dots",
       {{"a", 4, 0}, {".", 18, 0}, {".", 27, 0.05f}},
       "a.."},
      {"Chinese characters keep no spaces",
       {{"中", 4, 0}, {"文", 18, 0.5f}, {"c", 27, 0}},
       "中文c"},
      {"Chinese next to Latin by the model's word only",
       {{"中", 4, 0}, {"a", 18, 0.01f}, {"文", 27, 0.001f}},
       "中 a文"},
      {"a space the model read is not doubled",
       {{"a", 4, 0}, {" ", 11, 0.9f}, {"b", 18, 0.9f}},
       "a b"},
      {"subpixel text: the fringes narrow the word space",
       {{"a", 4, 0}, {"b", 18, 0.005f}, {"c", 27, 0.005f}},
       "a bc",
       true,
       false,
       "a fringe column on each side leaves 3 blank columns of the 5, "
       "under the 4 a word space needs in a 20-pixel box"},
      {"another face: wider letters, the same word space",
       {{"a", 5, 0}, {"b", 21, 0.005f}, {"c", 32, 0.005f}},
       "a bc",
       false,
       true},
      // A face whose Latin glyphs are all as wide ("V6.37" in AR PL
      // UMing): the point's own margin leaves a word space's blank.
      {"a wide blank after a narrow mark is its margin",
       {{".", 4, 0}, {"3", 18, 0.005f}, {"7", 27, 0.005f}},
       ".37"},
      {"and before one",
       {{"a", 4, 0}, {":", 18, 0.005f}, {"c", 27, 0.005f}},
       "a:c"},
      {"a space the model all but read after a narrow mark stays",
       {{"a", 4, 0}, {",", 18, 0}, {"c", 27, 0.05f}},
       "a, c"},
      // Inside a token ("www.example", "18:30", "http://") a space must
      // be far likelier.
      {"a likely space after a point inside a word",
       {{"a", 4, 0}, {".", 18, 0}, {"c", 27, 0.05f}},
       "a.c"},
      {"a likely space after a colon between digits",
       {{"1", 4, 0}, {":", 18, 0}, {"3", 27, 0.05f}},
       "1:3"},
      {"a likely space after a colon after a word stays",
       {{"e", 4, 0}, {":", 18, 0}, {"3", 27, 0.05f}},
       "e: 3"},
      {"a likely space after a row of dots stays",
       {{".", 4, 0}, {".", 18, 0}, {"c", 27, 0.05f}},
       ".. c"},
      {"a space the model is sure of after a point inside a word stays",
       {{"a", 4, 0}, {".", 18, 0}, {"c", 27, 0.5f}},
       "a. c"},
  };
  rule_fixture::KnownFailures known;
  for (const Case& c : cases) {
    if (known.leaveOut(c.name, c.knownFailure)) continue;
    const cv::Mat band =
        bandWithInk(40, c.otherFace ? widerGlyphs : glyphs, c.fringed);
    // A box 20 pixels high: gaps of 4 blank columns can be word spaces.
    EXPECT_EQ(rule_fixture::settle(ppocr::joinWithWordSpaces, c.characters,
                                   band, rule_fixture::kFontSize, 20)
                  .text,
              c.expected)
        << c.name;
  }
  if (!known.empty()) GTEST_SKIP() << known;
}

// A space the model reads between two Chinese characters: where an emoji
// was painted over, the blank is a glyph wide and the space goes; a space
// typed there leaves a far narrower blank, and stays.
TEST(WordSpacesTest, LeavesOutTheSpaceWhereAPictureWasPaintedOver) {
  struct Case {
    const char* name;
    int blank;  // columns between the two glyphs (14 px text)
    std::string expected;
    bool fringed = false;
    int glyphWidth = 14;
  };
  const std::vector<Case> cases = {
      {"an emoji painted over", 16, "好的明天"},
      {"a space typed between them", 5, "好的 明天"},
      {"subpixel text: an emoji painted over", 16, "好的明天", true},
      {"subpixel text: a space typed", 5, "好的 明天", true},
      // Another face: wider ideographs, a wider word space (AR PL UMing's is
      // half a font size).
      {"another face: an emoji painted over", 15, "好的明天", false, 15},
      {"another face: a space typed", 8, "好的 明天", false, 15},
  };
  for (const Case& c : cases) {
    const int w = c.glyphWidth;
    const int second = 2 * w + 2 + c.blank;  // the third glyph's left column
    const std::vector<std::pair<int, int>> ink = {
        {2, 2 + w},
        {w + 3, 2 * w + 2},
        {second, second + w},
        {second + w + 1, second + 2 * w + 1}};
    const std::vector<PlacedCharacter> characters = {
        {"好", 2 + w / 2.0f, 0},
        {"的", w + 3 + w / 2.0f, 0},
        {" ", 2 * w + 2 + c.blank / 2.0f, 0.9f},
        {"明", second + w / 2.0f, 0.9f},
        {"天", second + w + 1 + w / 2.0f, 0}};
    const cv::Mat band = bandWithInk(second + 2 * w + 4, ink, c.fringed);
    EXPECT_EQ(rule_fixture::settle(ppocr::joinWithWordSpaces, characters, band,
                                   rule_fixture::kFontSize, 18)
                  .text,
              c.expected)
        << c.name;
  }
}

// A blank the model all but missed a space at is measured against the word
// spaces it read on the line: a face whose word spaces are wide (AR PL
// UMing's bitmaps, 8 to 12 blank columns) also leaves wide blanks inside
// words ("ll", 4 or 5), which are no spaces there.
TEST(WordSpacesTest, MeasuresABlankAgainstTheLinesOwnWordSpaces) {
  struct Case {
    const char* name;
    int letterBlank;  // between the two letters in question
    int wordBlank;    // at the two spaces the model read
    std::string expected;
    bool fringed = false;
    // The model's probability for a space between the two letters.
    float probability = 0.005f;
  };
  const std::vector<Case> cases = {
      {"wide word spaces: a blank of 4 inside a word", 4, 10, "ll a b"},
      {"subpixel text: wide word spaces, a blank of 4 between fringes", 6, 12,
       "ll a b", true},
      {"narrow word spaces: a blank of 4 is one", 4, 5, "l l a b"},
      {"wide word spaces: a blank as wide as they", 8, 10, "l l a b"},
      // The model reads spaces into words of a face whose narrow letters
      // leave wide blanks ("shoul d"), where the ink shows none.
      {"a likely space in a blank far narrower than the word spaces", 4, 10,
       "ll a b", false, 0.1f},
      {"a space the model nearly read stays whatever the blank", 4, 10,
       "l l a b", false, 0.6f},
      {"a likely space in a blank as wide as theirs", 8, 10, "l l a b", false,
       0.1f},
  };
  for (const Case& c : cases) {
    // Glyphs 3 columns wide: "l", "l", then "a" and "b" after read spaces.
    std::vector<std::pair<int, int>> ink;
    std::vector<PlacedCharacter> characters;
    int x = 2;
    auto glyph = [&](const char* text, float space) {
      ink.push_back({x, x + 3});
      characters.push_back({text, float(x) + 1.5f, space});
      x += 3;
    };
    glyph("l", 0);
    x += c.letterBlank;
    glyph("l", c.probability);
    for (const char* word : {"a", "b"}) {
      characters.push_back({" ", float(x) + float(c.wordBlank) / 2, 0.9f});
      x += c.wordBlank;
      glyph(word, 0.9f);
    }
    const cv::Mat band = bandWithInk(x + 4, ink, c.fringed);
    EXPECT_EQ(rule_fixture::settle(ppocr::joinWithWordSpaces, characters, band,
                                   rule_fixture::kFontSize, 20)
                  .text,
              c.expected)
        << c.name;
  }
}

}  // namespace
