/*
 * Asks the X server for a window's size, captures that many pixels and encodes them as a PNG.
 */
#include "tools/fixture_window/capture_file.h"

#include <chrono>

#include "platform/platform_error.h"
#include "platform/x11/window_capture.h"
#include "tools/render/chat_render.h"

namespace fixture {

void captureToFile(x11::Connection& connection, xcb_window_t window,
                   const std::filesystem::path& file) {
  // Shared by the size request and the capture: five seconds in all, not each.
  const auto deadline = x11::Connection::after(std::chrono::seconds(5));
  auto geometry = connection.require<xcb_get_geometry_reply_t>(
      xcb_get_geometry(connection.get(), window), deadline);
  // No reply means the window is gone; throwing here leaves the file unwritten.
  if (!geometry.reply) {
    throw platform::PlatformError("窗口已关闭，无法截图");
  }
  render::writePng(x11::captureWindow(connection, window, geometry.reply->width,
                                      geometry.reply->height, deadline),
                   file);
}

}  // namespace fixture
