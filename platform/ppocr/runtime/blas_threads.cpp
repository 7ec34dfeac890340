// OpenCV's core library needs LAPACK, and where the system's LAPACK is
// OpenBLAS (Debian's liblapack.so.3 alternative, which apt points at
// OpenBLAS once libopenblas0-pthread is installed), OpenBLAS starts a pool
// of one thread per processor in its constructor, before main. Nothing here
// calls BLAS (the models run on ONNX Runtime's own kernels), so the pool
// only costs time and address space; and where its threads cannot start (a
// process limit, an address-space limit) OpenBLAS writes its own lines to
// standard error before the program's message, and the program can hang at
// exit.
//
// OpenBLAS takes its thread count from OPENBLAS_NUM_THREADS when its
// constructor runs. A variable set from inside the process never reaches
// it: the executable's pre-initialisers are the only code that runs before
// the libraries' constructors, and the C library's own constructor sets the
// environment back to the one the process was started with after them. So
// where the OpenBLAS in the process keeps a thread pool and the count is not
// one, the program starts itself again, at once, with a count of one (in
// place of any other: a count set for the user's own BLAS programs would
// start a pool here all the same, to no use). Where the program cannot be
// started again (no /proc), it goes on with the pool, as without this file.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace ppocr {
namespace {

constexpr char kOneThread[] = "OPENBLAS_NUM_THREADS=1";
// The variable's name with its "=", as it opens an environment entry.
constexpr std::size_t kNameLength = sizeof "OPENBLAS_NUM_THREADS=" - 1;

// OpenBLAS's openblas_get_parallel: 0 for a build without threads, 1 for
// its own thread pool, 2 for OpenMP's (whose threads start only when a BLAS
// call runs in parallel).
using GetParallel = int (*)();
constexpr int kOwnThreadPool = 1;

bool openBlasKeepsAThreadPool() {
  const auto getParallel = reinterpret_cast<GetParallel>(
      ::dlsym(RTLD_DEFAULT, "openblas_get_parallel"));
  return getParallel != nullptr && getParallel() == kOwnThreadPool;
}

void startAgainWithOneBlasThread(int, char** argv, char** envp) {
  std::size_t count = 0;
  const char* threads = nullptr;  // the first entry of the name: getenv's
  for (; envp[count] != nullptr; ++count) {
    if (threads == nullptr &&
        std::strncmp(envp[count], kOneThread, kNameLength) == 0) {
      threads = envp[count];
    }
  }
  if ((threads != nullptr && std::strcmp(threads, kOneThread) == 0) ||
      !openBlasKeepsAThreadPool()) {
    return;
  }
  char** environment =
      static_cast<char**>(std::malloc((count + 2) * sizeof(char*)));
  if (environment == nullptr) {
    return;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strncmp(envp[i], kOneThread, kNameLength) != 0) {
      environment[kept++] = envp[i];
    }
  }
  environment[kept] = const_cast<char*>(kOneThread);
  environment[kept + 1] = nullptr;
  ::execve("/proc/self/exe", argv, environment);
  std::free(environment);
}

// Pre-initialisers take the program's arguments and environment, as
// main does.
using PreInitializer = void (*)(int, char**, char**);
[[gnu::used,
  gnu::section(
      ".preinit_array")]] const PreInitializer kStartAgainWithOneBlasThread =
    &startAgainWithOneBlasThread;

}  // namespace

// Named in the link of every program that links this library, so that the
// linker takes this file (which nothing calls) out of the archive.
extern "C" const char pane_blas_threads_linked = 0;

}  // namespace ppocr
