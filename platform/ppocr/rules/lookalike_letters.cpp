#include "platform/ppocr/rules/lookalike_letters.h"

#include <string>

#include "platform/ppocr/rules/character_kinds.h"

namespace ppocr {

void settleLookalikeLetters(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  const std::string none;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    std::string& text = characters[i].text;
    const std::string& before = i > 0 ? characters[i - 1].text : none;
    const std::string& after =
        i + 1 < characters.size() ? characters[i + 1].text : none;
    const bool letterBeside = isSmall(before) || isSmall(after) ||
                              isCapital(before) || isCapital(after);
    if (text == "0" || text == "O" || text == "o") {
      if (isDigit(before) || isDigit(after)) {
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
    if (text != "I" && text != "l" && text != "1") continue;
    // A decimal point or separator with a digit past it ("V1.23", "2.1")
    // makes the stroke a digit of that number, letters or not.
    auto isPoint = [](const std::string& mark) {
      return mark == "." || mark == ",";
    };
    if ((isPoint(after) && i + 2 < characters.size() &&
         isDigit(characters[i + 2].text)) ||
        (isPoint(before) && i >= 2 && isDigit(characters[i - 2].text))) {
      text = "1";
      continue;
    }
    if (isDigit(before) || isDigit(after)) {
      // Among digits, unless letters of a word stand on the other side.
      if (!isSmall(before) && !isSmall(after) && !isCapital(before) &&
          !isCapital(after)) {
        text = "1";
      }
    } else if (isSmall(before) && isSmall(after)) {
      text = "l";
    } else if ((isCapital(before) || isCapital(after)) && !isSmall(before) &&
               !isSmall(after)) {
      text = "I";
    }
  }
}

}  // namespace ppocr
