#include "platform/ppocr/rules/dot_rows.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using rule_fixture::bandOf;
using rule_fixture::charactersOf;
using rule_fixture::Glyph;
using rule_fixture::PlacedCharacter;
using rule_fixture::settle;
using rule_fixture::textOf;

TEST(DotRowsTest, CountsTheDotsOfEllipsesAtMidHeight) {
  // Six dots 2 pixels wide, 4 apart, from column 16, at mid height (rows 7
  // and 8) or on the baseline (rows 11 and 12).
  auto dots = [](int top, int count = 6) {
    std::vector<Glyph> ink = {{"", 0, 12}, {"", 50, 62}};
    for (int i = 0; i < count; ++i) {
      ink.push_back({"", 16 + 4 * i, 17 + 4 * i, false, top, top + 1});
    }
    return ink;
  };
  auto fringed = [](std::vector<Glyph> glyphs) {
    for (Glyph& glyph : glyphs) glyph.fringed = true;
    return glyphs;
  };
  struct Case {
    const char* name;
    std::vector<Glyph> read;  // where the model placed what it read
    std::vector<Glyph> ink;
    std::string expected;
    // Why the rule does not yet reach the verdict on this row, which is
    // then left out and the test reported skipped; null for none.
    const char* knownFailure = nullptr;
  };
  std::vector<Case> cases = {
      {"an ellipsis read as two full stops",
       {{"中", 0, 12}, {".", 18, 19}, {".", 30, 31}, {"文", 50, 62}},
       dots(7),
       "中……文"},
      {"an ellipsis read with a stray middle dot and full stop",
       {{"中", 0, 12},
        {"·", 15, 16},
        {"…", 20, 28},
        {"…", 30, 36},
        {".", 38, 39},
        {"文", 50, 62}},
       dots(7),
       "中……文"},
      {"one ellipsis read as one",
       {{"中", 0, 12}, {"…", 18, 26}, {"文", 50, 62}},
       dots(7, 3),
       "中…文"},
      {"full stops on the baseline stay",
       {{"中", 0, 12}, {".", 16, 17}, {".", 20, 21}, {"文", 50, 62}},
       dots(11, 2),
       "中..文"},
      // Text in the band's top rows, 2 to 9, and the line below's ink in
      // its last two: the dots stand on the text's baseline, not at the
      // middle of all the band's ink.
      {"full stops on the baseline over the line below's ink",
       {{"中", 0, 12}, {".", 16, 17}, {".", 20, 21}, {"文", 50, 62}},
       {{"", 0, 12, false, 2, 9},
        {"", 50, 62, false, 2, 9},
        {"", 16, 17, false, 8, 9},
        {"", 20, 21, false, 8, 9},
        {"", 50, 62, false, 14, 15}},
       "中..文"},
      {"full stops on the baseline the model merged are as many as drawn",
       {{"中", 0, 12}, {".", 16, 17}, {".", 22, 23}, {"文", 50, 62}},
       dots(11, 3),
       "中...文"},
      {"subpixel full stops the model merged",
       {{"中", 0, 12}, {".", 16, 17}, {".", 22, 23}, {"文", 50, 62}},
       {{"", 0, 12},
        {"", 50, 62},
        {"", 16, 16, false, 11, 12, 30, true},
        {"", 20, 20, false, 11, 12, 30, true},
        {"", 24, 24, false, 11, 12, 30, true}},
       "中...文"},
      {"full stops after Latin letters whose descenders reach below them",
       {{"p", 0, 6}, {"h", 8, 13}, {".", 16, 17}, {".", 22, 23}},
       {{"", 0, 6, false, 5, 15},
        {"", 8, 13, false, 2, 11},
        {"", 16, 17, false, 10, 11},
        {"", 20, 21, false, 10, 11},
        {"", 24, 25, false, 10, 11}},
       "ph..."},
      {"a Chinese ellipsis put back over three full stops on the baseline",
       {{"中", 0, 12}, {"……", 16, 40}},
       dots(11, 3),
       "中..."},
      {"a Chinese ellipsis put back over six dots on the baseline stays",
       {{"中", 0, 12}, {"……", 16, 40}},
       dots(11),
       "中……"},
      {"one full stop stays one, whatever blobs lie beside it",
       {{"中", 0, 12}, {".", 16, 17}, {"文", 50, 62}},
       dots(11, 3),
       "中.文"},
      {"an ellipsis on the baseline (a Latin font's) stays",
       {{"中", 0, 12}, {"…", 18, 26}, {"…", 30, 36}, {"文", 50, 62}},
       dots(11),
       "中……文"},
      {"subpixel text: the dots' fringes fill the blanks between them",
       {{"中", 0, 12}, {".", 18, 19}, {".", 30, 31}, {"文", 50, 62}},
       fringed(dots(7)),
       "中……文"},
      {"another face: wider ideographs, dots one pixel wide 5 apart",
       {{"中", 0, 13}, {".", 18, 18}, {".", 33, 33}, {"文", 49, 62}},
       {{"", 0, 13},
        {"", 16, 16, false, 7, 8},
        {"", 21, 21, false, 7, 8},
        {"", 26, 26, false, 7, 8},
        {"", 31, 31, false, 7, 8},
        {"", 36, 36, false, 7, 8},
        {"", 41, 41, false, 7, 8},
        {"", 49, 62}},
       "中……文"},
      {"a lone middle dot stays",
       {{"中", 0, 12}, {"·", 16, 17}, {"文", 50, 62}},
       dots(7, 1),
       "中·文"},
      {"dots with a glyph between them are not one row",
       {{"中", 0, 12}, {".", 16, 17}, {".", 36, 37}, {"文", 50, 62}},
       [&] {
         std::vector<Glyph> ink = dots(7);
         ink.push_back({"", 26, 31});
         return ink;
       }(),
       "中..文"},
  };
  // Dots the model read nothing on: `count` of them, `width` pixels wide and
  // `pitch` apart from column 16, over rows `top` and `top + 1`, after an
  // ideograph and nothing else.
  auto unread = [](int top, int count, int width = 2, int pitch = 4) {
    std::vector<Glyph> ink = {{"", 0, 12}};
    for (int i = 0; i < count; ++i) {
      const int left = 16 + pitch * i;
      ink.push_back({"", left, left + width - 1, false, top, top + 1});
    }
    return ink;
  };
  const std::vector<Case> unreadCases = {
      {"an ellipsis not read between two characters",
       {{"中", 0, 12}, {"文", 50, 62}},
       dots(7),
       "中……文"},
      {"an ellipsis not read at the line's end",
       {{"中", 0, 12}},
       unread(7, 6),
       "中……"},
      {"subpixel text: an ellipsis not read at the line's end",
       {{"中", 0, 12}},
       fringed(unread(7, 6, 2, 5)),
       "中……"},
      {"another face: dots one pixel wide 5 apart, not read",
       {{"中", 0, 12}},
       unread(7, 6, 1, 5),
       "中……"},
      {"dots on the baseline not read stay unread",
       {{"中", 0, 12}},
       unread(11, 3),
       "中"},
      {"blobs at the top (quotation marks) not read stay unread",
       {{"中", 0, 12}},
       unread(2, 4),
       "中"},
      {"two dots not read are no ellipsis",
       {{"中", 0, 12}},
       unread(7, 2),
       "中"},
  };
  cases.insert(cases.end(), unreadCases.begin(), unreadCases.end());
  rule_fixture::KnownFailures known;
  for (const Case& c : cases) {
    if (known.leaveOut(c.name, c.knownFailure)) continue;
    std::vector<PlacedCharacter> characters = charactersOf(c.read);
    characters =
        settle(ppocr::settleDotRows, characters, bandOf(c.ink)).characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
  if (!known.empty()) GTEST_SKIP() << known;
}

}  // namespace
