#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ocr_bench {

// What one run of a program cost.
struct ProcessCost {
  double wallSeconds = 0;
  double cpuSeconds = 0;    // user + system
  long peakResidentKb = 0;  // largest resident set, in KiB
  int exitStatus = 0;
};

// Runs the program with its arguments, its output and messages discarded
// (a failure shows in the exit status), and measures it from start to exit.
// Throws std::runtime_error when no process can be forked; a program that
// cannot be executed shows as exit status 127.
[[nodiscard]] ProcessCost measureProcess(
    const std::vector<std::string>& command);

// Runs `work` in a child process and waits for it. Throws
// std::runtime_error when the child cannot be started or fails.
void inChildProcess(const std::function<void()>& work);

}  // namespace ocr_bench
