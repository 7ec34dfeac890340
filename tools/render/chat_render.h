#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/rect.h"

// Draws the parts of a desktop messenger's window the way the messenger
// shows them (chat area with bubbles, title strip, conversation list) with
// cairo and pango, by default in Noto Sans CJK SC with greyscale
// antialiasing, one pixel per point, and reports where every line of text
// went. Used to build recognition test images,
// the benchmark corpus and the fixture chat windows.
//
// Every drawing is a pure function of its inputs: the same conversation in
// the same rectangle gives the same pixels and the same lines.
namespace render {

// A rectangle of whole pixels, origin top-left, y downward.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A colour of the picture, each channel from 0 to 1.
struct Colour {
  double red;
  double green;
  double blue;
};

// How the glyphs are rasterized: the antialiasing and hinting a desktop's
// font settings choose, and the CJK family asked for. Fontconfig picks the
// Latin glyphs and the fallbacks (emoji, symbols) that family lacks.
struct TextDrawing {
  enum class Antialias {
    Grey,
    SubpixelRgb,  // LCD antialiasing: coloured fringes, red on the left
    SubpixelBgr,  // the same with blue on the left
  };
  enum class Hinting { None, Slight, Full };
  Antialias antialias = Antialias::Grey;
  Hinting hinting = Hinting::Slight;
  std::string family = "Noto Sans CJK SC";
};

// Whether fontconfig knows `family`: one it does not know is drawn in a
// fallback face without a word.
[[nodiscard]] bool fontFamilyInstalled(const std::string& family);

// Short names for tables: "grey", "subpixel RGB", "subpixel BGR".
[[nodiscard]] const char* antialiasName(TextDrawing::Antialias antialias);

// How a chat area looks: the messenger's light default, or any of the
// themes, text sizes and bubble colours its users set.
struct ChatStyle {
  double textSize = 14;       // message text, points (pixels at scale 1)
  double smallTextSize = 12;  // senders' names and time stamps
  Colour background{0.961, 0.961, 0.961};  // #F5F5F5
  Colour incomingBubble{1, 1, 1};
  Colour outgoingBubble{0.584, 0.925, 0.412};  // #95EC69
  Colour incomingText{0.1, 0.1, 0.1};
  Colour outgoingText{0.1, 0.1, 0.1};
  Colour greyText{0.6, 0.6, 0.6};
  // Device pixels per point: 2 draws everything twice as large, as on a
  // high-density display.
  int scale = 1;
  TextDrawing drawing;
};

struct Message {
  enum class Kind {
    Time,      // a centred grey time stamp between messages
    Incoming,  // white bubble on the left, sender's name above it
    Outgoing,  // green bubble on the right, no name
  };
  Kind kind = Kind::Incoming;
  std::string sender;  // shown above incoming bubbles; empty shows none
  std::string text;    // UTF-8; long texts wrap inside the bubble
};

struct Conversation {
  std::string name;  // the group's name, for title strips and lists
  std::vector<Message> messages;
};

// One line of drawn text: exactly the characters drawn on it (no line break,
// no trailing space of a wrapped line) and its box in pixels of the surface
// drawn on, origin top-left: from the left of the first glyph to the right
// of the last, and the full line height of the font.
struct TextLine {
  std::string text;
  platform::Rect box;
};

// A conversation of chat messages, deterministic from `seed`: Chinese,
// English, digits, URLs and punctuation mixed, some long enough to wrap,
// time stamps now and then, several senders.
[[nodiscard]] Conversation makeConversation(std::uint32_t seed,
                                            std::size_t messageCount = 14);

// A chat picture for measuring recognition on text that no rule was fitted
// to, deterministic from `seed`: messages composed at random from large
// pools of Chinese and English words, links, e-mail addresses, prices,
// temperatures, dates, times, file names, phone numbers, ASCII and
// full-width punctuation, repeated letters and marks, and emoji inside and
// at the end of messages; drawn in 12 to 16 px text at scale 1 or 2, in a
// light or dark theme with one of several bubble colours.
struct VariedChat {
  int width = 0;  // in points
  int height = 0;
  ChatStyle style;
  Conversation conversation;
};
[[nodiscard]] VariedChat makeVariedChat(std::uint32_t seed);

// The ways of drawing text to choose among; none of the lists may be
// empty.
struct DrawingChoices {
  std::vector<TextDrawing::Antialias> antialiasing = {
      TextDrawing::Antialias::Grey, TextDrawing::Antialias::SubpixelRgb,
      TextDrawing::Antialias::SubpixelBgr};
  std::vector<TextDrawing::Hinting> hintings = {TextDrawing::Hinting::None,
                                                TextDrawing::Hinting::Slight,
                                                TextDrawing::Hinting::Full};
  std::vector<std::string> families;
};

// A way of drawing text chosen at random from `seed` among `choices`, each
// about equally often. With every antialiasing and hinting given, in the
// order above, a seed draws as it does with the families alone.
[[nodiscard]] TextDrawing makeTextDrawing(std::uint32_t seed,
                                          const DrawingChoices& choices);
// The same with every antialiasing (greyscale, RGB or BGR subpixel) and
// every hinting (none, slight, full), in one of `families`.
[[nodiscard]] TextDrawing makeTextDrawing(
    std::uint32_t seed, const std::vector<std::string>& families);

// A group name composed at random from `seed`, for title strips.
[[nodiscard]] std::string makeVariedTitle(std::uint32_t seed);

// A group name deterministic from `seed`, as it would stand in a title strip.
[[nodiscard]] std::string makeGroupName(std::uint32_t seed);

// Fills `area` with the chat background and draws the messages from the top
// down, as many as fit wholly; the rest is left out. Returns the drawn lines
// in top-to-bottom order.
std::vector<TextLine> drawChat(cairo_t* cr, Area area,
                               const Conversation& conversation,
                               const ChatStyle& style = {});

// The strip above the messages: white-grey background, the title in 16 px
// text of `family` at the left, a thin separator at the bottom. Meant for
// 60-pixel-high areas. Returns the one line drawn.
std::vector<TextLine> drawTitleStrip(
    cairo_t* cr, Area area, const std::string& title,
    const std::string& family = TextDrawing{}.family);

// The conversation list of a messenger's main window: one row per name (a
// name too long for the row ends in "…", its line keeps the full name), the
// selected row highlighted. Returns the drawn names.
std::vector<TextLine> drawConversationList(
    cairo_t* cr, Area area, const std::vector<std::string>& names,
    std::size_t selected);

// A picture with the ground truth of what it shows.
struct Rendering {
  platform::Image image;
  std::vector<TextLine> lines;
};

// A width x height chat area (in points) holding the conversation, drawn
// at the style's scale: the image and the line boxes are in device pixels.
[[nodiscard]] Rendering renderChat(int width, int height,
                                   const Conversation& conversation,
                                   const ChatStyle& style = {});

// A width x 60 title strip holding the title, its text drawn as `drawing`
// says.
[[nodiscard]] Rendering renderTitleStrip(int width, const std::string& title,
                                         const TextDrawing& drawing = {});

// Copies an ARGB32 image surface into an image (the same byte layout).
[[nodiscard]] platform::Image toImage(cairo_surface_t* surface);

// A width x height picture of white pixels: a blank screen for timing the
// recognizer's fixed cost.
[[nodiscard]] platform::Image whiteImage(int width, int height);

// PNG files. Both throw std::runtime_error naming the file on failure.
void writePng(const platform::Image& image, const std::filesystem::path& file);
[[nodiscard]] platform::Image readPng(const std::filesystem::path& file);

}  // namespace render
