#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "platform/ppocr/word_spacing.h"

namespace ppocr {

// Makes every letter whose capital and small forms draw the same shape
// ("c" "o" "s" "v" "w" "x" "z") read in the case its height shows: a small
// one reaches the x-height, a capital the height of the capitals, about a
// third higher. The line's other letters of a known height (small "a" "e"
// "m" "n" "r" "u", capitals, digits) give the two heights; a line with
// neither keeps the model's reading. A letter whose ink runs into its
// neighbour's is left alone. `band` is the line's rows, 8-bit BGRA, with the
// same columns as the characters' centres; `fontSize` is in pixels.
void settleLetterCase(std::vector<PlacedCharacter>& characters,
                      const cv::Mat& band, float fontSize);

}  // namespace ppocr
