#pragma once
// The Shippen holdup: a small neural network with seven scaled inputs, one
// hidden layer of eight logistic units and one linear output, fitted to
// pipeline holdup data. Sets no regime.
//
// Units: D ft, densities lb/ft3, viscosity cP, surface tension dyn/cm,
// velocities ft/s.
#include "engines/components/pipe/correlations/limited_values.h"

namespace pipe_eng {

// The network's output y (-) for the raw inputs D, vsg, vsl, sigma, rho_l,
// mu_l in the units above (lambda = vsl / (vsl + vsg)).
double shippen_output(double D, double vsg, double vsl, double sigma, double rho_l,
                      double mu_l) noexcept;

// HL (-) = 10^((y - 1.00199970739469) / 0.45814358137191086), held to [lambda, 1];
// units as above.
void SHIPPEN1(double D, double rho_l, double sigma, double vsg, const LIMITED_VALUES& lv,
              double mu_l, double& hl);

}  // namespace pipe_eng
