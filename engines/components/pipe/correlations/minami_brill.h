#pragma once
// The two Minami and Brill holdup fits for horizontal pipelines; both leave
// the stratified layer of their holdup in the context for the in-house
// gradient. They set no regime.
//
// Units: velocities ft/s, D ft, densities lb/ft3, viscosities cP, surface
// tension dyn/cm, pressure psia.
#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// HL (-) = 1 - exp(-((ln X + 9.21) / 8.7115)^4.3374) of the Eaton abscissa X (-);
// 0 (the fit's limit) for X at or below e^-9.21, where the power has no real
// value.
double brimin_holdup_of_x(double x) noexcept;

// Holdup hl (-) of the first fit, with its layer in z.strat; inputs in the units
// above; rho_g and mu_g are not used.
void BRIMIN(PIPE_MAIN_CONTEXT& z, double P, double D, double rho_l, double rho_g, double sigma,
            double vsg, const LIMITED_VALUES& lv, double mu_g, double mu_l, double& hl);

// HL (-) = -0.0095 + 3.698 Y - 11.497 Y^2 + 65.22 Y^4 with Y = lambda^0.8945 Nd^0.0796 /
// Nlv^0.4076 (-) held to [0.0026, 0.15].
double brimin2_holdup_of_y(double y) noexcept;

// Holdup hl (-) of the second fit (wet gas), with its layer in z.strat; D ft,
// rho_l lb/ft3, sigma dyn/cm, vsg ft/s.
void BRIMIN2(PIPE_MAIN_CONTEXT& z, double D, double rho_l, double sigma, double vsg,
             const LIMITED_VALUES& lv, double& hl);

}  // namespace pipe_eng
