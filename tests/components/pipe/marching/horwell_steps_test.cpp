// The rules inside the horizontal-well segment, each worked by hand from
// its written rule: the reservoir temperature, the first estimate, the
// inflow fluid, the tolerance and convergence test, the saved gradient and
// the brackets and next estimate of the coupling.
#include <gtest/gtest.h>

#include <vector>

#include "engines/components/pipe/marching/horwell_steps.h"

namespace {

using namespace pipe_eng::horwell;

constexpr double kUnset = -1.0e31;

// The ambient average unless switch 895 and a completion value not below
// -459.67.
TEST(HorwellSteps, ReservoirTemperature) {
  const struct {
    bool sw895;
    double completion_t, want;
  } rows[] = {{false, 200.0, 150.0},    {true, 200.0, 200.0},   {true, -459.67, -459.67},
              {true, -459.68, 150.0},   {true, kUnset, 150.0},  {false, kUnset, 150.0}};
  for (const auto& r : rows)
    EXPECT_DOUBLE_EQ(reservoir_temperature(150.0, r.sw895, r.completion_t), r.want)
        << r.sw895 << " " << r.completion_t;
}

// pin - L x gradient within 90 % to 110 % of pin; the first segment after
// the reset (gradient 0) starts at pin.
TEST(HorwellSteps, FirstOutletEstimate) {
  const struct {
    double gradient, want;
  } rows[] = {{0.0, 1000.0},  {0.5, 950.0},  {0.99, 901.0}, {1.0, 900.0},
              {2.0, 900.0},   {-0.99, 1099.0}, {-1.0, 1100.0}, {-2.0, 1100.0}};
  for (const auto& r : rows)
    EXPECT_NEAR(first_outlet_estimate(1000.0, 100.0, r.gradient), r.want, 1e-9) << r.gradient;
}

TEST(HorwellSteps, InflowFluid) {
  const struct {
    int32_t inflow, second, march, want;
  } rows[] = {{3, 4, 5, 3}, {0, 4, 5, 4}, {0, 0, 5, 5}, {3, 0, 5, 3}};
  for (const auto& r : rows)
    EXPECT_EQ(inflow_fluid(r.inflow, r.second, r.march), r.want)
        << r.inflow << " " << r.second << " " << r.march;
}

// An unset tolerance is 1 psi; |e| at the tolerance converges.
TEST(HorwellSteps, ToleranceAndConvergence) {
  EXPECT_DOUBLE_EQ(coupling_tolerance(kUnset), 1.0);
  EXPECT_DOUBLE_EQ(coupling_tolerance(0.5), 0.5);
  EXPECT_DOUBLE_EQ(coupling_tolerance(2.0), 2.0);
  const struct {
    double e, tol;
    bool want;
  } rows[] = {{1.0, 1.0, true},   {-1.0, 1.0, true}, {1.01, 1.0, false},
              {-1.01, 1.0, false}, {0.0, 0.0, true},  {0.3, 0.5, true}};
  for (const auto& r : rows) EXPECT_EQ(coupling_converged(r.e, r.tol), r.want) << r.e << r.tol;
}

TEST(HorwellSteps, SegmentGradient) {
  EXPECT_NEAR(segment_gradient(1000.0, 990.0, 100.0), 0.1, 1e-12);
  EXPECT_NEAR(segment_gradient(1000.0, 1010.0, 50.0), -0.2, 1e-12);
  EXPECT_DOUBLE_EQ(segment_gradient(1000.0, 990.0, 0.0), 0.0);
}

// One update of the coupling from the state before it.
TEST(HorwellSteps, BracketsAndNextEstimate) {
  constexpr double lo0 = kNoBracketLow, hi0 = kNoBracketHigh;
  struct Row {
    const char* what;
    Coupling before;
    int i;
    double p_est, pout, e;
    bool ok;
    double p_next;
    Coupling after;
  };
  const std::vector<Row> rows = {
      // The previous error starts at 0: the first try counts one growth and
      // substitutes the result.
      {"first try", {lo0, hi0, 0.0, 0, false}, 1, 1000.0, 990.0, 10.0, true, 990.0,
       {lo0, 1000.0, 10.0, 1, false}},
      {"shrinking error", {lo0, 1000.0, 10.0, 1, false}, 2, 990.0, 985.0, 5.0, true, 985.0,
       {lo0, 990.0, 5.0, 1, false}},
      {"try 5 substitutes", {lo0, 1000.0, 10.0, 1, false}, 5, 1000.0, 995.0, 5.0, true, 995.0,
       {lo0, 1000.0, 5.0, 1, false}},
      {"try 6 averages", {lo0, 990.0, 5.0, 1, false}, 6, 985.0, 983.0, 2.0, true, 984.0,
       {lo0, 985.0, 2.0, 1, false}},
      // A second growth bisects between the brackets.
      {"second growth", {970.0, 990.0, 2.0, 1, false}, 3, 980.0, 984.0, -4.0, true, 985.0,
       {980.0, 990.0, -4.0, 2, true}},
      // ... and fails at once while a bracket is missing.
      {"no lower bracket", {lo0, 1000.0, 2.0, 1, false}, 3, 990.0, 985.0, 5.0, false, 990.0,
       {lo0, 990.0, 2.0, 2, true}},
      {"no upper bracket", {900.0, hi0, 2.0, 1, false}, 3, 950.0, 955.0, -5.0, false, 950.0,
       {950.0, hi0, 2.0, 2, true}},
      // Try 11 bisects whatever the errors did; try 10 does not.
      {"try 10 averages", {970.0, 990.0, 5.0, 1, false}, 10, 980.0, 979.0, 1.0, true, 979.5,
       {970.0, 980.0, 1.0, 1, false}},
      {"try 11 bisects", {970.0, 990.0, 5.0, 1, false}, 11, 980.0, 979.0, 1.0, true, 975.0,
       {970.0, 980.0, 1.0, 1, true}},
      // Once set, bisection stays.
      {"bisection stays", {970.0, 990.0, 5.0, 0, true}, 2, 980.0, 979.0, 1.0, true, 975.0,
       {970.0, 980.0, 1.0, 0, true}},
  };
  for (const Row& r : rows) {
    Coupling c = r.before;
    double p = r.p_est;
    EXPECT_EQ(next_estimate(c, r.i, p, r.pout, r.e), r.ok) << r.what;
    EXPECT_DOUBLE_EQ(p, r.p_next) << r.what;
    EXPECT_DOUBLE_EQ(c.lo, r.after.lo) << r.what;
    EXPECT_DOUBLE_EQ(c.hi, r.after.hi) << r.what;
    EXPECT_DOUBLE_EQ(c.e_prev, r.after.e_prev) << r.what;
    EXPECT_EQ(c.growth, r.after.growth) << r.what;
    EXPECT_EQ(c.bisect, r.after.bisect) << r.what;
  }
  EXPECT_EQ(kMaxTries, 20);
}

}  // namespace
