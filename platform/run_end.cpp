#include "platform/run_end.h"

#include <unistd.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> runEnding{false};
thread_local bool endingHere = false;

}  // namespace

bool claimRunEnd() noexcept {
  bool expected = false;
  if (!endingHere && runEnding.compare_exchange_strong(expected, true)) {
    endingHere = true;
  }
  return endingHere;
}

void awaitRunEnd() noexcept {
  for (;;) pause();
}

}  // namespace platform
