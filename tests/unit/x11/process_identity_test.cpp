#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/x11/window_properties.h"

namespace x11 {
namespace {

ClientWindow window(std::optional<std::int32_t> processId,
                    std::string windowClass) {
  ClientWindow client;
  client.processId = processId;
  client.windowClass = std::move(windowClass);
  return client;
}

// A process is the messenger when any of its windows has the messenger's
// class, wherever that window stands in the client list.
TEST(BundleIdentifiersByProcess, AnyWindowWithTheClassMakesTheMessenger) {
  const std::vector<ClientWindow> windows = {
      window(10, "Popup"),   window(20, "firefox"),
      window(10, "wechat"),  window(30, "WeChat"),
      window(30, "Popup"),   window(std::nullopt, "wechat"),
      window(20, "Firefox"), window(40, "wechatx"),
  };
  const std::map<std::int32_t, std::string> expected = {
      {10, "com.tencent.xinWeChat"},
      {20, "firefox"},
      {30, "com.tencent.xinWeChat"},
      {40, "wechatx"},
  };
  EXPECT_EQ(bundleIdentifiersByProcess(windows), expected);
}

}  // namespace
}  // namespace x11
