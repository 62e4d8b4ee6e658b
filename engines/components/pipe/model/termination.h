#pragma once
// Checks that end a march in an orderly way when the state leaves the
// physically meaningful range, and the termination line they issue.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// Minimum-pressure check (psia): status 0, or -1 when the march must stop
// (a pressure that is not a finite number always stops it).
void PIPE_CHECKP(PIPE_MAIN_CONTEXT& z, double pressure, int32_t& status);
// True when PIPE_CHECKP would stop the march at this pressure; no message,
// no change to the context.
bool pressure_below_limit(double pressure) noexcept;
// True when the stream manager takes the fluid at the higher pressure but
// refuses it, as out of its range, at the lower one (both at the
// temperature): the march has run below the range of its fluid.
bool pressure_refused_below_range(const PIPE_MAIN_CONTEXT& z, double low, double high,
                                  double temperature) noexcept;
// A flash that failed with status (the stream manager's code) at a pressure
// falling from high to low: when the stream manager refuses the low pressure
// as out of its range, this is the minimum-pressure termination (status -1
// and its line, the context's pressures at low); any other status is left
// as it is.
void PIPE_CHECKP_REFUSED(PIPE_MAIN_CONTEXT& z, double low, double high, double temperature,
                         int32_t& status);
// Velocity check (ft/s): status 0, or -1 for a supersonic velocity or one
// that is not a finite number.
void PIPE_CHECKV(PIPE_MAIN_CONTEXT& z, double velocity, double sonic, int32_t& status);
// Builds, reports (unless the march is quiet) and keeps the termination line
// for a message of up to 80 characters.
void PIPE_TERMINATION_MSG(PIPE_MAIN_CONTEXT& z, std::string_view message);
// The choke check: pout := 13.7 psia and the line for a supercritical choke.
void PIPE_CHECKCH(PIPE_MAIN_CONTEXT& z);

}  // namespace pipe_eng
