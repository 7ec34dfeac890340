#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "platform/ppocr/word_spacing.h"

namespace ppocr {

// Makes "°C" read after a number "℃" where the ink shows the one-character
// sign: the model reads both the same, as their glyphs hardly differ, but
// the "C" of "℃" reaches a row below the digits' baseline (at 13 px and up),
// where the letter "C" stands on it like the digits. (At 12 px the two draw
// alike and the model's reading stays.) `band` is the line's rows, 8-bit
// BGRA, with the same columns as the characters' centres; `fontSize` is in
// pixels.
void settleDegreeSigns(std::vector<PlacedCharacter>& characters,
                       const cv::Mat& band, float fontSize);

}  // namespace ppocr
