// What the vertical-flow correlations share: the Duns and Ros numbers, the
// property check of their groups, the holdup of a slip velocity, the
// clamped two-point interpolation and the film-roughness mist flow.
#include "engines/components/pipe/correlations/vertical_common.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fortran_format.h"

namespace pipe_eng {

DrNumbers dr_numbers(double D, double rho_l, double sigma, double vsg, double vsl,
                     double mu_l) noexcept {
  const double r = rho_l / sigma;
  const double r4 = std::sqrt(std::sqrt(r));
  DrNumbers n{};
  n.nlv = 1.938 * vsl * r4;
  n.ngv = 1.938 * vsg * r4;
  n.nd = 120.872 * D * std::sqrt(r);
  n.nl = 0.15726 * mu_l / std::sqrt(std::sqrt(rho_l * sigma * sigma * sigma));
  n.ls = 50.0 + 36.0 * n.nlv;
  n.lm = 75.0 + 84.0 * std::pow(n.nlv, 0.75);
  return n;
}

double transition_weight(double lm, double ls, double ngv) noexcept {
  // Above a liquid velocity number of about 33 the mist boundary falls
  // below the slug boundary and the region is empty; a weight is then
  // never needed, but it must not divide by zero where they meet.
  if (!(lm != ls)) return 0.0;
  return std::clamp((lm - ngv) / (lm - ls), 0.0, 1.0);
}

bool vertical_properties_ok(std::string_view routine, unsigned need, double sigma, double rho_l,
                            double rho_g, double mu_l, double mu_g, int32_t& ierr) {
  std::string_view bad;
  if ((need & kNeedSigma) && !(sigma > 0.0)) bad = "surface tension at or below 0";
  else if ((need & (kNeedLiquid | kNeedDensities)) && !(rho_l > 0.0))
    bad = "liquid density at or below 0";
  else if ((need & kNeedDensities) && !(rho_g >= 0.0)) bad = "gas density below 0";
  else if ((need & kNeedDensities) && !(rho_l > rho_g)) bad = "liquid density not above gas density";
  else if ((need & kNeedMuL) && !(mu_l > 0.0)) bad = "liquid viscosity at or below 0";
  else if ((need & kNeedMuG) && !(mu_g > 0.0)) bad = "gas viscosity at or below 0";
  if (bad.empty()) return true;
  report_texts(msg::kInputOutOfRange, routine, bad);
  ierr = kStatusInputError;
  return false;
}

double holdup_from_slip(double vs, double vsl, double vsg) noexcept {
  const double vm = vsl + vsg;
  if (!(vs > 0.0)) return vsl / vm;
  const double b = vm - vs;
  const double root = std::sqrt(b * b + 4.0 * vs * vsl);
  // (root - b) / (2 vs), rationalised where root and b nearly cancel.
  return b >= 0.0 ? 2.0 * vsl / (b + root) : (root - b) / (2.0 * vs);
}

double ntrpl8l_weight(double x1, double x2, double x) noexcept {
  if (x1 == x2) return x < x1 ? 0.0 : 1.0;
  const double lo = std::min(x1, x2), hi = std::max(x1, x2);
  if (x <= lo) return x1 < x2 ? 0.0 : 1.0;
  if (x >= hi) return x1 < x2 ? 1.0 : 0.0;
  return (x - x1) / (x2 - x1);
}

double PIPE_NTRPL8L(double x1, double x2, double y1, double y2, double x) noexcept {
  const double t = ntrpl8l_weight(x1, x2, x);
  if (t == 0.0) return y1;
  if (t == 1.0) return y2;
  return y1 + t * (y2 - y1);
}

double film_friction(const PIPE_MAIN_CONTEXT& z, double& re, double eps) {
  if (eps <= 0.05) {
    double f = 0.0;
    MOODY(z, re, eps, f);
    return f;
  }
  const double l = 4.0 * std::log10(0.27 * eps);
  return 4.0 * (1.0 / (l * l) + 0.067 * std::pow(eps, 1.73));
}

MistFlow mist_flow(const PIPE_MAIN_CONTEXT& z, const MistLimits& lim, double D, double e,
                   double roughness, double sigma, double rho_l, double rho_g, double vsg,
                   double vsl, double mu_g, double mu_l, double ngv, double lm) {
  const double ruff = std::max(roughness, 1e-10);
  double k = ruff / 12.0;
  double kn = k, eps = e, v = vsg;
  bool converged = false;
  // The Weber number 454 rho_g v^2 k / sigma times the viscosity number
  // 454 (mu_l / 1488)^2 / (rho_l sigma k): the film thickness cancels,
  // leaving nw = c_nw v^2. With v = vsg / s^2, s = (D - k) / D, the film's
  // relative roughness is (0.0749, or 0.3713 nw^0.302) sigma / (rho_g v^2
  // D); the loop is written without divisions, its one cost per pass.
  const double mu_lb = mu_l / kReynoldsFactor;
  const double c_nw = 454.0 * 454.0 * rho_g * mu_lb * mu_lb / (rho_l * sigma * sigma);
  const double c_eps = sigma / (rho_g * D * vsg * vsg);  // times s^4 it is sigma / (rho_g v^2 D)
  const double inv_d = 1.0 / D;
  for (int it = 1; it <= lim.iterations; ++it) {
    const double sb = (D - k) * inv_d;
    const double s4 = (sb * sb) * (sb * sb);
    v = vsg / (sb * sb);
    const double nw = c_nw * v * v;
    const double en = (nw <= 0.005 ? 0.0749 : 0.3713 * std::pow(nw, 0.302)) * c_eps * s4;
    eps = std::min(0.5, std::max(e, en));
    kn = eps * D;
    if (it <= lim.tested && std::fabs(k - kn) <= 1e-4 * kn) {
      converged = true;
      break;
    }
    if (it == lim.iterations) break;
    k = it <= lim.direct ? kn : 0.5 * (k + kn);
  }
  if (!converged) {
    const int32_t u = unit_nterm();
    if (u > 0) {
      const std::string blanks(10, ' ');
      unit_write(u, blanks + std::string(lim.failed_line));
      unit_write(u, blanks + "PIDFT  = " + zwk::fmt::F(D, 10, 3));
      unit_write(u, std::string(lim.ruff_label) + zwk::fmt::G(ruff, 10, 3) + zwk::fmt::G(k, 10, 3) +
                        zwk::fmt::G(kn, 10, 3));
    }
  }
  MistFlow m{};
  m.eps = eps;
  m.k = kn;
  m.converged = converged;
  m.re = kReynoldsFactor * rho_g * v * (D - kn) / mu_g;
  m.fm = film_friction(z, m.re, eps);
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  m.rho_n = rho_l * lambda + rho_g * (1.0 - lambda);
  // The gas core carries the entrained liquid near the slug boundary: its
  // density rises with Ngv / Lm, but never above the no-slip density.
  double rho_f = rho_g;
  if (!pipe_switch(PipeSwitch::kMistFrictionOnGasDensity)) {
    rho_f = std::max(rho_g, rho_g * ngv / lm);
    if (!pipe_switch(PipeSwitch::kDunsRosMoodyFriction)) rho_f = std::min(rho_f, m.rho_n);
  }
  m.dpfg = m.fm * rho_f * vsg * vsg / (kPsiFromRhoV2G322 * D);
  return m;
}

}  // namespace pipe_eng
