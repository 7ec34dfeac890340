#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Makes every letter whose capital and small forms draw the same shape
// ("c" "o" "s" "v" "w" "x" "z") read in the case its height shows. The
// line's other letters of a known height (small "a" "e" "m" "n" "r" "u",
// capitals, digits) give the two heights; a line with neither keeps the
// model's reading. Capitals and digits measured no higher than the small
// letters show no capitals' height (a misread reference, or ink cut
// short): the larger of the two groups alone gives both, and where they
// are as large the line keeps the model's reading. A letter whose ink run
// holds a neighbour the model placed on it is left alone; of a run a
// neighbour's ink merely touches, only the columns nearer the letter than
// its neighbours count, and of ink at the band's top or bottom edge that a
// blank row parts from the rest (the line above's or below's, which the
// band cuts through) none does. Ink lower than 0.35 font sizes is no
// letter's whole height and tells nothing.
//
// Relies on: a small letter reaching the x-height and a capital the height
// of the capitals, about a third higher, in Latin fonts: sans-serif ones,
// and AR PL UMing's serif Latin (9 and 12 px at 13 px).
void settleLetterCase(LineReading& line);

}  // namespace ppocr
