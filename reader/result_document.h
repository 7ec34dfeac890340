#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/observation.h"

namespace reader {

// One recognized line of the chat area; the box is in pixels of the
// chat-area image with the origin at its top-left corner, not rounded.
struct LineRecord {
  std::string text;
  double confidence = 0;
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// What the reader prints for the one window that shows the group.
struct ReaderDocument {
  std::string group;  // the title fragment as typed
  std::uint32_t window = 0;
  std::uint32_t width = 0;  // of the chat-area image
  std::uint32_t height = 0;
  std::vector<LineRecord> lines;  // in the recognizer's order
};

// The line records of the observations of a width x height image, in the
// recognizer's order; observations without a candidate are left out.
[[nodiscard]] std::vector<LineRecord> lineRecordsOf(
    const std::vector<platform::Observation>& observations, double width,
    double height);

// The records as the "lines" member of a document.
[[nodiscard]] platform::json::Array linesToJson(
    const std::vector<LineRecord>& lines);

// The document as one line of compact JSON with its line feed. Throws
// PlatformError when the JSON writer refuses it.
[[nodiscard]] std::string writeDocument(const ReaderDocument& document);

}  // namespace reader
