#include "bench/ocr/text_metrics.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace ocr_bench {
namespace {

bool isLatinWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
         (c >= U'0' && c <= U'9');
}

// The full table of edit distances between prefixes, for the backtrace.
std::vector<std::vector<std::size_t>> distanceTable(const std::u32string& a,
                                                    const std::u32string& b) {
  std::vector<std::vector<std::size_t>> d(
      a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                          d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
  }
  return d;
}

// Walks an alignment of least edit distance of `a` and `b` from their ends
// and calls `matched(i, j)` for every pair of equal characters a[i], b[j]
// it pairs.
template <typename Matched>
void forEachMatchedPair(const std::u32string& a, const std::u32string& b,
                        Matched matched) {
  const auto d = distanceTable(a, b);
  std::size_t i = a.size();
  std::size_t j = b.size();
  while (i > 0 && j > 0) {
    const bool same = a[i - 1] == b[j - 1];
    if (d[i][j] == d[i - 1][j - 1] + (same ? 0 : 1)) {
      if (same) matched(i - 1, j - 1);
      --i;
      --j;
    } else if (d[i][j] == d[i - 1][j] + 1) {
      --i;
    } else {
      --j;
    }
  }
}

}  // namespace

std::u32string codePoints(std::string_view text) {
  std::u32string out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

std::u32string readableText(const std::u32string& drawn) {
  auto isEmoji = [](char32_t c) {
    return c >= 0x1F000 || c == 0xFE0F || c == 0x200D;
  };
  std::u32string out;
  for (const char32_t c : drawn) {
    if (isEmoji(c) || (c == U' ' && (out.empty() || out.back() == U' '))) {
      continue;
    }
    out.push_back(c);
  }
  while (!out.empty() && out.back() == U' ') out.pop_back();
  return out;
}

std::u32string foldWidths(std::u32string text) {
  for (char32_t& c : text) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
      c -= 0xFEE0;
    } else if (c == 0x3000) {
      c = U' ';
    } else if (c == 0xFFE5) {
      c = 0xA5;  // ￥ to ¥
    } else if (c == 0xFFE0 || c == 0xFFE1) {
      c = c - 0xFFE0 + 0xA2;  // ￠ ￡
    }
  }
  return text;
}

std::string utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    platform::text::appendUtf8(out, c);
  }
  return out;
}

std::u32string withoutSpaces(const std::u32string& text) {
  std::u32string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out),
               [](char32_t c) {
                 return c != U' ' && c != U'\t' && c != U'\n' && c != U'\r';
               });
  return out;
}

std::size_t editDistance(const std::u32string& truth,
                         const std::u32string& read) {
  std::vector<std::size_t> previous(read.size() + 1);
  std::vector<std::size_t> current(read.size() + 1);
  for (std::size_t j = 0; j <= read.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= truth.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= read.size(); ++j) {
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1,
                    previous[j - 1] + (truth[i - 1] == read[j - 1] ? 0 : 1)});
    }
    std::swap(previous, current);
  }
  return previous[read.size()];
}

SpaceEdits spaceEdits(const std::u32string& truth, const std::u32string& read) {
  // The characters other than spaces, each marked with whether a space
  // stands before it.
  auto compact = [](const std::u32string& text) {
    std::pair<std::u32string, std::vector<bool>> out;
    bool space = false;
    for (const char32_t c : text) {
      if (c == U' ') {
        space = true;
        continue;
      }
      // A space before the line's first character is none between two.
      out.second.push_back(space && !out.first.empty());
      out.first.push_back(c);
      space = false;
    }
    return out;
  };
  const auto [truthCharacters, truthSpaced] = compact(truth);
  const auto [readCharacters, readSpaced] = compact(read);
  SpaceEdits edits;
  forEachMatchedPair(truthCharacters, readCharacters,
                     [&](std::size_t i, std::size_t j) {
                       if (readSpaced[j] && !truthSpaced[i]) ++edits.putIn;
                       if (truthSpaced[i] && !readSpaced[j]) ++edits.leftOut;
                     });
  return edits;
}

WordSpaces wordSpaces(const std::u32string& truth, const std::u32string& read) {
  WordSpaces spaces;
  std::vector<bool> counted(truth.size(), false);
  for (std::size_t i = 1; i + 1 < truth.size(); ++i) {
    if (truth[i] == U' ' && isLatinWordCharacter(truth[i - 1]) &&
        isLatinWordCharacter(truth[i + 1])) {
      counted[i] = true;
      ++spaces.total;
    }
  }
  std::size_t readSpaces = 0;
  for (std::size_t j = 1; j + 1 < read.size(); ++j) {
    if (read[j] == U' ' && isLatinWordCharacter(read[j - 1]) &&
        isLatinWordCharacter(read[j + 1])) {
      ++readSpaces;
    }
  }
  forEachMatchedPair(truth, read, [&](std::size_t i, std::size_t) {
    if (counted[i]) ++spaces.kept;
  });
  spaces.added = readSpaces > spaces.kept ? readSpaces - spaces.kept : 0;
  return spaces;
}

std::vector<Misreading> misreadings(const std::u32string& truth,
                                    const std::u32string& read) {
  const auto d = distanceTable(truth, read);
  std::vector<Misreading> found;
  bool inEdit = false;
  std::size_t i = truth.size();
  std::size_t j = read.size();
  while (i > 0 || j > 0) {
    const bool same = i > 0 && j > 0 && truth[i - 1] == read[j - 1];
    if (same && d[i][j] == d[i - 1][j - 1]) {
      inEdit = false;
      --i;
      --j;
      continue;
    }
    if (!inEdit) {
      found.push_back({});
      inEdit = true;
    }
    Misreading& edit = found.back();
    if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + 1) {
      edit.truth.insert(edit.truth.begin(), truth[--i]);
      edit.read.insert(edit.read.begin(), read[--j]);
    } else if (i > 0 && d[i][j] == d[i - 1][j] + 1) {
      edit.truth.insert(edit.truth.begin(), truth[--i]);
    } else {
      edit.read.insert(edit.read.begin(), read[--j]);
    }
  }
  return found;
}

}  // namespace ocr_bench
