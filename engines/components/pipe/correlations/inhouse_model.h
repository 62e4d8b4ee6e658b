#pragma once
// The engine's own two-phase method for pipelines, in the variants "ZWK1"
// and "ZWK2": the holdup from the Taitel-Dukler stratified momentum balance
// solved twice (smooth-pipe friction, then friction factors from the film
// and gas-zone Reynolds numbers), and the gradient of a gas core carrying
// the entrained liquid over a wavy film whose effective roughness follows
// the Duns and Ros mist-flow rule.
//
// Units: velocities ft/s, D ft, roughness in, densities lb/ft3, viscosities
// cP, surface tension dyn/cm, gradients psi/ft, theta rad.
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// Liquid level h = hL / D (-) of one pass for the Lockhart-Martinelli
// parameter X and the inclination parameter Y (-, already floored): as the
// Taitel-Dukler map finds it, except that only "ZWK1" skips the search for
// extreme X and Y, and the decimal search subdivides three times. Returns 0,
// or 2 after a report when the balance is not a number. The geometry in
// z.strat is that of h.
int32_t bpshl_level(PIPE_MAIN_CONTEXT& z, bool zwk1, double X, double Y, double& h);

// Holdup hl (-) (and the stratified layer in z.strat); inputs in the units
// above. The regime text and number
// are not read by anyone and left as they are. Returns 0, or 2 after a
// report when the fluid cannot be classified. A code other than "ZWK1" and
// "ZWK2" ends the job.
int32_t BPSHL(PIPE_MAIN_CONTEXT& z, std::string_view code, double D, double roughness, double theta,
              double rho_g, double rho_l, double vsg, const LIMITED_VALUES& lv, double mu_g,
              double mu_l, double& hl, std::span<char> text, int32_t& n);

// Effective film roughness k (ft), both outputs k1, k2 the same value. v_core
// is the gas-core velocity (ft/s, "ZWK1"); "ZWK2" uses the slip velocity. hl
// (-), wall roughness in, the rest in the units above. A code
// other than "ZWK1" and "ZWK2" ends the job.
void DRRUF(PIPE_MAIN_CONTEXT& z, std::string_view code, double vsg, const LIMITED_VALUES& lv,
           double hl, double D, double roughness, double rho_g, double rho_l, double v_core,
           double sigma, double mu_l, double& k1, double& k2);

// Gradients (dpag 0). Reads the stratified layer of this segment's holdup;
// when the holdup routine in use left none, the layer of hl is computed
// here. Inputs in the units above (hl -); the regime text, drag factor and P
// are not used. Out: gradients (psi/ft), re the core Reynolds number (-), f the
// reported factor (-; the core factor over the slip-mixture Moody factor).
void BPSDP(PIPE_MAIN_CONTEXT& z, std::string_view code, std::string_view text, double drag_factor,
           double theta, double P, double D, double roughness, double sigma, double rho_l,
           double rho_g, double vsg, const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re,
           double hl, double& dpag, double& dpeg, double& dpfg, double& f);

}  // namespace pipe_eng
