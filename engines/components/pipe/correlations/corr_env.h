#pragma once
// The engine-wide settings the flow correlations read: the numbered pipe
// switches, the engine parameters supp(k), the report units, the twiddle
// flag and the writer of diagnostic lines. They are the host set-up's state;
// a test (or a caller with its own configuration) may bind its own in their
// place through these pointers. Unbound pointers read the set-up state.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/setup_state.h"

namespace pipe_eng {

// Writes one record (line) on a numbered report unit and flushes it.
using UnitLineWriter = void (*)(int32_t unit, std::string_view line);

struct CorrEnv {
  const int32_t* switches = nullptr;  // pipe switches 1..1000 at [k - 1]; true when odd
  const double* supp = nullptr;       // supp(1..200) at [k - 1]
  const int32_t* nterm = nullptr;
  const int32_t* nmain = nullptr;
  const int32_t* nprim = nullptr;
  const int32_t* twiddle_flag = nullptr;
  UnitLineWriter write_line = nullptr;  // null: the support library's unit layer
};
// The bound settings and their reset (every pointer null: the set-up state).
CorrEnv& corr_env();
void corr_env_reset();

// Pipe switch k (1..1000); false for any other k.
inline bool pipe_switch(int k) noexcept {
  const CorrEnv& e = corr_env();
  if (!e.switches) return setup_switch(k);
  if (k < 1 || k > 1000) return false;
  return (e.switches[k - 1] & 1) != 0;
}

// supp(k), k = 1..200 (0 outside).
inline double supp(int k) noexcept {
  const CorrEnv& e = corr_env();
  if (!e.supp) return setup_supp(k);
  if (k < 1 || k > 200) return 0.0;
  return e.supp[k - 1];
}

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
