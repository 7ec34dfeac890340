// pane-reader: finds the chat window of one group, recognizes the text of
// its chat area and prints it as one JSON document.

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/standard_stream.h"
#include "reader/capture.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const auto desktop = platform::makeDesktopPlatform();
  const reader::RunResult result = reader::Capture::main(arguments, *desktop);
  platform::writeAll(STDOUT_FILENO, result.standardOutput);
  platform::writeAll(STDERR_FILENO, result.standardError);
  return result.exitStatus;
}
