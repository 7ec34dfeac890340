#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Puts back a closing corner bracket ("」", "』") that the model read as a
// comma or a full stop ("，", "," or "。"): at small sizes they draw alike
// in some faces (WenQuanYi Micro Hei, whose closing brackets are short). A
// comma or full stop read on ink of its own that reaches higher than 0.44
// of the ideographs' height, or higher than 0.3 in the shape of a corner
// (an upright at its right from its top to its foot, a foot along its
// bottom to the left), while the innermost bracket still open before it on
// the line is an opening corner bracket ("「", "『"), is the closing bracket
// of that one.
// A closing lenticular bracket, solid or hollow ("】", "〗"), takes the form
// of the opening one it closes ("【" or "〖"): the model reads the one for
// the other. An opening corner bracket, single or white ("「", "『"), takes
// the form of the closing one that closes it: the model takes the single
// opening one for the white one more often than a closing one.
//
// Relies on: full stops and commas being small marks low in the cell (at
// most 0.41 of the ideographs' height in Noto Sans CJK SC, WenQuanYi Micro
// Hei and AR PL UMing CN, 12 to 16 px), round or with their dot high, and
// a closing corner bracket's upright reaching from its foot to the middle
// of the ideographs or higher (0.46 to 0.82; WenQuanYi Micro Hei's as low
// as 0.43 at 14 px).
void settleClosingBrackets(LineReading& line);

}  // namespace ppocr
