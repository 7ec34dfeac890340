#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace ppocr {

// A character read from a line, with where the recognizer saw it.
struct PlacedCharacter {
  std::string text;
  float center = 0;  // x in pixels of the line's image
  // The highest probability the model gave the space at the steps between
  // this character and the one before it.
  float spaceBefore = 0;
};

// The characters joined into the line's text, with a space put back between
// two Latin characters (letters, digits, ASCII punctuation) that stand a
// word space apart on the line, and between a Chinese character and a Latin
// one where the model all but read a space. The recognition model often runs
// English words together although it gives the space a small probability there;
// that probability, and the blank columns between the characters in `band`
// (the line's rows, 8-bit BGRA, same columns as the centers), show where
// the spaces were. Blank gaps of at least `minGap` pixels can be spaces.
[[nodiscard]] std::string joinWithWordSpaces(
    const std::vector<PlacedCharacter>& characters, const cv::Mat& band,
    float minGap);

// The text with a lone "l" or "|" (no Latin letter or digit on either side)
// turned into "I": the model reads the English pronoun, a single upright
// stroke in sans-serif fonts, as one of those, and neither stands alone in
// chat text.
[[nodiscard]] std::string restoreLonePronoun(std::string text);

}  // namespace ppocr
