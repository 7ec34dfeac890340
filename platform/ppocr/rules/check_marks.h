#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Puts back the heavy check mark "✔", which the model does not know: it
// reads it as "√", "v", "V", "/" or a tilde, or at the end of a line not
// at all. A character read so on such ink of its own, and such ink after
// the line's last character that nothing was read on, become "✔". Ink of
// a square root sign's shape there that nothing was read on (the model
// leaves "√" out after Latin text at a line's end), or read as "V", "v",
// "/" or a tilde, becomes "√"; ink of that shape read as "/" that crosses
// two strokes across its top third is two slashes run together ("//") and
// stays.
//
// Relies on: the check mark's ink being about as wide as it is high, and
// low: about half a font size, where "√" stands a whole font size high and
// "v" is narrower than it is high; and its short left stroke beginning
// about half its height below its top, where the square root sign's
// begins as low but its long right stroke reaches a font size high.
// WenQuanYi Micro Hei draws its own check mark nearly a font size high
// (0.86 to 0.92, its "√" 0.81 to 0.89) and of the square root sign's
// shape: such ink is told by its weight, a check mark's strokes being
// heavier than the text's around it (1.15 times or more, as a row crosses
// them; measured 1.25 to 3.0) and a square root sign's no heavier.
void settleCheckMarks(LineReading& line);

}  // namespace ppocr
