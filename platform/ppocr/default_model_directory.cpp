#include <filesystem>
#include <system_error>

#include "platform/platform_error.h"
#include "platform/ppocr/recognizer.h"

namespace ppocr {

std::filesystem::path defaultModelDirectory() {
  // Executables live in bin/ and their models in share/pane/models beside
  // it, both in the build tree and where they are installed.
  std::error_code error;
  const std::filesystem::path executable =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    throw platform::PlatformError("无法确定程序所在的目录，找不到文字识别模型");
  }
  return executable.parent_path().parent_path() / "share" / "pane" / "models";
}

}  // namespace ppocr
