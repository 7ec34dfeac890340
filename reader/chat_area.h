#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "reader/result_document.h"
#include "reader/run_budget.h"
#include "reader/run_observer.h"

namespace reader {

// What every window of one run is examined against.
struct Examination {
  std::string titleFragment;    // as typed; goes into the document
  std::string compactFragment;  // what title strips are searched for
  std::vector<platform::WindowRecord> titleMatches;
};

// Decides whether the captured window shows the group and, when it does,
// recognizes its chat area into the window's document. Nothing when the
// window is passed over. A window that is not a title match costs two
// recognitions (its title strip, then its chat area): the budget is checked
// between them. Throws Failure or PlatformError. The observer, when there is
// one, hears the title strip read and the window accepted.
[[nodiscard]] std::optional<ReaderDocument> examineWindow(
    platform::Platform& platform, const Examination& examination,
    const platform::WindowRecord& window, const platform::Image& screenshot,
    const RunBudget& budget, RunObserver* observer = nullptr);

}  // namespace reader
