#pragma once
// The rules of the iteration on the inlet pressure, as functions of numbers:
// the limits of the search, the relative error of a trial's outlet pressure,
// the bracket of the answer and the next inlet pressure from it. Pressures
// are psia, errors relative (-).
#include <cstdint>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/sector_driver.h"

namespace pipe_eng {

// The limits of one search: the caller's when given, else the defaults.
struct IterationLimits {
  int32_t max_iter = 50;   // trials before the bracket is taken as found
  double tol = 1e-5;       // relative outlet-pressure error that counts as met
  double min_step = 1e-6;  // smallest relative width of the bracket
};
IterationLimits iteration_limits(const SectorOptional& opt) noexcept;

// Relative error of an outlet pressure against the goal (psia): the
// difference over the larger of the two, and never over less than 0.01 psia.
double outlet_error(double pout, double goal) noexcept;

// A trial's error |e| below tol meets the goal.
bool outlet_error_met(double e, double tol) noexcept;

// Whether the outlet pressure a search ended at is the goal (psia): within
// the tolerance (never tighter than 1e-3) of the larger of the two; a
// pressure that is not a number is never the goal.
bool outlet_pressure_reached(double reached, double goal, double tol) noexcept;

// The bracket of the inlet pressure. The high side is the last trial whose
// outlet came out too high (error above 0), the low side the last one
// whose outlet came out too low; an unset side has not been found yet.
struct InletBracket {
  double factor = 1.0;  // step of the one-sided phase: 1 halves or doubles
  double hi_err = 1e30, lo_err = -1e30;
  double hi_p = kUnset, lo_p = kUnset;  // psia
  int32_t hi_iter = 0, lo_iter = 0;     // trial that last set each side
  bool have_interp = false;             // an interpolated pressure was taken
  double prev_interp = 0.0;             // psia, the last one
};

// Puts trial (at inlet pressure guess, psia) on the side its error e says:
// above 0 the high side, else the low side.
void record_trial(InletBracket& b, double e, double guess, int32_t trial) noexcept;

// The inlet pressure (psia) at which the straight line through the two
// sides, (hi_err, hi_p) and (lo_err, lo_p), reaches error 0.
using BracketZero = double (*)(double hi_err, double lo_err, double hi_p, double lo_p);

// The inlet pressure of the next trial after trial, into guess. While one
// side is missing the pressure moves away from the other by 1 + factor;
// with both sides, a side unmoved for more than 8 trials is marched again,
// else the bracket is split between its middle and the interpolated zero.
// Returns true when the search has ended (guess is then the high side):
// with both sides found, the bracket is narrower than min_step or cannot be
// split, or trial has reached max_iter.
bool next_inlet_guess(InletBracket& b, int32_t trial, const IterationLimits& lim,
                      BracketZero zero, double& guess);

}  // namespace pipe_eng
