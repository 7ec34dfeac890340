#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"
#include "platform/window.h"

namespace platform::macos {

// Screen recording through ScreenCaptureKit: the preflight, the window
// snapshot and the screenshot of one window.
//
// A screenshot needs the window object of the snapshot, not just its
// number, so the snapshot's window objects are kept here, by window number,
// for the rest of the run.
//
// Each request connects the process to the window server first (the service
// needs it, whatever the caller did before) and waits for the service's
// answer at most 10 seconds, serving the main run loop meanwhile; past that
// it throws PlatformError, and the late answer is dropped when it comes.
class ScreenCapture {
 public:
  ScreenCapture();
  ~ScreenCapture();
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  [[nodiscard]] bool preflightAccess();
  // The windows on screen, desktop windows left out. Throws PlatformError.
  [[nodiscard]] std::vector<WindowRecord> shareableWindows();
  // The window alone at width x height pixels, cursor hidden. The window
  // must come from a snapshot of this object. Throws PlatformError.
  [[nodiscard]] Image captureWindow(const WindowRecord& window,
                                    std::uint32_t width, std::uint32_t height);

 private:
  struct KeptWindows;
  std::unique_ptr<KeptWindows> kept_;
};

}  // namespace platform::macos
