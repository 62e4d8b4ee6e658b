#pragma once
// What the sector driver needs of the profile-marching subsystem, as slots:
// the march lies above the model, so it puts its routines here when the
// library starts (engines/components/pipe/engine_start.cpp). The routines
// themselves are declared by the march (marching/march.h, march_entry.h).
#include <cstdint>

#include "engines/components/pipe/model/context.h"
#include "engines/zwklib/common/slot.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

struct MarchServices {
  // DOPNODE: marches the context's current section from the stream's state
  // to the section's end node. marched: at least one segment was computed;
  // stop: the march must not go on to the next section. Status 0, -1 after
  // a termination check (message in the context), positive after an error
  // that has been reported.
  zwk::Slot<void(PIPE_MAIN_CONTEXT&, FLUID_STREAM&, pipe_logical&, pipe_logical&, int32_t&)>
      dopnode{"march_services().dopnode (DOPNODE)"};
  // DO_HORWELL_SEGMENT_INITIALIZE: forgets the pressure gradient of the last
  // horizontal-well segment.
  zwk::Slot<void()> horwell_segment_initialize{
      "march_services().horwell_segment_initialize (DO_HORWELL_SEGMENT_INITIALIZE)"};
  // CULSMTHGASCORR_Q: pressure at the far end of a gas well by the
  // Cullender-Smith method; -1e31 when it cannot be computed. Arguments:
  // start pressure, gas rate, gas gravity, end temperature, start
  // temperature, inner diameter, measured length, vertical depth, roughness.
  zwk::Slot<double(PIPE_MAIN_CONTEXT&, const double&, const double&, const double&, const double&,
                   const double&, const double&, const double&, const double&, const double&)>
      cullender_smith_q{"march_services().cullender_smith_q (CULSMTHGASCORR_Q)"};
  // CULSMTHGASCORR: the same with pressure rising from the start; the start
  // temperature comes before the end temperature.
  zwk::Slot<double(PIPE_MAIN_CONTEXT&, const double&, const double&, const double&, const double&,
                   const double&, const double&, const double&, const double&, const double&)>
      cullender_smith{"march_services().cullender_smith (CULSMTHGASCORR)"};
};
MarchServices& march_services();

}  // namespace pipe_eng
