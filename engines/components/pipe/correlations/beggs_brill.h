#pragma once
// Beggs and Brill correlation for pipes of any inclination: flow-regime map,
// liquid holdup with the inclination correction, and the pressure gradient
// with the two-phase friction multiplier. "BBO" is the correlation as first
// published; "BBR" the revised form (Moody no-slip friction factor, the
// Payne holdup factors, optional downhill elevation terms).
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// Boundaries L1..L4 of the map (Froude numbers, -) for no-slip liquid
// fraction lambda (-).
struct BbBoundaries {
  double L1, L2, L3, L4;
};
BbBoundaries bb_boundaries(double lambda) noexcept;

// Regime of the map by lambda and Froude number: 5 segregated, 6
// transition, 7 intermittent, 8 distributed; -1 when no row applies (values
// that are not numbers).
int bb_regime(double lambda, double froude) noexcept;

// Regime text (30 characters) and context regime number for D (ft), vsg,
// vsl (ft/s).
void BBMAP(PIPE_MAIN_CONTEXT& z, double D, double vsg, double vsl, std::span<char> text);

// Holdup hl (-) of the regime text, inclination-corrected; "BBR" adds
// Payne's factors. theta rad from horizontal, D ft, rho_l lb/ft3, sigma
// dyn/cm, vsg ft/s (vsl from lv). ierr 1 (after the report) for a regime
// text the routine cannot handle; HL is then unchanged.
void BBHL(const PIPE_MAIN_CONTEXT& z, std::string_view code, std::string_view text, double theta,
          double D, double rho_l, double sigma, double vsg, const LIMITED_VALUES& lv, double& hl,
          int32_t& ierr);

// Gradients (psi/ft). theta rad from horizontal, D ft, roughness in, rho_l/rho_g lb/ft3,
// vsg ft/s, mu_g/mu_l cP, hl (-); P is not used. Out: re (-); dpag 0, dpeg, dpfg; f the
// multiplier e^S (-).
void BBDP(const PIPE_MAIN_CONTEXT& z, std::string_view code, double theta, double D, double P,
          double roughness, double rho_l, double rho_g, double vsg, const LIMITED_VALUES& lv,
          double mu_g, double mu_l, double& re, double hl, double& dpag, double& dpeg,
          double& dpfg, double& f);

// Two-phase friction factor ftp (Moody/Darcy, -) at no-slip Reynolds number
// re and relative roughness e (-), lambda and hl (-); f_reported the
// multiplier e^S. e may be replaced by 1e-5 when the smooth-pipe form is
// out of range.
void FRNBB(const PIPE_MAIN_CONTEXT& z, std::string_view code, double& re, double& e, double lambda,
           double hl, double& ftp, double& f_reported);

// The exponent S (-) of the friction multiplier for y = lambda / HL^2.
double bb_friction_exponent(double y) noexcept;

}  // namespace pipe_eng
