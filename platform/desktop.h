#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// The real desktop of the system the tools were built for (macOS frameworks
// or the Linux X11 desktop). Implemented by exactly one backend per build;
// connecting to the window system happens on first use, not here.
std::unique_ptr<Platform> makeDesktopPlatform();

}  // namespace platform
