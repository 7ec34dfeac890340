#include "platform/ppocr/recognizer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <opencv2/core.hpp>
#include <thread>

#include "platform/platform_error.h"
#include "platform/ppocr/models/character_list.h"
#include "platform/ppocr/models/line_reader.h"
#include "platform/ppocr/models/text_detector.h"
#include "platform/ppocr/read_lines.h"
#include "platform/ppocr/runtime/model_files.h"
#include "platform/ppocr/runtime/onnx_model.h"

namespace ppocr {
namespace {

// True when every pixel has the colour of the first. Such a picture (an
// empty or not yet painted area) holds no text, so the detection model, the
// largest fixed part of a recognition, need not run on it.
bool isOneColour(const platform::Image& image) {
  std::uint32_t first = 0;
  std::memcpy(&first, image.row(0), sizeof first);
  for (std::uint32_t y = 0; y < image.height(); ++y) {
    const std::uint8_t* row = image.row(y);
    for (std::uint32_t x = 0; x < image.width(); ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, row + std::size_t(x) * sizeof pixel, sizeof pixel);
      if (pixel != first) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

struct Recognizer::Models {
  Models(OnnxModel detectionModel, OnnxModel recognitionModel,
         CharacterList characterList)
      : detection(std::move(detectionModel)),
        recognition(std::move(recognitionModel)),
        characters(std::move(characterList)) {}

  OnnxModel detection;
  OnnxModel recognition;
  CharacterList characters;
  TextDetector detector{detection};
  LineReader reader{recognition, characters};
};

// The two models load at the same time on two cores; loading is most of a
// short run's time. A failure of the detection model is reported first.
//
// Detection is one large run, spread over the cores. Recognition is many
// small runs, one or more per line (a line may be read again stretched
// further, or after the line above), which are spread over the cores a line
// each; each of them runs on one thread.
std::unique_ptr<Recognizer::Models> Recognizer::load(
    const std::filesystem::path& directory) {
  const ModelFiles files = modelFilesFor(directory);
  std::future<OnnxModel> recognition =
      std::async(std::launch::async,
                 [file = files.recognition] { return OnnxModel(file, 1); });
  OnnxModel detection(files.detection, detectionThreads());
  CharacterList characters(directory / model_files::kCharacters);
  return std::make_unique<Models>(std::move(detection), recognition.get(),
                                  std::move(characters));
}

int detectionThreads() {
  return int(std::min(std::max(1u, std::thread::hardware_concurrency()), 4u));
}

Recognizer::Recognizer(const std::filesystem::path& modelDirectory)
    : models_(load(modelDirectory)) {}

Recognizer::~Recognizer() = default;

std::vector<platform::Observation> Recognizer::recognize(
    const platform::Image& image,
    std::chrono::steady_clock::time_point deadline) {
  if (image.width() == 0 || image.height() == 0 || isOneColour(image)) {
    return {};
  }
  models_->detection.limitRunsTo(deadline);
  models_->recognition.limitRunsTo(deadline);
  try {
    const cv::Mat pixels = pixelsOf(image);
    const std::vector<TextLine> found = models_->detector.detect(pixels);
    const std::vector<ReadLine> lines =
        readLines(models_->reader, pixels, found);
    const double width = image.width();
    const double height = image.height();
    std::vector<platform::Observation> observations;
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (lines[i].text.empty() || lines[i].confidence < kMinConfidence) {
        continue;
      }
      const cv::Rect2f& box = found[i].box;
      observations.push_back(
          {{box.x / width, 1.0 - (box.y + box.height) / height,
            box.width / width, box.height / height},
           platform::Candidate{lines[i].text, lines[i].confidence}});
    }
    return observations;
  } catch (const cv::Exception& e) {
    throw platform::PlatformError("文字识别失败：" + e.msg);
  }
}

}  // namespace ppocr
