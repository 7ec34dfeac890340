#include "platform/ppocr/onnx_model.h"

#include <system_error>

#include "platform/platform_error.h"
#include "platform/ppocr/huge_page_pool.h"
#include "platform/ppocr/runtime_library.h"

namespace ppocr {
namespace {

// The runtime's own log lines would land on the tools' standard error in
// their own format; its errors reach the tools as exceptions instead, with
// their text in the message.
void discardLogLine(void*, OrtLoggingLevel, const char*, const char*,
                    const char*, const char*) {}

// Loads the runtime library before anything else of the runtime is touched.
struct LoadedRuntime {
  LoadedRuntime() { loadRuntime(); }
};

// ONNX Runtime wants one environment per process, alive as long as any
// session; it is made on first use and lives until the process ends. Its
// sessions compute in the huge page pool, which outlives the environment
// (members are destroyed in reverse order).
struct Runtime {
  Runtime() {
    env.DisableTelemetryEvents();
    env.RegisterAllocator(&pool);
  }

  LoadedRuntime loaded;
  HugePagePool pool;
  Ort::Env env{ORT_LOGGING_LEVEL_FATAL, "pane-ocr", discardLogLine, nullptr};
};

Ort::Env& environment() {
  static Runtime runtime;
  return runtime.env;
}

Ort::SessionOptions sessionOptions(int threads, bool prepared) {
  Ort::SessionOptions options;
  // Operators run one after the other, each spread over `threads` threads;
  // waiting threads sleep rather than spin, as the machine is shared.
  options.SetIntraOpNumThreads(threads);
  options.SetInterOpNumThreads(1);
  options.SetExecutionMode(ExecutionMode::ORT_SEQUENTIAL);
  options.AddConfigEntry("session.intra_op.allow_spinning", "0");
  if (prepared) {
    // Saved by the build with every graph optimization applied, in ONNX
    // Runtime's own format: a ready graph that is used where it lies in the
    // mapped file, weights included, instead of being parsed and copied.
    options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_DISABLE_ALL);
    options.AddConfigEntry("session.load_model_format", "ORT");
    options.AddConfigEntry("session.use_ort_model_bytes_directly", "1");
    options.AddConfigEntry("session.use_ort_model_bytes_for_initializers", "1");
  } else {
    options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_ALL);
    options.AddConfigEntry("session.load_model_format", "ONNX");
  }
  // Tensors come from the environment's pool instead of an arena of each
  // session's own: the two models share the memory, in huge pages.
  options.AddConfigEntry("session.use_env_allocators", "1");
  return options;
}

MappedFile mapModel(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw platform::PlatformError("找不到文字识别模型文件：" + file.string());
  }
  try {
    return MappedFile(file);
  } catch (const std::system_error& e) {
    throw platform::PlatformError("无法加载文字识别模型 " + file.string() +
                                  "：" + e.code().message());
  }
}

Ort::Session openSession(const std::filesystem::path& file,
                         std::span<const std::byte> bytes, int threads) {
  // The environment first: making it loads the runtime library, which
  // every other call of the runtime needs (the session options too).
  Ort::Env& env = environment();
  try {
    return Ort::Session(env, bytes.data(), bytes.size(),
                        sessionOptions(threads, file.extension() == ".ort"));
  } catch (const Ort::Exception& e) {
    throw platform::PlatformError("无法加载文字识别模型 " + file.string() +
                                  "：" + e.what());
  }
}

std::string nodeName(Ort::AllocatedStringPtr name) { return name.get(); }

}  // namespace

void prepareRuntime() {
  try {
    (void)environment();
  } catch (const Ort::Exception& e) {
    throw platform::PlatformError(std::string("无法启动文字识别：") + e.what());
  }
}

OnnxModel::OnnxModel(const std::filesystem::path& file, int threads)
    : file_(mapModel(file)),
      session_(openSession(file, file_.bytes(), threads)) {
  Ort::AllocatorWithDefaultOptions allocator;
  if (session_.GetInputCount() != 1 || session_.GetOutputCount() < 1) {
    throw platform::PlatformError("文字识别模型的输入输出不对：" +
                                  file.string());
  }
  inputName_ = nodeName(session_.GetInputNameAllocated(0, allocator));
  outputName_ = nodeName(session_.GetOutputNameAllocated(0, allocator));
}

Ort::Value OnnxModel::run(std::span<float> input,
                          std::span<const std::int64_t> shape) {
  static const Ort::MemoryInfo memory =
      Ort::MemoryInfo::CreateCpu(OrtDeviceAllocator, OrtMemTypeCPU);
  try {
    Ort::Value tensor = Ort::Value::CreateTensor<float>(
        memory, input.data(), input.size(), shape.data(), shape.size());
    const char* inputName = inputName_.c_str();
    const char* outputName = outputName_.c_str();
    auto outputs = session_.Run(Ort::RunOptions{nullptr}, &inputName, &tensor,
                                1, &outputName, 1);
    return std::move(outputs.front());
  } catch (const Ort::Exception& e) {
    throw platform::PlatformError(std::string("文字识别失败：") + e.what());
  }
}

}  // namespace ppocr
