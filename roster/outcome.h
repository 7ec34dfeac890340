#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace roster {

// One listed conversation: a cleaned window title and how many of the
// scanned windows carry it (under canonical equivalence).
struct ChatTitle {
  std::string name;
  std::int64_t windowCount = 0;

  friend bool operator==(const ChatTitle&, const ChatTitle&) = default;
};

// What one run found. The first three end the run before any window is read.
struct NoChatProcess {};
struct SeveralChatProcesses {};
struct AccessibilityNotGranted {};
// The titles in code-point order of their canonically composed forms; may be
// empty.
struct WindowTitles {
  std::vector<ChatTitle> titles;
};

using Outcome = std::variant<NoChatProcess, SeveralChatProcesses,
                             AccessibilityNotGranted, WindowTitles>;

}  // namespace roster
