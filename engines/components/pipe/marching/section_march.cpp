// The section march: the correlation set by inclination, the joint change at
// the sector's inlet, the section events of the host, short sections, and
// the passes of the segment loop, each repeated pass starting from the state
// the section started from.
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/marching/section_march_steps.h"
#include "engines/components/pipe/marching/well_models.h"
#include "engines/components/pipe/marching/march_slots.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/numeric.h"
#include "engines/zwklib/common/text_compare.h"
#include "platform/kvo/kvo.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

// Passes of one section: the segment count at least doubles per repeat up
// to the 512 limit, so a handful suffice; this only bounds a loop that
// could otherwise not end.
constexpr int kMaxPasses = 64;

template <std::size_t N>
void set_code(char (&field)[N], std::string_view text) {
  zwk::ftext::assign(field, text);
}

void set_switch(PipeSwitch k, bool on) {
  pipe_setup_state().switches[static_cast<int>(k) - 1] = on ? PIPE_TRUE : PIPE_FALSE;
}

// The section's flow-assurance keys: an unknown slug-length or sand-unit
// key is an error of the calculation before any segment is marched. An
// unknown erosion method gives no erosional velocity; the message file
// says so once per sector calculation.
bool flow_assurance_keys_checked(PIPE_MAIN_CONTEXT& z, const PIPE_SECTION& sec,
                                 int32_t& status) {
  const std::string_view erosion = zwk::ftext::view(sec.methods.erosion_method);
  if (!march_slots().erosion_method_known(erosion) && !is_set(z.mch.erosion_key_noted)) {
    line(nmain(z), " Erosion method \"" + std::string(zwk::ftext::trimmed(erosion)) +
                       "\" is not API, SALAMA1 or SALAMA2: no erosional velocity is computed.");
    z.mch.erosion_key_noted = PIPE_TRUE;
  }
  std::string text;
  if (march_slots().flow_assurance_keys_valid(sec.methods, text)) return true;
  line(nmain(z), " " + text);
  KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
  zwk::ftext::assign(z.message, text);
  status = 5060;
  return false;
}

// The first section of a march (the driver counts the sections of each
// march from 1): the running march state starts afresh, so that each trial
// march of an iteration, and each sector calculation, is computed from its
// own inlet only.
void dopnode_fresh_march(PIPE_MAIN_CONTEXT& z) {
  if (!(z.ref.psr && z.ref.psr->sector.section_count_sum <= 1)) return;
  MarchContext& m = z.mch;
  const MarchContext fresh;
  m.horizontal_sum = fresh.horizontal_sum;
  m.horizontal_sum_signed = fresh.horizontal_sum_signed;
  m.running_elevation = fresh.running_elevation;
  m.last_substep = fresh.last_substep;
  m.first_segment_of_sector = fresh.first_segment_of_sector;
  m.film_ratio_max = fresh.film_ratio_max;
  z.hx.cumulative_length = 0.0;
  z.ctl.entrance_start_length = 0.0;
  // The sector sums describe this march only (the trial marches of an
  // iteration on the inlet pressure would otherwise add up).
  for (double& v : z.sums.sector) v = 0.0;
  z.sums.floor_add[2] = 0.0;
  z.sums.inflow[2] = 0.0;
}

// On entry: the flags cleared, the correlation set of the inclination, the
// outlet and averages at the inlet state.
void dopnode_enter(PIPE_MAIN_CONTEXT& z, pipe_logical& marched, pipe_logical& stop) {
  ContextSegment& g = z.seg;
  z.mch.end_segments = PIPE_FALSE;
  stop = PIPE_FALSE;
  ANGLE(z);
  g.pout = g.pave = g.pin;
  g.tout = g.tave = g.tin;
  g.hout = g.have = g.hin;
  marched = PIPE_FALSE;
}

// The joint change at the sector's inlet; false when it failed (status set).
bool dopnode_joint(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, const PIPE_SECTOR* sector,
                   int32_t& status) {
  const double upstream = sector ? sector_extra(*sector).upstream_flow_area : kUnset;
  if (!joint_change_applies(upstream, z.seg.axid)) return true;
  DPSEC(z, s, status);
  if (status != 0) return false;
  z.ctl.entrance_start_length = z.hx.cumulative_length;
  return true;
}

// "section new", then a section too short to march: skipped under the
// sector's skip option ("section skipped", nothing marched), else stretched.
// False when the section is not marched.
bool dopnode_section_kept(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, const PIPE_SECTOR* sector,
                          int32_t& status) {
  raise_event(z, s, "section new", status);
  if (status != 0) return false;
  const double skip_option = sector ? sector->short_section_skip : 0.0;
  const ShortSection kind = short_section(z.seg.section_length, skip_option);
  if (kind == ShortSection::skip) {
    DONTNODE(z);
    raise_event(z, s, "section skipped", status);
    return false;
  }
  if (kind == ShortSection::stretch) z.seg.section_length = kShortSectionLength;
  return true;
}

// Once per call: the running elevation from the inlet node when unset, the
// section's start length, the segment limit cleared. Returns the segment
// count the section entered with.
int32_t dopnode_section_setup(PIPE_MAIN_CONTEXT& z, const PIPE_SECTION* sec) {
  MarchContext& m = z.mch;
  if (unset(m.running_elevation)) m.running_elevation = sec ? sec->start_elevation : 0.0;
  z.ctl.start_length = z.hx.cumulative_length;
  m.segment_limit = PIPE_FALSE;
  return z.ctl.segment_count;
}

// The pass's inlet: the section's inlet state saved on the first pass and
// restored on every later one, the pass sums cleared, the slug state, the
// wax section start, and the running positions of the results record back
// at the section inlet.
void dopnode_pass_inlet(PIPE_MAIN_CONTEXT& z, const PIPE_SECTION* sec, int pass,
                        double (&store)[9], SlugStore& slug_store) {
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  const char* which = pass == 1 ? "save" : "restore";
  zwk::ASNAP_9D(which, std::span<double, 9>(store), g.pin, &g.tin, &g.hin, &z.march.ratei,
                &m.horizontal_sum, &z.hx.cumulative_length, &m.running_elevation,
                &m.horizontal_sum_signed, &z.unp.layer[0]);
  z.sums.floor_add[1] = 0.0;
  z.sums.inflow[1] = 0.0;
  if (pass == 1)
    slug_save(z, slug_store);
  else
    slug_restore(z, slug_store);
  if (z.ref.wax_data) march_slots().wax_section_start(z);

  if (PIPE_SEGMENT_RESULTS* psr = z.ref.psr) {
    psr->running_length = psr->sector.measured_length - g.section_length;
    psr->running_horizontal =
        psr->sector.horizontal_change - (sec ? sec->horizontal_increment : 0.0);
    psr->running_elevation =
        psr->sector.elevation_change - (sec ? sec->elevation_increment : 0.0);
  }
}

// The pass's switches: switch 230 and the held properties of a refined
// pass, the end segments, and the switch-31 line.
void dopnode_pass_switches(PIPE_MAIN_CONTEXT& z, const PIPE_SECTION* sec, int32_t entry_count) {
  MarchContext& m = z.mch;
  if (pipe_switch(PipeSwitch::kRefinedPassOutletEstimate))
    set_switch(PipeSwitch::kOutletEstimateIsOutlet, false);
  const bool refined = refined_pass(z.ctl.segment_count, entry_count);
  if (refined && pipe_switch(PipeSwitch::kRefinedPassOutletEstimate))
    set_switch(PipeSwitch::kOutletEstimateIsOutlet, true);
  set_freeze_properties(pass_holds_properties(refined,
                                              pipe_switch(PipeSwitch::kFreezeOnRefinedPasses),
                                              pipe_switch(PipeSwitch::kFreezeSegmentProperties)));

  m.end_segments = PIPE_FALSE;
  const bool option = sec && is_set(sec->methods.end_segments);
  if (end_segments_added(pipe_switch(PipeSwitch::kNoEndSegments), option, z.ctl.segment_count,
                         z.seg.section_length)) {
    z.ctl.segment_count += 2;
    m.end_segments = PIPE_TRUE;
  }
  if (pipe_switch(PipeSwitch::kMarchProgressLines)) {
    zwk::fmt::FreeLine l;
    l << " DONODE: doing section no." << z.seg.section_no - 1;
    line(nmain(z), l.str());
  }
}

// The values the pass's segments start from: the outlet estimates, the
// segment counter and section sums, and the inlet positions.
void dopnode_pass_start_values(PIPE_MAIN_CONTEXT& z, const PIPE_SECTION* sec) {
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  const bool varying = (sec && sec->completion) || is_set(z.unp.ambient_profile);
  const double t_amb0 = sec ? sec->ambient_start : g.tin;
  m.tout_estimate =
      pass_outlet_temperature_estimate(m.tout_estimate, g.tin, t_amb0, varying,
                                       pipe_switch(PipeSwitch::kKeepOutletTemperatureEstimate),
                                       pipe_switch(PipeSwitch::kOutletTemperatureFromInlet),
                                       pipe_switch(PipeSwitch::kInletTemperatureEstimate));
  m.hout_estimate = g.hin;
  g.segment_no = 0;
  for (double& v : z.sums.section) v = 0.0;
  m.plugin_warning_segments = 0;
  double* pos = z.ctl.positions;
  pos[0] = sec ? sec->start_horizontal : 0.0;
  pos[1] = sec ? sec->start_elevation : 0.0;
  const bool geometry1 = sec && sec->geometry_mode == 1;
  pos[2] = geometry1 ? sec->start_tvd : kUnset;
  pos[3] = geometry1 ? sec->start_md : kUnset;
}

// "section start", the flow-assurance keys and one pass of the segment loop
// (the explicit-gradient loop, which never repeats, under switch 129). True
// when the segment loop asks for the section again.
bool dopnode_pass_repeats(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, const PIPE_SECTION* sec,
                          pipe_logical& marched, pipe_logical& stop, int32_t& status) {
  raise_event(z, s, "section start", status);
  if (status != 0) return false;
  if (sec && !flow_assurance_keys_checked(z, *sec, status)) return false;
  const bool end_segments = is_set(z.mch.end_segments);
  if (pipe_switch(PipeSwitch::kExplicitGradientMarch)) {
    DOPNODE_LOOP_2(z, s, end_segments, marched, stop, status);
    return false;
  }
  pipe_logical repeat = PIPE_FALSE;
  DOPNODE_LOOP_1(z, s, end_segments, marched, stop, repeat, status);
  return status == 0 && is_set(repeat);
}

// The passes over the section, each after the first from its saved inlet
// state; then the stream leaves the section in the state reached at its end.
void dopnode_passes(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, const PIPE_SECTION* sec,
                    int32_t entry_count, pipe_logical& marched, pipe_logical& stop,
                    int32_t& status) {
  double store[9] = {};
  SlugStore slug_store{};
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    dopnode_pass_inlet(z, sec, pass, store, slug_store);
    dopnode_pass_switches(z, sec, entry_count);
    dopnode_pass_start_values(z, sec);
    if (!dopnode_pass_repeats(z, s, sec, marched, stop, status)) break;
    // The loop stored the new count without end segments.
    z.mch.end_segments = PIPE_FALSE;
  }
  if (status == 0 && is_set(marched)) {
    ContextSegment& g = z.seg;
    double p = g.pin, t = g.tin, h = g.hin;
    PIPE_MBAL4(z, s, p, t, h, status);
  }
}

// On every way out, also after a skipped section or a failed joint change:
// properties no longer held, the wax section end, the switch-71 line, and
// the end segments of the last pass taken off the count.
void dopnode_exit_steps(PIPE_MAIN_CONTEXT& z) {
  set_freeze_properties(false);
  if (z.ref.wax_data) march_slots().wax_section_end(z);
  if (pipe_switch(PipeSwitch::kLeavingSectionLine)) {
    line(nterm(z), "leaving donode.");
    flush(nterm(z));
  }
  if (is_set(z.mch.end_segments)) {
    z.ctl.segment_count -= 2;
    z.mch.end_segments = PIPE_FALSE;
  }
}

}  // namespace

SectionMarchState& section_march_state() {
  static SectionMarchState s;
  return s;
}
void section_march_state_reset() { section_march_state() = SectionMarchState{}; }

void FLOWE(PIPE_MAIN_CONTEXT& z, std::string_view direction) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "flowe");
  const char first = direction.empty() ? ' ' : zwk::ftext::to_upper(direction[0]);
  if (first != 'V' && first != 'H') return;
  const bool vertical = first == 'V';
  ContextCodeSet& c = vertical ? z.unp.vcodes : z.unp.hcodes;
  set_code(c.loss_code, "NOSLIP");
  set_code(c.holdup_code, "NOSLIP");
  set_code(c.map_code, "NOSLIP");
  auto set_record = [&](PIPE_METHODS_DATA& m) {
    CORRELATION_SET& cs = vertical ? m.vertical : m.horizontal;
    set_code(cs.pressure_loss_code, "NOSLIP");
    set_code(cs.holdup_code, "NOSLIP");
    set_code(cs.map_code, "NOSLIP");
  };
  if (z.ref.section) set_record(z.ref.section->methods);
  if (z.ref.sector) set_record(z.ref.sector->methods);
  SectionMarchState& st = section_march_state();
  int32_t& counter = vertical ? st.vertical_defaults : st.horizontal_defaults;
  zwk::PLUS1S(counter);
  if (pipe_switch(PipeSwitch::kSegmentCountRuleAndBlankLine) || counter != 1) return;
  std::string word(zwk::ftext::trimmed(direction));
  for (char& ch : word) ch = zwk::ftext::to_lower(ch);
  const std::string lines[] = {"",
                               "",
                               " Warning:",
                               "",
                               " You have not specified a " + word + " flow correlation.",
                               " The NO-SLIP assumption is therefore used by default.",
                               "",
                               ""};
  if (nterm(z) > 0) {
    for (const std::string& l : lines) line(nterm(z), l);
    flush(nterm(z));
  }
  if (nmain(z) > 0)
    for (const std::string& l : lines) line(nmain(z), l);
  if (nprim(z) > 0) {
    for (const std::string& l : lines) line(nprim(z), l);
    poutb_elu(nprim(z), 9);
  }
}

}  // namespace pipe_eng

extern "C" PIPE_API int32_t pipe_uses_vertical_set(double inclination_deg, double threshold_deg,
                                                   double downhill_deg) {
  bool vertical;
  if (downhill_deg > PIPE_UNSET_REAL) {
    vertical = inclination_deg < 0.0 ? std::fabs(inclination_deg) > std::fabs(downhill_deg)
                                     : inclination_deg > threshold_deg;
  } else {
    vertical = std::fabs(inclination_deg) > threshold_deg;
  }
  return vertical ? PIPE_TRUE : PIPE_FALSE;
}

namespace pipe_eng {

void ANGLE(PIPE_MAIN_CONTEXT& z) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "angle");
  const double deg = z.seg.arad * 180.0 / kPi15;
  const double threshold = z.unp.vertical_angle;
  double downhill = z.unp.downhill_angle;
  if (unset(downhill) && z.ref.methods) downhill = z.ref.methods->downhill_threshold_angle;
  const bool vertical = is_set(pipe_uses_vertical_set(deg, threshold, downhill));
  zwk::ftext::assign(z.corr.orientation, vertical ? "VERTICAL" : "HORIZONTAL");
  ContextCodeSet& c = vertical ? z.unp.vcodes : z.unp.hcodes;
  if (zwk::ftext::is_blank_text(zwk::ftext::view(c.map_code)))
    FLOWE(z, vertical ? "VERTICAL  " : "HORIZONTAL");
  std::memcpy(z.corr.loss_code, c.loss_code, 8);
  std::memcpy(z.corr.holdup_code, c.holdup_code, 8);
  std::memcpy(z.corr.map_code, c.map_code, 8);
  std::memcpy(z.corr.accel_method, c.accel_method, 8);
  std::memcpy(z.corr.source, c.source, 8);
  std::memcpy(z.corr.options, c.options, 100);
  z.corr.hl_tuning = c.hl_tuning;
  z.corr.fric_tuning = c.fric_tuning;
  if (z.ref.sector)
    z.ref.corr_set = vertical ? &z.ref.sector->methods.vertical : &z.ref.sector->methods.horizontal;
}

void DONTNODE(PIPE_MAIN_CONTEXT& z) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "dontnode");
  if (is_set(z.quiet) || !z.ref.section) return;
  PIPE_SECTION& sec = *z.ref.section;
  const std::string_view in = zwk::ftext::view(sec.start_label);
  const std::string_view out = zwk::ftext::view(sec.end_label);
  if (!zwk::ftext::padded_equal(in, out)) {
    if (zwk::ftext::is_blank_text(out)) std::memcpy(sec.end_label, sec.start_label, 128);
  } else if (!zwk::ftext::is_blank_text(in)) {
    if (pipe_host_routine r = callback(PIPE_SLOT_PR_LABEL))
      reinterpret_cast<void (*)(char*, int64_t)>(r)(sec.start_label, 128);
  }
}

bool joint_change_applies(double upstream_area, double flow_area) noexcept {
  return upstream_area > 0.0 && upstream_area != flow_area;
}

ShortSection short_section(double length, double skip_option) noexcept {
  if (!(length < kShortSectionLength)) return ShortSection::march;
  return skip_option >= 1.0 ? ShortSection::skip : ShortSection::stretch;
}

bool refined_pass(int32_t segment_count, int32_t entry_count) noexcept {
  return segment_count > 64 && segment_count > entry_count;
}

bool pass_holds_properties(bool refined, bool hold_refined, bool hold_always) noexcept {
  return refined && hold_refined ? true : hold_always;
}

bool end_segments_added(bool suppressed, bool option, int32_t segment_count,
                        double length) noexcept {
  return !suppressed && option && segment_count > 0 && length / segment_count > 1.0;
}

double pass_outlet_temperature_estimate(double current, double t_in, double t_amb0,
                                        bool varying, bool keep, bool ambient_mean,
                                        bool inlet_when_varying) noexcept {
  if (keep) return current;
  if (!ambient_mean) return t_in;
  return (inlet_when_varying && varying) ? t_in : 0.5 * (t_amb0 + t_in);
}

void DOPNODE(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, pipe_logical& marched, pipe_logical& stop,
             int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "dopnode");
  const PIPE_SECTION* sec = z.ref.section;
  const PIPE_SECTOR* sector = z.ref.sector;
  status = 0;
  dopnode_fresh_march(z);
  dopnode_enter(z, marched, stop);
  if (dopnode_joint(z, s, sector, status) && dopnode_section_kept(z, s, sector, status)) {
    const int32_t entry_count = dopnode_section_setup(z, sec);
    dopnode_passes(z, s, sec, entry_count, marched, stop, status);
  }
  dopnode_exit_steps(z);
}

}  // namespace pipe_eng
