// Stand-in for <CoreFoundation/CFNumber.h>: the boolean constants, declared
// from their documentation for a syntax and type check on other systems.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

@class NSNumber;

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __attribute__((objc_bridge(NSNumber)))
__CFBoolean* CFBooleanRef;
extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
