#include "platform/ppocr/ink_columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ppocr {
namespace {

constexpr int kInkContrast = 48;  // grey levels

int greyOf(const std::uint8_t* pixel) { return pixel[0] + pixel[1] + pixel[2]; }

}  // namespace

std::vector<int> columnContrasts(const cv::Mat& band) {
  std::vector<int> darkest(band.cols, 255 * 3);
  std::vector<int> lightest(band.cols, 0);
  for (int y = 0; y < band.rows; ++y) {
    const std::uint8_t* pixel = band.ptr<std::uint8_t>(y);
    for (int x = 0; x < band.cols; ++x, pixel += 4) {
      const int grey = greyOf(pixel);
      darkest[x] = std::min(darkest[x], grey);
      lightest[x] = std::max(lightest[x], grey);
    }
  }
  std::vector<int> contrasts(band.cols);
  for (int x = 0; x < band.cols; ++x) {
    contrasts[x] = lightest[x] - darkest[x];
  }
  return contrasts;
}

std::vector<bool> inkColumns(const cv::Mat& band) {
  const std::vector<int> contrasts = columnContrasts(band);
  std::vector<bool> ink(contrasts.size());
  for (std::size_t x = 0; x < contrasts.size(); ++x) {
    ink[x] = contrasts[x] >= 3 * kInkContrast;
  }
  return ink;
}

bool rowHasInk(const cv::Mat& bgra, int y, int left, int right) {
  int darkest = 3 * 255;
  int lightest = 0;
  const std::uint8_t* pixel = bgra.ptr<std::uint8_t>(y) + 4 * left;
  for (int x = left; x < right; ++x, pixel += 4) {
    const int grey = greyOf(pixel);
    darkest = std::min(darkest, grey);
    lightest = std::max(lightest, grey);
  }
  return lightest - darkest >= 3 * kInkContrast;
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

namespace {

// The band's commonest grey, its background.
int backgroundOf(const cv::Mat& band) {
  std::array<int, 3 * 255 + 1> histogram{};
  for (int y = 0; y < band.rows; ++y) {
    const std::uint8_t* pixel = band.ptr<std::uint8_t>(y);
    for (int x = 0; x < band.cols; ++x, pixel += 4) ++histogram[greyOf(pixel)];
  }
  return int(std::max_element(histogram.begin(), histogram.end()) -
             histogram.begin());
}

}  // namespace

std::vector<InkRows> inkRows(const cv::Mat& band) {
  const int background = backgroundOf(band);
  std::vector<InkRows> rows(band.cols);
  for (int x = 0; x < band.cols; ++x) {
    for (int y = 0; y < band.rows; ++y) {
      const int grey = greyOf(band.ptr<std::uint8_t>(y) + 4 * x);
      if (std::abs(grey - background) >= 3 * kInkContrast) {
        if (rows[x].top < 0) rows[x].top = y;
        rows[x].bottom = y;
      }
    }
  }
  return rows;
}

std::optional<InkRows> inkExtent(const std::vector<InkRows>& rows,
                                 const InkRun& run) {
  std::optional<InkRows> extent;
  for (int x = run.left; x <= run.right; ++x) {
    if (rows[x].top < 0) continue;
    if (!extent) {
      extent = rows[x];
      continue;
    }
    extent->top = std::min(extent->top, rows[x].top);
    extent->bottom = std::max(extent->bottom, rows[x].bottom);
  }
  return extent;
}

std::vector<bool> inkRowsIn(const cv::Mat& band, const InkRun& run) {
  const int background = backgroundOf(band);
  std::vector<bool> filled(band.rows);
  for (int y = 0; y < band.rows; ++y) {
    for (int x = std::max(0, run.left); x <= run.right && x < band.cols; ++x) {
      const int grey = greyOf(band.ptr<std::uint8_t>(y) + 4 * x);
      if (std::abs(grey - background) >= 3 * kInkContrast) filled[y] = true;
    }
  }
  return filled;
}

}  // namespace ppocr
