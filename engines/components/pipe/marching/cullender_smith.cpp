// The Cullender-Smith gas-well method: the integral of the gas-flow equation
// of a well, int I(p, T) dp = 18.75 g L, by the trapezoidal rule over two
// halves of equal length, each half's end pressure found by fixed-point
// iteration. Z factor and viscosity come from the black-oil manager, the
// friction factor from the engine's Moody rule.
#include <cmath>
#include <limits>
#include <string>

#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/marching/well_models.h"
#include "engines/components/pipe/model/unset.h"
#include "engines/zwklib/common/fortran_format.h"
#include "platform/morrikan15/morrikan15.h"

namespace pipe_eng {

namespace cullender_smith {

namespace {

// The method's own absolute temperature offset and constants.
constexpr double kRankineOffset = 460.0;
constexpr double kSettled = 0.01;  // psi
constexpr int kMaxValues = 20;

bool known(double x) noexcept { return std::isfinite(x) && x > kUnset; }

}  // namespace

double integrand(const Well& w, double p, double t_rankine, const GasPvt& pvt,
                 const Friction& friction) {
  double zf = 0.0, mu = 0.0;
  if (!pvt(w.g, p, t_rankine, zf, mu) || !known(zf) || !(zf > 0.0) || !known(mu) || !(mu > 0.0))
    return kUnset;
  // Reynolds number of the gas at q MMscf/d in a pipe of d in.
  const double re = 20011.0 * w.g * w.q / (mu * w.d);
  // Without flow there is no friction term, whatever the factor at Re = 0.
  const double f = w.q != 0.0 ? friction(re, w.e / w.d) : 0.0;
  if (!std::isfinite(f)) return kUnset;
  const double f2 = 0.667 * f * w.q * w.q / std::pow(w.d, 5);
  const double x = p / (t_rankine * zf);
  const double den = f2 + 0.001 * x * x * w.H / w.L;
  // A level line without flow has no pressure change: the integrand is
  // infinite there and every step C / I vanishes.
  if (den == 0.0) return std::numeric_limits<double>::infinity();
  return x / den;
}

Result integrate(const Well& w, double p_given, double t_given, double t_far, bool rising,
                 const GasPvt& pvt, const Friction& friction) {
  Result r;
  // Any temperature above absolute zero is a valid well temperature.
  if (!(p_given > 0.0) || !(w.g > 0.0) || !(t_far + kRankineOffset > 0.0) ||
      !(t_given + kRankineOffset > 0.0) || !std::isfinite(p_given))
    return r;
  // No length: no change. No bore: no flow path.
  if (w.L == 0.0) {
    r.p = p_given;
    return r;
  }
  if (!(w.d > 0.0) || !(w.L > 0.0) || !std::isfinite(w.q) || !std::isfinite(w.H)) return r;

  const double sign = rising ? 1.0 : -1.0;
  const double c = 18.75 * w.g * w.L;
  const double tg = t_given + kRankineOffset;
  const double tf = t_far + kRankineOffset;
  const double tm = 0.5 * (tg + tf);
  auto I = [&](double p, double t) { return integrand(w, p, t, pvt, friction); };
  auto bad = [](double i) { return !(i > kUnset) || std::isnan(i) || i <= 0.0; };

  const double i1 = I(p_given, tg);
  if (bad(i1)) return r;

  // First half: from the given end to the middle.
  double pm = p_given + sign * c / (2.0 * i1);
  bool settled = false;
  if (rising || pm >= 0.0) {
    for (int k = 0; k < kMaxValues; ++k) {
      const double im = I(pm, tm);
      if (bad(im)) return r;
      const double next = p_given + sign * c / (im + i1);
      const bool done = std::fabs(next - pm) < kSettled || (!rising && next < 0.0);
      pm = next;
      if (done) {
        settled = true;
        break;
      }
    }
    r.converged = settled;
  }
  if (!rising && pm <= 0.0) {
    r.p = pm;
    return r;
  }

  // Second half: from the middle to the far end.
  const double im = I(pm, tm);
  if (bad(im)) return r;
  double p2 = pm + sign * c / (2.0 * im);
  if (!rising && p2 < 0.0) {
    r.p = p2;
    return r;
  }
  settled = false;
  for (int k = 0; k < kMaxValues; ++k) {
    const double i2 = I(p2, tf);
    if (bad(i2)) return Result{};
    const double next = pm + sign * c / (i2 + im);
    const bool done = std::fabs(next - p2) < kSettled || (!rising && next < 0.0);
    p2 = next;
    if (done) {
      settled = true;
      break;
    }
  }
  r.converged = r.converged && settled;
  r.p = p2;
  return r;
}

}  // namespace cullender_smith

namespace {

using namespace march_detail;

// The black-oil manager's Z factor (at degF) and viscosity (at degR).
bool blackoil_pvt(double g, double p, double t_rankine, double& zf, double& mu) {
  const double t_f = t_rankine - 460.0;
  BO8_GASZ(&g, &t_f, &p, &zf);
  if (!(zf > 0.0)) return false;
  const double rho = 2.7 * p * g / (zf * t_rankine);
  const double one = 1.0;
  BO8_GASVIS(&g, &t_rankine, &rho, &one, &mu);
  return mu > 0.0;
}

double run(PIPE_MAIN_CONTEXT& z, double p_given, double q, double g, double t_given,
           double t_far, double d, double L, double H, double e, bool rising) {
  const cullender_smith::Well w{q, g, d, e, L, H};
  const cullender_smith::Friction friction = [&z](double re, double rel) {
    double f = 0.0;
    MOODY(z, re, rel, f);
    return f;
  };
  const cullender_smith::Result r =
      cullender_smith::integrate(w, p_given, t_given, t_far, rising, blackoil_pvt, friction);
  // Twenty values without settling: the last one is kept, and said so.
  if (!r.converged && r.p > kUnset) {
    line(nmain(z), " Cullender-Smith: a half did not settle within 0.01 psi in 20 values; "
                   "pressure kept at " + zwk::fmt::F(r.p, 10, 2) + " psia");
  }
  return r.p;
}

}  // namespace

double CULSMTHGASCORR_Q(PIPE_MAIN_CONTEXT& z, const double& p_given, const double& q,
                        const double& g, const double& t_far, const double& t_given,
                        const double& d, const double& L, const double& H, const double& e) {
  return run(z, p_given, q, g, t_given, t_far, d, L, H, e, false);
}

double CULSMTHGASCORR(PIPE_MAIN_CONTEXT& z, const double& p_given, const double& q,
                      const double& g, const double& t_given, const double& t_far,
                      const double& d, const double& L, const double& H, const double& e) {
  return run(z, p_given, q, g, t_given, t_far, d, L, H, e, true);
}

}  // namespace pipe_eng
