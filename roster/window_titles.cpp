#include "roster/window_titles.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "roster/attr.h"

namespace roster {
namespace {

// The window elements of the application; empty when "AXWindows" gives
// nothing or something that is not a list of elements (the application may
// have quit since the scan, or kept the read waiting past the timeout).
std::vector<platform::Element> windowElements(
    platform::Platform& platform, const platform::Element& application) {
  platform::AttributeValue windows = attr(platform, application, "AXWindows");
  if (auto* elements = std::get_if<std::vector<platform::Element>>(&windows)) {
    return std::move(*elements);
  }
  return {};
}

}  // namespace

std::vector<std::string> windowTitles(platform::Platform& platform,
                                      std::int32_t processIdentifier) {
  std::optional<platform::Element> application;
  try {
    application = platform.createApplicationElement(processIdentifier);
    // The timeout only bounds the reads below; whether it was accepted
    // changes nothing about them, so its answer is not looked at.
    static_cast<void>(
        platform.setMessagingTimeout(*application, kMessagingTimeoutSeconds));
  } catch (const platform::PlatformError&) {
    // No element: the process went away since the scan, so it has no
    // windows. A refused timeout leaves the element usable.
    if (!application) {
      return {};
    }
  }

  const std::vector<platform::Element> windows =
      windowElements(platform, *application);
  const std::size_t scanned = std::min(windows.size(), kWindowScanLimit);
  std::vector<std::string> titles;
  titles.reserve(scanned);
  for (std::size_t index = 0; index < scanned; ++index) {
    platform::AttributeValue title = attr(platform, windows[index], "AXTitle");
    if (auto* text = std::get_if<std::string>(&title)) {
      titles.push_back(std::move(*text));
    }
  }
  return titles;
}

}  // namespace roster
