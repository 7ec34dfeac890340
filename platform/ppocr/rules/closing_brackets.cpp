#include "platform/ppocr/rules/closing_brackets.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/ppocr/rules/ideograph_span.h"

namespace ppocr {
namespace {

// Between a comma's height and a closing bracket's, as shares of the
// ideographs' height.
constexpr float kLeastBracketHeight = 0.44f;

// A closing corner bracket drawn short (WenQuanYi Micro Hei's, 0.43 of the
// ideographs' height at 14 px) still shows its corner: its rightmost
// column's ink runs from its top to its foot, its leftmost only along the
// foot, where a full stop's ring is short at both sides and a comma's
// right side is its dot, high. Such ink at least this share of the
// ideographs' height is the bracket.
constexpr float kLeastCornerHeight = 0.3f;

// Whether the ink over `run` has the shape of a closing corner bracket.
bool isCornerShaped(const LineInk& ink, const InkRun& run,
                    const InkRows& extent) {
  const InkRows& right = ink.rows()[run.right];
  const InkRows& left = ink.rows()[run.left];
  const int height = extent.bottom - extent.top + 1;
  return run.width() >= 2 && right.top == extent.top &&
         right.bottom >= extent.bottom - 1 &&
         left.top - extent.top >= height / 3 &&
         left.bottom >= extent.bottom - 1;
}

bool isStopOrComma(const std::string& text) {
  return text == "。" || text == "，" || text == ",";
}

bool isCornerClosing(const std::string& text) {
  return text == "」" || text == "』";
}

bool isLenticularClosing(const std::string& text) {
  return text == "】" || text == "〗";
}

}  // namespace

void settleClosingBrackets(LineReading& line) {
  std::vector<PlacedCharacter>& characters = line.characters;
  if (line.ink.empty() || line.fontSize <= 0) return;
  std::optional<InkRows> span;
  bool spanMeasured = false;
  // The closing brackets owed, innermost last, with the place of the
  // opening one.
  struct Owed {
    std::string closing;
    std::size_t opening;
  };
  std::vector<Owed> open;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    std::string& text = characters[i].text;
    if (text == "「") {
      open.push_back({"」", i});
    } else if (text == "『") {
      open.push_back({"』", i});
    } else if (text == "【") {
      open.push_back({"】", i});
    } else if (text == "〖") {
      open.push_back({"〗", i});
    } else if (isCornerClosing(text)) {
      // The single and the white corner bracket close their own kind
      // ("「" with "」"); the model takes an opening single one for a white
      // one more often than a closing one (7 of 8 mismatched pairs in the
      // exploration set's pictures), so the closing one decides.
      if (!open.empty() && isCornerClosing(open.back().closing)) {
        characters[open.back().opening].text = text == "」" ? "「" : "『";
        open.pop_back();
      }
    } else if (isLenticularClosing(text)) {
      // The solid and the hollow form close their own kind ("【" with "】");
      // the model reads one for the other where their ink differs little
      // (WenQuanYi Micro Hei's hollow form is heavy, and at scale 2 it
      // took the solid one for the hollow).
      if (!open.empty() && isLenticularClosing(open.back().closing)) {
        text = open.back().closing;
        open.pop_back();
      }
    } else if (!open.empty() && isCornerClosing(open.back().closing) &&
               isStopOrComma(text)) {
      if (!spanMeasured) {
        span = ideographsSpan(line);
        spanMeasured = true;
      }
      if (!span) continue;
      const auto run = ownInkRun(line, i);
      if (!run) continue;
      const std::optional<InkRows> rows = line.ink.extent(*run);
      if (!rows) continue;
      const float height = float(rows->bottom - rows->top + 1);
      const float ideographs = float(span->bottom - span->top + 1);
      if (height > kLeastBracketHeight * ideographs ||
          (height >= kLeastCornerHeight * ideographs &&
           isCornerShaped(line.ink, *run, *rows))) {
        text = open.back().closing;
        open.pop_back();
      }
    }
  }
}

}  // namespace ppocr
