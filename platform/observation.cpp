#include "platform/observation.h"

#include <algorithm>

namespace platform {

std::vector<Candidate> Observation::topCandidates(std::size_t count) const {
  const std::size_t kept = std::min(count, candidates.size());
  return {candidates.begin(),
          candidates.begin() + static_cast<std::ptrdiff_t>(kept)};
}

}  // namespace platform
