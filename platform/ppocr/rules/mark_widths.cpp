#include "platform/ppocr/rules/mark_widths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ppocr/rules/cell_pitch.h"
#include "platform/ppocr/rules/character_kinds.h"
#include "platform/ppocr/rules/ideograph_span.h"
#include "platform/ppocr/rules/median.h"

namespace ppocr {
namespace {

struct MarkForms {
  std::string_view half;
  std::string_view full;
};
constexpr std::array<MarkForms, 10> kMarks = {{
    {",", "，"},
    {"?", "？"},
    {"!", "！"},
    {":", "："},
    {";", "；"},
    {"~", "～"},
    {"(", "（"},
    {")", "）"},
    {"<", "＜"},
    {">", "＞"},
}};

// The mark's cell as drawn: from the end of the ink before it to the start
// of the ink after it, in cell pitches. A full-width mark's is a whole cell
// and the side bearings of its neighbours, 1.08 to 1.17 (measured between
// ideographs at 12 to 16 px in four families, greyscale and subpixel
// alike; 1.0 beside an ideograph whose ink fills its cell, as "一"); a
// half-width mark's 0.38 to 0.75, and 0.62 to 1.0 with a word space after
// it, except in a face whose word space is half a cell wide (AR PL UMing):
// there a half-width mark and a word space take 1.08 to 1.14, as much as a
// full-width mark. So a wide gap does not tell; only a narrow one settles
// the mark.
constexpr float kMostHalfCell = 0.9f;
// A full-width mark's cell is at least this wide (beside "一"); a mark
// whose cell is narrower may be a half-width one with a word space after it.
constexpr float kLeastFullCell = 1.0f;
// The glyphs of two marks side by side stand this many font sizes apart,
// centre to centre: half-width ones 0.25 to 0.5 ("!!" to "??", AR PL UMing's
// 0.5 apart), full-width ones 0.96 to 1.11 (Noto Sans CJK SC, WenQuanYi
// Micro Hei, AR PL UMing CN; 12 to 16 px at scale 1 and 2, greyscale and
// RGB, no and slight hinting). Between these, the reading stands.
constexpr float kMostHalfPair = 0.7f;
constexpr float kLeastFullPair = 0.8f;
// From the middle of a yen sign's ink to the middle of the digit's after
// it, in the line's digit advances (digits are as wide as each other and a
// half-width sign as wide as they): the half-width sign's 0.75 to 1.07, the
// full-width sign's 1.21 to 1.58 (Noto Sans CJK SC, WenQuanYi Micro Hei,
// AR PL UMing CN; "0", "1" and "7"; 12 to 16 px at scale 1 and 2,
// greyscale and subpixel, every hinting).
constexpr float kMostHalfYen = 1.14f;
// The blank between two Latin words, in cell pitches: 0.50 to 0.81 in AR
// PL UMing CN, whose word space is half a cell, 0.21 to 0.43 in Noto Sans
// CJK SC and WenQuanYi Micro Hei ("on no", "ll ll", "ax xa", "ed be"; 12
// to 16 px at scale 1 and 2, greyscale and subpixel, no and slight
// hinting). In a face with word spaces that wide, a half-width mark and a
// word space fill a cell, as a full-width mark does.
constexpr float kLeastWideWordGap = 0.47f;

// The text of the nearest character before (step -1) or after (step 1)
// characters[i] that is not a word space; empty at the line's end.
std::string nearestBeside(const std::vector<PlacedCharacter>& characters,
                          std::size_t i, int step) {
  for (std::ptrdiff_t at = std::ptrdiff_t(i) + step;
       at >= 0 && at < std::ptrdiff_t(characters.size()); at += step) {
    if (characters[std::size_t(at)].text != " ") {
      return characters[std::size_t(at)].text;
    }
  }
  return {};
}

const MarkForms* formsOf(const std::string& text) {
  for (const MarkForms& forms : kMarks) {
    if (text == forms.half || text == forms.full) return &forms;
  }
  return nullptr;
}

// The glyph of characters[i] (see glyphOf), where its ink is its own: no
// other character is placed on it.
std::optional<InkRun> ownGlyph(const LineReading& line, std::size_t i,
                               float pitch) {
  const std::optional<InkRun> glyph =
      glyphOf(line.characters, line.ink.columns(), i, pitch);
  if (!glyph ||
      placedOnByOther(line.characters, i, glyph->left, glyph->right, pitch)) {
    return std::nullopt;
  }
  return glyph;
}

// Whether the line's word spaces are as wide as half a cell (see
// kLeastWideWordGap): the median blank around the spaces the model read
// between two Latin word characters, where the space's place lies on a
// blank.
bool hasWideWordSpaces(const LineReading& line, float pitch) {
  const std::vector<PlacedCharacter>& characters = line.characters;
  const std::vector<bool>& ink = line.ink.columns();
  const int width = int(ink.size());
  std::vector<int> gaps;
  for (std::size_t i = 1; i + 1 < characters.size(); ++i) {
    if (characters[i].text != " " ||
        !isLatinWordCharacter(characters[i - 1].text) ||
        !isLatinWordCharacter(characters[i + 1].text)) {
      continue;
    }
    const int place = int(characters[i].center);
    if (place < 0 || place >= width || ink[std::size_t(place)]) continue;
    int left = place;
    int right = place;
    while (left > 0 && !ink[std::size_t(left - 1)]) --left;
    while (right + 1 < width && !ink[std::size_t(right + 1)]) ++right;
    if (left == 0 || right == width - 1) continue;  // no word on a side
    gaps.push_back(right - left + 1);
  }
  return !gaps.empty() && float(upperMedian(gaps)) >= kLeastWideWordGap * pitch;
}

// The cell of mark characters[i] as drawn (see kMostHalfCell), in cell
// pitches; none where its ink is not its own or no ink stands on one of
// its sides.
std::optional<float> drawnCell(const LineReading& line, std::size_t i,
                               float pitch) {
  const std::vector<bool>& ink = line.ink.columns();
  const std::optional<InkRun> glyph = ownGlyph(line, i, pitch);
  if (!glyph) return std::nullopt;
  const std::optional<int> before = blankBefore(ink, *glyph);
  const std::optional<int> after = blankAfter(ink, *glyph);
  if (!before || !after) return std::nullopt;
  return float(*before + glyph->width() + *after) / pitch;
}

float middleOf(const InkRun& run) { return float(run.left + run.right) / 2; }

// The width of a digit as drawn: over every row of digits side by side,
// each on ink of its own, the distance from the first one's middle to the
// last one's, divided by the steps between them (the row's digits less
// one), over all rows together. Whole rows rather than
// pairs: a glyph's middle is off its cell's by up to a tenth of a digit
// ("1"), and a row spreads that over its length. None where no two digits
// stand side by side.
std::optional<float> digitAdvance(const LineReading& line) {
  float span = 0;
  int steps = 0;
  std::optional<InkRun> first;  // of the row being measured
  std::optional<InkRun> last;
  int inRow = 0;
  const auto endRow = [&] {
    if (inRow >= 2) {
      span += middleOf(*last) - middleOf(*first);
      steps += inRow - 1;
    }
    inRow = 0;
  };
  for (std::size_t i = 0; i < line.characters.size(); ++i) {
    const auto run = isDigit(line.characters[i].text) ? ownInkRun(line, i, true)
                                                      : std::optional<InkRun>();
    if (!run) {
      endRow();
      continue;
    }
    if (inRow == 0) first = run;
    last = run;
    ++inRow;
  }
  endRow();
  if (steps == 0) return std::nullopt;
  return span / float(steps);
}

// A yen sign before a digit: the half-width "¥" and the full-width "￥"
// have one shape, and both stand before amounts, so only the sign's width
// tells them apart: a digit's for the half-width one, a cell's for the
// other (see kMostHalfYen).
void settleYenSigns(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  std::optional<float> advance;  // measured on the first sign
  for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
    if (characters[i].text != "¥" && characters[i].text != "￥") continue;
    if (!isDigit(characters[i + 1].text)) continue;
    const auto sign = inkRunNear(line.ink.columns(), characters[i].center,
                                 int(std::ceil(kReach * line.fontSize)));
    if (!sign || placedOnByOther(characters, i, sign->left,
                                 int(characters[i].center), line.fontSize)) {
      continue;  // the ink's start is not the sign's own
    }
    if (characters[i + 1].center <= float(sign->right + 1)) {
      characters[i].text = "¥";  // its ink runs into the digit's
      continue;
    }
    const auto digit = ownInkRun(line, i + 1, true);
    if (!digit) continue;
    if (!advance) advance = digitAdvance(line);
    if (!advance || *advance <= 0) return;
    const float apart = (middleOf(*digit) - middleOf(*sign)) / *advance;
    characters[i].text = apart <= kMostHalfYen ? "¥" : "￥";
  }
}

// Whether nothing but word spaces stands before (step -1) or after (step
// 1) characters[i] on the line.
bool atLineEnd(const std::vector<PlacedCharacter>& characters, std::size_t i,
               int step) {
  return nearestBeside(characters, i, step).empty();
}

// A tilde after an ideograph, whose cell the ink around it does not show
// (a half-width tilde and a word space fill a cell): the full-width
// tilde's ink is 0.75 to 1.0 of a cell wide (AR PL UMing CN, Noto Sans CJK
// SC; the half-width one's 0.33 to 0.5; 12 to 16 px at scale 1 and 2,
// greyscale and subpixel, every hinting), or as narrow as the half-width
// one's but in the middle of its cell (WenQuanYi Micro Hei). There its ink
// starts 0.69 to 0.81 of a cell after the middle of the ideograph's ink,
// the half-width tilde's 0.5 to 0.62 (measured on the lines of pictures
// drawn as the benchmark's tuning set draws them). A late start tells the
// centred tilde only at the line's end: before more text, a word space the
// model did not read may stand before a half-width one ("计划 ~/issue").
constexpr float kLeastFullTildeWidth = 0.65f;
constexpr float kMostHalfTildeWidth = 0.57f;
constexpr float kMostHalfTildeStart = 0.64f;
constexpr float kLeastFullTildeStart = 0.68f;

std::optional<std::string_view> tildeAfterIdeograph(const LineReading& line,
                                                    std::size_t i,
                                                    float pitch) {
  const std::vector<PlacedCharacter>& characters = line.characters;
  if (i == 0 || !isIdeograph(characters[i - 1].text)) {
    return std::nullopt;
  }
  const std::vector<bool>& ink = line.ink.columns();
  const std::optional<InkRun> glyph = ownGlyph(line, i, pitch);
  if (!glyph) return std::nullopt;
  const float width = float(glyph->width()) / pitch;
  if (width >= kLeastFullTildeWidth) return "～";
  if (width > kMostHalfTildeWidth) return std::nullopt;
  const float start =
      (float(glyph->left) - ideographCentre(characters, ink, i - 1, pitch)) /
      pitch;
  if (start <= kMostHalfTildeStart) return "~";
  if (start >= kLeastFullTildeStart && atLineEnd(characters, i, 1) &&
      !blankAfter(ink, *glyph)) {
    return "～";
  }
  return std::nullopt;
}

// In text drawn without antialiasing (a face's bitmaps), a mark after an
// ideograph shows its width by where its glyph stands, measured from the
// middle of the ideograph's ink to the middle of the mark's, in cells
// (",", "?", "!", ":", ";" and "("; 12 to 16 px, after twelve
// ideographs, slight and full hinting):
// - AR PL UMing's bitmaps centre the full-width marks in their cells, 0.93
//   to 1.33 after, and set the half-width ones 0.58 to 0.81 after;
// - WenQuanYi Zen Hei Sharp's set their half-width marks 0.54 to 0.87
//   after, and their full-width ones 0.77 to 1.12 (its "，" 0.78 to 0.88,
//   nearer its cell's left than UMing's).
// So a mark closer than the nearest full-width one of either face is
// half-width, one further than the furthest half-width one full-width; in
// between (UMing's "?" and "(" among them) the reading stands. The
// full-width ")" stands as close as a half-width one, 0.70 to 0.92 in
// UMing's bitmaps, the tilde has a rule of its own, and the angle brackets,
// not measured, keep their reading.
constexpr float kMostHalfBitmapPlace = 0.72f;
constexpr float kLeastFullBitmapPlace = 0.9f;

// Whether mark characters[i] is half-width by where its glyph stands after
// the ideograph before it, in text drawn without antialiasing; none where
// that does not tell.
std::optional<bool> halfByBitmapPlace(const LineReading& line, std::size_t i,
                                      float pitch) {
  const std::vector<PlacedCharacter>& characters = line.characters;
  if (i == 0 || !isIdeograph(characters[i - 1].text) ||
      !line.ink.drawnWithoutAntialiasing()) {
    return std::nullopt;
  }
  const MarkForms* forms = formsOf(characters[i].text);
  if (forms->half == ")" || forms->half == "~" || forms->half == "<" ||
      forms->half == ">") {
    return std::nullopt;
  }
  // One run of ink: where the window holds more, the ideograph's last
  // stroke may be taken for part of the mark.
  const auto [from, to] = windowOf(characters, i, pitch);
  const std::optional<InkRun> glyph = ownGlyph(line, i, pitch);
  if (!glyph || inkRunsWithin(line.ink.columns(), from, to).size() != 1) {
    return std::nullopt;
  }
  const float place =
      (float(glyph->left + glyph->right + 1) / 2 -
       ideographCentre(characters, line.ink.columns(), i - 1, pitch)) /
      pitch;
  if (place <= kMostHalfBitmapPlace) return true;
  if (place >= kLeastFullBitmapPlace) return false;
  return std::nullopt;
}

bool isOpeningParenthesis(const std::string& text) {
  return text == "(" || text == "（";
}

bool isClosingParenthesis(const std::string& text) {
  return text == ")" || text == "）";
}

// After a Latin letter, the blank before a half-width mark's ink is at most
// 0.17 font sizes in Noto Sans CJK SC and WenQuanYi Micro Hei, and up to
// 0.33 in AR PL UMing CN (0.21 after "k", 0.29 after "r", 0.33 after "l"),
// a full-width mark's that the face centres in its cell 0.25 or more
// (WenQuanYi Micro Hei's "？" after "k" 0.25 to 0.29, "！" 0.42 to 0.44; 12
// to 16 px at scale 1 and 2, greyscale and subpixel, no and slight
// hinting). So a blank under 0.24 shows a half-width mark or a full-width
// one that its face sets at the cell's left (Noto Sans CJK SC's "？", 0 to
// 0.07), which looks the same; a wider one may be either, and the reading
// stands.
constexpr float kLeastCentredMarkGap = 0.24f;

// A question mark after an ideograph or a closing bracket, whatever
// follows it: at the line's end no ink after it shows its cell, and before
// a word space a half-width mark's cell may be as wide as a full-width
// one's. Faces that centre the full-width "？" in its cell (WenQuanYi
// Micro Hei) set its ink 0.25 or more of a cell after the ideograph's, the
// half-width "?" at most 0.25 (kLeastCentredMarkGap tells them apart). The
// others set "？" at the cell's left, as "?", and only its glyph tells it:
// the half-width one's ink is 0.33 to 0.44 of a cell wide (0.5 in some of
// AR PL UMing's bitmaps), the full-width one's 0.42 to 0.54 (AR PL UMing
// CN, Noto Sans CJK SC, WenQuanYi Micro Hei; 12 to 16 px at scale 1 and 2,
// greyscale and subpixel, no and slight hinting; on white: on a bubble's
// colour a faint edge column may drop out of the ink). Of the question
// marks after an ideograph in pictures drawn as the benchmark's tuning set
// draws them, close to it and under kMostHalfQuestionWidth, 53 were
// half-width and 2 full-width; wider, the reading stands. After a closing
// bracket or quotation mark, which stands at its cell's left, the blank
// before the mark tells nothing, and its width alone decides: there every
// full-width mark was at least 0.42 wide (13 in those pictures), and 9 of
// the 12 half-width ones narrower than kMostHalfQuestionWidth.
constexpr float kMostHalfQuestionWidth = 0.41f;
// In text drawn without antialiasing (AR PL UMing's bitmaps) no blended
// edge widens the glyphs: the half-width mark is 5 columns wide at 12 px
// and 6 from 13 to 16 px (0.38 to 0.46 of a cell), the full-width one 6 to
// 8 (0.46 to 0.53); at 13 px the two are as wide, and the reading stands.
constexpr float kMostHalfTwoToneQuestionWidth = 0.45f;
// A question mark whose ink is at most this share of the ideographs' height
// (ideographsSpan) is short, as AR PL UMing's half-width one is: 0.64 to
// 0.73 antialiased, where its full-width one is 0.81 to 0.91; Noto Sans
// CJK SC's full-width one is 0.75 to 0.87 (12 to 16 px at scale 1 and 2,
// greyscale and subpixel, every hinting). WenQuanYi Micro Hei's full-width
// one may be as short, 0.71 at some sizes, but it is centred in its cell,
// which the blank before it shows (kLeastCentredMarkGap). A short mark is
// half-width up to kMostHalfShortQuestionWidth: AR PL UMing's half-width
// one is 0.33 to 0.43 of a cell wide, its full-width one 0.42 to 0.54.
constexpr float kMostHalfQuestionHeight = 0.74f;
constexpr float kMostHalfShortQuestionWidth = 0.45f;

// Whether question mark glyph `glyph` is short (kMostHalfQuestionHeight).
bool isShortQuestion(const LineReading& line, const InkRun& glyph) {
  const std::optional<InkRows> span = ideographsSpan(line);
  const std::optional<InkRows> rows = line.ink.extent(glyph);
  if (!span || !rows) return false;
  return float(rows->bottom - rows->top + 1) <=
         kMostHalfQuestionHeight * float(span->bottom - span->top + 1);
}

// The full-width closing brackets and quotation marks, drawn at the left
// of their cells.
bool isClosingBracket(const std::string& text) {
  static constexpr std::array<std::string_view, 9> kClosing = {
      "》", "」", "』", "】", "）", "〉", "〕", "”", "’"};
  return std::find(kClosing.begin(), kClosing.end(), text) != kClosing.end();
}

// Whether question mark characters[i] is the half-width one by its glyph:
// narrow, and close to the ideograph before it, or after a closing
// bracket.
bool isNarrowQuestionAfterChinese(const LineReading& line, std::size_t i,
                                  float pitch) {
  const std::vector<PlacedCharacter>& characters = line.characters;
  if (i == 0) return false;
  const bool afterIdeograph = isIdeograph(characters[i - 1].text);
  if (!afterIdeograph && !isClosingBracket(characters[i - 1].text)) {
    return false;
  }
  const std::optional<InkRun> glyph = ownGlyph(line, i, pitch);
  if (!glyph) return false;
  float most = kMostHalfQuestionWidth;
  if (line.ink.drawnWithoutAntialiasing()) {
    most = kMostHalfTwoToneQuestionWidth;
  } else if (afterIdeograph && isShortQuestion(line, *glyph)) {
    most = kMostHalfShortQuestionWidth;
  }
  if (float(glyph->width()) >= most * pitch) return false;
  if (!afterIdeograph) return true;
  const std::optional<int> gap = blankBefore(line.ink.columns(), *glyph);
  return gap && float(*gap) < kLeastCentredMarkGap * pitch;
}

// Whether mark characters[i] follows English text: a Latin word right
// before it, word spaces, and another Latin word.
bool followsEnglish(const std::vector<PlacedCharacter>& characters,
                    std::size_t i) {
  std::size_t at = i;
  const auto skipWord = [&] {
    const std::size_t wordEnd = at;
    while (at > 0 && isLatinWordCharacter(characters[at - 1].text)) --at;
    return at < wordEnd;
  };
  if (!skipWord()) return false;
  const std::size_t wordStart = at;
  while (at > 0 && characters[at - 1].text == " ") --at;
  return at < wordStart && skipWord();
}

// The marks that end the line after English text, with only marks after
// the first up to the line's end. No opening parenthesis counts, nor a
// closing one on a line that holds an opening one, which it may close and
// whose form it takes; on a line without one, a closing parenthesis (an
// emoticon's, as in ":)") counts. Their first and one past their last
// index; none where the line does not end so.
std::optional<std::pair<std::size_t, std::size_t>> marksAfterEnglish(
    const std::vector<PlacedCharacter>& characters) {
  std::size_t end = characters.size();
  while (end > 0 && characters[end - 1].text == " ") --end;
  const bool opened = std::any_of(
      characters.begin(), characters.end(),
      [](const PlacedCharacter& c) { return isOpeningParenthesis(c.text); });
  std::size_t first = end;
  while (first > 0 && formsOf(characters[first - 1].text) &&
         !isOpeningParenthesis(characters[first - 1].text) &&
         !(opened && isClosingParenthesis(characters[first - 1].text))) {
    --first;
  }
  if (first == end || !followsEnglish(characters, first)) return std::nullopt;
  return std::pair{first, end};
}

// Whether the ink of mark characters[i] stands close to the letter before
// it, as a half-width mark's does: it shares a run of ink with the letter
// (subpixel fringes join them), or its own glyph stands after a blank
// narrower than a centred full-width mark's. False where neither shows.
bool standsCloseToLetter(const LineReading& line, std::size_t i, float unit) {
  const std::vector<PlacedCharacter>& characters = line.characters;
  const std::vector<bool>& ink = line.ink.columns();
  // Ink the mark shares with the letter before it (subpixel fringes join
  // them) stands no blank apart from it.
  const auto run =
      inkRunNear(ink, characters[i].center, int(std::ceil(kReach * unit)));
  if (run && float(run->left) <= characters[i - 1].center &&
      float(run->right) >= characters[i - 1].center) {
    return true;
  }
  const std::optional<InkRun> glyph = ownGlyph(line, i, unit);
  if (!glyph) return false;
  const std::optional<int> gap = blankBefore(ink, *glyph);
  return gap && float(*gap) < kLeastCentredMarkGap * unit;
}

// After a letter, a half-width mark's blank reaches 0.37 of a cell (AR PL
// UMing's after "I" and "l", with subpixel fringes; measured over the marks
// that end a line after English text in the benchmark's exploration
// pictures), and WenQuanYi Micro Hei sets its centred "！" 0.42 to 0.44
// after the letter (kLeastCentredMarkGap): a wider blank shows a
// full-width mark.
constexpr float kLeastSurelyCentredMarkGap = 0.4f;

// Whether the ink of mark characters[i] stands as far from the letter
// before it as only a full-width mark centred in its cell does.
bool standsFarFromLetter(const LineReading& line, std::size_t i, float unit) {
  const std::optional<InkRun> glyph = ownGlyph(line, i, unit);
  if (!glyph) return false;
  const std::optional<int> gap = blankBefore(line.ink.columns(), *glyph);
  return gap && float(*gap) >= kLeastSurelyCentredMarkGap * unit;
}

// Marks ending the line after English text are half-width, as writers
// punctuate English (the rule between two Latin words, carried to the
// line's end, where no ink after a mark shows its cell; all 134 such marks
// in the exploration pictures were), unless the blank before the first one
// is wider than any half-width mark's. A centred full-width mark nearer
// to the letter (WenQuanYi Micro Hei's "？", 0.25 to 0.29) looks like
// AR PL UMing's half-width one (0.29 to 0.33 after "r" and "l"), and there
// the writers' habit decides.
void settleMarksAfterEnglish(LineReading& line, float unit) {
  std::vector<PlacedCharacter>& characters = line.characters;
  const auto marks = marksAfterEnglish(characters);
  if (!marks || standsFarFromLetter(line, marks->first, unit)) return;
  for (std::size_t i = marks->first; i < marks->second; ++i) {
    characters[i].text = formsOf(characters[i].text)->half;
  }
}

// The two parentheses of a pair are of one width: writers do not switch
// forms inside a pair. A parenthesis at the line's end, with nothing on its
// outer side to show its cell, takes the form of the one it pairs with.
void matchParenthesisPairs(std::vector<PlacedCharacter>& characters) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (isOpeningParenthesis(characters[i].text)) {
      open.push_back(i);
      continue;
    }
    if (!isClosingParenthesis(characters[i].text) || open.empty()) continue;
    const std::size_t opening = open.back();
    open.pop_back();
    const bool openingFull = characters[opening].text == "（";
    const bool closingFull = characters[i].text == "）";
    if (openingFull == closingFull) continue;
    const bool openingAtEnd = atLineEnd(characters, opening, -1);
    const bool closingAtEnd = atLineEnd(characters, i, 1);
    if (closingAtEnd && !openingAtEnd) {
      characters[i].text = openingFull ? "）" : ")";
    } else if (openingAtEnd && !closingAtEnd) {
      characters[opening].text = closingFull ? "（" : "(";
    }
  }
}

}  // namespace

void settleMarkWidths(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  if (std::none_of(characters.begin(), characters.end(),
                   [](const PlacedCharacter& c) {
                     return formsOf(c.text) || c.text == "¥" || c.text == "￥";
                   })) {
    return;
  }
  // 0 where the line does not show its cell.
  const float pitch =
      line.ink.empty()
          ? 0.0f
          : cellPitch(characters, line.ink.columns()).value_or(0.0f);
  // Where word spaces are half a cell wide, a full cell does not tell:
  // measured on the first mark that needs it, as marks change no spaces.
  std::optional<bool> wideWordSpaces;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const MarkForms* forms = formsOf(characters[i].text);
    if (forms == nullptr) continue;
    // 0 where the mark's cell does not show.
    const float cell =
        pitch > 0 ? drawnCell(line, i, pitch).value_or(0.0f) : 0.0f;
    const bool betweenLatin =
        isLatinWordCharacter(nearestBeside(characters, i, -1)) &&
        isLatinWordCharacter(nearestBeside(characters, i, 1));
    const bool narrowCell = cell > 0 && cell <= kMostHalfCell;
    bool fullCell = cell >= kLeastFullCell;
    // After English text, a mark whose full cell does not tell is
    // half-width unless it stands as far from the letter before it as a
    // centred full-width mark (parentheses aside, which take their pair's
    // form).
    bool halfAfterEnglish = false;
    if (fullCell && (betweenLatin || followsEnglish(characters, i))) {
      if (!wideWordSpaces) wideWordSpaces = hasWideWordSpaces(line, pitch);
      fullCell = !*wideWordSpaces;
      halfAfterEnglish = !betweenLatin && *wideWordSpaces &&
                         forms->half != "(" && forms->half != ")" &&
                         standsCloseToLetter(line, i, pitch);
    }
    if (narrowCell || (betweenLatin && !fullCell) || halfAfterEnglish) {
      characters[i].text = forms->half;
    } else if (const auto half = pitch > 0 ? halfByBitmapPlace(line, i, pitch)
                                           : std::nullopt) {
      characters[i].text = *half ? forms->half : forms->full;
    } else if (pitch > 0 && forms->half == "~") {
      if (const auto form = tildeAfterIdeograph(line, i, pitch)) {
        characters[i].text = *form;
      }
    } else if (pitch > 0 && forms->half == "?" &&
               isNarrowQuestionAfterChinese(line, i, pitch)) {
      characters[i].text = forms->half;
    }
  }
  matchParenthesisPairs(characters);
  if (!line.ink.empty()) settleYenSigns(line);
  // Two marks side by side ("!!", "？！", ",,") show their width by how far
  // apart their glyphs stand, wherever they are on the line: a font size
  // for full-width marks, each in a cell, half of one or less for
  // half-width ones.
  const float unit = pitch > 0 ? pitch : line.fontSize;
  if (line.ink.empty() || unit <= 0) return;
  settleMarksAfterEnglish(line, unit);
  for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
    const MarkForms* first = formsOf(characters[i].text);
    const MarkForms* second = formsOf(characters[i + 1].text);
    if (first == nullptr || second == nullptr) continue;
    const std::optional<InkRun> left = ownGlyph(line, i, unit);
    const std::optional<InkRun> right = ownGlyph(line, i + 1, unit);
    if (!left || !right || left->right >= right->left) continue;
    const float apart =
        float(right->left + right->right - left->left - left->right) / 2 / unit;
    if (apart <= kMostHalfPair) {
      characters[i].text = first->half;
      characters[i + 1].text = second->half;
    } else if (apart >= kLeastFullPair) {
      characters[i].text = first->full;
      characters[i + 1].text = second->full;
    }
  }
}

}  // namespace ppocr
