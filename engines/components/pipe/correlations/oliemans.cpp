// The Oliemans gas-core gradient and the core helpers the in-house gradient
// shares.
#include "engines/components/pipe/correlations/oliemans.h"

#include <algorithm>
#include <cmath>

#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/correlations/vertical_common.h"
#include "engines/components/pipe/model/constants.h"

namespace pipe_eng {

namespace {}  // namespace

// The core is rough as a liquid film is: the same Moody factor up to a
// relative roughness of 0.05 and the same rough-pipe fit above it.
double core_friction_factor(const PIPE_MAIN_CONTEXT& z, double re, double e) {
  return film_friction(z, re, e);
}

GasCore gas_core(double D, double hl, double lambda, double rho_l, double rho_g, double vsl,
                 double vsg) noexcept {
  GasCore c;
  c.b = 1.0 - (std::max(hl, lambda) - lambda);
  c.c = lambda / c.b;
  c.rho = rho_l * c.c + rho_g * (1.0 - c.c);
  c.v = (rho_g * vsg + rho_l * vsl) / (c.b * c.rho);
  c.d = D * std::sqrt(c.b);
  return c;
}

// The change of density at theta = 0 makes no jump in the gradient, because sin(theta) is zero
// there.
double core_elevation_gradient(double theta, double hl, double rho_l, double rho_g) noexcept {
  if (theta < 0.0) return rho_g * std::sin(theta) / kIn2PerFt2;
  return (rho_l * hl + rho_g * (1.0 - hl)) * std::sin(theta) / kIn2PerFt2;
}

double core_reported_factor(const PIPE_MAIN_CONTEXT& z, double f, double D, double hl,
                            double lambda, double vm, double rho_l, double rho_g, double mu_l,
                            double mu_g, double e) {
  // This mixture takes the slip density but the no-slip viscosity, and the full diameter D rather
  // than the core's.
  const double rho_s = rho_l * hl + rho_g * (1.0 - hl);
  double re = kReynoldsFactor * rho_s * vm * D / (mu_l * lambda + mu_g * (1.0 - lambda));
  double fm = 0.0;
  MOODY(z, re, e, fm);
  return f / fm;
}

void OLIDP(const PIPE_MAIN_CONTEXT& z, std::string_view /*text*/, double /*drag_factor*/,
           double theta, double /*P*/, double D, double roughness, double /*sigma*/, double rho_l,
           double rho_g, double vsg, const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re,
           double hl, double& dpag, double& dpeg, double& dpfg, double& f) {
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  // Roughness is in inches, hence the 12; it is taken relative to the pipe diameter, not to c.d.
  const double e = roughness / (12.0 * D);
  const GasCore c = gas_core(D, hl, lambda, rho_l, rho_g, vsl, vsg);
  re = kReynoldsFactor * c.d * c.v * c.rho / (mu_l * c.c + mu_g * (1.0 - c.c));
  const double fc = core_friction_factor(z, re, e);
  dpfg = fc * c.rho * c.v * c.v / (kPsiFromRhoV2 * c.d);
  dpeg = core_elevation_gradient(theta, hl, rho_l, rho_g);
  dpag = 0.0;
  // Callers receive a ratio of two factors in f, so dpfg cannot be rebuilt from it; the gradient
  // was made with fc.
  f = core_reported_factor(z, fc, D, hl, lambda, vm, rho_l, rho_g, mu_l, mu_g, e);
}

}  // namespace pipe_eng
