#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/connection.h"

namespace x11 {

// Recognizes the text of whole images for the platform.
class TextRecognizer {
 public:
  virtual ~TextRecognizer() = default;
  // Text will soon be recognized: a recognizer that takes long to load may
  // start loading now, beside the caller's other work. Never throws; a
  // failure to load is reported by recognize().
  virtual void prepare() {}
  // Throws platform::PlatformError, with platform::kRecognitionTimedOut when
  // platform::kRecognitionLimit has passed before the recognition ended: the
  // limit bounds the wait for a load on its own thread and is checked before
  // each model run (a run under way ends first, a fraction of a second). A
  // load on the caller's thread, where no thread could be started for it,
  // is not bounded by it (it waits on nothing but the model files).
  [[nodiscard]] virtual std::vector<platform::Observation> recognize(
      const platform::Image& image) = 0;
};

// The desktop services on the X display named by DISPLAY. The display is
// opened on first use and kept for the process; when it cannot be opened,
// the window snapshot and the capture throw the connection error and
// accessibility calls answer kCannotComplete. The list of running
// applications is empty when there is no display to reach (no process shows
// a window), and throws when a display is there but refused the connection
// or did not answer (what runs on it is unknown). Each service of the
// display is bounded as a whole by its deadline (Connection::bound), text
// recognition by platform::kRecognitionLimit as TextRecognizer::recognize
// says.
class X11Platform final : public platform::Platform {
 public:
  explicit X11Platform(std::unique_ptr<TextRecognizer> recognizer);
  ~X11Platform() override;

  void sharedApplication() override;
  std::vector<platform::RunningApplication> runningApplications() override;
  std::optional<platform::RunningApplication>
  runningApplicationWithProcessIdentifier(
      std::int32_t processIdentifier) override;
  void activate(const platform::RunningApplication& application) override;

  bool preflightScreenCaptureAccess() override;
  std::vector<platform::WindowRecord> shareableWindows() override;
  platform::Image captureWindow(const platform::WindowRecord& window,
                                std::uint32_t width,
                                std::uint32_t height) override;

  bool isProcessTrusted() override;
  platform::Element createApplicationElement(
      std::int32_t processIdentifier) override;
  std::int32_t setMessagingTimeout(const platform::Element& element,
                                   float seconds) override;
  platform::AttributeResult copyAttributeValue(
      const platform::Element& element, std::string_view attribute) override;
  std::int32_t performAction(const platform::Element& element,
                             std::string_view action) override;

  void prepareTextRecognition() override;
  std::vector<platform::Observation> recognizeText(
      const platform::Image& image) override;

  void pause(std::chrono::nanoseconds duration) override;

 private:
  // The open connection, or null when the display cannot be opened; the
  // attempt is made once.
  Connection* connection();
  // The open connection; throws the error that kept it from opening.
  Connection& requireConnection();

  std::unique_ptr<TextRecognizer> recognizer_;
  // The windows the last shareableWindows() read, topmost first. A process
  // that owns one of them is running; looking it up and activating it
  // (which the reader does moments after, for the window it switches to)
  // needs no second reading of every window on the desktop.
  std::vector<platform::WindowRecord> lastSnapshot_;
  std::unique_ptr<Connection> connection_;
  std::optional<platform::PlatformError> connectionError_;
  // The error is DisplayUnreachable: no display at all.
  bool displayUnreachable_ = false;
};

}  // namespace x11
