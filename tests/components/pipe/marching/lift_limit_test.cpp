// A march whose pressure runs out before the end of the line: it must end
// with the minimum-pressure termination (status -1 and its line), in the
// segment where the pressure is lost, not with a stream-manager refusal of a
// state below the pressure limit.
#include <string>

#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using march_test::SectorMarch;

class LiftLimit : public SectorMarch {
 protected:
  int32_t run_with_text(const double* outlet_pressure = nullptr) {
    pipe_eng::SectorOptional opt = options(outlet_pressure);
    text.attach(opt);
    return run_with(opt);
  }
  std::string message() const { return text.trimmed(); }
  march_test::ErrorText<160> text;
};

// The pressure the check reports is the segment's clamped outlet pressure,
// 0 psia.
constexpr const char* kLine =
    " **** Calculated pressure is too low ( 0 psia) in section   1  ******";

// The stored result is that of the segment in which the pressure ran out:
// its inlet lies before the point where the pressure reaches 0 and its
// outlet beyond it, its inlet pressure is the hand-worked one and its outlet
// pressure the clamped 0.
void expect_terminated_segment(const PIPE_SEGMENT_RESULTS& r, double p0, double gradient) {
  const double x_out = r.running_length, x_in = r.running_length - r.segmtl;
  const double x_zero = p0 / gradient;
  EXPECT_LT(x_in, x_zero);
  EXPECT_GT(x_out, x_zero);
  // Tolerance: the friction factor to 3 %, under 1 psi over 900 ft.
  EXPECT_NEAR(r.pin, p0 - gradient * x_in, 1.0);
  EXPECT_EQ(r.pout, 0.0);
}

// 50 lb/ft3 liquid at 10 lb/s up 1000 ft of 2.441 in tubing. By hand:
// elevation 50 / 144 = 0.3472 psi/ft; v = 10 / (50 x 0.0324987) = 6.154 ft/s,
// Re = 1488 x 50 x 6.154 x 0.20342 / 2 = 46,600, Colebrook f = 0.0214,
// friction f rho v2 / (2 gc D) / 144 = 0.0216 psi/ft; 0.3688 psi/ft in all.
// From 315 psia the pressure is gone 315 / 0.3688 = 854 ft up the well.
TEST_F(LiftLimit, AWellThatCannotLiftEndsAtThePressureLimit) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 10.0, 315.0, 100.0);
  ASSERT_EQ(run_with_text(), -1) << message();
  EXPECT_EQ(message(), kLine);
  expect_terminated_segment(last, 315.0, 0.3688);
}

// The same well with an energy balance (flowing temperature from the heat
// loss to a constant ambient): the balance is never asked for a state below
// the pressure limit, and the march ends the same way in the same segment.
TEST_F(LiftLimit, WithTheEnergyBalanceTheSameSegmentEndsTheMarch) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  for (int32_t option : {1, 2}) {
    SCOPED_TRACE(option);
    sector->methods.enthalpy_option = option;
    sector->point.given_u = 2.0;
    feed(fluid, 10.0, 315.0, 150.0);
    ASSERT_EQ(run_with_text(), -1) << message();
    EXPECT_EQ(message(), kLine);
    EXPECT_LT(last.running_length - last.segmtl, 854.0);
    EXPECT_GT(last.running_length, 854.0);
    EXPECT_EQ(last.pout, 0.0);
  }
}

// The mirror case, a backward march from a given outlet pressure: liquid
// flowing down 1000 ft, where the column gains 34.72 psi per 100 ft and
// friction takes 0.0216 psi/ft, so that towards the inlet the pressure falls
// by 0.3256 psi/ft. From 280 psia at the outlet it is gone 280 / 0.3256 =
// 860 ft up.
TEST_F(LiftLimit, ABackwardMarchEndsAtThePressureLimitToo) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, -1000.0}, 100.0);
  feed(fluid, 10.0, 1000.0, 100.0);
  const double p_out = 280.0;
  ASSERT_EQ(run_with_text(&p_out), -1) << message();
  EXPECT_EQ(message(), kLine);
  expect_terminated_segment(last, 280.0, 0.3256);
}

// Under the sub-step controller (full and half steps, or half mode) the
// march ends the same way in the same segment.
TEST_F(LiftLimit, UnderSubStepControlTheSameSegmentEndsTheMarch) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  for (const char* key : {"ON", "HALF"}) {
    SCOPED_TRACE(key);
    zwk::ftext::assign(sector->further.segment_control_key, key);
    sector->further.substep_tolerance = 1e-3;
    feed(fluid, 10.0, 315.0, 100.0);
    ASSERT_EQ(run_with_text(), -1) << message();
    EXPECT_EQ(message(), kLine);
    expect_terminated_segment(last, 315.0, 0.3688);
  }
}

// A well that can lift marches to the end: 400 psia leaves 400 - 368.8 =
// 31.2 psia at the top.
TEST_F(LiftLimit, AWellThatCanLiftIsNotStopped) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 10.0, 400.0, 100.0);
  ASSERT_EQ(run_with_text(), 0) << message();
  EXPECT_NEAR(outlet.pressure, 400.0 - 1000.0 * 0.3688, 1.0);
}

}  // namespace
