#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Comparisons of a recognized line with the line's true text.
namespace ocr_bench {

// The code points of UTF-8 text (malformed bytes each count as one).
[[nodiscard]] std::u32string codePoints(std::string_view text);

// The text without ASCII white space.
[[nodiscard]] std::u32string withoutSpaces(const std::u32string& text);

// Levenshtein distance: insertions, deletions and substitutions of code
// points that turn `truth` into `read`.
[[nodiscard]] std::size_t editDistance(const std::u32string& truth,
                                       const std::u32string& read);

// Spaces of `truth` that stand between two Latin letters or digits (the
// spaces between English words and numbers), and how many of them `read`
// keeps: a space counts as kept when the alignment of least edit distance
// pairs it with a space of `read`.
struct WordSpaces {
  std::size_t total = 0;
  std::size_t kept = 0;
  std::size_t added = 0;  // spaces of `read` between Latin characters that
                          // `truth` does not have
};
[[nodiscard]] WordSpaces wordSpaces(const std::u32string& truth,
                                    const std::u32string& read);

}  // namespace ocr_bench
