// The rules run together, in the table's order, on one line.

#include "platform/ppocr/rules/line_rules.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using rule_fixture::bandOf;
using rule_fixture::charactersOf;
using rule_fixture::Glyph;
using rule_fixture::kFontSize;
using rule_fixture::settle;

TEST(LineRulesTest, SettlesTheCharactersThenJoinsAndSettlesTheText) {
  // A stroke one font size long between ideographs is the ideograph "一"
  // (settled on the characters); the degree sign read before "℃" is taken
  // out of the joined text.
  const std::vector<Glyph> glyphs = {{"中", 0, 12},
                                     {"-", 15, 28, true},
                                     {"文", 30, 42},
                                     {"°", 45, 47, false, 2, 4},
                                     {"℃", 45, 57}};
  const rule_fixture::Settled line =
      settle(ppocr::settleLine, charactersOf(glyphs), bandOf(glyphs),
             kFontSize, kFontSize / 0.8f);
  EXPECT_EQ(line.text, "中一文℃");
  EXPECT_FALSE(line.mayHaveMergedRepeats);
}

}  // namespace
