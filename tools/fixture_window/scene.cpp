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

WindowSpec parseWindow(const json& item, std::size_t index) {
  if (!item.is_object()) {
    throw std::runtime_error("every window must be a JSON object");
  }
  WindowSpec spec;
  spec.title = item.value("title", std::string());
  spec.windowClass = item.value("class", spec.windowClass);
  spec.instance = item.value("instance", spec.instance);
  spec.x = item.value("x", spec.x);
  spec.y = item.value("y", spec.y);
  spec.width = item.value("width", spec.width);
  spec.height = item.value("height", spec.height);
  if (spec.width <= 0 || spec.height <= 0 || spec.width > 8192 ||
      spec.height > 8192) {
    throw std::runtime_error("window size out of range");
  }
  spec.minimized = item.value("minimized", false);
  spec.layout = parseLayout(item.value("layout", std::string("chat")));

  const auto seed = item.value("seed", static_cast<std::uint32_t>(index + 1));
  if (item.contains("messages")) {
    for (const json& message : item.at("messages")) {
      spec.conversation.messages.push_back(
          {parseKind(message.value("kind", std::string("incoming"))),
           message.value("sender", std::string()),
           message.value("text", std::string())});
    }
  } else {
    spec.conversation = render::makeConversation(seed);
  }
  spec.conversation.name = item.value("group", spec.layout == Layout::Main
                                                   ? render::makeGroupName(seed)
                                                   : spec.title);
  if (spec.layout == Layout::Main) {
    if (item.contains("conversations")) {
      spec.conversations =
          item.at("conversations").get<std::vector<std::string>>();
    } else {
      for (std::uint32_t i = 1; i <= 6; ++i) {
        spec.conversations.push_back(render::makeGroupName(seed * 131 + i));
      }
      spec.conversations.insert(spec.conversations.begin() + 1,
                                spec.conversation.name);
    }
    spec.selected = spec.conversations.size();
    for (std::size_t i = 0; i < spec.conversations.size(); ++i) {
      if (spec.conversations[i] == spec.conversation.name) {
        spec.selected = i;
      }
    }
  }
  return spec;
}

}  // namespace

std::vector<WindowSpec> parseScene(const std::string& text) {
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
  std::vector<WindowSpec> specs;
  try {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      specs.push_back(parseWindow(windows[i], i));
    }
  } catch (const json::exception& error) {
    throw std::runtime_error(std::string("bad window in scene: ") +
                             error.what());
  }
  return specs;
}

std::vector<WindowSpec> manyWindows(int count) {
  std::vector<WindowSpec> specs;
  for (int i = 0; i < count; ++i) {
    WindowSpec spec;
    char title[32];
    std::snprintf(title, sizeof title, "群聊 %03d", i + 1);
    spec.title = title;
    spec.layout = Layout::Blank;
    spec.width = 240;
    spec.height = 160;
    spec.x = 20 + (i % 40) * 30;
    spec.y = 20 + (i % 25) * 30;
    specs.push_back(std::move(spec));
  }
  return specs;
}

}  // namespace fixture
