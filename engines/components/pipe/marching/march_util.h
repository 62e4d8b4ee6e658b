#pragma once
// Small helpers private to the marching routines (namespace march_detail,
// used by no other layer): the report units of the context and lines on them
// (from model/report_lines.h), the march direction and the settings.
#include <cstdint>
#include <string>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/report_lines.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fortran_format.h"

namespace pipe_eng::march_detail {

// The report units, lines on them, the host's page eject and padded fields
// (model/report_lines.h).
using report_lines::flush;
using report_lines::line;
using report_lines::nmain;
using report_lines::nprim;
using report_lines::nsum;
using report_lines::nterm;
using report_lines::padded;
using report_lines::poutb_elu;
using report_lines::ttyv;
using report_lines::unit_of;

// The march runs against the flow direction.
inline bool backward(const PIPE_MAIN_CONTEXT& z) noexcept {
  return (z.seg.reversed & 1) != 0 || z.march.ratei < 0.0;
}

// The host settings of the set-up state; is_set a logical's low bit, unset a
// value at or below -1e30.
inline HOST_SETTINGS& settings() noexcept { return pipe_setup_state().settings; }
inline bool pressure_limits_off() noexcept {
  return (settings().pressure_limits_off & 1) != 0;
}
inline bool freeze_properties() noexcept {
  return (settings().freeze_segment_properties & 1) != 0;
}
inline void set_freeze_properties(bool on) noexcept {
  settings().freeze_segment_properties = on ? PIPE_TRUE : PIPE_FALSE;
}
inline bool is_set(pipe_logical f) noexcept { return (f & 1) != 0; }
using pipe_eng::unset;

// The segment-control key is "OFF".
bool control_off(const PIPE_MAIN_CONTEXT& z) noexcept;

// A host event through DO_SGLV5 when the host bound it.
void raise_event(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view text,
                 int32_t& status);

// The text with each run of blanks collapsed into one, trimmed.
std::string packed(std::string_view text);

// The slug-tracking state of the march around trial steps: "save" into the
// store, restore from it, and move on after an accepted segment.
using SlugStore = double[9];
void slug_save(PIPE_MAIN_CONTEXT& z, SlugStore& store);
void slug_restore(PIPE_MAIN_CONTEXT& z, SlugStore& store);
void slug_next(PIPE_MAIN_CONTEXT& z);

// The hand-on of an accepted segment, after its result step: the march
// mode's end of the segment, then the segment's outlet pressure, temperature
// and enthalpy, its outlet layer and its four outlet positions become the
// next segment's inlet values (with carry_velocities, the kinetic-energy
// term's outlet velocities too), and the slug-tracking state moves on.
void hand_on_segment(PIPE_MAIN_CONTEXT& z, bool carry_velocities);

// The ambient temperature of a segment of length dl (ft) ending at the
// cumulative length, in a section of length L (ft): interpolated between the
// section's inlet and outlet ambient temperatures when the ambient-per-node
// flag is set (and switch 172 clear, L above 0), else the inlet's; sets the
// inlet, outlet and average ambient temperature (degF).
void segment_ambient(PIPE_MAIN_CONTEXT& z, double section_length, double dl);

// Output conversions of printed values: a length (ft), a velocity (ft/s), a
// pressure or pressure change (psi).
double out_length(double ft) noexcept;
double out_velocity(double ft_s) noexcept;
double out_pressure(double psi) noexcept;

}  // namespace pipe_eng::march_detail
