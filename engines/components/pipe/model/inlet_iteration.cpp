// The iteration on the inlet pressure: quiet forward marches with the inlet
// pressure bracketed from both sides until the outlet pressure is met, then
// one printing march at the pressure found.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engines/components/pipe/model/inlet_iteration_steps.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/sector_driver_internal.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"

namespace pipe_eng {

IterationLimits iteration_limits(const SectorOptional& opt) noexcept {
  IterationLimits lim;
  if (opt.maximum_iterations) lim.max_iter = *opt.maximum_iterations;
  if (opt.tolerance) lim.tol = *opt.tolerance;
  if (opt.minimum_step) lim.min_step = *opt.minimum_step;
  return lim;
}

double outlet_error(double pout, double goal) noexcept {
  return (pout - goal) / std::max({pout, goal, 0.01});
}

bool outlet_error_met(double e, double tol) noexcept { return std::fabs(e) < tol; }

bool outlet_pressure_reached(double reached, double goal, double tol) noexcept {
  return std::fabs(reached - goal) <= std::max(tol, 1e-3) * std::max({reached, goal, 0.01});
}

void record_trial(InletBracket& b, double e, double guess, int32_t trial) noexcept {
  if (e > 0) {
    b.hi_err = e;
    b.hi_p = guess;
    b.hi_iter = trial;
  } else {
    b.lo_err = e;
    b.lo_p = guess;
    b.lo_iter = trial;
  }
}

namespace {

// The next guess once both sides are known; true when the search has ended.
bool next_bracketed_guess(InletBracket& b, int32_t trial, const IterationLimits& lim,
                          BracketZero zero, double& guess) {
  const double t = (b.hi_p - b.lo_p) / b.hi_p;
  if (t < lim.min_step || trial >= lim.max_iter) {
    guess = b.hi_p;
    return true;
  }
  if (trial - 8 > b.hi_iter) {
    // The high side has stood still too long: march it again, and move
    // from it by no more than the bracket is wide.
    b.factor = t;
    b.hi_err = 1e31;
    guess = b.hi_p;
    b.hi_p = kUnset;
    return false;
  }
  if (trial - 8 > b.lo_iter) {
    b.factor = t;
    b.lo_err = -1e31;
    guess = b.lo_p;
    b.lo_p = kUnset;
    return false;
  }
  const double mid = 0.5 * (b.hi_p + b.lo_p);
  if (mid == b.hi_p || mid == b.lo_p) {
    // No pressure lies between the two sides any more.
    guess = b.hi_p;
    return true;
  }
  const double x = zero(b.hi_err, b.lo_err, b.hi_p, b.lo_p);
  if (x > b.lo_p && x < b.hi_p) {
    guess = 0.5 * (mid + x);
    // Two interpolations close together lean the guess on the line; far
    // apart, on the middle.
    if (b.have_interp && b.prev_interp > b.lo_p && b.prev_interp < b.hi_p) {
      const double J = std::fabs(x - b.prev_interp) / std::fabs(b.hi_p - b.lo_p);
      guess = mid * J + x * (1.0 - J);
    }
  } else {
    guess = mid;
  }
  b.prev_interp = x;
  b.have_interp = true;
  return false;
}

}  // namespace

bool next_inlet_guess(InletBracket& b, int32_t trial, const IterationLimits& lim,
                      BracketZero zero, double& guess) {
  if (!(b.lo_p > kUnset)) {
    guess = b.hi_p / (1.0 + b.factor);
    b.factor = std::min(2.0 * b.factor, 1.0);
    return false;
  }
  if (!(b.hi_p > kUnset)) {
    guess = b.lo_p * (1.0 + b.factor);
    b.factor = std::min(2.0 * b.factor, 1.0);
    return false;
  }
  return next_bracketed_guess(b, trial, lim, zero, guess);
}

namespace {

// The error library's straight line through the two sides, read at error 0.
double bracket_zero(double hi_err, double lo_err, double hi_p, double lo_p) {
  const double zero = 0.0;
  return KVO_NTRPL8(&hi_err, &lo_err, &hi_p, &lo_p, &zero);
}

// Where one search stands between its trials.
struct InletSearch {
  InletBracket bracket;
  double guess = 0.0;         // psia, the inlet pressure of the next trial
  bool done = false;          // the search has found its pressure
  double marched_at = kUnset; // psia, the inlet pressure of the last march
  bool final_march = false;   // the next march is the one at the pressure found
  bool ended = false;         // the search ended at a pressure that was marched
};

enum class TrialOutcome { next, ended, failed };

// The trial's outlet pressure judged and the next inlet pressure put on the
// march stream (traced as the guess): next, or failed with the status set.
TrialOutcome iteration_guess(SectorCall& c, InletSearch& s, int32_t trial,
                             const IterationLimits& lim, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  static int32_t guess_handle = -1;
  PipeTrace guess_trace(guess_handle, "pipe_sector_guess");
  const double pout = z.seg.pout;
  if (!std::isfinite(pout) || pout <= kUnset) {
    driver_error(z, "Pipe_sector_iterative: a trial march gave no outlet pressure", status);
    return TrialOutcome::failed;
  }
  const double e = outlet_error(pout, c.p_out);
  if (outlet_error_met(e, lim.tol)) {
    s.done = true;
  } else {
    record_trial(s.bracket, e, s.guess, trial);
    if (next_inlet_guess(s.bracket, trial, lim, bracket_zero, s.guess)) s.done = true;
  }
  c.march->pressure = s.guess;
  SCATTER_STREAM(z, *c.march, status);
  return status > 0 ? TrialOutcome::failed : TrialOutcome::next;
}

// One trial: the march at the current guess, then (unless it was the march
// at the pressure found) the next guess.
TrialOutcome iteration_trial(SectorCall& c, InletSearch& s, int32_t trial,
                             const IterationLimits& lim, bool quiet_run, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  s.marched_at = s.guess;
  PIPE_SECTOR_INTERNAL(c, status);
  if (status > 0) return TrialOutcome::failed;
  if (s.final_march) {
    // The march at the pressure found: a termination check that ended it
    // is reported as such, never as a met outlet pressure.
    s.ended = true;
    return TrialOutcome::ended;
  }
  if (pipe_switch(PipeSwitch::kInletIterationLines) && context_unit(z, kUnitNterm) > 0) {
    const int32_t nterm = context_unit(z, kUnitNterm);
    zwk::fmt::FreeLine line;
    line << " pipe_sector_iterative: trial" << trial << " inlet" << s.guess << " outlet"
         << z.seg.pout;
    zwk::uio::write_record(nterm, line.str());
    zwk::uio::flush(nterm);
  }
  *c.march = c.spare;
  if (iteration_guess(c, s, trial, lim, status) == TrialOutcome::failed)
    return TrialOutcome::failed;
  if (s.done) {
    // Under QUIET_RUN a converged trial ends the search; a search that
    // ended at another pressure than the last one marched still marches
    // it (quietly), so that the outlet belongs to the inlet reported.
    if (quiet_run && s.guess == s.marched_at) {
      s.ended = true;
      status = 0;
      return TrialOutcome::ended;
    }
    s.final_march = true;
    z.quiet = quiet_run ? PIPE_TRUE : PIPE_FALSE;
  }
  return TrialOutcome::next;
}

// The end of the search: an error unless it ended at a march whose outlet
// meets the goal, else the caller's inlet at the pressure found.
void iteration_finish(SectorCall& c, InletSearch& s, const IterationLimits& lim,
                      int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  const double goal = c.p_out;
  // A search that converged on its very last trial has marched the
  // pressure it reports, only without the printed march.
  if (!s.ended && s.done && !s.final_march && s.guess == s.marched_at && status <= 0) {
    s.ended = true;
    status = 0;
  }
  if (!s.ended) {
    driver_error(z,
                 "Pipe_sector_iterative: the outlet pressure was not met within the "
                 "iteration limit",
                 status);
    return;
  }
  if (status < 0) {
    // The march at the pressure found stopped at a physical limit: the
    // outlet, and so the pressure asked for there, was not reached.
    std::string_view why = zwk::ftext::view(z.message);
    why.remove_prefix(std::min(why.find_first_not_of(" *"), why.size()));
    why = why.substr(0, why.find_last_not_of(" *") + 1);
    char text[400];
    std::snprintf(text, sizeof text,
                  "Pipe_sector_iterative: the outlet pressure of %.6g psia was not met; the "
                  "nearest march, from an inlet pressure of %.6g psia, stopped at %.6g psia "
                  "before the outlet (%s)",
                  goal, s.guess, z.seg.pout, std::string(why).c_str());
    driver_error(z, text, status);
    return;
  }
  if (status != 0) return;
  // A search that closed its bracket on an outlet pressure the sector
  // cannot reach (the outlet stays above the goal at every inlet pressure
  // the march accepts) has not met it: that is no success.
  const double reached = z.seg.pout;
  if (!outlet_pressure_reached(reached, goal, lim.tol)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Pipe_sector_iterative: the outlet pressure of %.6g psia was not met; the "
                  "nearest march reaches %.6g psia at an inlet pressure of %.6g psia",
                  goal, reached, s.guess);
    driver_error(z, text, status);
    return;
  }
  c.inlet.pressure = s.guess;
  NSFD_STREAM_FLOWING(&c.inlet, &status);
}

}  // namespace

void PIPE_SECTOR_ITERATIVE(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_sector_iterative");
  const IterationLimits lim = iteration_limits(c.opt);
  const bool quiet_run = (pipe_setup_state().settings.quiet_run & 1) != 0;
  InletSearch search;
  search.guess = c.march->pressure;
  // The trials march the sector as the host set it up: its sector start
  // comes before the first of them (once; the printing march makes no
  // second one), since a host binds a plug-in correlation there.
  if (!(z.quiet & 1)) sector_start_event(c);
  z.quiet = PIPE_TRUE;
  c.spare = *c.march;
  status = -1;

  for (int32_t trial = 1; trial <= lim.max_iter + 1; ++trial) {
    const TrialOutcome o = iteration_trial(c, search, trial, lim, quiet_run, status);
    if (o == TrialOutcome::failed) return;
    if (o == TrialOutcome::ended) break;
  }
  iteration_finish(c, search, lim, status);
}

}  // namespace pipe_eng
