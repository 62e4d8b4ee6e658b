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

// y of a table increasing in x at x: the end values beyond the ends,
// linear between the first point whose x exceeds the argument and the one
// before it; NaN for a NaN x.
double FNXYL(std::span<const double> x, std::span<const double> y, double xv) noexcept;

// The chart values of the method at a diameter number (L1, L2), a liquid
// viscosity number (F1..F7) and the friction abscissa X (f2).
struct DrBubbleLimits {
  double l1, l2;
};
DrBubbleLimits dr_bubble_limits(double nd) noexcept;
struct DrSlipFactors {
  double f[7];  // F1..F7 at f[0]..f[6]
};
DrSlipFactors dr_slip_factors(double nl) noexcept;
double dr_f2(double x) noexcept;

// Regime of the map: 4 bubble, 3 slug, 6 transition, 21 annular mist; -1
// when none applies (values that are not numbers).
int dr_regime(double ngv, double nlv, double l1, double l2, double ls, double lm) noexcept;

// Dimensionless slip velocity S of the bubble and slug regions.
double dr_bubble_slip(const DrSlipFactors& F, double nd, double nlv, double ngv) noexcept;
double dr_slug_slip(const DrSlipFactors& F, double nd, double nlv, double ngv) noexcept;

// Regime text (30 characters) and the context's regime number. mu_l is not
// used. ierr the input-error status (after a report) for unusable
// properties or velocities that are not numbers; the text is then unset.
void DRMAP(PIPE_MAIN_CONTEXT& z, double D, double rho_l, double vsg, const LIMITED_VALUES& lv,
           double mu_l, double sigma, std::span<char> text, int32_t& ierr);

// Holdup. ierr 1 after a case abort for a text the method does not know
// (HL unchanged), the input-error status for unusable properties.
void DRHL(const PIPE_MAIN_CONTEXT& z, std::string_view text, double D, double rho_l, double sigma,
          double vsg, const LIMITED_VALUES& lv, double mu_l, double& hl, int32_t& ierr);

// Gradients (psi/ft) at holdup hl; P and the drag factor are not used. Out:
// re, f (the two-phase factor over the liquid factor; the mist factor over
// the no-slip factor in mist flow). A text the method does not know is an
// error: the outputs are left as they were.
void DRDP(const PIPE_MAIN_CONTEXT& z, std::string_view text, double drag, double P, double D,
          double roughness, double theta, double sigma, double rho_l, double rho_g, double vsg,
          const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re, double hl, double& dpag,
          double& dpeg, double& dpfg, double& f, int32_t& ierr);

// Mist flow of the method: transition weight A, no-slip density rho_n
// (lb/ft3), friction gradient (psi/ft), the mist friction factor over the
// no-slip Moody factor, and the gas Reynolds number. e the wall's relative
// roughness, roughness in; P is not used.
void DRMIST(const PIPE_MAIN_CONTEXT& z, double P, double D, double e, double roughness,
            double sigma, double rho_l, double rho_g, double vsg, const LIMITED_VALUES& lv,
            double mu_g, double mu_l, double& A, double& rho_n, double& dpfg, double& f,
            double& re);

}  // namespace pipe_eng
