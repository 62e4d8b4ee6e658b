#pragma once
// Owner: flow assurance (the wax framework). Kept in the model layer because
// the one calculation context holds it.
// The wax-deposition part of the calculation context: where the two grid
// searches of the deposit profile stand along the march. Both start at 1 for
// every sector calculation and move by a step or two per segment.
#include <cstdint>

namespace pipe_eng {

struct WaxContext {
  int32_t profile_index = 1;  // data profile: last grid point at or before the segment start
  int32_t results_index = 1;  // results grid: the current segment's position k
};

}  // namespace pipe_eng
