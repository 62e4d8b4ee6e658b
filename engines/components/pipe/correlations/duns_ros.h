#pragma once
// Duns and Ros correlation for vertical upward flow: the flow-regime map of
// the velocity numbers, the holdup from the dimensionless slip velocity of
// the bubble and slug regions (the mist region flows without slip), and the
// gradient, whose mist friction treats the liquid film on the wall as the
// roughness. The holdup and gradient also follow the Taitel-Dukler texts.
//
// Field units: ft/s, ft (D), in (wall roughness), lb/ft3, cP, dyn/cm, psi/ft,
// theta rad from horizontal.
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// y of a table increasing in x at xv (units of the table): the end values beyond the ends,
// linear between the first point whose x exceeds the argument and the one
// before it; NaN for a NaN x.
double FNXYL(std::span<const double> x, std::span<const double> y, double xv) noexcept;

// The chart values (-) of the method at a diameter number nd (L1, L2), a liquid
// viscosity number nl (F1..F7) and the friction abscissa x (f2); all inputs (-).
struct DrBubbleLimits {
  double l1, l2;
};
DrBubbleLimits dr_bubble_limits(double nd) noexcept;
struct DrSlipFactors {
  double f[7];  // F1..F7 at f[0]..f[6]
};
DrSlipFactors dr_slip_factors(double nl) noexcept;
double dr_f2(double x) noexcept;

// Regime of the map for velocity numbers ngv, nlv and boundaries l1, l2, ls, lm
// (all -): 4 bubble, 3 slug, 6 transition, 21 annular mist; -1 when none applies
// (values that are not numbers).
int dr_regime(double ngv, double nlv, double l1, double l2, double ls, double lm) noexcept;

// Dimensionless slip velocity S (-) of the bubble and slug regions from the
// factors F and the numbers nd, nlv, ngv (-).
double dr_bubble_slip(const DrSlipFactors& F, double nd, double nlv, double ngv) noexcept;
double dr_slug_slip(const DrSlipFactors& F, double nd, double nlv, double ngv) noexcept;

// Regime text (30 characters) and the context's regime number; D ft, rho_l
// lb/ft3, vsg ft/s, sigma dyn/cm; mu_l is not used. ierr 0, or the input-error
// status (2, after a report) for unusable properties or velocities that are
// not numbers; the text is then unset.
void DRMAP(PIPE_MAIN_CONTEXT& z, double D, double rho_l, double vsg, const LIMITED_VALUES& lv,
           double mu_l, double sigma, std::span<char> text, int32_t& ierr);

// Holdup hl (-) of the regime text; D ft, rho_l lb/ft3, sigma dyn/cm, vsg ft/s,
// mu_l cP. ierr 0; 1 after a case abort for a text the method does not know
// (HL unchanged); the input-error status (2) for unusable properties.
void DRHL(const PIPE_MAIN_CONTEXT& z, std::string_view text, double D, double rho_l, double sigma,
          double vsg, const LIMITED_VALUES& lv, double mu_l, double& hl, int32_t& ierr);

// Gradients dpag (0), dpeg, dpfg (psi/ft) at holdup hl (-); inputs in the units
// above; P and the drag factor are not used. Out: re (-), f (the two-phase factor
// over the liquid factor; the mist factor over the no-slip factor in mist flow).
// ierr 0, or the input-error status (2) after a report for unusable properties
// or a text the method does not know (the outputs are then left as they were).
void DRDP(const PIPE_MAIN_CONTEXT& z, std::string_view text, double drag, double P, double D,
          double roughness, double theta, double sigma, double rho_l, double rho_g, double vsg,
          const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re, double hl, double& dpag,
          double& dpeg, double& dpfg, double& f, int32_t& ierr);

// Mist flow of the method: transition weight A, no-slip density rho_n
// (lb/ft3), friction gradient (psi/ft), the mist friction factor over the
// no-slip Moody factor (-), and the gas Reynolds number (-). e the wall's relative
// roughness (-), roughness in, the rest in the units above; P is not used.
void DRMIST(const PIPE_MAIN_CONTEXT& z, double P, double D, double e, double roughness,
            double sigma, double rho_l, double rho_g, double vsg, const LIMITED_VALUES& lv,
            double mu_g, double mu_l, double& A, double& rho_n, double& dpfg, double& f,
            double& re);

}  // namespace pipe_eng
