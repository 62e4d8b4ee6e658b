#pragma once
// The Mukherjee and Brill correlation for all inclinations: dimensionless
// velocity numbers, the flow-pattern map (two versions), the holdup fits
// for up- and downflow and for stratified downflow, the stratified
// gradient, and the per-pattern friction with the kinetic-energy term. It
// chooses the regime, holdup and gradients in one call.
//
// Units: velocities ft/s, D ft, roughness in, densities lb/ft3, viscosities
// cP, surface tension dyn/cm, pressure psia, gradients psi/ft; theta rad, the
// pattern routines take the angle in degrees.
#include <cstdint>
#include <span>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Flow patterns of the map; 1 and 2 are single-phase liquid and gas.
enum MbPattern : int32_t { kMbLiquid = 1, kMbGas = 2, kMbBubble = 3, kMbSlug = 4, kMbMist = 5,
                           kMbStratified = 6 };

// Relative roughness e = roughness / (12 D), vm = vsl + vsg, lambda = vsl / vm
// and the velocity numbers Nlv, Ngv = 1.938 v (rho_l / sigma)^0.25 and the
// viscosity number Nl = 0.15726 mu_l / (rho_l sigma^3)^0.25 (all -), vm ft/s;
// inputs in the units above. D <= 0 or vm <= 0 ends the job.
void MBPREP(double roughness, double D, const LIMITED_VALUES& lv, double vsg, double sigma,
            double rho_l, double mu_l, double& e, double& vm, double& lambda, double& nlv,
            double& ngv, double& nl);

// The pattern boundaries (velocity numbers, -) at sin(theta) = s: annular mist
// NGVsm, bubble-slug in upflow NLVbs and in down- and horizontal flow NGVbs,
// stratified NLVst; nlv, ngv, nl (-).
struct MbBoundaries {
  double ngv_sm, nlv_bs, ngv_bs, nlv_st;
};
MbBoundaries mb_boundaries(double nlv, double ngv, double nl, double s) noexcept;

// Pattern (3..6) of the current map and of the older one (switch 982 or 92) for
// velocity numbers nlv, ngv, nl (-) at angle_deg (deg from horizontal).
void FLOPAT2(double nlv, double ngv, double nl, double angle_deg, int32_t& pattern);
void FLOPAT(double nlv, double ngv, double nl, double angle_deg, int32_t& pattern);

// Holdup hl (-) of the fit exp((C1 + C2 s + C3 s^2 + C4 Nl^2) Ngv^C5 / Nlv^C6),
// held to [1e-6, 0.999999]; numbers (-), angle_deg deg, s its sine, pattern 3..6.
void HHOLD(double nlv, double ngv, double nl, double angle_deg, int32_t pattern, double& hl);

// One step of an iteration estimate <- new estimate. state 0 (start): the
// estimate becomes the new estimate, state 1. Otherwise |new - estimate| <
// tolerance ends it (estimate := new estimate, state 2); else the estimate
// moves toward the root of the residual new - estimate: a secant step
// through the last two estimates until estimates either side of the root
// are known, then regula falsi (Illinois) inside that bracket, bisection
// where a step would leave it. Units those of the caller's quantity.
void CONV(double& estimate, double new_estimate, int32_t& state, double tolerance);

// Central angle delta (rad, 0..2 pi) of a stratified liquid layer of holdup hl (-): the root
// of delta - sin(delta) = 2 pi HL by the substitution delta <- 2 pi HL +
// sin(delta) from 0.001, stepped by CONV.
double stratified_angle(double hl) noexcept;

// Stratified gradients (psi/ft) from the gas zone: friction fG vG^2 rhoG / (64.4 DG
// 144), elevation rhoG sin(theta) / 144, total -(friction + elevation). theta rad,
// vm ft/s, lambda and hl (-), D ft, e the relative roughness (-), rho_g lb/ft3, mu_g
// cP. f_gas (optional) receives the Moody factor fG (-).
void STRAT(const PIPE_MAIN_CONTEXT& z, double theta, double vm, double lambda, double hl, double D,
           double e, double rho_g, double mu_g, double& dpfg, double& dpeg, double& total,
           double* f_gas = nullptr);

// Friction multiplier (-) of the mist treatment for HR = lambda / HL (-).
double mb_mist_multiplier(double hr) noexcept;

// Regime text and number n, holdup hl (-), gradients dpfg/dpeg/dpag (psi/ft) and
// Moody friction factor f (-) of the segment; inputs in the units above (theta
// rad, P psia). vm receives the mixture velocity (ft/s). The stratified pattern reports
// no acceleration and the gas-zone friction factor; a kinetic-energy term
// above 0.95 (critical flow) is noted on the report units and the
// acceleration is taken at 0.95.
void MUKBR(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double theta, double D, double P,
           double& vm, double rho_g, double rho_l, double mu_g, double mu_l, double& hl,
           double& dpfg, double& dpeg, double& dpag, std::span<char> text, double roughness,
           const LIMITED_VALUES& lv, double vsg, double sigma, double& f, int32_t& n);

}  // namespace pipe_eng
