#include "platform/ppocr/rules/ideograph_span.h"

#include <algorithm>
#include <cmath>

#include "platform/ppocr/rules/character_kinds.h"

namespace ppocr {
namespace {

// An ideograph's ink is at most this many font sizes wide.
constexpr float kWidestIdeograph = 1.15f;

}  // namespace

std::optional<InkRows> ideographsSpan(const LineReading& line) {
  std::optional<InkRows> span;
  const int reach = int(std::ceil(kReach * line.fontSize));
  for (const PlacedCharacter& character : line.characters) {
    if (!isIdeograph(character.text) || character.text == "一") continue;
    const auto run = inkRunNear(line.ink.columns(), character.center, reach);
    if (!run || float(run->width()) > kWidestIdeograph * line.fontSize) {
      continue;
    }
    const std::optional<InkRows> rows = line.ink.extent(*run);
    if (!rows) continue;
    if (!span) {
      span = rows;
    } else {
      span->top = std::min(span->top, rows->top);
      span->bottom = std::max(span->bottom, rows->bottom);
    }
  }
  return span;
}

}  // namespace ppocr
