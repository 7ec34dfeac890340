// Stand-in for <ScreenCaptureKit/ScreenCaptureKit.h>: shareable content,
// window records, the stream configuration, the content filter and the
// macOS 14 screenshot call, declared from their documented interfaces for a
// syntax and type check on other systems, with the release each appeared in
// and the initializers the classes do not offer (their objects only come
// from the service).
#pragma once

#import <CoreGraphics/CoreGraphics.h>
#import <Foundation/Foundation.h>
#include <sys/types.h>

#pragma clang assume_nonnull begin

PANE_MACOS_INTRODUCED(12.3)
@interface SCRunningApplication : NSObject
@property(readonly) NSString* bundleIdentifier;
@property(readonly) pid_t processID;
- (instancetype)init PANE_UNAVAILABLE;
+ (instancetype)new PANE_UNAVAILABLE;
@end

PANE_MACOS_INTRODUCED(12.3)
@interface SCDisplay : NSObject
@property(readonly) CGDirectDisplayID displayID;
- (instancetype)init PANE_UNAVAILABLE;
+ (instancetype)new PANE_UNAVAILABLE;
@end

PANE_MACOS_INTRODUCED(12.3)
@interface SCWindow : NSObject
- (instancetype)init PANE_UNAVAILABLE;
+ (instancetype)new PANE_UNAVAILABLE;
@property(readonly) CGWindowID windowID;
@property(readonly) CGRect frame;
@property(readonly, nullable) NSString* title;
@property(readonly, nullable) SCRunningApplication* owningApplication;
@end

PANE_MACOS_INTRODUCED(12.3)
@interface SCShareableContent : NSObject
- (instancetype)init PANE_UNAVAILABLE;
+ (instancetype)new PANE_UNAVAILABLE;
+ (void)getShareableContentExcludingDesktopWindows:(BOOL)excludeDesktopWindows
                               onScreenWindowsOnly:(BOOL)onScreenWindowsOnly
                                 completionHandler:
                                     (void (^)(SCShareableContent* _Nullable content,
                                               NSError* _Nullable error))completionHandler;
@property(readonly) NSArray<SCWindow*>* windows;
@end

PANE_MACOS_INTRODUCED(12.3)
@interface SCStreamConfiguration : NSObject
@property size_t width;
@property size_t height;
@property BOOL showsCursor;
@property BOOL includeChildWindows PANE_MACOS_INTRODUCED(14.2);
@end

PANE_MACOS_INTRODUCED(12.3)
@interface SCContentFilter : NSObject
- (instancetype)initWithDesktopIndependentWindow:(SCWindow*)window;
@end

PANE_MACOS_INTRODUCED(14.0)
@interface SCScreenshotManager : NSObject
- (instancetype)init PANE_UNAVAILABLE;
// The image is lent to the handler for its duration only.
+ (void)captureImageWithFilter:(SCContentFilter*)contentFilter
                 configuration:(SCStreamConfiguration*)config
             completionHandler:(void (^_Nullable)(CGImageRef _Nullable image,
                                                  NSError* _Nullable error))completionHandler;
@end

#pragma clang assume_nonnull end
