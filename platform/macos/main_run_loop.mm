#include "platform/macos/main_run_loop.h"

#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <thread>

#include "platform/macos/cf_ref.h"
#include "platform/platform_error.h"

namespace platform::macos {
namespace {

using Clock = std::chrono::steady_clock;

// Upper bound of one turn while waiting for a hand-over; the turn ends as
// soon as a block of the main queue has run, so this only bounds how often
// the condition and the limit are looked at when nothing happens.
constexpr std::chrono::milliseconds kLongestTurn{250};

// A pause whose turn finds nothing it may serve rests this long before the
// next turn instead of spinning the processor.
constexpr std::chrono::milliseconds kIdleRest{10};

// Off the main thread the awaited hand-over to the main queue is never
// served by this thread.
void requireMainThread() {
  if (CFRunLoopGetCurrent() != CFRunLoopGetMain()) {
    throw PlatformError("桌面服务只能在主线程上等待系统的回复");
  }
}

[[noreturn]] void refuseNestedWait() {
  throw PlatformError("不能在主运行循环正在处理的任务中等待系统服务的回复");
}

CFTimeInterval seconds(Clock::duration duration) {
  return std::chrono::duration<CFTimeInterval>(duration).count();
}

}  // namespace

void requireServableMainLoop() {
  requireMainThread();
  // The run loop only reports a mode while it is running: then this code
  // runs inside a block it serves, and the main queue waits for that block.
  const CfRef<CFRunLoopMode> runningMode(
      CFRunLoopCopyCurrentMode(CFRunLoopGetMain()));
  if (runningMode) refuseNestedWait();
}

bool runMainLoopUntil(const std::function<bool()>& arrived,
                      std::chrono::nanoseconds limit) {
  requireServableMainLoop();
  const Clock::time_point end = Clock::now() + limit;
  for (;;) {
    if (arrived()) return true;
    const Clock::time_point now = Clock::now();
    if (now >= end) return false;
    const Clock::duration turn =
        std::min<Clock::duration>(kLongestTurn, end - now);
    // On the main thread the default mode always holds the main queue, so a
    // turn reports "finished" only where that queue may not be served.
    if (CFRunLoopRunInMode(kCFRunLoopDefaultMode, seconds(turn), true) ==
        kCFRunLoopRunFinished) {
      refuseNestedWait();
    }
  }
}

void runMainLoopFor(std::chrono::nanoseconds duration) {
  requireServableMainLoop();
  const Clock::time_point end = Clock::now() + duration;
  // A turn can end early (someone stopped the run loop); keep turning until
  // the whole duration has passed.
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    if (CFRunLoopRunInMode(kCFRunLoopDefaultMode, seconds(end - now), false) ==
        kCFRunLoopRunFinished) {
      std::this_thread::sleep_for(
          std::min<Clock::duration>(kIdleRest, end - now));
    }
  }
}

}  // namespace platform::macos
