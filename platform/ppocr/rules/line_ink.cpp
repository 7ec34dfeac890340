#include "platform/ppocr/rules/line_ink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <opencv2/imgproc.hpp>
#include <utility>

#include "platform/ppocr/rules/median.h"

namespace ppocr {
namespace {

constexpr int kGreyLevels = 3 * 255 + 1;

// The grey (B+G+R) of every pixel of `bgra`, 16-bit.
cv::Mat greysOf(const cv::Mat& bgra) {
  cv::Mat greys(bgra.rows, bgra.cols, CV_16U);
  for (int y = 0; y < bgra.rows; ++y) {
    const std::uint8_t* pixel = bgra.ptr<std::uint8_t>(y);
    std::uint16_t* grey = greys.ptr<std::uint16_t>(y);
    for (int x = 0; x < bgra.cols; ++x, pixel += 4) {
      grey[x] = std::uint16_t(pixel[0] + pixel[1] + pixel[2]);
    }
  }
  return greys;
}

// For every column of `greys`, its lightest grey less its darkest.
std::vector<int> columnContrasts(const cv::Mat& greys) {
  cv::Mat darkest;
  cv::Mat lightest;
  cv::reduce(greys, darkest, 0, cv::REDUCE_MIN);
  cv::reduce(greys, lightest, 0, cv::REDUCE_MAX);
  std::vector<int> contrasts(greys.cols);
  for (int x = 0; x < greys.cols; ++x) {
    contrasts[x] = lightest.at<std::uint16_t>(x) - darkest.at<std::uint16_t>(x);
  }
  return contrasts;
}

// The greatest of `contrasts` from `left` to `right` (excluded); 0 for
// none.
int strongestOf(const std::vector<int>& contrasts, int left, int right) {
  return left < right ? *std::max_element(contrasts.begin() + left,
                                          contrasts.begin() + right)
                      : 0;
}

// Which of the columns of `contrasts` reach `contrast`.
std::vector<bool> columnsOver(const std::vector<int>& contrasts, int contrast) {
  std::vector<bool> ink(contrasts.size());
  for (std::size_t x = 0; x < contrasts.size(); ++x) {
    ink[x] = contrasts[x] >= contrast;
  }
  return ink;
}

// The commonest grey of `greys`; the darkest of equally common ones.
int commonestGrey(const cv::Mat& greys) {
  const int channel = 0;
  const int bins = kGreyLevels;
  const float range[] = {0, float(kGreyLevels)};
  const float* ranges[] = {range};
  cv::Mat histogram;
  cv::calcHist(&greys, 1, &channel, cv::Mat(), histogram, 1, &bins, ranges);
  const float* counts = histogram.ptr<float>();
  return int(std::max_element(counts, counts + kGreyLevels) - counts);
}

}  // namespace

LineInk::LineInk(const cv::Mat& band, std::optional<int> background) {
  if (band.empty()) {
    return;
  }
  const cv::Mat greys = greysOf(band);
  contrasts_ = columnContrasts(greys);
  inkContrast_ =
      inkContrastFor(strongestOf(contrasts_, 0, int(contrasts_.size())));
  columns_ = columnsOver(contrasts_, inkContrast_);
  background_ = background ? *background : commonestGrey(greys);
  cv::absdiff(greys, cv::Scalar(background_), distance_);
  mask_ = distance_ >= inkContrast_;
  rows_.resize(columns_.size());
  for (int y = 0; y < mask_.rows; ++y) {
    const std::uint8_t* ink = mask_.ptr<std::uint8_t>(y);
    for (int x = 0; x < mask_.cols; ++x) {
      if (ink[x] != 0) {
        if (rows_[x].top < 0) rows_[x].top = y;
        rows_[x].bottom = y;
      }
    }
  }
  text_ = extentWithinLine({0, width() - 1});
}

std::vector<InkRun> LineInk::marksOf(const InkRun& run) const {
  int strongest = 0;
  for (int x = run.left; x <= run.right; ++x) {
    strongest = std::max(strongest, contrasts_[x]);
  }
  std::vector<InkRun> marks;
  for (int x = run.left; x <= run.right; ++x) {
    if (contrasts_[x] * 2 < strongest) continue;
    if (!marks.empty() && marks.back().right == x - 1) {
      marks.back().right = x;
    } else {
      marks.push_back({x, x});
    }
  }
  if (marks.size() < 2) return {run};
  return marks;
}

std::optional<InkRows> LineInk::extent(const InkRun& run) const {
  std::optional<InkRows> extent;
  for (int x = run.left; x <= run.right; ++x) {
    if (rows_[x].top < 0) continue;
    if (!extent) {
      extent = rows_[x];
      continue;
    }
    extent->top = std::min(extent->top, rows_[x].top);
    extent->bottom = std::max(extent->bottom, rows_[x].bottom);
  }
  return extent;
}

std::optional<InkRows> LineInk::extentWithinLine(const InkRun& run) const {
  const std::vector<bool> rows = rowsWithInk(run);
  const auto first = std::find(rows.begin(), rows.end(), true);
  if (first == rows.end()) return std::nullopt;
  const auto last = std::find(rows.rbegin(), rows.rend(), true);
  int top = int(first - rows.begin());
  int bottom = int(rows.rend() - last) - 1;
  if (top == 0) {  // ink from the band's first row: the next piece's top
    const auto next =
        std::find(std::find(rows.begin(), rows.end(), false), rows.end(), true);
    if (next != rows.end()) top = int(next - rows.begin());
  }
  if (bottom == int(rows.size()) - 1) {
    const auto next = std::find(std::find(rows.rbegin(), rows.rend(), false),
                                rows.rend(), true);
    if (next != rows.rend()) bottom = int(rows.rend() - next) - 1;
  }
  if (bottom < top) return std::nullopt;  // a piece at either edge alone
  return InkRows{top, bottom};
}

std::optional<float> LineInk::centreRow(const InkRun& run) const {
  const InkRun inBand{std::max(0, run.left), std::min(run.right, width() - 1)};
  if (inBand.right < inBand.left) return std::nullopt;
  const std::optional<InkRows> rows = extent(inBand);
  if (!rows) return std::nullopt;
  const int top = std::max(0, rows->top - 1);
  const int bottom = std::min(height() - 1, rows->bottom + 1);
  double weight = 0;
  double moment = 0;
  for (int y = top; y <= bottom; ++y) {
    const std::uint16_t* distance = distance_.ptr<std::uint16_t>(y);
    for (int x = inBand.left; x <= inBand.right; ++x) {
      weight += distance[x];
      moment += double(distance[x]) * y;
    }
  }
  return float(moment / weight);
}

std::vector<bool> LineInk::rowsWithInk(const InkRun& run) const {
  std::vector<bool> filled(mask_.rows, false);
  const int left = std::max(0, run.left);
  const int right = std::min(run.right, mask_.cols - 1);
  if (right < left) {
    return filled;
  }
  cv::Mat any;
  cv::reduce(mask_(cv::Rect(left, 0, right - left + 1, mask_.rows)), any, 1,
             cv::REDUCE_MAX);
  for (int y = 0; y < mask_.rows; ++y) {
    filled[y] = any.at<std::uint8_t>(y) != 0;
  }
  return filled;
}

int LineInk::strokesAcross(int y, const InkRun& run) const {
  if (y < 0 || y >= mask_.rows) return 0;
  const std::uint8_t* row = mask_.ptr<std::uint8_t>(y);
  int strokes = 0;
  bool inStroke = false;
  for (int x = std::max(0, run.left); x <= std::min(run.right, mask_.cols - 1);
       ++x) {
    const bool ink = row[x] != 0;
    if (ink && !inStroke) ++strokes;
    inStroke = ink;
  }
  return strokes;
}

int LineInk::inkWeight(int x) const {
  if (x < 0 || x >= distance_.cols) return 0;
  int weight = 0;
  for (int y = 0; y < distance_.rows; ++y) {
    weight += distance_.ptr<std::uint16_t>(y)[x];
  }
  return weight;
}

std::optional<float> LineInk::strokeThickness(int left, int right) const {
  left = std::max(0, left);
  right = std::min(right, mask_.cols - 1);
  std::vector<int> lengths;
  for (int y = 0; y < mask_.rows; ++y) {
    const std::uint8_t* row = mask_.ptr<std::uint8_t>(y);
    int length = 0;
    for (int x = left; x <= right + 1; ++x) {
      if (x <= right && row[x] != 0) {
        ++length;
      } else if (length > 0) {
        lengths.push_back(length);
        length = 0;
      }
    }
  }
  if (lengths.empty()) return std::nullopt;
  return float(upperMedian(std::move(lengths)));
}

int backgroundGrey(const cv::Mat& region) {
  return region.empty() ? 0 : commonestGrey(greysOf(region));
}

cv::Vec3b backgroundColour(const cv::Mat& region) {
  std::array<std::array<int, 256>, 3> histograms{};
  for (int y = 0; y < region.rows; ++y) {
    const std::uint8_t* pixel = region.ptr<std::uint8_t>(y);
    for (int x = 0; x < region.cols; ++x, pixel += 4) {
      for (int c = 0; c < 3; ++c) ++histograms[std::size_t(c)][pixel[c]];
    }
  }
  cv::Vec3b colour;
  for (std::size_t c = 0; c < 3; ++c) {
    colour[int(c)] = std::uint8_t(
        std::max_element(histograms[c].begin(), histograms[c].end()) -
        histograms[c].begin());
  }
  return colour;
}

int inkContrastFor(int strongest) {
  return std::clamp(int(kFaintInkShare * float(strongest)), 2 * kSameGrey,
                    kInkContrast);
}

std::vector<bool> inkColumns(const cv::Mat& band) {
  return columnsOver(columnContrasts(greysOf(band)), kInkContrast);
}

std::vector<bool> inkColumns(const cv::Mat& band, int left, int right) {
  const std::vector<int> contrasts = columnContrasts(greysOf(band));
  left = std::clamp(left, 0, int(contrasts.size()));
  right = std::clamp(right + 1, left, int(contrasts.size()));
  return columnsOver(contrasts,
                     inkContrastFor(strongestOf(contrasts, left, right)));
}

bool rowHasInk(const cv::Mat& bgra, int y, int left, int right) {
  int darkest = 3 * 255;
  int lightest = 0;
  const std::uint8_t* pixel = bgra.ptr<std::uint8_t>(y) + 4 * left;
  for (int x = left; x < right; ++x, pixel += 4) {
    const int grey = pixel[0] + pixel[1] + pixel[2];
    darkest = std::min(darkest, grey);
    lightest = std::max(lightest, grey);
  }
  return lightest - darkest >= kInkContrast;
}

std::optional<InkRun> inkRunNear(const std::vector<bool>& ink, float center,
                                 int reach) {
  const int size = int(ink.size());
  if (size == 0) {
    return std::nullopt;
  }
  const int middle = std::clamp(int(std::lround(center)), 0, size - 1);
  for (int offset = 0; offset <= reach; ++offset) {
    for (const int x : {middle - offset, middle + offset}) {
      if (x >= 0 && x < size && ink[x]) {
        InkRun run{x, x};
        while (run.left > 0 && ink[run.left - 1]) --run.left;
        while (run.right + 1 < size && ink[run.right + 1]) ++run.right;
        return run;
      }
    }
  }
  return std::nullopt;
}

std::optional<InkRun> firstInkRun(const std::vector<bool>& ink, float from,
                                  float to) {
  const int size = int(ink.size());
  const int start = int(std::lround(from));
  const int end = int(std::lround(to));
  const int step = end >= start ? 1 : -1;
  for (int x = start; x != end + step; x += step) {
    if (x >= 0 && x < size && ink[x]) {
      return inkRunNear(ink, float(x), 0);
    }
  }
  return std::nullopt;
}

std::vector<InkRun> inkRunsWithin(const std::vector<bool>& ink, float from,
                                  float to) {
  std::vector<InkRun> runs;
  for (int x = 0; x < int(ink.size()); ++x) {
    if (!ink[x]) continue;
    int end = x;
    while (end + 1 < int(ink.size()) && ink[end + 1]) ++end;
    const float middle = float(x + end) / 2;
    if (middle > from && middle < to) runs.push_back({x, end});
    x = end;
  }
  return runs;
}

std::optional<int> blankBefore(const std::vector<bool>& ink,
                               const InkRun& run) {
  for (int x = run.left - 1; x >= 0; --x) {
    if (ink[x]) return run.left - x - 1;
  }
  return std::nullopt;
}

std::optional<int> blankAfter(const std::vector<bool>& ink, const InkRun& run) {
  for (int x = run.right + 1; x < int(ink.size()); ++x) {
    if (ink[x]) return x - run.right - 1;
  }
  return std::nullopt;
}

bool LineInk::drawnWithoutAntialiasing() const {
  // How many pixels lie each distance off the background.
  std::vector<int> counts(kGreyLevels, 0);
  for (int y = 0; y < distance_.rows; ++y) {
    const std::uint16_t* distance = distance_.ptr<std::uint16_t>(y);
    for (int x = 0; x < distance_.cols; ++x) ++counts[distance[x]];
  }
  const auto off = counts.begin() + kSameGrey + 1;
  const auto commonest = std::max_element(off, counts.end());
  if (commonest == counts.end() || *commonest == 0 ||
      commonest - counts.begin() < inkContrast_) {
    return false;  // no ink, or its commonest tone is fainter than ink
  }
  const int inkDistance = int(commonest - counts.begin());
  int offBackground = 0;
  int blends = 0;
  for (int d = kSameGrey + 1; d < kGreyLevels; ++d) {
    offBackground += counts[d];
    if (std::abs(d - inkDistance) > kSameGrey) blends += counts[d];
  }
  return float(blends) <= kMostTwoToneBlends * float(offBackground);
}

}  // namespace ppocr
