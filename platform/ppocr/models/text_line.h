#pragma once

#include <opencv2/core.hpp>
#include <optional>

namespace ppocr {

// A line of text found in a picture: its box (in the picture's pixels,
// origin top-left), the box of the line above it in its column if there is
// one, and whether the detection model left it out and it was found from
// the ink under that line (withShortLinesBelow). The recognition model
// reads a line of a lone dash or check mark as stray strokes, or as
// nothing; read after the start of the line above, in the same face and
// size, it reads it as text.
struct TextLine {
  cv::Rect2f box;
  std::optional<cv::Rect2f> lineAbove;
  bool foundUnderLineAbove = false;
};

}  // namespace ppocr
