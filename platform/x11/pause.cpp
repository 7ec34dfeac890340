#include "platform/x11/pause.h"

#include <cerrno>
#include <ctime>

#include "platform/platform_error.h"

namespace x11 {

void pauseFor(std::chrono::nanoseconds duration) {
  if (duration <= std::chrono::nanoseconds::zero()) {
    return;
  }
  // An absolute end on the monotonic clock: a signal that interrupts the
  // sleep neither shortens nor lengthens the wait.
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  const auto total = std::chrono::nanoseconds(end.tv_nsec) + duration;
  end.tv_sec += static_cast<time_t>(
      std::chrono::duration_cast<std::chrono::seconds>(total).count());
  end.tv_nsec = static_cast<long>((total % std::chrono::seconds(1)).count());
  for (;;) {
    const int result =
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr);
    if (result == 0) {
      return;
    }
    if (result != EINTR) {
      throw platform::PlatformError("等待被系统中止");
    }
  }
}

}  // namespace x11
