#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A running application of the user, as the workspace lists it.
struct RunningApplication {
  std::optional<std::string> bundleIdentifier;
  std::int32_t processIdentifier = 0;
};

}  // namespace platform
