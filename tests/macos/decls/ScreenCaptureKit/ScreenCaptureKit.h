// Stand-in for <ScreenCaptureKit/ScreenCaptureKit.h>: shareable content,
// window records, the stream configuration, the content filter and the
// macOS 14 screenshot call, declared from their documented interfaces for a
// syntax and type check on other systems.
#pragma once

#import <CoreGraphics/CoreGraphics.h>
#import <Foundation/Foundation.h>
#include <sys/types.h>

#pragma clang assume_nonnull begin

@interface SCRunningApplication : NSObject
@property(readonly) NSString* bundleIdentifier;
@property(readonly) pid_t processID;
@end

@interface SCWindow : NSObject
@property(readonly) CGWindowID windowID;
@property(readonly) CGRect frame;
@property(readonly, nullable) NSString* title;
@property(readonly, nullable) SCRunningApplication* owningApplication;
@end

@interface SCShareableContent : NSObject
+ (void)getShareableContentExcludingDesktopWindows:(BOOL)excludeDesktopWindows
                               onScreenWindowsOnly:(BOOL)onScreenWindowsOnly
                                 completionHandler:
                                     (void (^)(SCShareableContent* _Nullable content,
                                               NSError* _Nullable error))completionHandler;
@property(readonly) NSArray<SCWindow*>* windows;
@end

@interface SCStreamConfiguration : NSObject
@property size_t width;
@property size_t height;
@property BOOL showsCursor;
@end

@interface SCContentFilter : NSObject
- (instancetype)initWithDesktopIndependentWindow:(SCWindow*)window;
@end

@interface SCScreenshotManager : NSObject
// The image is lent to the handler for its duration only.
+ (void)captureImageWithFilter:(SCContentFilter*)contentFilter
                 configuration:(SCStreamConfiguration*)config
             completionHandler:(void (^_Nullable)(CGImageRef _Nullable image,
                                                  NSError* _Nullable error))completionHandler;
@end

#pragma clang assume_nonnull end
