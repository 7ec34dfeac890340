#include "reader/chat_area.h"

#include <algorithm>

#include "platform/text.h"
#include "reader/capture.h"
#include "reader/failure.h"
#include "reader/messages.h"

namespace reader {
namespace {

// Where the conversation lies in each kind of window: below the top inset,
// right of the pane offset (a fraction of the width), and 200 pixels above
// the bottom edge, where the message input box starts.
struct Layout {
  double topInset;
  double paneOffset;
};
constexpr Layout kStandaloneWindow{80, 0};
constexpr Layout kMainWindowConversation{60, 0.29};
constexpr double kTitleStripHeight = 60;
constexpr double kInputAreaHeight = 200;
constexpr double kMinimumChatHeight = 100;

// Where a crop lies in the screenshot it was cut from.
platform::Rect pixelRectOf(const platform::Image& crop) {
  return platform::Rect{double(crop.originX()), double(crop.originY()),
                        double(crop.width()), double(crop.height())};
}

bool isTitleMatch(const Examination& examination,
                  const platform::WindowRecord& window) {
  return std::any_of(examination.titleMatches.begin(),
                     examination.titleMatches.end(),
                     [&](const platform::WindowRecord& match) {
                       return match.windowID == window.windowID;
                     });
}

// Whether the title strip of a main window shows the group: its lines are
// joined, white space removed (a name may be split over two lines), and the
// compact fragment searched in what is left.
bool titleStripShowsGroup(platform::Platform& platform,
                          const Examination& examination,
                          const platform::WindowRecord& window,
                          const platform::Image& screenshot,
                          RunObserver* observer) {
  const double height = screenshot.height();
  const platform::Rect titleStrip{0.29, 1 - kTitleStripHeight / height, 0.65,
                                  kTitleStripHeight / height};
  const std::vector<std::string> lines =
      Capture::read(platform, screenshot, titleStrip);
  std::string joined;
  for (const std::string& line : lines) {
    joined += line;
  }
  const bool showsGroup = platform::text::containsCanonically(
      platform::text::removeWhitespace(platform::text::repairUtf8(joined)),
      examination.compactFragment);
  if (observer) {
    // The part of the screenshot that read cut out: the same conversion and
    // the same crop.
    const std::optional<platform::Image> strip = platform::crop(
        screenshot,
        titleStrip.normalizedToPixels(screenshot.width(), screenshot.height()));
    observer->titleStripRead(window,
                             strip ? pixelRectOf(*strip) : platform::Rect{},
                             lines, showsGroup);
  }
  return showsGroup;
}

}  // namespace

std::optional<ReaderDocument> examineWindow(
    platform::Platform& platform, const Examination& examination,
    const platform::WindowRecord& window, const platform::Image& screenshot,
    RunObserver* observer) {
  Layout layout = kStandaloneWindow;
  if (!isTitleMatch(examination, window)) {
    if (!titleStripShowsGroup(platform, examination, window, screenshot,
                              observer)) {
      return std::nullopt;
    }
    layout = kMainWindowConversation;
  }

  const double width = screenshot.width();
  const double height = screenshot.height();
  const double chatHeight = height - kInputAreaHeight - layout.topInset;
  if (chatHeight < kMinimumChatHeight) {
    throw Failure(std::string(message::kWindowTooLow));
  }
  const platform::Rect chatRect{width * (0.02 + layout.paneOffset),
                                layout.topInset,
                                width * (0.97 - layout.paneOffset), chatHeight};
  const std::optional<platform::Image> chatArea =
      platform::crop(screenshot, chatRect);
  if (!chatArea) {
    throw Failure(std::string(message::kNoChatArea));
  }

  ReaderDocument document{examination.titleFragment, window.windowID,
                          chatArea->width(), chatArea->height(),
                          lineRecordsOf(platform.recognizeText(*chatArea),
                                        chatArea->width(), chatArea->height())};
  if (observer) {
    observer->windowAccepted(window, pixelRectOf(*chatArea), document);
  }
  return document;
}

}  // namespace reader
