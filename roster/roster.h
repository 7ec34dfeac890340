#pragma once

#include "platform/platform.h"
#include "roster/outcome.h"
#include "roster/send.h"

namespace roster {

// Finds the one chat process, checks the accessibility permission, and reads,
// cleans, filters, counts and sorts its window titles.
[[nodiscard]] Outcome survey(platform::Platform& platform);

// One whole run of the tool: the survey and its document.
[[nodiscard]] Output run(platform::Platform& platform);

}  // namespace roster
