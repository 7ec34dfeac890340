#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ppocr/rules/line_ink.h"
#include "platform/ppocr/rules/placed_character.h"

namespace ppocr {

// How wide the cells of a line's ideographs are, measured on their ink, and
// where a character's glyph stands: the measure of the rules that tell a
// glyph's width or place against the line's own cells.
//
// Relies on: every CJK face drawing its ideographs in cells of one width,
// the font size, whatever its side bearings.

// The glyph of characters[i]: from the first to the last ink run centred
// between the midpoints to its neighbours' places, or half a pitch out at
// the line's ends (a thin stroke can leave a blank column inside a glyph).
std::optional<InkRun> glyphOf(const std::vector<PlacedCharacter>& characters,
                              const std::vector<bool>& ink, std::size_t i,
                              float pitch);

// Where ideograph characters[i] stands: the middle of its glyph's ink, or
// its place where no ink is there.
float ideographCentre(const std::vector<PlacedCharacter>& characters,
                      const std::vector<bool>& ink, std::size_t i,
                      float roughPitch);

// The line's cell pitch in pixels: the mean distance between neighbouring
// ideographs, each where its ink stands; none where the line shows too few
// pairs of them.
std::optional<float> cellPitch(const std::vector<PlacedCharacter>& characters,
                               const std::vector<bool>& ink);

}  // namespace ppocr
