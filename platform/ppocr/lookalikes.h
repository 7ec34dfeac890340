#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "platform/ppocr/word_spacing.h"

namespace ppocr {

// Makes every dash-like character read on the line ("-", "－", "—", "一")
// the one its ink shows: a level stroke, thin from top to bottom, whose
// length tells them apart. Under 0.55 font sizes it is a hyphen (the model's
// own "-" or "－" stays); from 1.3 up a Chinese dash "——", or two
// ideographs "一一" that touch, where the ink thins at some column of its
// middle and Chinese text stands next to it; in between the
// ideograph "一" (about one font size long) when Chinese text (an
// ideograph, a CJK or full-width mark) stands next to it or to the row of
// such strokes it is part of ("一一切"), else the dash "—" (about 0.8). One
// stroke read as two alike characters is one. `band` is the line's rows,
// 8-bit BGRA, with the same columns as the characters' centres.
void settleDashes(std::vector<PlacedCharacter>& characters, const cv::Mat& band,
                  float fontSize);

// Tells letters and digits of (nearly) the same glyph apart by their
// neighbours: the upright strokes "I", "l" and "1" (among digits a "1",
// next to capitals and no small letter an "I", between small letters an
// "l"), and the rings "O", "o" and "0" (among digits and no letter a "0",
// next to letters and no digit a letter, in the case of the one after it).
void settleLookalikeLetters(std::vector<PlacedCharacter>& characters);

// The text with the degree sign that the model reads before "℃" (which
// already holds one) taken out.
[[nodiscard]] std::string withoutDoubledDegree(std::string text);

}  // namespace ppocr
