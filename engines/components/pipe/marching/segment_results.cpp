// The result step of a solved segment: inventories and Froude numbers, the
// flash-warning marks of the regime text, the section and sector sums, the
// stored result record and the per-segment chain of host events.
#include <cmath>
#include <cstddef>

#include "engines/components/pipe/marching/march_slots.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/results_output.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/numeric.h"

namespace pipe_eng {

// The water-holdup flag of the sector is the word the result population's
// "start" clears.
static_assert(offsetof(PIPE_SEGMENT_RESULTS, slug_tracking.water_fraction_flag) == 8900);

namespace {

using namespace march_detail;

using Pout1Callback = void (*)(int32_t*, PIPE_SECTION*, FLUID_STREAM*, PIPE_SEGMENT_RESULTS*,
                               const char*, int64_t);

void pout1_callback(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, std::string_view pass,
                    int32_t& status) {
  if (pipe_host_routine r = callback(PIPE_SLOT_POUT1_CALLBACK))
    reinterpret_cast<Pout1Callback>(r)(&status, z.ref.section, &s, z.ref.psr, pass.data(),
                                       static_cast<int64_t>(pass.size()));
}

// The sector's flow-regime maps at the first node of the section's first
// segment or the last node of its last segment. A map never stops the march:
// its own failures are said in the map.
void draw_requested_maps(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, bool last_segment) {
  const PIPE_SECTOR_EXTRA& x = sector_extra(*z.ref.sector);
  const PIPE_SEGMENT_RESULTS& r = *z.ref.psr;
  for (int k = 0; k < 2; ++k) {
    const std::string_view key = zwk::ftext::view(x.map_key[k]);
    if (zwk::ftext::is_blank_text(key)) continue;
    const int32_t node = k == 0 ? 1 : x.map2_node;
    const std::string_view title = zwk::ftext::view(x.map_title[k]);
    int32_t map_status = 0;
    if (r.start_node == node && z.seg.segment_no == 1)
      march_slots().map(z, s, "downstream", key, title, map_status);
    else if (r.end_node == node && last_segment)
      march_slots().map(z, s, "upstream", key, title, map_status);
  }
}

}  // namespace

void PSRES(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, std::string_view pass, bool last,
           int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "psres");
  status = 0;
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  if (g.section_no <= 1 && !pipe_switch(PipeSwitch::kFirstSectionResults)) return;

  const bool printsr = pass == "printsr";
  double liquid = 0.0, gas = 0.0, water = 0.0, oil = 0.0;
  if (printsr) {
    if (psr) psr->froude_gas = psr->froude_liquid = kUnset;
  } else {
    const double v = g.segmtl * g.axid;
    const double hl = g.hl;
    liquid = hl * v / kFt3PerBbl;
    gas = s.gas_reference_density > 0.0
              ? v * (1.0 - hl) * s.gas_density / s.gas_reference_density
              : 0.0;
    if (g.hl_water >= 0.0) {
      water = hl * v * g.hl_water / kFt3PerBbl;
      oil = hl * v * (1.0 - g.hl_water) / kFt3PerBbl;
      if (psr) psr->slug_tracking.water_fraction_flag = PIPE_TRUE;
    } else {
      water = hl * v * s.water_fraction_liquid / kFt3PerBbl;
      oil = hl * v * s.oil_fraction_liquid / kFt3PerBbl;
    }
    if (psr) {
      const double rl = s.liquid_density, rg = s.gas_density;
      const double d = z.conduit.d_conduit / 12.0;
      if (rl > rg && d > 0.0 && rg >= 0.0) {
        psr->froude_gas = g.vsg * std::sqrt(rg / (rl - rg)) / std::sqrt(kGc * d);
        psr->froude_liquid = g.vsl * std::sqrt(rl / (rl - rg)) / std::sqrt(kGc * d);
      } else {
        psr->froude_gas = psr->froude_liquid = kUnset;
      }
    }
  }

  char* mk = m.regime_marks;
  mk[0] = mk[1] = mk[2] = mk[3] = ' ';
  if (s.flash_warning_count > 0) mk[3] = '*';
  if (s.flash_warning_code == 1) mk[1] = 'P';
  if (s.flash_warning_code == 2) mk[2] = 'T';
  if (s.flash_warning_code == 3) {
    mk[1] = 'P';
    mk[2] = 'T';
  }
  if (s.flash_warning_count2 > 0) mk[0] = '*';
  // The march's own marks beside the flash marks: a segment accepted at the
  // segment limit without meeting its tolerances, and one whose layer
  // temperatures did not settle (its U is that of the last pass).
  const char limit_mark = is_set(m.limit_accepted) ? '!' : ' ';
  const char layer_mark = z.hx.layer_iteration_status != 0 ? 'U' : ' ';
  z.hx.layer_iteration_status = 0;

  const double* dp = z.sums.segment_dp;  // friction, elevation, acceleration, head
  const bool last_segment = g.segment_no == z.ctl.segment_count || last;
  if (pass == "dopnode") {
    double* sec = z.sums.section;  // acceleration, elevation, head, friction; contents
    for (int k = 0; k < 8; ++k)
      if (unset(sec[k])) sec[k] = 0.0;
    sec[0] += dp[2];
    sec[1] += dp[1];
    sec[2] += dp[3];
    sec[3] += dp[0];
    sec[4] += liquid;
    sec[5] += gas;
    sec[6] += water;
    sec[7] += oil;
    z.sums.floor_add[1] += z.sums.floor_add[0];
    z.sums.inflow[1] += z.sums.inflow[0];
    if (m.plugin_warning != 0) zwk::PLUS1S(m.plugin_warning_segments);
    if (last_segment) {
      for (int k = 0; k < 8; ++k) z.sums.sector[k] += sec[k];
      z.sums.sector[8] += g.section_length * g.axid / kFt3PerBbl;
      z.sums.floor_add[2] += z.sums.floor_add[1];
      z.sums.inflow[2] += z.sums.inflow[1];
      if (psr) psr->sector.plugin_failures += m.plugin_warning_segments;
    }
  }

  if (psr) {
    psr->dp_segment[0] = dp[2];
    psr->dp_segment[1] = dp[1];
    psr->dp_segment[2] = dp[3];
    psr->dp_segment[3] = dp[0];
    psr->ambient_start = m.ambient_in;
    psr->ambient_end = m.ambient_out;
    psr->ambient_mean = z.hx.t_ambient_avg;
    psr->sonic_velocity = z.unp.layer[2];
    for (int k = 0; k < 4; ++k) psr->seg_marks[k] = mk[k];
    psr->march_marks[0] = limit_mark;
    psr->march_marks[1] = layer_mark;
  }
  POPULATE_PSR(z, s, "segment", status);
  if (status != 0) return;

  raise_event(z, s, "segment end", status);
  if (status != 0) return;
  if (last_segment) {
    raise_event(z, s, "section end", status);
    if (status != 0) return;
  }
  if (g.pout > 0.0) {
    if (pipe_host_routine r = callback(PIPE_SLOT_GL_ETC)) {
      reinterpret_cast<void (*)(PIPE_SEGMENT_RESULTS*, int32_t*)>(r)(psr, &status);
      if (status != 0) return;
    }
  }
  march_slots().erosion(z, s, status);
  if (status != 0) return;
  if (is_set(z.quiet)) {
    march_slots().flow_assurance_to_results_array(z);
    pout1_callback(z, s, pass, status);
    return;
  }
  if (!printsr) {
    march_slots().slugs(z, s, status);
    if (status != 0) return;
    if (pipe_host_routine r = callback(PIPE_SLOT_PLOT_5)) {
      using Routine = void (*)(const char*, int32_t*, PIPE_SECTION*, FLUID_STREAM*,
                               PIPE_SEGMENT_RESULTS*, int64_t);
      reinterpret_cast<Routine>(r)("PROFILE", &status, z.ref.section, &s, psr, 7);
      if (status != 0) return;
    }
  }
  march_slots().flow_assurance_to_results_array(z);
  pout1_callback(z, s, pass, status);
  if (status != 0) return;
  PIPE_POUT1(z, s, pass, status);
  if (status != 0) return;
  if (z.ref.sector && psr) draw_requested_maps(z, s, last_segment);
  for (double& v : z.extra.values) v = kUnset;
}

}  // namespace pipe_eng
