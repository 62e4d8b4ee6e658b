#pragma once
// Horizontal-pipeline methods without a map of their own: the Dukler holdup
// (an iteration over the Dukler holdup chart), the Dukler friction gradient
// with Flanigan's elevation factor, the Eaton holdup, and the legacy fit of
// the geometry of a stratified liquid layer that the pipeline holdups leave
// in the context for the in-house gradient.
//
// Units: velocities ft/s, D ft, densities lb/ft3, viscosities cP, surface
// tension dyn/cm, pressure psia, gradients psi/ft, angle rad.
#include <cstdint>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// Holdup hl (-) of Dukler chart curve `curve` (1..11, held there) at no-slip
// fraction lambda (-): log-log interpolation between the curve's points, ends held.
void HOLD(int curve, double lambda, double& hl);

// The chart holdup (-) at mixture Reynolds number re and lambda (-): curve 1 at or below 100,
// curve 11 (HL = lambda) at or above 1e7, otherwise linear in ln Re between
// the two curves that bracket it.
double dukler_chart_holdup(double re, double lambda);

// Dukler slip density rho_l lambda^2 / HL + rho_g (1 - lambda)^2 / (1 - HL)
// (the gas term left out at HL = 1), lb/ft3.
double dukler_density(double rho_l, double rho_g, double lambda, double hl) noexcept;

// Dukler holdup by iteration on the chart (at most 40 steps, 1 % relative);
// never below lambda; lambda after a note on nterm when it does not converge.
// Out hl (-); inputs in the units above; theta and sigma are not used.
void DUKHL(double theta, double D, double rho_l, double rho_g, double sigma, double vsg,
           const LIMITED_VALUES& lv, double mu_g, double mu_l, double& hl);

// Flanigan holdup factor at vsg (ft/s): the 16-point table, linear, ends held.
double flanigan_factor(double vsg);

// Dukler friction with Flanigan elevation, inputs in the units above (hl -);
// drag_factor, P and roughness are not used. Out (gradients psi/ft): re the
// Dukler mixture Reynolds number (-); dpag 0; dpeg 0 downhill, else rho_l HF
// sin(theta) / 144; dpfg rho_k f vm^2 / (64.4 D 144); f the Dukler friction
// factor (-).
void DUKDP(double drag_factor, double theta, double D, double P, double roughness, double rho_l,
           double rho_g, double vsg, const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re,
           double hl, double& dpag, double& dpeg, double& dpfg, double& f);

// Eaton holdup (-) as a function of its abscissa X (-) (piecewise fit, not
// continuous at its joints), before the floor at lambda.
double eaton_holdup_of_x(double x) noexcept;

// Eaton holdup hl (-), held at or above lambda, and the layer geometry of it in
// z.strat; inputs in the units above; rho_g and mu_g are not used. Returns 0; 2 after a report when the
// mixture velocity, liquid density, surface tension, liquid viscosity or
// pressure is not a positive number (hl and the layer are then unchanged).
// A flow without liquid (vsl <= 0) gives HL = 0 after a note.
int32_t EATHL(PIPE_MAIN_CONTEXT& z, double P, double D, double rho_l, double rho_g, double sigma,
              double vsg, const LIMITED_VALUES& lv, double mu_g, double mu_l, double& hl);

// Geometry of a stratified layer of holdup hl in a pipe of diameter D (ft)
// by the legacy fit of the central angle: delta = 10^((log10 x + 6.119212) /
// 2.833719) degrees, x = pi HL for HL <= 0.5, else pi (1 - HL). Out: delta the
// liquid's central angle (rad), liquid height, chord width and gas wetted
// perimeter (ft). HL = 0 and 1 give the limits (empty or full pipe). D <= 0
// or HL outside [0, 1] ends the job. ierr is always 0.
void CHORD(double hl, double D, double& delta, double& h_liquid, double& chord, double& gas_perimeter,
           int32_t& ierr);

// CHORD of hl (-) and D (ft) into the layer fields of z.strat (si, sg,
// h_liquid, ft), marked as the layer of this segment's holdup.
void chord_into_layer(PIPE_MAIN_CONTEXT& z, double hl, double D);

}  // namespace pipe_eng
