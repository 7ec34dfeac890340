#include "platform/ppocr/rules/check_marks.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using rule_fixture::bandOf;
using rule_fixture::PlacedCharacter;
using rule_fixture::settle;
using rule_fixture::textOf;

// A run of ink along row `y` of `band` from column `from`, `width` columns,
// fringed as subpixel antialiasing fringes it where `fringed`.
void drawRun(cv::Mat& band, int y, int from, int width, bool fringed) {
  band(cv::Rect(from, y, width, 1)).setTo(cv::Scalar(30, 30, 30, 255));
  if (fringed) {
    band(cv::Rect(from - 1, y, 1, 1)).setTo(rule_fixture::kWarmFringe);
    band(cv::Rect(from + width, y, 1, 1)).setTo(rule_fixture::kCoolFringe);
  }
}

TEST(CheckMarksTest, PutsBackCheckMarksByTheShapeOfTheirInk) {
  // A mark of two strokes over columns 16 to 24: a short left one whose top
  // is at row `leftTop`, a long right one from row `top`, both down to row
  // 12. A heavy check mark is low, its left stroke starting lower; a "v"
  // as low, both strokes from its top; a square root sign high.
  struct Mark {
    int leftTop;
    int top;
    int leftWidth = 3;
    int rightWidth = 6;
    bool fringed = false;
  };
  constexpr Mark kCheck = {8, 5};
  constexpr Mark kLetterV = {5, 5};
  constexpr Mark kRoot = {8, 0};
  constexpr Mark kSubpixelCheck = {8, 5, 3, 6, true};
  // Another face draws it thinner and lower: 7 rows high, 7 columns wide.
  constexpr Mark kOtherFaceCheck = {9, 6, 2, 5};
  // Square root signs as wide as their faces draw them: 11 and 10 columns
  // for 13 rows; a "J" is a hook beside a stem, 5 columns.
  constexpr Mark kWideRoot = {8, 0, 4, 7};
  constexpr Mark kSubpixelRoot = {8, 0, 4, 7, true};
  constexpr Mark kOtherFaceRoot = {6, 0, 3, 7};
  constexpr Mark kLetterJ = {9, 0, 2, 3};
  struct Case {
    const char* name;
    std::string read;  // "" when nothing was read on the mark
    Mark mark;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a check mark read as a square root", "√", kCheck, "好✔"},
      {"a check mark read as a v", "v", kCheck, "好✔"},
      {"a check mark not read at the end", "", kCheck, "好✔"},
      {"a square root sign stays", "√", kRoot, "好√"},
      {"a square root sign read as a V", "V", kWideRoot, "好√"},
      {"subpixel text: a check mark read as a square root", "√", kSubpixelCheck,
       "好✔"},
      {"another face: a check mark read as a v", "v", kOtherFaceCheck, "好✔"},
      {"a v stays", "v", kLetterV, "好v"},
      {"a check mark read as a tilde", "～", kCheck, "好✔"},
      {"a V stays", "V", kLetterV, "好V"},
      {"a v not read at the end is not taken for one", "", kLetterV, "好"},
      {"a square root sign not read at the end", "", kWideRoot, "好√"},
      {"subpixel text: a square root sign not read at the end", "",
       kSubpixelRoot, "好√"},
      {"another face: a square root sign not read at the end", "",
       kOtherFaceRoot, "好√"},
      {"a J not read at the end is not taken for one", "", kLetterJ, "好"},
  };
  for (const Case& c : cases) {
    const Mark& mark = c.mark;
    cv::Mat band = bandOf({{"好", 0, 12, false, 2, 12, 30, mark.fringed}});
    const int right = 16 + mark.leftWidth;
    band(cv::Rect(16, mark.leftTop, mark.leftWidth, 13 - mark.leftTop))
        .setTo(cv::Scalar(30, 30, 30, 255));
    band(cv::Rect(right, mark.top, mark.rightWidth, 13 - mark.top))
        .setTo(cv::Scalar(30, 30, 30, 255));
    if (mark.fringed) {
      band(cv::Rect(15, mark.leftTop, 1, 13 - mark.leftTop))
          .setTo(rule_fixture::kWarmFringe);
      band(cv::Rect(right + mark.rightWidth, mark.top, 1, 13 - mark.top))
          .setTo(rule_fixture::kCoolFringe);
    }
    std::vector<PlacedCharacter> characters = {{"好", 6, 0}};
    if (!c.read.empty()) characters.push_back({c.read, 20, 0});
    characters = settle(ppocr::settleCheckMarks, characters, band).characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
}

// WenQuanYi Micro Hei draws its own check mark as tall as the square root
// sign, and as wide: only its heavy strokes tell it. Here an ideograph's
// outline with strokes `textStroke` wide, then a mark of a root's shape 13
// rows high: a short stroke down from row 7 and a long one up to row 0,
// each row of them `markStroke` columns wide.
TEST(CheckMarksTest, TellsATallCheckMarkFromASquareRootByItsWeight) {
  struct Case {
    const char* name;
    std::string read;  // "" when nothing was read on the mark
    int textStroke;
    int markStroke;
    bool fringed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a heavy check mark read as a square root", "√", 2, 4, false, "好✔"},
      {"a heavy check mark not read at the end", "", 2, 4, false, "好✔"},
      {"a square root sign stays", "√", 2, 2, false, "好√"},
      {"a square root sign not read at the end", "", 2, 2, false, "好√"},
      {"subpixel text: a heavy check mark", "√", 2, 4, true, "好✔"},
      {"subpixel text: a square root sign", "√", 2, 2, true, "好√"},
      {"another face, heavier text: a check mark", "√", 3, 6, false, "好✔"},
      {"another face, heavier text: a square root sign", "√", 3, 3, false,
       "好√"},
  };
  for (const Case& c : cases) {
    cv::Mat band(16, 64, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    auto run = [&](int y, int from, int width) {
      drawRun(band, y, from, width, c.fringed);
    };
    const int t = c.textStroke;
    for (int y = 2; y <= 12; ++y) {
      if (y < 2 + t || y > 12 - t) {
        run(y, 1, 12);
      } else {
        run(y, 1, t);
        run(y, 13 - t, t);
      }
    }
    for (int y = 0; y <= 12; ++y) {
      run(y, 19 + (12 - y) * 8 / 12, c.markStroke);
      if (y >= 7) run(y, 16 + (y - 7) * 3 / 5, c.markStroke);
    }
    std::vector<PlacedCharacter> characters = {{"好", 6, 0}};
    if (!c.read.empty()) characters.push_back({c.read, 23, 0});
    characters = settle(ppocr::settleCheckMarks, characters, band).characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
}

// Two slashes run together ("//") have a square root sign's outline: low
// at the left, high at the right, about as wide as high. Across its top
// rows a root shows one stroke, two slashes two. Here an ideograph, then
// slanted strokes 13 rows high: a root's short one down from row 7 and long
// one up to row 0, or two slashes side by side.
TEST(CheckMarksTest, TellsTwoSlashesRunTogetherFromASquareRoot) {
  struct Case {
    const char* name;
    bool slashes;
    bool fringed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a square root sign read as a slash", false, false, "好√"},
      {"subpixel text: a square root sign read as a slash", false, true, "好√"},
      {"two slashes read as one stay a slash", true, false, "好/"},
      {"subpixel text: two slashes read as one", true, true, "好/"},
  };
  for (const Case& c : cases) {
    cv::Mat band = bandOf({{"好", 0, 12, false, 2, 12, 30, c.fringed}});
    auto run = [&](int y, int from, int width) {
      drawRun(band, y, from, width, c.fringed);
    };
    for (int y = 0; y <= 12; ++y) {
      if (c.slashes) {
        run(y, 17 + (12 - y) * 5 / 12, 2);
        run(y, 24 + (12 - y) * 5 / 12, 2);
      } else {
        run(y, 19 + (12 - y) * 8 / 12, 2);
        if (y >= 7) run(y, 16 + (y - 7) * 3 / 5, 2);
      }
    }
    std::vector<PlacedCharacter> characters = {{"好", 6, 0}, {"/", 23, 0}};
    characters = settle(ppocr::settleCheckMarks, characters, band).characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
}

}  // namespace
