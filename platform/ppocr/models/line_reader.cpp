#include "platform/ppocr/models/line_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <utility>

#include "platform/platform_error.h"
#include "platform/ppocr/models/simplified_forms.h"

namespace ppocr {
namespace {

// Where the numbers come from: the input's height is PaddleOCR's; the
// others are this program's own, tuned on tools/render's chat pictures in
// Noto Sans CJK SC with greyscale antialiasing, 12 to 16 px at scale 1 and
// 2 (the benchmark's tuning set before it varied how the text is drawn).
//
// The model's input height: PaddleOCR's rec_image_shape of 3,48,320.
constexpr int kHeight = 48;
// Short lines (names, times) are padded to this width. PaddleOCR pads to
// its training width of 320, which triples the work on them for nothing
// measurable: the benchmark reads the same with 96.
constexpr int kMinWidth = 96;
// The widest input given to the model (PaddleOCR sets none): one line's
// input stays under 2 MB of floats, and a longer line is squeezed into it.
constexpr int kMaxWidth = 3200;
// The model marks a character at the output steps a little to the right of
// the glyph's middle; characters are placed this many steps further left.
constexpr float kShift = 0.5f;
// A Chinese ellipsis "……" is two full-width glyphs of three low dots each;
// the model often reads it as "." or ".." or not at all, though it gives the
// dots a fair share of the steps under it. Rows of such steps at least
// 1.5 font sizes long are read back as "……".
constexpr float kDotShare = 0.15f;
constexpr float kMinEllipsisRow = 1.5f;

int scaledWidth(const cv::Mat& line, double stretch) {
  const double width =
      std::ceil(stretch * double(kHeight) * line.cols / line.rows);
  return std::clamp(int(width), 1, kMaxWidth);
}

}  // namespace

LineReader::LineReader(OnnxModel& model, const CharacterList& characters)
    : model_(model),
      characters_(characters),
      ellipsisClass_(characters.classOf("…")),
      simplifiedClasses_(simplifiedClasses(characters)) {
  for (const char* dot : {".", "·", "…"}) {
    if (const std::size_t dotClass = characters.classOf(dot); dotClass != 0) {
      dotClasses_.push_back(dotClass);
    }
  }
  for (const char* stroke : {"1", "l", "I"}) {
    if (const std::size_t strokeClass = characters.classOf(stroke);
        strokeClass != 0) {
      strokeClasses_.push_back(strokeClass);
    }
  }
}

cv::Mat scaledLine(const cv::Mat& line, double stretch) {
  cv::Mat resized;
  cv::resize(line, resized, cv::Size(scaledWidth(line, stretch), kHeight), 0, 0,
             cv::INTER_LINEAR);
  return resized;
}

LineInput lineInputOf(const cv::Mat& scaled) {
  const int width = std::max(kMinWidth, scaled.cols);
  const std::size_t plane = std::size_t(kHeight) * width;
  // Padding holds 0, the normalized value of a mid grey.
  LineInput input{std::vector<float>(3 * plane, 0.0f), {1, 3, kHeight, width}};
  for (int y = 0; y < scaled.rows; ++y) {
    const std::uint8_t* pixel = scaled.ptr<std::uint8_t>(y);
    float* out = input.values.data() + std::size_t(y) * width;
    for (int x = 0; x < scaled.cols; ++x, pixel += 4) {
      for (std::size_t c = 0; c < 3; ++c) {
        out[c * plane + x] = pixel[c] / 127.5f - 1.0f;
      }
    }
  }
  return input;
}

DecodedLine LineReader::read(const cv::Mat& line, double stretch,
                             float boxHeight) const {
  const cv::Mat resized = scaledLine(line, stretch);
  const int scaled = resized.cols;
  LineInput input = lineInputOf(resized);
  const auto width = input.shape[3];
  Ort::Value output = model_.run(input.values, input.shape);
  const auto outputShape = output.GetTensorTypeAndShapeInfo().GetShape();
  if (outputShape.size() != 3 || outputShape[1] < 1 || outputShape[0] != 1 ||
      std::size_t(outputShape[2]) != characters_.classCount()) {
    throw platform::PlatformError("文字识别模型与字符表不匹配");
  }
  const std::size_t steps = std::size_t(outputShape[1]);
  // Width of one output step in pixels of the line's own image.
  const float stepWidth =
      float(width) / float(steps) * float(line.cols) / float(scaled);
  return decode(output.GetTensorData<float>(), steps,
                std::size_t(outputShape[2]), stepWidth, boxHeight);
}

DecodedLine LineReader::decode(const float* probabilities, std::size_t steps,
                               std::size_t classes, float stepWidth,
                               float boxHeight) const {
  // CTC greedy decoding: the likeliest class at every step (a Traditional
  // character's Simplified form where the model gives that a fair share of
  // it: preferSimplified); a run of one class is one character, and the
  // blank (class 0) separates real repeats and is dropped.
  std::vector<PlacedCharacter> characters;
  std::vector<std::size_t> characterSteps;  // where each character's run starts
  std::vector<std::size_t> bestClasses(steps);
  double probabilitySum = 0;
  std::size_t previous = 0;
  std::size_t runStart = 0;
  const std::size_t space = classes - 1;
  float spaceSince = 0;  // since the last character's run
  float spaceBefore = 0;
  float otherStrokes = 0;  // of the run going on, at its first step
  float probability = 0;   // of the run going on, at its first step
  for (std::size_t t = 0; t <= steps; ++t) {
    std::size_t best = 0;
    float spaceHere = 0;
    if (t < steps) {
      const float* step = probabilities + t * classes;
      spaceHere = step[space];
      best = preferSimplified(
          step, std::size_t(std::max_element(step, step + classes) - step),
          simplifiedClasses_);
      bestClasses[t] = best;
      if (best != 0 && best != previous) {
        probabilitySum += step[best];
        probability = step[best];
      }
    }
    if (best != previous) {
      if (previous != 0) {
        characters.push_back({characters_.text(previous),
                              (float(runStart + t) / 2.0f - kShift) * stepWidth,
                              spaceBefore, otherStrokes, probability});
        characterSteps.push_back(runStart);
        spaceSince = 0;
      }
      spaceSince = std::max(spaceSince, spaceHere);
      if (best != 0) {
        spaceBefore = spaceSince;
        otherStrokes = 0;
        if (std::find(strokeClasses_.begin(), strokeClasses_.end(), best) !=
            strokeClasses_.end()) {
          const float* step = probabilities + t * classes;
          for (const std::size_t other : strokeClasses_) {
            if (other != best)
              otherStrokes = std::max(otherStrokes, step[other]);
          }
        }
      }
      runStart = t;
    } else {
      spaceSince = std::max(spaceSince, spaceHere);
    }
    previous = best;
  }
  DecodedLine result;
  result.confidence = characters.empty()
                          ? 0.0f
                          : float(probabilitySum / double(characters.size()));
  restoreEllipses(probabilities, bestClasses, classes, stepWidth, boxHeight,
                  characters, characterSteps);
  // Spaces the model reads in the blank room around the text, or (as the
  // ideographic space) where an emoji was painted over, are no characters
  // of the line.
  std::erase_if(characters, [](const PlacedCharacter& character) {
    return character.text == "\u3000";
  });
  while (!characters.empty() && characters.front().text == " ") {
    characters.erase(characters.begin());
  }
  while (!characters.empty() && characters.back().text == " ") {
    characters.pop_back();
  }
  result.characters = std::move(characters);
  return result;
}

void LineReader::restoreEllipses(
    const float* probabilities, const std::vector<std::size_t>& bestClasses,
    std::size_t classes, float stepWidth, float boxHeight,
    std::vector<PlacedCharacter>& characters,
    std::vector<std::size_t>& characterSteps) const {
  if (ellipsisClass_ == 0 || dotClasses_.empty()) {
    return;
  }
  auto isDot = [&](std::size_t classIndex) {
    return std::find(dotClasses_.begin(), dotClasses_.end(), classIndex) !=
           dotClasses_.end();
  };
  // A step looks like part of a row of dots when the blank or a dot wins it
  // and the dots together have a fair share of it.
  auto dotty = [&](std::size_t t) {
    const float* step = probabilities + t * classes;
    const std::size_t best = bestClasses[t];
    float dots = 0;
    for (const std::size_t dot : dotClasses_) dots += step[dot];
    return (best == 0 || isDot(best)) && dots >= kDotShare;
  };
  const float em = boxHeight * kEmPerBoxHeight;
  const std::size_t steps = bestClasses.size();
  std::size_t t = 0;
  while (t < steps) {
    if (!dotty(t)) {
      ++t;
      continue;
    }
    // The row runs on over single steps that fall short.
    std::size_t end = t + 1;
    while (end < steps && (dotty(end) || (end + 1 < steps && dotty(end + 1)))) {
      ++end;
    }
    // The row of steps reaches a little into the glyphs on either side, so
    // its length does not count the glyphs well; the Chinese ellipsis is
    // written as a pair.
    if (float(end - t) * stepWidth >= kMinEllipsisRow * em) {
      // Whatever dots were read there give way to the ellipses.
      std::size_t at = 0;
      while (at < characters.size() && characterSteps[at] < t) ++at;
      while (at < characters.size() && characterSteps[at] < end &&
             isDot(characters_.classOf(characters[at].text))) {
        characters.erase(characters.begin() + std::ptrdiff_t(at));
        characterSteps.erase(characterSteps.begin() + std::ptrdiff_t(at));
      }
      const std::string& ellipsis = characters_.text(ellipsisClass_);
      characters.insert(
          characters.begin() + std::ptrdiff_t(at),
          {ellipsis + ellipsis, float(t + end) / 2.0f * stepWidth, 0});
      characterSteps.insert(characterSteps.begin() + std::ptrdiff_t(at), t);
    }
    t = end;
  }
}

}  // namespace ppocr
