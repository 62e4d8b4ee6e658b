#pragma once
// The working records of one sector calculation, shared by the driver's
// modes.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/sector_driver.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

struct SectorCall {
  PIPE_SECTOR& sector;
  FLUID_STREAM& inlet;
  FLUID_STREAM& outlet;
  const SectorOptional& opt;
  FLUID_STREAM* march = nullptr;  // the stream the march runs in
  FLUID_STREAM spare{};
  PIPE_MAIN_CONTEXT* z = nullptr;
  PIPE_SECTION* section = nullptr;
  PIPE_SEGMENT_RESULTS* psr = nullptr;
  int32_t first_node = 0;
  int32_t last_start = 0;
  double p_out = -1.0;
  bool last_marched = false;
  bool sector_started = false;  // the host's sector start was called
};

// The host's sector start (PRPROF_SECTOR_START), once per calculation: the
// host sets up the sector there, a plug-in correlation's routine and link
// type among it.
void sector_start_event(SectorCall& c);

// One march over the sections (forward through the node order of the
// context's direction).
void PIPE_SECTOR_INTERNAL(SectorCall& c, int32_t& status);
// The iteration on the inlet pressure.
void PIPE_SECTOR_ITERATIVE(SectorCall& c, int32_t& status);
// A driver error: the error library's report of the text, the text kept as
// the context's message, status 2.
void driver_error(PIPE_MAIN_CONTEXT& z, std::string_view text, int32_t& status);

}  // namespace pipe_eng
