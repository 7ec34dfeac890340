#pragma once

#include <memory>
#include <string>

#include "tools/desktop_harness/child_process.h"

namespace e2e {

// The Wayland compositors the tools are tried under, each with the X
// server it runs for X clients (XWayland).
enum class Compositor { kMutter, kSway, kKwin, kWeston };

// The user compositors run as when the tests run as root (mutter, kwin and
// sway will not run as root, or not without complaint); scripts/setup.sh
// creates it.
inline constexpr char kCompositorUser[] = "pane-compositor";

// One compositor run headless with its XWayland, in a folder of its own
// (its runtime folder, configuration and log), all ended when this goes.
// The compositor runs a reporter once its X server takes clients: the
// reporter admits this process's user to the X server (the server admits
// only its own user otherwise) and writes the display's name to a pipe
// this object waits on, so that no guess about which display socket is
// whose, and no sleep, is needed.
class CompositorSession {
 public:
  // Throws std::runtime_error, with the end of the compositor's log, when
  // it does not come up in time.
  CompositorSession(Compositor compositor, int width, int height);
  ~CompositorSession();
  CompositorSession(const CompositorSession&) = delete;
  CompositorSession& operator=(const CompositorSession&) = delete;

  // The X display of the compositor's XWayland, such as ":3".
  [[nodiscard]] const std::string& display() const { return display_; }

  // The socket sway answers its IPC requests on (swaymsg -s); empty for the
  // other compositors.
  [[nodiscard]] const std::string& swaySocket() const { return swaySocket_; }

 private:
  struct Folder;
  std::unique_ptr<Folder> folder_;
  std::unique_ptr<ChildProcess> bus_;  // mutter's session bus
  std::unique_ptr<ChildProcess> compositor_;
  std::string display_;
  std::string swaySocket_;
};

}  // namespace e2e
