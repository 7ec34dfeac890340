#include "platform/ppocr/rules/ideograph_strokes.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/ppocr/rules/cell_pitch.h"
#include "platform/ppocr/rules/character_kinds.h"

namespace ppocr {
namespace {

bool isUprightStroke(const std::string& text) {
  return text == "I" || text == "l" || text == "1" || text == "|";
}

}  // namespace

void dropStrokesOfIdeographs(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  if (line.ink.empty() || line.fontSize <= 0) return;
  const std::vector<bool>& ink = line.ink.columns();
  for (std::size_t i = 2; i < characters.size(); ++i) {
    if (!isUprightStroke(characters[i].text) ||
        !isIdeograph(characters[i - 1].text) ||
        !isIdeograph(characters[i - 2].text)) {
      continue;
    }
    const auto stroke = inkRunNear(ink, characters[i].center,
                                   int(std::ceil(kReach * line.fontSize)));
    if (!stroke || float(stroke->left) <= characters[i - 1].center) continue;
    // The cells measured as if the stroke were the ideograph's: read as a
    // letter, it would cut the ideograph's ink short and the pitch with it.
    std::vector<PlacedCharacter> without = characters;
    without.erase(without.begin() + std::ptrdiff_t(i));
    const std::optional<float> pitch = cellPitch(without, ink);
    if (!pitch) continue;
    // The end of the ideograph's cell: a cell and a half after the middle
    // of the one before it.
    const float cellEnd =
        ideographCentre(without, ink, i - 2, *pitch) + 1.5f * *pitch;
    if (float(stroke->right + 1) <= cellEnd) {
      characters = std::move(without);
      --i;
    }
  }
}

}  // namespace ppocr
