// Stand-in for <CoreFoundation/CFAttributedString.h>: a string with one set
// of attributes over all of it, declared from the documented signature for
// a syntax and type check on other systems.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CoreFoundation.h>

@class NSAttributedString;

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __attribute__((objc_bridge(NSAttributedString)))
__CFAttributedString* CFAttributedStringRef;

CFAttributedStringRef _Nullable CFAttributedStringCreate(
    CFAllocatorRef _Nullable allocator, CFStringRef string,
    CFDictionaryRef _Nullable attributes) PANE_CF_RETURNS_RETAINED;

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
