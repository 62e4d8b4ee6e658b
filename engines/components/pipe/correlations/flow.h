#pragma once
// The flow step of one segment: single-phase decision, single-phase or
// multiphase gradient from the correlation source, emulsion treatment,
// blending near the single-phase limits, and limiting and weighting of the
// friction and elevation parts against their references.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Method names of the single-phase path (80 characters each).
struct FlowState {
  char sp_name[80];
  char none_1[80];
  char none_2[80];
  FlowState() noexcept;
};
// The library's state and its reset.
FlowState& flow_state();
void flow_state_reset();

// Holdup z.seg.hl (-) and gradients z.seg.dpfg/dpeg/dpag (psi/ft) of the
// segment at its average state. ierr: 0, or the status of the source routine (the post-processing is then
// skipped); also positive when the single-phase gradient is undefined, or
// when the result holds a holdup or gradient that is not a number. A source
// other than "ZWK" or "TULSA" ends the job.
void FLOW(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, int32_t& ierr);

// The bounded inputs from z.seg and the stream: superficial velocities
// (ft/s) at least 1e-5, densities lb/ft3, viscosities cP, pave psia at least
// 0.1; liquid held above 1.01 x gas for a dry gas, gas below 0.99 x liquid
// for a liquid.
void CALC_LIMITED_VALUES(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, LIMITED_VALUES& lv);

// Single-phase decision: sets the context's multiphase flag and, for a
// single phase, its regime text and number; returns the blend flag and the
// no-slip liquid fraction.
void SINGLE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, bool& blend, double& frnl);

// Debug line of the flow step on the printed-output unit (switch 953).
void FLOW_DUMP(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
               double total, std::string_view title);

}  // namespace pipe_eng
