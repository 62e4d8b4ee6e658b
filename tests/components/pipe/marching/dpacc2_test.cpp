// Acceleration pressure drop: closed forms of one evaluation, the backward
// direction, the skips, the floors and the limits.
#include <cmath>

#include "tests/components/pipe/marching/march_fixture.h"

namespace {

using march_test::MarchTest;
using pipe_eng::DPACC2;

constexpr double kC = 9266.112;

class Dpacc2Test : public MarchTest {
 protected:
  void SetUp() override {
    MarchTest::SetUp();
    NSFD_RESET_STREAM(&s);
    s.ptfrnl = 0.0;
    s.liquid_density = 50.0;
    s.mass_rate = 1.0;
    s.gas_density = 0.3;
    s.gas_specific_gravity = 0.69;
    s.gas_molecular_weight = 20.0;
    s.sonic_velocity = 1000.0;
    z.march.ratei = 1.0;
  }
  FLUID_STREAM s;
};

// Isothermal gas at 100 F: the gas density scales with pressure from the
// flash value at the average pressure, so rho1 = 0.3 x 100/95 and, at the
// first outlet estimate 2 x 95 - 100 = 90 psia, rho2 = 0.3 x 90/95; the
// drop is below 1 psi, so key "OFF" stops at that first evaluation.
TEST_F(Dpacc2Test, ForwardGasDropOfOneEvaluation) {
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  const double r1 = 0.3 * 100.0 / 95.0, r2 = 0.3 * 90.0 / 95.0;
  const double v1 = 1.0 / (0.05 * r1), v2 = 1.0 / (0.05 * r2);
  const double expected = 0.5 * (r1 + r2) * (v2 * v2 - v1 * v1) / kC;
  EXPECT_NEAR(expected, 0.030461, 1e-6);  // worked by hand
  EXPECT_NEAR(dpa, expected, 1e-12);
}

// A backward march starts at the low-pressure end: the mixture slows down
// along the march, and the drop in the flow direction is still positive.
TEST_F(Dpacc2Test, BackwardMarchGivesAPositiveDrop) {
  z.march.ratei = -1.0;
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 105.0, 0.05, dpa);
  const double r1 = 0.3 * 100.0 / 105.0, r2 = 0.3 * 110.0 / 105.0;
  const double v1 = 1.0 / (0.05 * r1), v2 = 1.0 / (0.05 * r2);
  const double expected = 0.5 * (r1 + r2) * (v1 * v1 - v2 * v2) / kC;
  EXPECT_GT(expected, 0.0);
  EXPECT_NEAR(dpa, expected, 1e-12);
  // The reversed flag alone counts the same.
  z.march.ratei = 1.0;
  z.seg.reversed = PIPE_TRUE;
  double dpa2 = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 105.0, 0.05, dpa2);
  EXPECT_DOUBLE_EQ(dpa2, dpa);
}

TEST_F(Dpacc2Test, AllLiquidGivesNoDrop) {
  s.ptfrnl = 1.0;
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  EXPECT_DOUBLE_EQ(dpa, 0.0);
}

// Above the sonic velocity the forward drop stays at the inlet pressure (the
// pressure checks then end the run); a backward march adds nothing.
TEST_F(Dpacc2Test, InletAboveSonicVelocity) {
  s.sonic_velocity = 10.0;
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  EXPECT_DOUBLE_EQ(dpa, 100.0);
  set_switch(806);
  dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  EXPECT_DOUBLE_EQ(dpa, 0.0);
  set_switch(806, false);
  z.march.ratei = -1.0;
  dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 105.0, 0.05, dpa);
  EXPECT_DOUBLE_EQ(dpa, 0.0);
}

TEST_F(Dpacc2Test, PressureFloors) {
  s.sonic_velocity = 1e-3;  // skip: the drop shows p1
  double dpa = 0.0;
  DPACC2(z, s, 0.0, 0.0, 1.0, 100.0, 100.0, 1.0, 0.05, dpa);
  EXPECT_DOUBLE_EQ(dpa, 1.47);
  set_switch(585);
  DPACC2(z, s, 0.0, 0.0, 1.0, 100.0, 100.0, 1.0, 0.05, dpa);
  EXPECT_DOUBLE_EQ(dpa, 14.7);
}

// With the pressure limits off p1 is at least 14.7 and the drop may not take
// the pressure below 14.7: p1 = 20 leaves at most 5.3.
TEST_F(Dpacc2Test, LimitsOffCapTheDrop) {
  pipe_eng::pipe_setup_state().settings.pressure_limits_off = PIPE_TRUE;
  s.sonic_velocity = 1e-3;
  double dpa = 0.0;
  DPACC2(z, s, 0.0, 0.0, 20.0, 100.0, 100.0, 18.0, 0.05, dpa);
  EXPECT_NEAR(dpa, 5.3, 1e-12);
}

TEST_F(Dpacc2Test, ZeroMassRateAndZeroGasDensityStayFinite) {
  s.mass_rate = 0.0;
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  EXPECT_DOUBLE_EQ(dpa, 0.0);
  s.mass_rate = 1.0;
  s.gas_density = 0.0;
  dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  EXPECT_TRUE(std::isfinite(dpa));
  s.ptfrnl = 0.5;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  EXPECT_TRUE(std::isfinite(dpa));
}

// With a sub-step key the iteration runs to the relative tolerance: the
// result is a fixed point of drop -> outlet estimate -> drop.
TEST_F(Dpacc2Test, SubStepKeyIteratesToAFixedPoint) {
  zwk::ftext::assign(z.ctl.key, "ON");
  z.ctl.substep_tolerance = 1e-6;
  s.mass_rate = 2.0;
  s.gas_density = 0.05;
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  const double r1 = 0.05 * 100.0 / 95.0;
  const double g = 100.0 - (10.0 + dpa);
  const double r2 = 0.05 * g / 95.0;
  const double v1 = 2.0 / (0.05 * r1), v2 = 2.0 / (0.05 * r2);
  const double again = 0.5 * (r1 + r2) * (v2 * v2 - v1 * v1) / kC;
  EXPECT_GT(dpa, 0.5);
  EXPECT_NEAR(dpa, again, 1e-4 * dpa);
}

// Gas in at 100 F and out at 140 F. The flash at the average state fixes
// Z = 144 pa M / (rho_G Tm 1545), Tm = (559.67 + 599.67) / 2 = 579.67 R, so
// that rho = rho_G (Tm / T)(p / pa): rho1 = 0.3 x (579.67 / 559.67)(100 /
// 95) = 0.327074 and, at the first outlet estimate 2 x 95 - 100 = 90 psia,
// rho2 = 0.3 x (579.67 / 599.67)(90 / 95) = 0.274732 lb/ft3; v1 = 1 / (0.05
// rho1) = 61.1482, v2 = 72.7983 ft/s; the drop (rho1 + rho2)/2 (v2^2 -
// v1^2) / 9266.112 = 0.0506747 psi, below 1 psi, so key "OFF" stops there.
// (The same gas at 100 F throughout gives 0.0304619: the temperatures
// swapped or ignored are seen.) Tolerance 1e-9 psi.
TEST_F(Dpacc2Test, ForwardDropWithTheGasWarmingAlongTheSegment) {
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 140.0, 95.0, 0.05, dpa);
  EXPECT_NEAR(dpa, 0.0506747051, 1e-9);
}

// A backward march with the sub-step key on, worked to its fixed point by
// hand: 2 lb/s of gas (rho_G 0.05 at the average 105 psia) from the march
// inlet at 100 psia and 140 F to an outlet at 100 F, friction and elevation
// 10 psi. Tm = 579.67 R; rho1 = 0.05 (579.67 / 599.67)(100 / 105) =
// 0.0460309, v1 = 868.982 ft/s. The outlet lies upstream at E = 100 + 10 +
// d, rho2 = 0.05 (579.67 / 559.67)(E / 105), and the drop in the flow
// direction d = (rho1 + rho2)/2 (v1^2 - v2^2) / 9266.112; by substitution to
// 1e-14: d = 1.2158732 psi, E = 111.21587 psia, v2 = 729.229 ft/s. Tolerance
// 1e-7 psi (the iteration stops at a relative change of 1e-9).
TEST_F(Dpacc2Test, BackwardSubStepIterationReachesItsFixedPoint) {
  z.march.ratei = -1.0;
  zwk::ftext::assign(z.ctl.key, "ON");
  z.ctl.substep_tolerance = 1e-9;
  s.mass_rate = 2.0;
  s.gas_density = 0.05;
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 140.0, 100.0, 105.0, 0.05, dpa);
  EXPECT_NEAR(dpa, 1.2158732034, 1e-7);
}

TEST_F(Dpacc2Test, Switch42StoresTheExtraPrintoutValues) {
  set_switch(42);
  double dpa = 0.0;
  DPACC2(z, s, 8.0, 2.0, 100.0, 100.0, 100.0, 95.0, 0.05, dpa);
  EXPECT_DOUBLE_EQ(z.extra.values[0], 100.0);
  EXPECT_DOUBLE_EQ(z.extra.values[1], 0.0);  // stopped at the first evaluation
  EXPECT_DOUBLE_EQ(z.extra.values[2], 8.0);
  EXPECT_DOUBLE_EQ(z.extra.values[3], 2.0);
  EXPECT_DOUBLE_EQ(z.extra.values[7], dpa);
  EXPECT_NEAR(z.extra.values[8], 100.0 - 10.0 - dpa, 1e-12);
}

}  // namespace
