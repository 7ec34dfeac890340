#pragma once

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// Settles which form of a punctuation mark was drawn where a half-width
// and a full-width form have the same shape ("," and "，", "?" and "？",
// "!" and "！", ":" and "：", ";" and "；", "~" and "～", the parentheses
// and the angle brackets "<" and "＜", ">" and "＞"): the model tells
// them apart poorly, mostly by what stands around them. A mark whose
// neighbours' ink stands at most 0.9 of a cell of the line apart (its own
// cell pitch, the distance from one ideograph to the next) is half-width.
//
// Relies on: every CJK face drawing its ideographs and its full-width
// marks in cells of one width, the font size, so that the ink around a
// full-width mark stands at least a cell apart; and a half-width mark
// (drawn with the face's own Latin glyphs or a fallback's) being at most
// about half that wide. A word space after a half-width mark can make its
// gap as wide as a cell (in a face with wide word spaces, AR PL UMing), so
// a wide gap does not tell: there, and where the line has too few
// neighbouring ideographs to show its pitch, or the mark ends the line, the
// model's reading stands, but for two cases, as writers put English
// punctuation in English text and numbers:
// - a mark between two Latin words or numbers ("Thanks, Tom", "18:30",
//   "14,855") is half-width unless its gap is as wide as a full-width
//   mark's (writers put full-width marks after Chinese clauses that end in
//   a number or a name) in a line whose word spaces are not seen to be half
//   a cell wide (where they are, a full gap does not tell); a
//   Latin-only line has no cell to measure, and there the script alone
//   decides;
// - marks after English text (two Latin words: "good luck!") are
//   half-width at the line's end unless the blank before the first is
//   wider than any half-width mark's after a letter (0.4 of a cell; where
//   the mark's own glyph does not show, too), and before Chinese text
//   where word spaces are half a cell wide (and the mark's full cell does
//   not tell) unless that blank is as wide as a full-width mark's that its
//   face centres in its cell (parentheses aside, which take their pair's
//   form).
// Two such marks side by side ("!!", "？！",
// ":)") are both half-width where their glyphs stand at most 0.7 font sizes
// apart (the line's cell, or the size its box gives), both full-width from
// 0.8, wherever they stand on the line.
//
// A tilde after an ideograph shows its width by its ink where the cell
// does not: the full-width one is most of a cell wide, or narrow and in
// the middle of its cell (WenQuanYi Micro Hei; told so at the line's end
// only, as before more text a word space may push a half-width one as
// far), the half-width one narrow and right after the ideograph. A question
// mark after an ideograph or a closing bracket shows its width by its glyph
// wherever it stands: the half-width one is narrow and right after the
// ideograph; the full-width one is wider, or centred in its cell, and keeps
// its reading. After an ideograph, a mark at most 0.74 of the ideographs'
// height (AR PL UMing's "?") is narrow up to 0.45 of a cell. Relies on: the
// full-width "？" being drawn at least 0.42 of a cell wide (0.46 in text drawn
// without antialiasing, where no blended edge widens a glyph), whichever face
// draws it, or centred in its cell after an ideograph, as every face does that
// draws it that short. A parenthesis at the line's end, with nothing on its
// outer side to show its cell, takes the width of the one it pairs with:
// writers do not switch forms inside a pair.
//
// In text drawn without antialiasing (a face's bitmaps), where the cell
// does not tell, a mark after an ideograph shows its width by where its
// glyph stands: a half-width one right after the ideograph, a full-width
// one centred in its cell or near it. Relies on: bitmap faces setting
// their half-width marks at most 0.87 of a cell after the ideograph's
// middle and their full-width ones at least 0.77 (AR PL UMing, WenQuanYi
// Zen Hei Sharp); the reading stands between 0.72 and 0.9.
//
// The yen sign before an amount ("¥" and "￥", one shape) is measured
// against the line's digits instead: the half-width sign is as wide as a
// digit, the full-width one as a cell, about two. Relies on: every face's
// digits being as wide as each other, and its half-width signs as wide as
// its digits.
void settleMarkWidths(LineReading& line);

}  // namespace ppocr
