#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/substitute/substitute_platform.h"
#include "roster/roster.h"

namespace roster_test {

using platform::substitute::AxApplication;
using platform::substitute::AxWindow;

// The documents whose bytes never vary.
inline const std::string kNoChatProcessDocument =
    R"({"error":"请先打开并登录电脑微信。"})";
inline const std::string kSeveralChatProcessesDocument =
    R"({"error":"发现多个微信进程，请只保留需要接收的一个微信。"})";
inline const std::string kAccessibilityNotGrantedDocument =
    R"({"error":"请在系统设置 → 隐私与安全性 → 辅助功能中允许Pellary，再重新获取。"})";
inline const std::string kNoticeMember =
    R"("notice":"仅列出当前已打开的独立微信聊天窗口，不是全部群聊或通讯录。请核对会话名称；未显示的群请在微信中双击打开独立窗口，再重新获取。")";
inline const std::string kEmptyListDocument =
    R"({"chats":[],"complete":false,)" + kNoticeMember +
    R"(,"scope":"open-windows"})";

// A test name made of a case's label: letters and digits kept, every run of
// other characters turned into one underscore.
inline std::string caseName(std::string_view label) {
  std::string name;
  for (const char c : label) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9');
    if (kept) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

// Names the instances of a table of cases that each carry a `label`.
struct ByLabel {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.label);
  }
};

// One chat entry as the host reads it.
struct Listed {
  std::string name;
  bool ambiguous = false;

  friend bool operator==(const Listed&, const Listed&) = default;
  friend void PrintTo(const Listed& listed, std::ostream* out) {
    *out << '"' << listed.name << '"' << (listed.ambiguous ? " ambiguous" : "");
  }
};

// A desktop with one chat process whose windows are scripted by each test.
class RosterTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kChatProcess = 4242;

  RosterTest() {
    desktop.applications = {{"com.apple.finder", 100},
                            {"com.tencent.xinWeChat", kChatProcess}};
  }

  // The chat process's windows, in the order "AXWindows" returns them.
  AxApplication& chatWindows() { return desktop.accessibility[kChatProcess]; }

  void openWindowsTitled(const std::vector<std::string>& titles) {
    for (const std::string& title : titles) {
      chatWindows().windows.push_back(AxWindow::titled(title));
    }
  }

  // The bytes of one run; every run exits with status 0.
  std::string runRoster() {
    const roster::Output output = roster::run(desktop);
    EXPECT_EQ(output.exitStatus, 0);
    return output.standardOutput;
  }

  // The entries of the window list form, read back as JSON (which also
  // proves the bytes are valid JSON and valid UTF-8).
  std::vector<Listed> listedChats() {
    const nlohmann::json document = nlohmann::json::parse(runRoster());
    EXPECT_EQ(document.size(), 4U);
    std::vector<Listed> chats;
    for (const nlohmann::json& chat : document.at("chats")) {
      EXPECT_EQ(chat.size(), 4U);
      EXPECT_EQ(chat.at("kind"), "unknown");
      EXPECT_EQ(chat.at("source"), "window");
      chats.push_back({chat.at("name").get<std::string>(),
                       chat.at("ambiguous").get<bool>()});
    }
    return chats;
  }

  platform::substitute::SubstitutePlatform desktop;
};

}  // namespace roster_test
