#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace ppocr {

// A character read from a line, with where the recognizer saw it.
struct PlacedCharacter {
  std::string text;
  float center = 0;  // x in pixels of the line's image
};

// The characters joined into the line's text, with a space put back between
// two Latin characters (letters, digits, ASCII punctuation) that stand a
// word space apart on the line. The recognition model often runs English
// words together; the blank columns between them in `band` (rows across the
// middle of the line, 8-bit BGRA, same columns as the centers) show where
// the spaces were. Gaps of at least `minGap` pixels count as word spaces.
[[nodiscard]] std::string joinWithWordSpaces(
    const std::vector<PlacedCharacter>& characters, const cv::Mat& band,
    float minGap);

}  // namespace ppocr
