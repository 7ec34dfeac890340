#pragma once

#include <chrono>

namespace x11 {

// Sleeps for the whole duration, resuming after signals. Throws
// platform::PlatformError when the system refuses the sleep.
void pauseFor(std::chrono::nanoseconds duration);

}  // namespace x11
