#include "tools/desktop_harness/virtual_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/x11/window_properties.h"
#include "platform/x11/window_snapshot.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartBound = 30s;

// The display number Xvfb writes to the descriptor given with -displayfd
// once it accepts connections.
std::string readDisplayNumber(int descriptor, Clock::time_point deadline) {
  std::string text;
  while (text.find('\n') == std::string::npos) {
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (remaining.count() <= 0) {
      throw std::runtime_error("Xvfb did not start in time");
    }
    pollfd ready{descriptor, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(remaining.count())) <= 0) {
      continue;
    }
    char chunk[64];
    const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
    if (count <= 0) {
      throw std::runtime_error("Xvfb ended before it took a display");
    }
    text.append(chunk, static_cast<std::size_t>(count));
  }
  return ":" + text.substr(0, text.find('\n'));
}

// Whether a window manager runs and has taken over: it has announced itself
// (_NET_SUPPORTING_WM_CHECK) and published its client list, which openbox
// does last in its start-up; a window mapped before that may be missed by it.
bool windowManagerReady(x11::Connection& connection, x11::Deadline deadline) {
  const auto checkCookie =
      x11::requestProperty(connection, connection.root(),
                           connection.atoms().netSupportingWmCheck, 1);
  const auto listCookie = x11::requestProperty(
      connection, connection.root(), connection.atoms().netClientList, 0);
  auto check =
      connection.require<xcb_get_property_reply_t>(checkCookie, deadline);
  auto list =
      connection.require<xcb_get_property_reply_t>(listCookie, deadline);
  return x11::propertyCard32(check.reply.get()).has_value() && list.reply &&
         list.reply->type == XCB_ATOM_WINDOW;
}

// Where sway puts an X window: its left edge and its size.
struct Placement {
  std::int64_t x = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool operator==(const Placement&) const = default;
};

// The placements of the X windows in sway's layout, by window id: the
// layout sway has decided on, which the windows follow once it has sent
// them their sizes.
void collectPlacements(const nlohmann::json& node,
                       std::map<std::uint32_t, Placement>& placements) {
  if (node.contains("window") && node.at("window").is_number() &&
      node.contains("window_rect")) {
    const auto& rect = node.at("rect");
    const auto& content = node.at("window_rect");
    placements[node.at("window").get<std::uint32_t>()] = {
        rect.at("x").get<std::int64_t>() + content.at("x").get<std::int64_t>(),
        content.at("width").get<std::int64_t>(),
        content.at("height").get<std::int64_t>()};
  }
  for (const char* children : {"nodes", "floating_nodes"}) {
    if (node.contains(children)) {
      for (const auto& child : node.at(children)) {
        collectPlacements(child, placements);
      }
    }
  }
}

std::map<std::uint32_t, Placement> swayPlacements(const std::string& socket) {
  const Outcome outcome =
      run({"swaymsg", "-s", socket, "-r", "-t", "get_tree"}, {}, 10s);
  if (outcome.exitStatus != 0) {
    throw std::runtime_error("swaymsg could not read sway's layout: " +
                             outcome.standardError);
  }
  std::map<std::uint32_t, Placement> placements;
  collectPlacements(nlohmann::json::parse(outcome.standardOutput), placements);
  return placements;
}

}  // namespace

std::string builtProgram(const std::string& name) {
  return std::string(PANE_BUILD_BIN_DIR) + "/" + name;
}

std::string chatWindowScene(const std::string& title, int x, int y,
                            const std::string& messages) {
  return R"({"title": ")" + title + R"(", "x": )" + std::to_string(x) +
         R"(, "y": )" + std::to_string(y) +
         R"(, "width": 1000, "height": 700, "messages": )" + messages + "}";
}

Outcome runProgram(const std::string& name, std::vector<std::string> arguments,
                   const EnvironmentChanges& environment,
                   std::chrono::milliseconds timeout) {
  arguments.insert(arguments.begin(), builtProgram(name));
  return run(arguments, environment, timeout);
}

VirtualDesktop::VirtualDesktop(int width, int height, std::string authorityFile)
    : authorityFile_(std::move(authorityFile)) {
  startXvfb(width, height);
  windowManager_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"openbox", "--sm-disable"}, environment(),
      Output::Discard);
  awaitWindowManager(true);
}

VirtualDesktop::VirtualDesktop(Desktop desktop) : desktop_(desktop) {
  constexpr int kWidth = 1920;
  constexpr int kHeight = 1080;
  switch (desktop) {
    case Desktop::kOpenbox:
      startXvfb(kWidth, kHeight);
      windowManager_ = std::make_unique<ChildProcess>(
          std::vector<std::string>{"openbox", "--sm-disable"}, environment(),
          Output::Discard);
      awaitWindowManager(true);
      return;
    case Desktop::kNoWindowManager:
      startXvfb(kWidth, kHeight);
      return;
    case Desktop::kMutter:
    case Desktop::kKwin:
    case Desktop::kSway:
    case Desktop::kWeston: {
      const Compositor compositor =
          desktop == Desktop::kMutter ? Compositor::kMutter
          : desktop == Desktop::kKwin ? Compositor::kKwin
          : desktop == Desktop::kSway ? Compositor::kSway
                                      : Compositor::kWeston;
      compositor_ =
          std::make_unique<CompositorSession>(compositor, kWidth, kHeight);
      connect(compositor_->display());
      // Weston keeps no client list, and sway publishes its only once a
      // window is there: their announcement is all there is to wait for.
      awaitWindowManager(false);
      return;
    }
  }
}

void VirtualDesktop::startXvfb(int width, int height) {
  const auto deadline = Clock::now() + kStartBound;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot create a pipe");
  }
  std::string display;
  try {
    std::vector<std::string> server{
        "Xvfb",
        "-displayfd",
        std::to_string(ends[1]),
        "-screen",
        "0",
        std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten",
        "tcp",
        "-noreset"};
    if (!authorityFile_.empty()) {
      server.insert(server.end(), {"-auth", authorityFile_});
      ::setenv("XAUTHORITY", authorityFile_.c_str(), 1);
    }
    server_ = std::make_unique<ChildProcess>(server, EnvironmentChanges{},
                                             Output::Discard,
                                             std::vector<int>{ends[1]});
    ::close(ends[1]);
    ends[1] = -1;
    display = readDisplayNumber(ends[0], deadline);
  } catch (...) {
    ::close(ends[0]);
    if (ends[1] >= 0) ::close(ends[1]);
    throw;
  }
  ::close(ends[0]);
  connect(display);
}

void VirtualDesktop::connect(const std::string& display) {
  display_ = display;
  ::setenv("DISPLAY", display_.c_str(), 1);
  connection_ = x11::Connection::open();
  // Root property changes are watched before the first look, so the
  // window manager's arrival cannot slip between look and wait.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_->get(), connection_->root(),
                               XCB_CW_EVENT_MASK, &events);
  connection_->flush();
}

void VirtualDesktop::awaitWindowManager(bool withClientList) {
  const auto deadline = x11::Connection::after(kStartBound);
  const auto announced = [&] {
    if (withClientList) {
      return windowManagerReady(*connection_, deadline);
    }
    auto check = connection_->require<xcb_get_property_reply_t>(
        x11::requestProperty(*connection_, connection_->root(),
                             connection_->atoms().netSupportingWmCheck, 1),
        deadline);
    return x11::propertyCard32(check.reply.get()).has_value();
  };
  while (!announced()) {
    if (!connection_->waitForEvent(deadline)) {
      throw std::runtime_error("the window manager did not start in time");
    }
  }
}

VirtualDesktop::~VirtualDesktop() {
  connection_.reset();
  windowManager_.reset();
  server_.reset();
  compositor_.reset();
  ::unsetenv("DISPLAY");
  if (!authorityFile_.empty()) {
    ::unsetenv("XAUTHORITY");
  }
}

FixtureWindows VirtualDesktop::startFixture(std::vector<std::string> argv,
                                            std::size_t windowCount) const {
  FixtureWindows fixture{ChildProcess(argv, environment(), Output::Pipe), {}};
  const auto deadline = Clock::now() + kStartBound;
  while (fixture.windows.size() < windowCount) {
    const auto line = fixture.process.readLine(deadline);
    if (!line) {
      throw std::runtime_error("the fixture windows did not come up");
    }
    fixture.windows.push_back(static_cast<std::uint32_t>(std::stoul(*line)));
  }
  return fixture;
}

void VirtualDesktop::awaitSwayLayout(
    const std::vector<std::uint32_t>& windows) const {
  // sway decides the layout as it takes each window in, but changes one
  // layout at a time: the next goes out to the windows only once they have
  // drawn at the sizes of the last, so a window already listed as a client
  // may be moved and resized moments later (seen with four windows: the
  // first one full width, then a quarter). Their configure notifications
  // are watched before the first look, so that none slips between look and
  // wait.
  xcb_connection_t* c = connection_->get();
  const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  for (const std::uint32_t window : windows) {
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
  }
  const auto deadline = x11::Connection::after(kStartBound);
  for (;;) {
    const auto placements = swayPlacements(compositor_->swaySocket());
    std::string misplaced;
    for (const std::uint32_t window : windows) {
      const auto laidOut = placements.find(window);
      if (laidOut == placements.end()) {
        continue;  // not in sway's layout: nothing of sway's to wait for
      }
      auto geometry = connection_->require<xcb_get_geometry_reply_t>(
          xcb_get_geometry(c, window), deadline);
      auto position = connection_->require<xcb_translate_coordinates_reply_t>(
          xcb_translate_coordinates(c, window, connection_->root(), 0, 0),
          deadline);
      if (!geometry.reply || !position.reply) {
        throw std::runtime_error("a fixture window went away");
      }
      const Placement actual{position.reply->dst_x, geometry.reply->width,
                             geometry.reply->height};
      if (actual != laidOut->second) {
        misplaced += " " + std::to_string(window);
      }
    }
    if (misplaced.empty()) {
      return;
    }
    if (!connection_->waitForEvent(deadline)) {
      throw std::runtime_error(
          "the fixture windows did not take the places sway's layout gives "
          "them in time:" +
          misplaced);
    }
  }
}

FixtureWindows VirtualDesktop::openWindows(const std::string& sceneJson) const {
  const auto scene = nlohmann::json::parse(sceneJson);
  const auto& windows = scene.is_object() ? scene.at("windows") : scene;
  std::vector<std::string> argv{builtProgram("pane-fixture-window")};
  if (desktop_ == Desktop::kNoWindowManager) {
    argv.push_back("--no-window-manager");
  }
  argv.insert(argv.end(), {"--scene", sceneJson});
  FixtureWindows fixture = startFixture(argv, windows.size());
  if (desktop_ == Desktop::kSway) {
    awaitSwayLayout(fixture.windows);
  }
  return fixture;
}

FixtureWindows VirtualDesktop::openManyWindows(int count) const {
  std::vector<std::string> argv{builtProgram("pane-fixture-window")};
  if (desktop_ == Desktop::kNoWindowManager) {
    argv.push_back("--no-window-manager");
  }
  argv.insert(argv.end(), {"--many", std::to_string(count)});
  FixtureWindows fixture = startFixture(argv, static_cast<std::size_t>(count));
  if (desktop_ == Desktop::kSway) {
    awaitSwayLayout(fixture.windows);
  }
  return fixture;
}

std::uint32_t VirtualDesktop::activeWindow() const {
  auto answer = connection_->require<xcb_get_property_reply_t>(
      x11::requestProperty(*connection_, connection_->root(),
                           connection_->atoms().netActiveWindow, 1),
      x11::Connection::after(5s));
  return x11::propertyCard32(answer.reply.get()).value_or(0);
}

}  // namespace e2e

namespace e2e {

std::uint32_t VirtualDesktop::topmostWindow() const {
  const auto windows =
      x11::readWindowSnapshot(*connection_, x11::Connection::after(5s));
  return windows.empty() ? 0 : windows.front().windowID;
}

std::uint32_t VirtualDesktop::frontWindow() const {
  const std::uint32_t active = activeWindow();
  return active != 0 ? active : topmostWindow();
}

bool VirtualDesktop::awaitFrontWindow(std::uint32_t window,
                                      std::chrono::milliseconds bound) const {
  // The active window and the stacking order a window manager publishes
  // are root properties, watched since the desktop started; without a
  // window manager nothing changes the order but the clients themselves.
  const auto deadline = x11::Connection::after(bound);
  while (frontWindow() != window) {
    if (!connection_->waitForEvent(deadline)) {
      return false;
    }
  }
  return true;
}

bool VirtualDesktop::awaitActiveWindow(std::uint32_t window,
                                       std::chrono::milliseconds bound) const {
  // The root's property changes are watched since the desktop started.
  const auto deadline = x11::Connection::after(bound);
  while (activeWindow() != window) {
    if (!connection_->waitForEvent(deadline)) {
      return false;
    }
  }
  return true;
}

}  // namespace e2e
