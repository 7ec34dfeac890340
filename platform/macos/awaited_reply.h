#pragma once

// Objective-C++ only: the hand-over is a block submitted to the main queue.

#include <dispatch/dispatch.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "platform/macos/main_run_loop.h"

namespace platform::macos {

// One reply of a system service that answers through a completion handler,
// on a queue of its own, handed over to the flow waiting on the main thread.
//
// The reply lands in a state object that every copy of this object and every
// hand-over block still under way own together, never in anything on the
// waiting flow's stack. A completion handler keeps a copy; a reply that comes
// after the flow stopped waiting is stored in that state and released with
// the last owner, and a later request, which has a state of its own, never
// sees it.
template <typename Reply>
class AwaitedReply {
 public:
  AwaitedReply() : state_(std::make_shared<State>()) {}

  // Hands the reply to the main thread. Callable on any thread; only the
  // first reply counts.
  void deliver(Reply reply) const {
    const std::shared_ptr<State> state = state_;
    const auto handed = std::make_shared<Reply>(std::move(reply));
    dispatch_async(dispatch_get_main_queue(), ^{
      if (state->arrived) return;
      state->reply = std::move(*handed);
      state->arrived = true;
    });
  }

  // Serves the main run loop until the reply has arrived or `limit` has
  // passed: the reply, or nothing when the limit passed first. Called once
  // per request; the reply is moved out. Throws
  // PlatformError where the main queue cannot be served (main_run_loop.h).
  [[nodiscard]] std::optional<Reply> wait(std::chrono::nanoseconds limit) {
    const std::shared_ptr<State> state = state_;
    if (!runMainLoopUntil([&state] { return state->arrived; }, limit)) {
      return std::nullopt;
    }
    return std::move(state->reply);
  }

 private:
  // Written and read on the main thread only, so nothing needs a lock.
  struct State {
    bool arrived = false;
    std::optional<Reply> reply;
  };

  std::shared_ptr<State> state_;
};

}  // namespace platform::macos
