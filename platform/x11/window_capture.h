#pragma once

#include <cstdint>

#include "platform/image.h"
#include "platform/x11/connection.h"

namespace x11 {

// An image of the window alone, exactly width x height pixels, BGRA, no
// cursor. A window that no other window covers is read directly; a covered
// one is redirected off screen through Composite, and its repaint awaited
// through DAMAGE for a bounded time. Parts of the requested size that the
// window does not cover (it became smaller) are transparent black.
// Throws platform::PlatformError when the window is gone or not shown, the
// server lacks what a covered window needs, or it does not answer in time.
[[nodiscard]] platform::Image captureWindow(Connection& connection,
                                            xcb_window_t window,
                                            std::uint32_t width,
                                            std::uint32_t height,
                                            Deadline deadline);

}  // namespace x11
