#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "roster/outcome.h"

namespace roster {

// Counts the windows per title, treating canonically equivalent titles as
// one. Each title is listed in the form of the first window that carried it.
class TitleTally {
 public:
  void add(const std::string& cleanedTitle);

  // The distinct titles with their counts, in ascending code-point order of
  // their canonically composed forms.
  [[nodiscard]] std::vector<ChatTitle> sorted() const;

 private:
  struct Entry {
    std::string name;  // as the first window carried it
    std::int64_t windowCount = 0;
  };
  // Keyed by the canonically composed (NFC) form.
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace roster
