#pragma once
// What the sector driver needs of the profile-marching subsystem.
#include <cstdint>

#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Marches the context's current section from the stream's state to the
// section's end node. marched: at least one segment was computed; stop: the
// march must not go on to the next section. Status 0, -1 after a
// termination check (message in the context), positive after an error that
// has been reported.
void DOPNODE(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, pipe_logical& marched,
             pipe_logical& stop, int32_t& status);
// Forgets the pressure gradient of the last horizontal-well segment.
void DO_HORWELL_SEGMENT_INITIALIZE();
// Pressure at the far end of a gas well by the Cullender-Smith method; -1e31
// when it cannot be computed.
double CULSMTHGASCORR_Q(PIPE_MAIN_CONTEXT& z, const double& start_pressure,
                        const double& gas_rate, const double& gas_gravity,
                        const double& end_temperature, const double& start_temperature,
                        const double& inner_diameter, const double& measured_length,
                        const double& vertical_depth, const double& roughness);
// The same with pressure rising from the start; the start temperature comes
// first.
double CULSMTHGASCORR(PIPE_MAIN_CONTEXT& z, const double& start_pressure, const double& gas_rate,
                      const double& gas_gravity, const double& start_temperature,
                      const double& end_temperature, const double& inner_diameter,
                      const double& measured_length, const double& vertical_depth,
                      const double& roughness);

}  // namespace pipe_eng
