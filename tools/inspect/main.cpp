// pane-inspect GROUP [--activate] [--picture OUT.png]
//
// Shows a person what pane-reader sees: runs the reader's own discovery and
// examination for GROUP (with --activate, its group switching too) on the
// real desktop and prints every window on screen and whether it is a
// candidate, the title matches, the title strip text of each window
// examined, the window accepted, its chat area and recognized lines, and the
// document or message pane-reader gives. With --picture it also writes the
// screenshot of the accepted window (or, when none was accepted, of the
// first window examined) with the title strip, the chat area and every
// line's box and text drawn on it.
//
// Exit status: that of pane-reader (0 or 2); 1 when pane-inspect itself
// fails: a wrong command line, or a picture asked for and not written.

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"
#include "reader/capture.h"
#include "tools/inspect/inspection.h"
#include "tools/inspect/picture.h"

namespace {

constexpr std::string_view kUsage =
    "usage: pane-inspect GROUP [--activate] [--picture OUT.png]\n";
constexpr int kInspectFailed = 1;

struct Arguments {
  std::optional<std::string> group;
  bool activate = false;
  std::optional<std::string> picture;
};

std::optional<Arguments> parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--activate") {
      arguments.activate = true;
    } else if (argument == "--picture" && i + 1 < argc && !arguments.picture) {
      arguments.picture = argv[++i];
    } else if (!argument.starts_with("--") && !arguments.group) {
      arguments.group = argument;
    } else {
      return std::nullopt;
    }
  }
  if (!arguments.group) {
    return std::nullopt;
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = parse(argc, argv);
  if (!arguments) {
    std::cerr << kUsage;
    return kInspectFailed;
  }
  // The command line pane-reader would be started with.
  std::vector<std::string> readerArguments = {"pane-reader", *arguments->group};
  if (arguments->activate) {
    readerArguments.emplace_back("--activate");
  }

  const auto desktop = platform::makeDesktopPlatform();
  inspect::Inspection inspection;
  const reader::RunResult result =
      reader::Capture::main(readerArguments, *desktop, &inspection);
  inspection.print(std::cout, result);
  std::cout.flush();

  if (arguments->picture) {
    const inspect::ExaminedWindow* shown = inspection.pictureWindow();
    if (shown == nullptr) {
      std::cerr << "pane-inspect: no window was captured, so there is no "
                   "picture to write\n";
      return kInspectFailed;
    }
    inspect::PictureMarks marks;
    if (shown->titleStrip) {
      marks.titleStrip = shown->titleStrip->region;
    }
    if (shown->acceptance) {
      marks.chatArea = shown->acceptance->chatArea;
      marks.lines = shown->acceptance->document.lines;
    }
    try {
      inspect::writePicture(shown->screenshot, marks, *arguments->picture);
    } catch (const std::exception& error) {
      std::cerr << "pane-inspect: " << error.what() << "\n";
      return kInspectFailed;
    }
    std::cout << "Picture of window " << shown->window.windowID << ": "
              << *arguments->picture << "\n";
  }
  return result.exitStatus;
}
