#pragma once

#include <chrono>
#include <functional>

namespace platform::macos {

// Waiting without blocking the main thread. The tools run their flow on the
// main thread, and the system frameworks hand results back through the main
// queue, which only a running main run loop serves; so every wait runs turns
// of the main run loop instead of sleeping (and never calls dispatch_main,
// which would not return).

// Runs the main run loop until `arrived` answers true. `arrived` is asked
// after every turn; whatever it reads must be written on the main thread.
// Throws PlatformError when called off the main thread, where the awaited
// hand-over could never be served.
void runMainLoopUntil(const std::function<bool()>& arrived);

// Runs the main run loop for the duration, serving the main queue meanwhile.
void runMainLoopFor(std::chrono::nanoseconds duration);

}  // namespace platform::macos
