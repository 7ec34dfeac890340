#pragma once

#include <onnxruntime_cxx_api.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ppocr {

// The memory ONNX Runtime computes in, from large regions backed by huge
// pages where the system allows them, and kept for reuse once freed.
//
// A recognition touches some 200 MB of tensors. Faulting that in 4 KiB
// pages costs about as much as the detection itself on a first run (and
// far more in virtual machines); 2 MiB pages cut the faults 500-fold.
// Freed blocks are reused for later tensors of about the same size, so a
// process that recognizes many images stops asking the system for memory
// after the first few.
class HugePagePool : public OrtAllocator {
 public:
  HugePagePool();
  ~HugePagePool();
  HugePagePool(const HugePagePool&) = delete;
  HugePagePool& operator=(const HugePagePool&) = delete;

  [[nodiscard]] const OrtMemoryInfo* memoryInfo() const { return memoryInfo_; }

 private:
  struct Region {
    void* start;
    std::size_t size;
  };

  void* allocate(std::size_t size);
  void release(void* block);
  // Maps a new region of at least `size` bytes and makes it the one that
  // new blocks are cut from.
  void addRegion(std::size_t size);

  Ort::MemoryInfo memoryInfoOwner_;
  const OrtMemoryInfo* memoryInfo_;
  std::mutex mutex_;  // ONNX Runtime may allocate from its worker threads
  std::vector<Region> regions_;
  std::byte* next_ = nullptr;  // free space of the newest region
  std::byte* end_ = nullptr;
  std::multimap<std::size_t, std::byte*> freeBlocks_;  // by size
  std::unordered_map<std::byte*, std::size_t> liveBlocks_;
};

}  // namespace ppocr
