#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/running_application.h"
#include "platform/window.h"
#include "platform/x11/connection.h"

namespace x11 {

// The processes that own client windows, each once, in the order of their
// first window in readClientList's list, with the bundle identifier of
// bundleIdentifiersByProcess (the messenger's when any of its windows has
// the messenger's class). Windows whose process cannot be told are left
// out. Throws platform::PlatformError when the server does not answer.
[[nodiscard]] std::vector<platform::RunningApplication> readRunningApplications(
    Connection& connection, Deadline deadline);

// Brings the application's topmost window on screen to the front; does
// nothing when it has none. The windows on screen are `snapshot` (topmost
// first) when it holds one of the application's, else read afresh. Throws
// platform::PlatformError when the server does not answer.
void activateApplication(Connection& connection, std::int32_t processId,
                         const std::vector<platform::WindowRecord>& snapshot,
                         Deadline deadline);

}  // namespace x11
