#pragma once
// Hagedorn and Brown, and Gray: two vertical-flow correlations without a
// map of their own. Hagedorn and Brown reads its holdup from three charts
// ("HBO" as published; "HBR" with the Griffith bubble holdup blended in
// across a band around the bubble boundary and the no-slip fraction as its
// least value); Gray's holdup is a closed form and its friction uses a
// pseudo-roughness of the liquid film ("GRAYO" at a fixed Reynolds number,
// "GRAYM" at the mixture's).
//
// Field units: ft/s, ft (D), in (wall roughness), lb/ft3, cP, dyn/cm, psia,
// psi/ft, theta rad from horizontal, mass rate lb/s.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// The chart values (all -): CNL at Nl, HL/psi at X1, psi at X2 (ends held; psi
// never below 1).
double hb_cnl(double nl);
double hb_holdup_over_psi(double x1);
double hb_psi(double x2);

// The fits that switch 669 puts in place of the charts (t = 1e5 X1). Below
// X2 = 0.02 the psi fit is the chart's straight line from 1 at 0.01 to 1.1
// at 0.02. All values dimensionless.
double hb_cnl_fit(double nl) noexcept;
double hb_holdup_over_psi_fit(double t) noexcept;
double hb_psi_fit(double x2) noexcept;

// Holdup hl (-) by the code ("HBO", "HBR"); rho_l lb/ft3, P psia, D ft, sigma
// dyn/cm, vsg ft/s, mu_l cP. The regime text is not read. ierr 0, or the
// input-error status (2, after a report) for unusable properties.
void HGBRHL(PIPE_MAIN_CONTEXT& z, double rho_l, double P, double D, double sigma, double vsg,
            const LIMITED_VALUES& lv, double mu_l, double& hl, std::string_view text,
            std::string_view code, int32_t& ierr);

// Gradients dpag (0), dpeg, dpfg (psi/ft) at holdup hl (-), inputs in the units
// above. Out: f (Moody, -), re (-). ierr as HGBRHL, also for a slip density at
// or below 0; under switch 846 a code other than "HBO"/"HBR" ends the job.
void HGBRDP(const PIPE_MAIN_CONTEXT& z, double rho_g, double rho_l, double hl,
            const LIMITED_VALUES& lv, double vsg, double mu_l, double mu_g, double D,
            double roughness, double theta, double& f, double& dpag, double& dpeg, double& dpfg,
            std::string_view code, std::string_view text, double& re, int32_t& ierr);

// Gray holdup hl (-); rho_n the no-slip density of the flashed stream (lb/ft3),
// D ft, sigma dyn/cm, vsg ft/s, rho_l/rho_g lb/ft3. ierr as HGBRHL.
void GRAYHL(double rho_n, double& hl, double D, double sigma, double vsg, const LIMITED_VALUES& lv,
            double rho_l, double rho_g, int32_t& ierr);

// Gray gradients dpag (0), dpeg, dpfg (psi/ft); rho_n lb/ft3, lambda the
// stream's no-slip liquid fraction (-), mass_rate lb/s, the rest in the units
// above. Out: re (-), f (Moody at the pseudo-roughness, -). ierr as HGBRHL,
// also for a no-slip density at or below 0.
void GRAYDP(const PIPE_MAIN_CONTEXT& z, std::string_view code, double rho_n, double& dpag,
            double& dpeg, double& dpfg, double hl, double D, double roughness, double rho_l,
            double rho_g, double mu_l, double mu_g, double lambda, double mass_rate, double& re,
            double theta, double& f, const LIMITED_VALUES& lv, double vsg, double sigma,
            int32_t& ierr);

}  // namespace pipe_eng
