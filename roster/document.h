#pragma once

#include "platform/json.h"
#include "roster/outcome.h"

namespace roster {

// The list result document of an outcome: the error form ({"error": …}) for
// the three outcomes that end the run early, the window list form
// ({"chats": […], "complete": false, "notice": …, "scope": "open-windows"})
// for window titles.
[[nodiscard]] platform::json::Value document(const Outcome& outcome);

}  // namespace roster
