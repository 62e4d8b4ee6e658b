// One pass of the segment loop over a section: segment lengths and
// positions, the ambient temperature, the segment solve, the segment-length
// tolerance test with refinement up to 512 segments, the hand-on to the
// next segment, equipment at the node and the termination checks.
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/horwell.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/marching/segment_loop_steps.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/prescribed_profile.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/termination.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace march_detail {

// Makes the solved segment's outlet the next segment's inlet. The outlet fields keep their values,
// so segment_end_checks can still test pout afterwards. It must follow PSRES, which records the
// segment while pin, tin and hin still describe its own inlet.
void hand_on_segment(PIPE_MAIN_CONTEXT& z, bool carry_velocities) {
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  double* pos = z.ctl.positions;
  // Runs ahead of the copies below, while the inlet and outlet of the finished segment are still
  // distinct.
  PIPE_MARCH_MODE_END_OF_SEGMENT(z);
  g.pin = g.pout;
  g.tin = g.tout;
  g.hin = g.hout;
  z.unp.layer[0] = z.unp.layer[1];
  for (int k = 0; k < 4; ++k) pos[k] = pos[4 + k];
  if (carry_velocities) {
    m.vm_in = m.vm_out;
    m.vl_in = m.vl_out;
    m.vg_in = m.vg_out;
  }
  slug_next(z);
}

// Interpolates the ambient at both segment ends and takes their mean. It relies on
// segment_positions having already added dl to cumulative_length, so x is the distance to the
// segment's outlet. Without a usable profile or section length, both ends take the section's
// starting ambient; without a section, they keep the current average.
void segment_ambient(PIPE_MAIN_CONTEXT& z, double length, double dl) {
  MarchContext& m = z.mch;
  const PIPE_SECTION* sec = z.ref.section;
  const double t0 = sec ? sec->ambient_start : z.hx.t_ambient_avg;
  const double t1 = sec ? sec->ambient_end : t0;
  if (is_set(z.unp.ambient_profile) && !pipe_switch(PipeSwitch::kNoAmbientProfilePerNode) &&
      length > 0.0) {
    const double x = z.hx.cumulative_length - z.ctl.start_length;
    // For a 1000 ft section going from 60 to 100 F, the third of four equal segments has x = 750
    // and dl = 250. The fractions are 0.75 and 0.5, so the ambient is 80 F in, 90 F out and 85 F
    // on average. Clamping to 0..1 stops extrapolation beyond the section's end temperatures.
    const double f_out = std::min(1.0, std::max(0.0, x / length));
    const double f_in = std::min(1.0, std::max(0.0, (x - dl) / length));
    m.ambient_in = t1 * f_in + t0 * (1.0 - f_in);
    m.ambient_out = t1 * f_out + t0 * (1.0 - f_out);
    z.hx.t_ambient_avg = 0.5 * (m.ambient_in + m.ambient_out);
  } else {
    m.ambient_in = m.ambient_out = z.hx.t_ambient_avg = t0;
  }
}

}  // namespace march_detail

namespace {

using namespace march_detail;

void progress(std::string_view mark) { zwk::CONSOLE_PROGRESS_WRITE_TRIM(mark); }

// The warning of a segment accepted at the segment limit.
void limit_warning(PIPE_MAIN_CONTEXT& z, double length, int32_t count) {
  const int32_t section = z.seg.section_no - 1;
  const std::string head = " Section" + zwk::fmt::I(section, 4) + ", segment" +
                           zwk::fmt::I(z.seg.segment_no, 4) + " NSEG=" + zwk::fmt::I(count, 4) +
                           ", segment length=" + zwk::fmt::F(length / count, 10, 3) + ".";
  char label[14];
  std::string_view l =
      units::unit_label_pair(units::UNIT_LABEL_PAIRS.length, units::current_output_column());
  // The label has no terminating null: it is blank-filled, cut at 14 characters if longer, and
  // later turned into a string by its explicit size.
  std::memset(label, ' ', sizeof label);
  std::memcpy(label, l.data(), std::min(l.size(), sizeof label));
  const std::string block[] = {
      "",
      "  *** WARNING ***",
      "",
      " Pressure iteration or heat balance will not converge.",
      " (Try a shorter section length or suspend the heat balance.)",
      std::string(10, ' ') + "Section number     =" + zwk::fmt::I(section, 10),
      std::string(10, ' ') + "Section length     =" + zwk::fmt::F(out_length(length), 10, 2) +
          " " + std::string(label, sizeof label),
      std::string(10, ' ') + "Number of segments =" + zwk::fmt::I(count, 10)};
  if (nmain(z) > 0) {
    line(nmain(z), head);
    for (const std::string& b : block) line(nmain(z), b);
  }
  if (ttyv(z) >= 3 || is_set(z.quiet)) {
    if (nterm(z) > 0) {
      for (const std::string& b : block) line(nterm(z), b);
      flush(nterm(z));
    }
  } else if (pipe_switch(PipeSwitch::kStarProgressMark)) {
    progress("*");
  }
}

}  // namespace

namespace segment_loop {

double nominal_segment_length(double length, int32_t n, int32_t i, bool end_segments) noexcept {
  double dl = length / n;
  // With L = 10 and n = 6 the ends are 1 ft and the four inner segments (10 - 2) / 4 = 2 ft, which
  // again total 10. The n > 2 test keeps the divisor above zero, and L > 3 leaves more than 1 ft
  // for the inner segments.
  if (end_segments && length > 3.0 && n > 2)
    dl = (i == 1 || i == n) ? 1.0 : (length - 2.0) / (n - 2);
  return dl;
}

SegmentOutlet limit_accepted_outlet(double pin, double tin, double hin, const SegmentOutlet& out,
                                    bool backward) noexcept {
  SegmentOutlet r = out;
  if (r.tout > 500.0) r.tout = tin;
  // With pin = 1000, a forward outlet of 1300 exceeds 1200 and becomes 1000, while 1150 is kept. A
  // backward outlet of 800 lies below 833.3 and also becomes 1000.
  if (backward) {
    if (r.pout < pin / 1.2) r.pout = pin;
  } else if (r.pout > 1.2 * pin) {
    r.pout = pin;
  }
  r.hout = hin;
  if (r.tout < -100.0) r.tout = tin;
  return r;
}

}  // namespace segment_loop

// Turns a tolerance ratio into the next segment count, at least doubling it. The count returned
// leaves out the two end segments. For 4 segments without end segments, a ratio of 3 gives 1.1 * 4
// * 3 + 0.999 = 14.199, cut to 14; a ratio of 1.5 gives only 7.599, so doubling to 8 wins.
int32_t refined_segment_count(int32_t count, bool end_segments, double ratio) noexcept {
  const int32_t m = end_segments ? count - 2 : count;
  // A segment that failed to converge arrives with ratio 0, since its tolerances were not tested;
  // there is no measure of the excess, so the count is simply doubled.
  if (ratio < 1.0) return 2 * m;
  const double grown = std::max(2.0 * m, 1.1 * m * ratio + 0.999);
  // Caps a huge or infinite estimate before the cast, because converting a double outside the
  // int32_t range is undefined.
  if (!(grown < 1e9)) return 1000000000;
  return static_cast<int32_t>(grown);
}

// Tests one quantity's change over a segment, measured as distance from base, and writes a line
// when the ratio exceeds 1. A mode other than 1 or 2 returns with ratio untouched, so the caller's
// value stands.
void SEG_TOL_H(PIPE_MAIN_CONTEXT& z, double base, double inlet, double outlet, double& ratio,
               double absolute_tolerance, double relative_tolerance, int32_t mode,
               std::string_view quantity, std::string_view inlet_name, int32_t change_code,
               int32_t inlet_code) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "seg_tol_h");
  if (mode != 1 && mode != 2) return;
  const double a = std::fabs(inlet - base), b = std::fabs(outlet - base);
  if (a == b) {
    ratio = 0.0;
    return;
  }
  const double e = std::fabs(b - a);
  const double rel = 100.0 * e / std::max(b, std::max(a, 1e-5));
  const double x = e / absolute_tolerance, y = rel / relative_tolerance;
  // Mode 1 requires both tolerances to be met, mode 2 only one. With base 60, inlet 180 and outlet
  // 150, the distances are 120 and 90, an error of 30 or 25%. Against tolerances of 20 and 10%,
  // the parts are 1.5 and 2.5: mode 1 returns 2.5, mode 2 returns 1.5.
  ratio = mode == 1 ? std::max(x, y) : std::min(x, y);
  if (ratio > 1.0) {
    char label[80];
    units::UNITSTR_O(label, change_code);
    std::string text = " Segment " + std::string(quantity) + " Tolerance exceeded: error is " +
                       zwk::fmt::F(units::UNITCONV_OD(e, change_code), 11, 4) + " " +
                       std::string(label, 80) + " (" + zwk::fmt::F(rel, 8, 2) + "%), " +
                       std::string(inlet_name) + "= " +
                       zwk::fmt::F(units::UNITCONV_OD(inlet, inlet_code), 9, 1);
    march_detail::line(march_detail::nmain(z), march_detail::packed(text));
  }
}

// Returns the worst ratio of the pressure, temperature and ambient-difference tests; above 1 means
// the segment is too long, and the loop passes the value to refined_segment_count. Disabled tests
// and unchanged quantities contribute nothing, so ratio can stay 0.
void SEG_TOL(PIPE_MAIN_CONTEXT& z, double& ratio) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "seg_tol");
  ratio = 0.0;
  if (pipe_switch(PipeSwitch::kNoSegmentTolerance)) return;
  struct Quantity {
    std::string_view name;
    double a, b;
    std::string_view inlet_name;
    int32_t change_code, inlet_code;
    double inlet_value;
  };
  const double amb = z.hx.t_ambient_avg;
  // Temperature is compared on the absolute scale, so its percentage does not depend on the
  // Fahrenheit zero. The difference from ambient is far more sensitive: from 160 to 140 F with
  // ambient at 60, the absolute temperature changes by 3.2%, but the difference falls from 100 to
  // 80, or 20%.
  const Quantity q[3] = {
      {"Pressure", std::fabs(z.seg.pin), std::fabs(z.seg.pout), "PIN", 1, 102, z.seg.pin},
      {"Temperature", std::fabs(z.seg.tin + 459.67), std::fabs(z.seg.tout + 459.67), "TIN", 7,
       708, z.seg.tin},
      {"HTDF", std::fabs(z.seg.tin - amb), std::fabs(z.seg.tout - amb), "HTDFIN", 7, 7,
       z.seg.tin - amb}};
  const bool off = control_off(z);
  for (int k = 0; k < 3; ++k) {
    const ContextToleranceGroup& t = z.unp.tolerance[k];
    if (q[k].a == q[k].b) continue;
    if (t.mode != 1 && t.mode != 2) continue;
    const double e = std::fabs(q[k].b - q[k].a);
    const double rel = 100.0 * e / std::max(q[k].b, std::max(q[k].a, 1e-5));
    const double x = e / t.absolute, y = rel / t.relative;
    const double r = t.mode == 1 ? std::max(x, y) : std::min(x, y);
    if (r > 1.0) {
      char label[80];
      units::UNITSTR_O(label, q[k].change_code);
      std::string text =
          " Segment " + std::string(q[k].name) + " Tolerance exceeded: error is " +
          zwk::fmt::F(units::UNITCONV_OD(e, q[k].change_code), 11, 4) + " " +
          std::string(label, 80) + " (" + zwk::fmt::F(rel, 8, 2) + "%), " +
          std::string(q[k].inlet_name) + "= " +
          zwk::fmt::F(units::UNITCONV_OD(q[k].inlet_value, q[k].inlet_code), 9, 1);
      const std::string packed_text = packed(text);
      line(nmain(z), packed_text);
      if (off) {
        if (ttyv(z) >= 3) {
          if (nterm(z) > 0) {
            line(nterm(z), packed_text);
            flush(nterm(z));
          }
        } else if (!pipe_switch(PipeSwitch::kStarProgressMark)) {
          progress("e");
        }
      } else if (pipe_switch(PipeSwitch::kProgressMarksAnyControl)) {
        progress("e");
      }
    }
    ratio = std::max(ratio, r);
  }
}

// Offers the node to the host's equipment routine and, if it returns a stream, continues the march
// from that stream. It must run after hand_on_segment: the pressure, temperature and enthalpy set
// here are the next segment's inlet, and the hand-on would overwrite them.
void APEQUIP(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "apequip");
  status = 0;
  pipe_host_routine r = callback(PIPE_SLOT_DO_DIP);
  if (!r || !z.ref.methods || !is_set(z.ref.methods->node_equipment)) return;
  FLUID_STREAM fresh;
  NSFD_RESET_STREAM(&fresh);
  double t_amb = z.ref.psr ? z.ref.psr->ambient_end : z.mch.ambient_out;
  using Routine = void (*)(const char*, FLUID_STREAM*, double*, double*, double*, FLUID_STREAM*,
                           int32_t*, int64_t);
  reinterpret_cast<Routine>(r)("APEQUIP", &s, &t_amb, &z.seg.pin, &z.seg.tin, &fresh, &status, 7);
  // On failure or a zero rate, the stream and inlet state stay exactly as they were handed on.
  if (status != 0 || fresh.rate == 0.0) return;
  s = fresh;
  z.march.ratei = fresh.spec_rate;
  std::memcpy(z.march.rate_type, fresh.spec_rate_type, 4);
  z.seg.pin = fresh.pressure;
  z.seg.tin = fresh.spec_temperature;
  z.seg.hin = fresh.spec_enthalpy;
  z.march.fluid_id = fresh.spec_fluid_id;
  std::memcpy(z.march.fluid_keyword, fresh.spec_fluid_model, 8);
}

// Advances the outlet position and running totals by the segment's share dl / length of the
// section's increments. With dl = 250 in a 1000 ft section rising 40 ft, the share is 0.25 and the
// rise 10 ft. The totals accumulate, so a second call for the same segment would count it twice.
void segment_positions(PIPE_MAIN_CONTEXT& z, double dl) {
  PIPE_SECTION* sec = z.ref.section;
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  MarchContext& m = z.mch;
  double* pos = z.ctl.positions;
  const double length = z.seg.section_length;
  const bool geometry1 = sec && sec->geometry_mode == 1;
  const double frac = length > 0.0 ? dl / length : 0.0;

  const double dh_total = sec ? sec->horizontal_increment : 0.0;
  const double de_total = sec ? sec->elevation_increment : 0.0;
  m.horizontal_increment = dh_total * frac;
  m.elevation_increment = de_total * frac;
  pos[4] = pos[0] + m.horizontal_increment;
  pos[5] = pos[1] + m.elevation_increment;
  if (geometry1) {
    pos[6] = pos[2] + (sec->end_tvd - sec->start_tvd) * frac;
    pos[7] = pos[3] + (sec->end_md - sec->start_md) * frac;
  } else {
    pos[6] = pos[7] = kUnset;
  }
  // By default, a stretch running back horizontally still lengthens this sum; the signed sum below
  // lets it cancel.
  m.horizontal_sum += pipe_switch(PipeSwitch::kSignedHorizontalSum)
                          ? m.horizontal_increment
                          : std::fabs(m.horizontal_increment);
  m.horizontal_sum_signed += m.horizontal_increment;
  z.hx.cumulative_length += dl;
  m.running_elevation += m.elevation_increment;
  if (psr) {
    // The segment number is advanced only later, in solve_segment, so the record takes the coming
    // number here.
    psr->segment_number = z.seg.segment_no + 1;
    psr->running_length += dl;
    psr->running_horizontal += m.horizontal_increment;
    psr->running_elevation += m.elevation_increment;
  }
}

// Checks the outlet pressure first, then the mixture velocity against the gas sonic velocity; a
// nonzero status from either ends the march of this section.
void segment_end_checks(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
  ContextSegment& g = z.seg;
  if (!pipe_switch(PipeSwitch::kNoTerminationChecks)) {
    PIPE_CHECKP(z, g.pout, status);
    if (status != 0) return;
    const double rho =
        pipe_switch(PipeSwitch::kSonicOnNoSlipDensity) ? s.noslip_density : s.gas_density;
    const double k = s.heat_capacity_ratio;
    // Without gas (or a gas of no density) there is no gas sonic limit.
    const double sonic = (rho > 0.0 && k > 0.0 && g.pout > 0.0)
                             ? std::sqrt(kIn2PerFt2 * k * g.pout * kGc / rho)
                             : kNone;
    z.unp.layer[2] = sonic;
    if (!pipe_switch(PipeSwitch::kNoSonicVelocityCheck)) {
      PIPE_CHECKV(z, g.vm, sonic, status);
      if (status != 0) {
        g.pout = 0.0;
        EMAN_DATA_D3(&s.liquid_rate, &s.gas_rate_std, &g.vm);
        const int32_t number = msg::kVelocityCheckFailed;
        TORV_ERR_NB(&number);
        return;
      }
    }
  }
}

namespace {

// Solves the segment of nominal length dl: the horizontal-well segment of a
// completion section, else the segment solve (key "OFF") or the sub-step
// control. false for a segment wholly before the completion, which is not
// marched.
bool solve_segment(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double dl, pipe_logical& stop,
                   pipe_logical& converged, int32_t& status) {
  const PIPE_SECTION* sec = z.ref.section;
  ContextSegment& g = z.seg;
  stop = PIPE_FALSE;
  converged = PIPE_FALSE;
  if (sec && sec->completion) {
    // A segment before the completion returns ahead of the increment, so it takes no segment
    // number.
    if (!completion_segment_length(z, dl, stop)) return false;
    g.segment_no += 1;
    DO_HORWELL_SEGMENT(z, s, converged, status);
  } else {
    g.segmtl = dl;
    g.segment_no += 1;
    if (control_off(z))
      DOSEGMT(z, s, converged, status);
    else
      DOASLC(z, s, converged, status);
  }
  return true;
}

// A segment failed or too long below the segment limit: the section is to
// be marched again with the refined segment count, said on the main unit
// (and the terminal from ttyv 3 on).
void refine_section(PIPE_MAIN_CONTEXT& z, bool end_segments, double length, double ratio) {
  const ContextSegment& g = z.seg;
  // The limit is applied after the growth rule: 300 segments without end segments would double to
  // 600 and are held at 512.
  const int32_t count =
      std::min(refined_segment_count(z.ctl.segment_count, end_segments, ratio), kMaxSegments);
  z.ctl.segment_count = count;
  const std::string text = " Section" + zwk::fmt::I(g.section_no - 1, 4) + ", segment" +
                           zwk::fmt::I(g.segment_no, 4) + ". Trying again with NSEG=" +
                           zwk::fmt::I(count, 4) + ", segment length=" +
                           zwk::fmt::F(length / count, 10, 3) + ".";
  line(nmain(z), text);
  if (ttyv(z) >= 3 && nterm(z) > 0) {
    line(nterm(z), text);
    flush(nterm(z));
  }
}

// At the limit the segment is accepted, with a warning once per section and
// a mark on every such segment's result; its outlet is held in line with
// its inlet. true when it did not meet its tolerances.
bool accept_at_limit(PIPE_MAIN_CONTEXT& z, double length, pipe_logical converged,
                     double ratio) {
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  const bool unconverged = !is_set(converged) || ratio > 1.0;
  if (!is_set(m.segment_limit)) {
    limit_warning(z, length, z.ctl.segment_count);
    const int32_t number = msg::kSegmentLimit;
    ERRNUM(&number);
    // Besides silencing further warnings, this flag makes the loop skip SEG_TOL, so while it is
    // set later segments only have to converge.
    m.segment_limit = PIPE_TRUE;
  }
  const segment_loop::SegmentOutlet out = segment_loop::limit_accepted_outlet(
      g.pin, g.tin, g.hin, {g.pout, g.tout, g.hout}, backward(z));
  // The adjusted outlet is written back before PSRES and hand_on_segment, so both the stored
  // result and the next inlet use it.
  g.pout = out.pout;
  g.tout = out.tout;
  g.hout = out.hout;
  return unconverged;
}

}  // namespace

// Marches the section once, in the order positions, ambient, solve, acceptance, results, hand-on,
// equipment, checks. When repeat comes back true the pass ended early with a new segment_count,
// and the positions and running totals keep what was added so far.
void DOPNODE_LOOP_1(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, bool end_segments,
                    pipe_logical& marched, pipe_logical& stop, pipe_logical& repeat,
                    int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "dopnode_loop_1");
  status = 0;
  repeat = PIPE_FALSE;
  z.ctl.loop[1] = 0.0;  // the section distance

  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  MarchContext& m = z.mch;
  ContextSegment& g = z.seg;
  double* pos = z.ctl.positions;
  const double length = g.section_length;
  const int32_t n = z.ctl.segment_count;

  for (int32_t i = 1; i <= n; ++i) {
    if (psr) {
      NSFD_RESET_STREAM(&psr->horwell.streams[0]);
      NSFD_RESET_STREAM(&psr->horwell.streams[1]);
    }
    if (pipe_switch(PipeSwitch::kMarchProgressLines)) {
      zwk::fmt::FreeLine l;
      l << " DONODE: doing segment no." << g.segment_no;
      line(nterm(z), l.str());
      flush(nterm(z));
    }

    const double dl = segment_loop::nominal_segment_length(length, n, i, end_segments);
    segment_positions(z, dl);

    // Ambient temperature along the section (under switch 896 the segment
    // solve sets it).
    if (!pipe_switch(PipeSwitch::kAmbientInSegmentSolve)) segment_ambient(z, length, dl);

    pipe_logical converged = PIPE_FALSE;
    if (!solve_segment(z, s, dl, stop, converged, status)) {
      // The skipped length still moves the position forward; pressure, temperature and enthalpy
      // stay as they are because nothing was solved.
      for (int k = 0; k < 4; ++k) pos[k] = pos[4 + k];
      continue;
    }

    marched = PIPE_TRUE;
    if (status != 0) {
      if (status == -1) {
        // PSRES gets its own status variable so that storing this last result cannot replace the
        // -1 returned to the caller.
        int32_t scratch = 0;
        PSRES(z, s, "dopnode", true, scratch);
      }
      return;
    }

    double ratio = 0.0;
    if (!is_set(m.segment_limit) && is_set(converged) && control_off(z)) SEG_TOL(z, ratio);
    const bool accepted = is_set(converged) && ratio <= 1.0;
    bool unconverged_accept = false;
    if (!accepted) {
      if (z.ctl.segment_count < kMaxSegments) {
        refine_section(z, end_segments, length, ratio);
        repeat = PIPE_TRUE;
        return;
      }
      unconverged_accept = accept_at_limit(z, length, converged, ratio);
    }
    // PSRES turns this flag into the '!' mark of the result; it is cleared straight afterwards so
    // the mark belongs to this segment alone.
    m.limit_accepted = unconverged_accept ? PIPE_TRUE : PIPE_FALSE;

    // Skipped segments take no number, so the count could end short of n. If 3 of 10 were skipped,
    // the last would be number 7, and PSRES would not recognise the section's end or add its sums
    // to the sector.
    if (i == n) g.segment_no = n;
    PSRES(z, s, "dopnode", is_set(stop), status);
    m.limit_accepted = PIPE_FALSE;
    m.first_segment_of_sector = PIPE_FALSE;
    if (status != 0) return;
    // The flash method of the energy balance carries the velocities of its
    // kinetic term from segment to segment.
    hand_on_segment(z, z.heat.energy_option == 2);
    APEQUIP(z, s, status);

    if (status != 0 || is_set(stop) ||
        (unconverged_accept && pipe_switch(PipeSwitch::kStopAtUnconvergedSegment)))
      return;

    segment_end_checks(z, s, status);
    if (status != 0) return;
  }
}

}  // namespace pipe_eng
