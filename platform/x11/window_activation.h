#pragma once

#include "platform/x11/connection.h"

namespace x11 {

// Brings a client window to the front the way a pager does: switches to the
// window's desktop when it lives on another one, asks the window manager to
// activate it (_NET_ACTIVE_WINDOW, source 2: this also restores a minimized
// window) and to stack it above the others (_NET_RESTACK_WINDOW). Returns
// false when the window no longer exists. Throws platform::PlatformError
// when the server does not answer before the deadline.
[[nodiscard]] bool raiseWindow(Connection& connection, xcb_window_t window,
                               Deadline deadline);

}  // namespace x11
