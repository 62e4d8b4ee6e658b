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
#include "engines/components/pipe/model/prescribed_profile.h"
#include "engines/components/pipe/model/scatter.h"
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

namespace {

using namespace march_detail;

enum class Mode { PQT, PQt, pqT };

bool march_mode(const PIPE_MAIN_CONTEXT& z, Mode& mode) {
  const std::string_view m(z.march.march_mode, 8);
  if (m == "PQT     ") {
    mode = Mode::PQT;
  } else if (m == "PQt     " || m == "Pqt     ") {
    mode = Mode::PQt;
  } else if (m == "pqT     " || m == "pQT     ") {
    mode = Mode::pqT;
  } else {
    return false;
  }
  return true;
}

void mark(std::string_view m) { zwk::CONSOLE_PROGRESS_WRITE_TRIM(m); }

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
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  status = 0;
  converged = PIPE_FALSE;

  double prev_pout = 0.0, prev_tout = 0.0, prev_hout = 0.0;
  double prev_e = 0.0, weight = 0.0;
  double hi_est = MarchContext::kUnsetValue, lo_est = MarchContext::kUnsetValue;
  double hi_err = 0.0, lo_err = 0.0;
  double secant_est = 0.0;
  double e = 0.0, r_p = 0.0, r_t = 0.0;
  const bool energy = z.unp.enthalpy_option != 0;

  // The stream manager is never asked for a state below the pressure limit
  // of the march's check: a segment whose pressure has run out converges on
  // the clamped outlet pressure, and the check after the segment ends the
  // run. Switch 365 asks no check after a segment and raises the limit of
  // the checks it keeps to 14.7 psia; its march is left as it is.
  auto below_limit = [&](double p) { return !sw(365) && pressure_below_limit(p); };
  auto balance_possible = [&]() { return !below_limit(m.poute) && !below_limit(g.pout); };

  auto exit_steps = [&]() {
    // A flash the stream manager refused because the segment's pressure has
    // fallen below the range of its fluid ends the march at the minimum
    // pressure, like the march's own check, not as an error.
    if (status == NSFD_OUT_OF_RANGE) {
      double low = g.pin;
      for (double p : {g.pave, m.poute, g.pout})
        if (p > MarchContext::kUnsetValue) low = std::min(low, p);
      PIPE_CHECKP_REFUSED(z, low, g.pin, g.tin, status);
      if (status == -1) return;
    }
    if (!energy && !below_limit(g.pout)) {
      const int32_t fluid = z.march.fluid_id;
      double h = 0.0;
      int32_t rc = 0;
      NSFD_GPTFH(&fluid, &g.pout, &g.tout, &h, &rc);
      if (rc != 0) keep_state_refusal(z, g.pout, g.tout, rc, "the segment's outlet state");
      g.hout = h;
      if (status == 0) status = rc;
    }
    if (sw(365) && sw(303)) {
      int32_t st = 0;
      PIPE_CHECKP(z, g.pout, st);
      if (status == 0) status = st;
    }
  };

  g.tout = m.tout_estimate;
  m.poute = m.pout_hint > 0.0 ? m.pout_hint : g.pin;

  if (sw(896)) {
    const PIPE_SECTION* sec = z.ref.section;
    const double t0 = sec ? sec->ambient_start : z.hx.t_ambient_avg;
    const double t1 = sec ? sec->ambient_end : t0;
    const double length = g.section_length;
    if (is_set(z.unp.ambient_profile) && !sw(172) && length > 0.0) {
      const double x = z.hx.cumulative_length - z.ctl.start_length;
      const double f_out = std::min(1.0, std::max(0.0, x / length));
      const double f_in = std::min(1.0, std::max(0.0, (x - g.segmtl) / length));
      m.ambient_in = t1 * f_in + t0 * (1.0 - f_in);
      m.ambient_out = t1 * f_out + t0 * (1.0 - f_out);
      z.hx.t_ambient_avg = 0.5 * (m.ambient_in + m.ambient_out);
    } else {
      m.ambient_in = m.ambient_out = z.hx.t_ambient_avg = t0;
    }
  }

  if (z.ref.wax_data) {
    march_slots().wax_segment_start(z, status);
    if (status != 0) {
      exit_steps();
      return;
    }
  }

  if (freeze_properties()) {
    set_freeze_properties(false);
    PIPE_MBAL4(z, s, g.pin, g.tin, g.hin, status);
    set_freeze_properties(true);
    if (status != 0) {
      exit_steps();
      return;
    }
  }

  Mode mode = Mode::PQT;
  if (!march_mode(z, mode)) {
    std::string text = "Unrecognised march mode in pipe/dosegmt:" + std::string(z.march.march_mode, 8);
    KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
    throw zwk::FatalEnd("dosegmt", text, 1);
  }

  const double limit = supp(62);
  const int n_iter = limit > 0.0 && limit < 1e6 ? static_cast<int>(limit) : 20;
  const bool off = control_off(z);
  const bool with_enthalpy = is_set(z.march.enthalpy_flag);
  const int first_test = std::max(2, static_cast<int>(std::fabs(std::max(-1e6, std::min(supp(27), 1e6)))));
  SegmentHistory& hist = segment_history();

  // The energy balance failed: reported by key and limit flag.
  auto energy_failure = [&](double t_err, double h_err) {
    const bool limit_flag = is_set(m.segment_limit);
    std::string text;
    if (with_enthalpy) {
      text = " Heat balance iteration did not converge: error is " + zwk::fmt::F(h_err, 10, 4) +
             " btu/lb (" + zwk::fmt::F(0.0, 8, 2) + "%) hin= " + zwk::fmt::F(g.hin, 9, 1);
    } else {
      text = " Heat balance iteration did not converge: error is " + zwk::fmt::F(t_err, 10, 4) +
             " F (" + zwk::fmt::F(100.0 * r_t, 8, 2) + "%) tin= " + zwk::fmt::F(g.tin, 9, 1);
    }
    if (off) {
      if (ttyv(z) < 3) {
        if (!sw(183)) mark("t");
      } else if (limit_flag && nterm(z) > 0) {
        line(nterm(z), text);
        flush(nterm(z));
      }
    } else if (sw(275)) {
      mark("t");
    }
    if (limit_flag) line(nmain(z), text);
  };

  int k = 1;
  for (k = 1; k <= n_iter; ++k) {
    g.iteration = k;
    // Temperature step.
    if (!energy) {
      z.sums.temperature_iterations = 0;
      g.tout = m.tout_estimate = m.ambient_out;
      z.heat.u = 0.0;
    } else if (mode == Mode::PQt) {
      PIPE_MARCH_MODE_GET_THQC(z, s, status);
      if (status != 0) {
        exit_steps();
        return;
      }
    } else if (k >= 2 && balance_possible()) {
      double t_err = 0.0, h_err = 0.0;
      int32_t rc = 0;
      pipe_logical conv_t = PIPE_TRUE;
      PSTEMP2(z, s, t_err, h_err, rc, conv_t, status);
      if (status != 0) {
        exit_steps();
        return;
      }
      if (!is_set(conv_t)) {
        energy_failure(t_err, h_err);
        converged = PIPE_FALSE;
        exit_steps();
        return;
      }
    }

    // Pressure step.
    if (mode == Mode::pqT) {
      PIPE_MARCH_MODE_GET_PRESSURE(z, status);
      if (status == 0) {
        g.tave = 0.5 * (g.tin + g.tout);
        g.have = 0.5 * (g.hin + g.hout);
        PIPE_MBAL4(z, s, g.pave, g.tave, g.have, status);
      }
      if (status == 0) PSPRES_GRADIENT(z, s, status);
    } else {
      PSPRES(z, s, status);
    }
    if (status != 0) {
      exit_steps();
      return;
    }

    if (!pressure_limits_off()) {
      if (!sw(365)) {
        g.pout = std::max(0.0, g.pout);
      } else if (sw(120) && g.pout < 7.35) {
        g.pout = std::min(7.35, 0.5 * g.pin);
      }
    }

    e = g.pout - m.poute;
    const double dt = g.tout - prev_tout;
    const double dh = g.hout - prev_hout;
    r_p = e / std::max(g.pout, std::max(m.poute, 1e-6));
    r_t = dt / std::max(g.tout + 459.67, std::max(prev_tout + 459.67, 1.0));

    if (sw(31)) {
      zwk::fmt::FreeLine l;
      l << " DOSEGMT:" << " itern, z%poute, z%pout, pout_prev, z%tout:" << static_cast<int32_t>(k)
        << m.poute << g.pout << prev_pout << g.tout << g.pin << g.tin << g.hin << g.hout;
      line(nmain(z), l.str());
    }

    if (k >= first_test) {
      converged = PIPE_FALSE;
      if (sw(839)) {
        zwk::fmt::FreeLine l;
        l << " DOSEGMT: iter=" << static_cast<int32_t>(k) << ", z%pout=" << g.pout << ", perr=" << e;
        line(nmain(z), l.str());
      }
      const bool temperature_ok =
          supp(27) <= 0.0 ||
          (std::fabs(dt) < 0.1 && (std::fabs(dh) < 0.1 || !with_enthalpy));
      const bool abs_ok = off && std::fabs(e) < supp(141) && temperature_ok;
      bool rel_ok = false;
      if (off || std::fabs(r_p) < z.ctl.substep_tolerance)
        rel_ok = std::fabs(r_p) < supp(142) && (supp(27) <= 0.0 || std::fabs(r_t) < 0.0003);
      if (abs_ok || rel_ok) {
        converged = PIPE_TRUE;
        break;
      }
      if (z.ctl.segment_count >= kMaxSegments && k > 0.5 * supp(62) && sw(715))
        zwk::uio::standard_output("dosegmt non-converging");
    }

    // Update of the estimate.
    if (k <= kHistoryRows) {
      double* row = hist.rows[k - 1];
      row[0] = g.pout;
      row[1] = m.poute;
      row[2] = e;
      row[3] = dt;
      row[4] = hi_est;
      row[5] = lo_est;
      row[6] = hi_err;
      row[7] = lo_err;
      row[8] = weight;
    }
    if (m.poute > g.pout) {
      hi_est = m.poute;
      hi_err = e;
    } else if (g.pout > m.poute) {
      lo_est = m.poute;
      lo_err = e;
    }
    weight = damping_weight(weight, k, e, prev_e);
    prev_e = e;

    if (sw(230)) {
      m.poute = g.pout;
    } else if (sw(124)) {
      if (k < 2) {
        secant_est = m.poute;
        m.poute = g.pout;
      } else {
        const double g1 = m.poute - g.pout;
        const double g2 = secant_est - prev_pout;
        const double zero = 0.0;
        const double x = g1 != g2 ? KVO_NTRPL8(&g1, &g2, &m.poute, &secant_est, &zero) : g.pout;
        secant_est = m.poute;
        m.poute = std::max(0.5 * g.pout, std::min(2.0 * g.pout, x));
      }
    } else if (sw(772) && hi_est + lo_est > 0.0 && !unset(hi_est) && !unset(lo_est)) {
      if (hi_est > lo_est) {
        const double zero = 0.0;
        m.poute = hi_err != lo_err ? KVO_NTRPL8(&hi_err, &lo_err, &hi_est, &lo_est, &zero)
                                   : 0.5 * (hi_est + lo_est);
      } else {
        zwk::uio::standard_output("whoops: d722 in dosegmt...");
        m.poute = g.pout;
      }
    } else {
      m.poute = damped_estimate(weight, m.poute, g.pout, pressure_limits_off());
    }
    prev_pout = g.pout;
    prev_tout = g.tout;
    prev_hout = g.hout;
  }

  if (is_set(converged)) {
    if (sw(312) && balance_possible()) {
      double t_err = 0.0, h_err = 0.0;
      int32_t rc = 0;
      pipe_logical conv_t = PIPE_TRUE;
      PSTEMP2(z, s, t_err, h_err, rc, conv_t, status);
      if (status == 0 && !is_set(conv_t)) {
        energy_failure(t_err, h_err);
        converged = PIPE_FALSE;
      }
    }
    if (status == 0 && z.ref.wax_data) march_slots().wax_segment(z, s, status);
    exit_steps();
    return;
  }

  // No convergence in the iteration limit.
  if (sw(221)) {
    if (!sw(183) && nterm(z) > 0) mark("px");
    exit_steps();
    return;
  }
  if (!sw(566)) {
    PIPE_CHECKP(z, g.pout, status);
    if (status != 0) {
      exit_steps();
      return;
    }
  }
  converged = PIPE_FALSE;
  const bool limit_flag = is_set(m.segment_limit);
  const std::string text = " Pressure iteration did not converge: error is " +
                           zwk::fmt::F(e, 11, 4) + " PSI (" + zwk::fmt::F(100.0 * r_p, 8, 2) +
                           "%), Pin=" + zwk::fmt::F(g.pin, 9, 1) +
                           " Pout=" + zwk::fmt::F(g.pout, 9, 1);
  if (off) {
    if (ttyv(z) > 0) {
      if (!limit_flag && nterm(z) > 0) {
        line(nterm(z), text);
        flush(nterm(z));
      }
    } else if (!sw(183) && nterm(z) > 0) {
      mark("p");
    }
  } else if (sw(275)) {
    mark("p");
  }
  if (!limit_flag) line(nmain(z), text);
  if (sw(122) && nmain(z) > 0) {
    const bool long_form = sw(722);
    line(nmain(z), long_form ? "hi_poute    lo_poute    hi_err      lo_err      z%poute       "
                               "z%pout        perr        terr"
                             : "nrev        poute       z%pout        perr        terr");
    const int rows = std::min(static_cast<int>(std::lround(std::min(supp(62), 1e6))), kHistoryRows);
    for (int r = 1; r <= rows; ++r) {
      const double* h = hist.rows[r - 1];
      std::string row;
      auto f = [&](double v) { row += zwk::fmt::F(v, 12, 6); };
      if (long_form) {
        f(h[4]); f(h[5]); f(h[6]); f(h[7]); f(h[1]); f(h[0]); f(h[2]); f(h[3]);
      } else {
        f(h[8]); f(h[1]); f(h[0]); f(h[2]); f(h[3]);
      }
      line(nmain(z), row);
    }
  }
  exit_steps();
}

}  // namespace pipe_eng
