// pane-reader: finds the chat window of one group, recognizes the text of
// its chat area and prints it as one JSON document.

#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/address_space.h"
#include "platform/desktop.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "platform/standard_stream.h"
#include "reader/capture.h"
#include "reader/messages.h"

namespace {

// The streams of the run, for the termination handler; set before any
// thread starts.
const platform::StandardStreams* runStreams = nullptr;

// An exception that escapes where nothing can catch it (a thread of the
// recognition runtime runs out of memory, say) ends the run like any other
// failure: one message line and status 2, never an abort.
[[noreturn]] void endWithMessage() noexcept {
  if (!platform::claimRunEnd()) platform::awaitRunEnd();
  std::string_view message = reader::message::kUnexpectedError;
  try {
    if (const std::exception_ptr escaped = std::current_exception()) {
      std::rethrow_exception(escaped);
    }
  } catch (const std::bad_alloc&) {
    message = reader::message::kOutOfMemory;
  } catch (const std::exception& escaped) {
    // A library that starts threads of its own (OpenCV's TBB workers) and
    // cannot have one throws its own error from there ("pthread_create has
    // failed: Resource temporarily unavailable"). The system says the same
    // when it allows no more threads and when a thread's stack finds no
    // address space; which of the two it was is asked of the address space.
    if (std::string_view(escaped.what()).find("pthread_create") !=
        std::string_view::npos) {
      message = platform::hasAddressSpace(platform::threadStackBytes())
                    ? platform::kNoThread
                    : reader::message::kOutOfMemory;
    }
  } catch (...) {
  }
  runStreams->writeErrorLine(message);
  std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  static const platform::StandardStreams streams =
      platform::StandardStreams::claim();
  runStreams = &streams;
  std::set_terminate(endWithMessage);
  try {
    const std::vector<std::string> arguments(argv, argv + argc);
    const auto desktop = platform::makeDesktopPlatform();
    const reader::RunResult result = reader::Capture::main(arguments, *desktop);
    // From here this thread alone writes and exits: a runtime thread that
    // fails meanwhile adds no second message, nor a failure status after a
    // document.
    if (!platform::claimRunEnd()) platform::awaitRunEnd();
    if (!result.standardOutput.empty() &&
        !streams.writeOutput(result.standardOutput)) {
      // Status 0 would tell the host that it has the document; one that
      // did not reach it whole (a full disk, a closed pipe) is a failure.
      streams.writeErrorLine(reader::message::kOutputNotWritten);
      std::_Exit(2);
    }
    streams.writeError(result.standardError);
    // Everything the host gets has been written, straight to its
    // descriptors. Taking the models and the display connection apart costs
    // a short run about a tenth of its time (fastest of five interleaved
    // reads of a 1000 x 700 window on the busy 2-core development machine:
    // 0.75 s ending here, 0.84 s returning from main) and gives nothing the
    // system does not do at exit, so the process ends here, without
    // destructors. It also does not wait for a model load still under way.
    std::_Exit(result.exitStatus);
  } catch (...) {
    // Capture::main reports every failure itself; what comes here is memory
    // running out before or after it (for the arguments, the desktop or the
    // report), told without allocating anything more. The process ends
    // here like every other run: threads may still be at work.
    if (!platform::claimRunEnd()) platform::awaitRunEnd();
    streams.writeErrorLine(reader::message::kOutOfMemory);
    std::_Exit(2);
  }
}
