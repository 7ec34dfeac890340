#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "platform/ppocr/bubble_blanks.h"
#include "platform/ppocr/character_list.h"
#include "platform/ppocr/word_spacing.h"

namespace ppocr {

// A mark with a half-width and a full-width form of the same shape, such as
// "?" and "？". The full-width form stands in a cell one font size wide;
// `blank` says where its glyph leaves the cell empty.
struct WidthPair {
  enum class Blank {
    Right,  // drawn at the cell's left: ，：；！？）］｝．
    Left,   // drawn at its right: （［｛
    Both,   // centred: ￥＃＆＊＋／＝＜＞＄…
    Alike,  // ％: both forms draw about the same ink, no blank tells
  };
  std::string half;
  std::string full;
  Blank blank = Blank::Both;
};

// The pairs of marks (not letters or digits) of which `characters` holds
// both forms: the ASCII marks with their full-width twins, and "¥" "￥".
[[nodiscard]] std::vector<WidthPair> widthPairs(
    const CharacterList& characters);

// Makes every mark of a pair read on the line the form its ink shows: the
// model tells them apart poorly, as they have the same shape. A full-width
// form leaves a blank of about half a font size beside its ink (on the side
// its cell is empty) or, centred, a clear blank on both sides, or fills its
// cell with wide ink; a half-width one stands close to its neighbours, or
// one word space off. At the very end (or start) of a line, where the side
// that tells cannot be seen beside the ink, a repeated mark takes the form
// of the one before it; otherwise the cell blank the line's bubble shows
// (`cells`) tells, and where it does not, a closing bracket takes the form
// of its opening one and any other mark keeps the model's reading. A yen sign
// before a number and a percent sign after one are told by their size instead:
// the full-width ones reach a row past the digits' baseline or tops, and a
// half-width one's ink may run into the digit's; where neither shows, a yen
// sign is half-width and a percent sign keeps the model's reading. `band` is
// the line's rows, 8-bit BGRA, with the same columns as the characters'
// centres; `fontSize` is in pixels.
void settleWidthForms(std::vector<PlacedCharacter>& characters,
                      const cv::Mat& band, float fontSize,
                      const std::vector<WidthPair>& pairs,
                      const CellBlanks& cells = {});

}  // namespace ppocr
