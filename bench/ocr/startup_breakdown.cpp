#include "bench/ocr/startup_breakdown.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/ppocr/character_list.h"
#include "platform/ppocr/line_reader.h"
#include "platform/ppocr/model_files.h"
#include "platform/ppocr/onnx_model.h"
#include "platform/ppocr/recognizer.h"
#include "platform/ppocr/text_detector.h"
#include "tools/render/chat_render.h"

namespace ocr_bench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a child reports through its pipe; everything but the teardown, which
// the parent times from the report to the child's exit.
struct Report {
  double runtime;
  double detectionSession;
  double recognitionSession;
  double characterList;
  double detection;
  double lineReading;
  double destruction;
  double lines;
};

cv::Mat pixelsOf(const platform::Image& image) {
  return cv::Mat(int(image.height()), int(image.width()), CV_8UC4,
                 const_cast<std::uint8_t*>(image.row(0)), image.stride());
}

// The child's work: the recognizer's steps, timed one by one.
Report timeSteps(const std::filesystem::path& directory,
                 const platform::Image& image) {
  Report report{};
  auto start = Clock::now();
  auto lap = [&start] {
    const double seconds = secondsSince(start);
    start = Clock::now();
    return seconds;
  };
  ppocr::prepareRuntime();
  report.runtime = lap();
  auto detectionModel = std::make_unique<ppocr::OnnxModel>(
      directory / ppocr::model_files::kDetection, ppocr::detectionThreads());
  report.detectionSession = lap();
  auto recognitionModel = std::make_unique<ppocr::OnnxModel>(
      directory / ppocr::model_files::kRecognition, 1);
  report.recognitionSession = lap();
  auto characters = std::make_unique<ppocr::CharacterList>(
      directory / ppocr::model_files::kCharacters);
  report.characterList = lap();
  const cv::Mat pixels = pixelsOf(image);
  ppocr::TextDetector detector(*detectionModel);
  const std::vector<cv::Rect2f> boxes = detector.detect(pixels);
  report.detection = lap();
  ppocr::LineReader reader(*recognitionModel, *characters);
  (void)reader.read(pixels, boxes);
  report.lineReading = lap();
  report.lines = double(boxes.size());
  characters.reset();
  recognitionModel.reset();
  detectionModel.reset();
  report.destruction = lap();
  return report;
}

[[noreturn]] void runChild(int pipe, const std::filesystem::path& directory,
                           const std::function<platform::Image()>& makeImage) {
  try {
    const platform::Image image = makeImage();
    const Report report = timeSteps(directory, image);
    if (write(pipe, &report, sizeof report) != ssize_t(sizeof report)) {
      _exit(1);
    }
    close(pipe);
  } catch (...) {
    _exit(1);
  }
  // Through exit() as a tool ends, static destructors included.
  std::exit(0);
}

StartupBreakdown runOnce(const std::filesystem::path& directory,
                         const std::function<platform::Image()>& makeImage) {
  std::array<int, 2> ends{};
  if (pipe(ends.data()) != 0) {
    throw std::runtime_error("cannot open a pipe to a child process");
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    throw std::runtime_error("cannot start a child process");
  }
  if (child == 0) {
    close(ends[0]);
    runChild(ends[1], directory, makeImage);
  }
  close(ends[1]);
  Report report{};
  const ssize_t got = read(ends[0], &report, sizeof report);
  const auto reported = Clock::now();
  close(ends[0]);
  int status = 0;
  const bool waited = waitpid(child, &status, 0) == child;
  const double exitSeconds = secondsSince(reported);
  if (!waited || got != ssize_t(sizeof report) || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("a timed first recognition failed");
  }
  return {report.runtime,
          report.detectionSession,
          report.recognitionSession,
          report.characterList,
          report.detection,
          report.lineReading,
          report.destruction + exitSeconds,
          std::size_t(report.lines)};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

ProcessCost medianProcess(const std::vector<std::string>& command, int runs) {
  std::vector<ProcessCost> all;
  for (int i = 0; i < runs; ++i) {
    all.push_back(measureProcess(command));
  }
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.wallSeconds < b.wallSeconds;
  });
  return all[all.size() / 2];
}

platform::Image whiteImage(int width, int height) {
  return platform::Image(
      std::uint32_t(width), std::uint32_t(height),
      std::size_t(width) * platform::Image::kBytesPerPixel,
      std::vector<std::uint8_t>(
          std::size_t(width) * height * platform::Image::kBytesPerPixel, 0xff));
}

void printProcess(const char* name, const ProcessCost& cost, bool failed) {
  std::printf("  %-34s %6.0f ms wall, %.0f ms CPU, %.0f MB peak%s\n", name,
              1000 * cost.wallSeconds, 1000 * cost.cpuSeconds,
              cost.peakResidentKb / 1024.0, failed ? ", FAILED" : "");
}

StartupBreakdown measureStartup(
    const std::filesystem::path& modelDirectory,
    const std::function<platform::Image()>& makeImage, int runs) {
  std::vector<StartupBreakdown> all;
  for (int i = 0; i < runs; ++i) {
    all.push_back(runOnce(modelDirectory, makeImage));
  }
  auto step = [&all](double StartupBreakdown::*field) {
    std::vector<double> values;
    for (const StartupBreakdown& one : all) {
      values.push_back(one.*field);
    }
    return median(values);
  };
  return {step(&StartupBreakdown::runtime),
          step(&StartupBreakdown::detectionSession),
          step(&StartupBreakdown::recognitionSession),
          step(&StartupBreakdown::characterList),
          step(&StartupBreakdown::detection),
          step(&StartupBreakdown::lineReading),
          step(&StartupBreakdown::teardown),
          all.front().lines};
}

void printStartup(const char* heading, const StartupBreakdown& blank,
                  const StartupBreakdown& chat) {
  std::printf("%s\n", heading);
  std::printf("  %-34s %9s %9s\n", "", "blank", "chat");
  auto row = [&](const char* name, double StartupBreakdown::*field) {
    std::printf("  %-34s %6.0f ms %6.0f ms\n", name, 1000 * (blank.*field),
                1000 * (chat.*field));
  };
  row("ONNX Runtime set-up", &StartupBreakdown::runtime);
  row("detection model loaded", &StartupBreakdown::detectionSession);
  row("recognition model loaded", &StartupBreakdown::recognitionSession);
  row("character list read", &StartupBreakdown::characterList);
  row("lines found", &StartupBreakdown::detection);
  std::printf("  %-34s %6.0f ms %6.0f ms  (%zu and %zu lines)\n", "lines read",
              1000 * blank.lineReading, 1000 * chat.lineReading, blank.lines,
              chat.lines);
  row("models destroyed, process exit", &StartupBreakdown::teardown);
}

}  // namespace

StartupFigures measureStartupFigures(
    const std::filesystem::path& paneOcr, int width, int height,
    const std::function<platform::Image()>& makeChat, int runs) {
  StartupFigures figures;
  figures.runs = runs;
  figures.bareProcess = medianProcess({paneOcr.string()}, runs);
  const auto png =
      std::filesystem::temp_directory_path() / "pane-ocr-bench-blank.png";
  inChildProcess([&] { render::writePng(whiteImage(width, height), png); });
  figures.blankProcess = medianProcess({paneOcr.string(), png.string()}, runs);
  std::filesystem::remove(png);
  // The models the tool loads: those beside its own executable.
  const std::filesystem::path models =
      std::filesystem::canonical(paneOcr).parent_path().parent_path() /
      "share" / "pane" / "models";
  figures.blank = measureStartup(
      models, [&] { return whiteImage(width, height); }, runs);
  figures.chat = measureStartup(models, makeChat, runs);
  return figures;
}

void printStartupFigures(const StartupFigures& figures) {
  std::printf("fixed cost (medians of %d fresh processes):\n", figures.runs);
  // Without arguments the tool stops at its usage message, status 2.
  printProcess("pane-ocr start and exit, no work", figures.bareProcess,
               figures.bareProcess.exitStatus != 2);
  printProcess("pane-ocr on a blank image", figures.blankProcess,
               figures.blankProcess.exitStatus != 0);
  printStartup(
      "  steps of a first recognition, one after another (the tool loads "
      "the two models at once):",
      figures.blank, figures.chat);
}

}  // namespace ocr_bench
