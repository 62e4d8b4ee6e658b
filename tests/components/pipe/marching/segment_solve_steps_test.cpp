// The rules inside the segment solve, each worked by hand from its written
// rule: the march mode, the iteration limits, the pressure floor, the errors
// of an iteration, the convergence test and the secant and regula-falsi
// updates of the outlet pressure estimate.
#include <gtest/gtest.h>

#include <string>

#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/segment_solve_steps.h"

namespace {

using namespace pipe_eng::segment_solve;

constexpr double kUnset = -1.0e31;

// The mode is its 8 characters, blank padded, compared exactly.
TEST(SegmentSolveSteps, MarchModeByItsEightCharacters) {
  const struct {
    std::string text;
    MarchMode want;
  } rows[] = {
      {"PQT     ", MarchMode::PQT},     {"PQt     ", MarchMode::PQt},
      {"Pqt     ", MarchMode::PQt},     {"pqT     ", MarchMode::pqT},
      {"pQT     ", MarchMode::pqT},     {"pqt     ", MarchMode::unknown},
      {"PQT", MarchMode::unknown},      {"PXT     ", MarchMode::unknown},
      {"PQT    x", MarchMode::unknown}, {"        ", MarchMode::unknown},
  };
  for (const auto& r : rows) EXPECT_EQ(march_mode(r.text), r.want) << "'" << r.text << "'";
}

// supp(62): its integer part when above 0, 20 at 0 or less and for the
// out-of-range 1e6.
TEST(SegmentSolveSteps, IterationLimit) {
  const struct {
    double supp62;
    int want;
  } rows[] = {{20.0, 20}, {0.0, 20},   {-5.0, 20},        {7.9, 7},
              {1.0, 1},   {52.0, 52}, {999999.0, 999999}, {1.0e6, 20}};
  for (const auto& r : rows) EXPECT_EQ(iteration_limit(r.supp62), r.want) << r.supp62;
}

// max(2, |supp(27)|), the parameter held within +-1e6.
TEST(SegmentSolveSteps, FirstConvergenceTest) {
  const struct {
    double supp27;
    int want;
  } rows[] = {{0.0, 2},  {1.0, 2},  {2.0, 2},         {2.9, 2},         {5.0, 5},
              {-5.0, 5}, {5.7, 5},  {1.0e9, 1000000}, {-1.0e9, 1000000}};
  for (const auto& r : rows) EXPECT_EQ(first_convergence_test(r.supp27), r.want) << r.supp27;
}

// supp(62) to the nearest integer, at most the table's 52 rows.
TEST(SegmentSolveSteps, HistoryDumpRows) {
  const struct {
    double supp62;
    int want;
  } rows[] = {{20.0, 20}, {20.4, 20}, {20.5, 21}, {52.0, 52}, {53.0, 52}, {1.0e9, 52}, {0.0, 0}};
  for (const auto& r : rows) EXPECT_EQ(history_dump_rows(r.supp62), r.want) << r.supp62;
  EXPECT_LE(history_dump_rows(-3.0), 0);
}

// Floor 0 without switch 365; with switch 365 and 120 a result below 7.35
// psia becomes min(7.35, pin / 2); nothing when the limits are off.
TEST(SegmentSolveSteps, OutletPressureFloor) {
  const struct {
    double pout, pin;
    bool limits_off, sw365, sw120;
    double want;
  } rows[] = {
      {-3.0, 100.0, false, false, false, 0.0},   // raised to 0
      {-3.0, 100.0, true, false, false, -3.0},   // limits off
      {5.0, 100.0, false, false, false, 5.0},    // above the floor
      {5.0, 100.0, false, false, true, 5.0},     // switch 120 alone: floor 0
      {-3.0, 100.0, false, true, false, -3.0},   // switch 365 alone: no floor
      {5.0, 100.0, false, true, true, 7.35},     // min(7.35, 50)
      {5.0, 10.0, false, true, true, 5.0},       // min(7.35, 5)
      {7.34, 10.0, false, true, true, 5.0},      // just below 7.35
      {7.35, 10.0, false, true, true, 7.35},     // at 7.35: kept
      {5.0, 100.0, true, true, true, 5.0},       // limits off
  };
  for (const auto& r : rows)
    EXPECT_DOUBLE_EQ(floored_outlet_pressure(r.pout, r.pin, r.limits_off, r.sw365, r.sw120),
                     r.want)
        << r.pout << " " << r.pin << " " << r.limits_off << r.sw365 << r.sw120;
}

// Result 90 on estimate 100 psia, 150 F after 140 F, 20 after 19.5 Btu/lb:
// e = -10, r_p = -10 / 100, r_t = 10 / 609.67. Below the floors the
// divisors are 1e-6 psia and 1 degR.
TEST(SegmentSolveSteps, IterationErrors) {
  const IterationErrors a = iteration_errors(90.0, 100.0, 150.0, 140.0, 20.0, 19.5);
  EXPECT_DOUBLE_EQ(a.e, -10.0);
  EXPECT_DOUBLE_EQ(a.dt, 10.0);
  EXPECT_DOUBLE_EQ(a.dh, 0.5);
  EXPECT_NEAR(a.r_p, -0.1, 1e-15);
  EXPECT_NEAR(a.r_t, 10.0 / 609.67, 1e-15);

  // The outlet above the estimate divides by the outlet: 10 / 110.
  EXPECT_NEAR(iteration_errors(110.0, 100.0, 150.0, 150.0, 0.0, 0.0).r_p, 10.0 / 110.0, 1e-15);

  const IterationErrors b = iteration_errors(-1.0, -2.0, -500.0, -600.0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(b.e, 1.0);
  EXPECT_NEAR(b.r_p, 1.0e6, 1e-6);
  EXPECT_NEAR(b.r_t, 100.0, 1e-12);

  const IterationErrors c = iteration_errors(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(c.e, 0.0);
  EXPECT_EQ(c.r_p, 0.0);
  EXPECT_EQ(c.r_t, 0.0);
}

ConvergenceLimits limits(double supp27, bool off, bool with_enthalpy, double substep) {
  ConvergenceLimits l;
  l.supp27 = supp27;
  l.absolute = 0.1;
  l.relative = 0.0003;
  l.substep_tolerance = substep;
  l.control_off = off;
  l.with_enthalpy = with_enthalpy;
  return l;
}

IterationErrors errors(double e, double r_p, double dt = 0.0, double dh = 0.0, double r_t = 0.0) {
  IterationErrors x;
  x.e = e;
  x.r_p = r_p;
  x.dt = dt;
  x.dh = dh;
  x.r_t = r_t;
  return x;
}

// Absolute tolerance 0.1 psi, relative 0.0003. The absolute test applies
// with the key "OFF" only; the relative one with another key only when |r_p|
// is below the sub-step tolerance. supp(27) > 0 adds |dt| < 0.1 (and |dh| <
// 0.1 with the enthalpy flag) to the absolute test and |r_t| < 0.0003 to the
// relative one.
TEST(SegmentSolveSteps, ConvergenceTest) {
  const struct {
    const char* name;
    IterationErrors err;
    ConvergenceLimits lim;
    bool want;
  } rows[] = {
      {"abs below", errors(0.09, 0.001), limits(0.0, true, false, 0.0), true},
      {"abs below, negative", errors(-0.09, -0.001), limits(0.0, true, false, 0.0), true},
      {"abs at the limit", errors(0.1, 0.001), limits(0.0, true, false, 0.0), false},
      {"abs above", errors(0.11, 0.001), limits(0.0, true, false, 0.0), false},
      {"rel below", errors(0.11, 0.0002), limits(0.0, true, false, 0.0), true},
      {"rel at the limit", errors(0.11, 0.0003), limits(0.0, true, false, 0.0), false},
      {"supp27: dt too large, rel fails", errors(0.05, 0.001, 0.2), limits(5.0, true, false, 0.0),
       false},
      {"supp27: dt small", errors(0.05, 0.001, 0.05), limits(5.0, true, false, 0.0), true},
      {"supp27: dt large ignored at supp27 0", errors(0.05, 0.001, 5.0),
       limits(0.0, true, false, 0.0), true},
      {"supp27: dh large, enthalpy flag", errors(0.05, 0.001, 0.05, 0.5),
       limits(5.0, true, true, 0.0), false},
      {"supp27: dh large, no enthalpy flag", errors(0.05, 0.001, 0.05, 0.5),
       limits(5.0, true, false, 0.0), true},
      {"supp27: rel with r_t at the limit", errors(1.0, 0.0001, 1.0, 0.0, 0.0003),
       limits(5.0, true, false, 0.0), false},
      {"supp27: rel with r_t below", errors(1.0, 0.0001, 1.0, 0.0, 0.00029),
       limits(5.0, true, false, 0.0), true},
      {"key not OFF: no abs test", errors(0.05, 0.001), limits(0.0, false, false, 0.01), false},
      {"key not OFF: rel under the sub-step tolerance", errors(0.05, 0.0001),
       limits(0.0, false, false, 0.01), true},
      {"key not OFF: r_p at the sub-step tolerance", errors(0.05, 0.0001),
       limits(0.0, false, false, 0.0001), false},
  };
  for (const auto& r : rows) EXPECT_EQ(iteration_settled(r.err, r.lim), r.want) << r.name;
}

// An estimate above its result is hi, one below it lo, an exact one neither.
TEST(SegmentSolveSteps, BracketsAndRegulaFalsi) {
  Brackets b;
  EXPECT_EQ(b.hi_est, kUnset);
  EXPECT_EQ(b.lo_est, kUnset);
  EXPECT_FALSE(regula_falsi_applies(b));
  update_brackets(b, 100.0, 90.0, -10.0);
  EXPECT_EQ(b.hi_est, 100.0);
  EXPECT_EQ(b.hi_err, -10.0);
  EXPECT_EQ(b.lo_est, kUnset);
  EXPECT_FALSE(regula_falsi_applies(b));  // lo still unset
  update_brackets(b, 80.0, 90.0, 10.0);
  EXPECT_EQ(b.lo_est, 80.0);
  EXPECT_EQ(b.lo_err, 10.0);
  EXPECT_EQ(b.hi_est, 100.0);
  update_brackets(b, 90.0, 90.0, 0.0);  // exact: both kept
  EXPECT_EQ(b.hi_est, 100.0);
  EXPECT_EQ(b.lo_est, 80.0);
  ASSERT_TRUE(regula_falsi_applies(b));
  // The error's zero between (-10, 100) and (10, 80): 90.
  EXPECT_NEAR(regula_falsi_estimate(b), 90.0, 1e-12);
  // Between (-30, 100) and (10, 80): 100 - 20 x 30 / 40 = 85.
  b.hi_err = -30.0;
  EXPECT_NEAR(regula_falsi_estimate(b), 85.0, 1e-12);
  // Equal errors: the mean of the estimates.
  b.hi_err = b.lo_err = 5.0;
  EXPECT_NEAR(regula_falsi_estimate(b), 90.0, 1e-12);

  // Both set but their sum not above 0.
  Brackets c;
  c.hi_est = -50.0;
  c.lo_est = 40.0;
  EXPECT_FALSE(regula_falsi_applies(c));
  c.hi_est = c.lo_est = 0.0;
  EXPECT_FALSE(regula_falsi_applies(c));
}

// The residual g = estimate - result through (100, 100 - 90 = 10) and (80,
// 80 - 85 = -5): its zero at 100 - 10 x 20 / 15 = 86.667, inside [45, 180].
// Equal residuals take the result; the zero is held within [pout / 2, 2 pout].
TEST(SegmentSolveSteps, SecantEstimate) {
  const struct {
    double poute, pout, previous_estimate, previous_pout, want;
  } rows[] = {
      {100.0, 90.0, 80.0, 85.0, 100.0 - 10.0 * 20.0 / 15.0},
      {100.0, 90.0, 80.0, 70.0, 90.0},    // both residuals 10
      {100.0, 40.0, 110.0, 48.0, 20.0},   // zero at -200: held at pout / 2
      {100.0, 40.0, 110.0, 51.0, 80.0},   // zero at 700: held at 2 pout
  };
  for (const auto& r : rows)
    EXPECT_NEAR(secant_estimate(r.poute, r.pout, r.previous_estimate, r.previous_pout), r.want,
                1e-9)
        << r.poute << " " << r.pout << " " << r.previous_estimate << " " << r.previous_pout;
}

// pin and whichever of the average, estimate and outlet pressures are set
// (above -1e31).
TEST(SegmentSolveSteps, LowestSetPressure) {
  const struct {
    double pin, pave, poute, pout, want;
  } rows[] = {
      {100.0, 90.0, 95.0, 80.0, 80.0},     {100.0, kUnset, kUnset, kUnset, 100.0},
      {100.0, 120.0, kUnset, 110.0, 100.0}, {100.0, kUnset, 50.0, kUnset, 50.0},
      {100.0, -5.0, 50.0, 60.0, -5.0},     {100.0, -0.99e31, kUnset, kUnset, -0.99e31},
  };
  for (const auto& r : rows)
    EXPECT_EQ(lowest_set_pressure(r.pin, r.pave, r.poute, r.pout), r.want) << r.pin;
}

}  // namespace
