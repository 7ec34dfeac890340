#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace ppocr {

// The detector sometimes cuts one line in two at a wide gap (after
// full-width punctuation and a space, between a name and a number, around
// a glyph or emoji it left out). Boxes of `bgra` (8-bit BGRA) that share
// most of their height and lie at most the taller one's height apart, or up to
// three where they are of like height (the lower at least 0.6 of the
// taller) and one background lies under both and between them, are pieces
// of one line and become one box, so that each line is one observation.
//
// Relies on: chat text standing in one column inside its bubble, so that
// two boxes side by side on one background are one line; another bubble
// or panel beside it has a background of its own.
void mergePiecesOfLines(const cv::Mat& bgra, std::vector<cv::Rect2f>& boxes);

}  // namespace ppocr
