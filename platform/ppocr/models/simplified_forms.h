#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/ppocr/models/character_list.h"

namespace ppocr {

// A character that only Traditional Chinese writes, and its Simplified
// form ("曉" and "晓").
struct SimplifiedForm {
  char32_t traditional;
  char32_t simplified;
};

// Every Han character outside GB 2312 (the Simplified character set) that
// ICU's Traditional-Simplified transliteration makes one character of GB
// 2312, as the build wrote them (ppocr-simplified-forms). Characters that
// both scripts write are not among them.
[[nodiscard]] std::span<const SimplifiedForm> simplifiedForms();

// For every class of `characters`, the class of its Simplified form where
// the class is a character only Traditional Chinese writes and the list
// holds that form; 0 for every other class.
[[nodiscard]] std::vector<std::size_t> simplifiedClasses(
    const CharacterList& characters);

// The class read at a step whose likeliest class is `best`, given the
// step's probabilities: the Simplified form of `best` where `simplified`
// (from simplifiedClasses) names one and the model gives it at least
// kSimplifiedShare of `best`'s probability, else `best`.
//
// Relies on: the chats being Simplified Chinese, as the reader recognizes
// them (zh-Hans). The model was trained on both scripts alike and, in small
// text, reads a Simplified glyph as the Traditional one it resembles ("晓"
// as "曉" in senders' names, in each of the benchmark's tuning faces); a
// Traditional character drawn plainly leaves its Simplified form far less
// likely than that share, and is read as drawn.
inline constexpr float kSimplifiedShare = 0.01f;
[[nodiscard]] std::size_t preferSimplified(
    const float* step, std::size_t best,
    const std::vector<std::size_t>& simplified);

}  // namespace ppocr
