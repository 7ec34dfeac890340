#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ppocr/rules/line_ink.h"
#include "platform/ppocr/rules/placed_character.h"

namespace ppocr {

// The line's cell pitch in pixels: the mean distance between neighbouring
// ideographs, each where its ink stands. Every CJK face draws its
// ideographs in cells a font size wide, so this is the line's font size as
// drawn, truer than one taken from the detected box's height. nullopt on a
// line with fewer than three pairs of neighbouring ideographs.
[[nodiscard]] std::optional<float> cellPitch(
    const std::vector<PlacedCharacter>& characters,
    const std::vector<bool>& ink);

// The glyph of characters[i]: from the first to the last ink run centred
// between the midpoints to its neighbours' places, or half a pitch out at
// the line's ends (a thin stroke can leave a blank column inside a glyph).
[[nodiscard]] std::optional<InkRun> glyphOf(
    const std::vector<PlacedCharacter>& characters,
    const std::vector<bool>& ink, std::size_t i, float pitch);

}  // namespace ppocr
