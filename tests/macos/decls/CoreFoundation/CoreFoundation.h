// Stand-in for <CoreFoundation/CoreFoundation.h>: the parts the macOS
// backend uses, declared from their documented signatures for a syntax and
// type check on other systems. Core Foundation declares no nullability, so
// neither does this file: a NULL handed to CFRelease is not flagged by the
// compiler on a Mac either.
#pragma once

#include <stdint.h>

#define PANE_CF_RETURNS_RETAINED __attribute__((cf_returns_retained))

// The availability the framework documentation gives for a declaration,
// checked by the compiler against the deployment target of an Apple target
// triple: introduced in a release, deprecated in one, or never available
// (an initializer a class does not offer).
#define PANE_MACOS_INTRODUCED(version) \
  __attribute__((availability(macos, introduced = version)))
#define PANE_MACOS_DEPRECATED(introducedIn, deprecatedIn, why)          \
  __attribute__((availability(macos, introduced = introducedIn,         \
                              deprecated = deprecatedIn, message = why)))
#define PANE_UNAVAILABLE __attribute__((unavailable))

@class NSString;
@class NSArray;
@class NSData;
@class NSMutableData;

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

extern const CFAllocatorRef kCFAllocatorDefault;

CFTypeID CFGetTypeID(CFTypeRef object);
CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);

// Strings.
typedef UInt32 CFStringEncoding;
enum : CFStringEncoding { kCFStringEncodingUTF8 = 0x08000100 };

CFTypeID CFStringGetTypeID(void);
// NULL when the bytes are not in the encoding.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator,
                                    const UInt8* bytes, CFIndex byteCount,
                                    CFStringEncoding encoding,
                                    Boolean isExternalRepresentation)
    PANE_CF_RETURNS_RETAINED;
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator,
                                        const UniChar* characters,
                                        CFIndex count) PANE_CF_RETURNS_RETAINED;
CFIndex CFStringGetLength(CFStringRef string);
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);

// Arrays.
CFTypeID CFArrayGetTypeID(void);
CFIndex CFArrayGetCount(CFArrayRef array);
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

// Data.
CFDataRef CFDataCreate(CFAllocatorRef allocator, const UInt8* bytes,
                       CFIndex length) PANE_CF_RETURNS_RETAINED;
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef allocator,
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
// NULL while the run loop is not running.
CFRunLoopMode CFRunLoopCopyCurrentMode(CFRunLoopRef runLoop)
    PANE_CF_RETURNS_RETAINED;
CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode,
                                      CFTimeInterval seconds,
                                      Boolean returnAfterSourceHandled);

#ifdef __cplusplus
}
#endif
