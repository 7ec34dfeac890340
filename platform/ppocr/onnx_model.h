#pragma once

#include <onnxruntime_cxx_api.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace ppocr {

// One ONNX model loaded into an ONNX Runtime session on the CPU, with one
// float input and one float output.
class OnnxModel {
 public:
  // Throws platform::PlatformError naming the file when it is missing or
  // ONNX Runtime cannot load it.
  explicit OnnxModel(const std::filesystem::path& file);

  // Runs the model on `input` (a tensor of the given shape, borrowed, not
  // copied) and returns its output tensor. Throws platform::PlatformError.
  [[nodiscard]] Ort::Value run(std::span<float> input,
                               std::span<const std::int64_t> shape);

 private:
  Ort::Session session_;
  std::string inputName_;
  std::string outputName_;
};

}  // namespace ppocr
