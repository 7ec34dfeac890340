#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace reader {

// The messenger's windows that are large enough to be chat windows, in
// snapshot order.
[[nodiscard]] std::vector<platform::WindowRecord> candidateWindows(
    const std::vector<platform::WindowRecord>& snapshot);

// The fragment with every whitespace character removed. Throws Failure when
// nothing is left.
[[nodiscard]] std::string compactFragmentOf(std::string_view titleFragment);

// The candidate windows whose compact title holds the compact fragment,
// the main window never among them. Throws Failure when there are several.
[[nodiscard]] std::vector<platform::WindowRecord> titleMatchesOf(
    const std::vector<platform::WindowRecord>& candidates,
    std::string_view compactFragment);

}  // namespace reader
