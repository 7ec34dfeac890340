// Stand-in for <CoreFoundation/CFAttributedString.h>: a string with one set
// of attributes over all of it, declared from the documented signature for
// a syntax and type check on other systems.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CoreFoundation.h>

@class NSAttributedString;

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __attribute__((objc_bridge(NSAttributedString)))
__CFAttributedString* CFAttributedStringRef;

CFAttributedStringRef CFAttributedStringCreate(
    CFAllocatorRef allocator, CFStringRef string,
    CFDictionaryRef attributes) PANE_CF_RETURNS_RETAINED;

#ifdef __cplusplus
}
#endif
