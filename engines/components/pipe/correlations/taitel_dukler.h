#pragma once
// Flow-regime maps for horizontal and inclined pipes: the mechanistic
// Taitel and Dukler map, built on the stratified momentum balance F(h) of
// the liquid level h = hL / D, and the empirical Mandhane, Gregory and Aziz
// map of the superficial velocities. The balance and its root finder serve
// the in-house model as well.
//
// Units: velocities ft/s, D ft, densities lb/ft3, viscosities cP, angle rad
// (positive upward).
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// ---- the stratified momentum balance ----

// Dimensionless stratified geometry at level h (0 < h < 1): interface width
// si, gas and liquid areas ag, al (/ D^2), velocity ratios ug = (pi/4) / ag and
// ul = (pi/4) / al, wetted perimeters sg, sl (/ D), hydraulic diameters dg,
// dl (/ D).
struct FxyGeometry {
  double si, ag, al, ug, ul, sg, sl, dg, dl;
};
FxyGeometry fxy_geometry(double h) noexcept;

// F (-) = X^2 (dl ul)^-n ul^2 sl / al - 4 Y - (dg ug)^-m ug^2 (sg / ag + si / ag + si / al);
// positive below the equilibrium level, negative above it. Exponents m, n, the
// Lockhart-Martinelli X and the inclination parameter Y all dimensionless.
double fxy_balance(const FxyGeometry& g, double m, double n, double X, double Y) noexcept;

// F (-) at level h (-) for m, n, X, Y (-); stores the geometry in z.strat (si_t, ag_t,
// ul_t, ug_t, dl_t).
void FXY(PIPE_MAIN_CONTEXT& z, double m, double n, double X, double Y, double h, double& F);

// The root finder's kept start: the last root (-1 before the first call)
// and the last secant slope dh/dF (0 at the start). Shared by the map and the
// in-house holdup.
struct FxyRootState {
  double root = -1.0;
  double slope = 0.0;
  const char* last_search = "solv_fxy";  // named on the switch-135 line
};
FxyRootState& fxy_root_state();
void fxy_root_state_reset();

// The root h (-) of F in [1e-6, 0.999999] (to the bracket width supp(26)), with
// its F (-), for m, n, X, Y (-); the geometry in z.strat is that of h. Secant steps from the kept
// root, then bracketing by bisection mixed with regula falsi. Returns 0, or 2
// after a report when F is not a number (the kept root is left as it was).
int32_t SOLV_FXY(PIPE_MAIN_CONTEXT& z, double m, double n, double X, double Y, double& h,
                 double& F);

// The decimal search for the lowest sign change of F: the first tenth of
// [1e-7, 0.999999] with a change, subdivided `levels` times into ten steps,
// then the midpoint of the last step. failed: 0 none; 1 no change up to
// 0.999999 (h is then the midpoint of [0.9, 0.999999]); 1 + k no change in
// subdivision k. [a, b] is the last interval tried with its F values. All
// quantities dimensionless.
struct DecimalSearch {
  double h;
  int failed;
  double a, b, f_a, f_b;
};
DecimalSearch fxy_decimal_search(PIPE_MAIN_CONTEXT& z, double m, double n, double X, double Y,
                                 int levels);

// Liquid level h (-) of the balance for the map parameters X, Y (-) (m = n = 0.2),
// with F and the geometry of h in z.strat: h = 0.001 when skip_extremes and
// X is small for a large Y; else the root finder for Y >= -3.8 (unless
// switch 125), else the decimal search with `levels` subdivisions, whose
// result lands in *search (failed 0 when another way was taken). Returns 0,
// or 2 after a report when the balance is not a number.
int32_t stratified_level(PIPE_MAIN_CONTEXT& z, double X, double Y, bool skip_extremes, int levels,
                         double& h, double& F, DecimalSearch& search);

// The note of a decimal search without a sign change (its last levels a, b, -)
// on the terminal unit; nothing when that unit is closed.
void td_out_of_range_note(const DecimalSearch& d);

// The switch-135/136 line of a level search on NMAIN: prefix, then m, n, X,
// Y, h, F (all -) and the name of the last search made.
void td_level_line(std::string_view prefix, double X, double Y, double h, double F);

// Superficial friction gradient of one phase flowing alone, smooth-pipe
// Blasius form: 0.184 / D (rho v D / (mu / 1488))^-0.2 rho v^2 / 2, in
// lbm/(ft2 s2), for rho lb/ft3, v ft/s, mu cP, D ft; 0 when v is 0.
double td_superficial_gradient(double rho, double v, double mu, double D) noexcept;

// The first fluid or pipe property that makes the two-phase classification
// meaningless (a name for the report), or empty: D, densities and viscosities
// must be positive finite numbers with the liquid denser than the gas, and
// the superficial velocities finite and not negative. Units as above.
std::string_view td_property_fault(double D, double rho_g, double rho_l, double mu_g, double mu_l,
                                   double vsg, double vsl) noexcept;

// Model constant k (1-based) of the context's CORRELATION_CONSTANTS (the
// built-in table when the context has none), in the unit of that constant; 0
// for k out of range.
inline double correlation_constant(const PIPE_MAIN_CONTEXT& z, int k) noexcept {
  if (z.ref.constants && k >= 1 && k <= z.ref.constants_count) return z.ref.constants[k - 1];
  return k >= 1 && k <= kCorrelationConstantCount ? CORRELATION_CONSTANTS[k - 1] : 0.0;
}

// ---- the maps ----

// Taitel-Dukler regime: sets text (30 characters) and n (9, 10, 7, 15 or
// 12); D ft, theta rad, the rest in the units above. The roughness is not
// used. Returns 0, or 2 after a report naming the property when the fluid
// cannot be classified (text "!! unset !!", n -1).
// The regime number always belongs to the text this routine writes.
int32_t TAIDUK(PIPE_MAIN_CONTEXT& z, double D, double roughness, double theta, double rho_g,
               double rho_l, double vsg, double vsl, double mu_g, double mu_l,
               std::span<char> text, int32_t& n);

// Mandhane-Gregory-Aziz regime number (18, 19, 1, 23, 3, 4, 17 or 24) of the
// superficial velocities vsg, vsl (ft/s); -1 when either is not a number.
int32_t mga_regime(double vsg, double vsl) noexcept;

// Mandhane-Gregory-Aziz regime of vsg, vsl (ft/s): sets text (30 characters) and
// z.corr.regime.
// Returns 0, or 2 after a report when a velocity is not a number.
int32_t MGAMAP(PIPE_MAIN_CONTEXT& z, double vsg, double vsl, std::span<char> text);

// The Taitel-Dukler text with the switch-52 mark "*" in position 16, which
// flags a level taken from X < 0.001 (nearly dry gas).
void td_mark_text(std::span<char> text) noexcept;

}  // namespace pipe_eng
