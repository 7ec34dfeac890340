#pragma once

#include <string_view>

namespace platform {

// Writes all of `bytes` to the file descriptor (standard output or standard
// error) in one write where the system takes it whole, going on after a
// partial write or an interruption. A failed write is not reported: for the
// tools' last words there is nowhere left to report it to.
void writeAll(int descriptor, std::string_view bytes);

}  // namespace platform
