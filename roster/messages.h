#pragma once

#include <string_view>

// The fixed texts the host application shows its user, in the user's
// language. The arrows are U+2192 with one space on each side.
namespace roster::messages {

inline constexpr std::string_view kNoChatProcess = "请先打开并登录电脑微信。";
inline constexpr std::string_view kSeveralChatProcesses =
    "发现多个微信进程，请只保留需要接收的一个微信。";
inline constexpr std::string_view kAccessibilityNotGranted =
    "请在系统设置 → 隐私与安全性 → 辅助功能中允许Pellary，再重新获取。";
// Printed with every window list, an empty one included: the list is never
// all of the user's conversations.
inline constexpr std::string_view kNotice =
    "仅列出当前已打开的独立微信聊天窗口，不是全部群聊或通讯录。"
    "请核对会话名称；未显示的群请在微信中双击打开独立窗口，再重新获取。";

}  // namespace roster::messages
