#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

#include "bench/ocr/process_probe.h"
#include "platform/image.h"

namespace ocr_bench {

// Seconds one step took: on the clock, and of processor time on all the
// process's threads (which a busy machine inflates less).
struct StepCost {
  double wall = 0;
  double cpu = 0;
};

// The steps of a process's first recognition, taken one after another (the
// recognizer itself loads the two models at once).
struct StartupBreakdown {
  StepCost runtime;             // loading ONNX Runtime, its environment
  StepCost detectionSession;    // loading the detection model
  StepCost recognitionSession;  // loading the recognition model
  StepCost characterList;
  StepCost detection;     // finding the lines, model run included
  StepCost lineReading;   // reading them
  StepCost teardown;      // destroying the models and exiting
  std::size_t lines = 0;  // lines found
};

// What the fixed part of a recognition costs: whole processes of the
// pane-ocr tool with nothing to do and on a blank image, and the steps of a
// first recognition of a blank and of a chat image in fresh processes.
struct StartupFigures {
  int runs = 0;
  ProcessCost bareProcess;   // pane-ocr without arguments: start and exit
  ProcessCost blankProcess;  // pane-ocr on a blank image
  StartupBreakdown blank;
  StartupBreakdown chat;
};

// Measures them with `runs` runs each, taking medians, on a white image of
// width x height pixels and on the image `makeChat` returns (drawn before
// the clock starts). The steps run in children forked from this process
// with the models beside pane-ocr, so call it before this process uses
// ONNX Runtime (the children would inherit its set-up) or grows large (a
// child's peak memory counts the pages it was forked with). Throws
// std::runtime_error.
[[nodiscard]] StartupFigures measureStartupFigures(
    const std::filesystem::path& paneOcr, int width, int height,
    const std::function<platform::Image()>& makeChat, int runs);

void printStartupFigures(const StartupFigures& figures);

}  // namespace ocr_bench
