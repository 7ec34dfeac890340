// The stacks of a session's workers are reserved before the session is
// made, all or none: where the address space has no room for them, the
// reservation fails before any thread starts, and gives back what it took.

#include "platform/ppocr/runtime/worker_threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "platform/address_space.h"

namespace {

// The process's address space in use, from /proc/self/statm.
std::size_t addressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long pages = 0;
  const int read = std::fscanf(statm, "%lu", &pages);
  std::fclose(statm);
  return read == 1 ? std::size_t(pages) * std::size_t(sysconf(_SC_PAGESIZE))
                   : 0;
}

TEST(WorkerThreadsTest, ReservesEveryStackOrNone) {
  // A child process, so that the address-space limit is not this process's.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::size_t stack = platform::threadStackBytes();
    const std::size_t inUse = addressSpaceInUse();
    if (inUse == 0) _exit(3);
    // Room for three stacks and a little besides, not for eight.
    const rlim_t limit = rlim_t(inUse + 3 * stack + stack / 2);
    const rlimit room = {limit, limit};
    if (setrlimit(RLIMIT_AS, &room) != 0) _exit(3);
    try {
      ppocr::WorkerThreads tooMany(8);
      _exit(1);  // reserved what the address space has no room for
    } catch (const std::bad_alloc&) {
    }
    try {
      // The failed reservation gave its stacks back: three fit.
      ppocr::WorkerThreads three(3);
    } catch (const std::bad_alloc&) {
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  switch (WEXITSTATUS(status)) {
    case 0:
      break;
    case 1:
      ADD_FAILURE() << "eight stacks were reserved beyond the limit";
      break;
    case 2:
      ADD_FAILURE() << "a failed reservation kept its stacks";
      break;
    default:
      ADD_FAILURE() << "the child could not set its limit";
  }
}

}  // namespace
