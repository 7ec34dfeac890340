#pragma once

#include <chrono>
#include <functional>

namespace reader {

// The time one whole run may take. The number of windows a run examines is
// the desktop's, not the reader's: without a title match every large enough
// window of the messenger is captured and its title strip read, so a
// desktop with many large windows would make the host wait for as long as
// that takes. The run checks the budget before each window's screenshot and
// before each recognition (a window found by its title strip is recognized
// twice: the strip, then the chat area), and ends with one fixed message
// once it is spent; a step that has started runs to its end (the platform
// bounds each of its own operations), so a run ends at most one step after
// the budget.
class RunBudget {
 public:
  using Clock = std::chrono::steady_clock;
  // The time now: the steady clock, or a test's own.
  using Now = std::function<Clock::time_point()>;

  // Measured on two cores shared with several compilers (load average
  // about 12): a read through the group's own 1000 x 700 window takes about
  // 1.5 s, and so does a read through the title strips of twelve such
  // windows. Four times that leaves room for a slower machine; with many
  // large windows a run that runs out ends at about 6.2 s there, inside the
  // 10 s that the project's hostile-desktop tests give a host's wait.
  static constexpr std::chrono::seconds kAllowance{6};

  // Starts the budget now.
  explicit RunBudget(Now now);

  // Throws Failure with the out-of-time message once the allowance is spent.
  void check() const;

 private:
  Now now_;
  Clock::time_point end_;
};

}  // namespace reader
