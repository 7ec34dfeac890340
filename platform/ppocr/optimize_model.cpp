// ppocr-optimize-model IN.onnx OUT.ort
//
// Build step: lets ONNX Runtime apply all its graph optimizations to a
// model once and saves the result in ONNX Runtime's own format, so that the
// tools load a ready graph, in place from the mapped file, instead of
// parsing a model and redoing that work every time they start. The saved
// graph is laid out for the vector units of the machine it was made on,
// which is the machine the build tree and its installation run on.

#include <onnxruntime_cxx_api.h>

#include <cstdio>
#include <exception>

#include "platform/ppocr/runtime_library.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: ppocr-optimize-model IN.onnx OUT.ort\n", stderr);
    return 2;
  }
  try {
    ppocr::loadRuntime();
    Ort::Env env(ORT_LOGGING_LEVEL_ERROR, "ppocr-optimize-model");
    Ort::SessionOptions options;
    options.SetIntraOpNumThreads(1);
    options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_ALL);
    options.AddConfigEntry("session.save_model_format", "ORT");
    options.SetOptimizedModelFilePath(argv[2]);
    Ort::Session session(env, argv[1], options);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ppocr-optimize-model: %s: %s\n", argv[1], e.what());
    return 1;
  }
}
