#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ppocr {

// The classes of the recognition model's output: class 0 is the CTC blank,
// classes 1..n are the lines of the character file, and the class after
// them is the space.
class CharacterList {
 public:
  // Throws platform::PlatformError when the file cannot be read or is empty.
  explicit CharacterList(const std::filesystem::path& file);

  // The number of output classes the model must have.
  [[nodiscard]] std::size_t classCount() const {
    return characters_.size() + 2;
  }

  // The text of a class other than the blank.
  [[nodiscard]] const std::string& text(std::size_t classIndex) const;

  // The class of a character, or 0 (the blank) when the list lacks it.
  [[nodiscard]] std::size_t classOf(std::string_view character) const;

 private:
  std::vector<std::string> characters_;
  std::string space_ = " ";
};

}  // namespace ppocr
