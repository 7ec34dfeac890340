// pane-roster: prints the conversations open in the messenger's standalone
// chat windows as one JSON document on standard output, and always exits
// with status 0. It takes no arguments and never writes to standard error.

#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string_view>

#include "platform/desktop.h"
#include "roster/roster.h"

namespace {

// Writes all of `bytes` to standard output as one write where the system
// allows, going on after a partial write or an interruption. A failed write
// is not reported: there is nowhere left to report it to.
void writeStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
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

int main() {
  roster::Output output;
  try {
    const auto platform = platform::makeDesktopPlatform();
    output = roster::run(*platform);
  } catch (const std::exception&) {
    // Out of memory or a desktop that failed outside the reads the run
    // tolerates: the host gets no document rather than a broken one, and
    // the exit status stays 0 as on every other path.
    return 0;
  }
  writeStandardOutput(output.standardOutput);
  return output.exitStatus;
}
