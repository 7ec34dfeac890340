#include "platform/ppocr/models/text_detector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "platform/ppocr/models/line_pieces.h"
#include "platform/ppocr/models/short_lines.h"
#include "platform/ppocr/rules/line_ink.h"

namespace ppocr {
namespace {

// DB post-processing parameters, PaddleOCR's defaults (det_db_thresh,
// det_db_unclip_ratio, and DBPostProcess's min_size and max_candidates)
// but for the box score: the model gives a line of light grey small text
// made mostly of thin level strokes (a sender's name "林一一") a mean
// probability between 0.5 and PaddleOCR's 0.6 (det_db_box_thresh), and
// faint pieces of a line in AR PL UMing's light strokes (an ellipsis and
// the words after it, a closing quotation mark and the digits after it)
// less than 0.5. On the benchmark's tuning set, which draws text in
// several faces, 0.4 finds those pieces, so that their line is one box, and
// adds no box that is not text; 0.3 finds the same.
constexpr float kPixelThreshold = 0.3f;  // probability that marks text
constexpr double kMinBoxScore = 0.4;     // mean probability inside a box
constexpr double kUnclipRatio = 1.5;     // growth of the shrunk regions
constexpr float kMinSide = 3;            // shorter side of a kept box, px
constexpr std::size_t kMaxCandidates = 1000;
// Boxes whose tops lie within this many pixels of each other stand on one
// visual line and are read left to right: PaddleOCR's sorted_boxes
// tolerance.
constexpr float kSameRowTolerance = 10;

// The network halves the image five times, so its sides must be multiples
// of 32. Screenshots are read at their own size (at three quarters, small
// chat text lost characters and word spaces); only very large images are
// scaled down, to keep time and memory bounded. (PaddleOCR scales down
// any image over 960 pixels, its det_limit_side_len; 2560 is this
// program's own bound.)
constexpr int kStride = 32;
constexpr int kMaxSide = 2560;

// ImageNet normalization, applied to the channels in memory order (blue,
// green, red), as the model was trained with OpenCV's BGR images.
constexpr std::array<float, 3> kMean = {0.485f, 0.456f, 0.406f};
constexpr std::array<float, 3> kStdDev = {0.229f, 0.224f, 0.225f};

int roundUp(int value, int multiple) {
  return (value + multiple - 1) / multiple * multiple;
}

// Mean probability inside the polygon `points`.
double boxScore(const cv::Mat& probability,
                const std::array<cv::Point2f, 4>& points) {
  float minX = points[0].x, maxX = points[0].x;
  float minY = points[0].y, maxY = points[0].y;
  for (const auto& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int left = std::clamp(int(std::floor(minX)), 0, probability.cols - 1);
  const int right = std::clamp(int(std::ceil(maxX)), 0, probability.cols - 1);
  const int top = std::clamp(int(std::floor(minY)), 0, probability.rows - 1);
  const int bottom = std::clamp(int(std::ceil(maxY)), 0, probability.rows - 1);
  cv::Mat mask = cv::Mat::zeros(bottom - top + 1, right - left + 1, CV_8UC1);
  std::array<cv::Point, 4> shifted;
  for (std::size_t i = 0; i < points.size(); ++i) {
    shifted[i] = cv::Point(int(std::lround(points[i].x)) - left,
                           int(std::lround(points[i].y)) - top);
  }
  cv::fillConvexPoly(mask, shifted.data(), int(shifted.size()), cv::Scalar(1));
  return cv::mean(probability(cv::Rect(left, top, mask.cols, mask.rows)),
                  mask)[0];
}

// The detection model gives thin level strokes (dashes, the ideograph
// "一") little probability, so a box can stop short of a line's last
// glyphs or split a line at a dash, and the box of a line that is mostly
// such strokes ("林一一") can be lower than its glyphs. Each box is grown
// up and down over rows of ink that go on from its own first and last
// rows (by at most this share of its height), then left and right over ink
// columns of its rows that follow on within kInkFollowsWithin of its
// height and right over a row of dots after them (endOfDotRow), so that
// the line reader gets all of the line, and its true height. The share is
// this program's own, set on tools/render's chat pictures.
constexpr float kMostRowsGrown = 0.5f;

// Grows `box` over rows of ink that go on from its first or last row, up
// to rows `above` and `below` (excluded; where the neighbouring lines'
// boxes begin).
void growOverInkRows(const cv::Mat& bgra, cv::Rect2f& box, int above,
                     int below) {
  const int left = std::clamp(int(std::floor(box.x)), 0, bgra.cols - 1);
  const int right =
      std::clamp(int(std::ceil(box.x + box.width)), left + 1, bgra.cols);
  const int top = std::clamp(int(std::lround(box.y)), 0, bgra.rows - 1);
  const int bottom =
      std::clamp(int(std::lround(box.y + box.height)), top + 1, bgra.rows);
  const int most = int(kMostRowsGrown * box.height);
  // Each row is scanned once: growth goes on only from a row with ink.
  int newTop = top;
  if (rowHasInk(bgra, top, left, right)) {
    while (newTop > above + 1 && top - newTop < most &&
           rowHasInk(bgra, newTop - 1, left, right)) {
      --newTop;
    }
  }
  int newBottom = bottom;
  if (rowHasInk(bgra, bottom - 1, left, right)) {
    while (newBottom < std::min(below, bgra.rows) &&
           newBottom - bottom < most &&
           rowHasInk(bgra, newBottom, left, right)) {
      ++newBottom;
    }
  }
  if (newTop < top) {
    box.height += box.y - float(newTop);
    box.y = float(newTop);
  }
  if (newBottom > bottom) {
    box.height = float(newBottom) - box.y;
  }
}

// A row of full stops goes on past a blank wider than the one glyphs of a
// line leave between them: AR PL UMing sets its full stops half a font
// size apart, 4 to 5 blank columns at 12 px against kInkFollowsWithin's 3
// in its box. A dot is ink at most this share of the box height wide and
// high, all in the lower half of the box's rows, at most kMostDotGap
// heights after the ink before it, and clear of the box's last row. This
// program's own.
constexpr float kMostDotSide = 0.25f;
constexpr float kMostDotGap = 0.6f;

// The last column of the row of dots that goes on after column `right` of
// `ink` (the columns of rows `top` to `bottom`, excluded, of `bgra`), or
// `right` where no dot follows.
int endOfDotRow(const cv::Mat& bgra, const std::vector<bool>& ink, int top,
                int bottom, int right) {
  const int height = bottom - top;
  const int mostSide = std::max(1, int(kMostDotSide * float(height)));
  const int mostGap = int(kMostDotGap * float(height));
  const int size = int(ink.size());
  for (;;) {
    int left = right + 1;
    while (left < size && left - right <= mostGap && !ink[left]) ++left;
    if (left >= size || left - right > mostGap) return right;
    int end = left;
    while (end + 1 < size && ink[end + 1]) ++end;
    if (end - left + 1 > mostSide) return right;
    int first = -1;
    int last = -1;
    // With the blank column on either side: a row's ink is told by its
    // contrast, which a dot's own pixels alone do not have.
    for (int y = top; y < bottom; ++y) {
      if (rowHasInk(bgra, y, left - 1, std::min(end + 2, size))) {
        if (first < 0) first = y;
        last = y;
      }
    }
    // Ink that reaches the box's last row goes on below it: the top of a
    // glyph of the line underneath, not a dot.
    if (first < 0 || last - first + 1 > mostSide ||
        2 * (first - top) < height || last >= bottom - 1) {
      return right;
    }
    right = end;
  }
}

void growOverInk(const cv::Mat& bgra, std::vector<cv::Rect2f>& boxes) {
  // A box grows up and down no further than the boxes found beside it
  // above and below, so that two close lines stay two.
  const std::vector<cv::Rect2f> found = boxes;
  for (cv::Rect2f& box : boxes) {
    const float middle = box.y + box.height / 2;
    int above = -1;
    int below = bgra.rows;
    for (const cv::Rect2f& other : found) {
      if (other.x >= box.br().x || other.br().x <= box.x || other == box) {
        continue;
      }
      if (other.y + other.height / 2 < middle) {
        above = std::max(above, int(std::ceil(other.br().y)) - 1);
      } else if (other.y + other.height / 2 > middle) {
        below = std::min(below, int(std::floor(other.y)));
      }
    }
    growOverInkRows(bgra, box, above, below);
    const int top = std::clamp(int(std::lround(box.y)), 0, bgra.rows - 1);
    const int bottom =
        std::clamp(int(std::lround(box.y + box.height)), top + 1, bgra.rows);
    const int maxGap = std::max(1, int(kInkFollowsWithin * box.height));
    const int boxLeft = std::clamp(int(std::floor(box.x)), 0, bgra.cols - 1);
    const int boxRight = std::clamp(int(std::ceil(box.x + box.width)) - 1,
                                    boxLeft, bgra.cols - 1);
    // Ink as faint as the box's own text: the thin level strokes of a
    // light grey name ("林一一") lie closer to the background than
    // kInkContrast, and the model gives them no box.
    const std::vector<bool> ink = inkColumns(
        bgra(cv::Rect(0, top, bgra.cols, bottom - top)), boxLeft, boxRight);
    // The blank from the box's last (first) ink to its edge counts: the
    // box reaches a little beyond the glyphs.
    int right = boxRight;
    while (right > boxLeft && !ink[right]) --right;
    if (ink[right]) {
      for (int x = right + 1, gap = 0; x < bgra.cols && gap <= maxGap; ++x) {
        gap = ink[x] ? 0 : gap + 1;
        if (ink[x]) right = x;
      }
      right = endOfDotRow(bgra, ink, top, bottom, right);
    }
    int left = boxLeft;
    while (left < boxRight && !ink[left]) ++left;
    if (ink[left]) {
      for (int x = left - 1, gap = 0; x >= 0 && gap <= maxGap; --x) {
        gap = ink[x] ? 0 : gap + 1;
        if (ink[x]) left = x;
      }
    }
    box.width = std::max(box.x + box.width, float(right + 1)) -
                std::min(box.x, float(left));
    box.x = std::min(box.x, float(left));
  }
}

}  // namespace

std::vector<TextLine> TextDetector::detect(const cv::Mat& bgra) {
  if (bgra.empty()) {
    return {};
  }
  const double scale =
      std::min(1.0, double(kMaxSide) / std::max(bgra.cols, bgra.rows));
  cv::Mat scaled = bgra;
  if (scale < 1.0) {
    cv::resize(bgra, scaled, cv::Size(), scale, scale, cv::INTER_AREA);
  }
  // The image sits at the top-left of a canvas padded to the stride; the
  // padding holds the normalized value 0 (a mid grey), which the model
  // reads as background.
  const int width = roundUp(scaled.cols, kStride);
  const int height = roundUp(scaled.rows, kStride);
  const std::size_t plane = std::size_t(width) * height;
  input_.assign(3 * plane, 0.0f);
  for (int y = 0; y < scaled.rows; ++y) {
    const std::uint8_t* pixel = scaled.ptr<std::uint8_t>(y);
    float* out = input_.data() + std::size_t(y) * width;
    for (int x = 0; x < scaled.cols; ++x, pixel += 4) {
      for (std::size_t c = 0; c < 3; ++c) {
        out[c * plane + x] = (pixel[c] / 255.0f - kMean[c]) / kStdDev[c];
      }
    }
  }
  const std::array<std::int64_t, 4> shape = {1, 3, height, width};
  Ort::Value output = model_.run(input_, shape);

  // Probability map of the image's own part, without the padding.
  const cv::Mat map(height, width, CV_32FC1,
                    output.GetTensorMutableData<float>());
  const cv::Mat probability = map(cv::Rect(0, 0, scaled.cols, scaled.rows));
  cv::Mat bitmap;
  cv::compare(probability, kPixelThreshold, bitmap, cv::CMP_GT);
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(bitmap, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);

  std::vector<cv::Rect2f> boxes;
  const float toOriginal = float(1.0 / scale);
  for (std::size_t i = 0; i < std::min(contours.size(), kMaxCandidates); ++i) {
    const cv::RotatedRect region = cv::minAreaRect(contours[i]);
    if (std::min(region.size.width, region.size.height) < kMinSide) {
      continue;
    }
    std::array<cv::Point2f, 4> corners;
    region.points(corners.data());
    if (boxScore(probability, corners) < kMinBoxScore) {
      continue;
    }
    // Growing a rectangle outward by d on every side (the polygon offset
    // of DB's unclip) gives the rectangle d larger on each side.
    const double area = double(region.size.width) * region.size.height;
    const double perimeter = 2.0 * (region.size.width + region.size.height);
    const float grow = float(area * kUnclipRatio / perimeter);
    const cv::RotatedRect grown(
        region.center,
        cv::Size2f(region.size.width + 2 * grow, region.size.height + 2 * grow),
        region.angle);
    if (std::min(grown.size.width, grown.size.height) < kMinSide + 2) {
      continue;
    }
    cv::Rect2f bounds = grown.boundingRect2f();
    bounds = cv::Rect2f(bounds.x * toOriginal, bounds.y * toOriginal,
                        bounds.width * toOriginal, bounds.height * toOriginal);
    bounds &= cv::Rect2f(0, 0, float(bgra.cols), float(bgra.rows));
    if (bounds.width >= 1 && bounds.height >= 1) {
      boxes.push_back(bounds);
    }
  }

  growOverInk(bgra, boxes);
  mergePiecesOfLines(bgra, boxes);
  std::vector<TextLine> lines = withShortLinesBelow(bgra, boxes);

  // Reading order: by top edge, then boxes whose tops lie within a few
  // pixels of each other (one visual line) from left to right.
  std::sort(lines.begin(), lines.end(),
            [](const TextLine& a, const TextLine& b) {
              return a.box.y != b.box.y ? a.box.y < b.box.y : a.box.x < b.box.x;
            });
  for (std::size_t i = 1; i < lines.size(); ++i) {
    for (std::size_t j = i;
         j > 0 &&
         std::abs(lines[j].box.y - lines[j - 1].box.y) < kSameRowTolerance &&
         lines[j].box.x < lines[j - 1].box.x;
         --j) {
      std::swap(lines[j], lines[j - 1]);
    }
  }
  return lines;
}

}  // namespace ppocr
