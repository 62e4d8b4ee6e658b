// The iteration on the inlet pressure: quiet forward marches with the inlet
// pressure bracketed from both sides until the outlet pressure is met, then
// one printing march at the pressure found.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/sector_driver_internal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"

namespace pipe_eng {

void PIPE_SECTOR_ITERATIVE(SectorCall& c, int32_t& status) {
  PIPE_MAIN_CONTEXT& z = *c.z;
  static int32_t handle = -1, guess_handle = -1;
  PipeTrace trace(handle, "pipe_sector_iterative");
  const double goal = c.p_out;
  const int32_t max_iter = c.opt.maximum_iterations ? *c.opt.maximum_iterations : 50;
  const double tol = c.opt.tolerance ? *c.opt.tolerance : 1e-5;
  const double min_step = c.opt.minimum_step ? *c.opt.minimum_step : 1e-6;
  const bool quiet_run = (pipe_setup_state().settings.quiet_run & 1) != 0;
  double factor = 1.0;
  double hi_err = 1e30, lo_err = -1e30;
  double hi_p = kUnset, lo_p = kUnset;
  int32_t hi_iter = 0, lo_iter = 0;
  double guess = c.march->pressure;
  bool have_interp = false;
  double prev_interp = 0.0;
  bool done = false;
  // The inlet pressure of the last march, and whether the search ended at a
  // pressure that was marched.
  double marched_at = kUnset;
  bool final_march = false;
  bool ended = false;
  // The trials march the sector as the host set it up: its sector start
  // comes before the first of them (once; the printing march makes no
  // second one), since a host binds a plug-in correlation there.
  if (!(z.quiet & 1)) sector_start_event(c);
  z.quiet = PIPE_TRUE;
  c.spare = *c.march;
  status = -1;

  for (int32_t trial = 1; trial <= max_iter + 1; ++trial) {
    marched_at = guess;
    PIPE_SECTOR_INTERNAL(c, status);
    if (status > 0) return;
    if (final_march) {
      // The march at the pressure found: a termination check that ended it
      // is reported as such, never as a met outlet pressure.
      ended = true;
      break;
    }
    if (setup_switch(882) && context_unit(z, kUnitNterm) > 0) {
      const int32_t nterm = context_unit(z, kUnitNterm);
      zwk::fmt::FreeLine line;
      line << " pipe_sector_iterative: trial" << trial << " inlet" << guess << " outlet"
           << z.seg.pout;
      zwk::uio::write_record(nterm, line.str());
      zwk::uio::flush(nterm);
    }
    *c.march = c.spare;
    PipeTrace guess_trace(guess_handle, "pipe_sector_guess");
    const double pout = z.seg.pout;
    if (!std::isfinite(pout) || pout <= kUnset) {
      driver_error(z, "Pipe_sector_iterative: a trial march gave no outlet pressure", status);
      return;
    }
    const double e = (pout - goal) / std::max({pout, goal, 0.01});
    if (std::fabs(e) < tol) {
      done = true;
    } else {
      if (e > 0) {
        hi_err = e;
        hi_p = guess;
        hi_iter = trial;
      } else {
        lo_err = e;
        lo_p = guess;
        lo_iter = trial;
      }
      if (!(lo_p > kUnset)) {
        guess = hi_p / (1.0 + factor);
        factor = std::min(2.0 * factor, 1.0);
      } else if (!(hi_p > kUnset)) {
        guess = lo_p * (1.0 + factor);
        factor = std::min(2.0 * factor, 1.0);
      } else {
        const double t = (hi_p - lo_p) / hi_p;
        if (t < min_step || trial >= max_iter) {
          done = true;
          guess = hi_p;
        } else if (trial - 8 > hi_iter) {
          factor = t;
          hi_err = 1e31;
          guess = hi_p;
          hi_p = kUnset;
        } else if (trial - 8 > lo_iter) {
          factor = t;
          lo_err = -1e31;
          guess = lo_p;
          lo_p = kUnset;
        } else {
          const double mid = 0.5 * (hi_p + lo_p);
          if (mid == hi_p || mid == lo_p) {
            done = true;
            guess = hi_p;
          } else {
            const double zero = 0.0;
            const double x = KVO_NTRPL8(&hi_err, &lo_err, &hi_p, &lo_p, &zero);
            if (x > lo_p && x < hi_p) {
              guess = 0.5 * (mid + x);
              if (have_interp && prev_interp > lo_p && prev_interp < hi_p) {
                const double J = std::fabs(x - prev_interp) / std::fabs(hi_p - lo_p);
                guess = mid * J + x * (1.0 - J);
              }
            } else {
              guess = mid;
            }
            prev_interp = x;
            have_interp = true;
          }
        }
      }
    }
    c.march->pressure = guess;
    SCATTER_STREAM(z, *c.march, status);
    if (status > 0) return;
    if (done) {
      // Under QUIET_RUN a converged trial ends the search; a search that
      // ended at another pressure than the last one marched still marches
      // it (quietly), so that the outlet belongs to the inlet reported.
      if (quiet_run && guess == marched_at) {
        ended = true;
        status = 0;
        break;
      }
      final_march = true;
      z.quiet = quiet_run ? PIPE_TRUE : PIPE_FALSE;
    }
  }
  // A search that converged on its very last trial has marched the
  // pressure it reports, only without the printed march.
  if (!ended && done && !final_march && guess == marched_at && status <= 0) {
    ended = true;
    status = 0;
  }
  if (!ended) {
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
                  goal, guess, z.seg.pout, std::string(why).c_str());
    driver_error(z, text, status);
    return;
  }
  if (status != 0) return;
  // A search that closed its bracket on an outlet pressure the sector
  // cannot reach (the outlet stays above the goal at every inlet pressure
  // the march accepts) has not met it: that is no success.
  const double reached = z.seg.pout;
  if (!(std::fabs(reached - goal) <= std::max(tol, 1e-3) * std::max({reached, goal, 0.01}))) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Pipe_sector_iterative: the outlet pressure of %.6g psia was not met; the "
                  "nearest march reaches %.6g psia at an inlet pressure of %.6g psia",
                  goal, reached, guess);
    driver_error(z, text, status);
    return;
  }
  c.inlet.pressure = guess;
  NSFD_STREAM_FLOWING(&c.inlet, &status);
}

}  // namespace pipe_eng
