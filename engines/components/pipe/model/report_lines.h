#pragma once
// Lines on the context's report units, for every layer that prints: the
// unit numbers, one record on an open unit, the host's page-eject callback
// and blank-padded fields. The march (march_util.h) and the maps use them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/unit_io.h"

namespace pipe_eng::report_lines {

// The context's report units (above 0: open).
inline int32_t unit_of(const PIPE_MAIN_CONTEXT& z, int k) noexcept { return context_unit(z, k); }
inline int32_t nterm(const PIPE_MAIN_CONTEXT& z) noexcept { return unit_of(z, kUnitNterm); }
inline int32_t nmain(const PIPE_MAIN_CONTEXT& z) noexcept { return unit_of(z, kUnitNmain); }
inline int32_t nprim(const PIPE_MAIN_CONTEXT& z) noexcept { return unit_of(z, kUnitNprim); }
inline int32_t nsum(const PIPE_MAIN_CONTEXT& z) noexcept { return unit_of(z, kUnitNsum); }
inline int32_t ttyv(const PIPE_MAIN_CONTEXT& z) noexcept { return unit_of(z, kUnitTtyv); }

// One record on a unit when the unit is open (above 0).
inline void line(int32_t unit, std::string_view text) {
  if (unit > 0) zwk::uio::write_record(unit, text);
}
inline void flush(int32_t unit) {
  if (unit > 0) zwk::uio::flush(unit);
}

// The host's POUTB_ELU (unit, number of lines) when bound.
inline void poutb_elu(int32_t unit, int32_t lines) {
  using Routine = void (*)(int32_t*, int32_t*);
  pipe_host_routine r = callback(PIPE_SLOT_POUTB_ELU);
  if (!r) return;
  reinterpret_cast<Routine>(r)(&unit, &lines);
}

// A blank-padded text of exactly n characters (cut when longer).
inline std::string padded(std::string_view text, std::size_t n) {
  std::string out(text.substr(0, std::min(text.size(), n)));
  out.resize(n, ' ');
  return out;
}

}  // namespace pipe_eng::report_lines
