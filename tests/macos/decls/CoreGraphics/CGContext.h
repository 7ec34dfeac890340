// Stand-in for <CoreGraphics/CGContext.h>: the drawing calls of a graphics
// context (colours, lines, rectangles, the text position), declared from
// their documented signatures for a syntax and type check on other systems.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

void CGContextSetRGBStrokeColor(CGContextRef _Nullable c, CGFloat red,
                                CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetRGBFillColor(CGContextRef _Nullable c, CGFloat red,
                              CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetLineWidth(CGContextRef _Nullable c, CGFloat width);
// `lengths` may be NULL (with `count` 0) for a solid line.
void CGContextSetLineDash(CGContextRef _Nullable c, CGFloat phase,
                          const CGFloat* _Nullable lengths, size_t count);
void CGContextStrokeRect(CGContextRef _Nullable c, CGRect rect);
void CGContextFillRect(CGContextRef _Nullable c, CGRect rect);
void CGContextSetTextPosition(CGContextRef _Nullable c, CGFloat x, CGFloat y);

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
