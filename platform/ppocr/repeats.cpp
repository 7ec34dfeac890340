#include "platform/ppocr/repeats.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/ppocr/ink_columns.h"

namespace ppocr {
namespace {

constexpr std::string_view kNarrow = "!.,:;'|/lijtfrI1";
// An exclamation mark's ink is at most this wide, in font sizes (0.15 to
// 0.2 measured at 12 to 32 px).
constexpr float kThinMark = 0.25f;

// Runs of ink whose middle lies between `from` and `to`.
std::vector<InkRun> runsWithin(const std::vector<bool>& ink, float from,
                               float to) {
  std::vector<InkRun> runs;
  for (int x = 0; x < int(ink.size()); ++x) {
    if (!ink[x]) continue;
    int end = x;
    while (end + 1 < int(ink.size()) && ink[end + 1]) ++end;
    const float middle = float(x + end) / 2;
    if (middle > from && middle < to) runs.push_back({x, end});
    x = end;
  }
  return runs;
}

// The window of character i: between the midpoints to its neighbours, or
// half a font size off at the line's ends.
std::pair<float, float> windowOf(const std::vector<PlacedCharacter>& characters,
                                 std::size_t i, float fontSize) {
  const float center = characters[i].center;
  const float from = i > 0 ? (characters[i - 1].center + center) / 2
                           : center - 0.5f * fontSize;
  const float to = i + 1 < characters.size()
                       ? (center + characters[i + 1].center) / 2
                       : center + 0.5f * fontSize;
  return {from, to};
}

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
    const auto [from, to] = windowOf(characters, i, fontSize);
    const std::size_t runs = runsWithin(ink, from, to).size();
    if (runs >= 2) {
      return true;
    }
  }
  return false;
}

void restoreDoubledExclamations(std::vector<PlacedCharacter>& characters,
                                const cv::Mat& band, float fontSize) {
  if (band.empty() || fontSize <= 0) {
    return;
  }
  std::vector<bool> ink;
  std::vector<InkRows> rows;
  // The rows of the run's ink from its top to its bottom, and whether one
  // in the lower half of them is blank.
  auto exclamationShape =
      [&](const InkRun& run) -> std::optional<std::pair<int, int>> {
    if (float(run.width()) > kThinMark * fontSize + 1) return std::nullopt;
    const std::optional<InkRows> extent = inkExtent(rows, run);
    if (!extent) return std::nullopt;
    const std::vector<bool> filled = inkRowsIn(band, run);
    for (int y = (extent->top + extent->bottom) / 2; y < extent->bottom; ++y) {
      if (!filled[y]) return std::pair{extent->top, extent->bottom};
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // An "!" beside another was not merged (the model places them roughly,
    // and the window of one may hold the other's ink).
    if (characters[i].text != "!" || (i > 0 && characters[i - 1].text == "!") ||
        (i + 1 < characters.size() && characters[i + 1].text == "!")) {
      continue;
    }
    if (ink.empty()) {
      ink = inkColumns(band);
      rows = inkRows(band);
    }
    const auto [from, to] = windowOf(characters, i, fontSize);
    const std::vector<InkRun> runs = runsWithin(ink, from, to);
    if (runs.size() != 2) continue;
    const auto first = exclamationShape(runs[0]);
    const auto second = exclamationShape(runs[1]);
    if (first && second && *first == *second) {
      characters[i].center = float(runs[0].left + runs[0].right) / 2;
      characters.insert(characters.begin() + std::ptrdiff_t(i + 1),
                        {"!", float(runs[1].left + runs[1].right) / 2, 0});
      ++i;
    }
  }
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
