// Work shared over threads: every item done once, and a failure on any
// thread carried to the caller instead of ending the process.

#include "platform/ppocr/shared_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
      // The first item waits for another thread to take one (for a few
      // seconds at most), so that the others cannot all fall to the thread
      // that started first.
      const auto giveUp =
          std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (i == 0 && workers > 1 && otherThreads == 0 &&
             std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    for (std::size_t i = 0; i < done.size(); ++i) {
      EXPECT_EQ(done[i], 1) << "item " << i << ", " << workers << " workers";
    }
    EXPECT_EQ(otherThreads > 0, workers > 1) << workers << " workers";
  }
  ppocr::shareWork(0, 4, [](std::size_t) { FAIL() << "no items"; });
}

TEST(SharedWorkTest, RethrowsAFailureOfAnyThreadOnTheCallerAndStops) {
  struct Case {
    const char* name;
    bool onCaller;  // the failing item runs on the calling thread
    bool outOfMemory;
  };
  for (const Case& c :
       {Case{"caller", true, false}, Case{"other", false, false},
        Case{"other, out of memory", false, true}}) {
    SCOPED_TRACE(c.name);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> thrown = false;
    std::atomic<int> startedAfter = 0;
    auto work = [&](std::size_t) {
      if (thrown) ++startedAfter;
      if ((std::this_thread::get_id() == caller) == c.onCaller &&
          !thrown.exchange(true)) {
        if (c.outOfMemory) throw std::bad_alloc();
        throw std::runtime_error("model failed");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    if (c.outOfMemory) {
      EXPECT_THROW(ppocr::shareWork(400, 2, work), std::bad_alloc);
    } else {
      EXPECT_THROW(ppocr::shareWork(400, 2, work), std::runtime_error);
    }
    // No thread goes on taking items once one has failed (the other may be
    // just taking one); without the stop, hundreds would follow.
    EXPECT_LE(startedAfter, 50);
  }
}

}  // namespace
