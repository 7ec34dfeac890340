#include "platform/ppocr/repeats.h"

#include <algorithm>
#include <string_view>

#include "platform/ppocr/ink_columns.h"

namespace ppocr {
namespace {

constexpr std::string_view kNarrow = "!.,:;'|/lijtfrI1";

std::string withoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

bool mayHaveMergedRepeats(const std::vector<PlacedCharacter>& characters,
                          const cv::Mat& band, float fontSize) {
  if (band.empty() || fontSize <= 0) {
    return false;
  }
  std::vector<bool> ink;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string& text = characters[i].text;
    if (text.size() != 1 || kNarrow.find(text[0]) == std::string_view::npos) {
      continue;
    }
    if (ink.empty()) {
      ink = inkColumns(band);
    }
    const float center = characters[i].center;
    const float from = i > 0 ? (characters[i - 1].center + center) / 2
                             : center - 0.5f * fontSize;
    const float to = i + 1 < characters.size()
                         ? (center + characters[i + 1].center) / 2
                         : center + 0.5f * fontSize;
    // Runs whose middle lies inside the window.
    int runs = 0;
    for (int x = 0; x < int(ink.size()); ++x) {
      if (!ink[x]) continue;
      int end = x;
      while (end + 1 < int(ink.size()) && ink[end + 1]) ++end;
      const float middle = float(x + end) / 2;
      if (middle > from && middle < to) ++runs;
      x = end;
    }
    if (runs >= 2) {
      return true;
    }
  }
  return false;
}

bool onlyRepeatsAdded(const std::string& first, const std::string& closer) {
  const std::string a = withoutSpaces(first);
  const std::string b = withoutSpaces(closer);
  if (b.size() <= a.size()) {
    return false;
  }
  std::size_t i = 0;
  for (std::size_t j = 0; j < b.size(); ++j) {
    if (i < a.size() && a[i] == b[j]) {
      ++i;
    } else if (j == 0 || b[j] != b[j - 1] ||
               static_cast<unsigned char>(b[j]) >= 0x80) {
      return false;
    }
  }
  return i == a.size();
}

}  // namespace ppocr
