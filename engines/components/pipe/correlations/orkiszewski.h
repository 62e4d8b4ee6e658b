#pragma once
// Orkiszewski correlation for vertical flow: the Griffith bubble region,
// the slug region with the liquid distribution coefficient (Gamma) and the
// bubble rise velocity, and the Duns and Ros mist region. The map leaves its
// numbers in z.vert, the holdup its Gamma and bubble velocity, for the
// routines after them in the same segment.
//
// Field units: ft/s, ft (D), in (wall roughness), lb/ft3, cP, dyn/cm, psi/ft,
// theta rad from horizontal, water cut in percent.
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// Regime of the map (all arguments -): 4 bubble when LB > vsg / vm, 3 slug up to Ngv = Ls
// (the boundary itself is slug), 6 transition below Lm, 21 annular mist;
// -1 for values that are not numbers.
int ork_regime(double lb, double lambda_g, double ngv, double ls, double lm) noexcept;

// Griffith bubble-flow holdup (-) 1 - (B - sqrt(B^2 - 4 vsg / 0.8)) / 2, B = 1 +
// vm / 0.8 (the bubble slip 0.8 ft/s); vsl, vsg ft/s.
double griffith_holdup(double vsl, double vsg) noexcept;
// Griffith bubble boundary (gas fraction, -) max(0.13, 1.071 - 0.2218 vm^2 / D),
// vm ft/s, D ft.
double griffith_boundary(double vm, double D) noexcept;

// Regime text and number n; the numbers go to z.vert. D ft, rho_l lb/ft3, vsg/vsl
// ft/s, sigma dyn/cm. ierr 0, or the input-error status (2, after a report) for
// unusable properties or values that are not numbers (text unset, n -1).
void ORKMAP(PIPE_MAIN_CONTEXT& z, double D, double rho_l, double vsg, double vsl, double sigma,
            std::span<char> text, int32_t& n, int32_t& ierr);

// Bubble rise velocity vb (ft/s) of slug flow and its Reynolds number reb (-),
// by fixed-point iteration at mixture velocity vm (ft/s); rho_l lb/ft3, D ft, mu_l cP.
void CEEF(double rho_l, double D, double& vb, double mu_l, double vm, double& reb);

// The liquid distribution coefficients (-) of the slug region; inputs in the
// units above (vb ft/s, water_cut percent).
struct OrkGammaInput {
  double D, mu_l, vm, vsl, vsg, rho_l, rho_g, vb, water_cut;
};
struct OrkGamma {
  double gamma;      // the coefficient used
  double low, high;  // the low- and high-velocity coefficients (0 when not needed)
  double x;          // the velocity term X of the oil-continuous high-velocity form (0 when not needed)
  bool has_low, has_high;
};
// Low-velocity coefficient below supp(53), high-velocity above supp(52),
// blended between; each is computed wherever the blend gives it weight, so
// Gamma is defined for every vm whatever the two parameters hold.
OrkGamma ork_gamma(const OrkGammaInput& in);

// Holdup hl (-) of the regime text, kept in [0, 1]; theta rad, the rest in the
// units above; sigma is not used. ierr 0; 1 after a case abort for a text the
// method does not know (HL unchanged); the input-error status (2) for unusable
// properties.
void ORKHL(PIPE_MAIN_CONTEXT& z, double theta, double rho_g, double rho_l, std::string_view text,
           double& hl, double D, double mu_l, double vsg, const LIMITED_VALUES& lv,
           double water_cut, double sigma, int32_t& ierr);

// Gradients dpag (0), dpeg, dpfg (psi/ft) at holdup hl (-); inputs in the units
// above; P is not used. Out: re (-), f (-; the no-slip Moody factor in bubble and
// slug flow, the mist factor in mist and transition). ierr as ORKHL, also 2 for
// a bubble-flow holdup at or below 0.
void ORKDP(const PIPE_MAIN_CONTEXT& z, std::string_view text, double P, double D, double roughness,
           double theta, double sigma, double rho_l, double rho_g, double vsg,
           const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re, double& f, double hl,
           double& dpag, double& dpeg, double& dpfg, int32_t& ierr);

}  // namespace pipe_eng
