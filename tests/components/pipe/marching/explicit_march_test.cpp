// The explicit gradient march (switch 129) against hand-worked lengths and
// against the iterative march of the same sections.
#include <cmath>

#include "engines/components/pipe/marching/well_models.h"
#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using march_test::SectorMarch;
namespace em = pipe_eng::explicit_march;

TEST(ExplicitStep, EachLimitAndTheRemainingLengthBoundTheStep) {
  em::Limits lim;
  lim.pressure = 10.0;
  lim.temperature = 2.0;
  lim.enthalpy = 1.0e31;
  lim.length = 500.0;
  em::Gradients gr{0.4, 0.01, 0.005};
  // 10 / 0.4 = 25 ft against 2 / 0.01 = 200 ft.
  EXPECT_DOUBLE_EQ(em::step_length(lim, gr, 1000.0), 25.0);
  EXPECT_DOUBLE_EQ(em::step_length(lim, gr, 12.0), 12.0);
  // Zero gradients: the 1e-10 floor leaves the length limit.
  em::Gradients flat{0.0, 0.0, 0.0};
  EXPECT_DOUBLE_EQ(em::step_length(lim, flat, 1000.0), 500.0);
}

class ExplicitMarch : public SectorMarch {
 protected:
  int32_t run_explicit(double max_dp) {
    pipe_eng::sector_extra_ensure(*sector).maximum_pressure_change = max_dp;
    set_switch(129);
    const int32_t st = run();
    set_switch(129, false);
    return st;
  }
};

// An incompressible liquid up 1000 ft: the gradient is constant, so the
// explicit march must give the iterative march's outlet (within the
// iterative march's own 0.1 psi pressure tolerance), and its segments are
// the 1 ft first step and then steps of max_dp / gradient.
TEST_F(ExplicitMarch, ConstantGradientLiquidWell) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double iterative = outlet.pressure;
  const double gradient = (2000.0 - iterative) / 1000.0;
  ASSERT_EQ(run_explicit(20.0), 0);
  EXPECT_NEAR(outlet.pressure, iterative, 0.1);
  // 1 ft, then ceil(999 / (20 / gradient)) steps.
  const int32_t expected = 1 + static_cast<int32_t>(std::ceil(999.0 / (20.0 / gradient)));
  EXPECT_EQ(last.segment_number, expected);
}

// A change limit of 0 is no limit: the maximum segment length (100 ft)
// sets the steps after the first.
TEST_F(ExplicitMarch, ZeroLimitIsNoLimit) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run_explicit(0.0), 0);
  EXPECT_EQ(last.segment_number, 11);  // 1 ft + 10 steps of at most 100 ft
}

// An isothermal gas along 20000 ft of level line: the gradient grows as the
// pressure falls. With 2 psi per segment and the gradient taken at each
// segment's mean state the explicit march is a midpoint rule, good to far
// better than the iterative march's 0.1 psi per segment tolerance summed
// over its 200 segments; 1 psi holds both.
TEST_F(ExplicitMarch, GasLineAgreesWithTheIterativeMarch) {
  const int32_t fluid = march_test::const_gas_with_liquid(1e9, 0.65);
  nodes({0.0, 20000.0}, {0.0, 0.0}, 60.0);
  feed(fluid, 1.0, 1000.0, 60.0);
  ASSERT_EQ(run(), 0);
  const double iterative = outlet.pressure;
  ASSERT_GT(1000.0 - iterative, 40.0);
  ASSERT_EQ(run_explicit(2.0), 0);
  EXPECT_NEAR(outlet.pressure, iterative, 1.0);
}

// The gradients the explicit march steps with belong to one sector
// calculation: a second calculation of the same sector starts again with the
// 1 ft first step and gives the same segments and outlet.
TEST_F(ExplicitMarch, SecondCalculationStartsWithTheFirstStepAgain) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run_explicit(20.0), 0);
  const int32_t segments = last.segment_number;
  const double p_out = outlet.pressure;
  ASSERT_EQ(run_explicit(20.0), 0);
  EXPECT_EQ(last.segment_number, segments);
  EXPECT_EQ(outlet.pressure, p_out);
}

// A section shorter than the first step is one segment.
TEST_F(ExplicitMarch, ShortSectionIsOneSegment) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.6}, {0.0, 0.0}, 100.0);
  feed(fluid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run_explicit(20.0), 0);
  EXPECT_EQ(last.segment_number, 1);
}

// Change limits so small that the section needs more records than the
// bound: an error with a message, not millions of records.
TEST_F(ExplicitMarch, SegmentCountIsBounded) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 10.0, 2000.0, 100.0);
  EXPECT_GT(run_explicit(1e-4), 0);
}

}  // namespace
