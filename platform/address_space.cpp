#include "platform/address_space.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

std::size_t threadStackBytes() noexcept {
  std::size_t stack = 0;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
  }
  return stack + std::size_t(sysconf(_SC_PAGESIZE));
}

bool hasAddressSpace(std::size_t bytes) noexcept {
  void* room = mmap(nullptr, bytes, PROT_NONE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, bytes);
  return true;
}

}  // namespace platform
