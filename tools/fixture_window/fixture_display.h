#pragma once

#include <xcb/xcb.h>

#include <vector>

#include "platform/x11/connection.h"
#include "tools/fixture_window/scene.h"

namespace fixture {

// The windows of one scene on the display: created with the properties a
// messenger's windows carry (title, class, process id, position), painted
// from a server-side copy of their picture whenever they are exposed.
class FixtureDisplay {
 public:
  // Without a window manager the windows are opened at once, and ready
  // when mapped and painted.
  FixtureDisplay(x11::Connection& connection, bool withWindowManager);
  ~FixtureDisplay();
  FixtureDisplay(const FixtureDisplay&) = delete;
  FixtureDisplay& operator=(const FixtureDisplay&) = delete;

  // Opens the windows and returns once each is ready: listed as a client
  // and, unless minimized, mapped and painted. Under a window manager that
  // announces a client list (in _NET_SUPPORTED), listed means in that list;
  // under one that keeps none, or none at all, found as the tools find
  // clients (x11::readClientList). Prints each window's id in scene order,
  // one decimal number a line, as soon as it and those before it are
  // ready. Throws std::runtime_error when the window manager does not take
  // them in time.
  void open(const std::vector<WindowDescription>& descriptions);

  // Repaints exposed windows until the display goes away.
  void serve();

 private:
  struct Window {
    WindowDescription description;
    xcb_window_t id = XCB_WINDOW_NONE;
    xcb_pixmap_t picture = XCB_PIXMAP_NONE;  // none for blank windows
    bool listed = false;
    bool mapped = false;
    bool painted = false;
    [[nodiscard]] bool ready() const {
      return listed && (description.minimized || (mapped && painted));
    }
  };

  [[nodiscard]] bool windowManagerAnnounced(x11::Deadline deadline);
  void awaitWindowManager(x11::Deadline deadline);
  void create(Window& window);
  void paintPicture(Window& window);
  void handle(const xcb_generic_event_t& event);
  // Whether the window manager announces that it keeps _NET_CLIENT_LIST.
  [[nodiscard]] bool clientListAnnounced(x11::Deadline deadline);
  // The clients as the readiness of a window is judged by (see open).
  [[nodiscard]] std::vector<xcb_window_t> windowManagerClients(
      x11::Deadline deadline);
  void readClientList();

  x11::Connection& connection_;
  bool withWindowManager_;
  bool clientListAnnounced_ = false;
  xcb_gcontext_t gc_ = XCB_NONE;
  std::vector<Window> windows_;
};

}  // namespace fixture
