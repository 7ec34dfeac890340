#pragma once

#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "platform/ppocr/models/character_list.h"
#include "platform/ppocr/rules/placed_character.h"
#include "platform/ppocr/runtime/onnx_model.h"

namespace ppocr {

// The characters the model read on a line, with where it placed them.
struct DecodedLine {
  std::vector<PlacedCharacter> characters;
  float confidence = 0;  // mean probability of the characters read
};

// `line` (8-bit BGRA) scaled to the model's input height, its width
// stretched across by `stretch` beyond its own proportions: what the model
// reads, before padding and normalization.
[[nodiscard]] cv::Mat scaledLine(const cv::Mat& line, double stretch);

// The model's input for a scaled line: its pixels normalized to -1..1 in
// blue, green, red planes, padded on the right to the model's least width.
struct LineInput {
  std::vector<float> values;
  std::array<std::int64_t, 4> shape;  // 1, 3, height, width
};
[[nodiscard]] LineInput lineInputOf(const cv::Mat& scaled);

// Reads the characters of a line image with the PP-OCR recognition model:
// the line is scaled to the model's height of 48 pixels, the model gives
// character probabilities for every 8-pixel step along it, and CTC greedy
// decoding turns them into characters, placed at their columns of the
// line's image.
class LineReader {
 public:
  LineReader(OnnxModel& model, const CharacterList& characters);

  // The characters of `line` (8-bit BGRA), stretched across by `stretch`
  // first (at its own proportions the model gets too few steps for runs of
  // narrow glyphs). `boxHeight` is the height of the line's detected box.
  // Safe to call from several threads at once.
  [[nodiscard]] DecodedLine read(const cv::Mat& line, double stretch,
                                 float boxHeight) const;

 private:
  // The characters from the model's output for a line: `steps` rows of
  // `classes` probabilities, each step `stepWidth` pixels of the line.
  [[nodiscard]] DecodedLine decode(const float* probabilities,
                                   std::size_t steps, std::size_t classes,
                                   float stepWidth, float boxHeight) const;
  // Puts back ellipses that the model read as fewer dots or none.
  // `bestClasses` holds the likeliest class of every step, as decoding
  // found it (finding it again over thousands of classes per step cost as
  // much as the decoding).
  void restoreEllipses(const float* probabilities,
                       const std::vector<std::size_t>& bestClasses,
                       std::size_t classes, float stepWidth, float boxHeight,
                       std::vector<PlacedCharacter>& characters,
                       std::vector<std::size_t>& characterSteps) const;

  OnnxModel& model_;
  const CharacterList& characters_;
  std::vector<std::size_t> dotClasses_;  // ".", "·" and "…"
  std::size_t ellipsisClass_ = 0;
  std::vector<std::size_t> strokeClasses_;  // "1", "l" and "I"
  // For every class, the class of its Simplified form, or 0 (see
  // preferSimplified).
  std::vector<std::size_t> simplifiedClasses_;
};

}  // namespace ppocr
