#include "platform/x11/accessibility.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "platform/x11/window_activation.h"
#include "platform/x11/window_properties.h"

namespace x11::accessibility {

namespace {

// What an element stands for: a process, or one of its client windows.
struct ElementHandle {
  std::int32_t processId = 0;
  xcb_window_t window = XCB_WINDOW_NONE;  // none for an application
  // A window's title as read together with the application's window list:
  // a caller reads the titles right after the list, and fetching them in
  // the same batch spares one round trip per window.
  std::optional<std::string> title;
  // Shared by an application element and the window elements read
  // from it, so that one setting bounds every call made through them.
  std::shared_ptr<std::chrono::nanoseconds> timeout;
};

const ElementHandle* handleOf(const platform::Element& element) {
  return static_cast<const ElementHandle*>(element.handle());
}

platform::Element makeElement(ElementHandle handle) {
  return platform::Element(
      std::make_shared<const ElementHandle>(std::move(handle)));
}

Deadline deadlineOf(const ElementHandle& handle) {
  return Connection::after(*handle.timeout);
}

platform::AttributeResult windowsOf(Connection& connection,
                                    const ElementHandle& application) {
  const Deadline deadline = deadlineOf(application);
  const auto bounded = connection.bound(deadline);
  // Windows already known to belong to another process are not read again.
  std::vector<xcb_window_t> clients;
  for (xcb_window_t window : readClientList(connection, deadline)) {
    const auto known = connection.windowOwners().find(window);
    if (known == connection.windowOwners().end() ||
        known->second == application.processId) {
      clients.push_back(window);
    }
  }
  std::vector<platform::Element> windows;
  for (const ClientWindow& client :
       readClientWindows(connection, clients, kProcessId | kTitle, deadline)) {
    if (client.processId == application.processId) {
      windows.push_back(makeElement({application.processId, client.window,
                                     client.title, application.timeout}));
    }
  }
  return {platform::ax::kSuccess, std::move(windows)};
}

platform::AttributeResult titleOf(const ElementHandle& window) {
  if (!window.title) {
    return {platform::ax::kNoValue, {}};
  }
  return {platform::ax::kSuccess, *window.title};
}

}  // namespace

platform::Element applicationElement(std::int32_t processId) {
  return makeElement(
      {processId, XCB_WINDOW_NONE, std::nullopt,
       std::make_shared<std::chrono::nanoseconds>(kDefaultMessagingTimeout)});
}

std::int32_t setMessagingTimeout(const platform::Element& element,
                                 float seconds) {
  const ElementHandle* handle = handleOf(element);
  if (handle == nullptr || !std::isfinite(seconds) || seconds < 0) {
    return platform::ax::kIllegalArgument;
  }
  *handle->timeout =
      seconds == 0 ? std::chrono::nanoseconds(kDefaultMessagingTimeout)
                   : std::chrono::nanoseconds(
                         static_cast<std::int64_t>(double{seconds} * 1e9));
  return platform::ax::kSuccess;
}

platform::AttributeResult copyAttributeValue(Connection* connection,
                                             const platform::Element& element,
                                             std::string_view attribute) {
  const ElementHandle* handle = handleOf(element);
  if (handle == nullptr) {
    return {platform::ax::kInvalidElement, {}};
  }
  const bool isApplication = handle->window == XCB_WINDOW_NONE;
  if ((isApplication && attribute != "AXWindows") ||
      (!isApplication && attribute != "AXTitle")) {
    return {platform::ax::kAttributeUnsupported, {}};
  }
  if (!isApplication) {
    return titleOf(*handle);
  }
  if (connection == nullptr) {
    return {platform::ax::kCannotComplete, {}};
  }
  try {
    return windowsOf(*connection, *handle);
  } catch (const platform::PlatformError&) {
    return {platform::ax::kCannotComplete, {}};
  }
}

std::int32_t performAction(Connection* connection,
                           const platform::Element& element,
                           std::string_view action) {
  const ElementHandle* handle = handleOf(element);
  if (handle == nullptr) {
    return platform::ax::kInvalidElement;
  }
  if (handle->window == XCB_WINDOW_NONE || action != "AXRaise") {
    return platform::ax::kActionUnsupported;
  }
  if (connection == nullptr) {
    return platform::ax::kCannotComplete;
  }
  try {
    const Deadline deadline = deadlineOf(*handle);
    const auto bounded = connection->bound(deadline);
    return raiseWindow(*connection, handle->window, deadline)
               ? platform::ax::kSuccess
               : platform::ax::kInvalidElement;
  } catch (const platform::PlatformError&) {
    return platform::ax::kCannotComplete;
  }
}

}  // namespace x11::accessibility
