#pragma once
// The dimensionless numbers of Ros that several holdup methods share:
// liquid and gas velocity numbers Nlv, Ngv = 1.938 v (rho_l / sigma)^0.25,
// diameter number Nd = 120.872 D (rho_l / sigma)^0.5 and liquid viscosity
// number Nl = 0.15726 mu_l / (rho_l sigma^3)^0.25 (v ft/s, D ft, rho_l lb/ft3,
// sigma dyn/cm, mu_l cP), and the Eaton abscissa built on them.
#include <algorithm>
#include <cmath>

namespace pipe_eng {

struct VelocityNumbers {
  double nlv, ngv, nd, nl;
};

// Nlv, Ngv, Nd, Nl (all -) of vsl, vsg ft/s, D ft, rho_l lb/ft3, sigma dyn/cm,
// mu_l cP; rho_l and sigma must be above 0.
inline VelocityNumbers velocity_numbers(double vsl, double vsg, double D, double rho_l,
                                        double sigma, double mu_l) noexcept {
  const double r2 = std::sqrt(rho_l / sigma), r4 = std::sqrt(r2);
  return {1.938 * vsl * r4, 1.938 * vsg * r4, 120.872 * D * r2,
          0.15726 * mu_l / std::sqrt(std::sqrt(rho_l * sigma * sigma * sigma))};
}

// Eaton abscissa X (-) = Nlv^0.575 (P / 14.7)^0.05 (Nl / 0.00226)^0.1 / (Ngv Nd^0.0277), the
// denominator held at or above floor (-) (P psia).
inline double eaton_abscissa(const VelocityNumbers& v, double P, double floor) noexcept {
  return std::pow(v.nlv, 0.575) * std::pow(P / 14.7, 0.05) * std::pow(v.nl / 0.00226, 0.1) /
         std::max(floor, v.ngv * std::pow(v.nd, 0.0277));
}

}  // namespace pipe_eng
