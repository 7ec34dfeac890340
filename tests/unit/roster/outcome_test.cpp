// Which outcome a run comes to before any window is read: the process scan,
// the process count test and the permission test.

#include <optional>
#include <string>
#include <vector>

#include "roster_fixture.h"

namespace roster_test {
namespace {

using platform::RunningApplication;

struct EarlyOutcomeCase {
  const char* label;
  std::vector<RunningApplication> applications;
  bool trusted;
  std::string document;
  bool permissionAsked;
};

void PrintTo(const EarlyOutcomeCase& test, std::ostream* out) {
  *out << test.label;
}

class EarlyOutcome : public RosterTest,
                     public ::testing::WithParamInterface<EarlyOutcomeCase> {};

TEST_P(EarlyOutcome, PrintsTheErrorFormWithoutReadingAnyWindow) {
  const EarlyOutcomeCase& test = GetParam();
  desktop.applications = test.applications;
  desktop.trusted = test.trusted;
  // A chat window is there to be read; none of these runs may read it.
  for (const RunningApplication& application : test.applications) {
    desktop.accessibility[application.processIdentifier].windows = {
        AxWindow::titled("产品群")};
  }

  EXPECT_EQ(runRoster(), test.document);

  EXPECT_EQ(desktop.count("isProcessTrusted"), test.permissionAsked ? 1U : 0U);
  for (const char* accessibilityCall :
       {"createApplicationElement", "setMessagingTimeout", "copyAttributeValue",
        "performAction"}) {
    EXPECT_FALSE(desktop.called(accessibilityCall)) << accessibilityCall;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roster, EarlyOutcome,
    ::testing::Values(
        EarlyOutcomeCase{
            "nothing runs", {}, false, kNoChatProcessDocument, false},
        EarlyOutcomeCase{"only other applications, one without identifier",
                         {{"com.apple.finder", 1}, {std::nullopt, 2}},
                         false,
                         kNoChatProcessDocument,
                         false},
        EarlyOutcomeCase{"identifiers that differ only in letter case",
                         {{"com.tencent.xinwechat", 1},
                          {"com.tencent.wechat", 2},
                          {"COM.TENCENT.XINWECHAT", 3}},
                         false,
                         kNoChatProcessDocument,
                         false},
        EarlyOutcomeCase{
            "two processes with the same identifier",
            {{"com.tencent.xinWeChat", 1}, {"com.tencent.xinWeChat", 2}},
            false,
            kSeveralChatProcessesDocument,
            false},
        EarlyOutcomeCase{"one process with each identifier, trusted",
                         {{"com.tencent.xinWeChat", 1},
                          {"com.apple.finder", 2},
                          {"com.tencent.WeChat", 3}},
                         true,
                         kSeveralChatProcessesDocument,
                         false},
        EarlyOutcomeCase{"one chat process, permission missing",
                         {{"com.apple.finder", 1}, {"com.tencent.WeChat", 2}},
                         false,
                         kAccessibilityNotGrantedDocument,
                         true}),
    ByLabel{});

class ChatBundleIdentifier : public RosterTest,
                             public ::testing::WithParamInterface<const char*> {
};

TEST_P(ChatBundleIdentifier, IsReadWithTheMessagingTimeoutSetFirst) {
  desktop.applications = {
      {std::nullopt, 7}, {GetParam(), kChatProcess}, {"com.tencent.qq", 9}};
  openWindowsTitled({"产品群"});

  EXPECT_EQ(listedChats(), (std::vector<Listed>{{"产品群", false}}));
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                               "runningApplications", "isProcessTrusted",
                               "createApplicationElement 4242",
                               "setMessagingTimeout app:4242 2",
                               "copyAttributeValue app:4242 AXWindows",
                               "setMessagingTimeout window:4242/0 2",
                               "copyAttributeValue window:4242/0 AXTitle"}));
}

INSTANTIATE_TEST_SUITE_P(Roster, ChatBundleIdentifier,
                         ::testing::Values("com.tencent.xinWeChat",
                                           "com.tencent.WeChat"),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace roster_test
