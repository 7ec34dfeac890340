#include "roster/window_titles.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "roster/attr.h"

namespace roster {
namespace {

// Bounds the reads through this element. Whether the timeout was accepted
// changes nothing about them, so neither its answer nor a failure is looked
// at.
void boundReplies(platform::Platform& platform,
                  const platform::Element& element) {
  try {
    static_cast<void>(
        platform.setMessagingTimeout(element, kMessagingTimeoutSeconds));
  } catch (const platform::PlatformError&) {
    // The element stays usable; its reads keep the default timeout.
  }
}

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
  } catch (const platform::PlatformError&) {
    // No element: the process went away since the scan, so it has no
    // windows.
    return {};
  }
  boundReplies(platform, *application);

  const std::vector<platform::Element> windows =
      windowElements(platform, *application);
  const std::size_t scanned = std::min(windows.size(), kWindowScanLimit);
  std::vector<std::string> titles;
  titles.reserve(scanned);
  for (std::size_t index = 0; index < scanned; ++index) {
    boundReplies(platform, windows[index]);
    platform::AttributeResult title =
        readAttribute(platform, windows[index], "AXTitle");
    if (title.code == platform::ax::kCannotComplete) {
      // The application did not answer in time: it is busy or hung, and
      // every further window would keep the run waiting as long again.
      break;
    }
    if (auto* text = std::get_if<std::string>(&title.value)) {
      titles.push_back(std::move(*text));
    }
  }
  return titles;
}

}  // namespace roster
