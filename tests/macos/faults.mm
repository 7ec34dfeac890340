// Mistakes the syntax check of the macOS backend must catch, each one that
// the real frameworks report too. Compiled with -verify for macOS 14.0 and
// for macOS 12.3: every diagnostic below must occur exactly where it is
// expected (and no other), so a declaration that grew too lax fails the
// check. "expected" diagnostics occur for both releases, "macos14" and
// "macos12" ones only for that release.

#import <AppKit/AppKit.h>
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

// A value that may be absent handed where one is required: the window of a
// record the snapshot may not hold.
void absentWindow(SCWindow* _Nullable window) {
  (void)[[SCContentFilter alloc] initWithDesktopIndependentWindow:window]; // expected-warning {{implicit conversion from nullable pointer 'SCWindow * _Nullable __strong' to non-nullable pointer type 'SCWindow * _Nonnull'}}
}

// Objects that only the service hands out cannot be made.
void madeByHand() {
  (void)[[SCWindow alloc] init]; // expected-error {{'init' is unavailable}}
  (void)[SCRunningApplication new]; // expected-error {{'new' is unavailable}}
  (void)[[SCShareableContent alloc] init]; // expected-error {{'init' is unavailable}}
  (void)[SCDisplay new]; // expected-error {{'new' is unavailable}}
  (void)[[SCScreenshotManager alloc] init]; // expected-error {{'init' is unavailable}} macos12-warning {{'SCScreenshotManager' is only available on macOS 14.0 or newer}}
}

// A call newer than the deployment target, unguarded.
void newerThanTarget(SCStreamConfiguration* configuration) {
  configuration.includeChildWindows = YES; // expected-warning {{'setIncludeChildWindows:' is only available on macOS 14.2 or newer}}
}

// The screenshot call and the revision that reads Chinese need macOS 14 and
// 13: fine for the tools, which need 14, but not before.
void screenshotBefore14(SCContentFilter* filter,
                        SCStreamConfiguration* configuration) {
  [SCScreenshotManager captureImageWithFilter:filter // macos12-warning {{'SCScreenshotManager' is only available on macOS 14.0 or newer}}
                                configuration:configuration
                            completionHandler:nil];
}

void chineseRevision(VNRecognizeTextRequest* request) {
  request.revision = VNRecognizeTextRequestRevision3; // macos12-warning {{'VNRecognizeTextRequestRevision3' is only available on macOS 13.0 or newer}}
}

// An activation option that does nothing from macOS 14 on.
void deprecatedOption(NSRunningApplication* application) {
  (void)[application activateWithOptions:NSApplicationActivateIgnoringOtherApps]; // macos14-warning {{'NSApplicationActivateIgnoringOtherApps' is deprecated: first deprecated in macOS 14.0}}
}
