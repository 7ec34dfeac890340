#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "platform/ppocr/character_list.h"
#include "platform/ppocr/onnx_model.h"
#include "platform/ppocr/width_forms.h"
#include "platform/ppocr/word_spacing.h"

namespace ppocr {

struct ReadLine {
  std::string text;
  float confidence = 0;  // mean probability of the characters read
  // The ink shows narrow glyphs that may have merged into one character;
  // the reader reads such a line again, stretched further.
  bool mayHaveMergedRepeats = false;
};

// Reads the text of line boxes with the PP-OCR recognition model: each line
// is scaled to the model's height of 48 pixels, the model gives character
// probabilities for every 8-pixel step along it, and CTC greedy decoding
// turns them into text.
class LineReader {
 public:
  LineReader(OnnxModel& model, const CharacterList& characters);

  // The text of each box of `bgra` (8-bit 4-channel), in the order given.
  [[nodiscard]] std::vector<ReadLine> read(
      const cv::Mat& bgra, const std::vector<cv::Rect2f>& boxes);

  // One line to read: `line` is the box with a margin above and below,
  // `band` the box's own rows, both starting at the same column.
  struct LineImage {
    cv::Mat line;
    cv::Mat band;
    float boxHeight = 0;
    CellBlanks cells;       // what the line's bubble shows of its end cells
    int scaledWidth = 0;    // at the model's height
    std::size_t index = 0;  // in the caller's order
  };

 private:
  // Reads lines of about the same width in one run of the model.
  void readBatch(const std::vector<LineImage>& batch,
                 std::vector<ReadLine>& results);
  // The text of one line from the model's output for it: `steps` rows of
  // `classes` probabilities, each step `stepWidth` pixels of the line.
  [[nodiscard]] ReadLine decode(const float* probabilities, std::size_t steps,
                                std::size_t classes, float stepWidth,
                                const cv::Mat& band, float boxHeight,
                                const CellBlanks& cells) const;
  // Puts back ellipses that the model read as fewer dots or none.
  void restoreEllipses(const float* probabilities, std::size_t steps,
                       std::size_t classes, float stepWidth, float boxHeight,
                       std::vector<PlacedCharacter>& characters,
                       std::vector<std::size_t>& characterSteps) const;

  OnnxModel& model_;
  const CharacterList& characters_;
  std::vector<std::size_t> dotClasses_;  // ".", "·" and "…"
  std::size_t ellipsisClass_ = 0;
  std::vector<WidthPair> widthPairs_;
};

}  // namespace ppocr
