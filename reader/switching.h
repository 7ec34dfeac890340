#pragma once

#include <vector>

#include "platform/platform.h"

namespace reader {

// Brings the one title match to the front through accessibility: checks the
// permission, finds the one accessibility window with the same title,
// activates the messenger, raises the window and waits 700 ms. Throws
// Failure on every check that fails, PlatformError when the wait fails.
void switchToGroup(platform::Platform& platform,
                   const std::vector<platform::WindowRecord>& titleMatches);

}  // namespace reader
