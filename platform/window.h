#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rect.h"

namespace platform {

// The application that owns a window.
struct Owner {
  std::string bundleIdentifier;
  std::int32_t processID = 0;

  friend bool operator==(const Owner&, const Owner&) = default;
};

// One window of the on-screen window snapshot. `title` is UTF-8 as the window
// system gives it, and may be absent (or, on X11, not even valid UTF-8).
// `frame` is in screen points.
struct WindowRecord {
  std::uint32_t windowID = 0;
  std::optional<std::string> title;
  Rect frame;
  std::optional<Owner> owningApplication;
};

}  // namespace platform
