// The section march: the correlation set by inclination, the joint change at
// the sector's inlet, the section events of the host, short sections, and
// the passes of the segment loop, each repeated pass starting from the state
// the section started from.
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/marching/well_models.h"
#include "engines/components/pipe/marching/march_slots.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/numeric.h"
#include "engines/zwklib/common/text_compare.h"
#include "platform/kvo/kvo.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

constexpr double kPi = 3.14159265358979;
constexpr double kShortSection = 0.002;  // ft
// Passes of one section: the segment count at least doubles per repeat up
// to the 512 limit, so a handful suffice; this only bounds a loop that
// could otherwise not end.
constexpr int kMaxPasses = 64;

template <std::size_t N>
void set_code(char (&field)[N], std::string_view text) {
  zwk::ftext::assign(field, text);
}

void set_switch(int k, bool on) {
  pipe_setup_state().switches[k - 1] = on ? PIPE_TRUE : PIPE_FALSE;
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
  if (sw(986) || counter != 1) return;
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
  const double deg = z.seg.arad * 180.0 / kPi;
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

void DOPNODE(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, pipe_logical& marched, pipe_logical& stop,
             int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "dopnode");
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  PIPE_SECTION* sec = z.ref.section;
  PIPE_SECTOR* sector = z.ref.sector;
  status = 0;
  // The first section of a march (the driver counts the sections of each
  // march from 1): the running march state starts afresh, so that each
  // trial march of an iteration, and each sector calculation, is computed
  // from its own inlet only.
  if (z.ref.psr && z.ref.psr->sector.section_count_sum <= 1) {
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
  m.end_segments = PIPE_FALSE;
  stop = PIPE_FALSE;
  ANGLE(z);

  g.pout = g.pave = g.pin;
  g.tout = g.tave = g.tin;
  g.hout = g.have = g.hin;
  marched = PIPE_FALSE;

  auto exit_steps = [&]() {
    set_freeze_properties(false);
    if (z.ref.wax_data) march_slots().wax_section_end(z);
    if (sw(71)) {
      line(nterm(z), "leaving donode.");
      flush(nterm(z));
    }
    if (is_set(m.end_segments)) {
      z.ctl.segment_count -= 2;
      m.end_segments = PIPE_FALSE;
    }
  };

  const double upstream = sector ? sector_extra(*sector).upstream_flow_area : -1e31;
  if (upstream > 0.0 && upstream != g.axid) {
    DPSEC(z, s, status);
    if (status != 0) {
      exit_steps();
      return;
    }
    z.ctl.entrance_start_length = z.hx.cumulative_length;
  }

  raise_event(z, s, "section new", status);
  if (status != 0) {
    exit_steps();
    return;
  }

  if (g.section_length < kShortSection) {
    if (sector && sector->short_section_skip >= 1.0) {
      DONTNODE(z);
      raise_event(z, s, "section skipped", status);
      exit_steps();
      return;
    }
    g.section_length = kShortSection;
  }

  if (unset(m.running_elevation)) m.running_elevation = sec ? sec->start_elevation : 0.0;
  z.ctl.start_length = z.hx.cumulative_length;
  m.segment_limit = PIPE_FALSE;
  const int32_t entry_count = z.ctl.segment_count;

  double store[9] = {};
  SlugStore slug_store{};
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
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

    if (sw(763)) set_switch(230, false);
    const bool refined = z.ctl.segment_count > 64 && z.ctl.segment_count > entry_count;
    if (refined && sw(763)) set_switch(230, true);
    set_freeze_properties(refined && sw(767) ? true : sw(768));

    m.end_segments = PIPE_FALSE;
    const bool option = sec && is_set(sec->methods.end_segments);
    if (!sw(95) && option && z.ctl.segment_count > 0 &&
        g.section_length / z.ctl.segment_count > 1.0) {
      z.ctl.segment_count += 2;
      m.end_segments = PIPE_TRUE;
    }
    if (sw(31)) {
      zwk::fmt::FreeLine l;
      l << " DONODE: doing section no." << g.section_no - 1;
      line(nmain(z), l.str());
    }

    if (!sw(388)) {
      if (!sw(389)) {
        m.tout_estimate = g.tin;
      } else {
        const bool varying = (sec && sec->completion) ||
                             is_set(z.unp.ambient_profile);
        const double t_amb0 = sec ? sec->ambient_start : g.tin;
        m.tout_estimate = (sw(220) && varying) ? g.tin : 0.5 * (t_amb0 + g.tin);
      }
    }
    m.hout_estimate = g.hin;
    g.segment_no = 0;
    for (double& v : z.sums.section) v = 0.0;
    m.plugin_warning_segments = 0;
    double* pos = z.ctl.positions;
    pos[0] = sec ? sec->start_horizontal : 0.0;
    pos[1] = sec ? sec->start_elevation : 0.0;
    const bool geometry1 = sec && sec->geometry_mode == 1;
    pos[2] = geometry1 ? sec->start_tvd : MarchContext::kUnsetValue;
    pos[3] = geometry1 ? sec->start_md : MarchContext::kUnsetValue;

    raise_event(z, s, "section start", status);
    if (status != 0) break;
    if (sec && !flow_assurance_keys_checked(z, *sec, status)) break;

    if (sw(129)) {
      DOPNODE_LOOP_2(z, s, is_set(m.end_segments), marched, stop, status);
      break;
    }
    pipe_logical repeat = PIPE_FALSE;
    DOPNODE_LOOP_1(z, s, is_set(m.end_segments), marched, stop, repeat, status);
    if (status != 0 || !is_set(repeat)) break;
    // The loop stored the new count without end segments.
    m.end_segments = PIPE_FALSE;
  }
  // The stream leaves the section in the state reached at its end.
  if (status == 0 && is_set(marched)) {
    double p = g.pin, t = g.tin, h = g.hin;
    PIPE_MBAL4(z, s, p, t, h, status);
  }
  exit_steps();
}


}  // namespace pipe_eng
