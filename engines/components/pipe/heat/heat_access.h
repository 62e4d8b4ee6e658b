#pragma once
// The segment values heat transfer reads from the context, in one place so
// that each has a single source.
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// Pipe inner diameter (in): the march's value, else the section's tubing
// inner diameter, else the effective inner diameter.
inline double heat_pipe_id_in(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (z.hx.d_pipe_in > 0.0) return z.hx.d_pipe_in;
  if (z.ref.pipe_data && z.ref.pipe_data->tubing_inner_diameter > 0.0)
    return z.ref.pipe_data->tubing_inner_diameter;
  return z.conduit.d_conduit;
}
// Effective inner diameter (in): the pipe inner diameter less twice the
// deposit thickness.
inline double heat_eff_id_in(const PIPE_MAIN_CONTEXT& z) noexcept { return z.conduit.d_conduit; }
inline double heat_wall_in(const PIPE_MAIN_CONTEXT& z) noexcept { return z.conduit.wall_thickness; }
// Outer diameter of the steel wall (ft).
inline double heat_od_ft(const PIPE_MAIN_CONTEXT& z) noexcept {
  return (2.0 * heat_wall_in(z) + heat_pipe_id_in(z)) / 12.0;
}
// Distance from the present thermal entrance (ft).
inline double heat_entrance_distance(const PIPE_MAIN_CONTEXT& z) noexcept {
  const double start = z.ctl.entrance_start_length > kUnsetBound ? z.ctl.entrance_start_length : 0.0;
  return z.hx.cumulative_length - start;
}

}  // namespace pipe_eng
