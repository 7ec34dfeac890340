// Stand-in for <CoreFoundation/CFURL.h>: a file URL from a path, declared
// from the documented signature for a syntax and type check on other
// systems. Like Core Foundation, it declares no nullability.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

@class NSURL;

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __attribute__((objc_bridge(NSURL))) __CFURL* CFURLRef;

// `buffer` holds `bufLen` bytes of a path in the file system's
// representation (UTF-8 on macOS), not NUL-terminated.
CFURLRef CFURLCreateFromFileSystemRepresentation(
    CFAllocatorRef allocator, const UInt8* buffer, CFIndex bufLen,
    Boolean isDirectory) PANE_CF_RETURNS_RETAINED;

#ifdef __cplusplus
}
#endif
