#pragma once
// The rules inside one pass of the segment loop (DOPNODE_LOOP_1): the
// nominal length of a segment and the outlet state of a segment accepted at
// the segment limit. Lengths ft, pressures psia, temperatures degF,
// enthalpies Btu/lb.
#include <cstdint>

namespace pipe_eng::segment_loop {

// The nominal length of segment i (1..n) of a section of length L: L / n,
// or with end segments (a section above 3 ft of more than 2 segments) 1 ft
// for the first and the last and (L - 2) / (n - 2) for the others.
double nominal_segment_length(double length, int32_t n, int32_t i, bool end_segments) noexcept;

// The outlet of a segment accepted at the segment limit, held in line with
// its inlet: a temperature above 500 or below -100 F becomes the inlet's,
// the enthalpy the inlet's, and a pressure above 1.2 pin (a backward march,
// whose pressure rises: below pin / 1.2) becomes pin.
struct SegmentOutlet {
  double pout = 0.0;
  double tout = 0.0;
  double hout = 0.0;
};
SegmentOutlet limit_accepted_outlet(double pin, double tin, double hin, const SegmentOutlet& out,
                                    bool backward) noexcept;

}  // namespace pipe_eng::segment_loop
