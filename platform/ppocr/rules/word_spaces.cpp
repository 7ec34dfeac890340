#include "platform/ppocr/rules/word_spaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ppocr/rules/character_kinds.h"
#include "platform/ppocr/rules/median.h"

namespace ppocr {
namespace {

// Above this, a wide enough blank gap in the ink makes it a space too.
constexpr float kSpacePossible = 0.001f;
// Between an ideograph and a Latin character, the glyphs' own margins make
// the ink useless; only the model's probability counts.
constexpr float kMixedSpaceLikely = 0.005f;
// Blank gaps between letters this share of the box height wide can be word
// spaces.
constexpr float kWordGap = 0.2f;
// Where the model read word spaces between Latin characters, a blank at
// which it all but missed one must be at least this share of theirs (their
// median):
// AR PL UMing's bitmaps leave 4 to 5 blank columns between the letters of
// "ll" at 13 to 16 px, a quarter of the box height, and 8 to 12 at word
// spaces; Noto Sans CJK SC and WenQuanYi Micro Hei leave 1 or 2 between
// letters and 3 to 6 at word spaces.
constexpr float kShareOfWordBlank = 0.6f;
// A blank between two Chinese characters at least this many font sizes
// wide is where a picture was painted over (an emoji is drawn a font size
// wide or more, and its neighbours' side bearings add to that); a space
// typed between them leaves 0.25 to 0.5 of a font size and the bearings,
// at most about 0.7.
constexpr float kPictureGap = 0.9f;
// Where the line shows its word spaces and a blank is far narrower than
// theirs (under kShareOfWordBlank of them), the model's probability must
// be at least this for a space there: it gave 0.16 to the blank inside
// "should" in AR PL UMing's bitmaps at 13 px, 4 blank columns against 11
// at the line's word spaces. Set on the benchmark's exploration pictures:
// there it leaves 24 % fewer spaces put in and 2 % more left out (at 0.5,
// a few more left out still). Inside a token (goesOnInToken), where the
// blank after the mark is its own margin, it takes as much: there the
// model gave 0.02 to 0.2 to blanks in "http://", "v1.12" and "qq.com".
constexpr float kSpaceDespiteInk = 0.3f;

bool isLatin(const std::string& text) {
  return text.size() == 1 && text[0] > ' ' && text[0] <= '~';
}

// Narrow marks, whose glyphs leave much of their advance blank: in a face
// whose Latin glyphs are all as wide as each other, the blank beside them
// is their own margin, as wide as the one a word space needs where the
// line shows none of its own (kWordGap): AR PL UMing's "V6.37" leaves 3 to
// 5 blank columns beside its point at 12 to 16 px, about a fifth of the
// box height, against 6 to 9 at its word spaces. Beside them only the
// model's probability counts.
bool isNarrowMark(const std::string& text) {
  return text.size() == 1 &&
         std::string_view(".,:;!'`|").find(text[0]) != std::string_view::npos;
}

// Whether the mark characters[i - 1] goes on inside a token into
// characters[i], where no word space stands: a point after a letter or a
// digit and before a small letter or a digit ("www.example", "v1.12"; not
// a row of dots, "well... maybe"), or a colon between two digits ("18:30";
// not "Time: 10") or before a slash ("http://").
bool goesOnInToken(const std::vector<PlacedCharacter>& characters,
                   std::size_t i) {
  const std::string& mark = characters[i - 1].text;
  const std::string& after = characters[i].text;
  if (i < 2) return false;
  const std::string& first = characters[i - 2].text;
  if (mark == ":") {
    return after == "/" || (isDigit(first) && isDigit(after));
  }
  return mark == "." && isLatinWordCharacter(first) &&
         (isDigit(after) || isSmall(after));
}

// The longest run of columns without ink strictly between two x positions.
int longestGap(const std::vector<bool>& ink, float from, float to) {
  const int first = std::clamp(int(std::ceil(from)), 0, int(ink.size()));
  const int last = std::clamp(int(std::floor(to)), 0, int(ink.size()));
  int longest = 0;
  int run = 0;
  for (int x = first; x < last; ++x) {
    run = ink[x] ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// The median blank at the word spaces the model read between Latin
// characters; 0 where it read none.
float wordBlank(const std::vector<PlacedCharacter>& characters,
                const std::vector<bool>& ink) {
  std::vector<int> blanks;
  for (std::size_t i = 1; i + 1 < characters.size(); ++i) {
    if (characters[i].text == " " && isLatin(characters[i - 1].text) &&
        isLatin(characters[i + 1].text)) {
      blanks.push_back(
          longestGap(ink, characters[i - 1].center, characters[i + 1].center));
    }
  }
  if (blanks.empty()) return 0;
  return float(upperMedian(std::move(blanks)));
}

}  // namespace

void joinWithWordSpaces(LineReading& line) {
  const std::vector<PlacedCharacter>& characters = line.characters;
  const std::vector<bool>& ink = line.ink.columns();
  const float lineWordBlank = wordBlank(characters, ink);
  const float minGap =
      std::max(line.boxHeight * kWordGap, kShareOfWordBlank * lineWordBlank);
  std::string text;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (characters[i].text == " " && i > 0 && i + 1 < characters.size() &&
        isChinese(characters[i - 1].text) &&
        isChinese(characters[i + 1].text) &&
        float(longestGap(ink, characters[i - 1].center,
                         characters[i + 1].center)) >=
            kPictureGap * line.fontSize) {
      continue;
    }
    if (i > 0) {
      const PlacedCharacter& before = characters[i - 1];
      const PlacedCharacter& after = characters[i];
      // Full stops side by side are a row of dots ("..."), which holds no
      // word space: AR PL UMing sets its full stops half a font size apart.
      const bool dots = before.text == "." && after.text == ".";
      const bool latinPair =
          isLatin(before.text) && isLatin(after.text) && !dots;
      const bool mixedPair =
          (isLatin(before.text) && isIdeograph(after.text)) ||
          (isIdeograph(before.text) && isLatin(after.text));
      const bool inkTells =
          !isNarrowMark(before.text) && !isNarrowMark(after.text);
      const int gap =
          latinPair ? longestGap(ink, before.center, after.center) : 0;
      const bool inkDenies =
          lineWordBlank > 0 && float(gap) < kShareOfWordBlank * lineWordBlank;
      if ((latinPair && ((after.spaceBefore >= kSpaceLikely &&
                          ((!inkDenies && !goesOnInToken(characters, i)) ||
                           after.spaceBefore >= kSpaceDespiteInk)) ||
                         (inkTells && after.spaceBefore >= kSpacePossible &&
                          float(gap) >= minGap))) ||
          (mixedPair && after.spaceBefore >= kMixedSpaceLikely)) {
        text += ' ';
      }
    }
    text += characters[i].text;
  }
  line.text = std::move(text);
}

}  // namespace ppocr
