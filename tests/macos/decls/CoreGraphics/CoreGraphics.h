// Stand-in for <CoreGraphics/CoreGraphics.h>: geometry, images, bitmap
// contexts and the screen-recording preflight, declared from their
// documented signatures for a syntax and type check on other systems.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <stddef.h>
#include <stdint.h>

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

typedef double CGFloat;
typedef uint32_t CGWindowID;
typedef uint32_t CGDirectDisplayID;

struct CGPoint {
  CGFloat x;
  CGFloat y;
};
typedef struct CGPoint CGPoint;

struct CGSize {
  CGFloat width;
  CGFloat height;
};
typedef struct CGSize CGSize;

struct CGRect {
  CGPoint origin;
  CGSize size;
};
typedef struct CGRect CGRect;

static inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width,
                                CGFloat height) {
  CGRect rect = {{x, y}, {width, height}};
  return rect;
}

typedef struct __attribute__((objc_bridge(id))) CGImage* CGImageRef;
typedef struct __attribute__((objc_bridge(id))) CGColorSpace* CGColorSpaceRef;
typedef struct __attribute__((objc_bridge(id))) CGContext* CGContextRef;
typedef struct __attribute__((objc_bridge(id))) CGDataProvider* CGDataProviderRef;

typedef uint32_t CGBitmapInfo;
enum : CGBitmapInfo {
  kCGBitmapByteOrderDefault = 0 << 12,
  kCGBitmapByteOrder32Little = 2 << 12,
};

typedef enum : uint32_t {
  kCGImageAlphaPremultipliedLast = 1,
  kCGImageAlphaPremultipliedFirst = 2,
  kCGImageAlphaNoneSkipFirst = 6,
} CGImageAlphaInfo;

typedef enum : int32_t {
  kCGRenderingIntentDefault = 0,
} CGColorRenderingIntent;

// Color spaces.
extern const CFStringRef kCGColorSpaceSRGB;
CGColorSpaceRef _Nullable CGColorSpaceCreateWithName(CFStringRef _Nullable name)
    PANE_CF_RETURNS_RETAINED;

// Images. CGImageRetain accepts and returns NULL.
CGImageRef _Nullable CGImageCreate(size_t width, size_t height,
                                   size_t bitsPerComponent, size_t bitsPerPixel,
                                   size_t bytesPerRow,
                                   CGColorSpaceRef _Nullable space,
                                   CGBitmapInfo bitmapInfo,
                                   CGDataProviderRef _Nullable provider,
                                   const CGFloat* _Nullable decode,
                                   bool shouldInterpolate,
                                   CGColorRenderingIntent intent)
    PANE_CF_RETURNS_RETAINED;
CGImageRef _Nullable CGImageRetain(CGImageRef _Nullable image);
size_t CGImageGetWidth(CGImageRef _Nullable image);
size_t CGImageGetHeight(CGImageRef _Nullable image);

CGDataProviderRef _Nullable CGDataProviderCreateWithCFData(
    CFDataRef _Nullable data) PANE_CF_RETURNS_RETAINED;

// Bitmap contexts.
CGContextRef _Nullable CGBitmapContextCreate(void* _Nullable data, size_t width,
                                             size_t height,
                                             size_t bitsPerComponent,
                                             size_t bytesPerRow,
                                             CGColorSpaceRef _Nullable space,
                                             uint32_t bitmapInfo)
    PANE_CF_RETURNS_RETAINED;
void CGContextDrawImage(CGContextRef _Nullable context, CGRect rect,
                        CGImageRef _Nullable image);

// Screen recording: only asks, never prompts.
bool CGPreflightScreenCaptureAccess(void);

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
