// The sector driver: working records of one call, the forward march over the
// sections, the backward march from a given outlet pressure, the final flash
// and the copy-out of the results.
#include "engines/components/pipe/model/sector_driver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/march_services.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/prescribed_profile.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/results_output.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/sector_driver_internal.h"
#include "engines/components/pipe/model/sector_driver_steps.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/termination.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"

namespace pipe_eng {

namespace {

using SectorStartFn = void (*)(PIPE_SECTOR*, int32_t*);
using SectionFn = void (*)(PIPE_SECTION*, double*, double*, int32_t*);
using SumFn = void (*)(char*, FLUID_STREAM*, PIPE_SEGMENT_RESULTS*, PIPE_SECTOR*, int64_t);
using Sglv5Fn = void (*)(char*, int32_t*, PIPE_SECTION*, FLUID_STREAM*, PIPE_SEGMENT_RESULTS*,
                         int64_t);
using LabelFn = void (*)(char*, int64_t);

template <class F>
F bound(pipe_callback_slot slot) {
  return reinterpret_cast<F>(callback(slot));
}

bool quiet(const PIPE_MAIN_CONTEXT& z) { return (z.quiet & 1) != 0; }

// Node value i (1-based node number) of a node array; -1e31 outside it.
double node(const pipe_array_desc& a, int32_t i) {
  ArrayView<double> v(a);
  const int64_t k = v.lower() + i - 1;
  return v.contains(k) ? v(k) : kUnset;
}

struct RecordFree {
  template <class T>
  void operator()(T* p) const noexcept {
    std::free(p);
  }
};

}  // namespace

SectorDriverState& sector_driver_state() {
  static SectorDriverState state;
  return state;
}
void sector_driver_state_reset() { sector_driver_state() = SectorDriverState{}; }

void driver_error(PIPE_MAIN_CONTEXT& z, std::string_view text, int32_t& status) {
  KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
  const int32_t nmain = context_unit(z, kUnitNmain);
  if (nmain > 0) zwk::uio::write_record(nmain, " " + std::string(text));
  zwk::ftext::assign(z.message, text);
  status = 2;
}

int32_t section_segment_count(double L, int32_t m, double s, bool end_segments) {
  if (!std::isfinite(L) || L < 0.0 || !(s > 0.0) || std::isnan(s)) return 0;
  double q;
  if (pipe_switch(PipeSwitch::kSegmentCountRuleAndBlankLine)) {
    q = std::max(static_cast<double>(m), L / s + 0.9999);
    if (q > kMaxSectionSegments) return 0;
    return std::max(1, static_cast<int32_t>(q));
  }
  const double length = (end_segments && L >= 3.0) ? L - 2.0 : L;
  q = std::round(length / s + 0.5);
  if (q > kMaxSectionSegments || m > kMaxSectionSegments) return 0;
  return std::max({m, static_cast<int32_t>(q), 1});
}

namespace {

// The well's measured length and vertical height (ft, rise from the first
// to the last node) for the Cullender-Smith method: the sector's own totals
// when it has them, else from its nodes.
void well_extent(const PIPE_SECTOR& s, int32_t first, int32_t last, double& length,
                 double& height) {
  if (s.total_measured_length > 0.0 && s.total_vertical_depth > kUnset) {
    length = s.total_measured_length;
    height = s.total_vertical_depth;
    return;
  }
  length = 0.0;
  const int32_t dir = last >= first ? 1 : -1;
  for (int32_t d = first; d != last; d += dir) {
    const int32_t e = d + dir;
    if (s.geometry_mode == 1) {
      length += std::fabs(node(s.md, e) - node(s.md, d));
    } else {
      const double dx = node(s.horizontal, e) - node(s.horizontal, d);
      const double dz = node(s.elevation, e) - node(s.elevation, d);
      length += std::sqrt(dx * dx + dz * dz);
    }
  }
  height = s.geometry_mode == 1 ? node(s.tvd, first) - node(s.tvd, last)
                                : node(s.elevation, last) - node(s.elevation, first);
}

}  // namespace

void sector_start_event(SectorCall& c) {
  if (c.sector_started) return;
  c.sector_started = true;
  if (auto f = bound<SectorStartFn>(PIPE_SLOT_PRPROF_SECTOR_START)) {
    int32_t d = c.z->march.direction;
    f(&c.sector, &d);
  }
}

Inclination section_inclination(double rise, double L) noexcept {
  Inclination inc;
  if (L <= 0.0) return inc;
  inc.sine = std::clamp(rise / L, -1.0, 1.0);
  inc.arad = std::asin(inc.sine);
  inc.angle_deg = inc.arad * 180.0 / kPi15;
  return inc;
}

namespace {

// The ends of the well for the Cullender-Smith method: the ambient
// temperatures (F) at the far end and at the first node, the measured
// length and the vertical height (ft).
struct WellEnds {
  double t_last = 0.0, t_first = 0.0;
  double length = 0.0, height = 0.0;
};

WellEnds cullender_smith_well(const SectorCall& c) {
  const PIPE_SECTOR& s = c.sector;
  const int32_t dir = c.z->march.direction;
  WellEnds w;
  // The far end is the sector's last node (the node after the last start
  // node), whose temperature is the well's other end.
  w.t_last = node(s.ambient, c.last_start + dir);
  w.t_first = node(s.ambient, c.first_node);
  well_extent(s, c.first_node, c.last_start + dir, w.length, w.height);
  return w;
}

// The Cullender-Smith gas-well integration in place of the march
// (kCullenderSmithMarch): the outlet pressure it gives, at the far end's temperature.
void march_by_cullender_smith(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const PIPE_SECTOR& s = c.sector;
  const FLUID_STREAM& stream = *c.march;
  const WellEnds w = cullender_smith_well(c);
  z.seg.pout = march_services().cullender_smith_q(z, stream.pressure, stream.gas_rate_std,
                                stream.gas_specific_gravity, w.t_last, w.t_first,
                                s.point.tubing_inner_diameter, w.length, w.height,
                                s.point.roughness);
  z.seg.tout = w.t_last;
  z.seg.hout = kUnset;
  // A pressure that could not be computed is an error, never an outlet.
  if (!(z.seg.pout > kUnset) || !std::isfinite(z.seg.pout)) {
    driver_error(z, "The Cullender-Smith gas-well calculation gave no pressure", status);
  }
}

// The stream state the march starts from, for the Cullender-Smith
// integration beside it (psia, its standard gas rate and gas gravity).
struct MarchStart {
  double pressure, gas_rate, gas_gravity;
};

// The Cullender-Smith integration down the well and back, beside the march
// (kCullenderSmithAlso); neither pressure replaces the march's.
void cullender_smith_beside(SectorCall& c, const MarchStart& in) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const PIPE_SECTOR& s = c.sector;
  const WellEnds w = cullender_smith_well(c);
  const double far = march_services().cullender_smith_q(z, in.pressure, in.gas_rate, in.gas_gravity, w.t_last,
                                      w.t_first, s.point.tubing_inner_diameter, w.length,
                                      w.height, s.point.roughness);
  (void)march_services().cullender_smith(z, far, in.gas_rate, in.gas_gravity, w.t_last, w.t_first,
                       s.point.tubing_inner_diameter, w.length, w.height, s.point.roughness);
}

// A plug-in correlation is called through the routine and link type the
// host gives its set (at the sector start at the latest); one without them
// cannot be marched. False, with the error reported (status 1), for such a
// set.
bool plugin_sets_bound(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const PIPE_SECTOR& s = c.sector;
  for (const CORRELATION_SET* set : {&s.methods.vertical, &s.methods.horizontal}) {
    if (std::strncmp(set->pressure_loss_code, "USER", 4) != 0) continue;
    if (set->plugin_routine && set->link_type >= 1 && set->link_type <= 2000) continue;
    const bool vertical = set == &s.methods.vertical;
    const std::string text =
        std::string("Pipe_sector_a: the ") + (vertical ? "vertical" : "horizontal") +
        " correlation (" + (vertical ? "vertical_name" : "horizontal_name") + " \"" +
        std::string(zwk::ftext::trimmed(zwk::ftext::view(set->pressure_loss_code))) +
        "\") is a plug-in correlation, but the host gave its set no plug-in routine and link "
        "type";
    driver_error(z, text, status);
    status = 1;
    return false;
  }
  return true;
}

// The sector totals of the results record and the march's point count
// start from 0; the horizontal-well model starts afresh.
void reset_sector_totals(SectorCall& c) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  PIPE_SECTOR_RESULTS& tot = c.psr->sector;
  tot.section_count_sum = 0;
  tot.measured_length = 0.0;
  tot.horizontal_change = 0.0;
  tot.elevation_change = 0.0;
  if (c.sector.geometry_mode == 1) {
    tot.tvd_change = 0.0;
    tot.md_change = 0.0;
  }
  z.march.march_points = 0;
  march_services().horwell_segment_initialize();
}

// One section's geometry: its length (ft), the sine of its inclination and
// the horizontal positions and elevations of its start and end nodes (ft).
struct SectionGeometry {
  double length = 0.0;
  double sine = 0.0;
  double xd = 0.0, xe = 0.0, zd = 0.0, ze = 0.0;
};

// The length and inclination of the section from node d to node e, into
// the context and g. False, with the error reported, for a geometry mode
// the march does not know or node positions that give no number.
bool section_geometry(SectorCall& c, int32_t d, int32_t e, SectionGeometry& g,
                      int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const PIPE_SECTOR& s = c.sector;
  double L = 0.0, rise = 0.0;
  g.xd = node(s.horizontal, d);
  g.xe = node(s.horizontal, e);
  g.zd = node(s.elevation, d);
  g.ze = node(s.elevation, e);
  if (s.geometry_mode == 1) {
    L = std::max(std::fabs(node(s.md, e) - node(s.md, d)), 0.001);
    rise = node(s.tvd, d) - node(s.tvd, e);
  } else if (s.geometry_mode == 2) {
    L = std::sqrt((g.xe - g.xd) * (g.xe - g.xd) + (g.ze - g.zd) * (g.ze - g.zd));
    rise = g.ze - g.zd;
  } else {
    const int32_t n = msg::kBadGeometryMode;
    TORV_ERROR_JOB_ABORT(&n, &status);
    return false;
  }
  if (!std::isfinite(L) || !std::isfinite(rise)) {
    driver_error(z, "Pipe_sector_a: section length is not a number (node positions unset?)",
                 status);
    return false;
  }
  z.seg.section_length = L;
  const Inclination inc = section_inclination(rise, L);
  z.seg.arad = inc.arad;
  z.seg.angle_deg = inc.angle_deg;
  g.length = L;
  g.sine = inc.sine;
  return true;
}

// The segment count of a section from its length, and the element of the
// sector's kept per-section counts that belongs to it.
struct SectionCount {
  int32_t n = 0;         // the count the length asks for
  bool keeps = false;    // the sector keeps per-section counts
  int64_t kept_at = 0;   // element of this section among them
};

// The segment count of the section of length L (ft) into the context:
// the count its length asks for, or the one the sector kept for it when
// that is larger. False, with the error reported, when no count fits.
bool section_segments(SectorCall& c, double L, SectionCount& k, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const PIPE_SECTOR& s = c.sector;
  const int32_t n = section_segment_count(L, s.methods.minimum_segments,
                                          s.methods.maximum_segment_length,
                                          (s.methods.end_segments & 1) != 0);
  if (n < 1) {
    char text[240];
    if (!(s.methods.maximum_segment_length > 0.0))
      std::snprintf(text, sizeof text,
                    "Pipe_sector_a: maximum segment length must be a number above 0");
    else
      std::snprintf(text, sizeof text,
                    "Pipe_sector_a: section %d needs more than %d segments (length %.6g ft, "
                    "maximum segment length %.6g ft, minimum segments %d)",
                    static_cast<int>(z.seg.section_no) - 1, static_cast<int>(kMaxSectionSegments),
                    L, s.methods.maximum_segment_length,
                    static_cast<int>(s.methods.minimum_segments));
    driver_error(z, text, status);
    return false;
  }
  int32_t count = n;
  // The kept counts go by the order of the march (element k for the k-th
  // section marched), so a backward march keeps its own.
  ArrayView<int32_t> kept(s.min_segments);
  k.n = n;
  k.keeps = array_allocated(s.min_segments);
  k.kept_at = kept.lower() + c.psr->sector.section_count_sum - 1;
  if (k.keeps && kept.contains(k.kept_at)) count = std::max(count, kept(k.kept_at));
  z.ctl.segment_count = count;
  return true;
}

// The working section and the sector totals take the section from node d
// to node e: length, inclination, node positions, ambient temperatures,
// heat-transfer coefficient, labels and node numbers.
void fill_section(SectorCall& c, int32_t d, int32_t e, const SectionGeometry& g) {
  const PIPE_SECTOR& s = c.sector;
  PIPE_SECTION& sec = *c.section;
  PIPE_SEGMENT_RESULTS& psr = *c.psr;
  PIPE_SECTOR_RESULTS& tot = psr.sector;
  const int32_t low = std::min(d, e);
  const double L = g.length;
  sec.length = L;
  sec.inclination_sine = g.sine;

  if (s.geometry_mode == 1) {
    sec.start_tvd = node(s.tvd, d);
    sec.end_tvd = node(s.tvd, e);
    sec.start_md = node(s.md, d);
    sec.end_md = node(s.md, e);
  } else {
    sec.start_tvd = sec.end_tvd = sec.start_md = sec.end_md = kUnset;
  }
  sec.start_horizontal = g.xd;
  sec.end_horizontal = g.xe;
  sec.start_elevation = g.zd;
  sec.end_elevation = g.ze;
  sec.horizontal_increment = g.xe - g.xd;
  sec.elevation_increment = g.ze - g.zd;
  if (d == c.first_node) {
    tot.first_node[0] = g.xd;
    tot.first_node[1] = g.zd;
    tot.first_node[2] = s.geometry_mode == 1 ? node(s.tvd, d) : kUnset;
    tot.first_node[3] = s.geometry_mode == 1 ? node(s.md, d) : kUnset;
  }
  tot.measured_length += L;
  tot.horizontal_change += g.xe - g.xd;
  tot.elevation_change += g.ze - g.zd;
  if (s.geometry_mode == 1) {
    tot.tvd_change += node(s.tvd, e) - node(s.tvd, d);
    tot.md_change += node(s.md, e) - node(s.md, d);
  }

  if (s.methods.ambient_profile & 1) {
    sec.ambient_start = node(s.ambient, d);
    sec.ambient_end = node(s.ambient, e);
  } else {
    sec.ambient_start = sec.ambient_end = node(s.ambient, low);
  }
  psr.ambient_end = node(s.ambient, e);
  if (s.methods.node_htc_flag & 1) sec.point.given_u = node(s.node_htc, low);

  std::memset(sec.start_label, ' ', sizeof sec.start_label);
  std::memset(sec.end_label, ' ', sizeof sec.end_label);
  zwk::ftext::assign(sec.start_label, sector_label(s, d));
  zwk::ftext::assign(sec.end_label, sector_label(s, e));
  sec.start_node = d + s.node_number_offset;
  sec.end_node = e + s.node_number_offset;
}

// The host's section event (unless quiet), then the first section's start
// label: the sector's name when the node has none.
void section_event(SectorCall& c, int32_t d, int32_t e) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const PIPE_SECTOR& s = c.sector;
  PIPE_SECTION& sec = *c.section;
  if (!quiet(z)) {
    if (auto f = bound<SectionFn>(PIPE_SLOT_PRPROF_SECTION)) {
      double t_e = node(s.ambient, e);
      double u_e = (s.methods.node_htc_flag & 1) ? node(s.node_htc, e) : sec.point.given_u;
      int32_t dd = z.march.direction;
      f(&sec, &t_e, &u_e, &dd);
    }
  }
  if (d == c.first_node && zwk::ftext::is_blank_text(zwk::ftext::view(sec.start_label)))
    std::memcpy(sec.start_label, s.name, sizeof sec.start_label);
}

enum class SectionOutcome { next, stop, failed };

// The march over the section that starts at node d, its summary line
// (unless quiet, not after the last section) and the segment count it
// ended with, kept when it grew: failed on a status other than 0, stop
// when the march asks to end there.
SectionOutcome march_section(SectorCall& c, int32_t d, const SectionCount& k,
                             int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  PIPE_SECTOR& s = c.sector;
  PIPE_SECTION& sec = *c.section;
  PIPE_SEGMENT_RESULTS& psr = *c.psr;
  FLUID_STREAM& stream = *c.march;
  pipe_logical marched = PIPE_FALSE, stop = PIPE_FALSE;
  if (SectionMarchRoutine f = sector_driver_state().section_march)
    f(z, stream, marched, stop, status);
  else
    march_services().dopnode(z, stream, marched, stop, status);
  c.last_marched = (marched & 1) != 0;
  z.march.march_points += psr.segment_number > 0 ? psr.segment_number : 0;
  if (status != 0) return SectionOutcome::failed;

  if (!quiet(z) && d != c.last_start && c.last_marched &&
      !zwk::ftext::is_blank_text(zwk::ftext::view(sec.end_label))) {
    if (auto f = bound<SumFn>(PIPE_SLOT_PR_SUM_LN)) f(sec.end_label, &stream, &psr, &s, 128);
  }
  ArrayView<int32_t> kept(s.min_segments);
  if (k.keeps && kept.contains(k.kept_at) && z.ctl.segment_count > k.n)
    kept(k.kept_at) = z.ctl.segment_count;
  return (stop & 1) ? SectionOutcome::stop : SectionOutcome::next;
}

// One section of the march, from node d to the next node in the march's
// direction.
SectionOutcome march_one_section(SectorCall& c, int32_t d, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  PIPE_SEGMENT_RESULTS& psr = *c.psr;
  const int32_t e = d + z.march.direction;
  psr.sector.section_count_sum += 1;
  // The results array tells a new section from a re-marched one by this
  // number: it counts the sections in the order they are marched.
  psr.section_number = psr.sector.section_count_sum;
  psr.start_node = d;
  psr.end_node = e;
  z.seg.section_no = std::max(d, e);

  SectionGeometry g;
  if (!section_geometry(c, d, e, g, status)) return SectionOutcome::failed;
  SectionCount k;
  if (!section_segments(c, g.length, k, status)) return SectionOutcome::failed;
  fill_section(c, d, e, g);
  section_event(c, d, e);
  return march_section(c, d, k, status);
}

// After the march, unless quiet and when its last section marched
// segments: the host's sector summary, "sector end" event and label.
void sector_end_events(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  PIPE_SECTION& sec = *c.section;
  if (quiet(z) || !c.last_marched) return;
  FLUID_STREAM& stream = *c.march;
  if (auto f = bound<SumFn>(PIPE_SLOT_PR_SUM)) f(sec.end_label, &stream, c.psr, &c.sector, 128);
  if (auto f = bound<Sglv5Fn>(PIPE_SLOT_DO_SGLV5)) {
    char event[10];
    zwk::ftext::assign(event, "sector end");
    f(event, &status, &sec, &stream, c.psr, 10);
  }
  if (auto f = bound<LabelFn>(PIPE_SLOT_PR_LABEL)) f(sec.end_label, 128);
}

}  // namespace

void PIPE_SECTOR_INTERNAL(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const int32_t dir = z.march.direction;
  // The results array is filled afresh by every march, so that a trial
  // march of the iteration never leaves records of an earlier one behind.
  z.march.record_count = 0;
  c.last_marched = false;

  if (pipe_switch(PipeSwitch::kCullenderSmithMarch)) {
    march_by_cullender_smith(c, status);
    return;
  }

  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_sector_internal");
  if (!quiet(z)) sector_start_event(c);
  if (!plugin_sets_bound(c, status)) return;
  reset_sector_totals(c);
  // The inlet state of the march, for the Cullender-Smith check after it.
  const FLUID_STREAM& stream = *c.march;
  const MarchStart start{stream.pressure, stream.gas_rate_std, stream.gas_specific_gravity};

  for (int32_t d = c.first_node; dir > 0 ? d <= c.last_start : d >= c.last_start; d += dir) {
    const SectionOutcome o = march_one_section(c, d, status);
    if (o == SectionOutcome::failed) return;
    if (o == SectionOutcome::stop) break;
  }

  if (pipe_switch(PipeSwitch::kCullenderSmithAlso)) cullender_smith_beside(c, start);
  sector_end_events(c, status);
}

namespace {

void PIPE_SECTOR_BACKWARDS(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_sector_backwards");
  FLUID_STREAM& out = *c.march;
  out.pressure = c.p_out;
  out.temperature = node(c.sector.ambient, c.first_node);
  out.enthalpy = kUnset;
  NSFD_STREAM_FLOWING(&out, &status);
  if (status != 0) return;
  c.inlet = out;
  c.march = &c.inlet;
  // The context takes the march's start temperature and enthalpy from the
  // stream's specified ones, which still hold the host's inlet values; a
  // march from the outlet starts at the outlet state just flashed. The
  // host's values are put back, so that the record still says what the host
  // asked for.
  const double host_t = c.inlet.spec_temperature;
  const double host_h = c.inlet.spec_enthalpy;
  c.inlet.spec_temperature = out.temperature;
  c.inlet.spec_enthalpy = out.enthalpy;
  SCATTER_STREAM(z, c.inlet, status);
  c.inlet.spec_temperature = host_t;
  c.inlet.spec_enthalpy = host_h;
  if (status != 0) return;
  status = 0;
  PIPE_SECTOR_INTERNAL(c, status);
  const FlashRefusal& refused = flash_refusal();
  if (status == NSFD_OUT_OF_RANGE && refused.status == status && refused.pressure > z.seg.pin &&
      z.seg.pin >= c.p_out) {
    // The pressure the march back needs has climbed out of the range the
    // stream manager can describe: no inlet state gives this outlet.
    char text[400];
    std::snprintf(text, sizeof text,
                  "Pipe_sector_backwards: the outlet pressure of %.6g psia cannot be reached at "
                  "this rate: the march back from it reached %.6g psia, temperature %.6g degF, "
                  "in section %d, and needs more than the stream manager can describe (it "
                  "refused %.6g psia)",
                  c.p_out, z.seg.pin, z.seg.tin, static_cast<int>(z.seg.section_no) - 1,
                  refused.pressure);
    driver_error(z, text, status);
    return;
  }
  if (status < 1) {
    c.inlet.pressure = z.seg.pout;
    c.inlet.temperature = z.seg.tout;
    c.inlet.enthalpy = z.seg.hout;
    int32_t st = 0;
    NSFD_STREAM_FLOWING(&c.inlet, &st);
    if (status == 0) status = st;
  }
}

void copy_text_out(char* dst, int64_t len, std::string_view src) {
  if (!dst || len <= 0) return;
  zwk::ftext::assign(dst, static_cast<std::size_t>(len), src);
}

}  // namespace

bool has_specified_rate(double spec_rate) noexcept {
  return std::isfinite(spec_rate) && spec_rate > kUnsetBound;
}

ProfileArguments profile_arguments(const SectorOptional& opt) noexcept {
  const int present = (opt.rate != nullptr) + (opt.march_mode != nullptr) +
                      (opt.rate_out != nullptr) + (opt.march_mode_out != nullptr) +
                      (opt.profile != nullptr) + (opt.march_output != nullptr);
  if (present == 0) return ProfileArguments::none;
  return present == 6 ? ProfileArguments::all : ProfileArguments::partial;
}

bool has_iteration_arguments(const SectorOptional& opt) noexcept {
  return opt.outlet_pressure || opt.tolerance || opt.minimum_step || opt.maximum_iterations;
}

ProfileFault profile_argument_fault(bool iteration_args, double stream_rate, double rate,
                                    bool pqt, bool profile_allocated,
                                    int64_t profile_points) noexcept {
  if (iteration_args) return ProfileFault::with_iteration_arguments;
  if (stream_rate != std::fabs(rate)) return ProfileFault::rate_differs;
  if (pqt) return ProfileFault::none;
  if (!profile_allocated) return ProfileFault::profile_not_associated;
  if (profile_points < 1) return ProfileFault::profile_empty;
  return ProfileFault::none;
}

const char* profile_fault_text(ProfileFault f) noexcept {
  switch (f) {
    case ProfileFault::none:
      return "";
    case ProfileFault::with_iteration_arguments:
      return "Pipe_sector_a: marching arguments may not be combined with outpres!";
    case ProfileFault::rate_differs:
      return "do_pipe_sector: stream rate <> aratei...";
    case ProfileFault::profile_not_associated:
      return "Pipe_sector_a: PAMM is not associated!";
    case ProfileFault::profile_empty:
      return "Pipe_sector_a: PAMM is zero size!";
  }
  return "";
}

double signed_rate(double sign_of, double rate) noexcept {
  return sign_of < 0.0 ? -std::fabs(rate) : std::fabs(rate);
}

bool valid_direction(int32_t direction) noexcept { return direction == 1 || direction == -1; }

SectorMode sector_mode(double p_out, int32_t enthalpy_option) noexcept {
  if (!(p_out > 0.0)) return SectorMode::forward;
  return enthalpy_option == 0 ? SectorMode::backwards : SectorMode::iterative;
}

MarchBounds march_bounds(int32_t direction, int32_t node_count) noexcept {
  if (direction == 1) return {1, node_count - 1};
  return {node_count, 2};
}

double outlet_flash_pressure(double pout, bool pressure_limits_off) noexcept {
  return pout <= 0.0 && !pressure_limits_off ? 0.1 : pout;
}

namespace {

// The sector without a heat-transfer record gets a temporary one (without
// coats) for the call; returns it, or null when the sector has its own.
PIPE_DHTD* temporary_heat_transfer(PIPE_SECTOR& sector) {
  if (sector.dhtd) return nullptr;
  const pipe_logical no_coats = PIPE_FALSE;
  PIPE_DHTD_CONSTRUCT_I(&sector, nullptr, nullptr, &no_coats);
  return sector.dhtd;
}

// The sector's correlation names resolved (when it has any), then the
// working section takes the sector's common data.
void section_common_data(PIPE_SECTOR& sector, PIPE_SECTION& sec) {
  using zwk::ftext::is_blank_text;
  using zwk::ftext::view;
  if (!is_blank_text(view(sector.methods.vertical.keyword)) ||
      !is_blank_text(view(sector.methods.horizontal.keyword))) {
    int32_t st = 0;
    PIPE_SECTOR_UNPACK_CORRS_I(&sector, st);  // a name left unresolved is judged later
  }
  sec.methods = sector.methods;
  sec.point = sector.point;
  sec.geometry_mode = sector.geometry_mode;
  sec.dhtd = sector.dhtd;
  sec.completion = sector.completion;
  sec.wax_data = sector.wax_data;
  sec.wax_results = sector.wax_results;
  sec.further = sector.further;
}

// The march mode and rate of the call from the prescribed-profile
// arguments: "PQT" at the inlet's specified rate without them, theirs
// (checked, and the march stream on its mass rate) with all six. Returns
// whether all six were given.
bool profile_march_setup(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const SectorOptional& opt = c.opt;
  const FLUID_STREAM& inlet = c.inlet;
  FLUID_STREAM& outlet = c.outlet;
  const ProfileArguments given = profile_arguments(opt);
  if (given == ProfileArguments::none) {
    zwk::ftext::assign(z.march.march_mode, "PQT");
    z.march.march_active = PIPE_FALSE;
    z.march.ratei = inlet.spec_rate;
    std::memcpy(z.march.rate_type, inlet.spec_rate_type, 4);
    // Every flash of the march puts this rate on the stream: an unset one
    // would march an absurd flow instead of failing.
    if (!has_specified_rate(inlet.spec_rate))
      driver_error(z, "Pipe_sector_a: the inlet stream has no specified rate", status);
    return false;
  }
  if (given == ProfileArguments::partial) {
    driver_error(z, "Pipe_sector_a: marching arguments must be all-or-nothing!", status);
    return false;
  }
  std::memcpy(z.march.march_mode, opt.march_mode, 8);
  z.march.march_active = PIPE_TRUE;
  if (!array_allocated(*opt.march_output)) PIPE_MARCH_MODE_GROW(*opt.march_output);
  z.march.march_out = opt.march_output;
  z.march.pamm = opt.profile;
  const bool pqt =
      zwk::ftext::padded_equal(zwk::ftext::trimmed(zwk::ftext::view(z.march.march_mode)), "PQT");
  const ProfileFault fault =
      profile_argument_fault(has_iteration_arguments(opt), inlet.rate, *opt.rate, pqt,
                             array_allocated(*opt.profile), array_count(*opt.profile));
  if (fault != ProfileFault::none) driver_error(z, profile_fault_text(fault), status);
  if (status == 0) {
    if (!zwk::ftext::padded_equal(zwk::ftext::trimmed(std::string_view(inlet.spec_rate_type, 4)),
                                  "MASS")) {
      zwk::ftext::assign(outlet.rate_type, "MASS");
      outlet.rate = inlet.mass_rate;
      NSFD_STREAM_ST(&outlet, &status);
      NSFD_STREAM_FLOWING(&outlet, &status);
    }
    z.march.ratei = signed_rate(*opt.rate, outlet.rate);
    std::memcpy(z.march.rate_type, outlet.rate_type, 4);
  }
  return true;
}

// The mode of the call and the bounds of its march: false (status set)
// for a direction other than +1 or -1 or a sector of fewer than two nodes.
bool march_setup(SectorCall& c, int32_t direction, SectorMode& mode, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  PIPE_SECTOR& sector = c.sector;
  z.quiet = pipe_setup_state().settings.quiet_run;
  c.p_out = c.opt.outlet_pressure ? *c.opt.outlet_pressure : -1.0;
  mode = sector_mode(c.p_out, sector.methods.enthalpy_option);
  const bool reversed = mode == SectorMode::backwards;
  z.seg.reversed = reversed ? PIPE_TRUE : PIPE_FALSE;
  if (!valid_direction(direction)) {
    const int32_t n = msg::kBadMarchDirection;
    TORV_ERR_JOB_ABORT(&n, &status);
    return false;
  }
  z.march.direction = reversed ? -direction : direction;
  if (sector.node_count <= 0) sector.node_count = static_cast<int32_t>(array_count(sector.ambient));
  sector_node_count_check(sector, status);
  if (status == 0 && sector.node_count < 2)
    driver_error(z, "Pipe_sector_a: a sector needs at least two nodes", status);
  if (status != 0) return false;
  const MarchBounds b = march_bounds(z.march.direction, sector.node_count);
  c.first_node = b.first_node;
  c.last_start = b.last_start;
  return true;
}

// The march stream after a forward march or the iteration (status below
// 1): flashed at the state the march reached.
void flash_march_outlet(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  FLUID_STREAM& m = *c.march;
  const double p =
      outlet_flash_pressure(z.seg.pout, (pipe_setup_state().settings.pressure_limits_off & 1) != 0);
  m.pressure = p;
  m.temperature = z.seg.tout;
  m.enthalpy = z.seg.hout;
  int32_t st = 0;
  NSFD_STREAM_FLOWING(&m, &st);
  if (st != 0) keep_flash_refusal(m, st);
  // An outlet below the stream manager's range is where the pressure ran
  // out: the minimum-pressure termination.
  if (status == 0 && st != 0) PIPE_CHECKP_REFUSED(z, p, c.inlet.pressure, z.seg.tout, st);
  if (status == 0) status = st;
}

// The mode the call asks for, then the outlet flash of the forward ones
// (the backward march flashes its own inlet).
void run_mode(SectorCall& c, int32_t direction, int32_t& status) {
  SectorMode mode = SectorMode::forward;
  if (!march_setup(c, direction, mode, status)) return;
  if (mode == SectorMode::backwards) {
    PIPE_SECTOR_BACKWARDS(c, status);
    return;
  }
  if (mode == SectorMode::iterative) PIPE_SECTOR_ITERATIVE(c, status);
  else PIPE_SECTOR_INTERNAL(c, status);
  if (status < 1) flash_march_outlet(c, status);
}

// Whatever the status: the error text, the result records asked for, the
// sector's kept records and its results array cut to this march.
void copy_results_out(SectorCall& c, int32_t status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const SectorOptional& opt = c.opt;
  PIPE_SECTOR& sector = c.sector;
  const PIPE_SEGMENT_RESULTS& psr = *c.psr;
  if (opt.error_text) {
    copy_text_out(opt.error_text, opt.error_text_len, "");
    if (status != 0) copy_text_out(opt.error_text, opt.error_text_len, zwk::ftext::view(z.message));
  }
  if (opt.sector_results) *opt.sector_results = psr.sector;
  if (opt.segment_results) *opt.segment_results = psr;
  if (opt.section) *opt.section = *c.section;

  if (!sector.kept_segment_results) sector.kept_segment_results = record_new(segment_results_image());
  *sector.kept_segment_results = psr;
  if (!sector.kept_sector_results) sector.kept_sector_results = record_new(sector_results_image());
  *sector.kept_sector_results = psr.sector;

  if (array_allocated(sector.results)) {
    ArrayView<PIPE_SEGMENT_RESULTS*> a(sector.results);
    if (a.size() >= 1 && a(a.lower())) {
      a(a.lower())->sector.record_count = z.march.record_count;
      int32_t st = 0;
      const int32_t keep = z.march.record_count;
      PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(sector.results, st, &keep);
    }
  }
}

// The prescribed-profile arguments out: the march mode, the march output
// cut to the points marched, and the outlet back on the inlet's rate type
// with its signed rate.
void profile_results_out(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const SectorOptional& opt = c.opt;
  const FLUID_STREAM& inlet = c.inlet;
  FLUID_STREAM& outlet = c.outlet;
  copy_text_out(opt.march_mode_out, 8, zwk::ftext::view(z.march.march_mode));
  pipe_array_desc& out = *opt.march_output;
  if (array_count(out) != z.march.march_points) {
    const int32_t n = z.march.march_points;
    PIPE_MARCH_MODE_GROW(out, &n);
  }
  if (array_count(out) < 1) {
    const std::string_view t = "Pipe_sector_a: PAMM is zero size at end!";
    KVO_COMPONENTIZE_COCKUP(t.data(), static_cast<int64_t>(t.size()));
  }
  if (status == 0) {
    if (outlet.rate != std::fabs(z.march.ratei)) {
      const std::string_view t = " cannot happen 1, in pipe-sector...";
      KVO_COMPONENTIZE_COCKUP(t.data(), static_cast<int64_t>(t.size()));
    }
    if (std::memcmp(outlet.rate_type, z.march.rate_type, 4) != 0) {
      const std::string_view t = " cannot happen 2, in pipe-sector...";
      KVO_COMPONENTIZE_COCKUP(t.data(), static_cast<int64_t>(t.size()));
    }
    if (std::memcmp(outlet.rate_type, inlet.spec_rate_type, 4) != 0) {
      std::memcpy(outlet.rate_type, inlet.spec_rate_type, 4);
      const std::string_view type = zwk::ftext::trimmed(std::string_view(inlet.spec_rate_type, 4));
      if (type == "GAS") outlet.rate = inlet.gas_rate_std;
      if (type == "LIQ") outlet.rate = inlet.liquid_rate;
      int32_t st = 0;
      NSFD_STREAM_ST(&outlet, &st);
      if (st == 0) NSFD_STREAM_FLOWING(&outlet, &st);
      if (status == 0) status = st;
    }
  }
  *opt.rate_out = signed_rate(z.march.ratei, outlet.rate);
}

}  // namespace

void PIPE_SECTOR_A(PIPE_SECTOR& sector, FLUID_STREAM& inlet, int32_t direction,
                   int32_t& status, FLUID_STREAM& outlet, const SectorOptional& opt) {
  NSFD_RESET_STREAM(&outlet);
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_sector_a");
  status = 0;
  flash_refusal() = FlashRefusal{};
  auto z = std::make_unique<PIPE_MAIN_CONTEXT>();
  std::unique_ptr<PIPE_SECTION, RecordFree> section(record_new(section_image()));
  std::unique_ptr<PIPE_SEGMENT_RESULTS, RecordFree> psr(record_new(segment_results_image()));
  SectorCall c{sector, inlet, outlet, opt};
  NSFD_RESET_STREAM(&c.spare);
  c.z = z.get();
  c.section = section.get();
  c.psr = psr.get();

  units::SETUP_UNITS_LIB(std::bit_cast<units::UNITS_SETTINGS>(pipe_setup_state().settings));
  PIPE_DHTD* temporary_dhtd = temporary_heat_transfer(sector);
  PIPE_MAIN_MOD_RESET(*z);
  PIPE_MAIN_MOD_SETUP(*z, sector, *section, *psr);
  INITIALIZE_PIPE_SECTOR(*z);

  outlet = inlet;
  c.march = &outlet;
  section_common_data(sector, *section);
  const bool profile_args = profile_march_setup(c, status);

  if (status == 0) SCATTER(*z, *c.march, *section, status);
  if (status == 0) {
    PIPE_POUT1(*z, *c.march, "start", status);
    if (status == 0) POPULATE_PSR(*z, *c.march, "start", status);
  }
  if (status == 0) run_mode(c, direction, status);

  // A call that the stream manager's refusal ended says what it refused.
  if (status > 0 && flash_refusal().status == status) report_flash_refusal(*z);

  copy_results_out(c, status);
  if (profile_args) profile_results_out(c, status);
  if (opt.sector_results) opt.sector_results->record_count = z->march.record_count;

  if (temporary_dhtd) {
    // The copied-out section must not refer to the record freed here.
    if (opt.section && opt.section->dhtd == temporary_dhtd) opt.section->dhtd = nullptr;
    if (sector.dhtd == temporary_dhtd) PIPE_DHTD_DESTRUCT_I(sector.dhtd);
  }
}

}  // namespace pipe_eng

extern "C" PIPE_API void PIPE_SECTOR_A(
    PIPE_SECTOR* sector, FLUID_STREAM* inlet, const int32_t* direction, int32_t* status,
    FLUID_STREAM* outlet, const double* outlet_pressure, const double* tolerance,
    const double* minimum_step, const int32_t* maximum_iterations, char* error_text,
    PIPE_SECTOR_RESULTS* sector_results, PIPE_SEGMENT_RESULTS* segment_results,
    PIPE_SECTION* section, const double* rate, const char* march_mode, double* rate_out,
    char* march_mode_out, const pipe_array_desc* profile, pipe_array_desc* march_output,
    int64_t error_text_len, int64_t march_mode_len, int64_t march_mode_out_len) {
  zwk::c_entry_guard(status, [&] {
    // The march-mode texts are 8 characters inside; the caller's may be
    // shorter, so they go through buffers of their own.
    char mode_in[8];
    char mode_out[8];
    int32_t st = 0;
    if (!sector || !inlet || !direction || !outlet) {
      st = 1;
    } else {
      pipe_eng::SectorOptional opt;
      opt.outlet_pressure = outlet_pressure;
      opt.tolerance = tolerance;
      opt.minimum_step = minimum_step;
      opt.maximum_iterations = maximum_iterations;
      opt.error_text = error_text;
      opt.error_text_len = error_text ? error_text_len : 0;
      opt.sector_results = sector_results;
      opt.segment_results = segment_results;
      opt.section = section;
      opt.rate = rate;
      if (march_mode) {
        zwk::ftext::assign(mode_in, std::string_view(
                                        march_mode, static_cast<std::size_t>(std::clamp<int64_t>(
                                                        march_mode_len, 0, 8))));
        opt.march_mode = mode_in;
      }
      opt.rate_out = rate_out;
      if (march_mode_out) {
        std::memset(mode_out, ' ', sizeof mode_out);
        opt.march_mode_out = mode_out;
      }
      opt.profile = profile;
      opt.march_output = march_output;
      pipe_eng::PIPE_SECTOR_A(*sector, *inlet, *direction, st, *outlet, opt);
      if (march_mode_out && march_mode_out_len > 0)
        zwk::ftext::assign(march_mode_out, static_cast<std::size_t>(march_mode_out_len),
                           std::string_view(mode_out, sizeof mode_out));
    }
    if (status) *status = st;
  });
}
