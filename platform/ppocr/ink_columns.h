#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

namespace ppocr {

// Which columns of `band` (8-bit BGRA rows of a text line) hold part of a
// glyph: their darkest and lightest pixels differ clearly, where plain
// background (white, green or grey) stays within a few levels.
[[nodiscard]] std::vector<bool> inkColumns(const cv::Mat& band);

// For every column of `band`, how far its darkest and lightest pixels lie
// apart (the sum of the channels): what inkColumns measures.
[[nodiscard]] std::vector<int> columnContrasts(const cv::Mat& band);

// Whether row `y` of `bgra` holds ink between columns `left` and `right`
// (excluded), as inkColumns tells ink in a column.
[[nodiscard]] bool rowHasInk(const cv::Mat& bgra, int y, int left, int right);

// A run of neighbouring ink columns, both ends included.
struct InkRun {
  int left = 0;
  int right = 0;
  [[nodiscard]] int width() const { return right - left + 1; }
};

// The run of ink columns nearest to column `center`, if one lies within
// `reach` columns of it.
[[nodiscard]] std::optional<InkRun> inkRunNear(const std::vector<bool>& ink,
                                               float center, int reach);

// The first run of ink columns met going from column `from` towards `to`
// (either way), if any.
[[nodiscard]] std::optional<InkRun> firstInkRun(const std::vector<bool>& ink,
                                                float from, float to);

// The blank columns between the run and the nearest ink on its left
// (before) or right (after); nullopt when no ink lies on that side.
[[nodiscard]] std::optional<int> blankBefore(const std::vector<bool>& ink,
                                             const InkRun& run);
[[nodiscard]] std::optional<int> blankAfter(const std::vector<bool>& ink,
                                            const InkRun& run);

// For every column of `band`, its first and last rows holding ink (pixels
// that differ clearly from the band's background, its commonest grey);
// top -1 for a column without ink.
struct InkRows {
  int top = -1;
  int bottom = -1;
};
[[nodiscard]] std::vector<InkRows> inkRows(const cv::Mat& band);

// The first and last rows holding ink in any of the run's columns, from
// the band's inkRows; nullopt when none of them holds ink.
[[nodiscard]] std::optional<InkRows> inkExtent(const std::vector<InkRows>& rows,
                                               const InkRun& run);

// For every row of `band`, whether one of the run's columns holds ink
// there (as inkRows tells ink from the background).
[[nodiscard]] std::vector<bool> inkRowsIn(const cv::Mat& band,
                                          const InkRun& run);

}  // namespace ppocr
