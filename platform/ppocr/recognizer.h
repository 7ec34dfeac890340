#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/image.h"
#include "platform/observation.h"

namespace ppocr {

// Text recognition on Linux: PP-OCRv4 text detection (DB) finds the lines,
// PP-OCRv4 recognition (CTC) reads them, both run by ONNX Runtime on the
// CPU. Loading the models takes most of the time of a first recognition, so
// a process builds one Recognizer and keeps it for all its recognitions.
class Recognizer {
 public:
  // Loads the detection and recognition models and the character list from
  // `modelDirectory`. Throws platform::PlatformError with a short Chinese
  // description (naming the missing or broken file) on failure.
  explicit Recognizer(const std::filesystem::path& modelDirectory);
  ~Recognizer();
  Recognizer(const Recognizer&) = delete;
  Recognizer& operator=(const Recognizer&) = delete;

  // One observation per text line, in top-to-bottom reading order, each with
  // exactly one candidate (the text and, as its confidence, the mean
  // probability of the characters read) and a bounding box normalized to
  // `image` with the origin at its bottom-left corner. A line read as no
  // text, or with a confidence under kMinConfidence (noise: icons, picture
  // edges), gives none. No model run begins
  // after `deadline`: one that would throws platform::PlatformError with
  // platform::kRecognitionTimedOut. Throws platform::PlatformError, or
  // std::bad_alloc when memory runs out.
  [[nodiscard]] std::vector<platform::Observation> recognize(
      const platform::Image& image,
      std::chrono::steady_clock::time_point deadline =
          std::chrono::steady_clock::time_point::max());

 private:
  struct Models;
  static std::unique_ptr<Models> load(
      const std::filesystem::path& modelDirectory);

  std::unique_ptr<Models> models_;
};

// The threads the detection model runs on: one per core, at most four.
[[nodiscard]] int detectionThreads();

}  // namespace ppocr
