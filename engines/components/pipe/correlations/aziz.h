#pragma once
// Aziz, Govier and Fogarasi correlation for vertical flow: a map of two
// velocity groups, drift-flux holdups of the bubble and slug regions, the
// Duns and Ros mist flow, and a transition blended between slug and mist.
// The map leaves Nx, N2 and N3 in z.vert for the transition blends.
//
// Field units: ft/s, ft (D), in (wall roughness), lb/ft3, cP, dyn/cm, psi/ft,
// theta rad from horizontal.
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// The map's groups (-): abscissa Nx, ordinate Ny and the boundaries N1..N3, of
// rho_g/rho_l lb/ft3, sigma dyn/cm, vsg/vsl ft/s.
struct AgfNumbers {
  double nx, ny, n1, n2, n3;
};
AgfNumbers agf_numbers(double rho_g, double rho_l, double sigma, double vsg, double vsl) noexcept;

// Regime: 4 bubble below N1; for Ny < 4, 3 slug from N1 (inclusive) to N2,
// 6 transition from N2 (inclusive) to N3, 17 mist from N3; for Ny >= 4,
// slug from N1 to 26.5 and mist above. -1 for values that are not numbers.
// All groups dimensionless.
int agf_regime(const AgfNumbers& n) noexcept;

// The exponent m (-) of the slug rise velocity for the viscosity number NV (-).
double agf_m(double nv) noexcept;

// Regime text and the context's regime number; inputs in the units above; leaves
// Nx, N2, N3 in z.vert. ierr 0, or the input-error status (2, after a report)
// for unusable properties or values that are not numbers (text unset).
void AZGFMAP(PIPE_MAIN_CONTEXT& z, double rho_g, double rho_l, double sigma, double vsg,
             double vsl, std::span<char> text, int32_t& ierr);

// Holdup hl (-) of the regime text; inputs in the units above. ierr 0; 1 after
// a case abort for a text the method does not know (HL unchanged); the
// input-error status (2) for unusable properties.
void AZGFHL(const PIPE_MAIN_CONTEXT& z, double rho_g, double rho_l, std::string_view text, double D,
            double sigma, double mu_l, double vsg, const LIMITED_VALUES& lv, double& hl,
            int32_t& ierr);

// Gradients dpag (0), dpeg, dpfg (psi/ft) at holdup hl (-); theta rad, the rest
// in the units above; P is not used. Out: f (-), the liquid Moody factor over the
// no-slip one (the mist ratio of DRMIST in mist, blended in transition). ierr 0,
// or the input-error status (2, after a report) for unusable properties or a
// text the method does not know (the outputs are then left as they were).
void AZGFDP(const PIPE_MAIN_CONTEXT& z, double theta, double rho_g, double rho_l,
            std::string_view text, double hl, double P, double D, double roughness, double sigma,
            double mu_g, double mu_l, double vsg, const LIMITED_VALUES& lv, double& dpag,
            double& dpeg, double& dpfg, double& f, int32_t& ierr);

}  // namespace pipe_eng
