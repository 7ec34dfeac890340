// Chat-area geometry of both kinds of window and the line records.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "reader_fixture.h"

namespace reader::test {
namespace {

TEST_F(ReaderTest, ChatAreaGeometryOfBothKindsOfWindow) {
  struct Case {
    bool titleMatch;
    double width, height;
    std::string chatCrop;  // empty when the window is too low
  };
  const std::vector<Case> cases = {
      {true, 1000, 800, "970x520 at 20,80"},
      {true, 1000, 380, "970x100 at 20,80"},
      {true, 1000, 379, ""},
      {false, 1000, 360, "680x100 at 310,60"},
      {false, 1000, 359, ""},
      // Left edge 0.02 * 999 = 19.98 rounds down, right edge 0.99 * 999 up.
      {true, 999, 600, "971x320 at 19,80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.titleMatch << " " << c.width << "x" << c.height);
    platform::substitute::SubstitutePlatform fresh;
    fresh.windows = {
        chatWindow(7, c.titleMatch ? "项目群" : "微信", c.width, c.height)};
    if (!c.titleMatch) {
      fresh.recognitions.push_back(answer({stripLine("项目群")}));
    }
    const RunResult result = Capture::main({"pane-reader", "项目群"}, fresh);
    if (c.chatCrop.empty()) {
      EXPECT_EQ(result.standardError, "聊天窗口过小，请增加窗口高度\n");
      // Nothing but the title strip was recognized.
      EXPECT_EQ(fresh.count("recognizeText"), c.titleMatch ? 0u : 1u);
    } else {
      EXPECT_EQ(result.exitStatus, 0);
      EXPECT_EQ(fresh.calls.back(), "recognizeText " + c.chatCrop);
    }
  }
}

TEST_F(ReaderTest, LineRecordsKeepRecognizerOrderAndBoxes) {
  desktop.windows = {chatWindow(7, "项目群")};  // chat area 970 x 520
  desktop.recognitions.push_back(answer({
      line("下面", platform::Rect{0.25, 0.25, 0.5, 0.25}, 0.75f),
      platform::Observation{platform::Rect{0, 0, 1, 1}, {}},  // no candidate
      line("", platform::Rect{0, 0.9, 0.5, 0.1}, 0.25f),      // touches top
      line("全部", platform::Rect{0, 0, 1, 1}, 1.0f),
  }));
  const RunResult result = run({"项目群"});
  EXPECT_EQ(result.standardOutput,
            "{\"version\":1,\"group\":\"项目群\",\"window\":7,\"width\":970,"
            "\"height\":520,\"lines\":["
            "{\"text\":\"下面\",\"confidence\":0.75,\"x\":242.5,\"y\":260,"
            "\"w\":485,\"h\":130},"
            "{\"text\":\"\",\"confidence\":0.25,\"x\":0,\"y\":0,\"w\":485,"
            "\"h\":52},"
            "{\"text\":\"全部\",\"confidence\":1,\"x\":0,\"y\":0,\"w\":970,"
            "\"h\":520}]}\n");
}

TEST_F(ReaderTest, ConfidenceIsTheSinglePrecisionValueWidened) {
  desktop.windows = {chatWindow(7, "项目群")};
  desktop.recognitions.push_back(
      answer({line("你好", platform::Rect{0, 0, 1, 1}, 0.1f)}));
  const auto document = nlohmann::json::parse(run({"项目群"}).standardOutput);
  EXPECT_EQ(document["lines"][0]["confidence"].get<double>(),
            static_cast<double>(0.1f));
}

}  // namespace
}  // namespace reader::test
