// When the fixture program reports its windows ready, on an X server where
// this test plays a window manager that announces a client list but fills
// it only when told to, as sway does: sway takes a window in (maps it and
// gives it WM_STATE) a moment before it lists it, once its surface shows a
// picture. Ready before that, a test would run the tools while the window
// is still missing from the list they read.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/x11/window_properties.h"
#include "tools/desktop_harness/virtual_desktop.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

xcb_atom_t internAtom(x11::Connection& connection, const std::string& name) {
  auto answer = connection.require<xcb_intern_atom_reply_t>(
      xcb_intern_atom(connection.get(), 0,
                      static_cast<std::uint16_t>(name.size()), name.data()),
      x11::Connection::after(5s));
  if (!answer.reply) {
    throw std::runtime_error("cannot intern " + name);
  }
  return answer.reply->atom;
}

void setWindows(x11::Connection& connection, xcb_window_t window,
                xcb_atom_t property, xcb_atom_t type,
                const std::vector<std::uint32_t>& values) {
  xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, window, property,
                      type, 32, static_cast<std::uint32_t>(values.size()),
                      values.data());
}

// Whether the window asking to be mapped is the fixture program's probe,
// by its class.
bool isProbe(x11::Connection& connection, xcb_window_t window) {
  auto answer = connection.require<xcb_get_property_reply_t>(
      x11::requestProperty(connection, window, XCB_ATOM_WM_CLASS),
      x11::Connection::after(5s));
  if (!answer.reply) {
    return false;
  }
  const std::string value(
      static_cast<const char*>(xcb_get_property_value(answer.reply.get())),
      static_cast<std::size_t>(
          xcb_get_property_value_length(answer.reply.get())));
  return value.starts_with("pane-fixture-probe");
}

TEST(FixtureReadiness, WaitsForTheClientListTheWindowManagerAnnounces) {
  VirtualDesktop desktop(Desktop::kNoWindowManager);
  auto connection = x11::Connection::open();
  xcb_connection_t* c = connection->get();
  const xcb_window_t root = connection->root();
  const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  ASSERT_EQ(x11::Owned<xcb_generic_error_t>(xcb_request_check(
                c, xcb_change_window_attributes_checked(
                       c, root, XCB_CW_EVENT_MASK, &redirect))),
            nullptr);
  // Announced: the check window and the client list among the supported
  // hints; the list itself is not there yet.
  const xcb_window_t check = xcb_generate_id(c);
  xcb_create_window(c, 0, check, root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                    nullptr);
  setWindows(*connection, root, internAtom(*connection, "_NET_SUPPORTED"),
             XCB_ATOM_ATOM, {connection->atoms().netClientList});
  setWindows(*connection, root, connection->atoms().netSupportingWmCheck,
             XCB_ATOM_WINDOW, {check});
  connection->flush();

  ChildProcess fixture(
      {builtProgram("pane-fixture-window"), "--scene",
       R"([{"title": "项目 讨论组", "layout": "blank", "width": 420,
            "height": 300}])"},
      desktop.environment(), Output::Pipe);
  // Takes every window in that asks to be mapped, the probe too, until the
  // scene's window is on screen and marked as managed.
  xcb_window_t window = XCB_WINDOW_NONE;
  const auto deadline = x11::Connection::after(30s);
  while (window == XCB_WINDOW_NONE) {
    auto event = connection->waitForEvent(deadline);
    ASSERT_TRUE(event) << "the fixture program asked for no window in time";
    if ((event->response_type & 0x7f) != XCB_MAP_REQUEST) {
      continue;
    }
    const xcb_window_t asked =
        reinterpret_cast<const xcb_map_request_event_t&>(*event).window;
    setWindows(*connection, asked, connection->atoms().wmState,
               connection->atoms().wmState, {1, XCB_WINDOW_NONE});
    xcb_map_window(c, asked);
    if (!isProbe(*connection, asked)) {
      window = asked;
    }
  }
  connection->sync(x11::Connection::after(5s));

  // Mapped, painted and managed, but not listed: not ready. The bound only
  // limits how long this is watched for; a fixture program that reports
  // too early does so within moments.
  EXPECT_EQ(fixture.readLine(Clock::now() + 1s), std::nullopt);

  setWindows(*connection, root, connection->atoms().netClientList,
             XCB_ATOM_WINDOW, {window});
  connection->flush();
  EXPECT_EQ(fixture.readLine(Clock::now() + 10s), std::to_string(window));
}

}  // namespace
}  // namespace e2e
