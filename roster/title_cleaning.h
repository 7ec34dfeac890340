#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace roster {

// A cleaned title of more user-perceived characters than this is no
// conversation name; exactly this many is still one.
inline constexpr std::size_t kTitleLengthLimit = 80;

// The messenger's own name (Chinese, English, pinyin) and the titles of its
// login, contacts and settings windows: whole titles that never name a
// conversation.
inline constexpr std::array<std::string_view, 9> kExcludedTitles = {
    "微信",   "WeChat", "Weixin",   "登录",    "登录微信",
    "通讯录", "设置",   "Settings", "Contacts"};

// The title as it is listed: trimmed of the whitespace-and-newline set at
// both ends, with anything that is not UTF-8 read as U+FFFD. Nothing when the
// window is to be skipped: the cleaned title is empty, longer than the limit,
// or canonically equal to an excluded title.
[[nodiscard]] std::optional<std::string> cleanTitle(std::string_view rawTitle);

}  // namespace roster
