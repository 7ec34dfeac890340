// Recognition benchmark: renders a corpus of chat areas and title strips
// with known text, recognizes them, and prints accuracy and cost figures.
//
//   pane-ocr-bench PANE-OCR [--errors]
//
// PANE-OCR is the pane-ocr executable, run as a whole process on one chat
// image for the start-to-exit time and memory. --errors lists every line
// that was not read exactly.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ocr/process_probe.h"
#include "bench/ocr/text_metrics.h"
#include "platform/platform_error.h"
#include "platform/ppocr/recognizer.h"
#include "tools/render/chat_render.h"

namespace {

using namespace ocr_bench;

constexpr int kChatImages = 32;
constexpr int kTitleStrips = 6;
constexpr int kChatWidth = 980;
constexpr int kChatHeight = 580;
constexpr int kTitleWidth = 650;
constexpr int kProcessRuns = 3;

struct Sample {
  std::string name;
  render::Rendering rendering;
};

struct Tally {
  std::size_t truthLines = 0;
  std::size_t found = 0;
  std::size_t exact = 0;
  std::size_t truthCharacters = 0;  // without spaces
  std::size_t errors = 0;           // edit distance, spurious lines included
  std::size_t spuriousLines = 0;
  WordSpaces spaces;
};

struct ReadBox {
  std::string text;
  platform::Rect box;  // pixels, origin top-left
};

double overlapRatio(const platform::Rect& a, const platform::Rect& b) {
  const double width =
      std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
  const double height =
      std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
  if (width <= 0 || height <= 0) {
    return 0;
  }
  const double both = width * height;
  return both / (a.width * a.height + b.width * b.height - both);
}

std::vector<ReadBox> pixelBoxes(
    const std::vector<platform::Observation>& observations, double width,
    double height) {
  std::vector<ReadBox> boxes;
  for (const auto& observation : observations) {
    const auto& box = observation.boundingBox;
    boxes.push_back({observation.candidates.front().text,
                     {box.minX() * width, (1 - box.maxY()) * height,
                      box.width * width, box.height * height}});
  }
  return boxes;
}

// Pairs every true line with the unpaired read line that overlaps it most
// (intersection over union at least 0.3) and scores the pair.
void score(const Sample& sample, const std::vector<ReadBox>& read, Tally& tally,
           bool listErrors) {
  std::vector<bool> used(read.size(), false);
  for (const render::TextLine& truth : sample.rendering.lines) {
    const std::u32string truthText = codePoints(truth.text);
    const std::u32string truthCompact = withoutSpaces(truthText);
    ++tally.truthLines;
    tally.truthCharacters += truthCompact.size();
    std::size_t best = read.size();
    double bestOverlap = 0.3;
    for (std::size_t i = 0; i < read.size(); ++i) {
      const double overlap = overlapRatio(truth.box, read[i].box);
      if (!used[i] && overlap >= bestOverlap) {
        best = i;
        bestOverlap = overlap;
      }
    }
    const std::string readText = best < read.size() ? read[best].text : "";
    const std::u32string readPoints = codePoints(readText);
    const WordSpaces spaces = wordSpaces(truthText, readPoints);
    tally.spaces.total += spaces.total;
    tally.spaces.kept += spaces.kept;
    tally.spaces.added += spaces.added;
    if (best < read.size()) {
      used[best] = true;
      ++tally.found;
    }
    tally.errors += editDistance(truthCompact, withoutSpaces(readPoints));
    if (readText == truth.text) {
      ++tally.exact;
    } else if (listErrors) {
      std::cout << "  " << sample.name << "\n    true: " << truth.text
                << "\n    read: "
                << (best < read.size() ? readText : "(not found)") << "\n";
    }
  }
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!used[i]) {
      ++tally.spuriousLines;
      tally.errors += withoutSpaces(codePoints(read[i].text)).size();
      if (listErrors) {
        std::cout << "  " << sample.name << "\n    extra: " << read[i].text
                  << "\n";
      }
    }
  }
}

std::vector<Sample> corpus() {
  std::vector<Sample> samples;
  for (int seed = 1; seed <= kChatImages; ++seed) {
    samples.push_back({"chat " + std::to_string(seed),
                       render::renderChat(kChatWidth, kChatHeight,
                                          render::makeConversation(seed))});
  }
  for (int seed = 1; seed <= kTitleStrips; ++seed) {
    samples.push_back(
        {"title " + std::to_string(seed),
         render::renderTitleStrip(kTitleWidth, render::makeGroupName(seed))});
  }
  return samples;
}

double percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 100.0 : 100.0 * double(part) / double(whole);
}

int run(const std::filesystem::path& paneOcr, bool listErrors) {
  // One whole pane-ocr process on one chat image, measured first: a child's
  // peak memory counts the parent's pages it was forked from, so the parent
  // must still be small. The image is drawn by a child process for the same
  // reason.
  const auto png =
      std::filesystem::temp_directory_path() / "pane-ocr-bench-chat.png";
  inChildProcess([&] {
    render::writePng(
        render::renderChat(kChatWidth, kChatHeight, render::makeConversation(1))
            .image,
        png);
  });
  std::vector<ProcessCost> runs;
  for (int i = 0; i < kProcessRuns; ++i) {
    runs.push_back(measureProcess({paneOcr.string(), png.string()}));
  }
  std::filesystem::remove(png);
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    return a.wallSeconds < b.wallSeconds;
  });
  const ProcessCost& median = runs[runs.size() / 2];

  const std::vector<Sample> samples = corpus();

  const auto loadStart = std::chrono::steady_clock::now();
  ppocr::Recognizer recognizer(ppocr::defaultModelDirectory());
  const double loadSeconds = std::chrono::duration<double>(
                                 std::chrono::steady_clock::now() - loadStart)
                                 .count();
  // The first recognition also pays for ONNX Runtime's lazy set-up.
  const auto firstStart = std::chrono::steady_clock::now();
  (void)recognizer.recognize(samples.front().rendering.image);
  const double firstSeconds = std::chrono::duration<double>(
                                  std::chrono::steady_clock::now() - firstStart)
                                  .count();

  Tally chats;
  Tally titles;
  double chatSeconds = 0;
  double chatCpuSeconds = 0;
  for (const Sample& sample : samples) {
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    const auto observations = recognizer.recognize(sample.rendering.image);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    const bool isTitle = sample.name.starts_with("title");
    if (!isTitle) {
      chatSeconds += seconds;
      chatCpuSeconds += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    score(sample,
          pixelBoxes(observations, sample.rendering.image.width(),
                     sample.rendering.image.height()),
          isTitle ? titles : chats, listErrors);
  }

  Tally all = chats;
  all.truthLines += titles.truthLines;
  all.found += titles.found;
  all.exact += titles.exact;
  all.truthCharacters += titles.truthCharacters;
  all.errors += titles.errors;
  all.spuriousLines += titles.spuriousLines;
  all.spaces.total += titles.spaces.total;
  all.spaces.kept += titles.spaces.kept;
  all.spaces.added += titles.spaces.added;

  std::printf(
      "corpus: %d chat images %dx%d, %d title strips %dx60, %zu lines, %zu "
      "characters\n",
      kChatImages, kChatWidth, kChatHeight, kTitleStrips, kTitleWidth,
      all.truthLines, all.truthCharacters);
  std::printf(
      "character error rate:   %.2f %% (chat %.2f %%, titles %.2f %%)\n",
      percent(all.errors, all.truthCharacters),
      percent(chats.errors, chats.truthCharacters),
      percent(titles.errors, titles.truthCharacters));
  std::printf("lines found:            %.1f %% (%zu of %zu; %zu extra)\n",
              percent(all.found, all.truthLines), all.found, all.truthLines,
              all.spuriousLines);
  std::printf("lines exact:            %.1f %%\n",
              percent(all.exact, all.truthLines));
  std::printf(
      "Latin word spaces kept: %.1f %% (%zu of %zu; %zu put where there is "
      "none)\n",
      percent(all.spaces.kept, all.spaces.total), all.spaces.kept,
      all.spaces.total, all.spaces.added);
  std::printf("models loaded in:       %.3f s, first recognition %.3f s\n",
              loadSeconds, firstSeconds);
  std::printf("warm time per image:    %.3f s wall, %.3f s CPU (chat images)\n",
              chatSeconds / kChatImages, chatCpuSeconds / kChatImages);
  std::printf(
      "whole pane-ocr process: %.3f s wall, %.3f s CPU, %.0f MB peak (median "
      "of %d%s)\n",
      median.wallSeconds, median.cpuSeconds, median.peakResidentKb / 1024.0,
      kProcessRuns, median.exitStatus == 0 ? "" : ", FAILED");
  return median.exitStatus == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: pane-ocr-bench PANE-OCR [--errors]\n", stderr);
    return 2;
  }
  const bool listErrors = argc > 2 && std::string_view(argv[2]) == "--errors";
  try {
    return run(argv[1], listErrors);
  } catch (const platform::PlatformError& e) {
    std::cerr << "pane-ocr-bench: " << e.description() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "pane-ocr-bench: " << e.what() << '\n';
  }
  return 1;
}
