#pragma once
// Wax deposition in time steps, the host's part: before each step the
// previous step's results become the data's deposit profile, then the whole
// sector is marched once.
#include <cstdint>
#include <functional>
#include <string>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/case_file.h"

namespace piperun {

// The running totals of the results record, from 0 again.
inline void wax_restart_totals(PIPE_WAX_DEPOSITION_RESULTS& r) {
  r.total_volume = r.total_volume_rate = 0.0;
  r.minimum_diameter = 1e31;
  r.maximum_thickness = 0.0;
}

// No deposit before the first step: one clean profile point at 0, closed by
// 1e30, and the running totals from 0.
inline void wax_no_deposit(PIPE_WAX_DEPOSITION_RESULTS& r, PIPE_WAX_DEPOSITION_DATA& d) {
  d.profile_position[0] = 0.0;
  d.profile_thickness[0] = 0.0;
  d.profile_roughness[0] = -1.0;
  d.profile_position[1] = 1e30;
  wax_restart_totals(r);
}

// The results of one time step as the deposit profile of the next: each
// segment start with the thickness and roughness it ended the step with,
// closed by 1e30. The running totals start again from 0.
inline void wax_next_step(PIPE_WAX_DEPOSITION_RESULTS& r, PIPE_WAX_DEPOSITION_DATA& d) {
  const int32_t n = r.grid_count < 0 ? 0 : (r.grid_count > 9999 ? 9999 : r.grid_count);
  for (int32_t j = 0; j < n; ++j) {
    d.profile_position[j] = r.grid_position[j];
    d.profile_thickness[j] = r.thickness[j];
    d.profile_roughness[j] = r.roughness[j];
  }
  d.profile_position[n] = 1e30;
  d.profile_count = n;
  wax_restart_totals(r);
}

// Runs c.wax's steps on the sector that the first, clean-pipe march built
// (kept_sector of d): march(outlet) marches it once and returns the status.
// Writes wax.csv (the thickness profile per step) and wax.png (the thickness
// along the line after each step, one curve per step) into the output
// directory, open as out_fd and the working directory; appends a line per
// step to summary. Returns the first non-zero status, or 0.
int32_t run_wax_steps(const CaseData& c, pipe_c_data_type& d,
                      const std::function<int32_t(FLUID_STREAM&)>& march, int out_fd,
                      std::string& summary);

}  // namespace piperun
