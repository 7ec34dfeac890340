// The time budget of a whole run, on a clock that moves only when the
// substitute desktop is asked for a screenshot or a recognition.

#include "reader/run_budget.h"

#include <gtest/gtest.h>

#include <chrono>

#include "reader/messages.h"
#include "reader_fixture.h"

namespace reader::test {
namespace {

using namespace std::chrono_literals;
using Duration = RunBudget::Clock::duration;

struct BudgetCase {
  const char* name;
  int windows;  // the first is titled with the fragment when matched
  bool titleMatch;
  bool firstStripShowsGroup;  // the first window's title strip reads the group
  Duration perCapture;        // what each screenshot costs
  Duration perRecognition;
  bool outOfTime;
  std::size_t captures;  // how many screenshots the run takes
  std::size_t recognitions;
};

void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }

class RunBudgetTest : public ReaderTest,
                      public testing::WithParamInterface<BudgetCase> {};

TEST_P(RunBudgetTest, NoStepStartsOnceTheBudgetIsSpent) {
  const BudgetCase& c = GetParam();
  for (int i = 0; i < c.windows; ++i) {
    desktop.windows.push_back(chatWindow(
        std::uint32_t(10 + i), i == 0 && c.titleMatch ? "项目群" : "其他群"));
  }
  if (c.firstStripShowsGroup) {
    desktop.recognitions.push_back(answer({stripLine("项目群")}));
  }
  const RunBudget::Clock::time_point start{};
  const RunResult result =
      Capture::main({"pane-reader", "项目群"}, desktop, nullptr, [&] {
        return start + c.perCapture * desktop.count("captureWindow") +
               c.perRecognition * desktop.count("recognizeText");
      });
  if (c.outOfTime) {
    expectFailure(result, std::string(message::kOutOfTime));
  } else {
    EXPECT_NE(result.standardError, std::string(message::kOutOfTime) + "\n");
  }
  EXPECT_EQ(desktop.count("captureWindow"), c.captures);
  EXPECT_EQ(desktop.count("recognizeText"), c.recognitions);
}

// The allowance is 6 s. Without a title match every window's title strip
// is read (and, unless the case says so, none shows the group).
const BudgetCase kCases[] = {
    {"ManyQuickWindowsWithinTheBudget", 8, false, false, 500ms, 200ms, false, 8,
     8},
    {"SlowCapturesStopTheExamination", 8, false, false, 1s, 0s, true, 7, 6},
    {"SlowStripReadsStopTheExamination", 8, false, false, 0s, 2s, true, 4, 4},
    {"ATitleMatchJustWithinTheBudget", 1, true, false, 5900ms, 1s, false, 1, 1},
    {"ATitleMatchCapturedTooLateIsNotRecognized", 1, true, false, 7s, 0s, true,
     1, 0},
    {"AStripShowingTheGroupThenItsChatArea", 1, false, true, 1s, 2s, false, 1,
     2},
    {"AStripReadTooLateLeavesTheChatAreaUnread", 1, false, true, 1s, 6s, true,
     1, 1},
};

INSTANTIATE_TEST_SUITE_P(Runs, RunBudgetTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BudgetCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace reader::test
