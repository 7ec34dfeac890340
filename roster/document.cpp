#include "roster/document.h"

#include <string>
#include <type_traits>
#include <variant>

#include "roster/messages.h"

namespace roster {
namespace {

using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

Value errorDocument(std::string_view message) {
  return Object{{"error", std::string(message)}};
}

Value chatEntry(const ChatTitle& title) {
  return Object{
      {"ambiguous", title.windowCount >= 2},
      {"kind", "unknown"},
      {"name", title.name},
      {"source", "window"},
  };
}

Value listDocument(const WindowTitles& windowTitles) {
  Array chats;
  chats.reserve(windowTitles.titles.size());
  for (const ChatTitle& title : windowTitles.titles) {
    chats.push_back(chatEntry(title));
  }
  return Object{
      {"chats", std::move(chats)},
      {"complete", false},
      {"notice", std::string(messages::kNotice)},
      {"scope", "open-windows"},
  };
}

}  // namespace

Value document(const Outcome& outcome) {
  return std::visit(
      [](const auto& found) -> Value {
        using Found = std::decay_t<decltype(found)>;
        if constexpr (std::is_same_v<Found, NoChatProcess>) {
          return errorDocument(messages::kNoChatProcess);
        } else if constexpr (std::is_same_v<Found, SeveralChatProcesses>) {
          return errorDocument(messages::kSeveralChatProcesses);
        } else if constexpr (std::is_same_v<Found, AccessibilityNotGranted>) {
          return errorDocument(messages::kAccessibilityNotGranted);
        } else {
          static_assert(std::is_same_v<Found, WindowTitles>);
          return listDocument(found);
        }
      },
      outcome);
}

}  // namespace roster
