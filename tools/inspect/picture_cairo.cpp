// The picture on Linux: the recognizer tool's annotated image, with the
// reader's two regions added.

#include "tools/inspect/picture.h"
#include "tools/pane_ocr/annotate.h"

namespace inspect {

void writePicture(const platform::Image& screenshot, const PictureMarks& marks,
                  const std::string& file) {
  std::vector<pane_ocr::Region> regions;
  if (marks.titleStrip) {
    regions.push_back({"title strip", *marks.titleStrip, {0.1, 0.3, 0.9}});
  }
  std::vector<reader::LineRecord> lines = marks.lines;
  if (marks.chatArea) {
    regions.push_back({"chat area", *marks.chatArea, {0.0, 0.6, 0.1}});
    // Line boxes are relative to the chat area; the picture is the window.
    for (reader::LineRecord& line : lines) {
      line.x += marks.chatArea->x;
      line.y += marks.chatArea->y;
    }
  }
  pane_ocr::writeAnnotated(screenshot, lines, file, regions);
}

}  // namespace inspect
