#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Puts back a degree ring the model dropped after a number (ink nothing
// was read on, small, hollow and high beside the digits: "26.7C" for
// "26.7°C"), and makes "°C" read after a number "℃" where the ink shows the
// one-character sign: the model reads both the same, as their glyphs
// hardly differ. (At 12 px the two draw alike and the model's reading
// stays.)
//
// Relies on: a degree ring being a closed ring in the upper half of the
// digits' height, narrower than half a font size, in every face; and on the
// "C" of "℃" reaching a row below the digits' baseline (at 13 px and up),
// where the letter "C" stands on it like the digits.
void settleDegreeSigns(LineReading& line);

}  // namespace ppocr
