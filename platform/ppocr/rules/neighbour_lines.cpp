#include "platform/ppocr/rules/neighbour_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "platform/ppocr/rules/line_ink.h"

namespace ppocr {
namespace {

// Where pixels lie further off `background` than a plain background's own
// spread: 255 there, 0 elsewhere.
cv::Mat offBackground(const cv::Mat& bgra, const cv::Vec3b& background) {
  cv::Mat off(bgra.rows, bgra.cols, CV_8U);
  for (int y = 0; y < bgra.rows; ++y) {
    const std::uint8_t* pixel = bgra.ptr<std::uint8_t>(y);
    std::uint8_t* mark = off.ptr<std::uint8_t>(y);
    for (int x = 0; x < bgra.cols; ++x, pixel += 4) {
      const int distance = std::abs(pixel[0] - background[0]) +
                           std::abs(pixel[1] - background[1]) +
                           std::abs(pixel[2] - background[2]);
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
  const cv::Vec3b background =
      backgroundColour(bgra.rowRange(ownTop, ownBottom));
  const cv::Vec4b painted(background[0], background[1], background[2], 255);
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
    auto* row = bgra.ptr<cv::Vec4b>(y);
    const int* label = labels.ptr<int>(y);
    for (int x = 0; x < bgra.cols; ++x) {
      if (!stays[std::size_t(label[x])]) row[x] = painted;
    }
  }
}

}  // namespace ppocr
