#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/x11/connection.h"
#include "tools/desktop_harness/child_process.h"
#include "tools/desktop_harness/compositor_session.h"

namespace e2e {

// A program of the build tree (bin/ beside the tests' own executables).
[[nodiscard]] std::string builtProgram(const std::string& name);

// Runs a program of the build tree to its end on the given environment.
[[nodiscard]] Outcome runProgram(
    const std::string& name, std::vector<std::string> arguments,
    const EnvironmentChanges& environment,
    std::chrono::milliseconds timeout = std::chrono::minutes(2));

// The scene entry (JSON) of a standalone 1000 x 700 chat window at (x, y)
// showing the messages (a JSON array of the fixture program's messages).
[[nodiscard]] std::string chatWindowScene(const std::string& title, int x,
                                          int y, const std::string& messages);

// Fixture windows that stay open while this lives: the fixture program and
// the ids of its windows in scene order.
struct FixtureWindows {
  ChildProcess process;
  std::vector<std::uint32_t> windows;
};

// The desktops a test can run on: X servers with or without a window
// manager, and Wayland compositors with XWayland.
enum class Desktop {
  kOpenbox,          // Xvfb and openbox
  kNoWindowManager,  // Xvfb alone
  kMutter,           // GNOME's compositor, headless
  kKwin,             // KDE's compositor, headless
  kSway,             // sway (wlroots), headless
  kWeston,           // weston, headless: no EWMH client list
};

// A desktop other than openbox on Xvfb that the tools' main rows also run
// on, named for test listings.
struct OtherDesktop {
  const char* name;
  Desktop desktop;
};
inline constexpr OtherDesktop kOtherDesktops[] = {
    {"NoWindowManager", Desktop::kNoWindowManager},
    {"Mutter", Desktop::kMutter},
    {"Kwin", Desktop::kKwin},
    {"Sway", Desktop::kSway},
    {"Weston", Desktop::kWeston},
};

// Names the desktop in test listings instead of dumping its bytes.
inline void PrintTo(const OtherDesktop& desktop, std::ostream* out) {
  *out << desktop.name;
}

// A virtual desktop of this process: by default Xvfb on a free display and
// openbox on it, all ended (by pid) when the object goes. DISPLAY names the
// display in this process and in the programs it starts while it lives.
class VirtualDesktop {
 public:
  // A 1920 x 1080 desktop of the given kind, returned once its window
  // manager (if it has one) has announced itself; the fixture program waits
  // until it takes windows in. Throws std::runtime_error when the desktop
  // fails to come up in time.
  explicit VirtualDesktop(Desktop desktop);

  // Returns once the window manager has announced itself and published its
  // client list (the fixture program makes sure it takes windows in).
  // Throws std::runtime_error when either program fails to come up in time.
  // With an authority file, the server admits only clients that present
  // its cookie; XAUTHORITY names the file here and in the programs started.
  explicit VirtualDesktop(int width = 1920, int height = 1080,
                          std::string authorityFile = {});
  ~VirtualDesktop();
  VirtualDesktop(const VirtualDesktop&) = delete;
  VirtualDesktop& operator=(const VirtualDesktop&) = delete;

  [[nodiscard]] const std::string& display() const { return display_; }
  [[nodiscard]] EnvironmentChanges environment() const {
    EnvironmentChanges changes{{"DISPLAY", display_}};
    if (!authorityFile_.empty()) {
      changes["XAUTHORITY"] = authorityFile_;
    }
    return changes;
  }

  // Starts the fixture window program with a scene (JSON text) or with
  // "--many N", and waits for all its windows to be ready; under sway also
  // for them to have the places and sizes its tiling gives them.
  [[nodiscard]] FixtureWindows openWindows(const std::string& sceneJson) const;
  [[nodiscard]] FixtureWindows openManyWindows(int count) const;

  // The window the window manager has made active, or 0.
  [[nodiscard]] std::uint32_t activeWindow() const;

  // The client window on top of the X stacking order, or 0 when none is
  // on screen.
  [[nodiscard]] std::uint32_t topmostWindow() const;

  // The window in front: the active one where the window manager keeps an
  // active window, else (no window manager) the topmost one.
  [[nodiscard]] std::uint32_t frontWindow() const;

  // Whether the window comes to the front within the bound.
  [[nodiscard]] bool awaitFrontWindow(std::uint32_t window,
                                      std::chrono::milliseconds bound) const;

  // Whether the window becomes the active one within the bound (the window
  // manager hands the focus to a new window a moment after mapping it).
  [[nodiscard]] bool awaitActiveWindow(std::uint32_t window,
                                       std::chrono::milliseconds bound) const;

 private:
  [[nodiscard]] FixtureWindows startFixture(std::vector<std::string> argv,
                                            std::size_t windowCount) const;
  void startXvfb(int width, int height);
  void connect(const std::string& display);
  void awaitWindowManager(bool withClientList);
  void awaitSwayLayout(const std::vector<std::uint32_t>& windows) const;

  Desktop desktop_ = Desktop::kOpenbox;
  std::string authorityFile_;
  std::unique_ptr<CompositorSession> compositor_;
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::unique_ptr<x11::Connection> connection_;
};

}  // namespace e2e
