#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// The model's own space probability between two letters tells word spaces
// well even when it stays far below the letters' probabilities: above this
// it is a space, unless the line's own word spaces leave a far wider blank
// than the one there (see joinWithWordSpaces).
inline constexpr float kSpaceLikely = 0.02f;

// Joins the characters into the line's text, with a space put back
// between two Latin characters (letters, digits, ASCII punctuation; not
// two full stops, which are a row of dots) that stand a word space apart
// on the line, and between an ideograph and
// a Latin character where the model all but read a space. A space the model
// read between two Chinese characters whose blank is a glyph wide (0.9 font
// sizes or more) is left out: an emoji was painted over there, and a
// picture is no text. The recognition model often runs English words
// together although it gives the space a small probability there; that
// probability, and the blank columns between the characters' ink, show
// where the spaces were; but where the line shows its word spaces (those
// the model read between Latin characters), a blank under 0.6 of theirs
// takes a probability of 0.3 or more, as the model reads spaces into words
// of a face whose narrow letters leave wide blanks ("shoul d", "ser ver").
// Beside a narrow mark (". , : ; ! ' ` |") the blank is the mark's own
// margin in a face whose Latin glyphs are all as wide ("V6.37",
// "www.example.com"), and only the probability counts; where the mark
// goes on inside a token (a point after a letter or digit and before a
// small letter or digit, a colon between two digits or before a slash:
// "v1.12", "18:30", "http://"; not "Time: 10"), it too must be 0.3 or
// more.
//
// Relies on: a word space leaving a wider blank between glyphs than the
// letters of a word leave (at least 0.2 of the box height: a space of a
// 14-pixel font leaves about four blank columns in an 18-pixel box, the
// gaps between letters of a word one or two), and narrower than a glyph;
// and a face's word spaces being wider than the blanks between its letters
// on any one line, so that where the model read some of the line's spaces,
// a blank less than 0.6 of theirs is no space (AR PL UMing's bitmaps leave
// as much blank inside "ll" as Noto Sans CJK SC at a word space).
void joinWithWordSpaces(LineReading& line);

}  // namespace ppocr
