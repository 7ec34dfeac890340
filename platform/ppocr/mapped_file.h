#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <utility>

namespace ppocr {

// A file's bytes mapped read-only into memory, for as long as this lives.
// Pages are read from the page cache when first touched, and shared with
// every other process that maps the same file.
class MappedFile {
 public:
  // Throws std::system_error when the file cannot be opened or mapped;
  // an empty file maps to no bytes.
  explicit MappedFile(const std::filesystem::path& file);
  ~MappedFile();
  // A moved mapping keeps its address: what points into it stays valid.
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;

  [[nodiscard]] std::span<const std::byte> bytes() const {
    return {start_, size_};
  }

 private:
  void unmap();

  const std::byte* start_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace ppocr
