#pragma once
// The sector calculation: one flow path from its inlet stream to its outlet,
// marching forward, backward from a given outlet pressure, or iterating on
// the inlet pressure until a given outlet pressure is met.
#include <cstdint>

#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// The optional arguments of PIPE_SECTOR_A (null when absent).
struct SectorOptional {
  const double* outlet_pressure = nullptr;  // psia; above 0 asks for a given outlet
  const double* tolerance = nullptr;        // iteration mode
  const double* minimum_step = nullptr;
  const int32_t* maximum_iterations = nullptr;
  char* error_text = nullptr;
  int64_t error_text_len = 0;
  PIPE_SECTOR_RESULTS* sector_results = nullptr;
  PIPE_SEGMENT_RESULTS* segment_results = nullptr;
  PIPE_SECTION* section = nullptr;
  // Prescribed profile: all six or none.
  const double* rate = nullptr;
  const char* march_mode = nullptr;  // 8 characters
  double* rate_out = nullptr;
  char* march_mode_out = nullptr;    // 8 characters
  const pipe_array_desc* profile = nullptr;
  pipe_array_desc* march_output = nullptr;
};

void PIPE_SECTOR_A(PIPE_SECTOR& sector, FLUID_STREAM& inlet, int32_t direction,
                   int32_t& status, FLUID_STREAM& outlet, const SectorOptional& opt = {});

// The routine that marches one section: the marching subsystem's DOPNODE
// unless a test puts a stand-in of the same interface in its place.
using SectionMarchRoutine = void (*)(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream,
                                     pipe_logical& marched, pipe_logical& stop, int32_t& status);
struct SectorDriverState {
  SectionMarchRoutine section_march = nullptr;  // null: DOPNODE
};
SectorDriverState& sector_driver_state();
void sector_driver_state_reset();

// The most segments one section may have: the march keeps a results record
// (about 10 kB) for each, and their memory is bounded to 1 GiB.
inline constexpr int32_t kMaxSectionSegments =
    static_cast<int32_t>((int64_t{1} << 30) / static_cast<int64_t>(sizeof(PIPE_SEGMENT_RESULTS)));

// Number of segments of a section of length L (ft) with minimum segments m
// and maximum segment length s (ft), end segments asked for or not; 0 when
// L or s is not usable (L not a finite number of 0 or more, s not above 0)
// or the count would pass kMaxSectionSegments.
int32_t section_segment_count(double L, int32_t m, double s, bool end_segments);

}  // namespace pipe_eng
