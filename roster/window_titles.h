#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace roster {

// Only this many windows of the application are looked at, in the order the
// accessibility interface returns them; it bounds the work of one run.
inline constexpr std::size_t kWindowScanLimit = 200;
// Bounds how long the application may keep each read waiting. It is set on
// the application element and on each window element, since on macOS
// every element has its own (the X11 backend's share one, which each
// setting sets again).
inline constexpr float kMessagingTimeoutSeconds = 2.0F;

// The raw "AXTitle" texts of the first windows of the application with this
// process identifier, in window order. A window whose title cannot be read
// or is not text gives no entry; an unreadable window list gives none at all.
// A title read that the application did not answer within the timeout ends
// the scan: the titles read before it are kept and no further window is
// asked, so an application that stops answering holds this scan for at most
// two timeouts (its window list and that one title; on X11 the titles come
// with the list, so at most one). The rest of the run waits on the platform
// with its own bounds: on X11 connecting to the display and listing the
// running applications, each within Connection::kDefaultTimeout (5 s). A
// display that never answers its set-up, or stops halfway through the first
// reply, ended a whole pane-roster run after 5.0 s (measured on Xvfb).
[[nodiscard]] std::vector<std::string> windowTitles(
    platform::Platform& platform, std::int32_t processIdentifier);

}  // namespace roster
