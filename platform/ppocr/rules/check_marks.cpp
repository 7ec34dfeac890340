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

// The square root sign "√" as a check mark, in font sizes: 0.81 to 1.03
// high (AR PL UMing CN, Noto Sans CJK SC, WenQuanYi Micro Hei, 12 to 32
// px), 0.67 to 1.18 times as wide as high, its short left stroke beginning
// 0.4 to 0.82 of its height below its top and its long right one reaching
// the top. Narrower than kLeastRootWidth a "J" can look alike (its hook
// starts low, its stem reaches the top; 0.25 to 0.73 times as wide).
constexpr float kLeastRootHeight = 0.76f;
constexpr float kMostRootHeight = 1.3f;
constexpr float kLeastRootWidth = 0.75f;
constexpr float kLeastRootDrop = 0.35f;
constexpr float kMostRootRightDrop = 0.1f;

// The heavy check mark's strokes are thicker than the text's, the square
// root sign's as thick: the median run of ink along a row is 1.25 to 3.0
// times the text's for "✔" (WenQuanYi Micro Hei's own, which is as tall as
// "√", and the fallback's in Noto Sans CJK SC and AR PL UMing CN), 0.5 to
// 1.0 for "√" (12 to 16 px at scale 1 and 2, greyscale and subpixel, every
// hinting).
constexpr float kLeastHeavyWeight = 1.15f;

// What a mark's shape is told by: its ink's height and width, and how far
// below its top its leftmost and rightmost columns' ink begins.
struct MarkShape {
  float height = 0;
  float width = 0;
  float leftDrop = 0;
  float rightDrop = 0;
};

std::optional<MarkShape> shapeOf(const LineInk& ink, const InkRun& run) {
  const std::optional<InkRows> extent = ink.extent(run);
  if (!extent) return std::nullopt;
  return MarkShape{float(extent->bottom - extent->top + 1), float(run.width()),
                   float(ink.rows()[run.left].top - extent->top),
                   float(ink.rows()[run.right].top - extent->top)};
}

bool looksLikeRoot(const MarkShape& mark, float fontSize) {
  return mark.height >= kLeastRootHeight * fontSize &&
         mark.height <= kMostRootHeight * fontSize &&
         mark.width >= kLeastRootWidth * mark.height &&
         mark.leftDrop >= kLeastRootDrop * mark.height &&
         mark.rightDrop <= kMostRootRightDrop * mark.height;
}

bool looksLikeCheckMark(const MarkShape& mark, float fontSize) {
  return mark.height <= kMaxHeight * fontSize &&
         mark.height >= kMinHeight * fontSize &&
         mark.width >= kMinWidthToHeight * mark.height &&
         mark.width <= kMaxWidth * fontSize &&
         mark.leftDrop >= kLeftStrokeDrop * mark.height;
}

// Whether the strokes of the mark over `run` are heavy against the text's
// beside it (see kLeastHeavyWeight): the text before it, or after it where
// it begins the line.
bool isHeavy(const LineInk& ink, const InkRun& run) {
  const std::optional<float> mark = ink.strokeThickness(run.left, run.right);
  std::optional<float> text = ink.strokeThickness(0, run.left - 1);
  if (!text) text = ink.strokeThickness(run.right + 1, ink.width() - 1);
  return mark && text && *mark >= kLeastHeavyWeight * *text;
}

// Whether the ink over `run` is two slashes run together ("//", which the
// model may read as one): they have a root's outline too, but across the
// top third of their height every row of a square root sign crosses one
// stroke, the long one (or its bar), and a row of two slashes crosses both
// (AR PL UMing CN, Noto Sans CJK SC, WenQuanYi Micro Hei; 12 to 16 px at
// scale 1 and 2, greyscale and subpixel, no and slight hinting: 40 of 40
// ways each).
bool isDoubleSlash(const LineInk& ink, const InkRun& run) {
  const std::optional<InkRows> extent = ink.extent(run);
  if (!extent) return false;
  const int third = std::max(1, (extent->bottom - extent->top + 1) / 3);
  for (int y = extent->top; y < extent->top + third; ++y) {
    if (ink.strokesAcross(y, run) >= 2) return true;
  }
  return false;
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
        character.text != "V" && character.text != "/" &&
        character.text != "～" && character.text != "~") {
      continue;
    }
    const auto run = ownInkRun(line, i);
    if (!run) continue;
    const std::optional<MarkShape> mark = shapeOf(line.ink, *run);
    if (!mark) continue;
    if (looksLikeCheckMark(*mark, fontSize)) {
      character.text = kCheckMark;
    } else if (looksLikeRoot(*mark, fontSize) &&
               (character.text != "/" || !isDoubleSlash(line.ink, *run))) {
      character.text = isHeavy(line.ink, *run) ? kCheckMark : "√";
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
  const std::optional<MarkShape> mark = shapeOf(line.ink, *run);
  if (!mark) return;
  const float center = float(run->left + run->right) / 2.0f;
  if (looksLikeCheckMark(*mark, fontSize)) {
    characters.push_back({kCheckMark, center, 0.0f});
  } else if (looksLikeRoot(*mark, fontSize)) {
    characters.push_back(
        {isHeavy(line.ink, *run) ? kCheckMark : "√", center, 0.0f});
  }
}

}  // namespace ppocr
