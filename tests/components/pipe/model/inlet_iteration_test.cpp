// The rules of the inlet-pressure iteration, case by case: the search
// limits, the relative outlet error and when it counts as met, the bracket
// a trial lands on, and the next inlet pressure from the bracket. Expected
// values are worked by hand in each row.
#include "engines/components/pipe/model/inlet_iteration_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using pipe_eng::InletBracket;
using pipe_eng::IterationLimits;
using pipe_eng::kUnset;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(InletIterationRules, LimitsAreTheCallersOrTheDefaults) {
  const IterationLimits absent = pipe_eng::iteration_limits({});
  EXPECT_EQ(absent.max_iter, 50);
  EXPECT_EQ(absent.tol, 1e-5);
  EXPECT_EQ(absent.min_step, 1e-6);

  const int32_t iters = 0;
  const double tol = 1e-3, step = 1e-4;
  pipe_eng::SectorOptional opt;
  opt.maximum_iterations = &iters;
  opt.tolerance = &tol;
  opt.minimum_step = &step;
  const IterationLimits given = pipe_eng::iteration_limits(opt);
  EXPECT_EQ(given.max_iter, 0);
  EXPECT_EQ(given.tol, 1e-3);
  EXPECT_EQ(given.min_step, 1e-4);

  // Each argument on its own overrides only its own default.
  pipe_eng::SectorOptional only_tol;
  only_tol.tolerance = &tol;
  const IterationLimits one = pipe_eng::iteration_limits(only_tol);
  EXPECT_EQ(one.max_iter, 50);
  EXPECT_EQ(one.tol, 1e-3);
  EXPECT_EQ(one.min_step, 1e-6);
}

TEST(InletIterationRules, OutletErrorIsRelativeToTheLargerPressure) {
  struct Case {
    const char* what;
    double pout, goal, e;
  };
  const std::array<Case, 6> cases{{
      {"too high: over the outlet", 1100.0, 1000.0, 100.0 / 1100.0},
      {"too low: over the goal", 900.0, 1000.0, -0.1},
      {"met exactly", 1000.0, 1000.0, 0.0},
      {"both below 0.01 psia: over 0.01", 0.005, 0.002, 0.3},
      {"outlet at 0, goal below 0.01", 0.0, 0.005, -0.5},
      {"negative outlet (pressure limits off)", -50.0, 100.0, -1.5},
  }};
  for (const Case& c : cases)
    EXPECT_NEAR(pipe_eng::outlet_error(c.pout, c.goal), c.e, 1e-15) << c.what;
}

TEST(InletIterationRules, ErrorMetStrictlyBelowTheTolerance) {
  struct Case {
    double e, tol;
    bool met;
  };
  const std::array<Case, 7> cases{{
      {0.0, 1e-5, true},
      {0.99e-5, 1e-5, true},
      {-0.99e-5, 1e-5, true},
      {1e-5, 1e-5, false},  // at the tolerance: not met
      {-1e-5, 1e-5, false},
      {1.01e-5, 1e-5, false},
      {kNaN, 1e-5, false},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::outlet_error_met(c.e, c.tol), c.met) << "e " << c.e << " tol " << c.tol;
}

TEST(InletIterationRules, OutletReachedWithinTheLooserOfTheToleranceAnd1e3) {
  struct Case {
    const char* what;
    double reached, goal, tol;
    bool reached_goal;
  };
  const std::array<Case, 8> cases{{
      {"1 psi off 1000: within 1e-3 x 1001", 1001.0, 1000.0, 1e-5, true},
      {"2 psi off 1000: beyond 1e-3 x 1002", 1002.0, 1000.0, 1e-5, false},
      {"2 psi below 1000: beyond 1e-3 x 1000", 998.0, 1000.0, 1e-5, false},
      {"tolerance looser than 1e-3: 10 psi within 1e-2 x 1010", 1010.0, 1000.0, 1e-2, true},
      {"tolerance looser than 1e-3: 11 psi beyond 1e-2 x 1011", 1011.0, 1000.0, 1e-2, false},
      {"tiny pressures against 0.01 psia: 5e-6 within 1e-5", 0.0, 5e-6, 1e-5, true},
      {"tiny pressures against 0.01 psia: 2e-5 beyond 1e-5", 0.0, 2e-5, 1e-5, false},
      {"no number is never the goal", kNaN, 1000.0, 1e-5, false},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::outlet_pressure_reached(c.reached, c.goal, c.tol), c.reached_goal)
        << c.what;
}

TEST(InletIterationRules, TrialLandsOnTheSideItsErrorSays) {
  struct Case {
    const char* what;
    double e;
    bool high;
  };
  const std::array<Case, 3> cases{{
      {"outlet too high", 0.2, true},
      {"outlet too low", -0.2, false},
      {"zero error (tolerance 0 or below) counts as low", 0.0, false},
  }};
  for (const Case& c : cases) {
    InletBracket b;
    b.hi_p = 1500.0;
    b.hi_err = 0.3;
    b.hi_iter = 2;
    b.lo_p = 500.0;
    b.lo_err = -0.3;
    b.lo_iter = 1;
    pipe_eng::record_trial(b, c.e, 1000.0, 7);
    const double moved_p = c.high ? b.hi_p : b.lo_p;
    const double moved_err = c.high ? b.hi_err : b.lo_err;
    const int32_t moved_iter = c.high ? b.hi_iter : b.lo_iter;
    const double kept_p = c.high ? b.lo_p : b.hi_p;
    EXPECT_EQ(moved_p, 1000.0) << c.what;
    EXPECT_EQ(moved_err, c.e) << c.what;
    EXPECT_EQ(moved_iter, 7) << c.what;
    EXPECT_EQ(kept_p, c.high ? 500.0 : 1500.0) << c.what;
  }
}

// The straight line through (hi_err, hi_p) and (lo_err, lo_p) read at 0,
// written out independently of the error library's interpolation.
double line_zero(double hi_err, double lo_err, double hi_p, double lo_p) {
  return hi_p + (lo_p - hi_p) * (0.0 - hi_err) / (lo_err - hi_err);
}

InletBracket bracket(double hi_p, double hi_err, int32_t hi_iter, double lo_p, double lo_err,
                     int32_t lo_iter) {
  InletBracket b;
  b.hi_p = hi_p;
  b.hi_err = hi_err;
  b.hi_iter = hi_iter;
  b.lo_p = lo_p;
  b.lo_err = lo_err;
  b.lo_iter = lo_iter;
  return b;
}

InletBracket with_factor(InletBracket b, double factor) {
  b.factor = factor;
  return b;
}

InletBracket with_interp(InletBracket b, double prev) {
  b.have_interp = true;
  b.prev_interp = prev;
  return b;
}

TEST(InletIterationRules, NextGuessFromTheBracket) {
  struct Case {
    const char* what;
    InletBracket before;
    int32_t trial;
    IterationLimits lim;
    double guess;  // psia
    bool done;
    InletBracket after;
  };
  const IterationLimits lim{50, 1e-5, 1e-6};
  const double below_1000 = std::nextafter(1000.0, 0.0);
  const std::array<Case, 16> cases{{
      // One side only: away from it by 1 + factor, the factor back towards 1.
      {"first trial too high: half the pressure", bracket(1000, 0.1, 1, kUnset, -1e30, 0), 1,
       lim, 500.0, false, bracket(1000, 0.1, 1, kUnset, -1e30, 0)},
      {"first trial too low: twice the pressure", bracket(kUnset, 1e30, 0, 1000, -0.1, 1), 1,
       lim, 2000.0, false, bracket(kUnset, 1e30, 0, 1000, -0.1, 1)},
      {"high side after a drop: 1000 / 1.25, factor doubled",
       with_factor(bracket(1000, 0.1, 12, kUnset, -1e31, 3), 0.25), 12, lim, 800.0, false,
       with_factor(bracket(1000, 0.1, 12, kUnset, -1e31, 3), 0.5)},
      {"low side after a drop: 1000 x 1.75, factor held to 1",
       with_factor(bracket(kUnset, 1e31, 3, 1000, -0.1, 12), 0.75), 12, lim, 1750.0, false,
       with_factor(bracket(kUnset, 1e31, 3, 1000, -0.1, 12), 1.0)},
      // Both sides: the end of the search.
      {"bracket 5e-7 wide, below the minimum step: done at the high side",
       bracket(1000, 0.1, 3, 999.9995, -0.1, 4), 4, lim, 1000.0, true,
       bracket(1000, 0.1, 3, 999.9995, -0.1, 4)},
      {"trial max_iter ends the search at the high side", bracket(1200, 0.1, 49, 1000, -0.3, 50),
       50, lim, 1200.0, true, bracket(1200, 0.1, 49, 1000, -0.3, 50)},
      {"bracket that cannot be split: done at the high side",
       bracket(1000, 0.1, 3, below_1000, -0.1, 4), 4, IterationLimits{50, 1e-5, 0.0}, 1000.0,
       true, bracket(1000, 0.1, 3, below_1000, -0.1, 4)},
      // Both sides: a side unmoved for more than 8 trials is marched again.
      {"high side 9 trials old: marched again, factor the width 200/1200",
       bracket(1200, 0.1, 1, 1000, -0.3, 9), 10, lim, 1200.0, false,
       with_factor(bracket(kUnset, 1e31, 1, 1000, -0.3, 9), 200.0 / 1200.0)},
      {"low side 9 trials old: marched again", bracket(1200, 0.1, 9, 1000, -0.3, 1), 10, lim,
       1000.0, false, with_factor(bracket(1200, 0.1, 9, kUnset, -1e31, 1), 200.0 / 1200.0)},
      // Both sides: split between the middle 1100 and the line's zero
      // 1000 + 200 x 0.3 / 0.4 = 1150.
      {"high side 8 trials old is kept: first split (1100 + 1150) / 2",
       bracket(1200, 0.1, 1, 1000, -0.3, 9), 9, lim, 1125.0, false,
       with_interp(bracket(1200, 0.1, 1, 1000, -0.3, 9), 1150.0)},
      {"previous zero 1180 inside: J = 30/200, 1100 x 0.15 + 1150 x 0.85",
       with_interp(bracket(1200, 0.1, 3, 1000, -0.3, 4), 1180.0), 4, lim, 1142.5, false,
       with_interp(bracket(1200, 0.1, 3, 1000, -0.3, 4), 1150.0)},
      {"previous zero 1300 outside: the mean of middle and zero",
       with_interp(bracket(1200, 0.1, 3, 1000, -0.3, 4), 1300.0), 4, lim, 1125.0, false,
       with_interp(bracket(1200, 0.1, 3, 1000, -0.3, 4), 1150.0)},
      {"previous zero at the low side is not inside", with_interp(bracket(1200, 0.1, 3, 1000,
       -0.3, 4), 1000.0), 4, lim, 1125.0, false,
       with_interp(bracket(1200, 0.1, 3, 1000, -0.3, 4), 1150.0)},
      {"zero at the low side itself: the middle", bracket(1200, 0.1, 3, 1000, 0.0, 4), 4, lim,
       1100.0, false, with_interp(bracket(1200, 0.1, 3, 1000, 0.0, 4), 1000.0)},
      {"zero outside the bracket (800): the middle", bracket(1200, 0.1, 3, 1000, 0.05, 4), 4,
       lim, 1100.0, false, with_interp(bracket(1200, 0.1, 3, 1000, 0.05, 4), 800.0)},
      {"bracket 2e-6 wide, above the minimum step: split",
       bracket(1000, 0.1, 3, 999.998, -0.1, 4), 4, lim, 999.999, false,
       with_interp(bracket(1000, 0.1, 3, 999.998, -0.1, 4), 999.999)},
  }};
  for (const Case& c : cases) {
    InletBracket b = c.before;
    double guess = -1.0;
    const bool done = pipe_eng::next_inlet_guess(b, c.trial, c.lim, line_zero, guess);
    EXPECT_NEAR(guess, c.guess, 1e-9) << c.what;
    EXPECT_EQ(done, c.done) << c.what;
    EXPECT_NEAR(b.factor, c.after.factor, 1e-15) << c.what;
    EXPECT_EQ(b.hi_p, c.after.hi_p) << c.what;
    EXPECT_EQ(b.lo_p, c.after.lo_p) << c.what;
    EXPECT_EQ(b.hi_err, c.after.hi_err) << c.what;
    EXPECT_EQ(b.lo_err, c.after.lo_err) << c.what;
    EXPECT_EQ(b.hi_iter, c.after.hi_iter) << c.what;
    EXPECT_EQ(b.lo_iter, c.after.lo_iter) << c.what;
    EXPECT_EQ(b.have_interp, c.after.have_interp) << c.what;
    if (c.after.have_interp) {
      EXPECT_NEAR(b.prev_interp, c.after.prev_interp, 1e-9) << c.what;
    }
  }
}

}  // namespace
