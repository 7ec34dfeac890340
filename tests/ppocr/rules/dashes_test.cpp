#include "platform/ppocr/rules/dashes.h"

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

TEST(DashesTest, MeasuresStrokesOnALineOfDigitsByTheDigitsHeight) {
  // The box of a line of digits alone hugs them: the font size taken from
  // it (10 px here) falls short of the one the digits' height shows (10
  // rows against 0.7 of a font size: 14.3 px). A 6-pixel stroke is a
  // hyphen then, and a 13-pixel one a dash; beside an ideograph the box's
  // size counts.
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a hyphen between digits, read as a dash",
       {{"2", 0, 6, false, 3, 12},
        {"—", 9, 14, true},
        {"0", 17, 23, false, 3, 12}},
       "2-0"},
      {"a dash between digits",
       {{"2", 0, 6, false, 3, 12},
        {"-", 9, 21, true},
        {"0", 24, 30, false, 3, 12}},
       "2—0"},
      {"subpixel digits and a hyphen",
       {{"2", 1, 6, false, 3, 12, 30, true},
        {"—", 10, 14, true, 2, 12, 30, true},
        {"0", 17, 22, false, 3, 12, 30, true}},
       "2-0"},
      {"beside an ideograph, the box's font size",
       {{"中", 0, 9, false, 2, 13},
        {"-", 12, 18, true},
        {"文", 21, 30, false, 2, 13}},
       "中一文"},
  };
  for (const Case& c : cases) {
    const std::vector<PlacedCharacter> characters =
        settle(ppocr::settleDashes, charactersOf(c.glyphs), bandOf(c.glyphs),
               10.0f)
            .characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
}

TEST(DashesTest, TellsDashesApartByTheLengthOfTheirStroke) {
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::string expected;
    std::vector<Glyph> ink = {};  // the band's ink, where not the glyphs'
  };
  const std::vector<Case> cases = {
      {"the ideograph one between Chinese characters",
       {{"中", 0, 12}, {"—", 15, 28, true}, {"文", 30, 42}},
       "中一文"},
      {"the ideograph read as a hyphen",
       {{"中", 0, 12}, {"-", 15, 28, true}, {"文", 30, 42}},
       "中一文"},
      {"a hyphen read as the ideograph",
       {{"中", 0, 12}, {"一", 15, 18, true}, {"文", 21, 33}},
       "中-文"},
      {"a Chinese dash read as one dash",
       {{"中", 0, 12}, {"—", 15, 42, true}, {"文", 45, 57}},
       "中——文"},
      {"a Chinese dash read as two dashes",
       {{"中", 0, 12}, {"—", 15, 28, true}, {"—", 29, 42, true}},
       "中——",
       {{"中", 0, 12}, {"", 15, 42, true}}},
      {"two ideographs one that touch, read as a double dash",
       {{"中", 0, 12}, {"—", 15, 42, true}, {"文", 45, 57}},
       "中一一文",
       {{"中", 0, 12},
        {"", 15, 27, true},
        {"", 28, 28, true, 2, 12, 160},
        {"", 29, 42, true},
        {"文", 45, 57}}},
      // Antialiased: faint blends along the strokes, too faint for ink.
      {"two ideographs one read as two dashes each",
       {{"中", 0, 12},
        {"—", 15, 21, true},
        {"—", 22, 27, true},
        {"—", 30, 36, true},
        {"—", 37, 42, true}},
       "中一一",
       {{"中", 0, 12},
        {"", 15, 27, false, 6, 9, 230},
        {"", 30, 42, false, 6, 9, 230},
        {"", 15, 27, true},
        {"", 30, 42, true}}},
      {"subpixel text: the fringes lengthen the stroke by two columns",
       {{"中", 1, 12, false, 2, 12, 30, true},
        {"—", 15, 28, true, 2, 12, 30, true},
        {"文", 32, 43, false, 2, 12, 30, true}},
       "中一文"},
      {"another face: wider ideographs, a longer and thinner one",
       {{"中", 0, 13}, {"-", 16, 31, false, 7, 7}, {"文", 34, 47}},
       "中一文"},
      {"the ideograph one after a full-width mark",
       {{"？", 0, 5}, {"—", 15, 28, true}, {"f", 31, 36}},
       "？一f"},
      {"the ideograph one touching the thin tip of its neighbour's sweep "
       "(\"一个\" at small sizes)",
       {{"中", 0, 12}, {"一", 15, 27, true}, {"个", 32, 42}},
       "中一个",
       {{"中", 0, 12}, {"", 15, 33, true}, {"", 34, 42}}},
      {"an em dash between Latin letters",
       {{"a", 0, 6}, {"一", 9, 19, true}, {"b", 22, 28}},
       "a—b"},
      // A Ming face ends "一" in a serif, taller than the stroke.
      {"a Ming face's one between Latin letters",
       {{"a", 0, 6}, {"—", 9, 19, true}, {"b", 22, 28}},
       "a一b",
       {{"a", 0, 6},
        {"", 9, 19, true},
        {"", 18, 19, false, 6, 8},
        {"b", 22, 28}}},
      {"subpixel text: a Ming face's one between Latin letters",
       {{"a", 0, 6}, {"—", 9, 19, true}, {"b", 23, 28}},
       "a一b",
       {{"a", 0, 6, false, 2, 12, 30, true},
        {"", 10, 18, true, 2, 12, 30, true},
        {"", 17, 18, false, 6, 8, 30, true},
        {"b", 23, 28, false, 2, 12, 30, true}}},
  };
  for (Case c : cases) {
    const cv::Mat band = bandOf(c.ink.empty() ? c.glyphs : c.ink);
    std::vector<PlacedCharacter> characters = charactersOf(c.glyphs);
    characters = settle(ppocr::settleDashes, characters, band).characters;
    EXPECT_EQ(textOf(characters), c.expected) << c.name;
  }
}

TEST(DashesTest, TellsAChineseDashInAMingFaceByItsMissingSerifs) {
  // AR PL UMing draws "一一" and "——" alike, two strokes at the
  // ideographs' middle, but for the serif that ends each "一". Text drawn
  // in two greys shows it; antialiasing may blur it into the stroke, and
  // sans faces draw none, so there Chinese text beside the strokes decides
  // unless a serif elsewhere on the line or hairline strokes show a Ming
  // face.
  const std::vector<PlacedCharacter> read = {
      {"中", 6, 0}, {"一", 21, 0}, {"一", 36, 0}, {"文", 51, 0}};
  const std::vector<Glyph> twoStrokes = {
      {"中", 0, 12}, {"", 15, 27, true}, {"", 30, 42, true}, {"文", 45, 57}};
  const std::vector<Glyph> serifs = {{"", 26, 27, false, 6, 8},
                                     {"", 41, 42, false, 6, 8}};
  const std::vector<Glyph> blends = {{"", 15, 27, false, 6, 9, 230},
                                     {"", 30, 42, false, 6, 9, 230}};
  // Antialiased strokes: the blends are drawn first, the strokes over them.
  const std::vector<Glyph> blendedStrokes = drawnOver(blends, twoStrokes);
  // Another "一" after the pair, which may show the face.
  const std::vector<PlacedCharacter> readWithAnotherOne = {
      {"中", 6, 0}, {"一", 21, 0}, {"一", 36, 0}, {"文", 51, 0}, {"一", 66, 0}};
  // Antialiased ideographs with a blended rim, and between them strokes of
  // one light row: hairlines, as a Ming face draws them.
  const std::vector<Glyph> rims = {{"", 0, 12, false, 1, 13, 230},
                                   {"", 45, 57, false, 1, 13, 230}};
  const std::vector<Glyph> hairlines =
      drawnOver(rims, {{"中", 0, 12},
                       {"", 15, 27, false, 7, 7, 150},
                       {"", 30, 42, false, 7, 7, 150},
                       {"文", 45, 57}});
  const std::vector<ReadOnInk> cases = {
      {"two-tone, no serifs: a Chinese dash between Chinese characters", read,
       twoStrokes, "中——文"},
      {"two-tone, serifs: two ideographs one", read,
       drawnOver(twoStrokes, serifs), "中一一文"},
      {"antialiased heavy strokes, no serifs: Chinese text beside them tells",
       read, blendedStrokes, "中一一文"},
      {"antialiased hairlines, no serifs: a Ming face's dash", read, hairlines,
       "中——文"},
      {"antialiased hairlines ending in serifs: two ideographs one", read,
       drawnOver(hairlines, serifs), "中一一文"},
      // Narrower, for the fringes between them to leave a blank.
      {"subpixel hairlines, no serifs", read,
       drawnOver(rims, {{"中", 0, 12},
                        {"", 15, 26, false, 7, 7, 150, true},
                        {"", 31, 42, false, 7, 7, 150, true},
                        {"文", 45, 57}}),
       "中——文"},
      {"antialiased, a serif on another one of the line: a Ming face",
       readWithAnotherOne,
       drawnOver(blendedStrokes, {{"", 60, 72, false, 6, 9, 230},
                                  {"", 60, 72, true},
                                  {"", 71, 72, false, 6, 8}}),
       "中——文一"},
      // Antialiasing gathers a small serif into a darker end of the stroke.
      {"antialiased, a serif as a dark end of another one", readWithAnotherOne,
       drawnOver(blendedStrokes, {{"", 60, 72, false, 6, 9, 230},
                                  {"", 60, 72, true, 2, 12, 150},
                                  {"", 71, 72, true, 2, 12, 20}}),
       "中——文一"},
      // Fringes at the strokes' ends, and the serif's own.
      {"subpixel text, a serif on another one of the line",
       readWithAnotherOne,
       {{"中", 1, 11, false, 2, 12, 30, true},
        {"", 16, 26, true, 2, 12, 30, true},
        {"", 31, 41, true, 2, 12, 30, true},
        {"文", 46, 56, false, 2, 12, 30, true},
        {"", 61, 71, true, 2, 12, 30, true},
        {"", 70, 71, false, 6, 8, 30, true}},
       "中——文一"},
      {"two-tone, one stroke alone: no dash is written alone",
       {{"中", 6, 0}, {"一", 21, 0}, {"文", 36, 0}},
       {{"中", 0, 12}, {"", 15, 27, true}, {"文", 30, 42}},
       "中一文"},
  };
  expectSettled(ppocr::settleDashes, cases, 80);
}

TEST(DashesTest, TellsTheIdeographFromADashByItsHeight) {
  // The ideographs' ink spans rows 2 to 12 (its middle row 7, at 14 px): the
  // ideograph "一" sits over rows 5 and 6, a dash over rows 8 and 9.
  const std::vector<ReadOnInk> cases = {
      {"the ideograph one beside Latin letters",
       {{"a", 3, 0}, {"—", 15.5f, 0}, {"b", 28, 0}, {"中", 40, 0}},
       {{"a", 0, 6}, {"", 9, 22, false, 5, 6}, {"b", 25, 31}, {"中", 34, 46}},
       "a一b中"},
      {"a dash between Chinese characters",
       {{"中", 6, 0}, {"一", 21.5f, 0}, {"文", 36, 0}},
       {{"中", 0, 12}, {"", 15, 28, false, 8, 9}, {"文", 30, 42}},
       "中—文"},
      {"subpixel text: a dash between Chinese characters",
       {{"中", 6, 0}, {"一", 21.5f, 0}, {"文", 36, 0}},
       {{"中", 1, 12, false, 2, 12, 30, true},
        {"", 15, 28, false, 8, 9, 30, true},
        {"文", 32, 43, false, 2, 12, 30, true}},
       "中—文"},
      {"another face: taller ideographs, the one lower on the band",
       {{"中", 6, 0}, {"—", 21.5f, 0}, {"文", 36, 0}},
       {{"中", 0, 12, false, 3, 14},
        {"", 15, 28, false, 7, 7},
        {"文", 30, 42, false, 3, 14}},
       "中一文"},
      // Two dashes that meet (WenQuanYi Micro Hei): the ink thins between
      // them as between two ideographs that touch, but it sits low.
      {"a double dash whose halves meet",
       {{"中", 6, 0}, {"—", 28.5f, 0}},
       {{"中", 0, 12},
        {"", 15, 27, false, 8, 9},
        {"", 28, 28, false, 8, 9, 160},
        {"", 29, 42, false, 8, 9}},
       "中——"},
      {"two ideographs one that do not thin where they touch",
       {{"中", 6, 0}, {"—", 28.5f, 0}, {"文", 51, 0}},
       {{"中", 0, 12}, {"", 15, 42, false, 5, 6}, {"文", 45, 57}},
       "中一一文"},
      // Each was once settled by its own neighbours, to "一一" and "——".
      {"one stroke read as two different characters",
       {{"中", 6, 0}, {"一", 21, 0}, {"—", 35, 0}},
       {{"中", 0, 12},
        {"", 15, 27, false, 8, 9},
        {"", 28, 28, false, 8, 9, 160},
        {"", 29, 42, false, 8, 9}},
       "中——"},
      // Too faint to be ink but for one column: its length tells nothing.
      {"a stroke whose ink is one column",
       {{"中", 6, 0}, {"一", 21.5f, 0}, {"文", 36, 0}},
       {{"中", 0, 12}, {"", 21, 21, false, 5, 6}, {"文", 30, 42}},
       "中一文"},
      {"no ideograph on the line: the neighbours tell, as before",
       {{"a", 3, 0}, {"一", 15.5f, 0}, {"b", 28, 0}},
       {{"a", 0, 6}, {"", 9, 22, false, 5, 6}, {"b", 25, 31}},
       "a—b"},
  };
  expectSettled(ppocr::settleDashes, cases);
}

TEST(DashesTest, TakesAStrokeAtTheMiddleOfASansFacesIdeographsForTheOne) {
  // A sans face draws its dash clearly below the ideographs' middle (row
  // 7), so an antialiased stroke there, heavy as a sans face draws it, is
  // "一" though only a digit stands beside it. A Ming face draws both at
  // the middle: a hairline stroke there keeps its reading.
  const std::vector<PlacedCharacter> read = {
      {"—", 8, 0}, {"4", 20.5f, 0}, {"中", 34, 0}};
  const std::vector<Glyph> rims = {{"", 17, 24, false, 2, 13, 230},
                                   {"", 27, 41, false, 1, 13, 230}};
  auto line = [&](int strokeGrey, bool fringed) {
    return drawnOver(rims, {{"", 2, 14, false, 7, 7, strokeGrey, fringed},
                            {"4", 18, 23, false, 3, 12, 30, fringed},
                            {"中", 28, 40, false, 2, 12, 30, fringed}});
  };
  const std::vector<ReadOnInk> cases = {
      {"greyscale, a heavy stroke before a digit", read, line(30, false),
       "一4中"},
      {"subpixel, a heavy stroke before a digit", read, line(30, true),
       "一4中"},
      {"greyscale, a hairline before a digit", read, line(150, false), "—4中"},
  };
  expectSettled(ppocr::settleDashes, cases);

  // A short line read after the start of the line above: the two parts'
  // rows were cut apart, so the stroke's height against the ideographs of
  // the other part tells nothing.
  const ppocr::LineInk ink(bandOf(line(30, false)));
  ppocr::LineReading joined{read, ink, 0, rule_fixture::kFontSize};
  joined.joinedToLineAbove = true;
  ppocr::settleDashes(joined);
  EXPECT_EQ(textOf(joined.characters), "—4中");
}

}  // namespace
