#pragma once
// The rules of the layer iteration (UCALC) and of its entry (UCALC_W) as
// functions of numbers and texts: which outside model a pass runs, how much
// a pass moved the layer temperatures and U, when a pass settles, and how
// the pipe sits in its surroundings. Temperatures in degrees F, lengths in
// ft.
#include <cstdint>
#include <span>
#include <string_view>

namespace pipe_eng {

// The outside model of a pass, by burial mode and model year (the first
// row that matches): "EXPOSED" and "RAMEY" whatever the year; "BURIED" and
// "PARTIAL" of "2009"; "BURIED" of "2000" or "1983" (the same steps);
// "PARTIAL" of "1983". Anything else is the logic trap.
enum class OutsideModel {
  Exposed,
  Ramey,
  Buried2009,
  Partial2009,
  BuriedKreith,  // 2000 and 1983 buried
  Partial1983,
  LogicTrap,
};
OutsideModel ucalc_outside_model(std::string_view burial_mode, std::string_view model_year) noexcept;

// What one pass moved: the largest relative change of the deposit-wall
// interface and the 27 layer temperatures, |before - now| / |now + 459.67|
// (on the absolute scale, so a layer near 0 F does not make a small change
// look large), and the relative change of U against the previous pass's U.
// Not finite when any change or U is not a finite number; error_t is then
// NaN (each change is tested on its own: a largest value would drop a NaN).
struct LayerPassError {
  double error_t = 0.0;
  double error_u = 0.0;
  bool finite = true;
};
LayerPassError layer_pass_error(std::span<const double, 27> before, std::span<const double, 27> now,
                                double deposit_before, double deposit_now, double u_now,
                                double u_prev) noexcept;

// A pass settles when its errors are finite and neither exceeds its
// tolerance (both tests inclusive; a number that is not finite fails).
bool layer_pass_settled(const LayerPassError& e, double tol_t, double tol_u) noexcept;

// How the pipe sits, the first rule that holds: RAMEY for a tubing with the
// transient earth model on; EXPOSED when the coated pipe lies clear of the
// ground (D + r_c <= 0.001 ft), for a riser, for an unset depth or without
// the ambient film; BURIED when the ground covers the coating (r_c - D <=
// 0.001 ft); else PARTIAL. D the centreline depth, r_c the coated radius.
enum class BurialMode { Ramey, Exposed, Buried, Partial };
BurialMode ucalc_burial_mode(bool tubing_with_transient, bool riser, bool ambient_film,
                             double depth_cl, double r_c) noexcept;

}  // namespace pipe_eng
