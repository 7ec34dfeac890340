#include "platform/ppocr/rules/letter_case.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using rule_fixture::bandOf;
using rule_fixture::charactersOf;
using rule_fixture::expectSettled;
using rule_fixture::Glyph;
using rule_fixture::PlacedCharacter;
using rule_fixture::ReadOnInk;
using rule_fixture::settle;
using rule_fixture::textOf;

TEST(LetterCaseTest, TellsTheCaseOfSameShapedLettersByTheirHeight) {
  // Small letters stand from row 5, capitals and digits from row 2.
  constexpr int kSmall = 5;
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a small s read as a capital, among small letters",
       {{"a", 0, 6, false, kSmall},
        {"S", 9, 14, false, kSmall},
        {"e", 17, 23, false, kSmall}},
       "ase"},
      {"a capital W read small, after a small letter",
       {{"a", 0, 6, false, kSmall}, {"w", 9, 19}},
       "aW"},
      {"a capital O read small, after a capital",
       {{"T", 0, 6}, {"o", 9, 16}},
       "TO"},
      {"a small o read as a capital, after a digit",
       {{"7", 0, 6}, {"O", 9, 16, false, kSmall}},
       "7o"},
      {"subpixel text: a small s read as a capital",
       {{"a", 0, 6, false, kSmall, 12, 30, true},
        {"S", 10, 15, false, kSmall, 12, 30, true},
        {"e", 19, 25, false, kSmall, 12, 30, true}},
       "ase"},
      {"another face: a capital W read small, its x-height lower",
       {{"a", 0, 5, false, 6}, {"w", 8, 20, false, 2}},
       "aW"},
      {"a word space placed on the letter's edge",
       {{"a", 0, 6, false, kSmall},
        {"S", 9, 14, false, kSmall},
        {" ", 14, 14},
        {"b", 20, 26}},
       "as b"},
      {"no letter of a known height: the model's reading stays",
       {{"i", 0, 1}, {"O", 4, 11, false, kSmall}},
       "iO"},
      {"ink run into a neighbour's: the reading stays",
       {{"a", 0, 6, false, kSmall}, {"f", 9, 13}, {"O", 14, 20, false, kSmall}},
       "afO"},
  };
  for (const Case& c : cases) {
    std::vector<Glyph> drawn;
    for (const Glyph& glyph : c.glyphs) {
      if (glyph.read != " ") drawn.push_back(glyph);
    }
    std::vector<PlacedCharacter> characters = charactersOf(c.glyphs);
    characters =
        settle(ppocr::settleLetterCase, characters, bandOf(drawn)).characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
}

TEST(LetterCaseTest, MeasuresOnlyTheInkThatIsTheLetters) {
  constexpr int kSmall = 5;
  const std::vector<ReadOnInk> cases = {
      // The "a", narrow enough to be one letter, still gives the x-height.
      {"the model placed the \"l\" on the \"a\"'s ink",
       {{"a", 3, 0}, {"l", 6, 0}, {"w", 18, 0}},
       {{"a", 0, 6, false, kSmall}, {"l", 9, 10}, {"w", 13, 23}},
       "alW"},
      // The "l" placed short of its ink, which touches the "w": the columns
      // nearer the "l" are left out of the "w"'s height.
      {"a taller neighbour's ink run into the letter's",
       {{"a", 3, 0}, {"l", 7.5f, 0}, {"W", 16, 0}},
       {{"a", 0, 6, false, kSmall}, {"l", 9, 10}, {"w", 11, 21, false, kSmall}},
       "alw"},
      // A faint stem leaves only the hook of a "J" as ink, one row high: it
      // is no capital's height, and the small letters stay small.
      {"a capital whose ink is a sliver",
       {{"J", 1, 0}, {"e", 7, 0}, {"S", 14, 0}},
       {{"J", 0, 2, false, 12, 12},
        {"e", 4, 10, false, kSmall},
        {"s", 12, 17, false, kSmall}},
       "Jes"},
      // A capital's ink as low as a small letter's or lower (its top cut, or
      // a reference misread) is no capital's height: the small letters,
      // more of them, give both.
      {"a capital lower than the small letters, which outnumber it",
       {{"T", 3, 0}, {"a", 12, 0}, {"e", 21, 0}, {"O", 30.5f, 0}},
       {{"T", 0, 6, false, 7},
        {"a", 9, 15, false, kSmall},
        {"e", 18, 24, false, kSmall},
        {"o", 27, 34, false, kSmall}},
       "Taeo"},
      // The band's 16 rows cut through the line below's ink (its last row)
      // or the line above's (its first), a blank row off the letters.
      {"the line below's ink under a small letter",
       {{"a", 3, 0}, {"S", 12, 0}, {"e", 21, 0}},
       {{"a", 0, 6, false, kSmall},
        {"s", 9, 14, false, kSmall},
        {"", 9, 12, false, 15, 15},
        {"e", 18, 24, false, kSmall}},
       "ase"},
      {"subpixel text: the line above's ink over a small letter",
       {{"a", 3, 0}, {"C", 12.5f, 0}, {"e", 22, 0}},
       {{"a", 0, 6, false, kSmall, 12, 30, true},
        {"c", 10, 15, false, kSmall, 12, 30, true},
        {"", 11, 14, false, 0, 1, 30, true},
        {"e", 19, 25, false, kSmall, 12, 30, true}},
       "ace"},
      // Ink that reaches the band's edge without a blank row between is the
      // letter's own.
      {"a capital reaching the band's top",
       {{"a", 3, 0}, {"s", 12, 0}},
       {{"a", 0, 6, false, kSmall}, {"S", 9, 14, false, 0}},
       "aS"},
      {"a capital lower than as many small letters: the reading stays",
       {{"T", 3, 0}, {"a", 12, 0}, {"o", 21.5f, 0}},
       {{"T", 0, 6, false, 7},
        {"a", 9, 15, false, kSmall},
        {"o", 18, 25, false, kSmall}},
       "Tao"},
  };
  expectSettled(ppocr::settleLetterCase, cases);
}

}  // namespace
