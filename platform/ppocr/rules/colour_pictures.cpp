#include "platform/ppocr/rules/colour_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "platform/ppocr/rules/line_ink.h"

namespace ppocr {
namespace {

// Where the numbers come from: this program's own (PaddleOCR paints
// nothing over), tuned on the benchmark's tuning set, tools/render's chat
// pictures with their emoji and bubble colours.
//
// How far (in RGB levels) a pixel's colour must lie from every blend of
// the background with a grey to count as picture. Blue link text, the most
// colourful text a messenger draws, stays under 50 (the unit tests' link
// row keeps it text).
constexpr float kColourDistance = 64;
// A picture column has at least this share of the rows in colour.
constexpr float kColourRows = 0.15f;
// Pictures are at least this many font sizes wide (emoji about 1.2).
constexpr float kSmallestPicture = 0.3f;
// A picture's colour runs across several pixels of one hue along its rows
// (an emoji's face, a flower's petals). The coloured fringes of subpixel
// text do not: they are a pixel or so wide at any text size, and alternate
// between warm (red ahead) and cool (blue ahead) from one side of a stem to
// the other, so that even where stems stand a pixel or two apart no run of
// one hue grows longer than this.
constexpr int kLongestFringe = 2;
// Their grey rims and shadows reach at most this far beyond the colour.
constexpr float kRim = 0.3f;
// Faint edges of a picture, under the ink threshold, that the model could
// still read as a dot: a column this share of a font size on each side is
// painted over too. Text keeps further off than that from a picture.
constexpr float kEdge = 0.1f;

using Colour = std::array<float, 3>;

// The background's colour (backgroundColour).
Colour backgroundOf(const cv::Mat& bgra) {
  const cv::Vec3b colour = backgroundColour(bgra);
  return {float(colour[0]), float(colour[1]), float(colour[2])};
}

// The colour less its grey part.
Colour chroma(const Colour& colour) {
  const float grey = (colour[0] + colour[1] + colour[2]) / 3;
  return {colour[0] - grey, colour[1] - grey, colour[2] - grey};
}

// The background's chroma, against which a pixel's chroma is measured: a
// blend of the background with a grey has the chroma of the background
// times the background's share.
struct BackgroundChroma {
  explicit BackgroundChroma(const Colour& background)
      : chroma(ppocr::chroma(background)),
        strength(chroma[0] * chroma[0] + chroma[1] * chroma[1] +
                 chroma[2] * chroma[2]) {}

  // The background's share in a pixel of chroma `c`, from 0 to 1; 0 on a
  // grey background, whose chroma says nothing.
  [[nodiscard]] float shareIn(const Colour& c) const {
    if (strength <= 1) {
      return 0;
    }
    return std::clamp(
        (c[0] * chroma[0] + c[1] * chroma[1] + c[2] * chroma[2]) / strength,
        0.0f, 1.0f);
  }

  Colour chroma;
  float strength;
};

}  // namespace

void paintOverColourPictures(cv::Mat& bgra, float fontSize) {
  if (bgra.empty() || fontSize <= 0) {
    return;
  }
  const Colour background = backgroundOf(bgra);
  // Any chroma other than the background's times its share is colour.
  const BackgroundChroma backgroundHue(background);
  const Colour& backgroundChroma = backgroundHue.chroma;
  cv::Mat colour(bgra.rows, bgra.cols, CV_8U, cv::Scalar(0));
  cv::Mat warm(bgra.rows, bgra.cols, CV_8U, cv::Scalar(0));
  cv::Mat cool(bgra.rows, bgra.cols, CV_8U, cv::Scalar(0));
  std::vector<bool> ink(bgra.cols, false);
  for (int y = 0; y < bgra.rows; ++y) {
    const std::uint8_t* pixel = bgra.ptr<std::uint8_t>(y);
    std::uint8_t* coloured = colour.ptr<std::uint8_t>(y);
    std::uint8_t* warmer = warm.ptr<std::uint8_t>(y);
    std::uint8_t* cooler = cool.ptr<std::uint8_t>(y);
    for (int x = 0; x < bgra.cols; ++x, pixel += 4) {
      const Colour value{float(pixel[0]), float(pixel[1]), float(pixel[2])};
      const Colour c = chroma(value);
      const float share = backgroundHue.shareIn(c);
      float distance = 0;
      int difference = 0;
      Colour off{};
      for (int k = 0; k < 3; ++k) {
        off[k] = c[k] - share * backgroundChroma[k];
        distance += off[k] * off[k];
        difference =
            std::max(difference, int(std::abs(value[k] - background[k])));
      }
      if (distance > kColourDistance * kColourDistance) {
        coloured[x] = 255;
        // Channels are in BGRA order: red is the third.
        (off[2] > off[0] ? warmer : cooler)[x] = 255;
      }
      if (difference >= kPictureRimLevels) ink[x] = true;
    }
  }
  // Only the connected regions of colour holding a longer run of one hue
  // count: eroding each hue along the rows by more than a fringe's width
  // leaves nothing of fringes, and something of every picture.
  const cv::Mat run = cv::getStructuringElement(
      cv::MORPH_RECT, cv::Size(kLongestFringe + 1, 1));
  cv::Mat warmCores;
  cv::Mat coolCores;
  cv::erode(warm, warmCores, run);
  cv::erode(cool, coolCores, run);
  const cv::Mat cores = warmCores | coolCores;
  cv::Mat regions;
  const int regionCount = cv::connectedComponents(colour, regions, 8, CV_32S);
  std::vector<bool> picture(std::size_t(regionCount), false);
  for (int y = 0; y < bgra.rows; ++y) {
    const std::uint8_t* solid = cores.ptr<std::uint8_t>(y);
    const int* region = regions.ptr<int>(y);
    for (int x = 0; x < bgra.cols; ++x) {
      if (solid[x] != 0) picture[std::size_t(region[x])] = true;
    }
  }
  std::vector<int> colourRows(bgra.cols, 0);
  for (int y = 0; y < bgra.rows; ++y) {
    const int* region = regions.ptr<int>(y);
    for (int x = 0; x < bgra.cols; ++x) {
      if (region[x] != 0 && picture[std::size_t(region[x])]) ++colourRows[x];
    }
  }
  const int minRows = std::max(2, int(std::ceil(kColourRows * bgra.rows)));
  const int minWidth = std::max(2, int(std::ceil(kSmallestPicture * fontSize)));
  const int rim = int(std::ceil(kRim * fontSize));
  std::vector<bool> paint(bgra.cols, false);
  for (int x = 0; x < bgra.cols;) {
    if (colourRows[x] < minRows) {
      ++x;
      continue;
    }
    // A run of colour columns, over gaps of a column or two.
    int left = x;
    int right = x;
    for (int next = x + 1; next < bgra.cols && next <= right + 3; ++next) {
      if (colourRows[next] >= minRows) right = next;
    }
    x = right + 1;
    if (right - left + 1 < minWidth) {
      continue;
    }
    // With the ink that touches it.
    for (int step = 0; step < rim && left > 0 && ink[left - 1]; ++step) --left;
    for (int step = 0; step < rim && right + 1 < bgra.cols && ink[right + 1];
         ++step) {
      ++right;
    }
    const int edge = int(std::ceil(kEdge * fontSize));
    for (int column = std::max(0, left - edge);
         column <= std::min(bgra.cols - 1, right + edge); ++column) {
      paint[column] = true;
    }
  }
  const cv::Scalar fill(background[0], background[1], background[2], 255);
  for (int x = 0; x < bgra.cols;) {
    if (!paint[x]) {
      ++x;
      continue;
    }
    int end = x;
    while (end < bgra.cols && paint[end]) ++end;
    bgra(cv::Rect(x, 0, end - x, bgra.rows)).setTo(fill);
    x = end;
  }
}

void foldColourFringes(cv::Mat& bgra) {
  if (bgra.empty()) {
    return;
  }
  const BackgroundChroma backgroundHue(backgroundOf(bgra));
  const Colour& backgroundChroma = backgroundHue.chroma;
  for (int y = 0; y < bgra.rows; ++y) {
    std::uint8_t* pixel = bgra.ptr<std::uint8_t>(y);
    for (int x = 0; x < bgra.cols; ++x, pixel += 4) {
      const Colour value{float(pixel[0]), float(pixel[1]), float(pixel[2])};
      const Colour c = chroma(value);
      const float grey = (value[0] + value[1] + value[2]) / 3;
      const float share = backgroundHue.shareIn(c);
      for (int k = 0; k < 3; ++k) {
        pixel[k] =
            cv::saturate_cast<std::uint8_t>(grey + share * backgroundChroma[k]);
      }
    }
  }
}

}  // namespace ppocr
