// pane-roster: prints the conversations open in the messenger's standalone
// chat windows as one JSON document on standard output, and always exits
// with status 0. It takes no arguments and never writes to standard error.

#include <unistd.h>

#include <exception>

#include "platform/desktop.h"
#include "platform/standard_stream.h"
#include "roster/roster.h"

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
  platform::writeAll(STDOUT_FILENO, output.standardOutput);
  return output.exitStatus;
}
