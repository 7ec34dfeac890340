// Times the two tools as their host runs them: whole processes, started
// fresh each run, on a virtual X desktop with fixture windows. Prints the
// median, the fastest and the slowest run and the peak resident memory.
// The capture of pane-reader is timed on its own, in this process, through
// the same backend code, for the window read directly and for a covered
// window read through Composite. Where Tesseract is installed, the reader
// and pane-ocr are timed against it, the two programs alternated run by
// run.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/scratch_folder.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/x11/connection.h"
#include "platform/x11/window_capture.h"
#include "tools/desktop_harness/virtual_desktop.h"
#include "tools/render/chat_render.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

struct Figures {
  std::vector<double> milliseconds;
  long peakKilobytes = 0;
};

void print(const char* what, Figures figures) {
  std::sort(figures.milliseconds.begin(), figures.milliseconds.end());
  const auto& times = figures.milliseconds;
  std::printf("%-58s median %8.1f ms  (fastest %.1f, slowest %.1f, %zu runs)",
              what, times[times.size() / 2], times.front(), times.back(),
              times.size());
  if (figures.peakKilobytes > 0) {
    std::printf("  peak memory %.1f MB", figures.peakKilobytes / 1024.0);
  }
  std::printf("\n");
}

Figures timeTool(const e2e::VirtualDesktop& desktop, const char* tool,
                 const std::vector<std::string>& arguments, int runs,
                 int expectedStatus) {
  Figures figures;
  for (int i = 0; i < runs; ++i) {
    const e2e::Outcome outcome =
        e2e::runProgram(tool, arguments, desktop.environment());
    if (outcome.exitStatus != expectedStatus) {
      throw std::runtime_error(std::string(tool) + " failed: " +
                               outcome.standardError + outcome.standardOutput);
    }
    figures.milliseconds.push_back(Milliseconds(outcome.elapsed).count());
    figures.peakKilobytes =
        std::max(figures.peakKilobytes, outcome.peakResidentKilobytes);
  }
  return figures;
}

Figures timeCapture(std::uint32_t window, int runs) {
  auto connection = x11::Connection::open();
  Figures figures;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto image =
        x11::captureWindow(*connection, window, 1000, 700,
                           x11::Connection::after(std::chrono::seconds(5)));
    figures.milliseconds.push_back(
        Milliseconds(std::chrono::steady_clock::now() - start).count());
    (void)image;
  }
  return figures;
}

// The reader's title matching at its worst: ten titles of 262,144
// characters that hold a near-copy of the 32,000-character fragment at
// every position.
Figures timeContainment(int runs) {
  const std::string title(262144, 'a');
  const std::string fragment = std::string(31999, 'a') + "b";
  Figures figures;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    for (int window = 0; window < 10; ++window) {
      if (platform::text::containsCanonically(title, fragment)) {
        throw std::runtime_error("the fragment cannot occur");
      }
    }
    figures.milliseconds.push_back(
        Milliseconds(std::chrono::steady_clock::now() - start).count());
  }
  return figures;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Tesseract's command line with its Chinese and English models on one
// thread, as a yardstick: the common open OCR engine, reading the same
// pixels from a PNG file. Only the benchmark uses it (Debian's
// tesseract-ocr and tesseract-ocr-chi-sim); never the tools or the tests.
std::vector<std::string> tesseractReading(const std::filesystem::path& png) {
  return {"tesseract",   png.string(), "stdout", "-l",
          "chi_sim+eng", "--psm",      "6"};
}
const e2e::EnvironmentChanges kOneThread = {{"OMP_THREAD_LIMIT", "1"}};

bool tesseractInstalled() {
  try {
    const e2e::Outcome outcome =
        e2e::run({"tesseract", "--list-langs"}, {}, std::chrono::seconds(10));
    const std::string& languages = outcome.standardOutput;
    return outcome.exitStatus == 0 &&
           languages.find("\nchi_sim\n") != std::string::npos &&
           languages.find("\neng\n") != std::string::npos;
  } catch (const std::runtime_error&) {
    return false;  // no tesseract program to start
  }
}

// One of our runs and one of Tesseract's in turn, `runs` times, and the
// ratios of their wall and CPU times: of the medians, and pair by pair (the
// median pair's, with the smallest and largest), so that load on the
// machine while one pair runs weighs on both of its runs.
void compare(const char* what, const std::vector<std::string>& ours,
             const e2e::EnvironmentChanges& ourEnvironment,
             const std::vector<std::string>& theirs, int runs) {
  std::vector<double> ourWall, ourCpu, theirWall, theirCpu, wallRatio, cpuRatio;
  long ourPeak = 0;
  long theirPeak = 0;
  for (int i = 0; i < runs; ++i) {
    const e2e::Outcome our =
        e2e::run(ours, ourEnvironment, std::chrono::minutes(2));
    const e2e::Outcome their =
        e2e::run(theirs, kOneThread, std::chrono::minutes(2));
    if (our.exitStatus != 0 || their.exitStatus != 0) {
      throw std::runtime_error(std::string(what) + ": a run failed: " +
                               our.standardError + their.standardError);
    }
    ourWall.push_back(Milliseconds(our.elapsed).count());
    ourCpu.push_back(Milliseconds(our.cpu).count());
    theirWall.push_back(Milliseconds(their.elapsed).count());
    theirCpu.push_back(Milliseconds(their.cpu).count());
    wallRatio.push_back(ourWall.back() / theirWall.back());
    cpuRatio.push_back(ourCpu.back() / theirCpu.back());
    ourPeak = std::max(ourPeak, our.peakResidentKilobytes);
    theirPeak = std::max(theirPeak, their.peakResidentKilobytes);
  }
  std::printf("%s, against Tesseract (%d pairs, alternated)\n", what, runs);
  std::printf("  ours       median %7.1f ms wall %7.1f ms CPU  peak %.1f MB\n",
              median(ourWall), median(ourCpu), ourPeak / 1024.0);
  std::printf("  Tesseract  median %7.1f ms wall %7.1f ms CPU  peak %.1f MB\n",
              median(theirWall), median(theirCpu), theirPeak / 1024.0);
  const auto [wallLeast, wallMost] =
      std::minmax_element(wallRatio.begin(), wallRatio.end());
  const auto [cpuLeast, cpuMost] =
      std::minmax_element(cpuRatio.begin(), cpuRatio.end());
  std::printf(
      "  ratio ours/Tesseract: wall %.3f (pair by pair %.3f, %.3f to %.3f), "
      "CPU %.3f (pair by pair %.3f, %.3f to %.3f)\n",
      median(ourWall) / median(theirWall), median(wallRatio), *wallLeast,
      *wallMost, median(ourCpu) / median(theirCpu), median(cpuRatio), *cpuLeast,
      *cpuMost);
}

// The reader on its window against Tesseract on that window's chat area
// (the pixels the reader recognizes, cut as it cuts a standalone window:
// 2 % of the width in, below the 80-point title bar and above the
// 200-point input box), and pane-ocr on a blank picture of that size
// against Tesseract on the same picture: the fixed cost of starting,
// loading the models and running them once.
void compareWithTesseract(const e2e::VirtualDesktop& desktop,
                          std::uint32_t window) {
  if (!tesseractInstalled()) {
    std::printf(
        "Tesseract with chi_sim and eng is not installed: no comparison "
        "(apt-get install tesseract-ocr tesseract-ocr-chi-sim)\n");
    return;
  }
  const bench::ScratchFolder scratch("pane-bench-tools");
  const std::filesystem::path chat = scratch.path() / "chat-area.png";
  const std::filesystem::path blank = scratch.path() / "blank.png";
  {
    auto connection = x11::Connection::open();
    const platform::Image screenshot =
        x11::captureWindow(*connection, window, 1000, 700,
                           x11::Connection::after(std::chrono::seconds(5)));
    const std::optional<platform::Image> chatArea =
        platform::crop(screenshot, platform::Rect{20, 80, 970, 420});
    if (!chatArea) throw std::runtime_error("no chat area to cut out");
    render::writePng(*chatArea, chat);
    render::writePng(render::whiteImage(970, 420), blank);
  }
  compare("pane-reader, one standalone 1000x700 window",
          {e2e::builtProgram("pane-reader"), "爬山小队"}, desktop.environment(),
          tesseractReading(chat), 9);
  compare("pane-ocr on a blank 970x420 picture (fixed cost)",
          {e2e::builtProgram("pane-ocr"), blank.string()}, {},
          tesseractReading(blank), 9);
}

}  // namespace

int main() {
  try {
    print("title containment, 10 titles of 262,144 x fragment of 32,000",
          timeContainment(5));
    e2e::VirtualDesktop desktop;
    {
      const auto windows = desktop.openManyWindows(200);
      print("pane-roster, 200 windows open",
            timeTool(desktop, "pane-roster", {}, 15, 0));
    }
    {
      const auto windows = desktop.openWindows(
          R"([{"title": "周末爬山小队", "x": 40, "y": 40, "width": 1000, "height": 700, "seed": 3}])");
      print("pane-reader, one standalone 1000x700 window",
            timeTool(desktop, "pane-reader", {"爬山小队"}, 7, 0));
      print("  its capture alone (uncovered: direct image)",
            timeCapture(windows.windows.at(0), 20));
      {
        // A window partly under another is read off screen through
        // Composite, waiting for it to repaint there.
        const auto cover = desktop.openWindows(
            R"([{"title": "遮挡窗口", "layout": "blank", "x": 700, "y": 500, "width": 600, "height": 400}])");
        print("  its capture when partly covered (Composite, repaint)",
              timeCapture(windows.windows.at(0), 20));
      }
      compareWithTesseract(desktop, windows.windows.at(0));
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pane-bench-tools: %s\n", error.what());
    return 1;
  }
}
