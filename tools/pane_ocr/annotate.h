#pragma once

#include <filesystem>
#include <vector>

#include "platform/image.h"
#include "tools/pane_ocr/pixel_line.h"

namespace pane_ocr {

// Writes a copy of `image` to `file` (PNG) with every line's box outlined
// and its text written just above the box, for people to check a result.
// Throws std::runtime_error when the file cannot be written.
void writeAnnotated(const platform::Image& image,
                    const std::vector<PixelLine>& lines,
                    const std::filesystem::path& file);

}  // namespace pane_ocr
