#include "platform/ppocr/ink_columns.h"

#include <algorithm>
#include <cstdint>

namespace ppocr {
namespace {

constexpr int kInkContrast = 48;  // grey levels

}  // namespace

std::vector<bool> inkColumns(const cv::Mat& band) {
  std::vector<int> darkest(band.cols, 255 * 3);
  std::vector<int> lightest(band.cols, 0);
  for (int y = 0; y < band.rows; ++y) {
    const std::uint8_t* pixel = band.ptr<std::uint8_t>(y);
    for (int x = 0; x < band.cols; ++x, pixel += 4) {
      const int grey = pixel[0] + pixel[1] + pixel[2];
      darkest[x] = std::min(darkest[x], grey);
      lightest[x] = std::max(lightest[x], grey);
    }
  }
  std::vector<bool> ink(band.cols);
  for (int x = 0; x < band.cols; ++x) {
    ink[x] = lightest[x] - darkest[x] >= 3 * kInkContrast;
  }
  return ink;
}

}  // namespace ppocr
