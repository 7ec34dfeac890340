#include "tools/pane_ocr/pixel_line.h"

namespace pane_ocr {

std::vector<PixelLine> toPixelLines(
    const std::vector<platform::Observation>& observations, double width,
    double height) {
  std::vector<PixelLine> lines;
  for (const platform::Observation& observation : observations) {
    const auto best = observation.topCandidates(1);
    if (best.empty()) {
      continue;
    }
    const platform::Rect& box = observation.boundingBox;
    lines.push_back({best.front().text, double(best.front().confidence),
                     box.minX() * width, (1 - box.maxY()) * height,
                     box.standardWidth() * width,
                     box.standardHeight() * height});
  }
  return lines;
}

}  // namespace pane_ocr
