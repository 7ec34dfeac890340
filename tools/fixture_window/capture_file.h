#pragma once

#include <xcb/xcb.h>

#include <filesystem>

#include "platform/x11/connection.h"

namespace fixture {

// Writes a PNG of the window at its current size, taken the way pane-reader
// takes it (the window alone, also when covered), for people to look at.
// Throws platform::PlatformError or std::runtime_error.
void captureToFile(x11::Connection& connection, xcb_window_t window,
                   const std::filesystem::path& file);

}  // namespace fixture
