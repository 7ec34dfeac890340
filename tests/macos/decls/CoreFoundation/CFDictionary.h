// Stand-in for <CoreFoundation/CFDictionary.h>: creating an immutable
// dictionary of Core Foundation objects, declared from the documented
// signatures for a syntax and type check on other systems.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

@class NSDictionary;

#pragma clang assume_nonnull begin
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

CFDictionaryRef _Nullable CFDictionaryCreate(
    CFAllocatorRef _Nullable allocator, const void* _Nullable* _Nullable keys,
    const void* _Nullable* _Nullable values, CFIndex numValues,
    const CFDictionaryKeyCallBacks* _Nullable keyCallBacks,
    const CFDictionaryValueCallBacks* _Nullable valueCallBacks)
    PANE_CF_RETURNS_RETAINED;

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
