#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Tells letters and digits of (nearly) the same glyph apart by their
// neighbours: the upright strokes "I", "l" and "1" (among digits a "1",
// next to capitals and no small letter an "I", before a small letter of
// its word and after a small letter or a capital an "l", two or more "l"
// or "1" with no letter or digit beside them digits), settled again as
// long as a stroke settled settles its neighbour ("vl.l1.73"), four passes
// at most, and the rings "O", "o" and "0"
// (among digits and no letter, or beside a decimal point with a digit past
// it ("v0.6"), a "0"; a "0" next to letters and no digit becomes the
// letter in the case of the letter after it, else of the one before; an
// "O" or "o" keeps its case, which the letter-case rule settles from the
// ink). Strokes the model could not tell from one another (it gave another
// of them a fair share) at the edge of a word of small letters are the
// letter "l" ("tel1", "1ike"), unless a number goes on past a point there.
//
// Relies on: sans-serif fonts drawing these alike, so that only the
// characters beside them tell, and on the model showing its doubt where a
// face draws "l" and "1" nearly alike (AR PL UMing without hinting); the
// ink is not looked at.
void settleLookalikeLetters(LineReading& line);

}  // namespace ppocr
