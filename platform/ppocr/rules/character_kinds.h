#pragma once

#include <string>

// Kinds of the characters the recognizer reads (UTF-8, one character each),
// for the rules that settle what the model tells apart poorly.
namespace ppocr {

inline bool isDigit(const std::string& text) {
  return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}
inline bool isSmall(const std::string& text) {
  return text.size() == 1 && text[0] >= 'a' && text[0] <= 'z';
}
inline bool isCapital(const std::string& text) {
  return text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z';
}
// A letter or digit of a Latin word ("v2", "iOS").
inline bool isLatinWordCharacter(const std::string& text) {
  return isDigit(text) || isSmall(text) || isCapital(text);
}

// One ideograph: a character with Unicode's Ideographic property (among
// them the CJK unified ideographs and their extensions, the compatibility
// ideographs, "〇", "〆" and the Hangzhou numerals).
[[nodiscard]] bool isIdeograph(const std::string& text);

// Chinese text: an ideograph, or one character of the CJK Symbols and
// Punctuation block (U+3000 to U+303F: "、", "。", "《", ...) or of the
// Halfwidth and Fullwidth Forms block (U+FF00 to U+FFEF: "，", "？", ...).
[[nodiscard]] bool isChinese(const std::string& text);

}  // namespace ppocr
