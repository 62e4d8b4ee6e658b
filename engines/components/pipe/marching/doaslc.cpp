// Step-doubling sub-step control: a segment solved in sub-steps whose
// length adapts to the difference between one full step and two half steps
// (or, in the half mode, to the segment-length tolerance test alone).
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/doaslc_steps.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/results_output.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/termination.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

constexpr int kMaxSubSteps = 1000;
// Trials (reductions and rejections) of one sub-step; the step halves at
// least at every second trial, so h_min is reached long before this.
constexpr int kMaxTrials = 400;

struct Drops {
  double f = 0.0, e = 0.0, a = 0.0;
};
Drops segment_drops(const PIPE_MAIN_CONTEXT& z) {
  return {z.sums.segment_dp[0], z.sums.segment_dp[1], z.sums.segment_dp[2]};
}

struct Log {
  bool on = false;
  int32_t unit = -1;
  void mark(std::string_view m) const {
    if (on) zwk::CONSOLE_PROGRESS_WRITE_TRIM(m);
  }
  void label(std::string_view text, double h) const {
    if (!on) return;
    zwk::fmt::FreeLine l;
    l << text << " len=" << out_length(h);
    line(unit, l.str());
  }
};

}  // namespace

SubStepVerdict substep_verdict(double err, double tol, double ratio, double h, double h_min,
                               bool first_try, bool cut, double growth_cap) noexcept {
  if (err < 0.667 * tol && first_try && ratio < 0.667) {
    double h_next = h;
    // A step cut to end at the segment end does not grow.
    if (!cut) {
      double grow = std::min(2.0 * tol / (3.0 * std::max(err, 1e-9)), growth_cap);
      if (ratio > 0.0) grow = std::min(grow, 1.0 / ratio);
      h_next = h * grow;
    }
    return {'+', h_next};
  }
  if (h / 2.0 < h_min) return {'%', h};
  if (err <= tol) return {'=', h};
  return {'-', h};
}

double half_mode_next_step(double h, double length, double ratio) noexcept {
  if (!(h < length)) return h;
  return ratio < 0.5 ? 2.0 * h : h / (0.99 * ratio);
}

double substep_min_length(double length, double ehdft) noexcept {
  double h_min = std::min({length / 10.0, 0.5, ehdft});
  if (!(h_min > 0.0)) h_min = std::max(1e-6, 1e-6 * std::fabs(length));
  return h_min;
}

double substep_relative_error(double a, double b, double shift) noexcept {
  const double x = a + shift, y = b + shift;
  return std::fabs(x - y) / std::max(std::fabs(x), std::max(std::fabs(y), 1e-5));
}

double substep_pout_hint(double gradient, double pin, double sense, double step) noexcept {
  return unset(gradient) ? kUnset : pin + sense * gradient * step;
}

double substep_after_failed_full_step(double h) noexcept { return h / 2.0; }
double substep_after_long_full_step(double h, double ratio) noexcept { return h / (1.1 * ratio); }

double half_step_pressure(double p1, bool floor_off) noexcept {
  return (p1 <= 0.0 && !floor_off) ? 1.47 : p1;
}

double substep_share(double dl, double length) noexcept {
  return length > 0.0 ? dl / length : 1.0;
}

bool segment_covered(double covered, double length) noexcept {
  return covered >= length - 1e-9 * std::max(1.0, length);
}

NextSubStep next_substep(double covered, double h_next, double length) noexcept {
  NextSubStep n{h_next, covered + h_next > length};
  if (n.cut) n.h = length - covered;
  return n;
}

namespace {

// One call: the caller's view (restored on every exit) and the state of
// the sub-steps.
struct AslcCall {
  double pin0 = 0.0, tin0 = 0.0, hin0 = 0.0;  // the segment inlet
  double length = 0.0;                        // L, the caller's segmtl
  double out_h0 = 0.0, out_e0 = 0.0;          // outlet horizontal distance, elevation
  double hsum0 = 0.0, elev0 = 0.0, cum0 = 0.0;
  double span_h = 0.0, span_e = 0.0;  // the segment's horizontal and elevation spans
  double x = 0.0;                     // position at the inlet of the current sub-step
  double h_min = 0.0, h = 0.0, tol = 0.0;
  bool half_mode = false;
  // The last sub-step's gradient points the way the pressure goes: down a
  // forward march, up a backward one.
  double sense = -1.0;
  Drops sums;             // over the accepted sub-steps
  double covered = 0.0;   // G, the length already covered
  bool cut = false;       // the trial step was cut to end at the segment end
  SlugStore store{};
  Log log;
};

// One sub-step: its inlet (kept for the retrials) and its trials' results.
struct SubStep {
  double pin = 0.0, tin = 0.0, hin = 0.0, t_estimate = 0.0;
  bool first_try = true;
  double ratio = 0.0, err = 0.0, h_next = 0.0;
  Drops drops;  // the accepted trial's drops (both halves together)
};

// What a part of the routine leaves it to do.
enum class Next {
  kOn,        // go on
  kReduce,    // the trial failed or was too long: reduce (h already cut)
  kAccepted,  // the sub-step of length h is accepted
  kRejected,  // the half steps' error was too large (h halved): half steps again
  kFailed,    // the step cannot be reduced further: not converged
  kDone,      // the segment is covered
  kStop,      // a status ends the routine
};

// Set-up: the caller's view kept, the positions moved back to the segment
// inlet, the smallest and the first step.
void aslc_setup(PIPE_MAIN_CONTEXT& z, AslcCall& c) {
  c.log.unit = nprim(z);
  c.log.on = c.log.unit > 0 && pipe_switch(PipeSwitch::kProgressMarksAnyControl);
  c.log.mark(",");

  MarchContext& m = z.mch;
  ContextSegment& seg = z.seg;
  double* pos = z.ctl.positions;  // start h, e, tvd, md; end h, e, tvd, md
  c.pin0 = seg.pin;
  c.tin0 = seg.tin;
  c.hin0 = seg.hin;
  c.length = seg.segmtl;
  c.out_h0 = pos[4];
  c.out_e0 = pos[5];
  c.hsum0 = m.horizontal_sum;
  c.elev0 = m.running_elevation;
  c.cum0 = z.hx.cumulative_length;

  c.span_h = pos[4] - pos[0];
  c.span_e = pos[5] - pos[1];
  pos[4] -= c.span_h;
  pos[5] -= c.span_e;
  m.running_elevation -= c.span_e;
  m.horizontal_sum -= std::fabs(c.span_h);
  c.x = z.hx.cumulative_length - c.length;

  c.h_min = substep_min_length(c.length, seg.ehdft);
  c.h = std::min(c.length, m.last_substep);
  c.half_mode = zwk::ftext::padded_equal(zwk::ftext::view(z.ctl.key), "HALF") ||
                pipe_switch(PipeSwitch::kSubstepHalfMode);
  c.tol = z.ctl.substep_tolerance;
  c.sense = backward(z) ? 1.0 : -1.0;
}

// Exit: the drops over the accepted sub-steps and the caller's view.
void aslc_finish(PIPE_MAIN_CONTEXT& z, const AslcCall& c) {
  ContextSegment& seg = z.seg;
  double* pos = z.ctl.positions;
  z.sums.segment_dp[0] = c.sums.f;
  z.sums.segment_dp[1] = c.sums.e;
  z.sums.segment_dp[2] = c.sums.a;
  seg.pin = c.pin0;
  seg.tin = c.tin0;
  seg.hin = c.hin0;
  seg.segmtl = c.length;
  z.mch.horizontal_sum = c.hsum0;
  z.mch.running_elevation = c.elev0;
  z.hx.cumulative_length = c.cum0;
  pos[4] = c.out_h0;
  pos[5] = c.out_e0;
}

// The start of a sub-step: its inlet kept and the slug state saved.
void aslc_substep_start(PIPE_MAIN_CONTEXT& z, AslcCall& c, SubStep& t) {
  t.t_estimate = z.mch.tout_estimate;
  t.pin = z.seg.pin;
  t.tin = z.seg.tin;
  t.hin = z.seg.hin;
  t.first_try = true;
  slug_save(z, c.store);
  t.ratio = 0.0;
  t.err = 0.0;
  t.h_next = c.h;
}

// The sub-step's inlet back for a retrial.
void aslc_restore_inlet(PIPE_MAIN_CONTEXT& z, AslcCall& c, const SubStep& t) {
  z.seg.pin = t.pin;
  z.seg.tin = t.tin;
  z.seg.hin = t.hin;
  z.mch.tout_estimate = t.t_estimate;
  slug_restore(z, c.store);
}

// One solve of a trial of length step ending at end_at: kOn converged,
// kReduce not converged (a status -1 under switch 126 counts as that),
// kStop with status set for any other non-zero status.
Next aslc_solve(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, const AslcCall& c, double step,
                double end_at, pipe_logical& conv, int32_t& status) {
  z.seg.segmtl = step;
  z.hx.cumulative_length = end_at;
  z.mch.pout_hint = substep_pout_hint(z.mch.substep_gradient, z.seg.pin, c.sense, step);
  int32_t st = 0;
  DOSEGMT(z, s, conv, st);
  if (st == -1 && pipe_switch(PipeSwitch::kSubstepFailureNotConverged)) {
    conv = PIPE_FALSE;
    return Next::kReduce;
  }
  if (st != 0) {
    status = st;
    return Next::kStop;
  }
  return is_set(conv) ? Next::kOn : Next::kReduce;
}

// The full step of length h, then the segment-length tolerance test: kOn
// when it converged within the tolerance, kReduce (h cut) otherwise.
Next aslc_full_step(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, AslcCall& c, SubStep& t,
                    int32_t& status) {
  pipe_logical conv = PIPE_FALSE;
  const Next n = aslc_solve(z, s, c, c.h, c.x + c.h, conv, status);
  if (n == Next::kStop) return n;
  if (n == Next::kReduce) {
    c.log.label("full step nbg", c.h);
    c.log.mark("/");
    c.h = substep_after_failed_full_step(c.h);
    return Next::kReduce;
  }
  SEG_TOL(z, t.ratio);
  if (t.ratio > 1.0) {
    c.log.label("full step nbg", c.h);
    c.log.mark("/?");
    c.h = substep_after_long_full_step(c.h, t.ratio);
    return Next::kReduce;
  }
  return Next::kOn;
}

// Two half steps of h from the sub-step inlet, their error against the
// full step's outlet (p_full, t_full) and the verdict: kAccepted, kRejected
// (h halved, the first half's outlet the new full-step result), kReduce
// (a half failed; h quartered) or kStop.
Next aslc_half_steps(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, AslcCall& c, SubStep& t,
                     double& p_full, double& t_full, int32_t& status) {
  ContextSegment& seg = z.seg;
  aslc_restore_inlet(z, c, t);
  pipe_logical c1 = PIPE_FALSE, c2 = PIPE_FALSE;
  Next n = aslc_solve(z, s, c, c.h / 2.0, c.x + c.h / 2.0, c1, status);
  double p1 = 0.0, t1 = 0.0;
  Drops d1;
  if (n == Next::kOn) {
    p1 = half_step_pressure(seg.pout, pipe_switch(PipeSwitch::kSubstepNoPressureRaise));
    seg.pout = p1;
    t1 = seg.tout;
    d1 = segment_drops(z);
    seg.pin = p1;
    seg.tin = t1;
    seg.hin = seg.hout;
    slug_next(z);
    n = aslc_solve(z, s, c, c.h / 2.0, c.x + c.h, c2, status);
  }
  if (n == Next::kStop) return n;
  if (n == Next::kReduce) {
    c.log.label(is_set(c1) ? "2/2 step nbg" : "1/2 step nbg", c.h);
    c.log.mark("//");
    c.h /= 4.0;
    return Next::kReduce;
  }
  const Drops d2 = segment_drops(z);
  const double e_p = substep_relative_error(seg.pout, p_full, 1000.0);
  const double e_t = substep_relative_error(seg.tout, t_full, 500.0);
  t.err = std::max(e_p, e_t);
  t.drops = {d1.f + d2.f, d1.e + d2.e, d1.a + d2.a};
  const SubStepVerdict verdict = substep_verdict(t.err, c.tol, t.ratio, c.h, c.h_min, t.first_try,
                                                 c.cut, supp(Supp::kSubstepGrowthCap));
  t.h_next = verdict.h_next;
  c.log.mark(std::string_view(&verdict.mark, 1));
  if (verdict.mark != '-') return Next::kAccepted;
  if (c.log.on) {
    zwk::fmt::FreeLine l;
    l << " excessive error   " << " len=" << out_length(c.h) << " perr=" << e_p
      << " terr=" << e_t;
    line(c.log.unit, l.str());
  }
  c.h /= 2.0;
  p_full = p1;
  t_full = t1;
  t.first_try = false;
  c.cut = false;
  return Next::kRejected;
}

// After a failed or too long trial: kFailed below the smallest step, else
// the inlet back, the gradient unset, the note on the main unit and kOn.
Next aslc_reduce(PIPE_MAIN_CONTEXT& z, AslcCall& c, const SubStep& t, double h_trial) {
  if (c.h < c.h_min) return Next::kFailed;
  aslc_restore_inlet(z, c, t);
  z.mch.substep_gradient = kUnset;
  if (nmain(z) > 0) {
    const ContextSegment& seg = z.seg;
    std::string text = " Section" + zwk::fmt::I(seg.section_no - 1, 3) + ", segment" +
                       zwk::fmt::I(seg.segment_no, 3) + ", position" +
                       zwk::fmt::F(c.covered, 9, 1) + " ft; ASLC reduces step size from" +
                       zwk::fmt::F(h_trial, 9, 1) + " to" + zwk::fmt::F(c.h, 9, 1) +
                       " ft, & tries again.";
    line(nmain(z), packed(text));
  }
  return Next::kOn;
}

// The trials of one sub-step until one is accepted: kAccepted, kFailed
// (the step cannot be reduced or the trials ran out) or kStop.
Next aslc_trials(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, AslcCall& c, SubStep& t,
                 int32_t& status) {
  for (int trial = 1; trial <= kMaxTrials; ++trial) {
    const double h_trial = c.h;
    Next n = aslc_full_step(z, s, c, t, status);
    if (n == Next::kStop) return n;
    if (n == Next::kOn) {
      double p_full = z.seg.pout, t_full = z.seg.tout;
      if (c.half_mode) {
        t.err = 0.0;
        t.drops = segment_drops(z);
        t.h_next = half_mode_next_step(c.h, c.length, t.ratio);
        c.log.mark("+");
        return Next::kAccepted;
      }
      // Half steps, repeated with half the step while the error is too
      // large; rejections run out count as a failed trial.
      n = Next::kRejected;
      for (int rej = 0; rej < kMaxTrials && n == Next::kRejected; ++rej)
        n = aslc_half_steps(z, s, c, t, p_full, t_full, status);
      if (n == Next::kStop || n == Next::kAccepted) return n;
    }
    if (aslc_reduce(z, c, t, h_trial) == Next::kFailed) return Next::kFailed;
  }
  return Next::kFailed;
}

// The log row of an accepted sub-step ending at covered_new.
void aslc_log_row(const PIPE_MAIN_CONTEXT& z, const AslcCall& c, const SubStep& t,
                  double covered_new) {
  if (pipe_host_routine r = callback(PIPE_SLOT_POUTB_REPEAT)) {
    int32_t u = c.log.unit;
    reinterpret_cast<void (*)(int32_t*)>(r)(&u);
  }
  const ContextSegment& seg = z.seg;
  std::string row = " aslc to" + zwk::fmt::F(out_length(covered_new), 8, 1) + " len" +
                    zwk::fmt::F(out_length(c.h), 8, 1) + ":" +
                    zwk::fmt::F(out_pressure(seg.pout), 8, 1) +
                    zwk::fmt::F(units::FCTEMPO(seg.tout), 8, 1) +
                    zwk::fmt::F(out_velocity(seg.vm), 8, 1) +
                    zwk::fmt::F(out_pressure(t.drops.e), 8, 2) +
                    zwk::fmt::F(out_pressure(t.drops.f), 8, 2) + " dpag=" +
                    zwk::fmt::F(out_pressure(t.drops.a), 8, 2) + " err=" +
                    zwk::fmt::E(t.err, 12, 5);
  if (row.size() < 109) row.resize(109, ' ');
  row += zwk::ftext::trimmed(zwk::ftext::view(seg.floreg));
  line(c.log.unit, row);
}

// The positions moved on by the accepted sub-step of length dl (the
// outlet positions follow after the completion's results); returns its
// share of the segment.
double aslc_advance(PIPE_MAIN_CONTEXT& z, AslcCall& c, double dl) {
  MarchContext& m = z.mch;
  z.seg.segmtl = dl;
  c.x += dl;
  z.hx.cumulative_length = c.x;
  const double f = substep_share(dl, c.length);
  m.horizontal_sum += std::fabs(c.span_h) * f;
  m.running_elevation += c.span_e * f;
  if (c.log.on && !is_set(z.quiet) && pipe_switch(PipeSwitch::kSectionGeometryDebug)) {
    zwk::fmt::FreeLine l;
    l << "lfi=" << z.hx.cumulative_length << " dfi=" << m.horizontal_sum
      << " efi=" << m.running_elevation << " zlfi=" << z.ctl.start_length
      << " z%segmtl=" << z.seg.segmtl << " tain=" << m.ambient_in << "taout=" << m.ambient_out;
    line(c.log.unit, l.str());
  }
  return f;
}

// The results of the accepted sub-step: the completion's record and the
// host's plot hook, the outlet positions, the sub-step's drops and (switch
// 152) the result step. kOn, or kStop with status set.
Next aslc_substep_results(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, const AslcCall& c,
                          const SubStep& t, double f, int32_t& status) {
  if (z.ref.section && z.ref.section->completion) {
    int32_t st = 0;
    POPULATE_PSR(z, s, "segment", st);
    if (st != 0) {
      status = st;
      return Next::kStop;
    }
    if (pipe_host_routine r = callback(PIPE_SLOT_PLOTCC_5)) {
      using Routine = void (*)(const char*, int32_t*, PIPE_SECTION*, FLUID_STREAM*,
                               PIPE_SEGMENT_RESULTS*, int64_t);
      reinterpret_cast<Routine>(r)("MIDDLE", &st, z.ref.section, &s, z.ref.psr, 6);
    }
  }
  double* pos = z.ctl.positions;
  pos[4] += c.span_h * f;
  pos[5] += c.span_e * f;
  z.sums.segment_dp[0] = t.drops.f;
  z.sums.segment_dp[1] = t.drops.e;
  z.sums.segment_dp[2] = t.drops.a;
  if (pipe_switch(PipeSwitch::kSubstepResultsLines)) {
    int32_t st = 0;
    PSRES(z, s, "doaslc", false, st);
    if (st != 0) {
      status = st;
      return Next::kStop;
    }
  }
  return Next::kOn;
}

// The accepted sub-step of length h: log row, sums, positions, results;
// then kDone at the segment end, or the next trial step, the pressure check
// and the outlet as the next inlet (kOn), or kStop.
Next aslc_accepted(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, AslcCall& c, const SubStep& t,
                   int32_t& status) {
  ContextSegment& seg = z.seg;
  const double covered_new = c.covered + c.h;
  if (c.log.on) aslc_log_row(z, c, t, covered_new);
  c.sums.f += t.drops.f;
  c.sums.e += t.drops.e;
  c.sums.a += t.drops.a;
  z.mch.substep_gradient = seg.dpag + seg.dpeg + seg.dpfg;

  const double f = aslc_advance(z, c, covered_new - c.covered);
  if (aslc_substep_results(z, s, c, t, f, status) == Next::kStop) return Next::kStop;
  c.covered = covered_new;
  if (segment_covered(c.covered, c.length)) return Next::kDone;
  z.mch.last_substep = t.h_next;
  const NextSubStep next = next_substep(c.covered, t.h_next, c.length);
  c.h = next.h;
  c.cut = next.cut;
  int32_t st = 0;
  PIPE_CHECKP(z, seg.pout, st);
  if (st != 0) {
    status = st;
    return Next::kStop;
  }
  seg.pin = seg.pout;
  seg.tin = seg.tout;
  seg.hin = seg.hout;
  slug_next(z);
  return Next::kOn;
}

}  // namespace

void DOASLC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, pipe_logical& converged, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "doaslc");
  status = 0;
  converged = PIPE_FALSE;

  AslcCall c;
  aslc_setup(z, c);
  for (int i = 1; i <= kMaxSubSteps; ++i) {
    z.mch.substep_number = i;
    SubStep t;
    aslc_substep_start(z, c, t);
    const Next n = aslc_trials(z, s, c, t, status);
    if (n == Next::kStop) break;
    if (n != Next::kAccepted) {
      converged = PIPE_FALSE;
      break;
    }
    converged = PIPE_TRUE;
    if (aslc_accepted(z, s, c, t, status) != Next::kOn) break;
  }
  aslc_finish(z, c);
}

}  // namespace pipe_eng
