#pragma once

#include <string>

#include "platform/json.h"

namespace roster {

// What one run hands to the process: the exact bytes for standard output
// and the exit status. Nothing is ever written to standard error.
struct Output {
  std::string standardOutput;
  int exitStatus = 0;
};

// Serialises the document compactly with sorted keys, no line feed at the
// end. A document the writer refuses yields no bytes at all; the exit status
// is 0 either way, so the host tells outcomes apart by the document alone.
[[nodiscard]] Output send(const platform::json::Value& document);

}  // namespace roster
