#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string>
#include <string_view>

#include "platform/macos/cf_ref.h"

namespace platform::macos {

// The UTF-8 form of a string; a lone UTF-16 surrogate (which window titles
// can hold) becomes U+FFFD, so the result is always valid UTF-8. NULL gives
// the empty text.
[[nodiscard]] std::string utf8FromCfString(CFStringRef string);

// A new string holding the UTF-8 bytes; NULL when they are not UTF-8.
[[nodiscard]] CfRef<CFStringRef> cfStringFromUtf8(std::string_view bytes);

}  // namespace platform::macos
