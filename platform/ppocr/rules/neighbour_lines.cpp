#include "platform/ppocr/rules/neighbour_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "platform/ppocr/rules/line_ink.h"

namespace ppocr {
namespace {

// A pixel's four bytes, blue first, read as one word: blue is its low byte.
static_assert(std::endian::native == std::endian::little);

// The commonest colour of rows `top` to `bottom` (excluded), as a BGRA
// word.
std::uint32_t commonestColour(const cv::Mat& bgra, int top, int bottom) {
  std::vector<std::uint32_t> colours;
  colours.reserve(std::size_t(bottom - top) * std::size_t(bgra.cols));
  for (int y = top; y < bottom; ++y) {
    const auto* row = bgra.ptr<std::uint32_t>(y);
    colours.insert(colours.end(), row, row + bgra.cols);
  }
  std::sort(colours.begin(), colours.end());
  std::uint32_t commonest = colours.front();
  std::size_t most = 0;
  for (std::size_t i = 0; i < colours.size();) {
    std::size_t j = i;
    while (j < colours.size() && colours[j] == colours[i]) ++j;
    if (j - i > most) {
      most = j - i;
      commonest = colours[i];
    }
    i = j;
  }
  return commonest;
}

// Where pixels lie further off `background` than a plain background's own
// spread: 255 there, 0 elsewhere.
cv::Mat offBackground(const cv::Mat& bgra, std::uint32_t background) {
  const int blue = int(background & 0xff);
  const int green = int((background >> 8) & 0xff);
  const int red = int((background >> 16) & 0xff);
  cv::Mat off(bgra.rows, bgra.cols, CV_8U);
  for (int y = 0; y < bgra.rows; ++y) {
    const std::uint8_t* pixel = bgra.ptr<std::uint8_t>(y);
    std::uint8_t* mark = off.ptr<std::uint8_t>(y);
    for (int x = 0; x < bgra.cols; ++x, pixel += 4) {
      const int distance = std::abs(pixel[0] - blue) +
                           std::abs(pixel[1] - green) +
                           std::abs(pixel[2] - red);
      mark[x] = distance > kSameGrey ? 255 : 0;
    }
  }
  return off;
}

}  // namespace

void paintOverNeighbourLines(cv::Mat& bgra, int ownTop, int ownBottom) {
  ownTop = std::clamp(ownTop, 0, bgra.rows);
  ownBottom = std::clamp(ownBottom, ownTop, bgra.rows);
  if (ownBottom == ownTop || bgra.cols == 0 ||
      (ownTop == 0 && ownBottom == bgra.rows)) {
    return;
  }
  const std::uint32_t background = commonestColour(bgra, ownTop, ownBottom);
  cv::Mat labels;
  const int count = cv::connectedComponents(offBackground(bgra, background),
                                            labels, 8, CV_32S);
  // Which pieces of ink stay: those in the own rows, and those the image's
  // top and bottom rows do not cut. Label 0 is the background itself.
  std::vector<bool> stays(std::size_t(count), true);
  for (const int edge : {0, bgra.rows - 1}) {
    const int* label = labels.ptr<int>(edge);
    for (int x = 0; x < bgra.cols; ++x) stays[std::size_t(label[x])] = false;
  }
  for (int y = ownTop; y < ownBottom; ++y) {
    const int* label = labels.ptr<int>(y);
    for (int x = 0; x < bgra.cols; ++x) stays[std::size_t(label[x])] = true;
  }
  for (int y = 0; y < bgra.rows; ++y) {
    if (y == ownTop) y = ownBottom;  // the own rows are left as they are
    if (y >= bgra.rows) break;
    auto* row = bgra.ptr<std::uint32_t>(y);
    const int* label = labels.ptr<int>(y);
    for (int x = 0; x < bgra.cols; ++x) {
      if (!stays[std::size_t(label[x])]) row[x] = background;
    }
  }
}

}  // namespace ppocr
