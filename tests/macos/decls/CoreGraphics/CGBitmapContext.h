// Stand-in for <CoreGraphics/CGBitmapContext.h>: the image of what was drawn
// into a bitmap context, declared from the documented signature for a syntax
// and type check on other systems.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

CGImageRef _Nullable CGBitmapContextCreateImage(CGContextRef _Nullable context)
    PANE_CF_RETURNS_RETAINED;

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
