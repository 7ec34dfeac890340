#pragma once

#include <cstddef>

namespace platform {

// The address space a new thread's stack takes: the threads' default stack
// size, as the system sets it (the stack size limit), and its guard page.
[[nodiscard]] std::size_t threadStackBytes() noexcept;

// Whether the process's address space has `bytes` of room left (under an
// address-space limit such as `ulimit -v`), asked by reserving them without
// memory behind them and giving them back at once. Allocates nothing, so
// that a termination handler may ask too.
[[nodiscard]] bool hasAddressSpace(std::size_t bytes) noexcept;

}  // namespace platform
