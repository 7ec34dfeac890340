#pragma once

#include <opencv2/core.hpp>

namespace ppocr {

// Paints over, with the background, the ink of the neighbouring lines in a
// line image's rows outside the line's own, `ownTop` to `ownBottom`
// (excluded): the margin above and below its box, and the rows the box of
// a neighbouring line shares with it. The model reads the whole image, so
// glyphs of the line above or below cut by its edge read as strokes of
// this one: a lone "√" right under the line above was read "严" and dropped
// as too doubtful, and in AR PL SungtiL GB "今" over the line below read
// "令". Ink there stays where it is connected to ink in the own rows (an
// ascender, a descender, a stroke that reaches the neighbour's), or lies
// wholly within the image (the dot of an "i" over its stem); what the
// image's top or bottom edge cuts belongs to a glyph that is not the
// line's. `bgra` is 8-bit BGRA; the own rows are left as they are. It runs
// on the line's image before the model reads it, so it is no rule of the
// table in line_rules.cpp.
//
// Relies on: the background of a line's own rows being its commonest
// colour (backgroundColour), a pixel further off that colour than a plain
// background's own spread (kSameGrey) being part of something drawn, and a
// glyph's pixels so drawn touching each other (8-connected) in every face and
// rendering.
void paintOverNeighbourLines(cv::Mat& bgra, int ownTop, int ownBottom);

}  // namespace ppocr
