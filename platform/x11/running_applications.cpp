#include "platform/x11/running_applications.h"

#include <algorithm>

#include "platform/x11/window_activation.h"
#include "platform/x11/window_properties.h"
#include "platform/x11/window_snapshot.h"

namespace x11 {

std::vector<platform::RunningApplication> readRunningApplications(
    Connection& connection, Deadline deadline) {
  const std::vector<xcb_window_t> clients =
      readClientList(connection, deadline);
  const std::vector<ClientWindow> windows = readClientWindows(
      connection, clients, kProcessId | kWindowClass, deadline);
  const auto identifiers = bundleIdentifiersByProcess(windows);
  std::vector<platform::RunningApplication> applications;
  for (const ClientWindow& client : windows) {
    if (!client.processId) {
      continue;
    }
    const bool known =
        std::any_of(applications.begin(), applications.end(),
                    [&](const platform::RunningApplication& application) {
                      return application.processIdentifier == *client.processId;
                    });
    if (!known) {
      applications.push_back(
          {identifiers.at(*client.processId), *client.processId});
    }
  }
  return applications;
}

void activateApplication(Connection& connection, std::int32_t processId,
                         Deadline deadline) {
  for (const platform::WindowRecord& window :
       readWindowSnapshot(connection, deadline)) {
    if (window.owningApplication &&
        window.owningApplication->processID == processId) {
      // A window that went away meanwhile leaves nothing to activate.
      (void)raiseWindow(connection, window.windowID, deadline);
      return;
    }
  }
}

}  // namespace x11
