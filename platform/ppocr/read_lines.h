#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "platform/ppocr/models/line_reader.h"
#include "platform/ppocr/models/text_line.h"
#include "platform/ppocr/rules/line_ink.h"

namespace ppocr {

// A view of `image`'s pixels as an 8-bit BGRA matrix; nothing is copied.
// OpenCV's Mat wants a mutable pointer, but the detector and the line
// reading only read through it.
[[nodiscard]] cv::Mat pixelsOf(const platform::Image& image);

// Lines are stretched across by this factor before the model reads them:
// it gives one output step to every 8 pixels, which at the line's own
// proportions is too few for runs of narrow glyphs ("ll", "//", "ss"),
// whose repeats then merge into one character.
inline constexpr double kStretch = 1.3;
// Lines whose ink shows narrow glyphs that may have merged are read again
// stretched this much, and that reading is kept if it only puts back
// repeated characters. (Stretching every line this much costs time and
// makes other errors.)
inline constexpr double kCloserStretch = 2.0;

// One line to read: the box's rows with a margin above and below and room
// on both sides, its emoji painted over and, where its text is drawn
// without antialiasing, blurred a little for the model; and the ink of the
// box's own rows over the same columns, as drawn, and those rows' pixels.
struct LineImage {
  cv::Mat pixels;
  LineInk ink;
  float boxHeight = 0;
  cv::Mat band;
};

// The line of `box` of `bgra` as the model reads it; no pixels when the
// box lies outside the image. The ink is summed over the box's rows, or
// over `inkRows` (first and last, fractions of a pixel) where the boxes
// of neighbouring lines overlap it (ownRows).
[[nodiscard]] LineImage lineImageOf(
    const cv::Mat& bgra, const cv::Rect2f& box,
    std::optional<std::pair<float, float>> inkRows = std::nullopt);

// The rows of boxes[i] that are its line's own: where the box of a line
// above or below overlaps it (lines set close together, in a face whose
// lines stand less than a box height apart), the rows they share are
// split between the two at the middle, so that the rules do not take the
// other line's ascenders or descenders for ink of this one.
[[nodiscard]] std::pair<float, float> ownRows(
    const std::vector<cv::Rect2f>& boxes, std::size_t i);

// Lines read with a mean character probability below this are noise
// (icons, picture edges) rather than text. PaddleOCR drops them the same
// way, with its drop_score of 0.5.
inline constexpr float kMinConfidence = 0.5f;

struct ReadLine {
  std::string text;
  float confidence = 0;  // mean probability of the characters read
};

// The text of each line of `bgra` (8-bit BGRA, boxes in its pixels), in the
// order given: each line is cut out with a margin, its emoji painted over,
// read by `reader`, and settled by the rules (rules/line_rules.h) from the
// ink of the box's own rows (ownRows). A short line found from the ink
// under the line above is read after the start of that line (TextLine), and
// so is a short line the model reads alone with less than kMinConfidence,
// where that reading is surer. A line whose ink shows narrow glyphs that
// may have merged is read once more, stretched further, and that reading
// kept if it only puts back repeated characters. The lines are read on
// several threads; a failure on any is rethrown.
[[nodiscard]] std::vector<ReadLine> readLines(
    const LineReader& reader, const cv::Mat& bgra,
    const std::vector<TextLine>& lines);

}  // namespace ppocr
