// A library that a hostile user plants, under the name of one the tools
// load, in the folder the tools are started from. Loaded, it leaves a mark
// (a file named by PANE_PLANTED_MARK) that the tests look for.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

[[gnu::constructor]] void leaveMark() {
  if (const char* mark = std::getenv("PANE_PLANTED_MARK")) {
    const int descriptor = ::open(mark, O_WRONLY | O_CREAT, 0600);
    if (descriptor >= 0) {
      ::close(descriptor);
    }
  }
}

}  // namespace
