#pragma once

#include <string>
#include <vector>

namespace ocr_bench {

// What one run of a program cost.
struct ProcessCost {
  double wallSeconds = 0;
  double cpuSeconds = 0;      // user + system
  long peakResidentKb = 0;    // largest resident set, in KiB
  int exitStatus = 0;
};

// Runs the program with its arguments, standard output discarded, and
// measures it from start to exit. Throws std::runtime_error when it cannot
// be started.
[[nodiscard]] ProcessCost measureProcess(const std::vector<std::string>& command);

}  // namespace ocr_bench
