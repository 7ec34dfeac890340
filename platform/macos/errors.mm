#include "platform/macos/errors.h"

#include "platform/macos/cf_text.h"

namespace platform::macos {

PlatformError platformError(NSError* _Nullable error,
                            const char* _Nonnull fallback) {
  if (error == nil) return PlatformError(fallback);
  std::string description =
      utf8FromCfString((__bridge CFStringRef)error.localizedDescription);
  if (description.empty()) return PlatformError(fallback);
  return PlatformError(std::move(description));
}

}  // namespace platform::macos
