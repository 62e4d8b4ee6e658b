// Step-doubling sub-step control: a segment solved in sub-steps whose
// length adapts to the difference between one full step and two half steps
// (or, in the half mode, to the segment-length tolerance test alone).
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/results_output.h"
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

double rel_error(double a, double b, double shift) {
  const double x = a + shift, y = b + shift;
  return std::fabs(x - y) / std::max(std::fabs(x), std::max(std::fabs(y), 1e-5));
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

void DOASLC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, pipe_logical& converged, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "doaslc");
  status = 0;
  converged = PIPE_FALSE;

  Log log;
  log.unit = nprim(z);
  log.on = log.unit > 0 && sw(275);
  log.mark(",");

  MarchContext& m = z.mch;
  ContextSegment& g = z.seg;
  double* pos = z.ctl.positions;  // start h, e, tvd, md; end h, e, tvd, md

  // The caller's view, restored on every exit.
  const double pin0 = g.pin, tin0 = g.tin, hin0 = g.hin;
  const double length = g.segmtl;
  const double out_h0 = pos[4], out_e0 = pos[5];
  const double hsum0 = m.horizontal_sum, elev0 = m.running_elevation;
  const double cum0 = z.hx.cumulative_length;

  const double span_h = pos[4] - pos[0];
  const double span_e = pos[5] - pos[1];
  pos[4] -= span_h;
  pos[5] -= span_e;
  m.running_elevation -= span_e;
  m.horizontal_sum -= std::fabs(span_h);
  double x = z.hx.cumulative_length - length;

  double h_min = std::min({length / 10.0, 0.5, g.ehdft});
  // A degenerate segment (no length or no diameter) must still end the
  // reductions.
  if (!(h_min > 0.0)) h_min = std::max(1e-6, 1e-6 * std::fabs(length));
  double h = std::min(length, m.last_substep);
  const bool half_mode =
      zwk::ftext::padded_equal(zwk::ftext::view(z.ctl.key), "HALF") || sw(289);
  const double tol = z.ctl.substep_tolerance;
  Drops sums;
  double covered = 0.0;
  bool cut = false;
  SlugStore store{};

  auto finish = [&]() {
    z.sums.segment_dp[0] = sums.f;
    z.sums.segment_dp[1] = sums.e;
    z.sums.segment_dp[2] = sums.a;
    g.pin = pin0;
    g.tin = tin0;
    g.hin = hin0;
    g.segmtl = length;
    m.horizontal_sum = hsum0;
    m.running_elevation = elev0;
    z.hx.cumulative_length = cum0;
    pos[4] = out_h0;
    pos[5] = out_e0;
  };

  // The last sub-step's gradient points the way the pressure goes: down a
  // forward march, up a backward one.
  const double sense = backward(z) ? 1.0 : -1.0;
  auto hint = [&](double step) {
    m.pout_hint = unset(m.substep_gradient) ? MarchContext::kUnsetValue
                                            : g.pin + sense * m.substep_gradient * step;
  };

  for (int i = 1; i <= kMaxSubSteps; ++i) {
    m.substep_number = i;
    const double t_est_kept = m.tout_estimate;
    const double sub_pin = g.pin, sub_tin = g.tin, sub_hin = g.hin;
    bool first_try = true;
    slug_save(z, store);

    auto restore_inlet = [&]() {
      g.pin = sub_pin;
      g.tin = sub_tin;
      g.hin = sub_hin;
      m.tout_estimate = t_est_kept;
      slug_restore(z, store);
    };

    // Solves one trial; false when it failed (a status ending the routine
    // is left in status with done set).
    bool done = false;
    auto solve = [&](double step, double end_at, pipe_logical& conv) -> bool {
      g.segmtl = step;
      z.hx.cumulative_length = end_at;
      hint(step);
      int32_t st = 0;
      DOSEGMT(z, s, conv, st);
      if (st == -1 && sw(126)) {
        conv = PIPE_FALSE;
        return false;
      }
      if (st != 0) {
        status = st;
        done = true;
        return false;
      }
      return is_set(conv);
    };

    double ratio = 0.0, err = 0.0, h_next = h;
    Drops step_drops;
    bool accepted = false;

    for (int trial = 1; trial <= kMaxTrials && !accepted; ++trial) {
      const double h_trial = h;
      // Full step.
      pipe_logical conv = PIPE_FALSE;
      bool reduce = false;
      if (!solve(h, x + h, conv)) {
        if (done) {
          finish();
          return;
        }
        log.label("full step nbg", h);
        log.mark("/");
        h /= 2.0;
        reduce = true;
      } else {
        SEG_TOL(z, ratio);
        if (ratio > 1.0) {
          log.label("full step nbg", h);
          log.mark("/?");
          h /= 1.1 * ratio;
          reduce = true;
        }
      }
      if (!reduce) {
        double p_full = g.pout, t_full = g.tout;
        if (half_mode) {
          err = 0.0;
          step_drops = segment_drops(z);
          h_next = half_mode_next_step(h, length, ratio);
          log.mark("+");
          accepted = true;
          break;
        }
        // Half steps, repeated with half the step while the error is too
        // large.
        for (int rej = 0; rej < kMaxTrials && !accepted && !reduce; ++rej) {
          restore_inlet();
          pipe_logical c1 = PIPE_FALSE, c2 = PIPE_FALSE;
          bool ok = solve(h / 2.0, x + h / 2.0, c1);
          double p1 = 0.0, t1 = 0.0;
          Drops d1;
          if (ok) {
            p1 = g.pout;
            if (p1 <= 0.0 && !sw(541)) {
              p1 = 1.47;
              g.pout = p1;
            }
            t1 = g.tout;
            d1 = segment_drops(z);
            g.pin = p1;
            g.tin = t1;
            g.hin = g.hout;
            slug_next(z);
            ok = solve(h / 2.0, x + h, c2);
          }
          if (!ok) {
            if (done) {
              finish();
              return;
            }
            log.label(is_set(c1) ? "2/2 step nbg" : "1/2 step nbg", h);
            log.mark("//");
            h /= 4.0;
            reduce = true;
            break;
          }
          const Drops d2 = segment_drops(z);
          const double e_p = rel_error(g.pout, p_full, 1000.0);
          const double e_t = rel_error(g.tout, t_full, 500.0);
          err = std::max(e_p, e_t);
          step_drops = {d1.f + d2.f, d1.e + d2.e, d1.a + d2.a};
          const SubStepVerdict verdict =
              substep_verdict(err, tol, ratio, h, h_min, first_try, cut, supp(70));
          h_next = verdict.h_next;
          log.mark(std::string_view(&verdict.mark, 1));
          if (verdict.mark != '-') {
            accepted = true;
          } else {
            if (log.on) {
              zwk::fmt::FreeLine l;
              l << " excessive error   " << " len=" << out_length(h) << " perr=" << e_p
                << " terr=" << e_t;
              line(log.unit, l.str());
            }
            h /= 2.0;
            p_full = p1;
            t_full = t1;
            first_try = false;
            cut = false;
          }
        }
        if (accepted) break;
        if (!reduce) reduce = true;  // rejections exhausted: treat as a failed trial
      }
      // Reduction after a failed or too long trial.
      if (h < h_min) {
        converged = PIPE_FALSE;
        finish();
        return;
      }
      restore_inlet();
      m.substep_gradient = MarchContext::kUnsetValue;
      if (nmain(z) > 0) {
        std::string text = " Section" + zwk::fmt::I(g.section_no - 1, 3) + ", segment" +
                           zwk::fmt::I(g.segment_no, 3) + ", position" +
                           zwk::fmt::F(covered, 9, 1) + " ft; ASLC reduces step size from" +
                           zwk::fmt::F(h_trial, 9, 1) + " to" + zwk::fmt::F(h, 9, 1) +
                           " ft, & tries again.";
        line(nmain(z), packed(text));
      }
    }
    if (!accepted) {
      converged = PIPE_FALSE;
      finish();
      return;
    }
    converged = PIPE_TRUE;

    // The accepted sub-step of length h.
    const double covered_new = covered + h;
    if (log.on) {
      if (pipe_host_routine r = callback(PIPE_SLOT_POUTB_REPEAT)) {
        int32_t u = log.unit;
        reinterpret_cast<void (*)(int32_t*)>(r)(&u);
      }
      std::string row = " aslc to" + zwk::fmt::F(out_length(covered_new), 8, 1) + " len" +
                        zwk::fmt::F(out_length(h), 8, 1) + ":" +
                        zwk::fmt::F(out_pressure(g.pout), 8, 1) +
                        zwk::fmt::F(units::FCTEMPO(g.tout), 8, 1) +
                        zwk::fmt::F(out_velocity(g.vm), 8, 1) +
                        zwk::fmt::F(out_pressure(step_drops.e), 8, 2) +
                        zwk::fmt::F(out_pressure(step_drops.f), 8, 2) + " dpag=" +
                        zwk::fmt::F(out_pressure(step_drops.a), 8, 2) + " err=" +
                        zwk::fmt::E(err, 12, 5);
      if (row.size() < 109) row.resize(109, ' ');
      row += zwk::ftext::trimmed(zwk::ftext::view(g.floreg));
      line(log.unit, row);
    }
    sums.f += step_drops.f;
    sums.e += step_drops.e;
    sums.a += step_drops.a;
    m.substep_gradient = g.dpag + g.dpeg + g.dpfg;

    const double dl = covered_new - covered;
    g.segmtl = dl;
    x += dl;
    z.hx.cumulative_length = x;
    const double f = length > 0.0 ? dl / length : 1.0;
    m.horizontal_sum += std::fabs(span_h) * f;
    m.running_elevation += span_e * f;
    if (log.on && !is_set(z.quiet) && sw(15)) {
      zwk::fmt::FreeLine l;
      l << "lfi=" << z.hx.cumulative_length << " dfi=" << m.horizontal_sum
        << " efi=" << m.running_elevation << " zlfi=" << z.ctl.start_length
        << " z%segmtl=" << g.segmtl << " tain=" << m.ambient_in << "taout=" << m.ambient_out;
      line(log.unit, l.str());
    }
    if (z.ref.section && z.ref.section->completion) {
      int32_t st = 0;
      POPULATE_PSR(z, s, "segment", st);
      if (st != 0) {
        status = st;
        finish();
        return;
      }
      if (pipe_host_routine r = callback(PIPE_SLOT_PLOTCC_5)) {
        using Routine = void (*)(const char*, int32_t*, PIPE_SECTION*, FLUID_STREAM*,
                                 PIPE_SEGMENT_RESULTS*, int64_t);
        reinterpret_cast<Routine>(r)("MIDDLE", &st, z.ref.section, &s, z.ref.psr, 6);
      }
    }
    pos[4] += span_h * f;
    pos[5] += span_e * f;
    z.sums.segment_dp[0] = step_drops.f;
    z.sums.segment_dp[1] = step_drops.e;
    z.sums.segment_dp[2] = step_drops.a;
    if (sw(152)) {
      int32_t st = 0;
      PSRES(z, s, "doaslc", false, st);
      if (st != 0) {
        status = st;
        finish();
        return;
      }
    }
    covered = covered_new;
    if (covered >= length - 1e-9 * std::max(1.0, length)) {
      finish();
      return;
    }
    m.last_substep = h_next;
    h = h_next;
    cut = covered + h > length;
    if (cut) h = length - covered;
    int32_t st = 0;
    PIPE_CHECKP(z, g.pout, st);
    if (st != 0) {
      status = st;
      finish();
      return;
    }
    g.pin = g.pout;
    g.tin = g.tout;
    g.hin = g.hout;
    slug_next(z);
  }
  finish();
}

}  // namespace pipe_eng
