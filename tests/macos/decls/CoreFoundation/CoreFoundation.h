// Stand-in for <CoreFoundation/CoreFoundation.h>: the parts the macOS
// backend uses, declared from their documented signatures for a syntax and
// type check on other systems.
#pragma once

#include <stdint.h>

#define PANE_CF_RETURNS_RETAINED __attribute__((cf_returns_retained))

@class NSString;
@class NSArray;
@class NSData;
@class NSMutableData;

#pragma clang assume_nonnull begin
#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef uint8_t UInt8;
typedef int32_t SInt32;
typedef uint32_t UInt32;
typedef uint16_t UniChar;
typedef long CFIndex;
typedef unsigned long CFTypeID;
typedef double CFTimeInterval;

typedef const void* CFTypeRef;
typedef const struct __attribute__((objc_bridge(id))) __CFAllocator* CFAllocatorRef;
typedef const struct __attribute__((objc_bridge(NSString))) __CFString* CFStringRef;
typedef const struct __attribute__((objc_bridge(NSArray))) __CFArray* CFArrayRef;
typedef const struct __attribute__((objc_bridge(NSData))) __CFData* CFDataRef;
typedef struct __attribute__((objc_bridge_mutable(NSMutableData))) __CFData* CFMutableDataRef;
typedef struct __attribute__((objc_bridge(id))) __CFRunLoop* CFRunLoopRef;
typedef CFStringRef CFRunLoopMode;

typedef struct {
  CFIndex location;
  CFIndex length;
} CFRange;

static inline CFRange CFRangeMake(CFIndex location, CFIndex length) {
  CFRange range = {location, length};
  return range;
}

extern const CFAllocatorRef _Nullable kCFAllocatorDefault;

CFTypeID CFGetTypeID(CFTypeRef object);
CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);

// Strings.
typedef UInt32 CFStringEncoding;
enum : CFStringEncoding { kCFStringEncodingUTF8 = 0x08000100 };

CFTypeID CFStringGetTypeID(void);
// NULL when the bytes are not in the encoding.
CFStringRef _Nullable CFStringCreateWithBytes(CFAllocatorRef _Nullable allocator,
                                    const UInt8* bytes, CFIndex byteCount,
                                    CFStringEncoding encoding,
                                    Boolean isExternalRepresentation)
    PANE_CF_RETURNS_RETAINED;
CFIndex CFStringGetLength(CFStringRef string);
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);

// Arrays.
CFTypeID CFArrayGetTypeID(void);
CFIndex CFArrayGetCount(CFArrayRef array);
const void* _Null_unspecified CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

// Data.
CFMutableDataRef _Nullable CFDataCreateMutable(CFAllocatorRef _Nullable allocator,
                                     CFIndex capacity) PANE_CF_RETURNS_RETAINED;
void CFDataSetLength(CFMutableDataRef data, CFIndex length);
UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data);

// Run loops.
typedef enum : SInt32 {
  kCFRunLoopRunFinished = 1,
  kCFRunLoopRunStopped = 2,
  kCFRunLoopRunTimedOut = 3,
  kCFRunLoopRunHandledSource = 4,
} CFRunLoopRunResult;

extern const CFRunLoopMode kCFRunLoopDefaultMode;

CFRunLoopRef CFRunLoopGetCurrent(void);
CFRunLoopRef CFRunLoopGetMain(void);
CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode,
                                      CFTimeInterval seconds,
                                      Boolean returnAfterSourceHandled);

#ifdef __cplusplus
}
#endif
#pragma clang assume_nonnull end
