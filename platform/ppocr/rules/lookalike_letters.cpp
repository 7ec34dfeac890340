#include "platform/ppocr/rules/lookalike_letters.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ppocr/rules/character_kinds.h"
#include "platform/ppocr/rules/word_spaces.h"

namespace ppocr {
namespace {

// An upright stroke the model gave one of the other two strokes at least
// this probability on is one it could not tell: its neighbours decide.
// Measured on AR PL UMing CN at 13 to 16 px: unhinted, where "l" and "1"
// draw nearly alike, the model gave the other one 0.01 to 0.48 either way;
// from the face's bitmaps mostly under 0.1, but up to 0.35 on some "1"s
// beside letters ("user1", "win11"), which this rule then reads as "l".
constexpr float kDoubtfulStroke = 0.2f;

// A word's edge: the line's end, a space or a mark.
bool isWordEdge(const std::string& text) {
  return text.empty() || (!isLatinWordCharacter(text) && !isIdeograph(text));
}

// The upright strokes the model confuses.
bool isStroke(const std::string& text) {
  return text == "I" || text == "l" || text == "1";
}

// Passes of settling by neighbours at most: each settles by what the one
// before settled, and a row of strokes settles from its ends inwards, a
// stroke or two a pass.
constexpr int kMostPasses = 4;

// A decimal point or a thousands separator.
bool isPoint(const std::string& text) { return text == "." || text == ","; }

// Whether the model all but read a word space after characters[i], where
// the text joined puts one back: a word ends there ("UI report" read as
// "UIreport").
bool wordSpaceAfter(const std::vector<PlacedCharacter>& characters,
                    std::size_t i) {
  return i + 1 < characters.size() &&
         characters[i + 1].spaceBefore >= kSpaceLikely;
}

}  // namespace

void settleLookalikeLetters(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  const std::string none;
  // One pass over the characters, each settled by its neighbours.
  auto settleByNeighbours = [&] {
    for (std::size_t i = 0; i < characters.size(); ++i) {
      std::string& text = characters[i].text;
      const std::string& before = i > 0 ? characters[i - 1].text : none;
      const std::string& after =
          i + 1 < characters.size() ? characters[i + 1].text : none;
      const bool letterBeside = isSmall(before) || isSmall(after) ||
                                isCapital(before) || isCapital(after);
      // A decimal point or separator with a digit past it ("V1.23", "2.1")
      // makes a stroke a digit of that number, letters or not; a decimal
      // point makes a ring one ("v0.6"; after a comma, "44, or" is a word).
      auto inNumberPast = [&](auto isMark) {
        return (isMark(after) && i + 2 < characters.size() &&
                isDigit(characters[i + 2].text)) ||
               (isMark(before) && i >= 2 && isDigit(characters[i - 2].text));
      };
      const bool inNumber = inNumberPast(isPoint);
      if (text == "0" || text == "O" || text == "o") {
        if (inNumberPast([](const std::string& mark) { return mark == "."; })) {
          text = "0";
        } else if (isDigit(before) || isDigit(after)) {
          if (!letterBeside) text = "0";
        } else if (letterBeside) {
          // A "0" becomes the letter, in the case of the letter after it, else
          // of the one before; an "O" or "o" keeps its case.
          if (text == "0") {
            const std::string& beside =
                isSmall(after) || isCapital(after) ? after : before;
            text = isSmall(beside) ? "o" : "O";
          }
        }
        continue;
      }
      if (!isStroke(text)) continue;
      if (inNumber) {
        text = "1";
        continue;
      }
      if (isDigit(before) || isDigit(after)) {
        // Among digits, unless letters of a word stand on the other side.
        if (!letterBeside) text = "1";
      } else if (isSmall(after) &&
                 (isSmall(before) ||
                  (isCapital(before) && !wordSpaceAfter(characters, i)))) {
        // Within a word: "I" stands before a small letter only at a word's
        // start ("It"), "1" only in codes; after a capital it is "Fl", "Cl".
        text = "l";
      } else if ((isCapital(before) || isCapital(after)) && !isSmall(before) &&
                 !isSmall(after)) {
        text = "I";
      }
    }
    // Two or more small strokes side by side with no letter or digit beside
    // them are a number ("ll files" for "11 files"): no word is made of "l"
    // alone.
    for (std::size_t first = 0; first < characters.size();) {
      std::size_t end = first;
      while (end < characters.size() &&
             (characters[end].text == "l" || characters[end].text == "1")) {
        ++end;
      }
      const bool letterBeside =
          (first > 0 && isLatinWordCharacter(characters[first - 1].text)) ||
          (end < characters.size() &&
           isLatinWordCharacter(characters[end].text));
      if (end - first >= 2 && !letterBeside) {
        for (std::size_t i = first; i < end; ++i) characters[i].text = "1";
      }
      first = std::max(end, first + 1);
    }
  };
  // A stroke settled may settle the one beside it ("vl.l1.73": the second
  // becomes a digit among digits, and then the first a digit of the
  // number), so passes run until none changes, kMostPasses at most.
  for (int pass = 0; pass < kMostPasses; ++pass) {
    std::vector<std::string> before;
    for (const PlacedCharacter& character : characters) {
      before.push_back(character.text);
    }
    settleByNeighbours();
    if (std::equal(before.begin(), before.end(), characters.begin(),
                   [](const std::string& text, const PlacedCharacter& now) {
                     return text == now.text;
                   })) {
      break;
    }
  }
  // Strokes the model could not tell, one or several side by side, at the
  // edge of a word of small letters ("tel1", "se11", "1ike") are the
  // letter.
  for (std::size_t first = 0; first < characters.size();) {
    std::size_t end = first;
    while (end < characters.size() && isStroke(characters[end].text) &&
           characters[end].otherStrokes >= kDoubtfulStroke) {
      ++end;
    }
    if (end == first) {
      ++first;
      continue;
    }
    const std::string& before = first > 0 ? characters[first - 1].text : none;
    const std::string& after =
        end < characters.size() ? characters[end].text : none;
    // A point with a digit past it is no word's edge: the strokes are
    // digits of a number ("v1.8"), as settled above.
    const bool numberAfter = end + 1 < characters.size() && isPoint(after) &&
                             isDigit(characters[end + 1].text);
    const bool numberBefore =
        first >= 2 && isPoint(before) && isDigit(characters[first - 2].text);
    if ((isSmall(before) && isWordEdge(after) && !numberAfter) ||
        (isWordEdge(before) && isSmall(after) && !numberBefore)) {
      for (std::size_t i = first; i < end; ++i) characters[i].text = "l";
    }
    first = end;
  }
}

}  // namespace ppocr
