// A run observer (what pane-inspect hangs on the reader) hears every step
// with the values the reader used, and changes nothing the reader does.

#include "reader/run_observer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "reader_fixture.h"

namespace reader::test {
namespace {

std::string describe(const platform::Rect& rect) {
  std::ostringstream text;
  text << rect.width << "x" << rect.height << " at " << rect.x << "," << rect.y;
  return text.str();
}

// Writes down every step it hears, one line each.
class StepRecorder final : public RunObserver {
 public:
  void windowsListed(
      const std::vector<platform::WindowRecord>& snapshot,
      const std::vector<platform::WindowRecord>& candidates) override {
    steps.push_back("listed " + std::to_string(snapshot.size()) + ", " +
                    std::to_string(candidates.size()) + " candidates");
  }
  void titlesMatched(
      std::string_view compactFragment,
      const std::vector<platform::WindowRecord>& titleMatches) override {
    steps.push_back("matched " + std::string(compactFragment) + ": " +
                    std::to_string(titleMatches.size()));
  }
  void switchedTo(const platform::WindowRecord& window) override {
    steps.push_back("switched " + std::to_string(window.windowID));
  }
  void windowCaptured(const platform::WindowRecord& window,
                      const platform::Image& screenshot) override {
    steps.push_back("captured " + std::to_string(window.windowID) + " " +
                    std::to_string(screenshot.width()) + "x" +
                    std::to_string(screenshot.height()));
  }
  void titleStripRead(const platform::WindowRecord& window,
                      const platform::Rect& region,
                      const std::vector<std::string>& lines,
                      bool showsGroup) override {
    std::string step = "strip " + std::to_string(window.windowID) + " " +
                       describe(region) + ":";
    for (const std::string& line : lines) {
      step += " " + line;
    }
    steps.push_back(step + (showsGroup ? " (shows)" : " (not)"));
  }
  void windowAccepted(const platform::WindowRecord& window,
                      const platform::Rect& chatArea,
                      const ReaderDocument& document) override {
    steps.push_back("accepted " + std::to_string(window.windowID) + " chat " +
                    describe(chatArea) + ", " +
                    std::to_string(document.lines.size()) + " lines");
    documents.push_back(writeDocument(document));
  }

  std::vector<std::string> steps;
  std::vector<std::string> documents;
};

struct Scene {
  const char* name;
  std::vector<platform::WindowRecord> windows;
  std::vector<platform::substitute::Recognition> recognitions;
  std::vector<std::string> arguments;
  std::vector<std::string> steps;
};

TEST(RunObserver, HearsEveryStepAndChangesNothing) {
  const platform::Observation chatLine =
      line("周六见", platform::Rect{0.1, 0.5, 0.4, 0.1}, 0.75f);
  const std::vector<Scene> scenes = {
      {"title match",
       {chatWindow(7, "项目群"), chatWindow(8, "别的群"),
        chatWindow(9, "小窗", 400, 300)},
       {answer({chatLine})},
       {"项目 群"},
       {"listed 3, 2 candidates", "matched 项目群: 1", "captured 7 1000x800",
        "accepted 7 chat 970x520 at 20,80, 1 lines"}},
      {"title strips, the second window shows the group",
       {chatWindow(7, "微信"), chatWindow(8, "别的群", 800, 600)},
       {answer({stripLine("文件传输助手")}), answer({stripLine("项目群")}),
        answer({chatLine})},
       {"项目群"},
       {"listed 2, 2 candidates", "matched 项目群: 0", "captured 7 1000x800",
        "strip 7 650x60 at 290,0: 文件传输助手 (not)", "captured 8 800x600",
        // 0.29 x 800 comes out just below 232 and is rounded down.
        "strip 8 521x60 at 231,0: 项目群 (shows)",
        "accepted 8 chat 544x340 at 248,60, 1 lines"}},
      {"switched first",
       {chatWindow(7, "项目群")},
       {answer({})},
       {"项目群", "--activate"},
       {"listed 1, 1 candidates", "matched 项目群: 1", "switched 7",
        "captured 7 1000x800", "accepted 7 chat 970x520 at 20,80, 0 lines"}},
      {"failure after a capture",
       {chatWindow(7, "项目群", 1000, 379)},
       {},
       {"项目群"},
       {"listed 1, 1 candidates", "matched 项目群: 1", "captured 7 1000x379"}},
      {"failure before matching",
       {chatWindow(7, "项目群")},
       {},
       {" "},
       {"listed 1, 1 candidates"}},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    auto desktopOf = [&] {
      platform::substitute::SubstitutePlatform desktop;
      desktop.windows = scene.windows;
      desktop.recognitions = {scene.recognitions.begin(),
                              scene.recognitions.end()};
      desktop.accessibility[kChatProcess].windows = {
          platform::substitute::AxWindow::titled("项目群")};
      return desktop;
    };
    std::vector<std::string> arguments = scene.arguments;
    arguments.insert(arguments.begin(), "pane-reader");

    platform::substitute::SubstitutePlatform plain = desktopOf();
    const RunResult unobserved = Capture::main(arguments, plain);
    platform::substitute::SubstitutePlatform watched = desktopOf();
    StepRecorder recorder;
    const RunResult observed = Capture::main(arguments, watched, &recorder);

    EXPECT_EQ(recorder.steps, scene.steps);
    // The same output, and the same calls of the desktop in the same order.
    EXPECT_EQ(observed.exitStatus, unobserved.exitStatus);
    EXPECT_EQ(observed.standardOutput, unobserved.standardOutput);
    EXPECT_EQ(observed.standardError, unobserved.standardError);
    EXPECT_EQ(watched.calls, plain.calls);
    // The document heard is the one printed.
    if (observed.exitStatus == 0) {
      EXPECT_EQ(recorder.documents,
                std::vector<std::string>{observed.standardOutput});
    }
  }
}

}  // namespace
}  // namespace reader::test
