#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "platform/ppocr/models/text_line.h"
#include "platform/ppocr/runtime/onnx_model.h"

namespace ppocr {

// Finds text lines with the PP-OCR DB detector: the model gives every pixel
// a probability of lying inside text; connected regions above the threshold
// that score well enough become line boxes, grown back to the size of the
// text (the model is trained on shrunk regions).
class TextDetector {
 public:
  explicit TextDetector(OnnxModel& model) : model_(model) {}

  // The text lines of `bgra` (an 8-bit 4-channel image) in reading order:
  // top to bottom, and left to right along a line. Short lines the model
  // leaves out are looked for under the lines it found
  // (withShortLinesBelow).
  [[nodiscard]] std::vector<TextLine> detect(const cv::Mat& bgra);

 private:
  OnnxModel& model_;
  std::vector<float> input_;  // kept between calls to spare reallocation
};

}  // namespace ppocr
