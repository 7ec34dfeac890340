#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace roster {

// The messenger's bundle identifiers on both of its release channels,
// compared exactly: letter case matters.
inline constexpr std::array<std::string_view, 2> kChatBundleIdentifiers = {
    "com.tencent.xinWeChat", "com.tencent.WeChat"};

// The running applications that are chat processes, in the workspace's
// order. An application without a bundle identifier is never one. Nothing
// when the applications cannot be listed (the platform threw): then it is
// not known whether a chat process runs.
[[nodiscard]] std::optional<std::vector<platform::RunningApplication>>
chatProcesses(platform::Platform& platform);

}  // namespace roster
