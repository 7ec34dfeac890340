#include "roster/title_tally.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace roster {

void TitleTally::add(const std::string& cleanedTitle) {
  Entry& entry = entries_[platform::text::toNfc(cleanedTitle)];
  if (entry.windowCount == 0) {
    entry.name = cleanedTitle;
  }
  ++entry.windowCount;
}

std::vector<ChatTitle> TitleTally::sorted() const {
  std::vector<std::pair<const std::string*, const Entry*>> order;
  order.reserve(entries_.size());
  for (const auto& [canonicalForm, entry] : entries_) {
    order.emplace_back(&canonicalForm, &entry);
  }
  // std::string compares bytes as unsigned char, and the byte order of UTF-8
  // is the code-point order.
  std::ranges::sort(order, [](const auto& left, const auto& right) {
    return *left.first < *right.first;
  });
  std::vector<ChatTitle> titles;
  titles.reserve(order.size());
  for (const auto& [canonicalForm, entry] : order) {
    titles.push_back(ChatTitle{entry->name, entry->windowCount});
  }
  return titles;
}

}  // namespace roster
