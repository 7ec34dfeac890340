// Work shared over threads: every item done once, and a failure on any
// thread carried to the caller instead of ending the process.

#include "platform/ppocr/shared_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(SharedWorkTest, DoesEveryItemOnceOverSeveralThreads) {
  for (const std::size_t workers : {1u, 2u, 4u, 9u}) {
    std::vector<std::atomic<int>> done(7);
    std::atomic<int> otherThreads = 0;
    const std::thread::id caller = std::this_thread::get_id();
    ppocr::shareWork(done.size(), workers, [&](std::size_t i) {
      ++done[i];
      if (std::this_thread::get_id() != caller) ++otherThreads;
    });
    for (std::size_t i = 0; i < done.size(); ++i) {
      EXPECT_EQ(done[i], 1) << "item " << i << ", " << workers << " workers";
    }
    EXPECT_EQ(otherThreads > 0, workers > 1) << workers << " workers";
  }
  ppocr::shareWork(0, 4, [](std::size_t) { FAIL() << "no items"; });
}

TEST(SharedWorkTest, RethrowsAFailureOfAnyThreadOnTheCaller) {
  struct Case {
    const char* name;
    std::size_t failingItem;  // 0 runs on the caller, 1 on another thread
    bool outOfMemory;
  };
  for (const Case& c : {Case{"caller", 0, false}, Case{"other", 1, false},
                        Case{"other, out of memory", 1, true}}) {
    SCOPED_TRACE(c.name);
    std::atomic<int> done = 0;
    auto work = [&](std::size_t i) {
      if (i == c.failingItem) {
        if (c.outOfMemory) throw std::bad_alloc();
        throw std::runtime_error("model failed");
      }
      ++done;
    };
    if (c.outOfMemory) {
      EXPECT_THROW(ppocr::shareWork(40, 2, work), std::bad_alloc);
    } else {
      EXPECT_THROW(ppocr::shareWork(40, 2, work), std::runtime_error);
    }
    // The failing share took none of its further 19 items; the other share
    // has 20.
    EXPECT_LE(done, 20);
  }
}

}  // namespace
