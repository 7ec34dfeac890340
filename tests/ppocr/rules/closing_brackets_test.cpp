#include "platform/ppocr/rules/closing_brackets.h"

#include <gtest/gtest.h>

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

TEST(ClosingBracketsTest, TellsAClosingBracketFromAStopByItsHeight) {
  // Ideographs fill rows 2 to 12. A closing bracket's upright reaches up
  // from row 12 to row 6; a full stop or comma stands over rows 9 to 12.
  auto line = [](const char* opening, const char* read, int top,
                 bool fringed = false, int ideographTop = 2, int bottom = 12) {
    return std::vector<Glyph>{
        {opening, 0, 12, false, ideographTop, bottom, 30, fringed},
        {"好", 15, 27, false, ideographTop, bottom, 30, fringed},
        {read, 31, 35, false, top, bottom, 30, fringed},
        {"文", 45, 57, false, ideographTop, bottom, 30, fringed}};
  };
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a closing double bracket read as a full stop", line("『", "。", 6),
       "『好』文"},
      {"a closing bracket read as a comma", line("「", "，", 6), "「好」文"},
      {"a full stop stays", line("『", "。", 9), "『好。文"},
      {"no bracket open: a tall full stop stays", line("中", "。", 6),
       "中好。文"},
      {"subpixel text: a closing bracket read as a full stop",
       line("『", "。", 6, true), "『好』文"},
      {"another face: taller ideographs, a shorter bracket",
       line("『", "。", 8, false, 1, 14), "『好』文"},
      {"another face: taller ideographs, a comma stays",
       line("「", "，", 11, false, 1, 14), "「好，文"},
  };
  for (const Case& c : cases) {
    // Wide enough that the background stays the band's commonest grey.
    const auto characters =
        settle(ppocr::settleClosingBrackets, charactersOf(c.glyphs),
               bandOf(c.glyphs, 112))
            .characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
  // A bracket already closed leaves nothing open for a tall full stop.
  std::vector<Glyph> closed = line("『", "』", 6);
  closed.push_back({"。", 60, 63, false, 6});
  const auto characters = settle(ppocr::settleClosingBrackets,
                                 charactersOf(closed), bandOf(closed, 112))
                              .characters;
  EXPECT_EQ(textOf(characters), "『好』文。");
}

TEST(ClosingBracketsTest, PairsBracketsInTheirOwnForm) {
  using Read = std::vector<std::string>;
  const std::vector<std::pair<Read, std::string>> cases = {
      {{"【", "好", "〗"}, "【好】"},
      {{"〖", "好", "】"}, "〖好〗"},
      {{"【", "好", "】"}, "【好】"},
      {{"好", "〗"}, "好〗"},  // nothing open: as read
      {{"【", "「", "好", "」", "〗"}, "【「好」】"},
      {{"「", "【", "好", "」"}, "「【好」"},  // another kind: left as read
      // Corner brackets: the closing one decides the opening one's form.
      {{"『", "好", "」"}, "「好」"},
      {{"「", "好", "』"}, "『好』"},
      {{"『", "「", "好", "』", "」"}, "「『好』」"},
      {{"好", "」"}, "好」"},  // nothing open: as read
  };
  for (const auto& [read, expected] : cases) {
    std::vector<rule_fixture::PlacedCharacter> characters;
    for (const std::string& character : read) {
      characters.push_back({character, float(14 * characters.size()), 0});
    }
    characters =
        settle(ppocr::settleClosingBrackets, characters,
               cv::Mat(16, 96, CV_8UC4, cv::Scalar(255, 255, 255, 255)))
            .characters;
    EXPECT_EQ(textOf(characters), expected);
  }
}

TEST(ClosingBracketsTest, TellsAShortClosingBracketByItsCorner) {
  // Ideographs fill rows 1 to 14. A closing bracket drawn short (WenQuanYi
  // Micro Hei's at 14 px) reaches no higher than a large full stop, rows 9
  // to 14, but its upright runs from its top to its foot at the right, and
  // its foot along the bottom to the left; a ring is short at both sides.
  auto line = [](const char* read, std::vector<Glyph> mark, bool fringed) {
    std::vector<Glyph> ink = {{"『", 0, 12, false, 1, 14},
                              {"好", 15, 27, false, 1, 14},
                              {"文", 45, 57, false, 1, 14}};
    ink.insert(ink.end(), mark.begin(), mark.end());
    for (Glyph& glyph : ink) glyph.fringed = fringed;
    const std::vector<PlacedCharacter> characters = {
        {"『", 6, 0}, {"好", 21, 0}, {read, 33, 0}, {"文", 51, 0}};
    return settle(ppocr::settleClosingBrackets, characters, bandOf(ink, 112))
        .characters;
  };
  const std::vector<Glyph> corner = {{"", 34, 35, false, 9, 14},
                                     {"", 31, 33, false, 12, 14}};
  const std::vector<Glyph> ring = {{"", 31, 31, false, 10, 13},
                                   {"", 32, 34, false, 9, 14},
                                   {"", 35, 35, false, 10, 13}};
  // Another face: a narrower corner, its upright one column.
  const std::vector<Glyph> narrowCorner = {{"", 35, 35, false, 9, 14},
                                           {"", 32, 34, false, 13, 14}};
  struct Case {
    const char* name;
    std::vector<PlacedCharacter> settled;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a short bracket read as a full stop", line("。", corner, false),
       "『好』文"},
      {"subpixel text: a short bracket read as a full stop",
       line("。", corner, true), "『好』文"},
      {"another face: a narrower short bracket",
       line("。", narrowCorner, false), "『好』文"},
      {"a full stop as high stays", line("。", ring, false), "『好。文"},
      {"subpixel text: a full stop as high stays", line("。", ring, true),
       "『好。文"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textOf(c.settled), c.expected) << c.name;
  }
}

}  // namespace
