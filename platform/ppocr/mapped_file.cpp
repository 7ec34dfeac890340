#include "platform/ppocr/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ppocr {
namespace {

// Closes the descriptor when the constructor is done with it; the mapping
// stays valid without it.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) {
      close(fd);
    }
  }
};

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& file) {
  const Descriptor descriptor{open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  if (descriptor.fd < 0) {
    fail("open");
  }
  struct stat status {};
  if (fstat(descriptor.fd, &status) != 0) {
    fail("fstat");
  }
  if (status.st_size == 0) {
    return;
  }
  void* start = mmap(nullptr, std::size_t(status.st_size), PROT_READ,
                     MAP_PRIVATE, descriptor.fd, 0);
  if (start == MAP_FAILED) {
    fail("mmap");
  }
  start_ = static_cast<const std::byte*>(start);
  size_ = std::size_t(status.st_size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : start_(std::exchange(other.start_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    unmap();
    start_ = std::exchange(other.start_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() { unmap(); }

void MappedFile::unmap() {
  if (start_ != nullptr) {
    munmap(const_cast<std::byte*>(start_), size_);
    start_ = nullptr;
    size_ = 0;
  }
}

}  // namespace ppocr
