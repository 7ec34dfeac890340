#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace ppocr {

// Which columns of `band` (8-bit BGRA rows of a text line) hold part of a
// glyph: their darkest and lightest pixels differ clearly, where plain
// background (white, green or grey) stays within a few levels.
[[nodiscard]] std::vector<bool> inkColumns(const cv::Mat& band);

}  // namespace ppocr
