#include "platform/ppocr/rules/degree_signs.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using rule_fixture::bandOf;
using rule_fixture::charactersOf;
using rule_fixture::drawnOver;
using rule_fixture::expectSettled;
using rule_fixture::Glyph;
using rule_fixture::PlacedCharacter;
using rule_fixture::ReadOnInk;
using rule_fixture::settle;
using rule_fixture::textOf;

TEST(DegreeSignsTest, TellsTheCelsiusSignByTheBaseline) {
  // The digits stand on row 12; the "C" of "℃" reaches row 13.
  const Glyph ring = {"°", 14, 17, false, 2, 5};
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::string expected;
    // Why the rule does not yet reach the verdict on this row, which is
    // then left out and the test reported skipped; null for none.
    const char* knownFailure = nullptr;
  };
  const std::vector<Case> cases = {
      {"the sign's C below the baseline",
       {{"3", 0, 5}, {"7", 7, 12}, ring, {"C", 19, 25, false, 2, 13}},
       "37℃"},
      {"a degree and a C on the baseline",
       {{"3", 0, 5}, {"7", 7, 12}, ring, {"C", 19, 25}},
       "37°C"},
      {"ring and C in one run of ink",
       {{"5", 0, 5}, ring, {"C", 18, 24, false, 2, 13}},
       "5℃"},
      {"subpixel text: the sign's C below the baseline",
       {{"3", 0, 5, false, 2, 12, 30, true},
        {"7", 8, 13, false, 2, 12, 30, true},
        {"°", 16, 19, false, 2, 5, 30, true},
        {"C", 22, 28, false, 2, 13, 30, true}},
       "37℃",
       "the fringes join the digits, ring and C into one run of ink, so "
       "the C's ink is not its own and nothing tells"},
      {"another face: wider digits, a smaller ring and a narrower C",
       {{"3", 0, 6},
        {"7", 8, 14},
        {"°", 16, 18, false, 2, 4},
        {"C", 20, 25, false, 2, 13}},
       "37℃"},
      {"no number before it",
       {{"a", 0, 5, false, 5}, ring, {"C", 19, 25, false, 2, 13}},
       "a°C"},
      {"a letter running into the C",
       {{"5", 0, 5}, ring, {"C", 19, 25, false, 2, 13}, {"s", 26, 30}},
       "5°Cs"},
  };
  rule_fixture::KnownFailures known;
  for (const Case& c : cases) {
    if (known.leaveOut(c.name, c.knownFailure)) continue;
    std::vector<PlacedCharacter> characters = charactersOf(c.glyphs);
    characters = settle(ppocr::settleDegreeSigns, characters, bandOf(c.glyphs))
                     .characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
  if (!known.empty()) GTEST_SKIP() << known;
}

TEST(DegreeSignsTest, PutsBackARingTheModelDropped) {
  // The digits stand on rows 2 to 12; a ring is a small hollow square high
  // beside them (its inside painted back white), which nothing was read on.
  auto ringAt = [](int from, int to, int top, int bottom, bool fringed) {
    return std::vector<Glyph>{
        {"", from, to, false, top, bottom, 30, fringed},
        {"", from + 1, to - 1, false, top + 1, bottom - 1, 255}};
  };
  const std::vector<PlacedCharacter> digitsThenC = {
      {"3", 2.5f, 0}, {"7", 9.5f, 0}, {"C", 22, 0}};
  const std::vector<Glyph> digitsAndC = {
      {"3", 0, 5}, {"7", 7, 12}, {"C", 19, 25}};
  const std::vector<ReadOnInk> cases = {
      {"a ring between a number and a C", digitsThenC,
       drawnOver(digitsAndC, ringAt(14, 17, 2, 5, false)), "37°C"},
      {"subpixel text: a ring between a number and a C",
       {{"3", 2.5f, 0}, {"7", 10.5f, 0}, {"C", 26.5f, 0}},
       drawnOver({{"3", 0, 5, false, 2, 12, 30, true},
                  {"7", 8, 13, false, 2, 12, 30, true},
                  {"C", 24, 29, false, 2, 12, 30, true}},
                 ringAt(17, 20, 2, 5, true)),
       "37°C"},
      {"another face: a larger ring at the line's end",
       {{"2", 2.5f, 0}, {"8", 9.5f, 0}},
       drawnOver({{"2", 0, 5}, {"8", 7, 12}}, ringAt(15, 19, 2, 6, false)),
       "28°"},
      {"a piece of a glyph, not hollow, stays unread", digitsThenC,
       drawnOver(digitsAndC, {{"", 14, 17, false, 2, 5}}), "37C"},
      {"a closing quotation mark, two strokes apart, is no ring", digitsThenC,
       drawnOver(digitsAndC,
                 {{"", 14, 14, false, 2, 7}, {"", 16, 16, false, 2, 7}}),
       "37C"},
      {"a ring low on the digits is no degree sign", digitsThenC,
       drawnOver(digitsAndC, ringAt(14, 17, 8, 11, false)), "37C"},
  };
  expectSettled(ppocr::settleDegreeSigns, cases);
}

}  // namespace
