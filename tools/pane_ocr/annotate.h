#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "reader/result_document.h"

namespace pane_ocr {

// A rectangle of the image to outline with its name, in its own colour
// (red, green and blue from 0 to 1).
struct Region {
  std::string name;
  platform::Rect box;  // pixels of the image, origin top-left
  struct {
    double red, green, blue;
  } colour;
};

// Writes a copy of `image` to `file` (PNG) with every region outlined and
// named, and every line's box (pixels of the image) outlined with its text
// written just above the box (below it at the image's top edge), for
// people to check a result. Throws
// std::runtime_error when the file cannot be written.
void writeAnnotated(const platform::Image& image,
                    const std::vector<reader::LineRecord>& lines,
                    const std::filesystem::path& file,
                    const std::vector<Region>& regions = {});

}  // namespace pane_ocr
