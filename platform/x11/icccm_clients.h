#pragma once

#include <xcb/xcb.h>

#include <vector>

#include "platform/x11/connection.h"

namespace x11 {

// The top-level client windows found the way ICCCM defines them, for a
// display whose window manager keeps no _NET_CLIENT_LIST (weston's XWayland
// window manager, twm and its kin) or that has no window manager at all.
//
// A client is a window that carries WM_STATE in any state but Withdrawn:
// a child of the root, or a descendant of one (the window manager's frame
// holds the client a level or two down). When no window on the display
// carries WM_STATE, no window manager manages anything, and the clients are
// the viewable InputOutput children of the root that are not
// override-redirect (menus and tooltips are). The list comes in stacking order,
// bottom to top, as the root's children do. Throws platform::PlatformError when
// the server does not answer in time.
[[nodiscard]] std::vector<xcb_window_t> readIcccmClients(Connection& connection,
                                                         Deadline deadline);

}  // namespace x11
