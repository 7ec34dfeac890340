#include "platform/ppocr/rules/mark_widths.h"

#include <gtest/gtest.h>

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

// A line drawn cell by cell: three ideographs in 14-pixel cells (ink one
// `bearing` in from each side), the mark, three more ideographs, or
// nothing after the mark.
struct Mark {
  const char* read;
  int advance;  // columns the mark (and a word space after it) takes
  int inkFrom;  // its ink's columns within them
  int inkWidth;
};

std::vector<Glyph> lineOf(const Mark& mark, bool fringed, int bearing = 1,
                          bool endsLine = false, const char* ideograph = "国") {
  std::vector<Glyph> glyphs;
  int x = 2;
  auto ideographs = [&] {
    for (int i = 0; i < 3; ++i, x += 14) {
      glyphs.push_back({ideograph, x + bearing, x + 13 - bearing});
      glyphs.back().fringed = fringed;
    }
  };
  ideographs();
  glyphs.push_back(
      {mark.read, x + mark.inkFrom, x + mark.inkFrom + mark.inkWidth - 1});
  glyphs.back().top = 9;  // low, as a comma
  glyphs.back().fringed = fringed;
  x += mark.advance;
  if (!endsLine) ideographs();
  return glyphs;
}

// A line of five ideographs in 14-pixel cells (the last a closing bracket
// at its cell's left where `afterBracket`), then the mark, its ink from row
// `top` to `bottom`, and at the line's end nothing, or else an ideograph in
// the cell after the mark's (where a half-width mark and a word space half
// a cell wide fill that cell). The line's text once settled.
std::string settledAfterIdeographs(const Mark& mark, bool fringed, int top,
                                   int bottom, bool endsLine,
                                   bool afterBracket = false) {
  std::vector<Glyph> glyphs;
  for (int x = 2; x < 72; x += 14) glyphs.push_back({"国", x + 1, x + 12});
  if (afterBracket) glyphs.back() = {"》", 59, 63};
  glyphs.push_back({mark.read, 72 + mark.inkFrom,
                    72 + mark.inkFrom + mark.inkWidth - 1, false, top, bottom});
  if (!endsLine) glyphs.push_back({"国", 87, 98});
  for (Glyph& glyph : glyphs) glyph.fringed = fringed;
  return textOf(
      settle(ppocr::settleMarkWidths, charactersOf(glyphs), bandOf(glyphs, 112))
          .characters);
}

TEST(MarkWidthsTest, AMarkBetweenInkCloserThanACellIsHalfWidth) {
  // Full-width marks take a whole cell, the comma's ink at its left, the
  // question mark's wide and centred; half-width ones a third to a half of
  // it, and a word space after one takes a little more.
  constexpr Mark kFullComma = {"，", 14, 2, 3};
  constexpr Mark kFullQuestion = {"？", 14, 4, 6};
  constexpr Mark kHalfComma = {"，", 6, 2, 2};
  constexpr Mark kHalfCommaAndSpace = {"，", 9, 2, 2};
  constexpr Mark kHalfQuestion = {"？", 7, 1, 5};
  constexpr Mark kHalfColonReadHalf = {":", 5, 2, 2};
  // A full-width closing parenthesis's ink stands at the left of its cell.
  constexpr Mark kFullParenthesis = {"）", 14, 1, 3};
  constexpr Mark kHalfParenthesis = {"）", 5, 1, 2};
  constexpr Mark kFullCommaReadHalf = {",", 14, 2, 3};
  // Another face (WenQuanYi Micro Hei) draws the full-width tilde's ink no
  // wider than the half-width one's, in the middle of its cell.
  constexpr Mark kNarrowFullTilde = {"～", 14, 4, 6};
  constexpr Mark kHalfTilde = {"～", 7, 1, 5};
  // A face whose word space is as wide as half a cell (AR PL UMing): a
  // half-width comma and a space take a whole cell, which does not tell.
  constexpr Mark kHalfCommaAndWideSpace = {"，", 15, 1, 2};
  struct Case {
    const char* name;
    Mark mark;
    bool fringed;
    int bearing;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a full-width comma stays", kFullComma, false, 1, "国国国，国国国"},
      {"a full-width question mark stays", kFullQuestion, false, 1,
       "国国国？国国国"},
      {"a half-width comma read full-width", kHalfComma, false, 1,
       "国国国,国国国"},
      {"a half-width comma and a word space read as one full-width comma",
       kHalfCommaAndSpace, false, 1, "国国国,国国国"},
      {"a half-width question mark read full-width", kHalfQuestion, false, 1,
       "国国国?国国国"},
      {"a half-width colon stays", kHalfColonReadHalf, false, 1,
       "国国国:国国国"},
      {"a full-width parenthesis stays", kFullParenthesis, false, 1,
       "国国国）国国国"},
      {"a half-width parenthesis read full-width", kHalfParenthesis, false, 1,
       "国国国)国国国"},
      {"a full-width comma read half-width: a wide gap does not tell",
       kFullCommaReadHalf, false, 1, "国国国,国国国"},
      {"another face: a narrow full-width tilde stays", kNarrowFullTilde, false,
       1, "国国国～国国国"},
      {"a half-width tilde read full-width", kHalfTilde, false, 1,
       "国国国~国国国"},
      {"subpixel text: a full-width comma stays", kFullComma, true, 1,
       "国国国，国国国"},
      {"subpixel text: a half-width comma read full-width", kHalfComma, true, 1,
       "国国国,国国国"},
      {"another face, ideographs filling their cells: a full-width comma "
       "stays",
       kFullComma, false, 0, "国国国，国国国"},
      {"another face, narrow ideographs: a half-width comma read full-width",
       kHalfComma, false, 2, "国国国,国国国"},
      {"another face's wide word space, antialiased: the model's reading "
       "stands",
       kHalfCommaAndWideSpace, true, 1, "国国国，国国国"},
  };
  for (const Case& c : cases) {
    const std::vector<Glyph> glyphs = lineOf(c.mark, c.fringed, c.bearing);
    const auto settled = settle(ppocr::settleMarkWidths, charactersOf(glyphs),
                                bandOf(glyphs, 112));
    EXPECT_EQ(textOf(settled.characters), c.expected) << c.name;
  }
}

TEST(MarkWidthsTest,
     InTextDrawnWithoutAntialiasingAMarkShowsItsWidthByItsPlace) {
  // The fixture's solid glyphs are drawn in two greys, as a face's bitmaps
  // are. After an ideograph whose ink's middle stands 7 columns into its
  // 14-column cell, each mark below and a word space take a whole cell,
  // which does not tell; where the mark's glyph stands does.
  constexpr Mark kHalfCommaAndWideSpace = {"，", 14, 1, 2};        // 0.64
  constexpr Mark kCentredFullComma = {",", 14, 6, 2};              // 1.0
  constexpr Mark kHalfExclamationAndWideSpace = {"！", 14, 1, 1};  // 0.61
  constexpr Mark kCentredFullParenthesis = {"(", 14, 6, 3};        // 1.04
  // A face that sets its full-width comma nearer its cell's left
  // (WenQuanYi Zen Hei Sharp's bitmaps, 0.78 to 0.88) and a half-width
  // parenthesis as far (AR PL UMing's, up to 0.81): between the two limits
  // the reading stands.
  constexpr Mark kFullCommaNearTheLeft = {"，", 14, 3, 2};         // 0.79
  constexpr Mark kHalfParenthesisAndWideSpace = {"（", 14, 2, 4};  // 0.79
  struct Case {
    const char* name;
    Mark mark;
    bool fringed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a half-width comma right after the ideograph", kHalfCommaAndWideSpace,
       false, "国国国,国国国"},
      {"a half-width exclamation mark right after the ideograph",
       kHalfExclamationAndWideSpace, false, "国国国!国国国"},
      {"a full-width comma centred in its cell", kCentredFullComma, false,
       "国国国，国国国"},
      {"a full-width parenthesis centred in its cell", kCentredFullParenthesis,
       false, "国国国（国国国"},
      {"another face's full-width comma nearer the left stays",
       kFullCommaNearTheLeft, false, "国国国，国国国"},
      {"a half-width parenthesis as far off stays",
       kHalfParenthesisAndWideSpace, false, "国国国（国国国"},
      {"antialiased (subpixel) text: the place does not tell",
       kHalfCommaAndWideSpace, true, "国国国，国国国"},
  };
  for (const Case& c : cases) {
    const std::vector<Glyph> glyphs = lineOf(c.mark, c.fringed);
    const auto settled = settle(ppocr::settleMarkWidths, charactersOf(glyphs),
                                bandOf(glyphs, 112));
    EXPECT_EQ(textOf(settled.characters), c.expected) << c.name;
  }
}

TEST(MarkWidthsTest, MeasuresThePitchOnTheInkNotOnTheModelsPlaces) {
  // The model places characters on its output steps, a fifth of a cell or
  // so apart: here each run's outer ideographs are placed 2 columns in, so
  // their places stand 12 columns apart where the cells are 14 wide. By
  // the places, the half-width comma and word space (11 columns) would
  // look wider than 0.9 of a cell.
  constexpr Mark kHalfCommaAndSpace = {"，", 9, 2, 2};
  const std::vector<Glyph> glyphs = lineOf(kHalfCommaAndSpace, false);
  std::vector<ppocr::PlacedCharacter> characters = charactersOf(glyphs);
  for (const std::size_t first : {0u, 4u}) {
    characters[first].center += 2;
    characters[first + 2].center -= 2;
  }
  EXPECT_EQ(
      textOf(settle(ppocr::settleMarkWidths, characters, bandOf(glyphs, 112))
                 .characters),
      "国国国,国国国");
}

TEST(MarkWidthsTest, LeavesTheReadingWhereTheLineDoesNotShowTheCell) {
  constexpr Mark kHalfComma = {"，", 6, 2, 2};
  // At the line's end nothing stands after the mark.
  std::vector<Glyph> glyphs = lineOf(kHalfComma, false, 1, true);
  EXPECT_EQ(textOf(settle(ppocr::settleMarkWidths, charactersOf(glyphs),
                          bandOf(glyphs, 112))
                       .characters),
            "国国国，");
  // Latin letters before an ideograph have no common pitch to measure the
  // cell against, nor is the mark between two Latin words.
  glyphs = lineOf(kHalfComma, false, 1, true, "m");
  glyphs.push_back({"国", 60, 71});
  EXPECT_EQ(textOf(settle(ppocr::settleMarkWidths, charactersOf(glyphs),
                          bandOf(glyphs, 112))
                       .characters),
            "mmm，国");
}

TEST(MarkWidthsTest, ATildeAtTheLinesEndShowsItsWidthByItsInk) {
  // Nothing after the tilde shows its cell, but its ink does: a full-width
  // tilde is most of a cell wide, or as narrow as a half-width one but in
  // the middle of its cell; a half-width one starts right after the
  // ideograph.
  constexpr Mark kWideFull = {"~", 14, 1, 12};
  constexpr Mark kCentredFull = {"~", 14, 4, 5};
  constexpr Mark kHalf = {"～", 7, 1, 5};
  constexpr Mark kBetween = {"~", 14, 2, 5};
  // Subpixel fringes would close a one-column blank.
  constexpr Mark kHalfApart = {"～", 7, 2, 5};
  struct Case {
    const char* name;
    Mark mark;
    bool fringed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a wide full-width tilde read half-width", kWideFull, false,
       "国国国国国～"},
      {"another face: a centred full-width tilde read half-width", kCentredFull,
       false, "国国国国国～"},
      {"a half-width tilde read full-width", kHalf, false, "国国国国国~"},
      {"subpixel text: a centred full-width tilde", kCentredFull, true,
       "国国国国国～"},
      {"subpixel text: a half-width tilde", kHalfApart, true, "国国国国国~"},
      {"a tilde between the two places keeps its reading", kBetween, false,
       "国国国国国~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settledAfterIdeographs(c.mark, c.fringed, 6, 8, true), c.expected)
        << c.name;
  }
}

TEST(MarkWidthsTest, ATildeBeforeMoreTextShowsItsWidthByItsInk) {
  // Between an ideograph and more text, a half-width tilde and a word space
  // fill a cell as a full-width tilde does, so the ink tells: a full-width
  // tilde is most of a cell wide; a half-width one narrow and right after
  // the ideograph. A narrow tilde that starts late may be a centred
  // full-width one, or a half-width one after a word space the model did
  // not read: its reading stands.
  struct Case {
    const char* name;
    Mark mark;
    bool fringed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a wide full-width tilde read half-width",
       {"~", 14, 1, 12},
       false,
       "国国国国国～国"},
      {"a half-width tilde read full-width",
       {"～", 7, 1, 5},
       false,
       "国国国国国~国"},
      {"subpixel text: a half-width tilde",
       {"～", 7, 2, 5},
       true,
       "国国国国国~国"},
      {"a narrow tilde that starts late keeps its reading",
       {"~", 14, 4, 5},
       false,
       "国国国国国~国"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settledAfterIdeographs(c.mark, c.fringed, 6, 8, false),
              c.expected)
        << c.name;
  }
}

TEST(MarkWidthsTest, AQuestionMarkAfterChineseTextShowsItsWidthByItsGlyph) {
  // A half-width "?" stands close to the ideograph and is narrow; a
  // full-width "？" is wider, or centred in its cell (WenQuanYi Micro Hei),
  // and keeps its reading. After a closing bracket, at its cell's left, the
  // blank before the mark does not tell, and the width alone decides. At
  // the line's end nothing after the mark shows its cell; before a word
  // space in a face whose word space is half a cell wide, the half-width
  // mark's cell is a full one.
  struct Case {
    const char* name;
    Mark mark;
    bool fringed;
    std::string expected;
    bool afterBracket = false;
  };
  const std::vector<Case> cases = {
      {"a half-width mark read full-width",
       {"？", 7, 1, 5},
       false,
       "国国国国国?"},
      {"subpixel text: a half-width mark read full-width",
       {"？", 7, 2, 3},
       true,
       "国国国国国?"},
      {"a full-width mark set at its cell's left",
       {"？", 14, 0, 7},
       false,
       "国国国国国？"},
      {"another face: a full-width mark centred in its cell",
       {"？", 14, 4, 5},
       false,
       "国国国国国？"},
      {"subpixel text, another face: a centred full-width mark",
       {"？", 14, 4, 4},
       true,
       "国国国国国？"},
      {"a half-width reading stays", {"?", 7, 1, 5}, false, "国国国国国?"},
      // No blended edge widens a glyph drawn in two greys.
      {"two-tone text: a half-width mark 0.43 of a cell wide",
       {"？", 7, 1, 6},
       false,
       "国国国国国?"},
      {"after a closing bracket: a half-width mark read full-width",
       {"？", 7, 1, 5},
       false,
       "国国国国》?",
       true},
      {"after a closing bracket: a full-width mark",
       {"？", 14, 0, 7},
       false,
       "国国国国》？",
       true},
  };
  for (const Case& c : cases) {
    for (const bool endsLine : {true, false}) {
      EXPECT_EQ(settledAfterIdeographs(c.mark, c.fringed, 2, 11, endsLine,
                                       c.afterBracket),
                endsLine ? c.expected : c.expected + "国")
          << c.name << (endsLine ? ", at the line's end" : ", before text");
    }
  }
}

TEST(MarkWidthsTest, AShortQuestionMarkAfterChineseTextIsHalfWidth) {
  // AR PL UMing's half-width "?" is as wide as some full-width ones, but
  // shorter than the ideographs by a quarter or more. Antialiased (a faint
  // rim, no ink, around every glyph), a short mark up to 0.45 of a cell
  // wide after an ideograph is half-width; a tall one as wide keeps its
  // reading, and so does a short one centred in its cell (WenQuanYi Micro
  // Hei's "？").
  auto lineWith = [](int from, int width, int top, int bottom, bool fringed) {
    std::vector<Glyph> ink;
    for (int x = 2; x < 72; x += 14) {
      ink.push_back({"", x, x + 13, false, 1, 13, 230});
    }
    ink.push_back(
        {"", from - 1, from + width, false, top - 1, bottom + 1, 230});
    for (int x = 2; x < 72; x += 14) {
      // Fringed glyphs stand a column further in, for a blank between.
      const int bearing = fringed ? 2 : 1;
      ink.push_back(
          {"", x + bearing, x + 13 - bearing, false, 2, 12, 30, fringed});
    }
    ink.push_back(
        {"", from, from + width - 1, false, top, bottom, 30, fringed});
    return ink;
  };
  std::vector<PlacedCharacter> read;
  for (int x = 2; x < 72; x += 14) read.push_back({"国", float(x) + 6.5f, 0});
  read.push_back({"？", 75.5f, 0});
  // 6 columns of ink: 0.43 of a cell; with subpixel fringes, 4 and 2.
  const std::vector<ReadOnInk> cases = {
      {"a short mark", read, lineWith(73, 6, 4, 10, false), "国国国国国?"},
      {"subpixel text: a short mark", read, lineWith(74, 4, 4, 10, true),
       "国国国国国?"},
      {"a tall mark as wide", read, lineWith(73, 6, 2, 11, false),
       "国国国国国？"},
      {"another face: a short mark centred in its cell", read,
       lineWith(76, 6, 4, 10, false), "国国国国国？"},
  };
  expectSettled(ppocr::settleMarkWidths, cases, 112);
}

TEST(MarkWidthsTest, AMarkBetweenLatinWordsOrNumbersIsHalfWidth) {
  // The characters as read, placed 14 columns apart on a blank band: the
  // rule decides this by the characters beside the mark, not by its ink.
  struct Case {
    std::vector<const char*> read;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"a", "，", " ", "b"}, "a, b"},
      {{"1", "：", "3", "0"}, "1:30"},
      {{"9", "，", "8"}, "9,8"},
      {{"k", "？", " ", "T"}, "k? T"},
      {{"a", "～", "国"}, "a～国"},
      {{"国", "，", "b"}, "国，b"},
      {{"a", "！"}, "a！"},
      {{"a", "，", "（", "b"}, "a，（b"},
      {{"3", "）", " ", "5"}, "3) 5"},
  };
  for (const Case& c : cases) {
    std::vector<ppocr::PlacedCharacter> characters;
    for (const char* read : c.read) {
      characters.push_back({read, 8.0f + 14.0f * float(characters.size())});
    }
    const auto settled =
        settle(ppocr::settleMarkWidths, characters, bandOf({}, 112));
    EXPECT_EQ(textOf(settled.characters), c.expected) << c.expected;
  }
}

TEST(MarkWidthsTest,
     AFullCellAfterEnglishTextDoesNotTellWhereWordSpacesAreWide) {
  // Four ideographs in 14-column cells show the pitch, then "ab cd，ef" (or
  // "ab cd，国"): the comma's ink and the blank after it fill a cell, as a
  // full-width comma's would, and as a half-width one and a word space do
  // in a face whose word spaces are half a cell wide.
  auto line = [](int wordSpace, bool fringed, bool ideographAfter) {
    std::vector<Glyph> glyphs = {
        {"国", 3, 14}, {"国", 17, 28}, {"国", 31, 42}, {"国", 45, 56}};
    int x = 60;
    auto word = [&](const char* first, const char* second) {
      glyphs.push_back({first, x, x + 4, false, 5});
      glyphs.push_back({second, x + 6, x + 10, false, 5});
      x += 11;
    };
    word("a", "b");
    const float space = float(x) + float(wordSpace) / 2;
    x += wordSpace;
    word("c", "d");
    glyphs.push_back({"，", x + 3, x + 4, false, 9});
    x += 16;
    if (ideographAfter) {
      glyphs.push_back({"国", x, x + 11});
    } else {
      word("e", "f");
    }
    for (Glyph& glyph : glyphs) glyph.fringed = fringed;
    std::vector<ppocr::PlacedCharacter> characters = charactersOf(glyphs);
    characters.insert(characters.begin() + 6, {" ", space, 0.0f});
    return std::pair{glyphs, characters};
  };
  struct Case {
    const char* name;
    int wordSpace;
    bool fringed;
    bool ideographAfter;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"AR PL UMing's wide word spaces: half-width", 9, false, false,
       "国国国国ab cd,ef"},
      {"subpixel text, wide word spaces: half-width", 9, true, false,
       "国国国国ab cd,ef"},
      {"narrow word spaces: the full-width comma stays", 4, false, false,
       "国国国国ab cd，ef"},
      {"wide word spaces, Chinese after: half-width", 9, false, true,
       "国国国国ab cd,国"},
      {"narrow word spaces, Chinese after: the full-width comma stays", 4,
       false, true, "国国国国ab cd，国"},
  };
  for (const Case& c : cases) {
    const auto [glyphs, characters] =
        line(c.wordSpace, c.fringed, c.ideographAfter);
    const auto settled =
        settle(ppocr::settleMarkWidths, characters, bandOf(glyphs, 128));
    EXPECT_EQ(textOf(settled.characters), c.expected) << c.name;
  }
}

TEST(MarkWidthsTest, MarksEndingEnglishTextAreHalfWidthUnlessCentred) {
  // "ab cd" and a mark ending the line at 14 px, `gap` blank columns after
  // the "d": no ink after the mark shows its cell, so the English text
  // before it decides, unless the blank is wider than any half-width
  // mark's.
  auto line = [](std::vector<Glyph> before, const char* mark, int gap,
                 bool fringed = false) {
    const int end = before.back().to;
    before.push_back({mark, end + 1 + gap, end + 2 + gap, false, 4, 12});
    for (Glyph& glyph : before) glyph.fringed = fringed;
    return before;
  };
  const std::vector<Glyph> english = {{"a", 0, 5, false, 5},
                                      {"b", 7, 12},
                                      {"c", 22, 27, false, 5},
                                      {"d", 29, 34}};
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a half-width question mark read full-width", line(english, "？", 1),
       "ab cd?"},
      {"another face's wider bearing: a half-width exclamation mark",
       line(english, "！", 3), "ab cd!"},
      {"subpixel text: a half-width comma read full-width",
       line(english, "，", 2, true), "ab cd,"},
      {"subpixel text: its fringe joins the mark to the letter",
       line(english, "？", 1, true), "ab cd?"},
      {"AR PL UMing's wide blank after a letter (0.36 of a cell): a "
       "half-width semicolon read full-width",
       line(english, "；", 5), "ab cd;"},
      {"subpixel text: the same blank, fringes and all",
       line(english, "！", 6, true), "ab cd!"},
      {"a full-width mark centred in its cell stays", line(english, "！", 6),
       "ab cd！"},
      {"a closing parenthesis that closes none (an emoticon's)",
       line(english, "）", 1), "ab cd)"},
      {"a closing parenthesis is left to its pair",
       line({{"（", 0, 1},
             {"a", 4, 9, false, 5},
             {"b", 11, 16},
             {"c", 26, 31, false, 5},
             {"d", 33, 38}},
            "）", 1),
       "（ab cd）"},
      {"one Latin word after an ideograph: the reading stands",
       line({{"国", 0, 12}, {"c", 22, 27, false, 5}, {"d", 29, 34}}, "？", 1),
       "国 cd？"},
  };
  for (const Case& c : cases) {
    std::vector<ppocr::PlacedCharacter> characters = charactersOf(c.glyphs);
    // The word space the model read between the words.
    characters.insert(characters.end() - 3, {" ", 17.0f, 0.0f});
    const auto settled =
        settle(ppocr::settleMarkWidths, characters, bandOf(c.glyphs, 64));
    EXPECT_EQ(textOf(settled.characters), c.expected) << c.name;
  }
}

TEST(MarkWidthsTest, TwoMarksSideBySideAreAsWideAsTheirGlyphsStandApart) {
  // At 14 px, with no ideographs to show the cell: the font size from the
  // box is the measure. A mark's glyph is 2 columns wide, low in the band;
  // the second stands `apart` columns after the first, centre to centre.
  auto pair = [](const char* first, const char* second, int apart,
                 bool fringed = false) {
    return std::vector<Glyph>{
        {"a", 0, 6, false, 5, 12, 30, fringed},
        {first, 12, 13, false, 4, 12, 30, fringed},
        {second, 12 + apart, 13 + apart, false, 4, 12, 30, fringed}};
  };
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"two half-width marks, the second read full-width", pair("!", "！", 4),
       "a!!"},
      {"two full-width marks, the first read half-width", pair("?", "？", 14),
       "a？？"},
      {"subpixel text: two half-width marks read full-width",
       pair("？", "！", 5, true), "a?!"},
      {"another face: half-width marks half a font size apart",
       pair("，", ",", 7), "a,,"},
      {"marks between the two widths apart keep their reading",
       pair("!", "！", 10), "a!！"},
  };
  for (const Case& c : cases) {
    const auto settled = settle(ppocr::settleMarkWidths, charactersOf(c.glyphs),
                                bandOf(c.glyphs, 64));
    EXPECT_EQ(textOf(settled.characters), c.expected) << c.name;
  }
}

TEST(MarkWidthsTest, AYenSignIsAsWideAsADigitOrAsACell) {
  // "¥" or "￥" before four digits, after a word: the digits `advance`
  // columns apart, each's ink 4 columns narrower; the sign's ink `width`
  // wide, starting `before` columns before the first digit's.
  struct Sign {
    const char* read;
    int before;
    int width;
  };
  auto amount = [](Sign sign, int advance, bool fringed = false) {
    constexpr int kFirstDigit = 30;
    std::vector<Glyph> glyphs = {{"a", 2, 7},
                                 {sign.read, kFirstDigit - sign.before,
                                  kFirstDigit - sign.before + sign.width - 1}};
    for (int i = 0; i < 4; ++i) {
      const int from = kFirstDigit + i * advance;
      glyphs.push_back({"5", from, from + advance - 5});
    }
    for (Glyph& glyph : glyphs) glyph.fringed = fringed;
    return glyphs;
  };
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a half-width sign read full-width", amount({"￥", 8, 6}, 8), "a¥5555"},
      {"a full-width sign read half-width", amount({"¥", 12, 8}, 8), "a￥5555"},
      {"a half-width sign whose ink runs into the digit's",
       amount({"￥", 6, 7}, 8), "a¥5555"},
      {"subpixel text: a half-width sign read full-width",
       amount({"￥", 9, 6}, 8, true), "a¥5555"},
      {"subpixel text: a full-width sign stays", amount({"￥", 12, 8}, 8, true),
       "a￥5555"},
      // Wider digits, as another face draws them against its cell: the
      // digits, not the font size, are the measure.
      {"another face, wide digits: a half-width sign read full-width",
       amount({"￥", 10, 8}, 10), "a¥5555"},
      {"another face, wide digits: a full-width sign stays",
       amount({"￥", 14, 9}, 10), "a￥5555"},
  };
  for (const Case& c : cases) {
    const auto settled = settle(ppocr::settleMarkWidths, charactersOf(c.glyphs),
                                bandOf(c.glyphs, 80));
    EXPECT_EQ(textOf(settled.characters), c.expected) << c.name;
  }
  // One digit after the sign and no others on the line: nothing to measure
  // the sign against, and the reading stands.
  const std::vector<Glyph> lone = {{"a", 2, 7}, {"￥", 22, 28}, {"5", 30, 35}};
  EXPECT_EQ(textOf(settle(ppocr::settleMarkWidths, charactersOf(lone),
                          bandOf(lone, 80))
                       .characters),
            "a￥5");
}

TEST(MarkWidthsTest, AParenthesisAtTheLinesEndTakesTheWidthOfItsPair) {
  // The characters as read, placed 14 columns apart on a blank band: the
  // pairing reads no ink.
  struct Case {
    std::vector<const char*> read;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"国", "（", "8", "9", ")"}, "国（89）"},
      {{"（", "4", ")", "."}, "(4)."},
      {{"国", " ", "(", "a", "）", " "}, "国(a)"},
      // Both or neither at a line's end: nothing shows which one is right.
      {{"（", "8", ")"}, "（8)"},
      {{"国", "（", "8", ")", "国"}, "国（8)国"},
      // Pairs of one width, and a closing parenthesis with no pair, stay.
      {{"国", "(", "8", ")"}, "国(8)"},
      {{"国", "8", "）"}, "国8）"},
      {{"国", "（", "国", "（", "国", "）", ")"}, "国（国（国））"},
  };
  for (const Case& c : cases) {
    std::vector<ppocr::PlacedCharacter> characters;
    for (const char* read : c.read) {
      characters.push_back({read, 8.0f + 14.0f * float(characters.size())});
    }
    const auto settled =
        settle(ppocr::settleMarkWidths, characters, bandOf({}, 112));
    std::string text;
    for (const auto& character : settled.characters) {
      if (character.text != " ") text += character.text;
    }
    EXPECT_EQ(text, c.expected) << c.expected;
  }
}

}  // namespace
