#pragma once

#include <filesystem>
#include <vector>

#include "platform/image.h"
#include "reader/result_document.h"

namespace pane_ocr {

// Writes a copy of `image` to `file` (PNG) with every line's box outlined
// and its text written just above the box, for people to check a result.
// Throws std::runtime_error when the file cannot be written.
void writeAnnotated(const platform::Image& image,
                    const std::vector<reader::LineRecord>& lines,
                    const std::filesystem::path& file);

}  // namespace pane_ocr
