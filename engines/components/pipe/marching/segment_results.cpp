// The result step of a solved segment: inventories and Froude numbers, the
// flash-warning marks of the regime text, the section and sector sums, the
// stored result record and the per-segment chain of host events.
#include "engines/components/pipe/marching/segment_results_steps.h"

#include <array>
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
    switch (segment_results::map_end(node, r.start_node, r.end_node, z.seg.segment_no,
                                     last_segment)) {
      case segment_results::MapEnd::downstream:
        march_slots().map(z, s, "downstream", key, title, map_status);
        break;
      case segment_results::MapEnd::upstream:
        march_slots().map(z, s, "upstream", key, title, map_status);
        break;
      case segment_results::MapEnd::none:
        break;
    }
  }
}

}  // namespace

namespace segment_results {

bool results_kept(int32_t section_no, bool first_section_results) noexcept {
  return !(section_no <= 1 && !first_section_results);
}

SegmentInventory segment_inventory(double length, double area, double hl, double hl_water,
                                   double gas_density, double gas_reference_density,
                                   double water_fraction_liquid,
                                   double oil_fraction_liquid) noexcept {
  SegmentInventory inv;
  const double v = length * area;
  inv.liquid = hl * v / kFt3PerBbl;
  inv.gas = gas_reference_density > 0.0 ? v * (1.0 - hl) * gas_density / gas_reference_density
                                        : 0.0;
  inv.water_share = hl_water >= 0.0;
  if (inv.water_share) {
    inv.water = hl * v * hl_water / kFt3PerBbl;
    inv.oil = hl * v * (1.0 - hl_water) / kFt3PerBbl;
  } else {
    inv.water = hl * v * water_fraction_liquid / kFt3PerBbl;
    inv.oil = hl * v * oil_fraction_liquid / kFt3PerBbl;
  }
  return inv;
}

FroudeNumbers froude_numbers(double vsg, double vsl, double rho_l, double rho_g,
                             double d_ft) noexcept {
  if (!(rho_l > rho_g && d_ft > 0.0 && rho_g >= 0.0)) return {kUnset, kUnset};
  return {vsg * std::sqrt(rho_g / (rho_l - rho_g)) / std::sqrt(kGc * d_ft),
          vsl * std::sqrt(rho_l / (rho_l - rho_g)) / std::sqrt(kGc * d_ft)};
}

std::array<char, 4> flash_marks(int32_t count, int32_t code, int32_t count2) noexcept {
  std::array<char, 4> mk{' ', ' ', ' ', ' '};
  if (count > 0) mk[3] = '*';
  if (code == 1 || code == 3) mk[1] = 'P';
  if (code == 2 || code == 3) mk[2] = 'T';
  if (count2 > 0) mk[0] = '*';
  return mk;
}

std::array<char, 2> march_marks(bool limit_accepted, int32_t layer_iteration_status) noexcept {
  return {limit_accepted ? '!' : ' ', layer_iteration_status != 0 ? 'U' : ' '};
}

bool last_segment_of_section(int32_t segment_no, int32_t segment_count, bool last) noexcept {
  return segment_no == segment_count || last;
}

MapEnd map_end(int32_t node, int32_t start_node, int32_t end_node, int32_t segment_no,
               bool last_segment) noexcept {
  if (start_node == node && segment_no == 1) return MapEnd::downstream;
  if (end_node == node && last_segment) return MapEnd::upstream;
  return MapEnd::none;
}

}  // namespace segment_results

namespace {

using namespace segment_results;

// Step 2: the inventories of the segment and its Froude numbers; a printing
// pass forms no inventory and leaves the Froude numbers unset.
SegmentInventory psres_inventory(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, bool printsr) {
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  const ContextSegment& g = z.seg;
  SegmentInventory inv;
  if (printsr) {
    if (psr) psr->froude_gas = psr->froude_liquid = kUnset;
  } else {
    inv = segment_inventory(g.segmtl, g.axid, g.hl, g.hl_water, s.gas_density,
                            s.gas_reference_density, s.water_fraction_liquid,
                            s.oil_fraction_liquid);
    if (psr) {
      if (inv.water_share) psr->slug_tracking.water_fraction_flag = PIPE_TRUE;
      const FroudeNumbers fr = froude_numbers(g.vsg, g.vsl, s.liquid_density, s.gas_density,
                                              z.conduit.d_conduit / 12.0);
      psr->froude_gas = fr.gas;
      psr->froude_liquid = fr.liquid;
    }
  }
  return inv;
}

// Step 3: the flash marks beside the regime text and the march's own marks
// (the layer status is taken, and cleared, for this segment).
std::array<char, 2> psres_marks(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s) {
  const std::array<char, 4> mk =
      flash_marks(s.flash_warning_count, s.flash_warning_code, s.flash_warning_count2);
  for (int k = 0; k < 4; ++k) z.mch.regime_marks[k] = mk[k];
  const std::array<char, 2> marks =
      march_marks(is_set(z.mch.limit_accepted), z.hx.layer_iteration_status);
  z.hx.layer_iteration_status = 0;
  return marks;
}

// Step 4: the segment into the section sums, and the section into the
// sector sums at its last segment.
void psres_add_sums(PIPE_MAIN_CONTEXT& z, const SegmentInventory& inv, bool last_segment) {
  const double* dp = z.sums.segment_dp;  // friction, elevation, acceleration, head
  double* sec = z.sums.section;          // acceleration, elevation, head, friction; contents
  MarchContext& m = z.mch;
  for (int k = 0; k < 8; ++k)
    if (unset(sec[k])) sec[k] = 0.0;
  sec[0] += dp[2];
  sec[1] += dp[1];
  sec[2] += dp[3];
  sec[3] += dp[0];
  sec[4] += inv.liquid;
  sec[5] += inv.gas;
  sec[6] += inv.water;
  sec[7] += inv.oil;
  z.sums.floor_add[1] += z.sums.floor_add[0];
  z.sums.inflow[1] += z.sums.inflow[0];
  if (m.plugin_warning != 0) zwk::PLUS1S(m.plugin_warning_segments);
  if (last_segment) {
    for (int k = 0; k < 8; ++k) z.sums.sector[k] += sec[k];
    z.sums.sector[8] += z.seg.section_length * z.seg.axid / kFt3PerBbl;
    z.sums.floor_add[2] += z.sums.floor_add[1];
    z.sums.inflow[2] += z.sums.inflow[1];
    if (z.ref.psr) z.ref.psr->sector.plugin_failures += m.plugin_warning_segments;
  }
}

// Step 5: the segment's pressure drops, ambient temperatures, sonic velocity
// and marks into the result record, which is then stored.
void psres_store(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, const std::array<char, 2>& marks,
                 int32_t& status) {
  if (PIPE_SEGMENT_RESULTS* psr = z.ref.psr) {
    const double* dp = z.sums.segment_dp;
    psr->dp_segment[0] = dp[2];
    psr->dp_segment[1] = dp[1];
    psr->dp_segment[2] = dp[3];
    psr->dp_segment[3] = dp[0];
    psr->ambient_start = z.mch.ambient_in;
    psr->ambient_end = z.mch.ambient_out;
    psr->ambient_mean = z.hx.t_ambient_avg;
    psr->sonic_velocity = z.unp.layer[2];
    for (int k = 0; k < 4; ++k) psr->seg_marks[k] = z.mch.regime_marks[k];
    psr->march_marks[0] = marks[0];
    psr->march_marks[1] = marks[1];
  }
  POPULATE_PSR(z, s, "segment", status);
}

// Steps 6 to 8: the host's segment and section events, its gas-lift hook
// while the outlet pressure is positive, and erosion; the first nonzero
// status ends the chain.
void psres_events(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, bool last_segment, int32_t& status) {
  raise_event(z, s, "segment end", status);
  if (status == 0 && last_segment) raise_event(z, s, "section end", status);
  if (status == 0 && z.seg.pout > 0.0) {
    if (pipe_host_routine r = callback(PIPE_SLOT_GL_ETC))
      reinterpret_cast<void (*)(PIPE_SEGMENT_RESULTS*, int32_t*)>(r)(z.ref.psr, &status);
  }
  if (status == 0) march_slots().erosion(z, s, status);
}

// Step 10: the slug statistics and the host's profile plot event.
void psres_slugs_and_profile(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
  march_slots().slugs(z, s, status);
  pipe_host_routine r = status == 0 ? callback(PIPE_SLOT_PLOT_5) : nullptr;
  if (r) {
    using Routine = void (*)(const char*, int32_t*, PIPE_SECTION*, FLUID_STREAM*,
                             PIPE_SEGMENT_RESULTS*, int64_t);
    reinterpret_cast<Routine>(r)("PROFILE", &status, z.ref.section, &s, z.ref.psr, 7);
  }
}

// Steps 9 to 13: the results hook alone for a quiet pass; otherwise the
// slug statistics and profile event (not for a printing pass), the results
// hook, the printed row, the maps and the reset of the extra printout.
void psres_outputs(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, std::string_view pass, bool printsr,
                   bool last_segment, int32_t& status) {
  const bool quiet = is_set(z.quiet);
  if (!quiet && !printsr) psres_slugs_and_profile(z, s, status);
  if (status == 0) {
    march_slots().flow_assurance_to_results_array(z);
    pout1_callback(z, s, pass, status);
  }
  if (!quiet && status == 0) PIPE_POUT1(z, s, pass, status);
  if (!quiet && status == 0) {
    if (z.ref.sector && z.ref.psr) draw_requested_maps(z, s, last_segment);
    for (double& v : z.extra.values) v = kUnset;
  }
}

}  // namespace

void PSRES(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, std::string_view pass, bool last,
           int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "psres");
  status = 0;
  if (!results_kept(z.seg.section_no, pipe_switch(PipeSwitch::kFirstSectionResults))) return;
  const bool printsr = pass == "printsr";
  const SegmentInventory inv = psres_inventory(z, s, printsr);
  const std::array<char, 2> marks = psres_marks(z, s);
  const bool last_segment = last_segment_of_section(z.seg.segment_no, z.ctl.segment_count, last);
  if (pass == "dopnode") psres_add_sums(z, inv, last_segment);
  psres_store(z, s, marks, status);
  if (status == 0) psres_events(z, s, last_segment, status);
  if (status == 0) psres_outputs(z, s, pass, printsr, last_segment, status);
}

}  // namespace pipe_eng
