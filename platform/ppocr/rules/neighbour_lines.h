#pragma once

#include <opencv2/core.hpp>

namespace ppocr {

// Paints over, with the background, the ink of the neighbouring lines in a
// line image's rows outside the line's own: the rows above `ownTop` where
// `lineAbove`, and those from `ownBottom` on where `lineBelow` (the rows the
// box of a neighbouring line shares with this one's, and the margin past
// them). The model reads the whole image, so glyphs of the line above cut
// by its edge read as strokes of this one: a lone "√" under the line above
// was read "严" and dropped as too doubtful. Ink there stays where it is
// connected to ink in the own rows (an ascender, a stroke reaching up to the
// line above's), or lies wholly within the image (the dot of an "i" over
// its stem); what reaches the image's top or bottom edge belongs to a
// glyph the image cuts, the neighbour's. Pixels there that lie as close to
// the background as a plain background's spread allows, three times over,
// are painted flat too (a faint edge of a glyph painted over, or of one
// that stays). `bgra` is 8-bit BGRA; the own rows are left as they are. It runs
// on the line's image before the model reads it, so it is no rule of the table
// in line_rules.cpp.
//
// Relies on: the background of a line's own rows being its commonest
// colour, and a glyph's strokes touching each other (8-connected) once
// those faint pixels count as background, in every face and rendering.
void paintOverNeighbourLines(cv::Mat& bgra, int ownTop, int ownBottom,
                             bool lineAbove, bool lineBelow);

}  // namespace ppocr
