#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ppocr/rules/line_ink.h"
#include "platform/ppocr/rules/placed_character.h"

namespace ppocr {

// One line as the model read it, handed to every rule in turn: each rule
// settles what the model tells apart poorly from what the line's ink shows.
struct LineReading {
  // The characters read, with where they stand; the rules settle them.
  std::vector<PlacedCharacter> characters;
  // The ink of the line's own rows, with the same columns as the
  // characters' centres.
  const LineInk& ink;
  float boxHeight = 0;  // pixels, of the detected box
  float fontSize = 0;   // pixels
  // Set by the rule that finds narrow glyphs that may have merged: the
  // line is worth reading again, stretched further.
  bool mayHaveMergedRepeats = false;
  // Set where the line is settled together with the start of the line
  // above it (a short line): the rows of the two were cut apart, each
  // around its own box, so the height of a glyph on one part tells nothing
  // against the glyphs of the other.
  bool joinedToLineAbove = false;
  // The line's text, written when the characters are joined; the rules
  // after that settle the text.
  std::string text = {};
};

// Every rule takes the line and settles it in place.
using LineRule = void (*)(LineReading&);

// The run of ink characters[i] is placed on (within kReach font sizes of
// its place), if that ink is its own: no other character is placed on it,
// nor within kOwnMargin of it unless `neighboursMayTouch` (a digit's
// comma stands close to its ink).
[[nodiscard]] inline std::optional<InkRun> ownInkRun(
    const LineReading& line, std::size_t i, bool neighboursMayTouch = false) {
  const auto run = inkRunNear(line.ink.columns(), line.characters[i].center,
                              int(std::ceil(kReach * line.fontSize)));
  if (!run || placedOnByOther(line.characters, i, run->left, run->right,
                              neighboursMayTouch ? 0.0f : line.fontSize)) {
    return std::nullopt;
  }
  return run;
}

}  // namespace ppocr
