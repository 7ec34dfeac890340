// Mistakes the syntax check of the macOS backend must catch. Compiled with
// -verify: every diagnostic below must occur exactly where it is expected
// (and no other), so a declaration that grew too lax fails the check.

#import <ApplicationServices/ApplicationServices.h>
#import <Foundation/Foundation.h>
#import <ScreenCaptureKit/ScreenCaptureKit.h>
#import <Vision/Vision.h>

// A completion handler whose parameters do not match the documented ones.
void wrongCompletionSignature() {
  [SCShareableContent getShareableContentExcludingDesktopWindows:YES
                                             onScreenWindowsOnly:YES
                                               completionHandler:^(SCShareableContent* content) { // expected-error {{cannot initialize a parameter of type 'void (^ _Nonnull)(SCShareableContent * _Nullable __strong, NSError * _Nullable __strong)'}}
                                                 (void)content;
                                               }];
  [SCScreenshotManager captureImageWithFilter:[[SCContentFilter alloc] init]
                                configuration:[[SCStreamConfiguration alloc] init]
                            completionHandler:^(NSError* _Nullable error, CGImageRef _Nullable image) { // expected-error {{cannot initialize a parameter of type 'void (^ _Nullable)(CGImageRef _Nullable, NSError * _Nullable __strong)'}}
                              (void)image;
                              (void)error;
                            }];
}

// Objective-C and Core Foundation pointers meet only through bridged casts
// under ARC, and only between the types that bridge.
CFStringRef missingBridge(NSString* text) {
  return (CFStringRef)text; // expected-error {{requires a bridged cast}}
}

NSArray* wrongBridge(CFStringRef text) {
  return (__bridge NSArray*)text; // expected-warning {{bridges to NSString, not 'NSArray'}}
}

// A misspelt property or a value of the wrong type.
void wrongConfiguration(SCStreamConfiguration* configuration, SCWindow* window) {
  configuration.showCursor = NO; // expected-error {{property 'showCursor' not found}}
  configuration.width = window.frame; // expected-error {{no viable conversion from 'CGRect' to 'size_t'}}
}

// An attribute value is returned through a pointer to a CFTypeRef.
AXError wrongOutValue(AXUIElementRef element, CFStringRef name) {
  CFStringRef value = nullptr;
  return AXUIElementCopyAttributeValue(element, name, &value); // expected-error {{no matching function}}
}

// An object of another class where a window is required.
void wrongObject(SCWindow* window) {
  (void)[[SCContentFilter alloc] initWithDesktopIndependentWindow:window.owningApplication]; // expected-error {{cannot initialize a parameter of type 'SCWindow * _Nonnull'}}
}

// A value that may be absent handed where one is required: CFRelease does
// not accept NULL, and a failed create returns it.
void releaseWithoutCheck(const UInt8* bytes, CFIndex count) {
  CFRelease(CFStringCreateWithBytes(kCFAllocatorDefault, bytes, count, kCFStringEncodingUTF8, false)); // expected-warning 1+ {{implicit conversion from nullable pointer}}
}
