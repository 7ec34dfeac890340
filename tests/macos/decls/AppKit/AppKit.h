// Stand-in for <AppKit/AppKit.h>: the application object, the workspace
// and running applications, declared from their documented interfaces for a
// syntax and type check on other systems.
#pragma once

#import <Foundation/Foundation.h>
#include <sys/types.h>

#pragma clang assume_nonnull begin

typedef enum : NSUInteger {
  NSApplicationActivateAllWindows = 1 << 0,
  // Has no effect from macOS 14 on.
  NSApplicationActivateIgnoringOtherApps PANE_MACOS_DEPRECATED(
      10.6, 14.0, "no effect from macOS 14 on") = 1 << 1,
} NSApplicationActivationOptions;

@interface NSApplication : NSObject
+ (__kindof NSApplication*)sharedApplication;
@end

PANE_MACOS_INTRODUCED(10.6)
@interface NSRunningApplication : NSObject
+ (nullable instancetype)runningApplicationWithProcessIdentifier:(pid_t)pid;
@property(readonly, nullable, copy) NSString* bundleIdentifier;
@property(readonly) pid_t processIdentifier;
- (BOOL)activateWithOptions:(NSApplicationActivationOptions)options;
@end

@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace;
@property(readonly, copy) NSArray<NSRunningApplication*>* runningApplications;
@end

#pragma clang assume_nonnull end
