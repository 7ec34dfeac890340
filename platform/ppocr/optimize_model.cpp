// ppocr-optimize-model IN.onnx OUT.onnx
//
// Build step: lets ONNX Runtime apply its graph optimizations to a model
// once and saves the result, so that the tools do not redo that work every
// time they start. Only the optimizations that hold on any x86-64 machine
// are saved (the extended level); the layout changes for this machine's
// vector units are made when the model is loaded.

#include <onnxruntime_cxx_api.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: ppocr-optimize-model IN.onnx OUT.onnx\n", stderr);
    return 2;
  }
  try {
    Ort::Env env(ORT_LOGGING_LEVEL_ERROR, "ppocr-optimize-model");
    Ort::SessionOptions options;
    options.SetIntraOpNumThreads(1);
    options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_EXTENDED);
    options.SetOptimizedModelFilePath(argv[2]);
    Ort::Session session(env, argv[1], options);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ppocr-optimize-model: %s: %s\n", argv[1], e.what());
    return 1;
  }
}
