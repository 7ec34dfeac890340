#include "platform/ppocr/runtime/onnx_model.h"

#include <cerrno>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#include "platform/platform.h"
#include "platform/platform_error.h"
#include "platform/ppocr/runtime/huge_page_pool.h"
#include "platform/ppocr/runtime/runtime_library.h"
#include "platform/ppocr/runtime/worker_threads.h"

namespace ppocr {
namespace {

// The runtime's own log lines would land on the tools' standard error in
// their own format; its errors reach the tools as exceptions instead, with
// their text in the message.
void discardLogLine(void*, OrtLoggingLevel, const char*, const char*,
                    const char*, const char*) {}

// The runtime reports every failure as text. Memory running out comes as
// the std::bad_alloc it caught (from its own code or the pool:
// "std::bad_alloc", "Exception caught: std::bad_alloc") or as the system's
// text for ENOMEM; it is told apart from a broken model by that text, so that
// it ends in the tools' one message for it. (A worker of a session's pool
// that cannot start is this program's own, and tells its error itself: see
// WorkerThreads.)
[[noreturn]] void throwFailure(const Ort::Exception& error,
                               const std::string& description) {
  const std::string_view text = error.what();
  const auto mentions = [&](std::string_view part) {
    return text.find(part) != std::string_view::npos;
  };
  if (mentions("bad_alloc") ||
      mentions(std::generic_category().message(ENOMEM))) {
    throw std::bad_alloc();
  }
  throw platform::PlatformError(description + error.what());
}

// Loads the runtime library before anything else of the runtime is touched.
struct LoadedRuntime {
  LoadedRuntime() { loadRuntime(); }
};

// ONNX Runtime wants one environment per process, alive as long as any
// session; it lives until the process ends. Its sessions compute in the
// huge page pool, which outlives the environment (members are destroyed in
// reverse order).
struct Runtime {
  Runtime() {
    env.DisableTelemetryEvents();
    env.RegisterAllocator(&pool);
  }

  LoadedRuntime loaded;
  HugePagePool pool;
  Ort::Env env{ORT_LOGGING_LEVEL_FATAL, "pane-ocr", discardLogLine, nullptr};
};

// The runtime, started by the first call, or that call's failure. A failed
// start-up leaves the runtime's global registries half filled (its
// operator schemas register once per process), and a second attempt fails
// on them with a message of its own; so the first failure is kept and
// thrown again instead.
struct StartedRuntime {
  StartedRuntime() {
    try {
      runtime = std::make_unique<Runtime>();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  std::unique_ptr<Runtime> runtime;
  std::exception_ptr failure;
};

Ort::Env& environment() {
  static const StartedRuntime started;
  if (started.failure) {
    std::rethrow_exception(started.failure);
  }
  return started.runtime->env;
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
    // file's bytes, weights included, instead of being parsed and copied.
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

FileBytes readModel(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    throw platform::PlatformError("找不到文字识别模型文件：" + file.string());
  }
  try {
    return FileBytes(file);
  } catch (const FileBytes::NotRegular&) {
    throw platform::PlatformError("文字识别模型不是普通文件：" + file.string());
  } catch (const FileBytes::Changed&) {
    throw platform::PlatformError("文字识别模型文件在读取时被改动：" +
                                  file.string());
  } catch (const std::system_error& e) {
    throw platform::PlatformError("无法加载文字识别模型 " + file.string() +
                                  "：" + e.code().message());
  }
}

Ort::Session openSession(const std::filesystem::path& file,
                         std::span<const std::byte> bytes, int threads,
                         WorkerThreads& workers) {
  try {
    // The environment first: making it loads the runtime library, which
    // every other call of the runtime needs (the session options too).
    Ort::Env& env = environment();
    Ort::SessionOptions options =
        sessionOptions(threads, file.extension() == ".ort");
    workers.startFor(options);
    return Ort::Session(env, bytes.data(), bytes.size(), options);
  } catch (const Ort::Exception& e) {
    // A worker that could not start, told by its own error rather than by
    // the runtime's text for it.
    if (workers.failure() == ENOMEM) throw std::bad_alloc();
    if (workers.failure() == EAGAIN) {
      throw platform::PlatformError(std::string(platform::kNoThread));
    }
    throwFailure(e, "无法加载文字识别模型 " + file.string() + "：");
  }
}

std::string nodeName(Ort::AllocatedStringPtr name) { return name.get(); }

}  // namespace

void prepareRuntime() {
  try {
    (void)environment();
  } catch (const Ort::Exception& e) {
    throwFailure(e, "无法启动文字识别：");
  }
}

// No object of the runtime's C++ API may exist before the runtime is loaded:
// even an empty one calls into the library when it is destroyed. So the
// session is made by openSession, which starts the runtime first.
OnnxModel::OnnxModel(const std::filesystem::path& file, int threads)
    : file_(readModel(file)),
      workers_(std::make_unique<WorkerThreads>(threads - 1)),
      session_(openSession(file, file_.bytes(), threads, *workers_)) {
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
  if (Clock::now() >= runLimit_) {
    throw platform::PlatformError(std::string(platform::kRecognitionTimedOut));
  }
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
    throwFailure(e, "文字识别失败：");
  }
}

}  // namespace ppocr
