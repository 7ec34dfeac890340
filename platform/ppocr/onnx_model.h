#pragma once

#include <onnxruntime_cxx_api.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/ppocr/mapped_file.h"

namespace ppocr {

// Sets up ONNX Runtime's process-wide state now instead of with the first
// model, for a caller that times the steps of loading. Throws
// platform::PlatformError.
void prepareRuntime();

// One model run by an ONNX Runtime session on the CPU, with one float input
// and one float output. A model in ONNX Runtime's own format (an .ort file)
// is already optimized and runs straight from the mapped file; an ONNX model
// (any other file) is optimized for this processor as it is loaded.
class OnnxModel {
 public:
  // Loads the model to run each operator on up to `threads` threads. Throws
  // platform::PlatformError naming the file when it is missing or ONNX
  // Runtime cannot load it.
  OnnxModel(const std::filesystem::path& file, int threads);

  // Runs the model on `input` (a tensor of the given shape, borrowed, not
  // copied) and returns its output tensor; several threads may run it at
  // once. Throws platform::PlatformError.
  [[nodiscard]] Ort::Value run(std::span<float> input,
                               std::span<const std::int64_t> shape);

 private:
  MappedFile file_;  // the session reads the graph and weights in place
  Ort::Session session_;
  std::string inputName_;
  std::string outputName_;
};

}  // namespace ppocr
