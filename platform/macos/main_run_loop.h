#pragma once

#include <chrono>
#include <functional>

namespace platform::macos {

// Waiting without blocking the main thread. The tools run their flow on the
// main thread, and the system frameworks hand results back through the main
// queue, which only a running main run loop serves; so every wait runs turns
// of the main run loop, resting briefly only where a turn finds nothing to
// run (and never calls dispatch_main, which would not return).
//
// A wait can only be served from the top of the main thread's flow. Inside a
// block that the main run loop is running (a block of the main queue, or
// anything a wait in progress serves) the main queue is not served again
// until that block returns, so a hand-over through it could never arrive.
// Such a wait is refused with a PlatformError instead of turning until its
// limit, and so is a wait off the main thread.

// Throws PlatformError when a wait started here could not be served: off the
// main thread, or while the main run loop is already running.
void requireServableMainLoop();

// Runs the main run loop until `arrived` answers true or `limit` has passed,
// and answers whether it arrived. `arrived` is asked before the first turn and
// after every turn; whatever it reads must be written on the main thread.
// Throws PlatformError as requireServableMainLoop does, also when a turn finds
// that the main queue cannot be served.
[[nodiscard]] bool runMainLoopUntil(const std::function<bool()>& arrived,
                                    std::chrono::nanoseconds limit);

// Runs the main run loop for the duration, serving the main queue meanwhile.
// Throws PlatformError as requireServableMainLoop does.
void runMainLoopFor(std::chrono::nanoseconds duration);

}  // namespace platform::macos
