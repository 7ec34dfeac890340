#include "platform/ppocr/models/line_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ppocr/rules/line_ink.h"

namespace ppocr {
namespace {

// Pieces of one line: sharing this much of the lower one's height, at most
// this many box heights apart. This program's own (PaddleOCR leaves the
// pieces apart), for the line the detector splits at a gap or a dash in
// tools/render's chat pictures.
constexpr float kSameLineShare = 0.6f;
constexpr float kMaxPieceGap = 1.0f;
// Pieces further apart are one line still where one background lies under
// them and between them (no bubble's edge) and they are of like height
// (the shorter at least kLeastPieceHeightRatio of the taller: a piece of
// small Latin letters is lower than one of ideographs): up to this many box
// heights apart. Chat text stands in one
// column inside its bubble, so two boxes side by side there are one line
// cut at its widest gaps: a word space in a face whose space is half a
// cell (AR PL UMing) beside full-width brackets, or a glyph the detector
// left out ("一。" between two pieces). Measured on 400 pictures drawn the
// tuning set's ways (seeds from 4,000,001 on): the 22 lines cut in two lay
// 1.02 to 2.68 box heights apart.
constexpr float kMaxFlatPieceGap = 3.0f;
constexpr float kLeastPieceHeightRatio = 0.6f;

int backgroundOf(const cv::Mat& bgra, const cv::Rect& region) {
  return backgroundGrey(bgra(region & cv::Rect(0, 0, bgra.cols, bgra.rows)));
}

// Whether boxes `a` and `b` (on one row, `a` on the left) and what lies
// between them over the rows they share have one background: no bubble's
// edge or other panel comes between them. Glyphs and emoji between them
// are allowed (the detector leaves some out).
bool oneBackgroundBetween(const cv::Mat& bgra, const cv::Rect2f& a,
                          const cv::Rect2f& b) {
  const int top = int(std::ceil(std::max(a.y, b.y)));
  const int bottom = int(std::floor(std::min(a.br().y, b.br().y)));
  const int left = int(std::ceil(a.br().x));
  const int right = int(std::floor(b.x));
  const cv::Rect gap = cv::Rect(left, top, right - left, bottom - top) &
                       cv::Rect(0, 0, bgra.cols, bgra.rows);
  if (gap.width <= 0 || gap.height <= 0) return true;
  const int background = backgroundOf(bgra, gap);
  return std::abs(backgroundOf(bgra, cv::Rect(a)) - background) <= kSameGrey &&
         std::abs(backgroundOf(bgra, cv::Rect(b)) - background) <= kSameGrey;
}

}  // namespace

void mergePiecesOfLines(const cv::Mat& bgra, std::vector<cv::Rect2f>& boxes) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
        const cv::Rect2f& a = boxes[i];
        const cv::Rect2f& b = boxes[j];
        const float shared = std::min(a.br().y, b.br().y) - std::max(a.y, b.y);
        const float gap = std::max(a.x, b.x) - std::min(a.br().x, b.br().x);
        const float taller = std::max(a.height, b.height);
        const bool oneLine =
            shared >= kSameLineShare * std::min(a.height, b.height) &&
            (gap <= kMaxPieceGap * taller ||
             (gap <= kMaxFlatPieceGap * taller &&
              std::min(a.height, b.height) >= kLeastPieceHeightRatio * taller &&
              oneBackgroundBetween(bgra, a.x < b.x ? a : b,
                                   a.x < b.x ? b : a)));
        if (oneLine) {
          boxes[i] = a | b;
          boxes.erase(boxes.begin() + std::ptrdiff_t(j));
          merged = true;
        }
      }
    }
  }
}

}  // namespace ppocr
