// Stand-in for <CoreFoundation/CFNumber.h>: the boolean constants, declared
// from their documentation for a syntax and type check on other systems.
// Like Core Foundation, it declares no nullability.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

@class NSNumber;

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
