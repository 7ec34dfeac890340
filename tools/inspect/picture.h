#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/rect.h"
#include "reader/result_document.h"

namespace inspect {

// What a picture of an examined window marks on its screenshot. Rectangles
// are in pixels of the screenshot; the lines' boxes are in pixels of the
// chat area, as the reader reports them.
struct PictureMarks {
  std::optional<platform::Rect> titleStrip;
  std::optional<platform::Rect> chatArea;
  std::vector<reader::LineRecord> lines;
};

// Writes the screenshot to `file` as a PNG with the title strip and the
// chat area outlined and every line's box outlined with its text beside it.
// One implementation per system: cairo and pango on Linux, Core Graphics,
// Core Text and ImageIO on macOS. Throws std::runtime_error naming the file
// when it cannot be written.
// (The path is a plain string: this header is also compiled as
// Objective-C++ against Apple's C library, where <filesystem> is not
// needed.)
void writePicture(const platform::Image& screenshot, const PictureMarks& marks,
                  const std::string& file);

}  // namespace inspect
