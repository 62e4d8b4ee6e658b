/*
 * Thin adapters between the march and the layers around it: they test blank-padded keys, call the
 * host through its bound slot, pass the slug-tracking state to its correlation and convert printed
 * values. They keep no state of their own. What changes is the context, the caller's store or the
 * status.
 */
#include "engines/components/pipe/marching/march_util.h"

#include <algorithm>

#include "engines/components/pipe/correlations/slug_tracking.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/blank_pack.h"
#include "engines/zwklib/common/fixed_text.h"

namespace pipe_eng::march_detail {

bool control_off(const PIPE_MAIN_CONTEXT& z) noexcept {
  return zwk::ftext::padded_equal(zwk::ftext::view(z.ctl.key), "OFF");
}

void raise_event(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view text,
                 int32_t& status) {
  using Routine = void (*)(const char*, int32_t*, PIPE_SECTION*, FLUID_STREAM*,
                           PIPE_SEGMENT_RESULTS*, int64_t);
  pipe_host_routine r = callback(PIPE_SLOT_DO_SGLV5);
  // With no routine bound, status stays as the caller passed it, so a test after the call sees the
  // earlier value.
  if (!r) return;
  reinterpret_cast<Routine>(r)(text.data(), &status, z.ref.section, &stream, z.ref.psr,
                               static_cast<int64_t>(text.size()));
}

std::string packed(std::string_view text) {
  std::string t(text);
  if (t.empty()) return t;
  int32_t n = 0;
  zwk::PACKCS1(std::span<char>(t.data(), t.size()), n);
  // The packed length is clamped between 0 and the old size, so this can only shorten the text.
  t.resize(static_cast<std::size_t>(std::max<int32_t>(0, std::min<int32_t>(n, t.size()))));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The slug-tracking bookkeeping belongs to the slug-tracking correlation;
// these are the march's calls into it.
void slug_save(PIPE_MAIN_CONTEXT& z, SlugStore& store) { ZWKSLART_SNAP(z, "save", store); }
void slug_restore(PIPE_MAIN_CONTEXT& z, SlugStore& store) { ZWKSLART_SNAP(z, "restore", store); }
void slug_next(PIPE_MAIN_CONTEXT& z) { ZWKSLART_NEXT(z); }

double out_length(double ft) noexcept { return units::UNITCONV_OD(ft, 12); }
double out_velocity(double ft_s) noexcept { return units::UNITCONV_OD(ft_s, 31); }
double out_pressure(double psi) noexcept { return units::UNITCONV_OD(psi, 1); }

}  // namespace pipe_eng::march_detail
