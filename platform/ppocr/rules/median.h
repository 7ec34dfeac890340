#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ppocr {

// The median of `values`: the middle one of an odd count, the higher of the
// two middle ones of an even count. `values` must not be empty.
template <typename T>
T upperMedian(std::vector<T> values) {
  const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace ppocr
