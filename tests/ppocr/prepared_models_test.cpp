// The models the build prepares (activations rewritten, scales and shifts
// folded; as ONNX models and saved in ONNX Runtime's format) compute what
// the models they were prepared from compute: both run on the same input
// and their outputs are compared. And the form a processor runs is the one
// laid out for its vector width, or else the ONNX one.

#include <gtest/gtest.h>
#include <onnxruntime_cxx_api.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/ppocr/runtime/install_layout.h"
#include "platform/ppocr/runtime/model_files.h"
#include "platform/ppocr/runtime/onnx_model.h"
#include "platform/ppocr/recognizer.h"

namespace {

struct Case {
  std::string source;     // the model the build prepared
  std::string prepared;   // in the build's model folder
  std::array<std::int64_t, 4> shape;
};

std::vector<float> outputOf(Ort::Value& value) {
  const std::size_t count = value.GetTensorTypeAndShapeInfo().GetElementCount();
  const float* data = value.GetTensorData<float>();
  return std::vector<float>(data, data + count);
}

TEST(PreparedModelsTest, ComputeWhatTheirSourceModelsCompute) {
  ppocr::prepareRuntime();
  Ort::Env env(ORT_LOGGING_LEVEL_FATAL, "prepared-models-test");
  // Both forms: the ONNX one, and the one laid out for this machine's
  // vector width, which the build made here.
  const std::vector<Case> cases = {
      {PANE_SOURCE_DETECTION_MODEL,
       ppocr::model_files::kDetection,
       {1, 3, 96, 160}},
      {PANE_SOURCE_DETECTION_MODEL,
       ppocr::model_files::kBlockedDetection,
       {1, 3, 96, 160}},
      {PANE_SOURCE_RECOGNITION_MODEL,
       ppocr::model_files::kRecognition,
       {1, 3, 48, 240}},
      {PANE_SOURCE_RECOGNITION_MODEL,
       ppocr::model_files::kBlockedRecognition,
       {1, 3, 48, 240}},
  };
  std::mt19937 random(7);
  // Normalized pixels lie about within -2.2 to 2.7.
  std::uniform_real_distribution<float> pixel(-2.0f, 2.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prepared);
    std::vector<float> input(
        std::size_t(c.shape[0] * c.shape[1] * c.shape[2] * c.shape[3]));
    std::generate(input.begin(), input.end(), [&] { return pixel(random); });

    ppocr::OnnxModel prepared(ppocr::defaultModelDirectory() / c.prepared, 1);
    std::vector<float> copy = input;
    Ort::Value preparedOutput = prepared.run(copy, c.shape);

    const std::filesystem::path source = c.source;
    Ort::SessionOptions options;
    options.SetIntraOpNumThreads(1);
    Ort::Session session(env, source.c_str(), options);
    Ort::AllocatorWithDefaultOptions allocator;
    const auto inputName = session.GetInputNameAllocated(0, allocator);
    const auto outputName = session.GetOutputNameAllocated(0, allocator);
    const char* inputNames[] = {inputName.get()};
    const char* outputNames[] = {outputName.get()};
    const Ort::MemoryInfo memory =
        Ort::MemoryInfo::CreateCpu(OrtDeviceAllocator, OrtMemTypeCPU);
    Ort::Value tensor = Ort::Value::CreateTensor<float>(
        memory, input.data(), input.size(), c.shape.data(), c.shape.size());
    auto sourceOutputs = session.Run(Ort::RunOptions{nullptr}, inputNames,
                                     &tensor, 1, outputNames, 1);

    const std::vector<float> expected = outputOf(sourceOutputs.front());
    const std::vector<float> actual = outputOf(preparedOutput);
    ASSERT_EQ(actual.size(), expected.size());
    float largest = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      largest = std::max(largest, std::abs(actual[i] - expected[i]));
    }
    // Probabilities; rounding alone differs by some 1e-6.
    EXPECT_LT(largest, 1e-4f);
  }
}

TEST(PreparedModelsTest, TheBlockedFormOnlyWhereTheWidthsAgree) {
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / "prepared-models";
  struct Width {
    const char* recorded;  // the width file's bytes; nullptr: no file
    int processor;
    bool blocked;
  };
  const std::vector<Width> widths = {
      {"8\n", 8, true},    {"16\n", 16, true},  {"16\n", 8, false},
      {"8\n", 16, false},  {"0\n", 0, false},   {nullptr, 8, false},
      {"", 8, false},      {"8", 8, false},     {"8 \n", 8, false},
      {"08x\n", 8, false}, {"-8\n", -8, false},
  };
  for (const Width& w : widths) {
    SCOPED_TRACE(testing::Message() << (w.recorded ? w.recorded : "(none)")
                                    << " on " << w.processor);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (w.recorded != nullptr) {
      std::ofstream(folder / ppocr::model_files::kBlockWidth) << w.recorded;
    }
    const ppocr::ModelFiles files = ppocr::modelFilesFor(folder, w.processor);
    EXPECT_EQ(files.detection.filename(),
              w.blocked ? ppocr::model_files::kBlockedDetection
                        : ppocr::model_files::kDetection);
    EXPECT_EQ(files.recognition.filename(),
              w.blocked ? ppocr::model_files::kBlockedRecognition
                        : ppocr::model_files::kRecognition);
  }
  std::filesystem::remove_all(folder);
}

// The width the build recorded is this machine's, so the tools built here
// run the faster form.
TEST(PreparedModelsTest, TheBuildRecordsThisMachinesWidth) {
  const ppocr::ModelFiles files =
      ppocr::modelFilesFor(ppocr::defaultModelDirectory());
  EXPECT_EQ(files.detection.filename(), ppocr::model_files::kBlockedDetection);
}

}  // namespace
