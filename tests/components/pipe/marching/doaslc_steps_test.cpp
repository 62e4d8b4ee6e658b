// The arithmetic rules of the step-doubling sub-step control, worked by
// hand: the smallest step, the step-doubling error, the outlet pressure
// hint, the reductions of a full step, the floor after a first half step,
// the share of a sub-step, the end of the segment and the next step.
#include <gtest/gtest.h>

#include <array>

#include "engines/components/pipe/marching/doaslc_steps.h"

namespace {

using namespace pipe_eng;

// min(L / 10, 0.5 ft, hydraulic diameter); a segment without length or
// diameter falls back to max(1e-6, 1e-6 |L|) so that reductions end.
TEST(SubStepRules, SmallestStep) {
  struct Case {
    double length, ehdft, want;
  };
  const std::array cases{
      Case{100.0, 0.5, 0.5},    // 0.5 ft binds (L / 10 = 10)
      Case{100.0, 0.3, 0.3},    // the diameter binds
      Case{3.0, 1.0, 0.3},      // L / 10 binds
      Case{5.0, 0.5, 0.5},      // all three equal
      Case{0.0, 0.5, 1e-6},     // no length
      Case{100.0, 0.0, 1e-4},   // no diameter: 1e-6 x 100
      Case{0.5, 0.0, 1e-6},     // 1e-6 x 0.5 is below 1e-6
      Case{-50.0, 0.5, 5e-5},   // a negative length: 1e-6 x 50
  };
  for (const Case& c : cases)
    EXPECT_NEAR(substep_min_length(c.length, c.ehdft), c.want, 1e-15)
        << "L " << c.length << " D " << c.ehdft;
}

// |x - y| / max(|x|, |y|, 1e-5) with x, y shifted by 1000 (pressures) or
// 500 (temperatures): 1000 and 990 psia give 10 / 2000 = 0.005 either way
// round; -1000 and -1000 + 1e-6 give x = 0, y = 1e-6: 1e-6 / 1e-5 = 0.1.
TEST(SubStepRules, StepDoublingError) {
  struct Case {
    double a, b, shift, want;
  };
  const std::array cases{
      Case{1000.0, 990.0, 1000.0, 0.005},
      Case{990.0, 1000.0, 1000.0, 0.005},
      Case{100.0, 100.0, 500.0, 0.0},
      Case{-1000.0, -1000.0, 1000.0, 0.0},
      Case{-1000.0, -1000.0 + 1e-6, 1000.0, 0.1},
      Case{100.0, 110.0, 500.0, 10.0 / 610.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(substep_relative_error(c.a, c.b, c.shift), c.want, 1e-9 * (1.0 + c.want))
        << c.a << " against " << c.b;
}

// pin + sense g step: 0.1 psi/ft over 50 ft from 1000 psia is 995 psia down
// a forward march (sense -1) and 1005 psia up a backward one. Without a
// gradient (at or below -1e30) there is no hint.
TEST(SubStepRules, OutletPressureHint) {
  struct Case {
    double gradient, sense, want;
  };
  const std::array cases{
      Case{0.1, -1.0, 995.0},
      Case{0.1, 1.0, 1005.0},
      Case{-0.05, -1.0, 1002.5},
      Case{0.0, -1.0, 1000.0},
      Case{-1.0e31, -1.0, kUnset},
      Case{-1.0e30, -1.0, kUnset},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(substep_pout_hint(c.gradient, 1000.0, c.sense, 50.0), c.want, 1e-9)
        << "gradient " << c.gradient << " sense " << c.sense;
}

// A full step that did not converge halves; one too long for the
// segment-length tolerance (ratio r > 1) becomes h / (1.1 r): 100 ft at
// r = 2 gives 100 / 2.2 = 45.4545 ft.
TEST(SubStepRules, ReductionsOfAFullStep) {
  EXPECT_DOUBLE_EQ(substep_after_failed_full_step(100.0), 50.0);
  EXPECT_NEAR(substep_after_long_full_step(100.0, 2.0), 45.454545454545, 1e-9);
  EXPECT_NEAR(substep_after_long_full_step(100.0, 1.0 + 1e-12), 100.0 / 1.1, 1e-9);
}

TEST(SubStepRules, FloorAfterTheFirstHalfStep) {
  struct Case {
    double p1;
    bool floor_off;
    double want;
  };
  const std::array cases{
      Case{10.0, false, 10.0}, Case{1e-9, false, 1e-9}, Case{0.0, false, 1.47},
      Case{-5.0, false, 1.47}, Case{-5.0, true, -5.0},  Case{0.0, true, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(half_step_pressure(c.p1, c.floor_off), c.want) << c.p1 << " " << c.floor_off;
}

TEST(SubStepRules, ShareOfTheSegment) {
  EXPECT_DOUBLE_EQ(substep_share(25.0, 100.0), 0.25);
  EXPECT_DOUBLE_EQ(substep_share(100.0, 100.0), 1.0);
  EXPECT_DOUBLE_EQ(substep_share(5.0, 0.0), 1.0);   // a segment without length
  EXPECT_DOUBLE_EQ(substep_share(5.0, -1.0), 1.0);
}

// Covered within 1e-9 max(1, L): 1e-7 ft of a 100 ft segment, 1e-9 ft of a
// 0.5 ft one.
TEST(SubStepRules, SegmentCovered) {
  struct Case {
    double covered, length;
    bool want;
  };
  const std::array cases{
      Case{100.0, 100.0, true},          Case{101.0, 100.0, true},
      Case{100.0 - 0.5e-7, 100.0, true}, Case{100.0 - 2e-7, 100.0, false},
      Case{99.0, 100.0, false},          Case{0.5 - 0.5e-9, 0.5, true},
      Case{0.5 - 2e-9, 0.5, false},      Case{0.0, 0.0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(segment_covered(c.covered, c.length), c.want) << c.covered << " of " << c.length;
}

// The proposed step, cut to end at the segment end when it would pass it.
TEST(SubStepRules, NextStepCutAtTheSegmentEnd) {
  struct Case {
    double covered, h_next, want_h;
    bool want_cut;
  };
  const std::array cases{
      Case{40.0, 50.0, 50.0, false},   // ends at 90
      Case{50.0, 50.0, 50.0, false},   // ends exactly at 100
      Case{60.0, 50.0, 40.0, true},    // would end at 110
      Case{99.0, 200.0, 1.0, true},
  };
  for (const Case& c : cases) {
    const NextSubStep n = next_substep(c.covered, c.h_next, 100.0);
    EXPECT_DOUBLE_EQ(n.h, c.want_h) << c.covered << " + " << c.h_next;
    EXPECT_EQ(n.cut, c.want_cut) << c.covered << " + " << c.h_next;
  }
}

}  // namespace
