#include "tools/fixture_window/window_painter.h"

namespace fixture {

namespace {

// Rows of a chat window from the top: the header strip, then a gap down to
// where the messages begin; the input box fills the bottom rows.
constexpr int kHeaderHeight = 60;
constexpr int kStandaloneMessagesTop = 80;
constexpr int kInputBoxHeight = 200;
// The conversation list takes this share of a main window's width.
constexpr double kListShare = 0.29;

void fill(cairo_t* cr, int x, int y, int width, int height, double grey) {
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
}

// The box the user types in: a white field under a thin separator.
void paintInputBox(cairo_t* cr, int x, int width, int windowHeight) {
  const int top = windowHeight - kInputBoxHeight;
  fill(cr, x, top, width, kInputBoxHeight, 1.0);
  fill(cr, x, top, width, 1, 0.86);
}

}  // namespace

void paintWindow(cairo_t* cr, const WindowDescription& description) {
  const int width = description.width;
  const int height = description.height;
  fill(cr, 0, 0, width, height, 0.96);
  switch (description.layout) {
    case Layout::Blank:
      break;
    case Layout::Chat: {
      render::drawTitleStrip(cr, {0, 0, width, kHeaderHeight},
                             description.conversation.name);
      const int messagesHeight =
          height - kStandaloneMessagesTop - kInputBoxHeight;
      if (messagesHeight > 0) {
        render::drawChat(cr, {0, kStandaloneMessagesTop, width, messagesHeight},
                         description.conversation);
      }
      paintInputBox(cr, 0, width, height);
      break;
    }
    case Layout::Main: {
      const int listWidth = static_cast<int>(width * kListShare);
      render::drawConversationList(cr, {0, 0, listWidth, height},
                                   description.conversations,
                                   description.selected);
      const int paneWidth = width - listWidth;
      render::drawTitleStrip(cr, {listWidth, 0, paneWidth, kHeaderHeight},
                             description.conversation.name);
      const int messagesHeight = height - kHeaderHeight - kInputBoxHeight;
      if (messagesHeight > 0) {
        render::drawChat(cr,
                         {listWidth, kHeaderHeight, paneWidth, messagesHeight},
                         description.conversation);
      }
      paintInputBox(cr, listWidth, paneWidth, height);
      break;
    }
  }
}

}  // namespace fixture
