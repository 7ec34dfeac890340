#pragma once

#include <optional>

#include "platform/ppocr/rules/line_reading.h"

namespace ppocr {

// The first and last rows of the ink of the line's ideographs together,
// each ideograph's ink where the model placed it (runs wider than an
// ideograph, which hold a neighbour's ink too, left out; "一", a lone
// stroke, too). What a mark's height or a stroke's place is measured
// against: the ideographs fill their cells from top to bottom in every CJK
// face, whatever the Latin text around them. nullopt on a line without an
// ideograph other than "一" on a run of ink no wider than an ideograph.
[[nodiscard]] std::optional<InkRows> ideographsSpan(const LineReading& line);

}  // namespace ppocr
