#pragma once
// The one way the engine reads its numbered settings: pipe_switch() for the
// pipe switches and supp() for the engine parameters, each by its name in
// switches.h. Both read the host set-up's state unless a test (or a caller
// with its own configuration) binds its own switches or parameters through
// corr_env(); the bound ones are then read in their place everywhere.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/setup_state.h"
#include "engines/components/pipe/model/switches.h"

namespace pipe_eng {

// Writes one record (line) on a numbered report unit and flushes it.
using UnitLineWriter = void (*)(int32_t unit, std::string_view line);

// The settings bound in place of the set-up state (null: the set-up state).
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

namespace settings_detail {
// Pipe switch k (1..1000) by number; false for any other k.
inline bool switch_by_number(int k) noexcept {
  const CorrEnv& e = corr_env();
  if (!e.switches) return setup_switch(k);
  if (k < 1 || k > PIPE_SWITCH_COUNT) return false;
  return (e.switches[k - 1] & 1) != 0;
}
// supp(k) by number, k = 1..200 (0 outside).
inline double supp_by_number(int k) noexcept {
  const CorrEnv& e = corr_env();
  if (!e.supp) return setup_supp(k);
  if (k < 1 || k > 200) return 0.0;
  return e.supp[k - 1];
}
}  // namespace settings_detail

// True when the pipe switch is set.
inline bool pipe_switch(PipeSwitch s) noexcept {
  return settings_detail::switch_by_number(static_cast<int>(s));
}
// The engine parameter; offset reaches the later entries of a run of
// parameters (kSlugTrackingTuningFirst + 0..9).
inline double supp(Supp k, int offset = 0) noexcept {
  return settings_detail::supp_by_number(static_cast<int>(k) + offset);
}

}  // namespace pipe_eng
