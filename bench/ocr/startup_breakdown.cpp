#include "bench/ocr/startup_breakdown.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/scratch_folder.h"
#include "platform/ppocr/models/character_list.h"
#include "platform/ppocr/models/line_reader.h"
#include "platform/ppocr/models/text_detector.h"
#include "platform/ppocr/read_lines.h"
#include "platform/ppocr/recognizer.h"
#include "platform/ppocr/runtime/model_files.h"
#include "platform/ppocr/runtime/onnx_model.h"
#include "tools/render/chat_render.h"

namespace ocr_bench {
namespace {

using Clock = std::chrono::steady_clock;

double processorSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Times consecutive steps: each call to next() ends one and starts the next.
class Stopwatch {
 public:
  StepCost next() {
    const Clock::time_point wall = Clock::now();
    const double cpu = processorSeconds();
    const StepCost cost{std::chrono::duration<double>(wall - wall_).count(),
                        cpu - cpu_};
    wall_ = wall;
    cpu_ = cpu;
    return cost;
  }

 private:
  Clock::time_point wall_ = Clock::now();
  double cpu_ = processorSeconds();
};

// What a child sends through its pipe once its steps are done; the parent
// adds the exit, from this report to the child's end.
struct Report {
  StartupBreakdown steps;
  double cpuSoFar;  // the child's processor time when it reported
};

// The child's work: the recognizer's steps, timed one by one.
Report timeSteps(const std::filesystem::path& directory,
                 const platform::Image& image) {
  Report report{};
  StartupBreakdown& steps = report.steps;
  Stopwatch stopwatch;
  ppocr::prepareRuntime();
  steps.runtime = stopwatch.next();
  const ppocr::ModelFiles files = ppocr::modelFilesFor(directory);
  auto detectionModel = std::make_unique<ppocr::OnnxModel>(
      files.detection, ppocr::detectionThreads());
  steps.detectionSession = stopwatch.next();
  auto recognitionModel =
      std::make_unique<ppocr::OnnxModel>(files.recognition, 1);
  steps.recognitionSession = stopwatch.next();
  auto characters = std::make_unique<ppocr::CharacterList>(
      directory / ppocr::model_files::kCharacters);
  steps.characterList = stopwatch.next();
  const cv::Mat pixels = ppocr::pixelsOf(image);
  ppocr::TextDetector detector(*detectionModel);
  const std::vector<ppocr::TextLine> lines = detector.detect(pixels);
  steps.detection = stopwatch.next();
  ppocr::LineReader reader(*recognitionModel, *characters);
  (void)ppocr::readLines(reader, pixels, lines);
  steps.lineReading = stopwatch.next();
  steps.lines = lines.size();
  characters.reset();
  recognitionModel.reset();
  detectionModel.reset();
  steps.teardown = stopwatch.next();
  report.cpuSoFar = processorSeconds();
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
  // Through exit(), as a tool ends: static destructors included.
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
  const Clock::time_point reported = Clock::now();
  close(ends[0]);
  int status = 0;
  rusage usage{};
  const bool waited = wait4(child, &status, 0, &usage) == child;
  const double exitSeconds =
      std::chrono::duration<double>(Clock::now() - reported).count();
  if (!waited || got != ssize_t(sizeof report) || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("a timed first recognition failed");
  }
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  const double childCpu =
      seconds(usage.ru_utime) + seconds(usage.ru_stime) - report.cpuSoFar;
  StartupBreakdown steps = report.steps;
  steps.teardown.wall += exitSeconds;
  steps.teardown.cpu += std::max(0.0, childCpu);
  return steps;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

StartupBreakdown measureStartup(
    const std::filesystem::path& modelDirectory,
    const std::function<platform::Image()>& makeImage, int runs) {
  std::vector<StartupBreakdown> all;
  for (int i = 0; i < runs; ++i) {
    all.push_back(runOnce(modelDirectory, makeImage));
  }
  auto step = [&all](StepCost StartupBreakdown::*field) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const StartupBreakdown& one : all) {
      wall.push_back((one.*field).wall);
      cpu.push_back((one.*field).cpu);
    }
    return StepCost{median(wall), median(cpu)};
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

void printProcess(const char* name, const ProcessCost& cost, bool failed) {
  std::printf("  %-34s %5.0f ms wall, %.0f ms CPU, %.0f MB peak%s\n", name,
              1000 * cost.wallSeconds, 1000 * cost.cpuSeconds,
              cost.peakResidentKb / 1024.0, failed ? ", FAILED" : "");
}

void printSteps(const StartupBreakdown& blank, const StartupBreakdown& chat) {
  std::printf("  %-34s %17s %17s\n", "first recognition, step by step", "blank",
              "chat");
  std::printf("  %-34s %17s %17s\n", "", "wall     CPU", "wall     CPU");
  auto row = [&](const char* name, StepCost StartupBreakdown::*field) {
    std::printf("  %-34s %5.0f ms %4.0f ms %5.0f ms %4.0f ms\n", name,
                1000 * (blank.*field).wall, 1000 * (blank.*field).cpu,
                1000 * (chat.*field).wall, 1000 * (chat.*field).cpu);
  };
  row("ONNX Runtime loaded and set up", &StartupBreakdown::runtime);
  row("detection model loaded", &StartupBreakdown::detectionSession);
  row("recognition model loaded", &StartupBreakdown::recognitionSession);
  row("character list read", &StartupBreakdown::characterList);
  row("lines found", &StartupBreakdown::detection);
  row("lines read", &StartupBreakdown::lineReading);
  row("models destroyed, process exit", &StartupBreakdown::teardown);
  std::printf("  (%zu lines found in the blank image, %zu in the chat)\n",
              blank.lines, chat.lines);
}

}  // namespace

StartupFigures measureStartupFigures(
    const std::filesystem::path& paneOcr, int width, int height,
    const std::function<platform::Image()>& makeChat, int runs) {
  StartupFigures figures;
  figures.runs = runs;
  figures.bareProcess = medianProcess({paneOcr.string()}, runs);
  {
    const bench::ScratchFolder scratch("pane-ocr-bench");
    const auto png = scratch.path() / "blank.png";
    inChildProcess(
        [&] { render::writePng(render::whiteImage(width, height), png); });
    figures.blankProcess =
        medianProcess({paneOcr.string(), png.string()}, runs);
  }
  // The models the tool loads: those beside its own executable.
  const std::filesystem::path models =
      std::filesystem::canonical(paneOcr).parent_path().parent_path() /
      "share" / "pane" / "models";
  figures.blank = measureStartup(
      models, [&] { return render::whiteImage(width, height); }, runs);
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
  // The tool loads the two models at once, on two cores.
  printSteps(figures.blank, figures.chat);
}

}  // namespace ocr_bench
