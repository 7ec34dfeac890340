#pragma once

#include <string>
#include <vector>

#include "platform/rect.h"

namespace platform {

// One recognized candidate text of an observation. `text` is UTF-8 as the
// recognizer gives it; `confidence` runs from 0 to 1.
struct Candidate {
  std::string text;
  float confidence = 0;
};

// One recognized piece of text (one line). The bounding box is normalized
// to the recognized image (0 to 1) with the origin at its bottom-left corner
// and y growing upward. Candidates are ranked, best first; there may be none.
struct Observation {
  Rect boundingBox;
  std::vector<Candidate> candidates;

  // The best `count` candidates, best first; empty when there are none.
  [[nodiscard]] std::vector<Candidate> topCandidates(std::size_t count) const;
};

}  // namespace platform
