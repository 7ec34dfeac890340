#include "reader/result_document.h"

#include "platform/json.h"

namespace reader {

std::string writeDocument(const ReaderDocument& document) {
  namespace json = platform::json;
  json::Array lines;
  lines.reserve(document.lines.size());
  for (const LineRecord& line : document.lines) {
    lines.emplace_back(json::Object{{"text", line.text},
                                    {"confidence", line.confidence},
                                    {"x", line.x},
                                    {"y", line.y},
                                    {"w", line.w},
                                    {"h", line.h}});
  }
  const json::Value root = json::Object{{"version", 1},
                                        {"group", document.group},
                                        {"window", document.window},
                                        {"width", document.width},
                                        {"height", document.height},
                                        {"lines", std::move(lines)}};
  return json::write(root, json::KeyOrder::AsBuilt) + "\n";
}

}  // namespace reader
