#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "platform/ppocr/word_spacing.h"

namespace ppocr {

// Whether the ink of the line shows more narrow glyphs than were read: the
// model gives one output step to every few pixels, and two narrow glyphs in
// a row ("!!", "ll", "//", "..") can fall into steps that CTC decoding
// merges into one character. Between the midpoints to its neighbours, a
// narrow character ("!", ".", "l", "i", "/", ...) has one run of ink; two
// or more there mean a glyph went unread. `band` is the line's rows, 8-bit
// BGRA, with the same columns as the centres; `fontSize` in pixels.
[[nodiscard]] bool mayHaveMergedRepeats(
    const std::vector<PlacedCharacter>& characters, const cv::Mat& band,
    float fontSize);

// Whether `closer`, a second reading of a line at a larger scale, differs
// from the first reading `first` only by ASCII characters that repeat the
// one before them (spaces aside): then it has put back merged repeats and
// nothing else, and is the better reading.
[[nodiscard]] bool onlyRepeatsAdded(const std::string& first,
                                    const std::string& closer);

// Puts back the second of two exclamation marks that the model read as one
// even at the larger scale: where the ink under an "!" (between the
// midpoints to its neighbours) is two thin runs of the same height, each
// with the blank between bar and dot in its lower half, both are "!".
// (An "l", "I", "1" or "i" beside it has no such blank there, or another
// height.) `band` and `fontSize` as above.
void restoreDoubledExclamations(std::vector<PlacedCharacter>& characters,
                                const cv::Mat& band, float fontSize);

}  // namespace ppocr
