#include "reader/capture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "platform/text.h"
#include "reader/chat_area.h"
#include "reader/discovery.h"
#include "reader/failure.h"
#include "reader/messages.h"
#include "reader/switching.h"

namespace reader {
namespace {

constexpr std::string_view kActivateFlag = "--activate";

// One pixel per point: the frame's size with its fraction dropped.
std::uint32_t pixelsOf(double points) {
  return static_cast<std::uint32_t>(std::min(
      std::trunc(points), double{std::numeric_limits<std::uint32_t>::max()}));
}

// The whole run up to the printed document; every failure leaves it by an
// exception.
std::string runToDocument(const std::vector<std::string>& arguments,
                          platform::Platform& platform, RunObserver* observer,
                          const RunBudget& budget) {
  platform.sharedApplication();
  if (arguments.size() < 2) {
    throw Failure(std::string(message::kNoFragment));
  }
  // A fragment that is not valid UTF-8 is read with U+FFFD in place of the
  // bad bytes, in what is compared and in what is printed alike.
  const std::string titleFragment = platform::text::repairUtf8(arguments[1]);
  const bool activate = std::find(arguments.begin(), arguments.end(),
                                  kActivateFlag) != arguments.end();
  if (!platform.preflightScreenCaptureAccess()) {
    throw Failure(std::string(message::kNoScreenRecording));
  }
  // Text will be read from here on: the recognizer loads while the windows
  // are listed and captured.
  platform.prepareTextRecognition();

  const std::vector<platform::WindowRecord> snapshot =
      platform.shareableWindows();
  const std::vector<platform::WindowRecord> candidates =
      candidateWindows(snapshot);
  if (observer) {
    observer->windowsListed(snapshot, candidates);
  }
  Examination examination{titleFragment, compactFragmentOf(titleFragment), {}};
  examination.titleMatches =
      titleMatchesOf(candidates, examination.compactFragment);
  if (observer) {
    observer->titlesMatched(examination.compactFragment,
                            examination.titleMatches);
  }
  if (activate) {
    switchToGroup(platform, examination.titleMatches);
    if (observer) {
      observer->switchedTo(examination.titleMatches.front());
    }
  }

  const std::vector<platform::WindowRecord>& examinationList =
      examination.titleMatches.empty() ? candidates : examination.titleMatches;
  std::vector<ReaderDocument> accepted;
  for (const platform::WindowRecord& window : examinationList) {
    budget.check();
    const platform::Image screenshot = platform.captureWindow(
        window, pixelsOf(window.frame.width), pixelsOf(window.frame.height));
    if (observer) {
      observer->windowCaptured(window, screenshot);
    }
    budget.check();
    if (std::optional<ReaderDocument> document = examineWindow(
            platform, examination, window, screenshot, budget, observer)) {
      accepted.push_back(std::move(*document));
    }
  }

  if (accepted.empty()) {
    throw Failure(message::notFound(titleFragment));
  }
  if (accepted.size() > 1) {
    throw Failure(std::string(message::kSeveralAcceptedWindows));
  }
  return writeDocument(accepted.front());
}

// The one failure line: the description, repaired to valid UTF-8, on a
// single line (a library's description may run over several), and one line
// feed.
RunResult failureReport(std::string_view description) {
  std::string line = platform::text::repairUtf8(description);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; },
      ' ');
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  line += '\n';
  return RunResult{2, {}, std::move(line)};
}

}  // namespace

RunResult Capture::main(const std::vector<std::string>& arguments,
                        platform::Platform& platform, RunObserver* observer,
                        RunBudget::Now now) {
  try {
    const RunBudget budget(std::move(now));
    return RunResult{
        0, runToDocument(arguments, platform, observer, budget), {}};
  } catch (const Failure& failure) {
    return failureReport(failure.description);
  } catch (const platform::PlatformError& error) {
    return failureReport(error.description());
  } catch (const std::bad_alloc&) {
    return failureReport(message::kOutOfMemory);
  } catch (const std::exception& unexpected) {
    // Not a failure the reader knows of; it still ends as one message line
    // in the tools' language and the failure status, never as a crash. The
    // library's own words, often English, follow as the detail.
    return failureReport(std::string(message::kUnexpectedError) + "：" +
                         unexpected.what());
  } catch (...) {
    return failureReport(message::kUnexpectedError);
  }
}

}  // namespace reader
