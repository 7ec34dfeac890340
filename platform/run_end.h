#pragma once

namespace platform {

// Which thread ends the process's run. A tool whose threads can fail where
// nothing catches them (a library's own threads running out of memory)
// ends from several places: its main with the result, its termination
// handler with a message. The first thread to claim the end is the one
// that writes and exits; the others wait for it, so that the host reads
// one answer and its status.

// Whether the calling thread is the one to end the run: true for the first
// to ask, and for it again (a failure of its own while it reports still
// ends the run there), false for every other thread.
[[nodiscard]] bool claimRunEnd() noexcept;

// Waits for the thread that claimed the end to end the process.
[[noreturn]] void awaitRunEnd() noexcept;

}  // namespace platform
