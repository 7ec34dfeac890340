#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Comparisons of a recognized line with the line's true text.
namespace ocr_bench {

// The code points of UTF-8 text; each malformed sequence counts as one
// U+FFFD.
[[nodiscard]] std::u32string codePoints(std::string_view text);

// The text without ASCII white space.
[[nodiscard]] std::u32string withoutSpaces(const std::u32string& text);

// The text a reader can be expected to give for a drawn line: emoji (drawn
// as colour pictures, no text) taken out, with the spaces around them
// collapsed to one and none left at either end.
[[nodiscard]] std::u32string readableText(const std::u32string& drawn);

// The text with full-width forms folded to their half-width twins (the
// full-width ASCII block, the ideographic space and the full-width signs
// such as "￥"), for an error rate that ignores the width of marks.
[[nodiscard]] std::u32string foldWidths(std::u32string text);

// The UTF-8 form of code points.
[[nodiscard]] std::string utf8(const std::u32string& text);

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

// Spaces `read` puts in where `truth` has none, and leaves out where it has
// one, wherever they stand ("www. tqm", "shoul d"): the characters other
// than spaces are aligned at least edit distance, and before each pair of
// equal characters the two texts either both have a space or not.
struct SpaceEdits {
  std::size_t putIn = 0;
  std::size_t leftOut = 0;
};
[[nodiscard]] SpaceEdits spaceEdits(const std::u32string& truth,
                                    const std::u32string& read);

// The edits of an alignment of least edit distance, each as the stretch of
// `truth` and the stretch of `read` that differ ("" for nothing), adjacent
// edits joined into one: what was misread as what.
struct Misreading {
  std::u32string truth;
  std::u32string read;
};
[[nodiscard]] std::vector<Misreading> misreadings(const std::u32string& truth,
                                                  const std::u32string& read);

}  // namespace ocr_bench
