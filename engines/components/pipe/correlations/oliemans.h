#pragma once
// The Oliemans gradient: a gas core carrying the entrained liquid over a
// wall layer of the remaining holdup, with the core's friction from the
// Moody factor or, for very rough cores, a fully rough form.
//
// Units: velocities ft/s, D ft, roughness in, densities lb/ft3, viscosities
// cP, gradients psi/ft, theta rad.
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// Core friction factor (Moody, -) at Reynolds number re and relative roughness
// e (-): Moody for e <= 0.05, else
// 4 (1 / (4 log10(0.27 e))^2 + 0.067 e^1.73).
double core_friction_factor(const PIPE_MAIN_CONTEXT& z, double re, double e);

// The gas core over the layer: core fraction of the area B = 1 - (HL -
// lambda) (HL held at or above lambda, so that the core never exceeds the
// pipe), core liquid fraction C = lambda / B (both -), density (lb/ft3),
// velocity (ft/s) and diameter (ft); hl and lambda (-), the rest as above.
struct GasCore {
  double b, c, rho, v, d;
};
GasCore gas_core(double D, double hl, double lambda, double rho_l, double rho_g, double vsl,
                 double vsg) noexcept;

// Elevation gradient (psi/ft) of the core-annular methods: gas only downhill,
// slip density uphill; theta rad, hl (-), densities lb/ft3.
double core_elevation_gradient(double theta, double hl, double rho_l, double rho_g) noexcept;

// The reported friction factor (-): the core factor f (-) over the Moody factor
// of the slip-density mixture; D ft, hl and lambda (-), vm ft/s, e relative (-).
double core_reported_factor(const PIPE_MAIN_CONTEXT& z, double f, double D, double hl,
                            double lambda, double vm, double rho_l, double rho_g, double mu_l,
                            double mu_g, double e);

// Gradients dpag (0), dpeg, dpfg (psi/ft); inputs in the units above (hl -). The
// regime text, drag factor, P and sigma are not used. Out: re the core Reynolds
// number (-), f the reported factor (-).
void OLIDP(const PIPE_MAIN_CONTEXT& z, std::string_view text, double drag_factor, double theta,
           double P, double D, double roughness, double sigma, double rho_l, double rho_g,
           double vsg, const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re, double hl,
           double& dpag, double& dpeg, double& dpfg, double& f);

}  // namespace pipe_eng
