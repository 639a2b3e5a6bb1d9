#pragma once

// The middle of a benchmark's samples: on a machine that other work loads, a few iterations take
// far longer than the rest, and the median, unlike the mean, does not follow them.

#include <algorithm>
#include <vector>

namespace kanbelogen {

/// The median of samples (the mean of the middle two for an even count); 0 for none.
inline double Median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  const auto middle = samples.begin() + static_cast<long>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  if (samples.size() % 2 == 1) return *middle;
  return (*middle + *std::max_element(samples.begin(), middle)) / 2.0;
}

}  // namespace kanbelogen
