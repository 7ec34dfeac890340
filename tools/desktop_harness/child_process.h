#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

// Changes to the environment a child starts with: a value sets the
// variable, nothing removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// Where a started program's standard output and error go.
enum class Output {
  Inherit,  // to this process's streams
  Pipe,     // standard output into a pipe read by `readLine`
  Discard,  // both to /dev/null
};

// A started program that runs until this object ends it: SIGTERM to its
// pid, then SIGKILL when it has not gone after a moment, and reaped.
class ChildProcess {
 public:
  // Throws std::runtime_error when the program cannot be started. Extra
  // descriptors in `inherit` stay open in the child (same numbers).
  ChildProcess(const std::vector<std::string>& argv,
               const EnvironmentChanges& environment, Output output,
               const std::vector<int>& inherit = {});
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  [[nodiscard]] pid_t pid() const { return pid_; }

  // The next line of standard output without its line feed, or nothing
  // when the output ends or the deadline passes first.
  [[nodiscard]] std::optional<std::string> readLine(Clock::time_point deadline);

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffered_;
};

// What a program that ran to its end left behind.
struct Outcome {
  pid_t pid = -1;       // the process it ran as
  int exitStatus = -1;  // -1 when it was killed (for example on timeout)
  int signal = 0;       // the signal that ended it, if one did; 0 when it
                        // was killed at the timeout
  std::string standardOutput;
  std::string standardError;
  std::chrono::nanoseconds elapsed{};
  std::chrono::nanoseconds cpu{};  // user and system time of the program
  long peakResidentKilobytes = 0;
};

// How a program is started beyond its arguments and environment, for the
// ways a host can misbehave.
struct RunOptions {
  bool closeStandardOutput = false;  // started without descriptor 1
  bool closeStandardError = false;   // started without descriptor 2
  // Standard output is a pipe whose reading end is closed before the
  // program writes (what it writes is lost, and SIGPIPE would kill it).
  bool closeOutputReader = false;
  // Standard output is this file, opened for writing (/dev/full: every
  // write fails); empty: a pipe collected into the outcome.
  std::string standardOutputFile;
  // A signal sent to the program this long after its start, unless it has
  // ended by then; no signal when 0.
  int interruptSignal = 0;
  std::chrono::milliseconds interruptAfter{0};
  std::string workingDirectory;  // empty: this process's
};

// Runs a program to its end with empty standard input, collecting both
// output streams. A program still running at the timeout is killed.
[[nodiscard]] Outcome run(const std::vector<std::string>& argv,
                          const EnvironmentChanges& environment,
                          std::chrono::milliseconds timeout,
                          const RunOptions& options = {});

}  // namespace e2e
