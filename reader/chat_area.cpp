#include "reader/chat_area.h"

#include <algorithm>

#include "platform/text.h"
#include "reader/capture.h"
#include "reader/failure.h"
#include "reader/messages.h"

namespace reader {
namespace {

// The reader's fixed model of the messenger's window layout, in window
// points (the screenshot has one pixel per point, so these are pixels). It
// is the layout of the messenger's desktop client at its usual sizes, not
// measured from the screenshot and not adapted to it; the fixture chat
// windows of the tests (tools/fixture_window) draw the same layout.
//
// Where the conversation lies in each kind of window: below the top inset,
// right of the pane offset (a fraction of the width), and above the message
// input box. A standalone chat window shows the group's name and its tool
// buttons in its top 80 points; in the main window the navigation bar and
// the conversation list take the left 29 % of the width, and the open
// conversation's name stands in a 60-point strip at the top of the rest.
struct Layout {
  double topInset;
  double paneOffset;
};
constexpr Layout kStandaloneWindow{80, 0};
constexpr Layout kMainWindowConversation{60, 0.29};
constexpr double kTitleStripHeight = 60;
// Where the title strip is read across the width: from the conversation
// list's edge (29 %) over 65 % of the width, leaving the last 6 % and the
// window's buttons at the strip's right end out.
constexpr double kTitleStripLeft = 0.29;
constexpr double kTitleStripWidth = 0.65;
// The message input box and its toolbar, at the bottom of both kinds.
constexpr double kInputAreaHeight = 200;
// The chat area starts 2 % of the window's width right of the pane offset
// (the window's edge) and ends at 99 % of the width (the scroll bar).
constexpr double kChatAreaLeft = 0.02;
constexpr double kChatAreaWidth = 0.97;
// A chat area lower than this (a few lines of messages) is taken for a
// window too low to read, and the user is asked to make it higher.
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
  const platform::Rect titleStrip{kTitleStripLeft,
                                  1 - kTitleStripHeight / height,
                                  kTitleStripWidth, kTitleStripHeight / height};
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
    const RunBudget& budget, RunObserver* observer) {
  Layout layout = kStandaloneWindow;
  if (!isTitleMatch(examination, window)) {
    if (!titleStripShowsGroup(platform, examination, window, screenshot,
                              observer)) {
      return std::nullopt;
    }
    budget.check();
    layout = kMainWindowConversation;
  }

  const double width = screenshot.width();
  const double height = screenshot.height();
  const double chatHeight = height - kInputAreaHeight - layout.topInset;
  if (chatHeight < kMinimumChatHeight) {
    throw Failure(std::string(message::kWindowTooLow));
  }
  const platform::Rect chatRect{
      width * (kChatAreaLeft + layout.paneOffset), layout.topInset,
      width * (kChatAreaWidth - layout.paneOffset), chatHeight};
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
