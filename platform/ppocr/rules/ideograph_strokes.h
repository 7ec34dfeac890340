#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Leaves out an upright stroke ("I", "l", "1", "|") read on the last stroke
// of an ideograph: the model reads the third stroke of "川" in "训" and
// "圳", ink of its own with blank columns before it, as a letter after
// the ideograph ("培训" read "培训I"). A stroke whose ink lies wholly
// inside the ideograph's cell, where the ideograph before it and the line's
// cell pitch place that cell, is part of the ideograph.
//
// Relies on: CJK faces drawing ideographs in cells of one width, one after
// the other, and a Latin glyph after an ideograph starting past the end of
// its cell (its side bearing).
void dropStrokesOfIdeographs(LineReading& line);

}  // namespace ppocr
