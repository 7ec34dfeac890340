// Stand-in for <ImageIO/ImageIO.h>: writing images to a file through an
// image destination, declared from the documented signatures for a syntax
// and type check on other systems.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFURL.h>
#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

typedef struct __attribute__((objc_bridge(id)))
CGImageDestination* CGImageDestinationRef;

// `type` is a uniform type identifier such as "public.png". NULL when the
// file cannot be created or the type is not supported.
CGImageDestinationRef _Nullable CGImageDestinationCreateWithURL(
    CFURLRef url, CFStringRef type, size_t count,
    CFDictionaryRef _Nullable options) PANE_CF_RETURNS_RETAINED;
void CGImageDestinationAddImage(CGImageDestinationRef idst, CGImageRef image,
                                CFDictionaryRef _Nullable properties);
// False when the image could not be written.
bool CGImageDestinationFinalize(CGImageDestinationRef idst);

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
