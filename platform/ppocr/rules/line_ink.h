#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

namespace ppocr {

// What counts as ink on a line, in one place.
//
// A pixel's grey is the sum of its blue, green and red levels (0 to 765).
// A column holds ink where its darkest and lightest greys lie at least
// kInkContrast apart (less on faint text: kFaintInkShare); a pixel is ink
// where its grey lies that far from the band's background, its commonest
// grey (or one given). Plain backgrounds (white, a bubble's green or grey,
// a dark theme's panels) stay within a few levels of themselves. The contrast,
// 48 levels a channel, is this program's own, tuned on tools/render's chat
// pictures in Noto Sans CJK SC with greyscale antialiasing, 12 to 16 px at
// scale 1 and 2 (the benchmark's tuning set before it varied how the text is
// drawn).
//
// Relies on: text standing out from a plain background by its grey, not
// its hue, whatever the face: a stem's core is far darker (or lighter)
// than the background, and the coloured fringes subpixel antialiasing
// leaves beside it are about as far off in grey, so they count as ink of
// the glyph they border, one column wider on either side.
//
// One other test looks at colour rather than grey and keeps a threshold of
// its own: painting over colour pictures counts a column as ink where one
// channel differs by kPictureRimLevels from the background (a picture's
// faint grey rim, which that test must take in). It is tuned on the same
// pictures and asks for a fainter difference than ink, in colour rather
// than grey: it is not the ink above.
inline constexpr int kInkContrast = 3 * 48;
// Faint text (a sender's name or a time in light grey) stands out less: in
// such a name AR PL UMing's "一" is one row 29 levels a channel off the
// background, and its stems 43 to 55. Where the strongest column of the
// text falls short of kInkContrast / kFaintInkShare, ink is what lies
// kFaintInkShare of that column's contrast off, and never less than twice
// kSameGrey (a plain background's own spread). The share is this program's
// own, set on the benchmark's exploration pictures; pango-view lines of
// light grey text in six families, greyscale and subpixel, read better
// with it than with the fixed contrast. Taking faint ink only beside stems
// that kInkContrast calls ink would lose names drawn fainter than that.
inline constexpr float kFaintInkShare = 0.45f;
inline constexpr int kPictureRimLevels = 24;
// Greys this close are one: a plain background stays within a few levels
// of itself, and so does the ink of text drawn without antialiasing.
inline constexpr int kSameGrey = 3 * 8;

// Of the pixels off a line's background, the most that may be blends of
// ink and background in text drawn without antialiasing (a picture's edge,
// a glyph of a fallback face). Measured on the lines of the benchmark's
// tuning set: antialiased text 0.43 to 0.97 (its edges), in every family,
// mode and size; text drawn from AR PL UMing's bitmaps 0 to 0.04.
inline constexpr float kMostTwoToneBlends = 0.1f;

// A run of neighbouring ink columns, both ends included.
struct InkRun {
  int left = 0;
  int right = 0;
  [[nodiscard]] int width() const { return right - left + 1; }
};

// The first and last rows of something holding ink; top -1 for none.
struct InkRows {
  int top = -1;
  int bottom = -1;
};

// The ink of a line's band (its rows, 8-bit BGRA), summed up once for all
// the rules that read it.
class LineInk {
 public:
  LineInk() = default;
  // The ink off the band's commonest grey, or off `background` where that
  // is known from elsewhere (a region that may reach past the bubble of the
  // line it belongs to).
  explicit LineInk(const cv::Mat& band,
                   std::optional<int> background = std::nullopt);

  [[nodiscard]] bool empty() const { return columns_.empty(); }
  [[nodiscard]] int width() const { return int(columns_.size()); }
  [[nodiscard]] int height() const { return mask_.rows; }
  // The band's commonest grey, or the background it was given.
  [[nodiscard]] int background() const { return background_; }
  // For every column, its lightest grey less its darkest.
  [[nodiscard]] const std::vector<int>& contrasts() const { return contrasts_; }
  // For every column, whether it holds ink.
  [[nodiscard]] const std::vector<bool>& columns() const { return columns_; }
  // For every column, its first and last rows of ink pixels.
  [[nodiscard]] const std::vector<InkRows>& rows() const { return rows_; }
  // The first and last rows of ink pixels anywhere, the line above's or
  // below's at the band's edges aside (extentWithinLine): the text's
  // extent.
  [[nodiscard]] const std::optional<InkRows>& text() const { return text_; }

  // The run split into the marks it joins: the runs of its strong columns
  // (whose contrast is at least half the run's strongest), where faint
  // columns lie between them. Subpixel antialiasing draws a fringe column
  // on either side of a stem, fainter than the stem, so two marks two blank
  // columns apart ("!!", the dots of "…") are one run of ink, their
  // fringes meeting between them. The half is this program's own. The run
  // itself where its strong columns are one run.
  [[nodiscard]] std::vector<InkRun> marksOf(const InkRun& run) const;
  // The first and last rows of ink pixels in any of the run's columns;
  // nullopt when none holds any.
  [[nodiscard]] std::optional<InkRows> extent(const InkRun& run) const;
  // The same, leaving out ink at the band's top or bottom row that a blank
  // row parts from the rest: the line above's or below's, which the band
  // cuts through where lines stand close (nullopt where all the ink is
  // such). Where a glyph's height tells what it is (a letter's case), that
  // ink is not its own.
  [[nodiscard]] std::optional<InkRows> extentWithinLine(
      const InkRun& run) const;
  // The row of the run's ink's centre of mass, to a fraction of a row:
  // every pixel of its columns, from a row above its ink to a row below,
  // weighs as far as its grey lies from the background. nullopt when the
  // run holds no ink pixel.
  [[nodiscard]] std::optional<float> centreRow(const InkRun& run) const;
  // For every row, whether one of the run's columns holds an ink pixel
  // there.
  [[nodiscard]] std::vector<bool> rowsWithInk(const InkRun& run) const;
  // How many separate runs of ink pixels row `y` holds within the run's
  // columns (0 outside the band).
  [[nodiscard]] int strokesAcross(int y, const InkRun& run) const;
  // The median length of the runs of ink pixels along the rows of columns
  // `left` to `right` (both included): how thick the strokes there are, as
  // a row crosses them. nullopt where the columns hold no ink pixel.
  [[nodiscard]] std::optional<float> strokeThickness(int left, int right) const;
  // How much ink column `x` holds: the sum of its pixels' greys off the
  // background (0 outside the band). A stroke's weight along it, where a
  // blur spreads it over two rows or gathers a serif into one dark pixel.
  [[nodiscard]] int inkWeight(int x) const;
  // Whether the text is drawn without antialiasing: a face's embedded
  // bitmaps (which FreeType draws at the sizes they are made for whenever
  // hinting is on, as AR PL UMing's at 12 to 16 px), or antialiasing
  // switched off. Such text has two greys, the background's and the ink's;
  // antialiased text blends the two along every edge. True where at most
  // kMostTwoToneBlends of the pixels off the background are blends; false
  // where the commonest grey off the background is no ink.
  [[nodiscard]] bool drawnWithoutAntialiasing() const;

 private:
  int background_ = 0;
  int inkContrast_ = kInkContrast;  // inkContrastFor the band's text
  std::vector<int> contrasts_;
  std::vector<bool> columns_;
  std::vector<InkRows> rows_;
  std::optional<InkRows> text_;
  cv::Mat mask_;      // 8-bit, non-zero at ink pixels
  cv::Mat distance_;  // 16-bit, every pixel's grey off the background
};

// The commonest grey of `region` (8-bit BGRA): its background, as LineInk
// takes a band's, for regions that need no more of the summary.
[[nodiscard]] int backgroundGrey(const cv::Mat& region);

// The commonest level of each of the blue, green and red channels of
// `region` (8-bit BGRA): its background's colour.
[[nodiscard]] cv::Vec3b backgroundColour(const cv::Mat& region);

// The contrast that makes ink on text whose strongest column's darkest and
// lightest greys lie `strongest` apart: kInkContrast, or less on faint
// text.
[[nodiscard]] int inkContrastFor(int strongest);

// Which columns of `band` (8-bit BGRA) hold ink, as LineInk tells them, for
// strips that need no more of the summary: at kInkContrast, or at the
// contrast that the strongest of columns `left` to `right` (both included;
// the text's own) calls for.
[[nodiscard]] std::vector<bool> inkColumns(const cv::Mat& band);
[[nodiscard]] std::vector<bool> inkColumns(const cv::Mat& band, int left,
                                           int right);

// Whether row `y` of `bgra` holds ink between columns `left` and `right`
// (excluded): its darkest and lightest greys there lie kInkContrast apart.
[[nodiscard]] bool rowHasInk(const cv::Mat& bgra, int y, int left, int right);

// The run of ink columns nearest to column `center` (taken within the
// band's columns), if one lies within `reach` columns of it.
[[nodiscard]] std::optional<InkRun> inkRunNear(const std::vector<bool>& ink,
                                               float center, int reach);

// The first run of ink columns met going from column `from` towards `to`
// (either way), if any.
[[nodiscard]] std::optional<InkRun> firstInkRun(const std::vector<bool>& ink,
                                                float from, float to);

// Runs of ink columns whose middle lies strictly between `from` and `to`.
[[nodiscard]] std::vector<InkRun> inkRunsWithin(const std::vector<bool>& ink,
                                                float from, float to);

// The blank columns between the run and the nearest ink on its left
// (before) or right (after); nullopt when no ink lies on that side.
[[nodiscard]] std::optional<int> blankBefore(const std::vector<bool>& ink,
                                             const InkRun& run);
[[nodiscard]] std::optional<int> blankAfter(const std::vector<bool>& ink,
                                            const InkRun& run);

}  // namespace ppocr
