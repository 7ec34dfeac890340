#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Makes every dash-like character read on the line ("-", "－", "—", "一")
// the one its ink shows. Characters read on one stroke are one character
// first, and a stroke ends where an ideograph beside it begins (at small
// sizes "一" touches the thin tip of the sweep of "个"). Then by the
// stroke's length: under 0.55 font sizes it is a hyphen
// (the model's own "-" or "－" stays); from 1.3 up a Chinese dash "——" or
// two ideographs "一一" that touch; in between the ideograph "一" (about
// one font size long) or the dash "—" (about 0.8). The ideograph from a
// dash is told by how high the stroke sits against the middle of the
// line's ideographs: "一" clearly above it (0.025 font sizes or more), a
// dash clearly below (0.045 or more). Where that does not tell (AR PL UMing
// draws both at the middle, and a line may hold no other ideograph), a
// stroke about a font size long is "一" where one of the row of such
// strokes side by side ends in a serif taller than it (as Ming faces end
// "一", and no face a dash), where its height was measured and nothing
// shows a Ming face (a sans face's dash sits clearly low, so that a stroke
// at the middle is "一" whatever stands beside it: "一485"; but not on a
// short line read after the line above, whose rows were cut around its
// own ink), or where Chinese text (an ideograph, a CJK or full-width mark)
// stands next to it or to the row ("一一切"), unless the
// row holds pairs of strokes in a Ming face, which draws "——" as "一一"
// without their serifs (AR PL UMing): there pairs without a serif are the
// Chinese dash "——", always written as a pair. A serif on another stroke
// of the line shows a Ming face, and so do strokes drawn as hairlines
// (under 0.06 font sizes of full-contrast ink, as Ming and Kai faces draw
// them and no sans face its "一"); text drawn without antialiasing, where
// every "一" of a Ming face shows its serif, is taken for one. Where its
// height does not tell, a double length stroke is "一一" only where Chinese
// text stands next to it and its ink thins at some column of its middle (a
// serif does not count there). A stroke whose ink is shorter than 0.2 font
// sizes keeps the model's reading.
//
// Relies on: dashes and "一" being one level stroke, thin from top to
// bottom, whose length in font sizes sets them apart in CJK fonts; and on
// CJK fonts drawing "一" at the ideographs' middle or higher and dashes
// lower (0.065 to 0.13 font sizes below it, against at most 0.02 for "一",
// in Noto Sans CJK SC and WenQuanYi Micro Hei); and on Ming faces ending
// "一" in a serif that no dash and no sans face's "一" has, which two-tone
// ink shows on every "一", and antialiased ink as an end of the stroke
// taller or heavier than its middle; and on Ming and Kai faces drawing
// their level strokes far lighter than sans faces draw theirs. On a line
// without ideographs (Latin text and digits), whose box is low, lengths
// are measured against the font size the digits' and capitals' height
// shows, where it is larger.
void settleDashes(LineReading& line);

}  // namespace ppocr
