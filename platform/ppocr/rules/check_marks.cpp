#include "platform/ppocr/rules/check_marks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ppocr {
namespace {

constexpr const char* kCheckMark = "✔";
// The check mark's ink, in font sizes: 0.55 to 0.6 high (the square root
// sign 1.0); about as wide as high (1.0 to 1.15 times; "v" 0.86 to 1.0).
// Lower than this it is a dot or a comma.
constexpr float kMaxHeight = 0.75f;
constexpr float kMinHeight = 0.35f;
constexpr float kMinWidthToHeight = 0.95f;
constexpr float kMaxWidth = 0.9f;
// Its short left stroke begins about half its height below its top (0.43
// to 0.55), where both arms of a "v" reach the top.
constexpr float kLeftStrokeDrop = 0.3f;

bool looksLikeCheckMark(const LineInk& ink, const InkRun& run, float fontSize) {
  const std::optional<InkRows> extent = ink.extent(run);
  if (!extent) return false;
  const float height = float(extent->bottom - extent->top + 1);
  const float width = float(run.width());
  const float drop = float(ink.rows()[run.left].top - extent->top);
  return height <= kMaxHeight * fontSize && height >= kMinHeight * fontSize &&
         width >= kMinWidthToHeight * height && width <= kMaxWidth * fontSize &&
         drop >= kLeftStrokeDrop * height;
}

}  // namespace

void settleCheckMarks(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  const float fontSize = line.fontSize;
  if (line.ink.empty() || fontSize <= 0 || characters.empty()) {
    return;
  }
  const std::vector<bool>& ink = line.ink.columns();
  auto shared = [&](const InkRun& run, std::size_t self) {
    return placedOnByOther(characters, self, run.left, run.right, fontSize);
  };
  for (std::size_t i = 0; i < characters.size(); ++i) {
    PlacedCharacter& character = characters[i];
    if (character.text != "√" && character.text != "v" &&
        character.text != "V" && character.text != "～" &&
        character.text != "~") {
      continue;
    }
    const auto run =
        inkRunNear(ink, character.center, int(std::ceil(kReach * fontSize)));
    if (!run || shared(*run, i)) continue;
    if (looksLikeCheckMark(line.ink, *run, fontSize)) {
      character.text = kCheckMark;
    }
  }
  // The line's last run of ink, when no character was read on it.
  auto last = std::find(ink.rbegin(), ink.rend(), true);
  if (last == ink.rend()) {
    return;
  }
  const auto run =
      inkRunNear(ink, float(std::distance(last, ink.rend()) - 1), 0);
  if (!run || shared(*run, characters.size()) ||
      characters.back().center > float(run->left)) {
    return;
  }
  if (looksLikeCheckMark(line.ink, *run, fontSize)) {
    characters.push_back(
        {kCheckMark, float(run->left + run->right) / 2.0f, 0.0f});
  }
}

}  // namespace ppocr
