#include "platform/ppocr/runtime/worker_threads.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/address_space.h"

namespace ppocr {

WorkerThreads::WorkerThreads(int count) {
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = platform::threadStackBytes();
  try {
    stacks_.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
      void* region =
          mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
      if (region == MAP_FAILED) throw std::bad_alloc();
      stacks_.push_back({region, bytes});
      if (mprotect(region, page, PROT_NONE) != 0) throw std::bad_alloc();
      workers_.push_back(std::make_unique<Worker>());
    }
  } catch (...) {
    for (const Stack& stack : stacks_) munmap(stack.region, stack.bytes);
    throw;
  }
}

WorkerThreads::~WorkerThreads() {
  // Workers left waiting by a session that failed to start them all still
  // run on their stacks, and may not yet have read what to run.
  if (failure_ != 0 && started_ > 0) {
    for (std::unique_ptr<Worker>& worker : workers_) (void)worker.release();
    return;
  }
  for (const Stack& stack : stacks_) munmap(stack.region, stack.bytes);
}

void WorkerThreads::startFor(Ort::SessionOptions& options) {
  options.SetCustomThreadCreationOptions(this);
  options.SetCustomCreateThreadFn(&WorkerThreads::start);
  options.SetCustomJoinThreadFn(&WorkerThreads::join);
}

OrtCustomThreadHandle WorkerThreads::start(void* self, OrtThreadWorkerFn work,
                                           void* argument) noexcept {
  auto& threads = *static_cast<WorkerThreads*>(self);
  if (threads.started_ == threads.stacks_.size()) {
    // More workers than reserved for: the runtime's pool is not what it is
    // asked for.
    threads.failure_ = ENOMEM;
    return nullptr;
  }
  const Stack& stack = threads.stacks_[threads.started_];
  Worker& worker = *threads.workers_[threads.started_];
  worker = {&threads, work, argument, {}};
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error == 0) {
    error = pthread_attr_setstack(&attributes,
                                  static_cast<char*>(stack.region) + page,
                                  stack.bytes - page);
    if (error == 0) {
      error = pthread_create(&worker.thread, &attributes, &WorkerThreads::run,
                             &worker);
    }
    pthread_attr_destroy(&attributes);
  }
  if (error != 0) {
    threads.failure_ = error;
    return nullptr;
  }
  ++threads.started_;
  return reinterpret_cast<OrtCustomThreadHandle>(&worker);
}

void WorkerThreads::join(OrtCustomThreadHandle handle) noexcept {
  const auto* worker = reinterpret_cast<const Worker*>(handle);
  if (worker->owner->failure_ != 0) {
    // The pool never tells these workers to end: joining them would wait
    // for ever. They end with the process.
    pthread_detach(worker->thread);
    return;
  }
  pthread_join(worker->thread, nullptr);
}

void* WorkerThreads::run(void* worker) noexcept {
  const auto& self = *static_cast<const Worker*>(worker);
  self.work(self.argument);
  return nullptr;
}

}  // namespace ppocr
