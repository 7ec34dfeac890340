#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/render/chat_render.h"

namespace fixture {

// What a window shows.
enum class Layout {
  Chat,   // a standalone chat window: the group's name on top, messages, input
          // box
  Main,   // the main window: conversation list at the left, the open
          // conversation's title strip and messages at the right
  Blank,  // a plain background (many windows opened quickly)
};

struct WindowDescription {
  std::string title;
  std::string windowClass = "WeChat";
  std::string instance = "wechat";
  int x = 0;
  int y = 0;
  int width = 1000;
  int height = 700;
  bool minimized = false;
  Layout layout = Layout::Chat;
  // The conversation shown: its name is the header of a chat window and the
  // title strip of a main window.
  render::Conversation conversation;
  // Main window only: the names in the list, and which one is open.
  std::vector<std::string> conversations;
  std::size_t selected = 0;
};

// Reads a scene: a JSON object {"windows": [...]} or an array of windows.
// Each window: "title", "class", "instance", "x", "y", "width", "height",
// "minimized", "layout" ("chat", "main" or "blank"), "group" (the name
// shown inside; defaults to the title for a chat window), "seed" (for the
// generated messages), "messages" (a list of {"kind": "incoming" |
// "outgoing" | "time", "sender", "text"}; generated from the seed when
// absent), "conversations" (main window list; generated around the group
// when absent). Throws std::runtime_error with a readable message.
[[nodiscard]] std::vector<WindowDescription> parseScene(
    const std::string& json);

// `count` small blank windows of one process, titled "群聊 001" onwards,
// cascaded over the screen.
[[nodiscard]] std::vector<WindowDescription> manyWindows(int count);

}  // namespace fixture
