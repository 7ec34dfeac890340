#pragma once

#import <Foundation/Foundation.h>

#include "platform/platform_error.h"

namespace platform::macos {

// The platform error that reports `error` in the words of the system: its
// localized description. A missing error object (a service that failed
// without saying why) is described by `fallback`.
[[nodiscard]] PlatformError platformError(NSError* _Nullable error,
                                          const char* _Nonnull fallback);

}  // namespace platform::macos
