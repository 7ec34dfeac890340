#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Runs every rule on the line, in the one order they are meant to run,
// and leaves its text in `line.text`.
void settleLine(LineReading& line);

// The same rules in two parts: those that settle the characters, and then
// the joining of the characters into the text and the rules on the text.
// A line read after the start of the line above has its characters settled
// together with that line's (whose glyphs the rules measure against), and
// its text settled alone.
void settleCharacters(LineReading& line);
void settleText(LineReading& line);

}  // namespace ppocr
