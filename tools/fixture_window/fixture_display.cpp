#include "tools/fixture_window/fixture_display.h"

#include <cairo-xcb.h>
#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/platform_error.h"
#include "platform/x11/window_properties.h"
#include "tools/fixture_window/window_painter.h"

namespace fixture {

namespace {

using namespace std::chrono_literals;

// A window manager maps and lists new windows within moments; this bounds
// the wait when none runs.
constexpr auto kReadinessBound = 30s;
// How long a probe window may wait for the window manager to take it in.
constexpr auto kProbeBound = 250ms;

xcb_visualtype_t* rootVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id == screen.root_visual) {
        return visuals.data;
      }
    }
  }
  throw std::runtime_error("the screen's root visual is not listed");
}

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
  }
};
struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

void setText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t type, const std::string& text) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                      static_cast<std::uint32_t>(text.size()), text.data());
}

}  // namespace

FixtureDisplay::FixtureDisplay(x11::Connection& connection,
                               bool withWindowManager)
    : connection_(connection), withWindowManager_(withWindowManager) {
  gc_ = xcb_generate_id(connection.get());
  xcb_create_gc(connection.get(), gc_, connection.root(), 0, nullptr);
}

FixtureDisplay::~FixtureDisplay() {
  xcb_connection_t* c = connection_.get();
  for (const Window& window : windows_) {
    if (window.picture != XCB_PIXMAP_NONE) {
      xcb_free_pixmap(c, window.picture);
    }
    xcb_destroy_window(c, window.id);
  }
  xcb_free_gc(c, gc_);
  xcb_flush(c);
}

void FixtureDisplay::paintPicture(Window& window) {
  xcb_connection_t* c = connection_.get();
  const xcb_screen_t& screen = connection_.screen();
  window.picture = xcb_generate_id(c);
  xcb_create_pixmap(c, screen.root_depth, window.picture, connection_.root(),
                    static_cast<std::uint16_t>(window.description.width),
                    static_cast<std::uint16_t>(window.description.height));
  std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface(
      cairo_xcb_surface_create(c, window.picture, rootVisual(screen),
                               window.description.width,
                               window.description.height));
  {
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    paintWindow(cr.get(), window.description);
  }
  cairo_surface_flush(surface.get());
}

void FixtureDisplay::create(Window& window) {
  xcb_connection_t* c = connection_.get();
  const x11::Atoms& atoms = connection_.atoms();
  const WindowDescription& description = window.description;
  window.id = xcb_generate_id(c);
  const bool blank = description.layout == Layout::Blank;
  // A blank window is filled by the server; the others paint themselves on
  // every exposure, like a real application.
  const std::uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK;
  const std::uint32_t values[] = {
      blank ? 0xf5f5f5u : connection_.screen().black_pixel,
      XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
          XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window.id, connection_.root(),
                    static_cast<std::int16_t>(description.x),
                    static_cast<std::int16_t>(description.y),
                    static_cast<std::uint16_t>(description.width),
                    static_cast<std::uint16_t>(description.height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, mask,
                    values);
  if (!blank) {
    paintPicture(window);
  }

  setText(c, window.id, atoms.netWmName, atoms.utf8String, description.title);
  setText(c, window.id, XCB_ATOM_WM_NAME, atoms.utf8String, description.title);
  const std::string wmClass =
      description.instance + '\0' + description.windowClass + '\0';
  setText(c, window.id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
  const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window.id, atoms.netWmPid,
                      XCB_ATOM_CARDINAL, 32, 1, &pid);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  setText(c, window.id, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
  xcb_atom_t protocols[] = {atoms.wmDeleteWindow};
  xcb_icccm_set_wm_protocols(c, window.id, atoms.wmProtocols, 1, protocols);

  // Asked-for position and size, so the window manager keeps them.
  xcb_size_hints_t size{};
  xcb_icccm_size_hints_set_position(&size, 1, description.x, description.y);
  xcb_icccm_size_hints_set_size(&size, 1, description.width,
                                description.height);
  xcb_icccm_set_wm_normal_hints(c, window.id, &size);
  xcb_icccm_wm_hints_t hints{};
  xcb_icccm_wm_hints_set_input(&hints, 1);
  if (description.minimized) {
    xcb_icccm_wm_hints_set_iconic(&hints);
  } else {
    xcb_icccm_wm_hints_set_normal(&hints);
  }
  xcb_icccm_set_wm_hints(c, window.id, &hints);
  xcb_map_window(c, window.id);
}

bool FixtureDisplay::clientListAnnounced(x11::Deadline deadline) {
  auto supportedAtom = connection_.require<xcb_intern_atom_reply_t>(
      xcb_intern_atom(connection_.get(), 0, sizeof "_NET_SUPPORTED" - 1,
                      "_NET_SUPPORTED"),
      deadline);
  if (!supportedAtom.reply) {
    return false;
  }
  auto supported = connection_.require<xcb_get_property_reply_t>(
      x11::requestProperty(connection_, connection_.root(),
                           supportedAtom.reply->atom),
      deadline);
  if (!supported.reply || supported.reply->format != 32) {
    return false;
  }
  const auto* atoms = static_cast<const xcb_atom_t*>(
      xcb_get_property_value(supported.reply.get()));
  const auto count = xcb_get_property_value_length(supported.reply.get()) / 4;
  return std::find(atoms, atoms + count, connection_.atoms().netClientList) !=
         atoms + count;
}

std::vector<xcb_window_t> FixtureDisplay::windowManagerClients(
    x11::Deadline deadline) {
  if (!clientListAnnounced_) {
    return x11::readClientList(connection_, deadline);
  }
  // Only the window manager's own list counts: before it publishes one,
  // the tools find windows the ICCCM way, and a window there (it carries
  // WM_STATE from the moment its map request is taken) may be missing from
  // the list that comes a moment later (sway lists a window only once its
  // surface shows a picture).
  return x11::readNetClientList(connection_, deadline)
      .value_or(std::vector<xcb_window_t>{});
}

void FixtureDisplay::readClientList() {
  const auto clients = windowManagerClients(x11::Connection::after(5s));
  for (Window& window : windows_) {
    window.listed =
        std::find(clients.begin(), clients.end(), window.id) != clients.end();
  }
}

void FixtureDisplay::handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7f) {
    case XCB_EXPOSE: {
      const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
      for (Window& window : windows_) {
        if (window.id == expose.window && window.picture != XCB_PIXMAP_NONE) {
          xcb_copy_area(connection_.get(), window.picture, window.id, gc_,
                        static_cast<std::int16_t>(expose.x),
                        static_cast<std::int16_t>(expose.y),
                        static_cast<std::int16_t>(expose.x),
                        static_cast<std::int16_t>(expose.y), expose.width,
                        expose.height);
          window.painted = true;
        }
      }
      break;
    }
    case XCB_MAP_NOTIFY: {
      const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      for (Window& window : windows_) {
        if (window.id != map.window) {
          continue;
        }
        window.mapped = true;
        // A blank window is painted by the server as it maps.
        window.painted = window.painted || window.picture == XCB_PIXMAP_NONE;
      }
      // Without a window manager, being mapped is what lists a window.
      readClientList();
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& property =
          reinterpret_cast<const xcb_property_notify_event_t&>(event);
      // The client list changes on the root; a window manager that keeps
      // none lists a window by giving it WM_STATE.
      if ((property.window == connection_.root() &&
           property.atom == connection_.atoms().netClientList) ||
          property.atom == connection_.atoms().wmState) {
        readClientList();
      }
      break;
    }
    default:
      break;
  }
}

bool FixtureDisplay::windowManagerAnnounced(x11::Deadline deadline) {
  auto check = connection_.require<xcb_get_property_reply_t>(
      x11::requestProperty(connection_, connection_.root(),
                           connection_.atoms().netSupportingWmCheck, 1),
      deadline);
  return x11::propertyCard32(check.reply.get()).has_value();
}

void FixtureDisplay::awaitWindowManager(x11::Deadline deadline) {
  while (!windowManagerAnnounced(deadline)) {
    if (!connection_.waitForEvent(deadline)) {
      throw std::runtime_error("no window manager runs on the display");
    }
  }
  // Having announced itself, a window manager may still drop the map
  // requests that reach it in the last moments of its start-up (openbox
  // does). A probe window proves it takes windows in: once it has mapped
  // one and marked it managed (WM_STATE, which every ICCCM window manager
  // sets, reparenting or not), it handles every later request in order. A
  // probe that it ignores is replaced, with more time each round for a
  // window manager slowed by a busy machine.
  xcb_connection_t* c = connection_.get();
  auto probeBound = kProbeBound;
  for (;;) {
    const xcb_window_t probe = xcb_generate_id(c);
    const std::uint32_t events =
        XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, connection_.root(), 0, 0,
                      1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    static constexpr char kProbeClass[] =
        "pane-fixture-probe\0PaneFixtureProbe";
    setText(c, probe, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
            std::string(kProbeClass, sizeof kProbeClass));
    xcb_map_window(c, probe);
    bool mapped = false;
    bool managed = false;
    const auto probeDeadline =
        std::min(deadline, x11::Connection::after(probeBound));
    while (!(mapped && managed)) {
      auto event = connection_.waitForEvent(probeDeadline);
      if (!event) {
        break;
      }
      const auto type = event->response_type & 0x7f;
      if (type == XCB_MAP_NOTIFY) {
        mapped = true;
      } else if (type == XCB_PROPERTY_NOTIFY &&
                 reinterpret_cast<const xcb_property_notify_event_t&>(*event)
                         .atom == connection_.atoms().wmState) {
        managed = true;
      }
    }
    xcb_destroy_window(c, probe);
    if (mapped && managed) {
      return;
    }
    if (x11::Clock::now() >= deadline) {
      throw std::runtime_error("the window manager does not take windows in");
    }
    probeBound *= 2;
  }
}

void FixtureDisplay::open(const std::vector<WindowDescription>& descriptions) {
  xcb_connection_t* c = connection_.get();
  const auto deadline = x11::Connection::after(kReadinessBound);
  // Watching the root's properties before looking at them, so that neither
  // the window manager's arrival nor a change of the client list is missed.
  const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, connection_.root(), XCB_CW_EVENT_MASK,
                               &rootEvents);
  if (withWindowManager_) {
    awaitWindowManager(deadline);
    clientListAnnounced_ = clientListAnnounced(deadline);
  }
  windows_.reserve(descriptions.size());
  for (const WindowDescription& description : descriptions) {
    windows_.push_back({description});
    create(windows_.back());
  }
  xcb_flush(c);
  readClientList();

  std::size_t printed = 0;
  while (printed < windows_.size()) {
    std::size_t ready = printed;
    while (ready < windows_.size() && windows_[ready].ready()) {
      ++ready;
    }
    if (ready > printed) {
      // The copies that painted them have been carried out once a round
      // trip after them has come back.
      connection_.sync(deadline);
      for (; printed < ready; ++printed) {
        std::printf("%u\n", windows_[printed].id);
      }
      std::fflush(stdout);
      continue;
    }
    auto event = connection_.waitForEvent(deadline);
    if (!event) {
      throw std::runtime_error(
          "the windows were not taken in by a window manager in time");
    }
    handle(*event);
  }
}

void FixtureDisplay::serve() {
  for (;;) {
    auto event = connection_.waitForEvent(x11::Connection::after(1h));
    if (event) {
      handle(*event);
      xcb_flush(connection_.get());
    }
  }
}

}  // namespace fixture
