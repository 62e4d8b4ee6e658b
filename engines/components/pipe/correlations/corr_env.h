#pragma once
// The engine-wide settings the flow correlations read besides the switches
// and parameters (settings_env.h): the report units, the twiddle flag and the
// writer of diagnostic lines. They are the host set-up's state; a test (or a
// caller with its own configuration) may bind its own in their place through
// corr_env(). Unbound pointers read the set-up state.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/settings_env.h"

namespace pipe_eng {

// The terminal, main and printed-output report unit numbers (0 or below: closed).
inline int32_t unit_nterm() noexcept {
  return corr_env().nterm ? *corr_env().nterm : io_unit(PipeUnit::nterm);
}
inline int32_t unit_nmain() noexcept {
  return corr_env().nmain ? *corr_env().nmain : io_unit(PipeUnit::NMAIN);
}
inline int32_t unit_nprim() noexcept {
  return corr_env().nprim ? *corr_env().nprim : io_unit(PipeUnit::NPRIM);
}
// The twiddle flag (true when odd).
inline bool twiddle_on() noexcept {
  const CorrEnv& e = corr_env();
  return ((e.twiddle_flag ? *e.twiddle_flag : pipe_setup_state().twiddle_flag) & 1) != 0;
}

// Writes line on unit (then flushes it) when the unit is positive.
void unit_write(int32_t unit, std::string_view line);

}  // namespace pipe_eng
