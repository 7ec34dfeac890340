#pragma once

#include <string>
#include <vector>

#include "platform/observation.h"

namespace pane_ocr {

// A recognized line in pixels of the image, origin top-left, y downward.
struct PixelLine {
  std::string text;
  double confidence = 0;
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// Converts observations (normalized, origin bottom-left) of a width x height
// image to pixel lines, the way the reader makes its line records.
// Observations without a candidate are left out.
[[nodiscard]] std::vector<PixelLine> toPixelLines(
    const std::vector<platform::Observation>& observations, double width,
    double height);

}  // namespace pane_ocr
