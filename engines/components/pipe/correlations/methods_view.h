#pragma once
// The method options the correlations read through the context's
// references at every call: the sector's methods record (friction-factor
// method and limits, emulsion option), the current section's methods record
// (single-phase band factor) and the correlation set in use (holdup blend
// weight). Without the references (a context not set up by the driver) the
// context's own fallback values apply.
#include <string_view>

#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

struct MoodySettings {
  int32_t method;
  double lam_re, turb_re;
};

// The Moody method (1..4) and its laminar and turbulent Reynolds-number limits (-).
inline MoodySettings moody_settings(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (const PIPE_METHODS_DATA* m = z.ref.methods)
    return {m->friction_method, m->laminar_reynolds, m->turbulent_reynolds};
  return {z.methods.moody_method, z.methods.moody_lam_re, z.methods.moody_turb_re};
}

// The single-phase band factor (-) of the current section.
inline double band_factor(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (const PIPE_SECTION* s = z.ref.section) return s->methods.single_phase_band;
  return z.methods.band_factor;
}

// The emulsion option text of the sector's methods record (fixed width).
inline std::string_view emulsion_option(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (const PIPE_METHODS_DATA* m = z.ref.methods)
    return std::string_view(m->emulsion_option, sizeof m->emulsion_option);
  return std::string_view(z.methods.emulsion_option, sizeof z.methods.emulsion_option);
}

// The holdup blend weight (-, toward the no-slip fraction) of the correlation set.
inline double holdup_blend_weight(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (const CORRELATION_SET* c = z.ref.corr_set) return c->holdup_blend_weight;
  return z.methods.holdup_blend_weight;
}

}  // namespace pipe_eng

namespace pipe_eng {

// Stores the regime, holdup and pressure-loss method names of the segment
// in the vertical or horizontal slots: the context's copy and, when the
// context refers to a segment results record, its method names.
void store_method_names(PIPE_MAIN_CONTEXT& z, bool vertical, std::string_view regime,
                        std::string_view holdup, std::string_view loss);
// The long name of the single-phase method, likewise.
void store_single_phase_name(PIPE_MAIN_CONTEXT& z, std::string_view name);

}  // namespace pipe_eng
