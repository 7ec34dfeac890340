#include "platform/ppocr/rules/line_rules.h"

#include <array>

#include "platform/ppocr/rules/check_marks.h"
#include "platform/ppocr/rules/closing_brackets.h"
#include "platform/ppocr/rules/dashes.h"
#include "platform/ppocr/rules/degree_signs.h"
#include "platform/ppocr/rules/dot_rows.h"
#include "platform/ppocr/rules/doubled_degree.h"
#include "platform/ppocr/rules/doubled_exclamations.h"
#include "platform/ppocr/rules/ideograph_strokes.h"
#include "platform/ppocr/rules/letter_case.h"
#include "platform/ppocr/rules/lookalike_letters.h"
#include "platform/ppocr/rules/mark_widths.h"
#include "platform/ppocr/rules/merged_repeats.h"
#include "platform/ppocr/rules/word_spaces.h"

namespace ppocr {
namespace {

// The rules in the order they run. Where one relies on another, it says so.
constexpr std::array<LineRule, 13> kRules = {
    settleDotRows,
    settleDashes,
    restoreDoubledExclamations,
    // Before the lookalikes, which would settle a stroke that is no letter.
    dropStrokesOfIdeographs,
    // "I", "l" and "1", and "O", "o" and "0", by their neighbours.
    settleLookalikeLetters,
    // After the lookalikes: the case of an "o" that the neighbours made a
    // letter is told by its height.
    settleLetterCase,
    // It looks at "√", "v", "V" and the tildes, so the case the letter
    // case gave a "v" on a check mark's ink does not matter to it.
    settleCheckMarks,
    settleDegreeSigns,
    // Before the mark widths, which would settle the width of a comma that
    // is a closing bracket.
    settleClosingBrackets,
    settleMarkWidths,
    // On the settled characters: whether the line is worth reading again.
    noteMergedRepeats,
    // The characters joined into the text; the rules after this one settle
    // the text.
    joinWithWordSpaces,
    removeDoubledDegree,
};

// Where the rules on the text begin: the joining of the characters.
constexpr std::size_t kFirstTextRule = 11;
static_assert(kRules[kFirstTextRule] == joinWithWordSpaces);

}  // namespace

void settleLine(LineReading& line) {
  settleCharacters(line);
  settleText(line);
}

void settleCharacters(LineReading& line) {
  for (std::size_t i = 0; i < kFirstTextRule; ++i) kRules[i](line);
}

void settleText(LineReading& line) {
  for (std::size_t i = kFirstTextRule; i < kRules.size(); ++i) kRules[i](line);
}

}  // namespace ppocr
