#include "platform/ppocr/rules/ideograph_strokes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using rule_fixture::bandOf;
using rule_fixture::Glyph;
using rule_fixture::PlacedCharacter;
using rule_fixture::settle;
using rule_fixture::textOf;

// Three ideographs in cells `cell` columns wide, ink one column in from
// each side, then "训": its left part, then the three strokes of "川" four
// columns apart, the last one `lastStroke` columns in from its cell's end
// (negative: past it); and what was read there, an "I" on the last stroke.
struct Line {
  std::vector<Glyph> ink;
  std::vector<PlacedCharacter> read;
};

Line lineOf(int cell, int lastStroke, bool fringed) {
  Line line;
  int x = 2;
  for (const char* text : {"国", "家", "培", "训"}) {
    const bool last = std::string(text) == "训";
    const int inkEnd = last ? x + 3 : x + cell - 2;
    line.ink.push_back({text, x + 1, inkEnd});
    line.read.push_back({text, float(x) + float(cell) / 2, 0});
    if (last) {
      const int end = x + cell - lastStroke;  // the last stroke's right column
      for (const int stroke : {end - 8, end - 4, end}) {
        line.ink.push_back({"", stroke, stroke});
      }
      line.read.push_back({"I", float(end), 0});
    }
    x += cell;
  }
  for (Glyph& glyph : line.ink) glyph.fringed = fringed;
  return line;
}

TEST(IdeographStrokesTest, LeavesOutAStrokeReadInsideTheIdeographsCell) {
  struct Case {
    const char* name;
    int cell;
    int lastStroke;
    bool fringed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the last stroke of 川 read as a letter", 14, 2, false, "国家培训"},
      {"an I past the ideograph's cell stays", 14, -2, false, "国家培训I"},
      {"subpixel text: the last stroke of 川", 14, 2, true, "国家培训"},
      {"subpixel text: an I past the cell", 14, -2, true, "国家培训I"},
      {"another face, wider cells: the last stroke of 川", 17, 2, false,
       "国家培训"},
      {"another face, wider cells: an I past the cell", 17, -2, false,
       "国家培训I"},
  };
  for (const Case& c : cases) {
    const Line line = lineOf(c.cell, c.lastStroke, c.fringed);
    EXPECT_EQ(textOf(settle(ppocr::dropStrokesOfIdeographs, line.read,
                            bandOf(line.ink, 96))
                         .characters),
              c.expected)
        << c.name;
  }
}

}  // namespace
