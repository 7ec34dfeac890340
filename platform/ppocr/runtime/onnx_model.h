#pragma once

#include <onnxruntime_cxx_api.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/ppocr/runtime/file_bytes.h"
#include "platform/ppocr/runtime/worker_threads.h"

namespace ppocr {

// Starts ONNX Runtime's process-wide state: loads the runtime library and
// creates the one environment that every session shares. Call it on the
// thread whose failures the caller can report (the main thread of a tool),
// before models load elsewhere: the runtime's start-up can fail part-way,
// and an exception from it must unwind where the caller catches it. Later
// calls return at once, or throw the first call's failure again; the
// start-up is never retried on the state a failed one left behind. Throws
// platform::PlatformError, or std::bad_alloc when memory runs out.
void prepareRuntime();

// One model run by an ONNX Runtime session on the CPU, with one float input;
// its first output is the one read. A model in ONNX Runtime's own format (an
// .ort file) is already optimized and runs straight from the bytes read from
// its file; an ONNX model (any other file) is optimized for this processor as
// it is loaded.
class OnnxModel {
 public:
  using Clock = std::chrono::steady_clock;

  // Loads the model to run each operator on up to `threads` threads. Throws
  // platform::PlatformError naming the file when it is missing, changes
  // while it is read or ONNX Runtime cannot load it, platform::PlatformError
  // with platform::kNoThread when a worker thread cannot start,
  // std::bad_alloc when memory runs out.
  OnnxModel(const std::filesystem::path& file, int threads);

  // Runs the model on `input` (a tensor of the given shape, borrowed, not
  // copied) and returns its output tensor; several threads may run it at
  // once. A run that would begin after the run limit throws
  // platform::PlatformError with platform::kRecognitionTimedOut instead.
  // Throws platform::PlatformError, or std::bad_alloc when memory runs out.
  [[nodiscard]] Ort::Value run(std::span<float> input,
                               std::span<const std::int64_t> shape);

  // The time after which no run begins. Set between recognitions, never
  // while runs are under way (runs on other threads read it unguarded).
  void limitRunsTo(Clock::time_point deadline) { runLimit_ = deadline; }

 private:
  FileBytes file_;  // a prepared model's session uses its weights in place
  // The session's pool runs on them; made before it and ended after it.
  std::unique_ptr<WorkerThreads> workers_;
  Ort::Session session_;
  std::string inputName_;
  std::string outputName_;
  Clock::time_point runLimit_ = Clock::time_point::max();
};

}  // namespace ppocr
