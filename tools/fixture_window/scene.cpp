#include "tools/fixture_window/scene.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace fixture {

namespace {

using nlohmann::json;

Layout parseLayout(const std::string& name) {
  if (name == "chat") return Layout::Chat;
  if (name == "main") return Layout::Main;
  if (name == "blank") return Layout::Blank;
  throw std::runtime_error("unknown layout \"" + name +
                           "\" (chat, main or blank)");
}

render::Message::Kind parseKind(const std::string& name) {
  if (name == "incoming") return render::Message::Kind::Incoming;
  if (name == "outgoing") return render::Message::Kind::Outgoing;
  if (name == "time") return render::Message::Kind::Time;
  throw std::runtime_error("unknown message kind \"" + name +
                           "\" (incoming, outgoing or time)");
}

WindowDescription parseWindow(const json& item, std::size_t index) {
  if (!item.is_object()) {
    throw std::runtime_error("every window must be a JSON object");
  }
  WindowDescription description;
  description.title = item.value("title", std::string());
  description.windowClass = item.value("class", description.windowClass);
  description.instance = item.value("instance", description.instance);
  description.x = item.value("x", description.x);
  description.y = item.value("y", description.y);
  description.width = item.value("width", description.width);
  description.height = item.value("height", description.height);
  if (description.width <= 0 || description.height <= 0 ||
      description.width > 8192 || description.height > 8192) {
    throw std::runtime_error("window size out of range");
  }
  description.minimized = item.value("minimized", false);
  description.layout = parseLayout(item.value("layout", std::string("chat")));

  const auto seed = item.value("seed", static_cast<std::uint32_t>(index + 1));
  if (item.contains("messages")) {
    for (const json& message : item.at("messages")) {
      description.conversation.messages.push_back(
          {parseKind(message.value("kind", std::string("incoming"))),
           message.value("sender", std::string()),
           message.value("text", std::string())});
    }
  } else {
    description.conversation = render::makeConversation(seed);
  }
  description.conversation.name = item.value(
      "group", description.layout == Layout::Main ? render::makeGroupName(seed)
                                                  : description.title);
  if (description.layout == Layout::Main) {
    if (item.contains("conversations")) {
      description.conversations =
          item.at("conversations").get<std::vector<std::string>>();
    } else {
      for (std::uint32_t i = 1; i <= 6; ++i) {
        description.conversations.push_back(
            render::makeGroupName(seed * 131 + i));
      }
      description.conversations.insert(description.conversations.begin() + 1,
                                       description.conversation.name);
    }
    description.selected = description.conversations.size();
    for (std::size_t i = 0; i < description.conversations.size(); ++i) {
      if (description.conversations[i] == description.conversation.name) {
        description.selected = i;
      }
    }
  }
  return description;
}

}  // namespace

std::vector<WindowDescription> parseScene(const std::string& text) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& error) {
    throw std::runtime_error(std::string("scene is no valid JSON: ") +
                             error.what());
  }
  const json& windows = document.is_object()
                            ? document.value("windows", json::array())
                            : document;
  if (!windows.is_array()) {
    throw std::runtime_error("scene must be a list of windows");
  }
  std::vector<WindowDescription> descriptions;
  try {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      descriptions.push_back(parseWindow(windows[i], i));
    }
  } catch (const json::exception& error) {
    throw std::runtime_error(std::string("bad window in scene: ") +
                             error.what());
  }
  return descriptions;
}

std::vector<WindowDescription> manyWindows(int count) {
  std::vector<WindowDescription> descriptions;
  for (int i = 0; i < count; ++i) {
    WindowDescription description;
    char title[32];
    std::snprintf(title, sizeof title, "群聊 %03d", i + 1);
    description.title = title;
    description.layout = Layout::Blank;
    description.width = 240;
    description.height = 160;
    description.x = 20 + (i % 40) * 30;
    description.y = 20 + (i % 25) * 30;
    descriptions.push_back(std::move(description));
  }
  return descriptions;
}

}  // namespace fixture
