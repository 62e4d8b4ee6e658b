#pragma once
// The march's routines that the sector driver calls through the slots of
// model/march_services.h (DOPNODE is in march.h). Units of the
// Cullender-Smith arguments: marching/well_models.h.
#include <cstdint>

#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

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
