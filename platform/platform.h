#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/accessibility.h"
#include "platform/image.h"
#include "platform/observation.h"
#include "platform/platform_error.h"
#include "platform/running_application.h"
#include "platform/window.h"

namespace platform {

// How long one text recognition may take, and the message when it takes
// longer. A whole read of one 4000 x 3000 window filled with chat, the
// largest the reader meets, took 10-15 s on the 2-core development machine
// while other builds kept it busy (load average 13); the limit leaves four
// times that and still ends a recognition that hangs.
inline constexpr std::chrono::seconds kRecognitionLimit{60};
inline constexpr std::string_view kRecognitionTimedOut = "文字识别超时";
// The message when the system lets the process start no further thread.
inline constexpr std::string_view kNoThread =
    "系统不允许再创建线程，无法完成读取";

// The desktop services both tools reach the system through. Every operation
// blocks until it is done. Operations that the system can refuse with an
// error throw PlatformError; accessibility calls answer with result codes
// instead, as their callers decide which codes matter. Any operation may
// still throw PlatformError when the window system itself cannot be reached
// or stops answering. Call it from the main thread only: the waits of the
// macOS backend serve the main run loop.
//
// Backends: the macOS frameworks, the Linux desktop (X11 and a text
// recognizer), and an in-memory substitute for tests.
class Platform {
 public:
  virtual ~Platform() = default;

  // Application services.
  // Connects the process to the window system; called first by the reader.
  virtual void sharedApplication() = 0;
  // The running applications of the user, in the workspace's order.
  virtual std::vector<RunningApplication> runningApplications() = 0;
  virtual std::optional<RunningApplication>
  runningApplicationWithProcessIdentifier(std::int32_t processIdentifier) = 0;
  // Brings the application to the front, with no activation option set;
  // its result is not reported.
  virtual void activate(const RunningApplication& application) = 0;

  // Screen recording and the window snapshot.
  // True when the process may record the screen; never asks the user.
  virtual bool preflightScreenCaptureAccess() = 0;
  // The windows on screen now, desktop windows left out, in the window
  // system's order. Throws PlatformError.
  virtual std::vector<WindowRecord> shareableWindows() = 0;
  // An image of the window alone, exactly width x height pixels, no cursor.
  // Throws PlatformError.
  virtual Image captureWindow(const WindowRecord& window, std::uint32_t width,
                              std::uint32_t height) = 0;

  // Accessibility.
  // True when the process may use accessibility; never asks the user.
  virtual bool isProcessTrusted() = 0;
  virtual Element createApplicationElement(std::int32_t processIdentifier) = 0;
  virtual std::int32_t setMessagingTimeout(const Element& element,
                                           float seconds) = 0;
  virtual AttributeResult copyAttributeValue(const Element& element,
                                             std::string_view attribute) = 0;
  virtual std::int32_t performAction(const Element& element,
                                     std::string_view action) = 0;

  // Text will be recognized soon: a recognizer that takes long to load
  // starts loading now, beside the caller's other work (on Linux the
  // models, on a thread of their own). Asked once reading is allowed and
  // before the windows are listed; a run that ends earlier loads nothing.
  // Never throws: a failure to load is reported by recognizeText.
  virtual void prepareTextRecognition() = 0;
  // Text recognition of a whole image, accurate level, Simplified Chinese
  // then English, no language correction. Observations in the recognizer's
  // order. Throws PlatformError, with kRecognitionTimedOut when it has not
  // ended once kRecognitionLimit has passed (waiting for a model load
  // included; each backend says how closely it keeps the limit).
  virtual std::vector<Observation> recognizeText(const Image& image) = 0;

  // Waits for the given time while the process keeps serving its main
  // queue. Throws PlatformError when the wait ends with an error.
  virtual void pause(std::chrono::nanoseconds duration) = 0;
};

}  // namespace platform
