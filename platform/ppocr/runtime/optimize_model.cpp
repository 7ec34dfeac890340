// ppocr-optimize-model IN.onnx OUT.ort
// ppocr-optimize-model --block-width OUT.txt
//
// Build step: lets ONNX Runtime apply all its graph optimizations to a
// model once and saves the result in ONNX Runtime's own format, so that the
// tools load a ready graph, used in place from the bytes they read into
// their own memory (runtime/file_bytes.h), instead of
// parsing a model and redoing that work every time they start. The saved
// graph is laid out for the vector width of the machine it was made on; the
// second form of the command records that width, so that a model folder
// carried to a machine of another width (an installed package) is not run
// in a layout that is wrong there.

#include <onnxruntime_cxx_api.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>

#include "platform/ppocr/runtime/runtime_library.h"
#include "platform/ppocr/runtime/vector_block.h"

namespace {

int recordBlockWidth(const char* file) {
  std::ofstream out(file, std::ios::trunc);
  out << ppocr::nchwcBlockWidth() << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "ppocr-optimize-model: cannot write %s\n", file);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--block-width") == 0) {
    return recordBlockWidth(argv[2]);
  }
  if (argc != 3) {
    std::fputs(
        "usage: ppocr-optimize-model IN.onnx OUT.ort\n"
        "       ppocr-optimize-model --block-width OUT.txt\n",
        stderr);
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
