// Reading the chat process's windows: an unreadable window list, the scan
// limit, titles that cannot be read, and a desktop that throws.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_error.h"
#include "roster_fixture.h"

namespace roster_test {
namespace {

using platform::AttributeResult;
using platform::OtherValue;
namespace ax = platform::ax;

struct UnreadableListCase {
  const char* label;
  std::int32_t code;
  AxApplication::Answer answer;
  bool processGone;
};

void PrintTo(const UnreadableListCase& test, std::ostream* out) {
  *out << test.label;
}

class UnreadableWindowList
    : public RosterTest,
      public ::testing::WithParamInterface<UnreadableListCase> {};

TEST_P(UnreadableWindowList, GivesTheEmptyListForm) {
  const UnreadableListCase& test = GetParam();
  openWindowsTitled({"产品群"});
  chatWindows().windowsCode = test.code;
  chatWindows().windowsAnswer = test.answer;
  if (test.processGone) {
    desktop.accessibility.clear();
  }

  EXPECT_EQ(runRoster(), kEmptyListDocument);
  EXPECT_FALSE(desktop.called("copyAttributeValue window:"));
}

INSTANTIATE_TEST_SUITE_P(
    Roster, UnreadableWindowList,
    ::testing::Values(
        // The list handed back together with an error code is not used.
        UnreadableListCase{"error code with a list", ax::kCannotComplete,
                           AxApplication::Answer::List, false},
        UnreadableListCase{"no value", ax::kSuccess,
                           AxApplication::Answer::Nothing, false},
        UnreadableListCase{"value of another type", ax::kSuccess,
                           AxApplication::Answer::OtherType, false},
        UnreadableListCase{"process quit after the scan", ax::kSuccess,
                           AxApplication::Answer::List, true}),
    ByLabel{});

TEST_F(RosterTest, ChatProcessWithoutWindowsGivesTheEmptyListForm) {
  chatWindows();
  EXPECT_EQ(runRoster(), kEmptyListDocument);
}

TEST_F(RosterTest, ReadsOnlyTheFirst200Windows) {
  std::vector<std::string> titles(199, "早会");
  titles.emplace_back("第200个");
  titles.resize(250, "第201个以后");
  openWindowsTitled(titles);

  EXPECT_EQ(listedChats(),
            (std::vector<Listed>{{"早会", true}, {"第200个", false}}));
  EXPECT_EQ(desktop.count("copyAttributeValue window:"), 200U);
  // Each window is bounded by its own messaging timeout.
  EXPECT_EQ(desktop.count("setMessagingTimeout window:"), 200U);
  EXPECT_EQ(desktop.calls.back(), "copyAttributeValue window:4242/199 AXTitle");
}

TEST_F(RosterTest, SkipsWindowsWhoseTitleIsNotReadableText) {
  chatWindows().windows = {
      AxWindow::titled("甲群"),
      // A text handed back together with an error code is not used.
      {AttributeResult{ax::kFailure, std::string("错误群")}},
      {AttributeResult{ax::kNoValue, std::monostate{}}},
      {AttributeResult{ax::kSuccess, std::monostate{}}},
      {AttributeResult{ax::kSuccess, OtherValue{}}},
      {AttributeResult{ax::kSuccess, std::vector<platform::Element>{}}},
      AxWindow::titled("乙群"),
      AxWindow::titled("甲群"),
  };

  EXPECT_EQ(listedChats(),
            (std::vector<Listed>{{"乙群", false}, {"甲群", true}}));
  EXPECT_EQ(desktop.count("copyAttributeValue window:"), 8U);
}

// A messenger that stops answering: the title read that timed out ends the
// scan, so no further window keeps the run waiting, and the titles read
// before it are still listed.
TEST_F(RosterTest, StopsAtTheFirstTitleReadThatTimesOut) {
  chatWindows().windows = {
      AxWindow::titled("甲群"),
      {AttributeResult{ax::kCannotComplete, std::string("迟到群")}},
      AxWindow::titled("乙群"),
      AxWindow::titled("丙群"),
  };

  EXPECT_EQ(listedChats(), (std::vector<Listed>{{"甲群", false}}));
  EXPECT_EQ(desktop.count("copyAttributeValue window:"), 2U);
  EXPECT_EQ(desktop.calls.back(), "copyAttributeValue window:4242/1 AXTitle");
}

// Forwards to the substitute but throws PlatformError from the calls whose
// record starts with one of `failing`, as a backend may (on X11 only the
// running applications' list throws; its attribute reads answer
// kCannotComplete instead).
class ThrowingDesktop final : public platform::Platform {
 public:
  ThrowingDesktop(platform::substitute::SubstitutePlatform& desktop,
                  std::vector<std::string> failing)
      : desktop_(desktop), failing_(std::move(failing)) {}

  void sharedApplication() override { desktop_.sharedApplication(); }
  std::vector<platform::RunningApplication> runningApplications() override {
    return checked(desktop_.runningApplications());
  }
  std::optional<platform::RunningApplication>
  runningApplicationWithProcessIdentifier(std::int32_t pid) override {
    return checked(desktop_.runningApplicationWithProcessIdentifier(pid));
  }
  void activate(const platform::RunningApplication& application) override {
    desktop_.activate(application);
  }
  bool preflightScreenCaptureAccess() override {
    return checked(desktop_.preflightScreenCaptureAccess());
  }
  void prepareTextRecognition() override { desktop_.prepareTextRecognition(); }
  std::vector<platform::WindowRecord> shareableWindows() override {
    return checked(desktop_.shareableWindows());
  }
  platform::Image captureWindow(const platform::WindowRecord& window,
                                std::uint32_t width,
                                std::uint32_t height) override {
    return checked(desktop_.captureWindow(window, width, height));
  }
  bool isProcessTrusted() override {
    return checked(desktop_.isProcessTrusted());
  }
  platform::Element createApplicationElement(std::int32_t pid) override {
    return checked(desktop_.createApplicationElement(pid));
  }
  std::int32_t setMessagingTimeout(const platform::Element& element,
                                   float seconds) override {
    return checked(desktop_.setMessagingTimeout(element, seconds));
  }
  AttributeResult copyAttributeValue(const platform::Element& element,
                                     std::string_view attribute) override {
    return checked(desktop_.copyAttributeValue(element, attribute));
  }
  std::int32_t performAction(const platform::Element& element,
                             std::string_view action) override {
    return checked(desktop_.performAction(element, action));
  }
  std::vector<platform::Observation> recognizeText(
      const platform::Image& image) override {
    return checked(desktop_.recognizeText(image));
  }
  void pause(std::chrono::nanoseconds duration) override {
    desktop_.pause(duration);
  }

 private:
  template <typename Answer>
  Answer checked(Answer answer) {
    const std::string& call = desktop_.calls.back();
    if (std::ranges::any_of(failing_, [&](const std::string& prefix) {
          return call.starts_with(prefix);
        })) {
      throw platform::PlatformError("X服务器没有响应。");
    }
    return answer;
  }

  platform::substitute::SubstitutePlatform& desktop_;
  std::vector<std::string> failing_;
};

struct ThrowingCase {
  const char* label;
  std::vector<std::string> failing;
  std::string document;
};

void PrintTo(const ThrowingCase& test, std::ostream* out) {
  *out << test.label;
}

class ThrowingPlatform : public RosterTest,
                         public ::testing::WithParamInterface<ThrowingCase> {};

TEST_P(ThrowingPlatform, EndsInADocumentWithStatus0) {
  openWindowsTitled({"甲群", "乙群"});
  ThrowingDesktop throwing(desktop, GetParam().failing);

  const roster::Output output = roster::run(throwing);

  EXPECT_EQ(output.standardOutput, GetParam().document);
  EXPECT_EQ(output.exitStatus, 0);
}

const std::string kSecondWindowOnlyDocument =
    R"({"chats":[{"ambiguous":false,"kind":"unknown","name":"乙群","source":"window"}],"complete":false,)" +
    kNoticeMember + R"(,"scope":"open-windows"})";
const std::string kBothWindowsDocument =
    R"({"chats":[{"ambiguous":false,"kind":"unknown","name":"乙群","source":"window"},{"ambiguous":false,"kind":"unknown","name":"甲群","source":"window"}],"complete":false,)" +
    kNoticeMember + R"(,"scope":"open-windows"})";

INSTANTIATE_TEST_SUITE_P(
    Roster, ThrowingPlatform,
    ::testing::Values(ThrowingCase{"no application list",
                                   {"runningApplications"},
                                   kEmptyListDocument},
                      ThrowingCase{"no application element",
                                   {"createApplicationElement"},
                                   kEmptyListDocument},
                      ThrowingCase{"timeout refused",
                                   {"setMessagingTimeout"},
                                   kBothWindowsDocument},
                      ThrowingCase{"window list read",
                                   {"copyAttributeValue app:"},
                                   kEmptyListDocument},
                      ThrowingCase{"one title read",
                                   {"copyAttributeValue window:4242/0"},
                                   kSecondWindowOnlyDocument}),
    ByLabel{});

}  // namespace
}  // namespace roster_test
