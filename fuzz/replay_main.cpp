// Runs a fuzz target over saved inputs without libFuzzer: every file named
// on the command line, and every file inside a folder named there, is fed
// to LLVMFuzzerTestOneInput once. A failed invariant aborts the process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);

namespace {

bool replayFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                         bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  bool allRead = true;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path argument(argv[i]);
    if (std::filesystem::is_directory(argument)) {
      for (const auto& entry :
           std::filesystem::recursive_directory_iterator(argument)) {
        if (entry.is_regular_file()) {
          allRead = replayFile(entry.path()) && allRead;
          ++replayed;
        }
      }
    } else {
      allRead = replayFile(argument) && allRead;
      ++replayed;
    }
  }
  std::printf("replayed %zu inputs\n", replayed);
  return allRead && replayed > 0 ? 0 : 1;
}
