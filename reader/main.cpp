// pane-reader: finds the chat window of one group, recognizes the text of
// its chat area and prints it as one JSON document.

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"
#include "reader/capture.h"

namespace {

// Writes all of `bytes` to `descriptor`, in one write unless the system
// takes only part of it. The result is not looked at: there is nowhere left
// to report it.
void writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const auto desktop = platform::makeDesktopPlatform();
  const reader::RunResult result = reader::Capture::main(arguments, *desktop);
  writeAll(STDOUT_FILENO, result.standardOutput);
  writeAll(STDERR_FILENO, result.standardError);
  return result.exitStatus;
}
