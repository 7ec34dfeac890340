#pragma once

#include <onnxruntime_cxx_api.h>
#include <pthread.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace ppocr {

// The worker threads of one session's pool, started by this program for the
// runtime on stacks reserved before the session is made.
//
// The runtime starts a session's workers as it makes the session, and where
// a later one cannot start it waits for ever on those it did start (their
// pool is never told to end): under an address-space limit (ulimit -v 220
// MB, the other model loading on another thread meanwhile) the reader hung
// until its 60-second limit. With the stacks reserved first, a limit that
// leaves no room for them fails the reservation, before any thread starts;
// a thread the system still refuses (its limit on threads) leaves those
// started waiting, but not the session's maker: they are left to the
// process's end, their stacks with them, and the session fails.
class WorkerThreads {
 public:
  // Reserves the stacks of `count` workers, the system's default size each
  // and a guard page below. Throws std::bad_alloc where the address space
  // has no room for them.
  explicit WorkerThreads(int count);
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Has the session made with `options` start its workers here.
  void startFor(Ort::SessionOptions& options);
  // The error of the worker that could not start (ENOMEM, EAGAIN, ...); 0
  // while every worker asked for has started.
  [[nodiscard]] int failure() const { return failure_; }

 private:
  struct Worker {
    WorkerThreads* owner = nullptr;
    OrtThreadWorkerFn work = nullptr;
    void* argument = nullptr;
    pthread_t thread{};
  };
  struct Stack {
    void* region = nullptr;  // the guard page first
    std::size_t bytes = 0;
  };

  static OrtCustomThreadHandle start(void* self, OrtThreadWorkerFn work,
                                     void* argument) noexcept;
  static void join(OrtCustomThreadHandle handle) noexcept;
  static void* run(void* worker) noexcept;

  std::vector<Stack> stacks_;
  // Made with the stacks, so that starting a worker allocates nothing.
  std::vector<std::unique_ptr<Worker>> workers_;
  std::size_t started_ = 0;
  int failure_ = 0;
};

}  // namespace ppocr
