#include "platform/macos/main_run_loop.h"

#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <thread>

#include "platform/platform_error.h"

namespace platform::macos {
namespace {

// Upper bound of one turn while waiting for a hand-over; the turn ends as
// soon as a block of the main queue has run, so this only bounds how often
// the condition is asked when nothing happens.
constexpr CFTimeInterval kTurnSeconds = 0.25;

// A turn that found nothing to serve returns at once; resting briefly then
// keeps a wait from spinning the processor.
constexpr std::chrono::milliseconds kIdleRest{10};

void requireMainThread() {
  if (CFRunLoopGetCurrent() != CFRunLoopGetMain()) {
    throw PlatformError("桌面服务只能在主线程上等待系统的回复");
  }
}

}  // namespace

void runMainLoopUntil(const std::function<bool()>& arrived) {
  requireMainThread();
  while (!arrived()) {
    if (CFRunLoopRunInMode(kCFRunLoopDefaultMode, kTurnSeconds, true) ==
        kCFRunLoopRunFinished) {
      std::this_thread::sleep_for(kIdleRest);
    }
  }
}

void runMainLoopFor(std::chrono::nanoseconds duration) {
  requireMainThread();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + duration;
  // A turn can end early (someone stopped the run loop); keep turning until
  // the whole duration has passed.
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    const std::chrono::duration<double> left = end - now;
    if (CFRunLoopRunInMode(kCFRunLoopDefaultMode, left.count(), false) ==
        kCFRunLoopRunFinished) {
      std::this_thread::sleep_for(
          std::min<Clock::duration>(kIdleRest, end - now));
    }
  }
}

}  // namespace platform::macos
