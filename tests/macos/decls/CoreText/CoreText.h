// Stand-in for <CoreText/CoreText.h>: fonts by name and single lines of
// attributed text drawn into a context, declared from their documented
// signatures for a syntax and type check on other systems.
#pragma once

#include <CoreFoundation/CFAttributedString.h>
#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __attribute__((objc_bridge(id))) __CTFont* CTFontRef;
typedef const struct __attribute__((objc_bridge(id))) __CTLine* CTLineRef;
typedef struct CGAffineTransform CGAffineTransform;

// Attribute keys of attributed strings.
extern const CFStringRef kCTFontAttributeName;
extern const CFStringRef kCTForegroundColorFromContextAttributeName;

CTFontRef CTFontCreateWithName(CFStringRef _Nullable name, CGFloat size,
                               const CGAffineTransform* _Nullable matrix)
    PANE_CF_RETURNS_RETAINED;

CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef attrString)
    PANE_CF_RETURNS_RETAINED;
// The line's width; ascent, descent and leading where asked for.
double CTLineGetTypographicBounds(CTLineRef line, CGFloat* _Nullable ascent,
                                  CGFloat* _Nullable descent,
                                  CGFloat* _Nullable leading);
// Draws the line with its baseline origin at the context's text position.
void CTLineDraw(CTLineRef line, CGContextRef context);

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
