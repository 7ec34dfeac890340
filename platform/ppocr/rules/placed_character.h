#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace ppocr {

// A character read from a line, with where the recognizer saw it.
struct PlacedCharacter {
  std::string text;
  float center = 0;  // x in pixels of the line's image
  // The highest probability the model gave the space at the steps between
  // this character and the one before it.
  float spaceBefore = 0;
  // For an upright stroke ("1", "l" or "I"): the highest probability the
  // model gave either of the other two where it read this one. How sure it
  // was of which stroke it saw; 0 for other characters.
  float otherStrokes = 0;
  // The probability the model gave the character where its run of steps
  // starts (what the line's confidence is the mean of); 0 for characters
  // put in after the model's reading (the ellipses the reader restores, the
  // rules' own).
  float probability = 0;
};

// The font size of a line's text is this share of its detected box's
// height (the detector's boxes hug the glyphs, ascenders to descenders).
inline constexpr float kEmPerBoxHeight = 0.8f;

// The model places a character within this share of a font size of its
// ink: the rules look for a character's glyph no further off than this.
inline constexpr float kReach = 0.3f;

// A character placed this close to a run of ink (in font sizes) may have
// part of its glyph in it: the model places characters only roughly, and a
// glyph such as "f" reaches over its neighbour.
inline constexpr float kOwnMargin = 0.1f;

// Whether a character other than characters[self] is placed on the ink of
// columns `left` to `right` (both included) or within kOwnMargin of it: the
// ink is then not self's alone. Word spaces do not count: they are placed in
// the gaps, often at a glyph's edge. `self` may be characters.size(), for
// ink nothing was read on.
inline bool placedOnByOther(const std::vector<PlacedCharacter>& characters,
                            std::size_t self, int left, int right,
                            float fontSize) {
  const float margin = kOwnMargin * fontSize;
  for (std::size_t other = 0; other < characters.size(); ++other) {
    const float at = characters[other].center;
    if (other != self && characters[other].text != " " &&
        at >= float(left) - margin && at <= float(right + 1) + margin) {
      return true;
    }
  }
  return false;
}

// The columns around character i that its glyph may take: between the
// midpoints to its neighbours, or half a font size off at the line's ends.
inline std::pair<float, float> windowOf(
    const std::vector<PlacedCharacter>& characters, std::size_t i,
    float fontSize) {
  const float center = characters[i].center;
  const float from = i > 0 ? (characters[i - 1].center + center) / 2
                           : center - 0.5f * fontSize;
  const float to = i + 1 < characters.size()
                       ? (center + characters[i + 1].center) / 2
                       : center + 0.5f * fontSize;
  return {from, to};
}

}  // namespace ppocr
