#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Makes every row of dots at mid height that was read as dots ("..",
// "……", "·…", "……."), an ellipsis: one "…" for every three dots its ink
// shows, rounded to the nearest. The model reads the Chinese ellipsis "……" (six
// dots at the middle of the text's height, three to each "…") poorly, as too
// few or too many dots or full stops, or not at all, mostly at a line's end.
// Dots on the baseline are left as read (full stops, or an ellipsis drawn in a
// Latin font, whose dots sit there too), except two full stops or more read on
// more dots than that: the model merges runs of narrow glyphs ("..." read
// as ".."), and those become one "." per dot; so does a Chinese ellipsis
// "……" the reader put back over fewer than its six dots (at a line's end,
// where the blank after "..." counts in the row of steps it measures). A
// row of three dots or more that nothing was read on, between two
// characters or after the last, its middle between 0.3 and 0.6 of the
// text's height, is an ellipsis too.
//
// Relies on: each dot of a row being a small blob of ink of its own, all
// at one height, with no glyph between them; a row of two or more between
// the neighbouring glyphs is counted.
void settleDotRows(LineReading& line);

}  // namespace ppocr
