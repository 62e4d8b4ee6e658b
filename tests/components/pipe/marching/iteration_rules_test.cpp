// The rules of the two iterations of a segment, worked by hand: the damped
// update of the segment solve's outlet pressure estimate and the verdict
// of the sub-step control on a trial step.
#include <gtest/gtest.h>

#include "engines/components/pipe/marching/march.h"

namespace {

using namespace pipe_eng;

// Pressure errors +5, -3, +2, +1, -0.5 psi in iterations 1 to 5: the weight
// stays 0 for the first two, then +1 (sign changed), -0.2 (same sign), +1:
// 0, 0, 1, 0.8, 1.8.
TEST(SegmentSolveRules, DampingWeightCountsSignChangesFromTheThirdIteration) {
  const double e[] = {5.0, -3.0, 2.0, 1.0, -0.5};
  const double want[] = {0.0, 0.0, 1.0, 0.8, 1.8};
  double s = 0.0, previous = 0.0;
  for (int k = 1; k <= 5; ++k) {
    s = damping_weight(s, k, e[k - 1], previous);
    previous = e[k - 1];
    EXPECT_NEAR(s, want[k - 1], 1e-12) << "iteration " << k;
  }
}

// Estimate 100, result 90 psia: s = 0 substitutes (90); s = 0.8 blends
// 0.8 x 100 + 0.2 x 90 = 98; s = -0.4 extrapolates -40 + 1.4 x 90 = 86;
// s = 1 averages 95; s = 3 weights 3 : 1, (300 + 90) / 4 = 97.5. A blend
// below 0.01 psia is floored there unless the pressure limits are off.
TEST(SegmentSolveRules, DampedEstimateByWeight) {
  const struct {
    double s, poute, pout, want;
  } rows[] = {{0.0, 100.0, 90.0, 90.0},  {0.8, 100.0, 90.0, 98.0}, {-0.4, 100.0, 90.0, 86.0},
              {1.0, 100.0, 90.0, 95.0},  {3.0, 100.0, 90.0, 97.5}, {-0.5, 10.0, 2.0, 0.01}};
  for (const auto& r : rows)
    EXPECT_NEAR(damped_estimate(r.s, r.poute, r.pout, false), r.want, 1e-12) << "s " << r.s;
  EXPECT_NEAR(damped_estimate(-0.5, 10.0, 2.0, true), -2.0, 1e-12);
}

// Tolerance 1e-3, a trial of 100 ft, h_min 0.5 ft. Growth of a first try
// with err < 0.667 tol and ratio < 0.667: min(2 tol / (3 err), cap, 1 /
// ratio); err = 0.1 tol gives 2 / 0.3 = 6.667.
TEST(SubStepRules, VerdictOnATrialStep) {
  const double tol = 1e-3;
  const struct {
    const char* what;
    double err, ratio, h;
    bool first, cut;
    double cap;
    char mark;
    double h_next;
  } rows[] = {
      {"cap 4 binds", 1e-4, 0.2, 100.0, true, false, 4.0, '+', 400.0},
      {"1/ratio binds", 1e-4, 0.2, 100.0, true, false, 10.0, '+', 500.0},
      {"1/ratio 2", 1e-4, 0.5, 100.0, true, false, 10.0, '+', 200.0},
      {"error binds", 1e-4, 0.0, 100.0, true, false, 10.0, '+', 100.0 * 2.0 / 0.3},
      {"no error: the cap", 0.0, 0.0, 100.0, true, false, 4.0, '+', 400.0},
      {"cut: no growth", 1e-4, 0.2, 100.0, true, true, 4.0, '+', 100.0},
      {"ratio too high", 5e-4, 0.7, 100.0, true, false, 4.0, '=', 100.0},
      {"not the first try", 1e-4, 0.2, 100.0, false, false, 4.0, '=', 100.0},
      {"err = 0.667 tol", 0.667 * tol, 0.2, 100.0, true, false, 4.0, '=', 100.0},
      {"err = tol", 1e-3, 0.2, 100.0, true, false, 4.0, '=', 100.0},
      {"too large", 2e-3, 0.2, 100.0, true, false, 4.0, '-', 100.0},
      {"cannot halve", 2e-3, 0.2, 0.8, true, false, 4.0, '%', 0.8},
  };
  for (const auto& r : rows) {
    const SubStepVerdict v = substep_verdict(r.err, tol, r.ratio, r.h, 0.5, r.first, r.cut, r.cap);
    EXPECT_EQ(v.mark, r.mark) << r.what;
    if (r.mark != '-') {
      EXPECT_NEAR(v.h_next, r.h_next, 1e-9 * r.h_next) << r.what;
    }
  }
}

// Half mode, segment of 100 ft: ratio 0.3 doubles a 50 ft step; ratio 0.8
// gives 50 / (0.99 x 0.8) = 63.1313 ft; a step that was the whole segment
// proposes itself.
TEST(SubStepRules, HalfModeNextStep) {
  EXPECT_DOUBLE_EQ(half_mode_next_step(50.0, 100.0, 0.3), 100.0);
  EXPECT_NEAR(half_mode_next_step(50.0, 100.0, 0.8), 63.1313131, 1e-6);
  EXPECT_DOUBLE_EQ(half_mode_next_step(100.0, 100.0, 0.3), 100.0);
}

}  // namespace
