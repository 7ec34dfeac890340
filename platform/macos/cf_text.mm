#include "platform/macos/cf_text.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <limits>
#include <vector>

namespace platform::macos {

std::string utf8FromCfString(CFStringRef string) {
  if (string == nullptr) return {};
  const CFIndex length = CFStringGetLength(string);
  if (length <= 0) return {};
  if (length > std::numeric_limits<std::int32_t>::max() / 3) return {};

  // CFStringGetBytes would stop at an unpaired surrogate; ICU converts the
  // UTF-16 units and substitutes U+FFFD for it instead.
  std::vector<UniChar> units(static_cast<std::size_t>(length));
  CFStringGetCharacters(string, CFRangeMake(0, length), units.data());
  const auto* source = reinterpret_cast<const UChar*>(units.data());
  const auto sourceLength = static_cast<std::int32_t>(length);

  // Every UTF-16 unit becomes at most three UTF-8 bytes.
  std::string bytes(static_cast<std::size_t>(length) * 3, '\0');
  std::int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(bytes.data(), static_cast<std::int32_t>(bytes.size()),
                     &written, source, sourceLength, 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  bytes.resize(static_cast<std::size_t>(written));
  return bytes;
}

CfRef<CFStringRef> cfStringFromUtf8(std::string_view bytes) {
  if (bytes.size() >
      static_cast<std::size_t>(std::numeric_limits<CFIndex>::max())) {
    return CfRef<CFStringRef>();
  }
  return CfRef<CFStringRef>(CFStringCreateWithBytes(
      kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
      static_cast<CFIndex>(bytes.size()), kCFStringEncodingUTF8, false));
}

}  // namespace platform::macos
