#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

#include "platform/ppocr/character_list.h"
#include "platform/ppocr/onnx_model.h"

namespace ppocr {

struct ReadLine {
  std::string text;
  float confidence = 0;  // mean probability of the characters read
};

// Reads the text of line boxes with the PP-OCR recognition model: each line
// is scaled to the model's height of 48 pixels, the model gives character
// probabilities for every 8-pixel step along it, and CTC greedy decoding
// turns them into text.
class LineReader {
 public:
  LineReader(OnnxModel& model, const CharacterList& characters)
      : model_(model), characters_(characters) {}

  // The text of each box of `bgra` (8-bit 4-channel), in the order given.
  [[nodiscard]] std::vector<ReadLine> read(const cv::Mat& bgra,
                                           const std::vector<cv::Rect2f>& boxes);

 private:
  // Reads one line: `line` is the box with a margin above and below,
  // `band` the middle rows of the box, both starting at the same column.
  ReadLine readLine(const cv::Mat& line, const cv::Mat& band, float boxHeight);

  OnnxModel& model_;
  const CharacterList& characters_;
  std::vector<float> input_;  // kept between calls to spare reallocation
  cv::Mat scaled_;
};

}  // namespace ppocr
