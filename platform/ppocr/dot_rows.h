#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "platform/ppocr/word_spacing.h"

namespace ppocr {

// Makes every row of dots at mid height that was read as dots ("..",
// "……", "·…", "……."), an ellipsis: one "…" for every three dots its ink
// shows. The model reads the Chinese ellipsis "……" (six dots at the middle
// of the text's height, three to each "…") poorly, as too few or too many
// dots or full stops. Each dot is a small blob of ink of its own, and all
// stand at one height; a row of two or more between the neighbouring
// glyphs is counted. Dots on the baseline are left as read: full stops, or
// an ellipsis drawn in a Latin font, whose dots sit there too. `band` is
// the line's rows, 8-bit BGRA, with the same columns as the characters'
// centres; `fontSize` is in pixels.
void settleDotRows(std::vector<PlacedCharacter>& characters,
                   const cv::Mat& band, float fontSize);

}  // namespace ppocr
