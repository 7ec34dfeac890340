#include "platform/macos/screen_capture.h"

#import <AppKit/AppKit.h>
#import <CoreGraphics/CoreGraphics.h>
#import <Foundation/Foundation.h>
#import <ScreenCaptureKit/ScreenCaptureKit.h>

#include <chrono>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/macos/awaited_reply.h"
#include "platform/macos/bitmap.h"
#include "platform/macos/cf_ref.h"
#include "platform/macos/cf_text.h"
#include "platform/macos/errors.h"
#include "platform/macos/main_run_loop.h"

namespace platform::macos {

struct ScreenCapture::KeptWindows {
  // Strong references (ARC): the objects live as long as this backend.
  std::unordered_map<std::uint32_t, SCWindow*> byID;
};

namespace {

// How long the service may take to answer a request. Both answers normally
// come within a fraction of a second; past this the service is taken to have
// stopped answering and the run ends with a platform error.
constexpr std::chrono::seconds kReplyLimit{10};

// What the completion handlers hand back. An error counts even when a result
// came with it.
struct ContentReply {
  SCShareableContent* content = nil;
  NSError* error = nil;
};

struct ScreenshotReply {
  CfRef<CGImageRef> image;
  NSError* error = nil;
};

// ScreenCaptureKit needs the process connected to the window server; a
// plain command-line process is not until AppKit's application object
// exists, and the content filter aborts the process without it. Getting
// that object again is harmless, so every request does.
void connectToWindowServer() {
  @autoreleasepool {
    (void)[NSApplication sharedApplication];
  }
}

WindowRecord recordOf(SCWindow* window) {
  WindowRecord record;
  record.windowID = window.windowID;
  NSString* title = window.title;
  if (title != nil)
    record.title = utf8FromCfString((__bridge CFStringRef)title);
  const CGRect frame = window.frame;
  record.frame =
      Rect{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
  SCRunningApplication* owner = window.owningApplication;
  if (owner != nil) {
    record.owningApplication =
        Owner{utf8FromCfString((__bridge CFStringRef)owner.bundleIdentifier),
              owner.processID};
  }
  return record;
}

}  // namespace

ScreenCapture::ScreenCapture() : kept_(std::make_unique<KeptWindows>()) {}
ScreenCapture::~ScreenCapture() = default;

bool ScreenCapture::preflightAccess() {
  return CGPreflightScreenCaptureAccess();
}

std::vector<WindowRecord> ScreenCapture::shareableWindows() {
  // Refused before the request is made, so that no request is left open.
  requireServableMainLoop();
  connectToWindowServer();

  std::vector<WindowRecord> records;
  std::optional<PlatformError> failure;
  @autoreleasepool {
    AwaitedReply<ContentReply> awaited;
    // Runs on a queue of the service.
    void (^handOver)(SCShareableContent* _Nullable, NSError* _Nullable) =
        ^(SCShareableContent* _Nullable content, NSError* _Nullable error) {
          awaited.deliver(ContentReply{content, error});
        };
    [SCShareableContent getShareableContentExcludingDesktopWindows:YES
                                               onScreenWindowsOnly:YES
                                                 completionHandler:handOver];
    std::optional<ContentReply> reply = awaited.wait(kReplyLimit);

    if (!reply) {
      failure = PlatformError("屏幕录制服务在10秒内没有返回窗口列表");
    } else if (reply->error != nil || reply->content == nil) {
      failure = platformError(reply->error, "没有取得屏幕上的窗口列表");
    } else {
      for (SCWindow* window in reply->content.windows) {
        records.push_back(recordOf(window));
        kept_->byID.insert_or_assign(window.windowID, window);
      }
    }
  }
  if (failure) throw *failure;
  return records;
}

Image ScreenCapture::captureWindow(const WindowRecord& window,
                                   std::uint32_t width, std::uint32_t height) {
  const auto kept = kept_->byID.find(window.windowID);
  if (kept == kept_->byID.end()) {
    throw PlatformError("要截取的窗口不在本次取得的窗口列表中");
  }
  requireServableMainLoop();
  connectToWindowServer();

  std::optional<ScreenshotReply> reply;
  std::optional<PlatformError> failure;
  @autoreleasepool {
    SCStreamConfiguration* configuration = [[SCStreamConfiguration alloc] init];
    configuration.width = width;
    configuration.height = height;
    configuration.showsCursor = NO;
    SCContentFilter* filter =
        [[SCContentFilter alloc] initWithDesktopIndependentWindow:kept->second];

    AwaitedReply<ScreenshotReply> awaited;
    // Runs on a queue of the service. The image is only lent for the
    // duration of the handler; the retain keeps it alive across the hop to
    // the main thread, and the reply releases it.
    void (^handOver)(CGImageRef _Nullable, NSError* _Nullable) =
        ^(CGImageRef _Nullable image, NSError* _Nullable error) {
          awaited.deliver(
              ScreenshotReply{CfRef<CGImageRef>(CGImageRetain(image)), error});
        };
    [SCScreenshotManager captureImageWithFilter:filter
                                  configuration:configuration
                              completionHandler:handOver];
    reply = awaited.wait(kReplyLimit);

    if (!reply) {
      failure = PlatformError("屏幕录制服务在10秒内没有返回窗口截图");
    } else if (reply->error != nil || !reply->image) {
      failure = platformError(reply->error, "窗口截图没有返回图像");
    }
  }
  if (failure) throw *failure;
  return imageFromCgImage(reply->image.get(), width, height);
}

}  // namespace platform::macos
