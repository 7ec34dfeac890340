#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/connection.h"

namespace x11 {

// What the backend reads about one managed client window. Which members are
// filled depends on the fields asked for; the others keep their defaults.
struct ClientWindow {
  xcb_window_t window = XCB_WINDOW_NONE;
  // _NET_WM_NAME, else WM_NAME, decoded as its type says (see titleText).
  std::optional<std::string> title;
  // The process that created the window: X-Resource, else _NET_WM_PID.
  std::optional<std::int32_t> processId;
  // The class part of WM_CLASS; empty when the window has none.
  std::string windowClass;
  // _NET_WM_STATE holds _NET_WM_STATE_HIDDEN (minimized, shaded away).
  bool hidden = false;
  // _NET_WM_WINDOW_TYPE says desktop or dock: not an application window.
  bool desktopOrDock = false;
};

// Which properties `readClientWindows` fetches.
enum ClientField : unsigned {
  kTitle = 1u << 0,
  kProcessId = 1u << 1,
  kWindowClass = 1u << 2,
  kState = 1u << 3,
};

// The window manager's _NET_CLIENT_LIST, in its order (the order the
// windows were mapped); nothing when the root has no such list. Throws
// platform::PlatformError when the server does not answer.
[[nodiscard]] std::optional<std::vector<xcb_window_t>> readNetClientList(
    Connection& connection, Deadline deadline);

// The client windows: those of the window manager's _NET_CLIENT_LIST, in its
// order (the order they were mapped); when the root has no such list, those
// found the ICCCM way (readIcccmClients), in stacking order. Throws
// platform::PlatformError when the server does not answer.
[[nodiscard]] std::vector<xcb_window_t> readClientList(Connection& connection,
                                                       Deadline deadline);

// The asked-for properties of each window, read with every request sent
// before the first reply is awaited. A window that has gone meanwhile comes
// back with empty values. The owner process comes from the connection's
// memory of windows seen before (Connection::windowOwners), else from
// X-Resource, else (one more round trip, for the windows X-Resource cannot
// place) from _NET_WM_PID. Throws platform::PlatformError when the server
// does not answer before the deadline.
[[nodiscard]] std::vector<ClientWindow> readClientWindows(
    Connection& connection, const std::vector<xcb_window_t>& windows,
    unsigned fields, Deadline deadline);

// The text of a title property as valid UTF-8, decoded as the property's
// type says: UTF8_STRING as UTF-8, STRING as ISO 8859-1, COMPOUND_TEXT and
// any other type as COMPOUND_TEXT (of which ISO 8859-1 without escapes is a
// part). Bytes that do not decode become U+FFFD. Nothing when the window has
// no such property.
[[nodiscard]] std::optional<std::string> titleText(
    const xcb_get_property_reply_t* reply, const Atoms& atoms);

// The bundle identifier a window class stands for: the messenger's Linux
// client (class "wechat" in any letter case) reports the identifier of its
// macOS counterpart, every other class is reported unchanged.
[[nodiscard]] std::string bundleIdentifierForClass(
    std::string_view windowClass);

}  // namespace x11

namespace x11 {

// The bundle identifier of each process that owns one of the windows: the
// messenger's when any of its windows has the messenger's class (a process
// is one application, whichever of its windows carries the class), else
// the identifier of its first window's class. Windows whose process cannot
// be told are left out. Needs the process ids and the classes read.
[[nodiscard]] std::map<std::int32_t, std::string> bundleIdentifiersByProcess(
    const std::vector<ClientWindow>& windows);

}  // namespace x11
