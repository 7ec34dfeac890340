#pragma once

#include <cstdint>
#include <string_view>

#include "platform/accessibility.h"

namespace platform::macos {

// The accessibility interface of ApplicationServices. Elements hold an
// AXUIElementRef that they own (+1) and release with the last copy.

// Only asks; never brings up the system's prompt.
[[nodiscard]] bool isProcessTrusted();
[[nodiscard]] Element createApplicationElement(std::int32_t processIdentifier);
[[nodiscard]] std::int32_t setMessagingTimeout(const Element& element,
                                               float seconds);
// The code of the call and the value it handed back, converted: text,
// a list of elements, or a value of another type. The value is released
// here, also when it came with an error code.
[[nodiscard]] AttributeResult copyAttributeValue(const Element& element,
                                                 std::string_view attribute);
[[nodiscard]] std::int32_t performAction(const Element& element,
                                         std::string_view action);

}  // namespace platform::macos
