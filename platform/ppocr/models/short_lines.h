#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "platform/ppocr/models/text_line.h"

namespace ppocr {

// Glyphs of one line follow on within this share of its height: the
// detector grows a box over ink columns that follow within it, and a short
// line's glyphs are gathered so. This program's own, set on tools/render's
// chat pictures.
inline constexpr float kInkFollowsWithin = 0.3f;

// The detection model finds no line of one or two glyphs made of thin
// level or slanted strokes ("——", "一。", "✔", "～", even "山"), which is
// how a wrapped message often ends: the last line of a bubble, under a
// line the detector did find. Under each of `boxes` of `bgra` (8-bit BGRA)
// this looks for such a line and adds a box for it, as high as the box
// above:
// a run of ink rows apart from that box's by blank rows and ending in blank
// rows above a line's height, whose ink starts where the lines above start
// (the left edge of the column of boxes the box stands in) and ends well
// inside that box's width, on the background of the box above, where no
// box lies yet. The lines of `boxes`, in their order, and then the short
// lines found, each with the box it was found under. A short line is read
// like any other (after the start of the line above), so that noise read
// from it is dropped by the reading's confidence.
//
// Relies on: chat text standing in one left-aligned column inside its
// bubble, one line under the other at one pitch, on one background; what
// is drawn in a face is no matter, since only where the ink lies is read.
[[nodiscard]] std::vector<TextLine> withShortLinesBelow(
    const cv::Mat& bgra, const std::vector<cv::Rect2f>& boxes);

}  // namespace ppocr
