#include <memory>
#include <optional>

#include "platform/desktop.h"
#include "platform/x11/x11_platform.h"

#if PANE_HAVE_PPOCR
#include "platform/ppocr/install_layout.h"
#include "platform/ppocr/recognizer.h"
#endif

namespace platform {

namespace {

#if PANE_HAVE_PPOCR
// Loads the models on the first recognition and keeps them for every later
// one of the process; a run that recognizes nothing never loads them.
class LazyRecognizer {
 public:
  std::vector<Observation> operator()(const Image& image) {
    if (!recognizer_) {
      recognizer_ =
          std::make_shared<ppocr::Recognizer>(ppocr::defaultModelDirectory());
    }
    return recognizer_->recognize(image);
  }

 private:
  std::shared_ptr<ppocr::Recognizer> recognizer_;
};
#else
// Built without the recognizer (for a tool that never recognizes text):
// a recognition fails with a clear error.
struct LazyRecognizer {
  std::vector<Observation> operator()(const Image&) const {
    throw PlatformError("此程序未包含文字识别");
  }
};
#endif

}  // namespace

std::unique_ptr<Platform> makeDesktopPlatform() {
  return std::make_unique<x11::X11Platform>(LazyRecognizer());
}

}  // namespace platform
