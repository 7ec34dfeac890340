// Stand-in for <CoreFoundation/CFDictionary.h>: creating an immutable
// dictionary of Core Foundation objects, declared from the documented
// signatures for a syntax and type check on other systems.
// Like Core Foundation, it declares no nullability.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

@class NSDictionary;

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __attribute__((objc_bridge(NSDictionary)))
__CFDictionary* CFDictionaryRef;

// The callback tables are opaque here: only their addresses are passed.
typedef struct CFDictionaryKeyCallBacks CFDictionaryKeyCallBacks;
typedef struct CFDictionaryValueCallBacks CFDictionaryValueCallBacks;
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

CFDictionaryRef CFDictionaryCreate(
    CFAllocatorRef allocator, const void** keys, const void** values,
    CFIndex numValues, const CFDictionaryKeyCallBacks* keyCallBacks,
    const CFDictionaryValueCallBacks* valueCallBacks) PANE_CF_RETURNS_RETAINED;

#ifdef __cplusplus
}
#endif
