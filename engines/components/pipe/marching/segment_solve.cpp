// The segment solve: the outlet temperature and pressure of one segment of
// known inlet state and length, iterated temperature first, then pressure,
// with a damped fixed-point update of the outlet pressure estimate (or a
// secant, regula-falsi or plain substitution update under switches).
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/march_slots.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/marching/segment_solve_steps.h"
#include "engines/components/pipe/model/prescribed_profile.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/termination.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"

namespace pipe_eng {

SegmentHistory& segment_history() {
  static SegmentHistory h{};
  return h;
}

namespace segment_solve {

MarchMode march_mode(std::string_view m) noexcept {
  if (m == "PQT     ") return MarchMode::PQT;
  if (m == "PQt     " || m == "Pqt     ") return MarchMode::PQt;
  if (m == "pqT     " || m == "pQT     ") return MarchMode::pqT;
  return MarchMode::unknown;
}

int iteration_limit(double supp62) noexcept {
  return supp62 > 0.0 && supp62 < 1e6 ? static_cast<int>(supp62) : 20;
}

int first_convergence_test(double supp27) noexcept {
  return std::max(2, static_cast<int>(std::fabs(std::max(-1e6, std::min(supp27, 1e6)))));
}

int history_dump_rows(double supp62) noexcept {
  return std::min(static_cast<int>(std::lround(std::min(supp62, 1e6))), kHistoryRows);
}

double floored_outlet_pressure(double pout, double pin, bool limits_off, bool switch365,
                               bool switch120) noexcept {
  if (limits_off) return pout;
  if (!switch365) return std::max(0.0, pout);
  if (switch120 && pout < 7.35) return std::min(7.35, 0.5 * pin);
  return pout;
}

IterationErrors iteration_errors(double pout, double poute, double tout, double previous_tout,
                                 double hout, double previous_hout) noexcept {
  IterationErrors r;
  r.e = pout - poute;
  r.dt = tout - previous_tout;
  r.dh = hout - previous_hout;
  r.r_p = r.e / std::max(pout, std::max(poute, 1e-6));
  r.r_t = r.dt / std::max(tout + 459.67, std::max(previous_tout + 459.67, 1.0));
  return r;
}

bool iteration_settled(const IterationErrors& err, const ConvergenceLimits& lim) noexcept {
  const bool temperature_ok =
      lim.supp27 <= 0.0 ||
      (std::fabs(err.dt) < 0.1 && (std::fabs(err.dh) < 0.1 || !lim.with_enthalpy));
  const bool abs_ok = lim.control_off && std::fabs(err.e) < lim.absolute && temperature_ok;
  bool rel_ok = false;
  if (lim.control_off || std::fabs(err.r_p) < lim.substep_tolerance)
    rel_ok = std::fabs(err.r_p) < lim.relative && (lim.supp27 <= 0.0 || std::fabs(err.r_t) < 0.0003);
  return abs_ok || rel_ok;
}

void update_brackets(Brackets& b, double poute, double pout, double e) noexcept {
  if (poute > pout) {
    b.hi_est = poute;
    b.hi_err = e;
  } else if (pout > poute) {
    b.lo_est = poute;
    b.lo_err = e;
  }
}

bool regula_falsi_applies(const Brackets& b) noexcept {
  return b.hi_est + b.lo_est > 0.0 && !march_detail::unset(b.hi_est) &&
         !march_detail::unset(b.lo_est);
}

double regula_falsi_estimate(const Brackets& b) {
  const double zero = 0.0;
  return b.hi_err != b.lo_err ? KVO_NTRPL8(&b.hi_err, &b.lo_err, &b.hi_est, &b.lo_est, &zero)
                              : 0.5 * (b.hi_est + b.lo_est);
}

double secant_estimate(double poute, double pout, double previous_estimate,
                       double previous_pout) {
  const double g1 = poute - pout;
  const double g2 = previous_estimate - previous_pout;
  const double zero = 0.0;
  const double x = g1 != g2 ? KVO_NTRPL8(&g1, &g2, &poute, &previous_estimate, &zero) : pout;
  return std::max(0.5 * pout, std::min(2.0 * pout, x));
}

double lowest_set_pressure(double pin, double pave, double poute, double pout) noexcept {
  double low = pin;
  for (double p : {pave, poute, pout})
    if (p > kUnset) low = std::min(low, p);
  return low;
}

}  // namespace segment_solve

namespace {

using namespace march_detail;
using namespace segment_solve;

void mark(std::string_view m) { zwk::CONSOLE_PROGRESS_WRITE_TRIM(m); }

// What an iteration (or a step of one) leaves the solve to do: go on, take
// the settled outlet state, or go to the exit (a failed step; status tells).
enum class Pass { go_on, settled, exit };

// The working values of one segment solve.
struct Solve {
  PIPE_MAIN_CONTEXT& z;
  FLUID_STREAM& s;
  // An energy balance is solved (the energy mode is not 0).
  bool energy = false;
  // Settings read once the segment's inlet is flashed.
  MarchMode mode = MarchMode::PQT;
  int n_iter = 20;
  bool off = false;
  bool with_enthalpy = false;
  int first_test = 2;
  // The previous iteration's outlet state (0 before the first comparison),
  // its pressure error, the damping weight, the brackets and the secant's
  // previous estimate.
  double prev_pout = 0.0, prev_tout = 0.0, prev_hout = 0.0;
  double prev_e = 0.0, weight = 0.0;
  Brackets brackets{};
  double secant_est = 0.0;
  // The errors of the last iteration.
  IterationErrors err{};
};

// The stream manager is never asked for a state below the pressure limit of
// the march's check: a segment whose pressure has run out converges on the
// clamped outlet pressure, and the check after the segment ends the run.
// Switch 365 asks no check after a segment and raises the limit of the
// checks it keeps to 14.7 psia; its march is left as it is.
bool below_limit(double p) {
  return !pipe_switch(PipeSwitch::kNoTerminationChecks) && pressure_below_limit(p);
}
bool balance_possible(const PIPE_MAIN_CONTEXT& z) {
  return !below_limit(z.mch.poute) && !below_limit(z.seg.pout);
}

// A flash the stream manager refused because the segment's pressure has
// fallen below the range of its fluid ends the march at the minimum
// pressure, like the march's own check, not as an error: true when it did.
bool refused_flash_ends_march(PIPE_MAIN_CONTEXT& z, int32_t& status) {
  if (status != NSFD_OUT_OF_RANGE) return false;
  const ContextSegment& g = z.seg;
  const double low = lowest_set_pressure(g.pin, g.pave, z.mch.poute, g.pout);
  PIPE_CHECKP_REFUSED(z, low, g.pin, g.tin, status);
  return status == -1;
}

// The exit of every path: the outlet enthalpy at (pout, tout) without an
// energy balance, and under switches 365 and 303 the pressure check.
void dosegmt_exit(PIPE_MAIN_CONTEXT& z, bool energy, int32_t& status) {
  if (refused_flash_ends_march(z, status)) return;
  ContextSegment& g = z.seg;
  if (!energy && !below_limit(g.pout)) {
    const int32_t fluid = z.march.fluid_id;
    double h = 0.0;
    int32_t rc = 0;
    NSFD_GPTFH(&fluid, &g.pout, &g.tout, &h, &rc);
    if (rc != 0) keep_state_refusal(z, g.pout, g.tout, rc, "the segment's outlet state");
    g.hout = h;
    if (status == 0) status = rc;
  }
  if (pipe_switch(PipeSwitch::kNoTerminationChecks) &&
      pipe_switch(PipeSwitch::kPressureCheckAfterSegment)) {
    int32_t st = 0;
    PIPE_CHECKP(z, g.pout, st);
    if (status == 0) status = st;
  }
}

// Set-up before the iteration: start values, the ambient temperature, the
// wax model's segment start and, with frozen properties, the inlet flash.
// Pass::exit on a failed step.
Pass dosegmt_set_up(Solve& v, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = v.z;
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  g.tout = m.tout_estimate;
  m.poute = m.pout_hint > 0.0 ? m.pout_hint : g.pin;
  // Under switch 896 the segment solve, not the segment loop, sets the
  // ambient temperature of the segment.
  if (pipe_switch(PipeSwitch::kAmbientInSegmentSolve))
    segment_ambient(z, g.section_length, g.segmtl);
  if (z.ref.wax_data) {
    march_slots().wax_segment_start(z, status);
    if (status != 0) return Pass::exit;
  }
  if (freeze_properties()) {
    set_freeze_properties(false);
    PIPE_MBAL4(z, v.s, g.pin, g.tin, g.hin, status);
    set_freeze_properties(true);
  }
  return status != 0 ? Pass::exit : Pass::go_on;
}

// The march mode and the limits of the iteration; a mode outside the table
// ends the job.
void dosegmt_settings(Solve& v) {
  PIPE_MAIN_CONTEXT& z = v.z;
  v.mode = march_mode(std::string_view(z.march.march_mode, 8));
  if (v.mode == MarchMode::unknown) {
    std::string text = "Unrecognised march mode in pipe/dosegmt:" + std::string(z.march.march_mode, 8);
    KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
    throw zwk::FatalEnd("dosegmt", text, 1);
  }
  v.n_iter = iteration_limit(supp(Supp::kSegmentIterationLimit));
  v.off = control_off(z);
  v.with_enthalpy = is_set(z.march.enthalpy_flag);
  v.first_test = first_convergence_test(supp(Supp::kSegmentFirstTest));
}

// The energy balance failed: reported by key and limit flag.
void energy_failure(const Solve& v, double t_err, double h_err) {
  const PIPE_MAIN_CONTEXT& z = v.z;
  const ContextSegment& g = z.seg;
  const bool limit_flag = is_set(z.mch.segment_limit);
  std::string text;
  if (v.with_enthalpy) {
    text = " Heat balance iteration did not converge: error is " + zwk::fmt::F(h_err, 10, 4) +
           " btu/lb (" + zwk::fmt::F(0.0, 8, 2) + "%) hin= " + zwk::fmt::F(g.hin, 9, 1);
  } else {
    text = " Heat balance iteration did not converge: error is " + zwk::fmt::F(t_err, 10, 4) +
           " F (" + zwk::fmt::F(100.0 * v.err.r_t, 8, 2) + "%) tin= " + zwk::fmt::F(g.tin, 9, 1);
  }
  if (v.off) {
    if (ttyv(z) < 3) {
      if (!pipe_switch(PipeSwitch::kStarProgressMark)) mark("t");
    } else if (limit_flag && nterm(z) > 0) {
      line(nterm(z), text);
      flush(nterm(z));
    }
  } else if (pipe_switch(PipeSwitch::kProgressMarksAnyControl)) {
    mark("t");
  }
  if (limit_flag) line(nmain(z), text);
}

// The energy balance at the current estimate; its failure is reported and
// leaves converged false. Pass::exit on a failed step or balance.
Pass dosegmt_energy_balance(Solve& v, pipe_logical& converged, int32_t& status) {
  double t_err = 0.0, h_err = 0.0;
  int32_t rc = 0;
  pipe_logical conv_t = PIPE_TRUE;
  PSTEMP2(v.z, v.s, t_err, h_err, rc, conv_t, status);
  if (status != 0) return Pass::exit;
  if (is_set(conv_t)) return Pass::go_on;
  energy_failure(v, t_err, h_err);
  converged = PIPE_FALSE;
  return Pass::exit;
}

// Temperature step of iteration k: the ambient temperature without an
// energy balance, the prescribed profile, or the energy balance from the
// second iteration on (the first keeps the estimate).
Pass dosegmt_temperature_step(Solve& v, int k, pipe_logical& converged, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = v.z;
  if (!v.energy) {
    z.sums.temperature_iterations = 0;
    z.seg.tout = z.mch.tout_estimate = z.mch.ambient_out;
    z.heat.u = 0.0;
  } else if (v.mode == MarchMode::PQt) {
    PIPE_MARCH_MODE_GET_THQC(z, v.s, status);
    if (status != 0) return Pass::exit;
  } else if (k >= 2 && balance_possible(z)) {
    return dosegmt_energy_balance(v, converged, status);
  }
  return Pass::go_on;
}

// Pressure step by the march mode, then the pressure floor.
Pass dosegmt_pressure_step(Solve& v, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = v.z;
  ContextSegment& g = z.seg;
  if (v.mode == MarchMode::pqT) {
    PIPE_MARCH_MODE_GET_PRESSURE(z, status);
    if (status == 0) {
      g.tave = 0.5 * (g.tin + g.tout);
      g.have = 0.5 * (g.hin + g.hout);
      PIPE_MBAL4(z, v.s, g.pave, g.tave, g.have, status);
    }
    if (status == 0) PSPRES_GRADIENT(z, v.s, status);
  } else {
    PSPRES(z, v.s, status);
  }
  if (status != 0) return Pass::exit;
  g.pout = floored_outlet_pressure(g.pout, g.pin, pressure_limits_off(),
                                   pipe_switch(PipeSwitch::kNoTerminationChecks),
                                   pipe_switch(PipeSwitch::kPressureFloorRule));
  return Pass::go_on;
}

// The errors of iteration k, its debug lines and, from the first test on,
// the convergence test.
Pass dosegmt_convergence_test(Solve& v, int k, pipe_logical& converged) {
  PIPE_MAIN_CONTEXT& z = v.z;
  const ContextSegment& g = z.seg;
  const MarchContext& m = z.mch;
  v.err = iteration_errors(g.pout, m.poute, g.tout, v.prev_tout, g.hout, v.prev_hout);
  if (pipe_switch(PipeSwitch::kMarchProgressLines)) {
    zwk::fmt::FreeLine l;
    l << " DOSEGMT:" << " itern, z%poute, z%pout, pout_prev, z%tout:" << static_cast<int32_t>(k)
      << m.poute << g.pout << v.prev_pout << g.tout << g.pin << g.tin << g.hin << g.hout;
    line(nmain(z), l.str());
  }
  if (k < v.first_test) return Pass::go_on;
  converged = PIPE_FALSE;
  if (pipe_switch(PipeSwitch::kIterationLines)) {
    zwk::fmt::FreeLine l;
    l << " DOSEGMT: iter=" << static_cast<int32_t>(k) << ", z%pout=" << g.pout
      << ", perr=" << v.err.e;
    line(nmain(z), l.str());
  }
  ConvergenceLimits lim;
  lim.supp27 = supp(Supp::kSegmentFirstTest);
  lim.absolute = supp(Supp::kSegmentAbsoluteTolerance);
  lim.relative = supp(Supp::kSegmentRelativeTolerance);
  lim.substep_tolerance = z.ctl.substep_tolerance;
  lim.control_off = v.off;
  lim.with_enthalpy = v.with_enthalpy;
  if (iteration_settled(v.err, lim)) {
    converged = PIPE_TRUE;
    return Pass::settled;
  }
  if (z.ctl.segment_count >= kMaxSegments && k > 0.5 * supp(Supp::kSegmentIterationLimit) &&
      pipe_switch(PipeSwitch::kSegmentNonConvergingLine))
    zwk::uio::standard_output("dosegmt non-converging");
  return Pass::go_on;
}

// The history row k of an iteration that did not settle.
void store_history_row(const Solve& v, int k) {
  if (k > kHistoryRows) return;
  double* row = segment_history().rows[k - 1];
  const Brackets& b = v.brackets;
  row[0] = v.z.seg.pout;
  row[1] = v.z.mch.poute;
  row[2] = v.err.e;
  row[3] = v.err.dt;
  row[4] = b.hi_est;
  row[5] = b.lo_est;
  row[6] = b.hi_err;
  row[7] = b.lo_err;
  row[8] = v.weight;
}

// Update of the estimate after iteration k: the history row, the brackets,
// the damping weight, then the new poute by the first rule that applies
// (substitution, secant, regula falsi, damped), and the previous state.
void dosegmt_new_estimate(Solve& v, int k) {
  ContextSegment& g = v.z.seg;
  MarchContext& m = v.z.mch;
  const double e = v.err.e;
  store_history_row(v, k);
  update_brackets(v.brackets, m.poute, g.pout, e);
  v.weight = damping_weight(v.weight, k, e, v.prev_e);
  v.prev_e = e;

  if (pipe_switch(PipeSwitch::kOutletEstimateIsOutlet)) {
    m.poute = g.pout;
  } else if (pipe_switch(PipeSwitch::kSegmentSecantUpdate)) {
    const double previous_estimate = v.secant_est;
    v.secant_est = m.poute;
    m.poute = k < 2 ? g.pout : secant_estimate(m.poute, g.pout, previous_estimate, v.prev_pout);
  } else if (pipe_switch(PipeSwitch::kSegmentRegulaFalsi) && regula_falsi_applies(v.brackets)) {
    if (v.brackets.hi_est > v.brackets.lo_est) {
      m.poute = regula_falsi_estimate(v.brackets);
    } else {
      zwk::uio::standard_output("whoops: d722 in dosegmt...");
      m.poute = g.pout;
    }
  } else {
    m.poute = damped_estimate(v.weight, m.poute, g.pout, pressure_limits_off());
  }
  v.prev_pout = g.pout;
  v.prev_tout = g.tout;
  v.prev_hout = g.hout;
}

// One iteration k: temperature step, pressure step, convergence test and,
// when the iteration did not settle, the new estimate.
Pass dosegmt_iteration(Solve& v, int k, pipe_logical& converged, int32_t& status) {
  v.z.seg.iteration = k;
  Pass p = dosegmt_temperature_step(v, k, converged, status);
  if (p == Pass::go_on) p = dosegmt_pressure_step(v, status);
  if (p == Pass::go_on) p = dosegmt_convergence_test(v, k, converged);
  if (p == Pass::go_on) dosegmt_new_estimate(v, k);
  return p;
}

// The settled segment: under switch 312 one more energy balance, then the
// wax model's deposit on the segment.
void dosegmt_converged(Solve& v, pipe_logical& converged, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = v.z;
  FLUID_STREAM& s = v.s;
  if (pipe_switch(PipeSwitch::kEnergyBalanceAfterConvergence) && balance_possible(z)) {
    double t_err = 0.0, h_err = 0.0;
    int32_t rc = 0;
    pipe_logical conv_t = PIPE_TRUE;
    PSTEMP2(z, s, t_err, h_err, rc, conv_t, status);
    if (status == 0 && !is_set(conv_t)) {
      energy_failure(v, t_err, h_err);
      converged = PIPE_FALSE;
    }
  }
  if (status == 0 && z.ref.wax_data)
    march_slots().wax_segment(z, s, status);
}

// The dump of the iteration history under switch 122 (long form under
// switch 722).
void dump_history(const PIPE_MAIN_CONTEXT& z) {
  const bool long_form = pipe_switch(PipeSwitch::kLongHistoryAndFixedRoughness);
  line(nmain(z), long_form ? "hi_poute    lo_poute    hi_err      lo_err      z%poute       "
                             "z%pout        perr        terr"
                           : "nrev        poute       z%pout        perr        terr");
  const int rows = history_dump_rows(supp(Supp::kSegmentIterationLimit));
  const SegmentHistory& hist = segment_history();
  for (int r = 1; r <= rows; ++r) {
    const double* h = hist.rows[r - 1];
    std::string row;
    auto f = [&](double x) { row += zwk::fmt::F(x, 12, 6); };
    if (long_form) {
      f(h[4]); f(h[5]); f(h[6]); f(h[7]); f(h[1]); f(h[0]); f(h[2]); f(h[3]);
    } else {
      f(h[8]); f(h[1]); f(h[0]); f(h[2]); f(h[3]);
    }
    line(nmain(z), row);
  }
}

// The report of a pressure iteration that did not settle, by key and limit
// flag, and the history dump.
void pressure_failure(const Solve& v) {
  const PIPE_MAIN_CONTEXT& z = v.z;
  const ContextSegment& g = z.seg;
  const bool limit_flag = is_set(z.mch.segment_limit);
  const std::string text = " Pressure iteration did not converge: error is " +
                           zwk::fmt::F(v.err.e, 11, 4) + " PSI (" +
                           zwk::fmt::F(100.0 * v.err.r_p, 8, 2) + "%), Pin=" +
                           zwk::fmt::F(g.pin, 9, 1) + " Pout=" + zwk::fmt::F(g.pout, 9, 1);
  if (v.off) {
    if (ttyv(z) > 0) {
      if (!limit_flag && nterm(z) > 0) {
        line(nterm(z), text);
        flush(nterm(z));
      }
    } else if (!pipe_switch(PipeSwitch::kStarProgressMark) && nterm(z) > 0) {
      mark("p");
    }
  } else if (pipe_switch(PipeSwitch::kProgressMarksAnyControl)) {
    mark("p");
  }
  if (!limit_flag) line(nmain(z), text);
  if (pipe_switch(PipeSwitch::kSegmentIterationHistory) && nmain(z) > 0) dump_history(z);
}

// No convergence within the iteration limit (status is 0 here): the mark
// "px" alone under switch 221, else the pressure check and the report.
void dosegmt_unsettled(Solve& v, pipe_logical& converged, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = v.z;
  if (pipe_switch(PipeSwitch::kUnconvergedSegmentAccepted)) {
    if (!pipe_switch(PipeSwitch::kStarProgressMark) && nterm(z) > 0) mark("px");
    return;
  }
  if (!pipe_switch(PipeSwitch::kNoCheckAfterFailedSegment)) PIPE_CHECKP(z, z.seg.pout, status);
  if (status != 0) return;
  converged = PIPE_FALSE;
  pressure_failure(v);
}

}  // namespace

double damping_weight(double s, int k, double e, double previous_e) noexcept {
  if (k < 3) return s;
  return s + ((e * previous_e < 0.0) ? 1.0 : -0.2);
}

double damped_estimate(double s, double poute, double pout, bool limits_off) noexcept {
  if (s >= 1.0) return (s * poute + pout) / (1.0 + s);
  const double blend = s * poute + (1.0 - s) * pout;
  return limits_off ? blend : std::max(blend, 0.01);
}

void DOSEGMT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, pipe_logical& converged, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "dosegmt");
  status = 0;
  converged = PIPE_FALSE;
  Solve v{z, s};
  v.energy = z.unp.enthalpy_option != 0;

  Pass pass = dosegmt_set_up(v, status);
  if (pass == Pass::go_on) {
    dosegmt_settings(v);
    for (int k = 1; k <= v.n_iter && pass == Pass::go_on; ++k)
      pass = dosegmt_iteration(v, k, converged, status);
  }
  if (pass == Pass::settled)
    dosegmt_converged(v, converged, status);
  else if (pass == Pass::go_on)
    dosegmt_unsettled(v, converged, status);
  dosegmt_exit(z, v.energy, status);
}

}  // namespace pipe_eng
