#include "platform/ppocr/huge_page_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace ppocr {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kRegionSize = std::size_t{64} << 20;
// Blocks are cut at this granularity, which is also their alignment (ONNX
// Runtime wants 64 bytes for its vector kernels).
constexpr std::size_t kGranule = 256;
// A freed block serves a later request of at least this share of its size;
// smaller requests take new space rather than waste a large block.
constexpr std::size_t kMaxWasteFactor = 2;

std::size_t roundUp(std::size_t value, std::size_t multiple) {
  return (value + multiple - 1) / multiple * multiple;
}

HugePagePool& self(OrtAllocator* allocator) {
  return *static_cast<HugePagePool*>(allocator);
}

}  // namespace

HugePagePool::HugePagePool()
    : OrtAllocator{},
      memoryInfoOwner_(
          Ort::MemoryInfo::CreateCpu(OrtDeviceAllocator, OrtMemTypeDefault)),
      memoryInfo_(memoryInfoOwner_) {
  version = ORT_API_VERSION;
  Alloc = [](OrtAllocator* allocator, std::size_t size) {
    return self(allocator).allocate(size);
  };
  Reserve = Alloc;
  Free = [](OrtAllocator* allocator, void* block) {
    self(allocator).release(block);
  };
  Info = [](const OrtAllocator* allocator) {
    return static_cast<const HugePagePool*>(allocator)->memoryInfo_;
  };
}

HugePagePool::~HugePagePool() {
  for (const Region& region : regions_) {
    munmap(region.start, region.size);
  }
}

void HugePagePool::addRegion(std::size_t size) {
  // One huge page more than needed, so that the region can start on a huge
  // page boundary; the system backs only aligned 2 MiB spans with them.
  const std::size_t mapped =
      roundUp(std::max(size, kRegionSize), kHugePage) + kHugePage;
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (start == MAP_FAILED) {
    throw std::bad_alloc();
  }
  regions_.push_back({start, mapped});
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  next_ =
      static_cast<std::byte*>(start) + (roundUp(address, kHugePage) - address);
  end_ = static_cast<std::byte*>(start) + mapped;
  // Only a hint: without huge pages the region works with small ones.
  madvise(next_, std::size_t(end_ - next_), MADV_HUGEPAGE);
}

void* HugePagePool::allocate(std::size_t size) {
  if (size == 0) {
    return nullptr;
  }
  size = roundUp(size, kGranule);
  std::lock_guard lock(mutex_);
  std::byte* block = nullptr;
  if (auto found = freeBlocks_.lower_bound(size);
      found != freeBlocks_.end() && found->first <= size * kMaxWasteFactor) {
    block = found->second;
    size = found->first;
    freeBlocks_.erase(found);
  } else {
    if (next_ == nullptr || std::size_t(end_ - next_) < size) {
      try {
        addRegion(size);
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    }
    block = next_;
    next_ += size;
  }
  liveBlocks_.emplace(block, size);
  return block;
}

void HugePagePool::release(void* pointer) {
  if (pointer == nullptr) {
    return;
  }
  std::lock_guard lock(mutex_);
  const auto live = liveBlocks_.find(static_cast<std::byte*>(pointer));
  if (live != liveBlocks_.end()) {
    freeBlocks_.emplace(live->second, live->first);
    liveBlocks_.erase(live);
  }
}

}  // namespace ppocr
