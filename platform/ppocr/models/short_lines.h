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
// level or slanted strokes ("——", "一。", "✔", "～"), which is how a
// wrapped message often ends: the last line of a bubble, under a line the
// detector did find. Under each of `boxes` of `bgra` (8-bit BGRA) this
// looks for such a line: a run of ink rows apart from the box's by blank
// rows and followed by blank rows, no higher than a line, whose ink starts
// where the lines above start (the left edge of the column of boxes the box
// stands in), ends well short of the box's right end, and lies on the box's
// background, where no box lies yet. Its box is as high as the box above,
// centred on the ink but not reaching above that box's foot.
//
// Which line stands above which, and where a short line is looked for, is
// told by the boxes of their own ink: a box the detection model drew over
// the top of a short line under it counts as ending at the blank row
// between the two, and is cut there where a short line is found under it.
//
// Returns the lines of `boxes`, in their order, each with the line above it
// in its column if any, and then the short lines found, each with the box
// it was found under. The line reader reads a short line after the start of
// the line above, and noise read there is dropped by the reading's
// confidence like any other.
//
// Relies on: chat text standing in one left-aligned column inside its
// bubble, one line under the other, on one background; what is drawn in a
// face is no matter, since only where the ink lies is read.
[[nodiscard]] std::vector<TextLine> withShortLinesBelow(
    const cv::Mat& bgra, const std::vector<cv::Rect2f>& boxes);

}  // namespace ppocr
