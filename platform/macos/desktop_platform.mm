// The macOS desktop: every platform service on the system frameworks. Each
// group of services lives in its own file; this class only routes to them.

#include "platform/desktop.h"

#include <memory>

#include "platform/macos/accessibility_calls.h"
#include "platform/macos/appkit_services.h"
#include "platform/macos/main_run_loop.h"
#include "platform/macos/screen_capture.h"
#include "platform/macos/text_recognition.h"

namespace platform {
namespace macos {
namespace {

class MacPlatform final : public Platform {
 public:
  void sharedApplication() override { applications_.sharedApplication(); }
  std::vector<RunningApplication> runningApplications() override {
    return applications_.runningApplications();
  }
  std::optional<RunningApplication> runningApplicationWithProcessIdentifier(
      std::int32_t processIdentifier) override {
    return applications_.runningApplicationWithProcessIdentifier(
        processIdentifier);
  }
  void activate(const RunningApplication& application,
                std::uint32_t options) override {
    applications_.activate(application, options);
  }

  bool preflightScreenCaptureAccess() override {
    return capture_.preflightAccess();
  }
  std::vector<WindowRecord> shareableWindows() override {
    return capture_.shareableWindows();
  }
  Image captureWindow(const WindowRecord& window, std::uint32_t width,
                      std::uint32_t height) override {
    return capture_.captureWindow(window, width, height);
  }

  bool isProcessTrusted() override { return macos::isProcessTrusted(); }
  Element createApplicationElement(std::int32_t processIdentifier) override {
    return macos::createApplicationElement(processIdentifier);
  }
  std::int32_t setMessagingTimeout(const Element& element,
                                   float seconds) override {
    return macos::setMessagingTimeout(element, seconds);
  }
  AttributeResult copyAttributeValue(const Element& element,
                                     std::string_view attribute) override {
    return macos::copyAttributeValue(element, attribute);
  }
  std::int32_t performAction(const Element& element,
                             std::string_view action) override {
    return macos::performAction(element, action);
  }

  std::vector<Observation> recognizeText(const Image& image) override {
    return macos::recognizeText(image);
  }

  // A run-loop wait has no way to fail; it only ends early when the run
  // loop is stopped, and then it keeps turning until the time is up.
  void pause(std::chrono::nanoseconds duration) override {
    runMainLoopFor(duration);
  }

 private:
  AppKitServices applications_;
  ScreenCapture capture_;
};

}  // namespace
}  // namespace macos

std::unique_ptr<Platform> makeDesktopPlatform() {
  return std::make_unique<macos::MacPlatform>();
}

}  // namespace platform
