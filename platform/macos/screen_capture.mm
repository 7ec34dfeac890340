#include "platform/macos/screen_capture.h"

#import <CoreGraphics/CoreGraphics.h>
#import <Foundation/Foundation.h>
#import <ScreenCaptureKit/ScreenCaptureKit.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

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

// What a completion handler hands back to the waiting flow. Written only on
// the main thread (the handler hops there first), read there after the wait,
// so nothing needs a lock. Shared with the handler, which may outlive a wait
// that was cut short.
struct ContentOutcome {
  SCShareableContent* content = nil;
  NSError* error = nil;
  bool arrived = false;
};

struct ScreenshotOutcome {
  CfRef<CGImageRef> image;
  NSError* error = nil;
  bool arrived = false;
};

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
  auto outcome = std::make_shared<ContentOutcome>();
  std::vector<WindowRecord> records;
  std::optional<PlatformError> failure;
  @autoreleasepool {
    // Runs on a queue of the service; the outcome is handed to the main
    // thread, where the flow waits for it.
    void (^handOver)(SCShareableContent* _Nullable, NSError* _Nullable) =
        ^(SCShareableContent* _Nullable content, NSError* _Nullable error) {
          dispatch_async(dispatch_get_main_queue(), ^{
            outcome->content = content;
            outcome->error = error;
            outcome->arrived = true;
          });
        };
    [SCShareableContent getShareableContentExcludingDesktopWindows:YES
                                               onScreenWindowsOnly:YES
                                                 completionHandler:handOver];
    runMainLoopUntil([&outcome] { return outcome->arrived; });

    // An error counts even when content came with it.
    if (outcome->error != nil || outcome->content == nil) {
      failure = platformError(outcome->error, "没有取得屏幕上的窗口列表");
    } else {
      for (SCWindow* window in outcome->content.windows) {
        records.push_back(recordOf(window));
        kept_->byID.insert_or_assign(window.windowID, window);
      }
    }
    outcome->content = nil;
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

  auto outcome = std::make_shared<ScreenshotOutcome>();
  std::optional<PlatformError> failure;
  @autoreleasepool {
    SCStreamConfiguration* configuration = [[SCStreamConfiguration alloc] init];
    configuration.width = width;
    configuration.height = height;
    configuration.showsCursor = NO;
    SCContentFilter* filter =
        [[SCContentFilter alloc] initWithDesktopIndependentWindow:kept->second];

    // Runs on a queue of the service. The image is only lent for the
    // duration of the handler; the retain keeps it alive across the hop to
    // the main thread, where the flow waits for it.
    void (^handOver)(CGImageRef _Nullable, NSError* _Nullable) =
        ^(CGImageRef _Nullable image, NSError* _Nullable error) {
          CGImageRef retained = CGImageRetain(image);
          dispatch_async(dispatch_get_main_queue(), ^{
            outcome->image.reset(retained);
            outcome->error = error;
            outcome->arrived = true;
          });
        };
    [SCScreenshotManager captureImageWithFilter:filter
                                  configuration:configuration
                              completionHandler:handOver];
    runMainLoopUntil([&outcome] { return outcome->arrived; });

    if (outcome->error != nil || !outcome->image) {
      failure = platformError(outcome->error, "窗口截图没有返回图像");
    }
  }
  if (failure) throw *failure;
  return imageFromCgImage(outcome->image.get(), width, height);
}

}  // namespace platform::macos
