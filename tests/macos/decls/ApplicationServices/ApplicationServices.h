// Stand-in for <ApplicationServices/ApplicationServices.h>: the
// accessibility calls the macOS backend uses, declared from their
// documented signatures for a syntax and type check on other systems.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>
#include <sys/types.h>

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __attribute__((objc_bridge(id))) __AXUIElement* AXUIElementRef;

typedef enum : int32_t {
  kAXErrorSuccess = 0,
  kAXErrorFailure = -25200,
  kAXErrorIllegalArgument = -25201,
  kAXErrorInvalidUIElement = -25202,
  kAXErrorCannotComplete = -25204,
  kAXErrorAttributeUnsupported = -25205,
  kAXErrorActionUnsupported = -25206,
  kAXErrorAPIDisabled = -25211,
  kAXErrorNoValue = -25212,
} AXError;

// Only asks; the prompting variant is another function.
Boolean AXIsProcessTrusted(void);

CFTypeID AXUIElementGetTypeID(void);
AXUIElementRef AXUIElementCreateApplication(pid_t pid) PANE_CF_RETURNS_RETAINED;
AXError AXUIElementSetMessagingTimeout(AXUIElementRef element,
                                       float timeoutInSeconds);
// The value is returned under the copy rule (+1) and may stay NULL.
AXError AXUIElementCopyAttributeValue(AXUIElementRef element,
                                      CFStringRef attribute,
                                      CFTypeRef _Nullable* _Nonnull value);
AXError AXUIElementPerformAction(AXUIElementRef element, CFStringRef action);

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
