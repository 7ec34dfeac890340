// training-lines: the recognition model's training lines. Draws chat
// pictures and title strips that show the given messages, with text drawn
// the ways desktops draw it (greyscale or subpixel antialiasing, three
// hintings, the given CJK families, 12 to 16 px, scale 1 and 2, light and
// dark themes), finds their lines with the recognizer's own detector, cuts
// each out as the recognizer does (but with its ink band taken over the
// box's whole rows: the recognizer leaves out rows that a neighbouring box
// shares), and writes it as the model reads it, with the text drawn there.
//
//   training-lines MESSAGES FIRST_SEED PICTURES BACKBONE OUT FAMILY...
//
// MESSAGES holds one message per line. BACKBONE is the recognition model
// cut after its convolutional backbone (train.py makes it); only the layers
// after it are trained, so each line is written as the backbone's features,
// computed here by ONNX Runtime as the recognizer computes them. OUT gets
// one record per line kept, and for about one line in five a second record
// of it stretched further, as the recognizer reads some lines twice. A
// record is its number of steps (2 bytes, little-endian),
// its text's length in bytes (2), the text (UTF-8), then the features:
// channels x steps half-precision floats. A line whose box does not
// match exactly one drawn line (a box cut in two, two lines in one box) is
// left out, so every record's text is what its pixels show.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "platform/ppocr/models/line_reader.h"
#include "platform/ppocr/models/text_detector.h"
#include "platform/ppocr/read_lines.h"
#include "platform/ppocr/recognizer.h"
#include "platform/ppocr/runtime/install_layout.h"
#include "platform/ppocr/runtime/model_files.h"
#include "platform/ppocr/runtime/onnx_model.h"
#include "tools/render/chat_render.h"

namespace {

constexpr int kTitleWidth = 650;

// The drawn line that `box` shows, or none when the box covers not exactly
// one line or only part of it.
const render::TextLine* drawnLineOf(
    const cv::Rect2f& box, const std::vector<render::TextLine>& lines) {
  const render::TextLine* match = nullptr;
  for (const render::TextLine& line : lines) {
    const double top = std::max<double>(box.y, line.box.y);
    const double bottom =
        std::min<double>(box.y + box.height, line.box.y + line.box.height);
    const double left = std::max<double>(box.x, line.box.x);
    const double right =
        std::min<double>(box.x + box.width, line.box.x + line.box.width);
    if (bottom - top <= 0.3 * box.height || right - left <= 0) continue;
    if (match != nullptr) return nullptr;
    match = &line;
  }
  if (match == nullptr) return nullptr;
  const double slack = 0.6 * match->box.height;
  const bool covers =
      box.x <= match->box.x + slack &&
      box.x + box.width >= match->box.x + match->box.width - slack;
  return covers ? match : nullptr;
}

// The first `count` characters of UTF-8 `text`, for a sender's name.
std::string firstCharacters(const std::string& text, int count) {
  std::size_t end = 0;
  for (int taken = 0; end < text.size() && taken < count; ++taken) {
    ++end;
    while (end < text.size() && (std::uint8_t(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

void writeRecord(std::ofstream& out, ppocr::OnnxModel& backbone,
                 const cv::Mat& scaled, const std::string& text) {
  ppocr::LineInput input = ppocr::lineInputOf(scaled);
  Ort::Value features = backbone.run(input.values, input.shape);
  const auto shape = features.GetTensorTypeAndShapeInfo().GetShape();
  const int channels = int(shape[1]);
  const int steps = int(shape[3]);
  cv::Mat halves;
  cv::Mat(channels, steps, CV_32F, features.GetTensorMutableData<float>())
      .convertTo(halves, CV_16F);
  const auto stepCount = std::uint16_t(steps);
  const auto length = std::uint16_t(text.size());
  out.write(reinterpret_cast<const char*>(&stepCount), 2);
  out.write(reinterpret_cast<const char*>(&length), 2);
  out.write(text.data(), std::streamsize(text.size()));
  out.write(reinterpret_cast<const char*>(halves.data),
            std::streamsize(halves.total() * halves.elemSize()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(
        stderr,
        "usage: training-lines MESSAGES FIRST_SEED PICTURES BACKBONE OUT "
        "FAMILY...\n");
    return 2;
  }
  std::vector<std::string> messages;
  {
    std::ifstream in(argv[1]);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) messages.push_back(line);
    }
  }
  const auto firstSeed = std::uint32_t(std::stoul(argv[2]));
  const int pictures = std::stoi(argv[3]);
  ppocr::OnnxModel backbone(argv[4], 1);
  std::ofstream out(argv[5], std::ios::binary);
  std::vector<std::string> families(argv + 6, argv + argc);
  for (const std::string& family : families) {
    if (!render::fontFamilyInstalled(family)) {
      std::fprintf(stderr, "training-lines: \"%s\" is not installed\n",
                   family.c_str());
      return 1;
    }
  }
  if (messages.empty() || !out) {
    std::fprintf(stderr, "training-lines: no messages, or OUT not writable\n");
    return 1;
  }
  const auto directory = ppocr::defaultModelDirectory();
  ppocr::OnnxModel detection(ppocr::modelFilesFor(directory).detection,
                             ppocr::detectionThreads());
  ppocr::TextDetector detector(detection);
  // Pictures of neighbouring seed ranges show different messages.
  std::size_t next = std::size_t(firstSeed) * 30 % messages.size();
  auto message = [&] { return messages[next++ % messages.size()]; };
  std::size_t written = 0;
  std::size_t skipped = 0;
  for (int index = 0; index < pictures; ++index) {
    const std::uint32_t seed = firstSeed + std::uint32_t(index);
    const render::TextDrawing drawing = render::makeTextDrawing(seed, families);
    const render::Rendering rendering = [&] {
      if (index % 8 == 7) {
        return render::renderTitleStrip(kTitleWidth, message(), drawing);
      }
      render::VariedChat chat = render::makeVariedChat(seed);
      chat.style.drawing = drawing;
      for (render::Message& shown : chat.conversation.messages) {
        shown.text = message();
        if (!shown.sender.empty()) shown.sender = firstCharacters(message(), 8);
      }
      return render::renderChat(chat.width, chat.height, chat.conversation,
                                chat.style);
    }();
    const cv::Mat pixels = ppocr::pixelsOf(rendering.image);
    for (const ppocr::TextLine& found : detector.detect(pixels)) {
      // Short lines found from the ink under another line are read after
      // that line's start, which no record holds: the model learns from
      // the lines the detection model finds.
      if (found.foundUnderLineAbove) continue;
      const cv::Rect2f& box = found.box;
      const render::TextLine* drawn = drawnLineOf(box, rendering.lines);
      const ppocr::LineImage line = ppocr::lineImageOf(pixels, box);
      if (drawn == nullptr || line.pixels.empty() || drawn->text.empty() ||
          drawn->text.size() > 400) {
        ++skipped;
        continue;
      }
      writeRecord(out, backbone,
                  ppocr::scaledLine(line.pixels, ppocr::kStretch), drawn->text);
      ++written;
      // The recognizer reads some lines stretched further too.
      if ((written % 6) == 0) {
        writeRecord(out, backbone,
                    ppocr::scaledLine(line.pixels, ppocr::kCloserStretch),
                    drawn->text);
        ++written;
      }
    }
  }
  std::fprintf(stderr,
               "training-lines: %zu lines written, %zu boxes left out\n",
               written, skipped);
  return out ? 0 : 1;
}
