#pragma once
// The rules inside the horizontal-well segment (DO_HORWELL_SEGMENT): the
// reservoir temperature, the first estimate of the outlet pressure, the
// inflow fluid, the tolerance, the convergence test, the brackets and the
// next estimate of the coupling, and the saved gradient. Pressures psia,
// temperatures degF, lengths ft, gradients psi/ft.
#include <cstdint>

namespace pipe_eng::horwell {

// The segment's average ambient temperature, unless switch 895 is set and
// the completion gives one (not below -459.67).
double reservoir_temperature(double t_ambient, bool switch895, double completion_t) noexcept;
// pin less length x the saved gradient, held within 90 % to 110 % of pin.
double first_outlet_estimate(double pin, double length, double saved_gradient) noexcept;
// The completion's inflow fluid; if 0 its second fluid; if 0 too the march
// stream's fluid.
int32_t inflow_fluid(int32_t inflow, int32_t second, int32_t march) noexcept;
// The completion's tolerance (psi), 1.0 when unset.
double coupling_tolerance(double completion_tolerance) noexcept;
// The guess and the result agree: |e| within the tolerance.
bool coupling_converged(double e, double tolerance) noexcept;
// The gradient (pin - pout) / length of a converged segment (0 without
// length).
double segment_gradient(double pin, double pout, double length) noexcept;

// The tries of the coupling, the last try of plain substitution (the next
// estimate the result itself) and the first try that bisects whatever the
// errors did.
inline constexpr int kMaxTries = 20;
inline constexpr int kSubstitutionTries = 5;
inline constexpr int kBisectFromTry = 11;
// The brackets before an estimate has fallen on either side.
inline constexpr double kNoBracketLow = -1.0e10, kNoBracketHigh = 1.0e10;

// The state of the coupling between tries: the lower and upper bracket,
// the previous error, the count of tries whose error grew, and whether it
// bisects (once set, it stays).
struct Coupling {
  double lo = kNoBracketLow;
  double hi = kNoBracketHigh;
  double e_prev = 0.0;
  int growth = 0;
  bool bisect = false;
};
// After try i of estimate p_est gave outlet pressure pout and error e (not
// converged): an estimate below its result raises the lower bracket, one
// at or above it lowers the upper; a growing |e| counts, and a second
// growth or try 11 switches to bisection. The next estimate into p_est: the
// mean of the brackets when bisecting, else pout up to try 5 and the mean of
// p_est and pout after it. False, p_est unchanged, when bisection finds a
// bracket still missing.
bool next_estimate(Coupling& c, int i, double& p_est, double pout, double e) noexcept;

}  // namespace pipe_eng::horwell
