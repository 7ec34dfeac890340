// pane-ocr IMAGE.png [--annotate OUT.png]
//
// Recognizes the text of a PNG image with the Linux desktop backend's
// recognizer and prints one JSON document: the image size and every line
// with its text, confidence and box in pixels (origin top-left), the way
// the reader reports chat lines. A developer's tool for checking what the
// recognizer makes of a picture.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "platform/platform_error.h"
#include "platform/ppocr/runtime/install_layout.h"
#include "platform/ppocr/recognizer.h"
#include "platform/run_end.h"
#include "reader/result_document.h"
#include "tools/pane_ocr/annotate.h"
#include "tools/render/chat_render.h"

namespace {

constexpr const char* kUsage =
    "usage: pane-ocr IMAGE.png [--annotate OUT.png]\n";

struct Arguments {
  std::string image;
  std::optional<std::string> annotated;
};

std::optional<Arguments> parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--annotate" && i + 1 < argc && !arguments.annotated) {
      arguments.annotated = argv[++i];
    } else if (!argument.starts_with("--") && arguments.image.empty()) {
      arguments.image = argument;
    } else {
      return std::nullopt;
    }
  }
  if (arguments.image.empty()) {
    return std::nullopt;
  }
  return arguments;
}

platform::json::Value document(const platform::Image& image,
                               const std::vector<reader::LineRecord>& lines) {
  return platform::json::Object{{"width", image.width()},
                                {"height", image.height()},
                                {"lines", reader::linesToJson(lines)}};
}

// A library's own thread that fails where nothing can catch it (OpenCV's
// TBB workers that cannot start under an address-space limit, several at
// once) ends the run with one line and status 1, like the failures main
// catches, not with an abort.
[[noreturn]] void endWithMessage() noexcept {
  if (!platform::claimRunEnd()) platform::awaitRunEnd();
  const char* what = "unknown error";
  try {
    if (const std::exception_ptr escaped = std::current_exception()) {
      std::rethrow_exception(escaped);
    }
  } catch (const std::exception& escaped) {
    what = escaped.what();
  } catch (...) {
  }
  std::fprintf(stderr, "pane-ocr: %s\n", what);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(endWithMessage);
  const std::optional<Arguments> arguments = parse(argc, argv);
  if (!arguments) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const platform::Image image = render::readPng(arguments->image);
    ppocr::Recognizer recognizer(ppocr::defaultModelDirectory());
    const auto lines = reader::lineRecordsOf(recognizer.recognize(image),
                                             image.width(), image.height());
    std::cout << platform::json::write(document(image, lines),
                                       platform::json::KeyOrder::AsBuilt)
              << '\n';
    if (arguments->annotated) {
      pane_ocr::writeAnnotated(image, lines, *arguments->annotated);
    }
    return 0;
  } catch (const platform::PlatformError& e) {
    std::cerr << "pane-ocr: " << e.description() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "pane-ocr: " << e.what() << '\n';
  }
  return 1;
}
