#pragma once
// What the vertical-flow correlations (Duns and Ros, Orkiszewski, Hagedorn
// and Brown, Gray, Aziz-Govier-Fogarasi) share: the constants of their
// field-unit forms, the Duns and Ros dimensionless numbers, the check of the
// fluid properties that their dimensionless groups need, the holdup of a
// slip velocity, the clamped two-point interpolation and the mist flow with
// the liquid film on the wall as its roughness.
//
// Field units throughout: ft/s, ft (diameter D and film thickness k), in
// (wall roughness), lb/ft3, cP, dyn/cm, psi/ft.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// The Duns and Ros numbers of a segment (all dimensionless).
struct DrNumbers {
  double nlv, ngv;  // liquid and gas velocity numbers, 1.938 v (rho_l / sigma)^0.25
  double nd;        // diameter number, 120.872 D (rho_l / sigma)^0.5
  double nl;        // liquid viscosity number, 0.15726 mu_l (1 / (rho_l sigma^3))^0.25
  double ls, lm;    // slug and mist boundaries 50 + 36 Nlv and 75 + 84 Nlv^0.75
};
// D ft, rho_l lb/ft3, sigma dyn/cm, vsg/vsl ft/s, mu_l cP; sigma and rho_l
// must be above 0 (vertical_properties_ok).
DrNumbers dr_numbers(double D, double rho_l, double sigma, double vsg, double vsl,
                     double mu_l) noexcept;

// The weight (-) (Lm - Ngv) / (Lm - Ls) of the slug end of the transition
// region, held to [0, 1]; 0 when the two boundaries meet. lm, ls, ngv (-).
double transition_weight(double lm, double ls, double ngv) noexcept;

// The properties a routine's dimensionless groups need, as bits.
inline constexpr unsigned kNeedSigma = 1;      // surface tension above 0
inline constexpr unsigned kNeedLiquid = 2;     // liquid density above 0
inline constexpr unsigned kNeedDensities = 4;  // gas density at or above 0, liquid above gas
inline constexpr unsigned kNeedMuL = 8;        // liquid viscosity above 0
inline constexpr unsigned kNeedMuG = 16;       // gas viscosity above 0
// True when every property asked for is usable. Otherwise the first that is
// not is reported (message 1181 naming the routine and the property) and
// ierr is set to the input-error status: the groups are undefined then, and
// a number computed from them would be a NaN or an infinity. sigma dyn/cm,
// densities lb/ft3, viscosities cP; ierr is left alone when all are usable.
bool vertical_properties_ok(std::string_view routine, unsigned need, double sigma, double rho_l,
                            double rho_g, double mu_l, double mu_g, int32_t& ierr);

// Holdup (-) of a slip velocity vs = vg - vl (ft/s) at superficial velocities
// vsl, vsg (ft/s): the root in [0, 1] of vs H^2 + (vm - vs) H - vsl = 0, written
// without cancellation. A slip at or below 0 has no meaning for the methods
// that use it (their slip correlations fall below 0 only outside their
// data): it gives the no-slip fraction.
double holdup_from_slip(double vs, double vsl, double vsg) noexcept;

// The weight of y2 in PIPE_NTRPL8L(x1, x2, y1, y2, x): 0 at or beyond the
// end of the first point, 1 at or beyond the end of the second, linear in
// between; with x1 = x2, 0 for x < x1 and 1 otherwise. x in the caller's units.
double ntrpl8l_weight(double x1, double x2, double x) noexcept;
// The clamped straight line through (x1, y1) and (x2, y2) at x (the caller's
// units). An end value is returned as it is, so the other value may be anything there.
double PIPE_NTRPL8L(double x1, double x2, double y1, double y2, double x) noexcept;

// The iteration limits and failure note of the film-roughness iteration.
struct MistLimits {
  int iterations;  // at most this many evaluations
  int tested;      // the convergence test runs in evaluations 1..tested
  int direct;      // k := k' after evaluations 1..direct, (k + k') / 2 after later ones
  std::string_view failed_line;  // first line of the note (after ten blanks)
  std::string_view ruff_label;   // third line's label, with its leading blanks
};
inline constexpr MistLimits kDunsRosMist{
    40, 40, 20, "DUNS & ROS MIST FLOW ROUGHNESS CALC. FAILED IN ROUTINE DRMIST ",
    "  RUFF, RUFDR1, RUFDR2 ="};
inline constexpr MistLimits kOrkiszewskiMist{
    21, 20, 10,
    "ORKISZEWSKI MIST FLOW ROUGHNESS CALC. FAILED IN PRESSURE LOSS SUBROUTINE ORKDP ",
    "          RUFF, RUFDR1, RUFDR2  ="};

// Mist flow: the gas core over a liquid film whose waves are the wall's
// roughness.
struct MistFlow {
  double eps;    // relative roughness of the film, (-), in [e, 0.5]
  double k;      // film roughness k' (ft)
  double re;     // gas Reynolds number in the reduced bore
  double fm;     // friction factor of the film-roughened bore (Moody)
  double rho_n;  // no-slip density (lb/ft3)
  double dpfg;   // friction gradient (psi/ft)
  bool converged;
};
// e the wall's relative roughness (-), roughness in (floored at 1e-10), ngv and
// lm (-) the gas velocity number and mist boundary of the map in use; the rest
// in the units above (D ft, vsg/vsl ft/s). A film
// iteration that does not converge keeps its last estimate and writes the
// note of lim on nterm.
MistFlow mist_flow(const PIPE_MAIN_CONTEXT& z, const MistLimits& lim, double D, double e,
                   double roughness, double sigma, double rho_l, double rho_g, double vsg,
                   double vsl, double mu_g, double mu_l, double ngv, double lm);

// Friction factor (Moody, -) of a film-roughened bore at Reynolds number re and
// relative roughness eps (-): Moody up to 0.05 (which may raise re, as MOODY
// does), the rough-pipe fit 4 (1 / (4 log10(0.27 e))^2 + 0.067 e^1.73) above.
double film_friction(const PIPE_MAIN_CONTEXT& z, double& re, double eps);

}  // namespace pipe_eng
