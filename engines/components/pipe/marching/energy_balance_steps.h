#pragma once
// The rules inside the segment energy balance (PSTEMP2): the route to the
// overall coefficient, the cap on the heat loss, the outlet enthalpy of the
// balance, the loss limited to the heat the fluid holds, the convergence
// test, the relaxed estimates, and the brackets and bisection that take over
// when the iteration oscillates. Energy flows in Btu/s, enthalpies in Btu/lb,
// temperatures in F, pressures in psia, mass rates in lb/s.
#include <cstdint>

#include "engines/components/pipe/model/context_march.h"

namespace pipe_eng {

// Where the overall coefficient of a pass comes from: the detailed model
// (UCALC_W), no heat transfer at all (PSTEMP_ZERO_HTC), or the given
// coefficient (PSTEMP_GET_HTC).
enum class BalanceCoefficient { computed, none, given };

// The given coefficient unless the heat-transfer method is the detailed one
// (2); under it the detailed model unless the average is at ambient (dt 0 F)
// or the section gives a coefficient of exactly 0 (adiabatic).
BalanceCoefficient balance_coefficient(int32_t enthalpy_option, double dt,
                                       bool adiabatic) noexcept;

// The stream's last flash (ptmbt F, ptenth Btu/lb) lies more than 1 F or
// 1 Btu/lb from the average state, so the average state is flashed anew.
bool average_state_stale(double t_avg, double h_avg, double ptmbt, double ptenth) noexcept;

// The cap on the heat loss: q_max, the heat above ambient at the inlet, while
// it exceeds in magnitude x_cap, the heat above ambient at the last pass's
// outlet, or always when inlet_cap_always; else x_cap.
double energy_loss_cap(double q_max, double x_cap, bool inlet_cap_always) noexcept;

// The loss the balance uses: the cap (with its sign) when the computed loss q
// exceeds it in magnitude, else q.
double energy_loss_used(double q, double cap) noexcept;

// The outlet enthalpy of the energy flow j_flow carried by mdot: j_flow /
// mdot, floored at -9999999 where it falls to -1e7 or below.
double balance_outlet_enthalpy(double j_flow, double mdot) noexcept;

// The outlet temperature when the cap acted (|q| > |q_used|): moved toward
// t_amb by f = held / (|q - q_used| + held), held = |mdot c (t_in - t_out)|
// (c Btu/(lb F)); f is 0 (the outlet at ambient) when that sum is 0 or not
// finite.
double capped_loss_outlet_temperature(double q, double q_used, double mdot, double c,
                                      double t_in, double t_out, double t_amb) noexcept;

// The enthalpy drop dh (isothermal less outlet) and the temperature drop dti
// (inlet less outlet) have opposite signs, both above 1e-6 in magnitude, at an
// outlet pressure above 14.7 psia: the balance contradicts itself.
bool balance_signs_contradict(double dh, double dti, double poute) noexcept;

// Converged from pass first_test on: the enthalpy error e_h (with the
// enthalpy flag) or the temperature error e_t below the tolerance in
// magnitude.
bool energy_balance_converged(int k, int first_test, bool with_enthalpy, double e_t,
                              double e_h, double tolerance) noexcept;

// The outlet estimates of the next pass: the outlet values plus weight times
// the errors; the temperature never below absolute zero (-459.67 F).
struct BalanceEstimates {
  double t;
  double h;
};
BalanceEstimates relaxed_balance_estimates(double t_out, double h_out, double e_t, double e_h,
                                           double weight) noexcept;

// The bounds an oscillating iteration found for one estimate; unset until the
// first estimate on that side.
struct BalanceBracket {
  double hi = kUnset;
  double lo = kUnset;
};

// An estimate whose error (estimate less result) is above 0 is an upper
// bound, else a lower one; each bound keeps the tightest such estimate.
void narrow_balance_bracket(BalanceBracket& bracket, double estimate, double error) noexcept;

// A pass whose errors did not at least halve (either one) and changed sign
// (either one) against the last pass counts as one oscillation.
bool balance_oscillates(double e_t, double e_t_prev, double e_h, double e_h_prev) noexcept;

// Bisect once both brackets have both bounds and more than 4 oscillations
// have been counted.
bool bisection_due(const BalanceBracket& t, const BalanceBracket& h,
                   int oscillations) noexcept;

// The bisection's next estimate, and whether it can no longer move (it
// equals a bound at machine accuracy).
double bracket_midpoint(const BalanceBracket& bracket) noexcept;
bool bisection_stalled(double midpoint, const BalanceBracket& bracket) noexcept;

}  // namespace pipe_eng
