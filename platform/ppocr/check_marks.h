#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "platform/ppocr/word_spacing.h"

namespace ppocr {

// Puts back the heavy check mark "✔", which the model does not know: it
// reads it as "√" or "v", or at the end of a line not at all. Its ink is
// about as wide as it is high, and low: about half a font size, where "√"
// stands a whole font size high and "v" is narrower than it is high. A
// character read as "√" or "v" on such ink of its own, and such ink after
// the line's last character that nothing was read on, become "✔". `band`
// is the line's rows, 8-bit BGRA, with the same columns as the characters'
// centres; `fontSize` is in pixels.
void settleCheckMarks(std::vector<PlacedCharacter>& characters,
                      const cv::Mat& band, float fontSize);

}  // namespace ppocr
