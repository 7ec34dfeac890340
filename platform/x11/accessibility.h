#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/accessibility.h"
#include "platform/x11/connection.h"

// Accessibility on an X11 desktop through the window manager's client list
// (EWMH's, or the ICCCM clients where it keeps none: readClientList): an
// application element stands for a process, its "AXWindows" are the client
// windows that process created (minimized ones included) in that list's
// order, a window's "AXTitle" is its title (read with
// the window list), and "AXRaise" brings it to the front. Every read waits for
// the server at most the element's messaging timeout; a missed one answers
// kCannotComplete.
namespace x11::accessibility {

// The timeout of elements whose timeout was never set, or set to zero: the
// default of the macOS accessibility interface (about 6 seconds), which this
// backend stands in for, so a caller that sets none waits as long here as
// there.
inline constexpr std::chrono::milliseconds kDefaultMessagingTimeout{6000};

[[nodiscard]] platform::Element applicationElement(std::int32_t processId);

// Sets the element's messaging timeout. An application element and every
// window element made from it share one timeout, whenever each was made:
// setting it on any of them sets it for all. Zero restores the default.
[[nodiscard]] std::int32_t setMessagingTimeout(const platform::Element& element,
                                               float seconds);

// `connection` is null when the display could not be opened.
[[nodiscard]] platform::AttributeResult copyAttributeValue(
    Connection* connection, const platform::Element& element,
    std::string_view attribute);

[[nodiscard]] std::int32_t performAction(Connection* connection,
                                         const platform::Element& element,
                                         std::string_view action);

}  // namespace x11::accessibility
