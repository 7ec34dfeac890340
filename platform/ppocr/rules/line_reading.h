#pragma once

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
  // The line's text, written when the characters are joined; the rules
  // after that settle the text.
  std::string text = {};
};

// Every rule takes the line and settles it in place.
using LineRule = void (*)(LineReading&);

}  // namespace ppocr
