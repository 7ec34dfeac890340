#pragma once

#include <string_view>

#include "platform/platform.h"

namespace roster {

// The value of one accessibility attribute of `element`, or nothing
// (std::monostate). Any error code means nothing, even when the platform
// handed a value back together with it. A read that throws PlatformError
// counts the same as an error code, so one read can never end the run. (The
// X11 backend does not throw here: a server that stops answering gives
// kCannotComplete.)
[[nodiscard]] platform::AttributeValue attr(platform::Platform& platform,
                                            const platform::Element& element,
                                            std::string_view attribute);

// The same read with its result code kept, for a caller that tells a timeout
// from other failures: the value is nothing unless the code is success, and
// a read that throws answers kFailure.
[[nodiscard]] platform::AttributeResult readAttribute(
    platform::Platform& platform, const platform::Element& element,
    std::string_view attribute);

}  // namespace roster
