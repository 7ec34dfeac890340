// pane-fixture-window: opens chat windows on the X display named by DISPLAY
// and keeps them painted until it is ended.
//
//   pane-fixture-window SCENE.json        windows described in a scene file
//   pane-fixture-window --scene 'JSON'    the same, given inline
//   pane-fixture-window --many N          N small blank windows of one process
//   pane-fixture-window --no-window-manager SCENE-ARGUMENTS
//                                         any of the above on a display
//                                         that no window manager runs
//   pane-fixture-window --capture WINDOW OUT.png
//                                         a picture of a window, taken as
//                                         pane-reader takes it
//
// With windows to open, it prints their ids, one decimal number a line, in
// scene order, each as soon as it and those before it are ready; then it
// serves repaints until it is terminated.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/platform_error.h"
#include "platform/x11/connection.h"
#include "tools/fixture_window/capture_file.h"
#include "tools/fixture_window/fixture_display.h"
#include "tools/fixture_window/scene.h"

namespace {

std::string readFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error(std::string("cannot read ") + path);
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<fixture::WindowDescription> sceneFromArguments(int argc,
                                                           char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--scene") {
    return fixture::parseScene(argv[2]);
  }
  if (argc == 3 && std::string_view(argv[1]) == "--many") {
    const int count = std::atoi(argv[2]);
    if (count <= 0 || count > 1000) {
      throw std::runtime_error("--many takes a count from 1 to 1000");
    }
    return fixture::manyWindows(count);
  }
  if (argc == 2 && argv[1][0] != '-') {
    return fixture::parseScene(readFile(argv[1]));
  }
  throw std::runtime_error(
      "usage: pane-fixture-window [--no-window-manager] SCENE.json |"
      " --scene JSON | --many N | --capture WINDOW OUT.png");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string_view(argv[1]) == "--capture") {
      auto connection = x11::Connection::open();
      fixture::captureToFile(
          *connection,
          static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)),
          argv[3]);
      return 0;
    }
    const bool withWindowManager =
        !(argc > 1 && std::string_view(argv[1]) == "--no-window-manager");
    if (!withWindowManager) {
      --argc;
      ++argv;
    }
    const auto descriptions = sceneFromArguments(argc, argv);
    auto connection = x11::Connection::open();
    fixture::FixtureDisplay display(*connection, withWindowManager);
    display.open(descriptions);
    display.serve();
  } catch (const platform::PlatformError& error) {
    std::fprintf(stderr, "pane-fixture-window: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pane-fixture-window: %s\n", error.what());
  }
  return 1;
}
