// ppocr-optimize-model IN.onnx PORTABLE.ort BLOCKED.ort
// ppocr-optimize-model --block-width OUT.txt
//
// Build step: lets ONNX Runtime apply its graph optimizations to a model
// once and saves the result in ONNX Runtime's own format, so that the tools
// load a ready graph, in place from the mapped file, instead of parsing a
// model and redoing that work every time they start. It saves two forms:
// PORTABLE with every optimization that holds on any processor, and BLOCKED
// with the channel-blocked layout as well, which is faster but laid out for
// the vector width of this machine. The second form of the command records
// that width, so that a model folder carried to another machine (an
// installed package) is run in the portable form there.

#include <onnxruntime_cxx_api.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>

#include "platform/ppocr/runtime_library.h"
#include "platform/ppocr/vector_block.h"

namespace {

void save(Ort::Env& env, const char* model, const char* saved,
          GraphOptimizationLevel level) {
  Ort::SessionOptions options;
  options.SetIntraOpNumThreads(1);
  options.SetGraphOptimizationLevel(level);
  options.AddConfigEntry("session.save_model_format", "ORT");
  options.SetOptimizedModelFilePath(saved);
  Ort::Session session(env, model, options);
}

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
  if (argc != 4) {
    std::fputs(
        "usage: ppocr-optimize-model IN.onnx PORTABLE.ort BLOCKED.ort\n"
        "       ppocr-optimize-model --block-width OUT.txt\n",
        stderr);
    return 2;
  }
  try {
    ppocr::loadRuntime();
    Ort::Env env(ORT_LOGGING_LEVEL_ERROR, "ppocr-optimize-model");
    save(env, argv[1], argv[2], GraphOptimizationLevel::ORT_ENABLE_EXTENDED);
    save(env, argv[1], argv[3], GraphOptimizationLevel::ORT_ENABLE_ALL);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ppocr-optimize-model: %s: %s\n", argv[1], e.what());
    return 1;
  }
}
