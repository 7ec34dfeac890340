// Recognition benchmark: renders chat areas and title strips with known
// text, recognizes them, and prints accuracy and cost figures.
//
//   pane-ocr-bench PANE-OCR [--errors] [--tuning-only] [--fresh]
//                  [--pictures DIR] [--count N] [--readings FILE]
//
// The corpus is composed at random (see render::makeVariedChat) and split
// by seed into two sets. Each picture's text is drawn in a way chosen at
// random too (render::makeTextDrawing): greyscale or subpixel antialiasing,
// three hintings, several CJK families. Of each of these the test set uses
// one that the tuning set never does (BGR subpixel antialiasing, full
// hinting, WenQuanYi Zen Hei), and its figures are printed per
// antialiasing mode and family. The tuning set may be looked at line by line:
// --errors lists every tuning line that was not read exactly, and what was
// misread as what. The test set is only ever scored; its figures are the
// ones that count, as no rule can have been fitted to its text.
// --tuning-only skips the test set, for quick rounds of tuning; --fresh
// reads other pictures in the tuning set's place, drawn its ways (seeds
// from 2,000,001 on), for telling whether a change tuned on its lines holds
// on lines nobody looked at, without spending the test set on the
// question (so it lists no errors and writes no pictures); --pictures
// writes the tuning set's pictures into DIR as 0.png, 1.png, ...; --count N
// reads only the first N chat pictures of each set (and an eighth as many
// title strips) and leaves out the whole-process figures, for quick rounds;
// --readings FILE writes every line read, with its box, picture by picture,
// into FILE, so that two builds of the recognizer can be compared (a diff
// of two such files, not a file to study: it holds the test set too).
//
// PANE-OCR is the pane-ocr executable, run as a whole process on one chat
// image for the start-to-exit time and memory.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/ocr/process_probe.h"
#include "bench/ocr/startup_breakdown.h"
#include "bench/ocr/text_metrics.h"
#include "bench/scratch_folder.h"
#include "platform/platform_error.h"
#include "platform/ppocr/recognizer.h"
#include "platform/ppocr/runtime/install_layout.h"
#include "tools/render/chat_render.h"

namespace {

using namespace ocr_bench;

// Each set: this many chat pictures and title strips, about 1,300 lines.
constexpr int kChatImages = 100;
constexpr int kTitleStrips = 16;
// Seeds of the sets never meet, nor those the recognizer's training draws
// (from 3,000,001 on).
constexpr std::uint32_t kTuningSeeds = 1;
constexpr std::uint32_t kTestSeeds = 1'000'001;
constexpr std::uint32_t kFreshSeeds = 2'000'001;
constexpr int kChatWidth = 980;
constexpr int kChatHeight = 580;
constexpr int kTitleWidth = 650;
constexpr int kProcessRuns = 3;

// How the text is drawn: antialiasing, hinting and the CJK families
// (fontconfig adds their Latin glyphs and fallbacks). The test set draws
// in every way the tuning set does and in one more of each, never used for
// tuning: a rule or threshold that holds only for the renderings it was
// tuned on shows in the test set's figures.
using Antialias = render::TextDrawing::Antialias;
using Hinting = render::TextDrawing::Hinting;
const render::DrawingChoices kTuningDrawings = {
    .antialiasing = {Antialias::Grey, Antialias::SubpixelRgb},
    .hintings = {Hinting::None, Hinting::Slight},
    .families = {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "AR PL UMing CN"}};
const render::DrawingChoices kTestDrawings = {
    .families = {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "AR PL UMing CN",
                 "WenQuanYi Zen Hei"}};
constexpr int kStartupRuns = 5;

struct Sample {
  std::string name;
  render::TextDrawing drawing;
  render::Rendering rendering;
};

struct Tally {
  std::size_t truthLines = 0;
  std::size_t found = 0;
  std::size_t exact = 0;            // spaces aside
  std::size_t truthCharacters = 0;  // without spaces
  std::size_t errors = 0;           // edit distance, spurious lines included
  std::size_t foldedErrors = 0;     // the same with full-width forms folded
  std::size_t spuriousLines = 0;
  WordSpaces spaces;
  SpaceEdits spaceEdits;  // anywhere on the line
  double seconds = 0;
  double cpuSeconds = 0;
  std::size_t images = 0;
};

// A set's figures in all, and per antialiasing mode and family.
using Cell = std::pair<render::TextDrawing::Antialias, std::string>;
struct SetTally {
  Tally total;
  std::map<Cell, Tally> cells;
  // The same lines again, per hinting: an axis the cells do not split.
  std::map<render::TextDrawing::Hinting, Tally> hintings;
};

// How often each misreading happened, for --errors.
using MisreadingCounts = std::map<std::pair<std::string, std::string>, int>;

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
    boxes.push_back({observation.best ? observation.best->text : std::string(),
                     {box.minX() * width, (1 - box.maxY()) * height,
                      box.width * width, box.height * height}});
  }
  return boxes;
}

// Pairs every true line with the unpaired read line that overlaps it most
// (intersection over union at least 0.3) and scores the pair. A drawn line
// without readable text (emoji only) is no true line: whatever is read
// there is spurious.
void score(const Sample& sample, const std::vector<ReadBox>& read, Tally& tally,
           bool listErrors, MisreadingCounts& counts) {
  std::vector<bool> used(read.size(), false);
  for (const render::TextLine& truth : sample.rendering.lines) {
    const std::u32string truthText = readableText(codePoints(truth.text));
    if (truthText.empty()) {
      continue;
    }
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
    const std::u32string readCompact = withoutSpaces(readPoints);
    const WordSpaces spaces = wordSpaces(truthText, readPoints);
    tally.spaces.total += spaces.total;
    tally.spaces.kept += spaces.kept;
    tally.spaces.added += spaces.added;
    if (best < read.size()) {
      used[best] = true;
      ++tally.found;
      const SpaceEdits edits = spaceEdits(truthText, readPoints);
      tally.spaceEdits.putIn += edits.putIn;
      tally.spaceEdits.leftOut += edits.leftOut;
    }
    tally.errors += editDistance(truthCompact, readCompact);
    tally.foldedErrors +=
        editDistance(foldWidths(truthCompact), foldWidths(readCompact));
    if (readCompact == truthCompact) {
      ++tally.exact;
    } else if (listErrors) {
      std::cout << "  " << sample.name << "\n    true: " << utf8(truthText)
                << "\n    read: "
                << (best < read.size() ? readText : "(not found)") << "\n";
      for (const Misreading& m : misreadings(truthCompact, readCompact)) {
        ++counts[{utf8(m.truth), utf8(m.read)}];
      }
    }
  }
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!used[i]) {
      ++tally.spuriousLines;
      const std::size_t extra = withoutSpaces(codePoints(read[i].text)).size();
      tally.errors += extra;
      tally.foldedErrors += extra;
      if (listErrors) {
        std::cout << "  " << sample.name << "\n    extra: " << read[i].text
                  << "\n";
        ++counts[{"(extra box)", read[i].text}];
      }
    }
  }
}

constexpr const char* kHintingNames[] = {"no hinting", "slight hinting",
                                         "full hinting"};

// The chat pictures and title strips of the set whose seeds start at
// `firstSeed`, drawn one at a time as they are read, each in a drawing of
// `drawings`.
Sample sampleOf(std::uint32_t firstSeed, int index,
                const render::DrawingChoices& drawings) {
  const std::uint32_t seed = firstSeed + std::uint32_t(index);
  const render::TextDrawing drawing = render::makeTextDrawing(seed, drawings);
  const std::string how =
      std::string(render::antialiasName(drawing.antialias)) + ", " +
      kHintingNames[int(drawing.hinting)] + ", " + drawing.family;
  if (index < kChatImages) {
    render::VariedChat chat = render::makeVariedChat(seed);
    chat.style.drawing = drawing;
    return {"chat " + std::to_string(seed) + " (" +
                std::to_string(int(chat.style.textSize)) + " px, scale " +
                std::to_string(chat.style.scale) + ", " + how + ")",
            drawing,
            render::renderChat(chat.width, chat.height, chat.conversation,
                               chat.style)};
  }
  return {"title " + std::to_string(seed) + " (" + how + ")", drawing,
          render::renderTitleStrip(kTitleWidth, render::makeVariedTitle(seed),
                                   drawing)};
}

void add(Tally& to, const Tally& from) {
  to.truthLines += from.truthLines;
  to.found += from.found;
  to.exact += from.exact;
  to.truthCharacters += from.truthCharacters;
  to.errors += from.errors;
  to.foldedErrors += from.foldedErrors;
  to.spuriousLines += from.spuriousLines;
  to.spaces.total += from.spaces.total;
  to.spaces.kept += from.spaces.kept;
  to.spaces.added += from.spaces.added;
  to.spaceEdits.putIn += from.spaceEdits.putIn;
  to.spaceEdits.leftOut += from.spaceEdits.leftOut;
  to.seconds += from.seconds;
  to.cpuSeconds += from.cpuSeconds;
  to.images += from.images;
}

SetTally readSet(ppocr::Recognizer& recognizer, std::uint32_t firstSeed,
                 const render::DrawingChoices& drawings, int count,
                 bool listErrors, MisreadingCounts& counts,
                 const std::filesystem::path& pictures = {},
                 std::ofstream* readings = nullptr) {
  SetTally set;
  // With fewer chat pictures, an eighth as many title strips.
  const int titles = count >= kChatImages ? kTitleStrips : count / 8;
  for (int index = 0; index < kChatImages + kTitleStrips; ++index) {
    if (index < kChatImages ? index >= count : index - kChatImages >= titles) {
      continue;
    }
    const Sample sample = sampleOf(firstSeed, index, drawings);
    if (!pictures.empty()) {
      render::writePng(sample.rendering.image,
                       pictures / (std::to_string(index) + ".png"));
    }
    Tally tally;
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    const auto observations = recognizer.recognize(sample.rendering.image);
    if (index < kChatImages) {
      tally.seconds += std::chrono::duration<double>(
                           std::chrono::steady_clock::now() - start)
                           .count();
      tally.cpuSeconds += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
      ++tally.images;
    }
    const std::vector<ReadBox> read =
        pixelBoxes(observations, sample.rendering.image.width(),
                   sample.rendering.image.height());
    if (readings != nullptr) {
      *readings << sample.name << '\n';
      for (const ReadBox& line : read) {
        char box[96];
        std::snprintf(box, sizeof box, "  %.3f %.3f %.3f %.3f ", line.box.x,
                      line.box.y, line.box.width, line.box.height);
        *readings << box << line.text << '\n';
      }
    }
    score(sample, read, tally, listErrors, counts);
    add(set.total, tally);
    add(set.cells[{sample.drawing.antialias, sample.drawing.family}], tally);
    add(set.hintings[sample.drawing.hinting], tally);
  }
  return set;
}

double percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 100.0 : 100.0 * double(part) / double(whole);
}

// The whole-process figures of pane-ocr on one chat image.
struct ProcessFigures {
  ProcessCost median;
  StartupFigures startup;
};

ProcessFigures measureProcesses(const std::filesystem::path& paneOcr) {
  // One whole pane-ocr process on one chat image, measured first: a child's
  // peak memory counts the parent's pages it was forked from, so the parent
  // must still be small. The image is drawn by a child process for the same
  // reason.
  const bench::ScratchFolder scratch("pane-ocr-bench");
  const auto png = scratch.path() / "chat.png";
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
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    return a.wallSeconds < b.wallSeconds;
  });
  const StartupFigures startup = measureStartupFigures(
      paneOcr, kChatWidth, kChatHeight,
      [] {
        return render::renderChat(kChatWidth, kChatHeight,
                                  render::makeConversation(1))
            .image;
      },
      kStartupRuns);
  return {runs[runs.size() / 2], startup};
}

std::string format(const char* pattern, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, values...);
  return std::string(text);
}

// A set's figures per antialiasing mode and family, and the worst of them
// (by strict errors; lines lost and extra boxes first).
void printCells(const char* set, const SetTally& tally) {
  std::printf("\n%s by how the text is drawn (* = never used for tuning)\n",
              set);
  std::printf("%-14s %-22s %7s %7s %8s %8s %6s\n", "antialiasing", "family",
              "lines", "strict", "folded", "found", "extra");
  const Cell* worst = nullptr;
  auto badness = [](const Tally& t) {
    return std::tuple(t.truthLines - t.found + t.spuriousLines,
                      percent(t.errors, t.truthCharacters));
  };
  for (const auto& [cell, t] : tally.cells) {
    const auto& tunedModes = kTuningDrawings.antialiasing;
    const auto& tunedFamilies = kTuningDrawings.families;
    const bool modeHeldOut = std::find(tunedModes.begin(), tunedModes.end(),
                                       cell.first) == tunedModes.end();
    const bool familyHeldOut =
        std::find(tunedFamilies.begin(), tunedFamilies.end(), cell.second) ==
        tunedFamilies.end();
    std::printf("%-14s %-22s %7zu %6.2f%% %7.2f%% %7.1f%% %6zu\n",
                (std::string(render::antialiasName(cell.first)) +
                 (modeHeldOut ? " *" : ""))
                    .c_str(),
                (cell.second + (familyHeldOut ? " *" : "")).c_str(),
                t.truthLines, percent(t.errors, t.truthCharacters),
                percent(t.foldedErrors, t.truthCharacters),
                percent(t.found, t.truthLines), t.spuriousLines);
    if (worst == nullptr || badness(t) > badness(tally.cells.at(*worst))) {
      worst = &cell;
    }
  }
  for (const auto& [hinting, t] : tally.hintings) {
    const auto& tuned = kTuningDrawings.hintings;
    const bool heldOut =
        std::find(tuned.begin(), tuned.end(), hinting) == tuned.end();
    std::printf("%-37s %7zu %6.2f%% %7.2f%% %7.1f%% %6zu\n",
                (std::string("all, ") + kHintingNames[int(hinting)] +
                 (heldOut ? " *" : ""))
                    .c_str(),
                t.truthLines, percent(t.errors, t.truthCharacters),
                percent(t.foldedErrors, t.truthCharacters),
                percent(t.found, t.truthLines), t.spuriousLines);
  }
  if (worst != nullptr) {
    const Tally& t = tally.cells.at(*worst);
    std::printf(
        "worst cell: %s, %s: %.2f %% strict, %.2f %% folded, %zu of %zu lines "
        "found, %zu extra boxes\n",
        render::antialiasName(worst->first), worst->second.c_str(),
        percent(t.errors, t.truthCharacters),
        percent(t.foldedErrors, t.truthCharacters), t.found, t.truthLines,
        t.spuriousLines);
  }
}

int run(const std::filesystem::path& paneOcr, bool listErrors, bool tuningOnly,
        bool fresh, const std::filesystem::path& pictures, int count,
        const std::filesystem::path& readingsFile) {
  // A family that is not installed would be drawn in a fallback face, and
  // the table would name a face it never saw.
  for (const std::string& family : kTestDrawings.families) {
    if (!render::fontFamilyInstalled(family)) {
      std::fprintf(stderr,
                   "pane-ocr-bench: the font family \"%s\" is not installed "
                   "(scripts/setup.sh installs it)\n",
                   family.c_str());
      return 1;
    }
  }
  // Quick rounds (--count) leave out the whole-process figures.
  const std::optional<ProcessFigures> process =
      count >= kChatImages ? std::optional(measureProcesses(paneOcr))
                           : std::nullopt;

  const auto loadStart = std::chrono::steady_clock::now();
  ppocr::Recognizer recognizer(ppocr::defaultModelDirectory());
  const double loadSeconds = std::chrono::duration<double>(
                                 std::chrono::steady_clock::now() - loadStart)
                                 .count();
  const std::uint32_t tuningSeeds = fresh ? kFreshSeeds : kTuningSeeds;
  // The first recognition also pays for ONNX Runtime's lazy set-up.
  const auto firstStart = std::chrono::steady_clock::now();
  (void)recognizer.recognize(
      sampleOf(tuningSeeds, 0, kTuningDrawings).rendering.image);
  const double firstSeconds = std::chrono::duration<double>(
                                  std::chrono::steady_clock::now() - firstStart)
                                  .count();

  std::ofstream readingsOut;
  if (!readingsFile.empty()) {
    readingsOut.open(readingsFile);
    if (!readingsOut) {
      throw std::runtime_error("cannot write " + readingsFile.string());
    }
  }
  std::ofstream* readings = readingsFile.empty() ? nullptr : &readingsOut;
  MisreadingCounts counts;
  const SetTally tuningSet =
      readSet(recognizer, tuningSeeds, kTuningDrawings, count, listErrors,
              counts, pictures, readings);
  const Tally& tuning = tuningSet.total;
  if (listErrors) {
    std::vector<std::pair<int, std::pair<std::string, std::string>>> byCount;
    for (const auto& [misreading, count] : counts) {
      byCount.push_back({count, misreading});
    }
    std::sort(byCount.rbegin(), byCount.rend());
    std::cout << "misreadings in the tuning set (true -> read):\n";
    for (const auto& [count, misreading] : byCount) {
      std::cout << "  " << count << "  \"" << misreading.first << "\" -> \""
                << misreading.second << "\"\n";
    }
  }
  // The test set's lines are never printed.
  MisreadingCounts unused;
  const std::optional<SetTally> testSet =
      tuningOnly ? std::nullopt
                 : std::optional(readSet(recognizer, kTestSeeds, kTestDrawings,
                                         count, false, unused, {}, readings));
  const Tally* test = testSet ? &testSet->total : nullptr;

  std::printf(
      "corpus: per set %d chat pictures (12-16 px text, scale 1 and 2, light "
      "and dark) and %d title strips; ways of drawing the text (antialiasing "
      "modes, hintings, CJK families): tuning set %zu, %zu and %zu, test set "
      "%zu, %zu and %zu\n",
      std::min(count, kChatImages),
      count >= kChatImages ? kTitleStrips : count / 8,
      kTuningDrawings.antialiasing.size(), kTuningDrawings.hintings.size(),
      kTuningDrawings.families.size(), kTestDrawings.antialiasing.size(),
      kTestDrawings.hintings.size(), kTestDrawings.families.size());
  std::printf("%-28s %18s %18s\n", "", fresh ? "fresh set" : "tuning set",
              "TEST SET");
  auto row = [&](const char* label, auto figure) {
    std::printf("%-28s %18s %18s\n", label, figure(tuning).c_str(),
                test ? figure(*test).c_str() : "(skipped)");
  };
  row("lines, characters", [&](const Tally& t) {
    return format("%zu, %zu", t.truthLines, t.truthCharacters);
  });
  row("character errors, strict", [&](const Tally& t) {
    return format("%.2f %%", percent(t.errors, t.truthCharacters));
  });
  row("character errors, folded", [&](const Tally& t) {
    return format("%.2f %%", percent(t.foldedErrors, t.truthCharacters));
  });
  row("lines found", [&](const Tally& t) {
    return format("%.1f %%", percent(t.found, t.truthLines));
  });
  row("extra boxes",
      [&](const Tally& t) { return format("%zu", t.spuriousLines); });
  row("lines exact (spaces aside)", [&](const Tally& t) {
    return format("%.1f %%", percent(t.exact, t.truthLines));
  });
  row("Latin word spaces kept", [&](const Tally& t) {
    return format("%.1f %% (+%zu)", percent(t.spaces.kept, t.spaces.total),
                  t.spaces.added);
  });
  row("spaces put in, left out (anywhere)", [&](const Tally& t) {
    return format("%zu, %zu", t.spaceEdits.putIn, t.spaceEdits.leftOut);
  });
  row("time per chat picture", [&](const Tally& t) {
    return format("%.2f s, %.2f s CPU", t.seconds / double(t.images),
                  t.cpuSeconds / double(t.images));
  });
  std::printf("models loaded in:       %.3f s, first recognition %.3f s\n",
              loadSeconds, firstSeconds);
  printCells(fresh ? "fresh set (drawn as the tuning set)" : "tuning set",
             tuningSet);
  if (testSet) {
    printCells("TEST SET", *testSet);
  }
  if (!process) {
    return 0;
  }
  const ProcessCost& median = process->median;
  std::printf(
      "whole pane-ocr process: %.3f s wall, %.3f s CPU, %.0f MB peak (median "
      "of %d%s)\n",
      median.wallSeconds, median.cpuSeconds, median.peakResidentKb / 1024.0,
      kProcessRuns, median.exitStatus == 0 ? "" : ", FAILED");
  printStartupFigures(process->startup);
  return median.exitStatus == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool listErrors = false;
  bool tuningOnly = false;
  bool fresh = false;
  std::filesystem::path pictures;
  int count = kChatImages;
  std::filesystem::path readings;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--pictures" && i + 1 < argc) {
      pictures = argv[++i];
    } else if (option == "--count" && i + 1 < argc) {
      count = std::atoi(argv[++i]);
      if (count <= 0) argc = 0;
    } else if (option == "--readings" && i + 1 < argc) {
      readings = argv[++i];
    } else if (option == "--errors") {
      listErrors = true;
    } else if (option == "--tuning-only") {
      tuningOnly = true;
    } else if (option == "--fresh") {
      fresh = true;
    } else {
      argc = 0;
    }
  }
  if (fresh && (listErrors || !pictures.empty())) argc = 0;
  if (argc < 2) {
    std::fputs(
        "usage: pane-ocr-bench PANE-OCR [--errors] [--tuning-only] [--fresh] "
        "[--pictures DIR] [--count N] [--readings FILE]\n"
        "(--fresh lists no errors and writes no pictures)\n",
        stderr);
    return 2;
  }
  try {
    return run(argv[1], listErrors, tuningOnly, fresh, pictures, count,
               readings);
  } catch (const platform::PlatformError& e) {
    std::cerr << "pane-ocr-bench: " << e.description() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "pane-ocr-bench: " << e.what() << '\n';
  }
  return 1;
}
