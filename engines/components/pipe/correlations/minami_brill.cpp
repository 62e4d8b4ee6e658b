// The Minami and Brill holdup fits.
#include "engines/components/pipe/correlations/minami_brill.h"

#include <algorithm>
#include <cmath>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/dukler_eaton.h"
#include "engines/components/pipe/correlations/velocity_numbers.h"

namespace pipe_eng {

double brimin_holdup_of_x(double x) noexcept {
  const double t = (std::log(x) + 9.21) / 8.7115;
  if (!(t > 0.0)) return 0.0;  // nearly dry gas: the fit's limit, not the NaN of a negative base
  return 1.0 - std::exp(-std::pow(t, 4.3374));
}

void BRIMIN(PIPE_MAIN_CONTEXT& z, double P, double D, double rho_l, double /*rho_g*/, double sigma,
            double vsg, const LIMITED_VALUES& lv, double /*mu_g*/, double mu_l, double& hl) {
  // 30: name the holdup routine on the terminal
  if (pipe_switch(PipeSwitch::kVerticalMethodDebug))
    unit_write(unit_nterm(), " Sub. brimin - BRIMIN-1 Holdup");
  const double x = eaton_abscissa(velocity_numbers(lv.vsl(), vsg, D, rho_l, sigma, mu_l), P, 0.0);
  hl = brimin_holdup_of_x(x);
  chord_into_layer(z, hl, D);
}

double brimin2_holdup_of_y(double y) noexcept {
  y = std::clamp(y, 0.0026, 0.15);
  const double y2 = y * y;
  return -0.0095 + 3.698 * y - 11.497 * y2 + 65.22 * y2 * y2;
}

void BRIMIN2(PIPE_MAIN_CONTEXT& z, double D, double rho_l, double sigma, double vsg,
             const LIMITED_VALUES& lv, double& hl) {
  if (pipe_switch(PipeSwitch::kVerticalMethodDebug))
    unit_write(unit_nterm(), " Sub. brimin2 - BRIMIN-2 Holdup");
  const double vsl = lv.vsl();
  // Only Nd and Nlv enter; the viscosity number is not used.
  const VelocityNumbers v = velocity_numbers(vsl, vsg, D, rho_l, sigma, 1.0);
  const double lambda = vsl / (vsl + vsg);
  hl = brimin2_holdup_of_y(std::pow(lambda, 0.8945) * std::pow(v.nd, 0.0796) /
                           std::pow(v.nlv, 0.4076));
  chord_into_layer(z, hl, D);
}

}  // namespace pipe_eng
