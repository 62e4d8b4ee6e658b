// Stand-alone label driver: reads a regime map from "erosion3.dat" in the
// working directory (one integer per line, row by row), places the region
// labels on it and on a copy with a small extra region on its edge, prints
// each map with its label points as text, and ends with the allocation
// audit (all five counters 0 in a clean run).
#include <array>
#include <cstdio>

#include "engines/components/pipe/maps/label_arrays.h"
#include "engines/components/pipe/maps/label_print.h"
#include "engines/components/pipe/maps/region_labels.h"

int main() {
  using namespace pipe_eng;
  int status = 0;
  {
    IntGrid map = FILE_TO_FLOW_MAP("erosion3.dat");
    if (!map.allocated()) return 1;  // FILE_TO_FLOW_MAP has said why

    FLOW_BAG_LIST maps;
    APPEND(maps, map);
    // A small extra region on the map's top edge, where it fits.
    if (map.columns() >= 28) {
      map(1, 27) = 100;
      map(1, 28) = 100;
    }
    APPEND(maps, map);
    FREE_INTEGER_2D_ARRAY(map);

    constexpr int32_t kCapacity = 100;
    std::array<double, kCapacity> first{}, second{};
    std::array<int32_t, kCapacity> regime{};
    for (int32_t k = 1; k < maps.next_index; ++k) {
      const IntGrid& m = maps.bag(k);
      const int32_t n = FLOW_MAP_TO_CENTROIDS(m, first, second, regime, kCapacity);
      DISPLAY_ASCII_CENTROIDS(m, n, first, second, regime);
    }
    FREE_FLOW_BAG_ARRAY_WRAPPER(maps);
  }
  MEMORY_AUDIT("end");
  const LabelCounters& c = label_counters();
  if (c.count_integer || c.count_integer_2d || c.count_logical_2d || c.count_flow_bag ||
      c.count_pair)
    status = 2;
  std::fflush(stdout);
  return status;
}
