// The Cullender-Smith integration against its closed forms, the round trip
// down and up a well, and its guards.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/marching/well_models.h"
#include "engines/components/pipe/model/setup_state.h"
#include "platform/morrikan15/morrikan15.h"
#include "tests/components/pipe/colebrook_reference.h"

namespace {

using namespace pipe_eng;
namespace cs = pipe_eng::cullender_smith;

constexpr double kZ = 0.9;
constexpr double kMu = 0.015;  // cP
constexpr double kF = 0.02;    // a fixed friction factor

const cs::GasPvt kConstantPvt = [](double, double, double, double& z, double& mu) {
  z = kZ;
  mu = kMu;
  return true;
};
const cs::Friction kConstantFriction = [](double, double) { return kF; };

// Flowing along a level line: I = p / (T Z F2) is linear in p, so each
// trapezoid is exact and int I dp = (p1^2 - p2^2) / (2 T Z F2) = 18.75 g L
// gives p2 = sqrt(p1^2 - 37.5 g L T Z F2).
TEST(CullenderSmith, FrictionOnlyIsExactForConstantProperties) {
  const cs::Well w{5.0, 0.65, 2.992, 0.0006, 8000.0, 0.0};
  const double t = 100.0, tr = t + 460.0;
  const double f2 = 0.667 * kF * w.q * w.q / std::pow(w.d, 5);
  const double p1 = 2000.0;
  const double expected = std::sqrt(p1 * p1 - 37.5 * w.g * w.L * tr * kZ * f2);
  const cs::Result r = cs::integrate(w, p1, t, t, false, kConstantPvt, kConstantFriction);
  // The iteration stops within 0.01 psi of its fixed point.
  EXPECT_NEAR(r.p, expected, 0.02);
  EXPECT_TRUE(r.converged);
  const cs::Result up = cs::integrate(w, expected, t, t, true, kConstantPvt, kConstantFriction);
  EXPECT_NEAR(up.p, p1, 0.02);
}

// Without flow I = 1000 L T Z / (p H): int I dp = 18.75 g L gives
// p2 = p1 exp(0.01875 g H / (T Z)). Over one half, with a = 0.01875 g H /
// (2 T Z) and r = p_end / p_start, the trapezoid reads
// (r - 1)(1 + 1/r) / 2 = sinh(ln r) = a, so the method's own answer is
// p1 exp(2 asinh a): checked to the 0.01 psi settling of the iteration, and
// the barometric form to the trapezoid's bias 2 (a - asinh a) ~ a^3 / 3.
TEST(CullenderSmith, StaticColumnFollowsTheBarometricForm) {
  for (double temperature : {150.0, 0.0, -40.0}) {
    const cs::Well w{0.0, 0.65, 2.992, 0.0006, 10000.0, 10000.0};
    const double tr = temperature + 460.0;
    const double p1 = 2000.0;
    const double a = 0.01875 * w.g * w.H / (2.0 * tr * kZ);
    const double barometric = p1 * std::exp(2.0 * a);
    const double trapezoid = p1 * std::exp(2.0 * std::asinh(a));
    const cs::Result r =
        cs::integrate(w, p1, temperature, temperature, true, kConstantPvt, kConstantFriction);
    EXPECT_NEAR(r.p, trapezoid, 0.02) << temperature << " degF";
    EXPECT_NEAR(r.p, barometric, 1.1 * barometric * a * a * a / 3.0) << temperature << " degF";
  }
}

TEST(CullenderSmith, InvalidInputGivesNoPressure) {
  const cs::Well w{5.0, 0.65, 2.992, 0.0006, 8000.0, 8000.0};
  auto run = [&](const cs::Well& well, double p, double tg, double tf) {
    return cs::integrate(well, p, tg, tf, false, kConstantPvt, kConstantFriction).p;
  };
  EXPECT_EQ(run(w, 0.0, 100.0, 100.0), -1e31);
  EXPECT_EQ(run(w, 2000.0, 100.0, -460.0), -1e31);
  EXPECT_EQ(run(w, 2000.0, -470.0, 100.0), -1e31);
  cs::Well no_gravity = w;
  no_gravity.g = 0.0;
  EXPECT_EQ(run(no_gravity, 2000.0, 100.0, 100.0), -1e31);
  cs::Well no_bore = w;
  no_bore.d = 0.0;
  EXPECT_EQ(run(no_bore, 2000.0, 100.0, 100.0), -1e31);
  // No length, no change.
  cs::Well no_length = w;
  no_length.L = 0.0;
  no_length.H = 0.0;
  EXPECT_EQ(run(no_length, 2000.0, 100.0, 100.0), 2000.0);
  // Unknown properties are no pressure, never a number made of them.
  const cs::GasPvt failing = [](double, double, double, double&, double&) { return false; };
  EXPECT_EQ(cs::integrate(w, 2000.0, 100.0, 100.0, false, failing, kConstantFriction).p, -1e31);
}

TEST(CullenderSmith, FallingIntegrationStopsAtTheFirstNegativePressure) {
  // 100 MMscf/d through 1 in tubing from 500 psia cannot reach the top.
  const cs::Well w{100.0, 0.65, 1.0, 0.0006, 10000.0, 10000.0};
  const cs::Result r = cs::integrate(w, 500.0, 100.0, 100.0, false, kConstantPvt,
                                     kConstantFriction);
  EXPECT_LE(r.p, 0.0);
  EXPECT_GT(r.p, -1e30);
}

// The friction factor is the method's own: Colebrook at the gas Reynolds
// number Re = 20011 g q / (mu d) and e / d. 0.65 gravity, 5 MMscf/d, 2.441
// in bore, 0.0006 in roughness, level line of 8000 ft at 100 degF, constant
// Z 0.9 and mu 0.015 cP: Re = 20011 x 0.65 x 5 / (0.015 x 2.441) =
// 1776205.1, e / d = 2.45800901e-4, f = 0.014816600, F2 = 0.667 f q^2 / d^5
// = 0.0028508575, p2 = sqrt(2000^2 - 37.5 g L T Z F2) = 1928.6829 psia.
// Tolerance 0.02 psi: each half settles within 0.01 psi of its fixed point.
// Re without g gives 1929.49, e in place of e / d 1914.69, d in ft 1930.88.
TEST(CullenderSmith, GasReynoldsNumberReachesTheFrictionRule) {
  const cs::Well w{5.0, 0.65, 2.441, 0.0006, 8000.0, 0.0};
  std::vector<std::pair<double, double>> seen;
  const cs::Friction colebrook = [&seen](double re, double rel) {
    seen.emplace_back(re, rel);
    return pipe_test::colebrook(re, rel);
  };
  const cs::Result r = cs::integrate(w, 2000.0, 100.0, 100.0, false, kConstantPvt, colebrook);
  EXPECT_NEAR(r.p, 1928.6829, 0.02);
  ASSERT_FALSE(seen.empty());
  for (const auto& [re, rel] : seen) {
    EXPECT_NEAR(re, 1776205.1, 0.1);
    EXPECT_NEAR(rel, 2.45800901e-4, 1e-12);
  }
  // The engine's Moody rule in its place gives the same outlet.
  PIPE_MAIN_CONTEXT z;
  const cs::Friction moody = [&z](double re, double rel) {
    double f = 0.0;
    MOODY(z, re, rel, f);
    return f;
  };
  EXPECT_NEAR(cs::integrate(w, 2000.0, 100.0, 100.0, false, kConstantPvt, moody).p, 1928.6829,
              0.02);
}

class CullenderSmithBlackOil : public ::testing::Test {
 protected:
  void SetUp() override { pipe_setup_state_reset(); }
  void TearDown() override { pipe_setup_state_reset(); }
  PIPE_MAIN_CONTEXT z;
};

// Down from the bottom at 240 degF to the top at 80 degF, then up from the
// top with the same two temperatures in the same argument places: back to
// the start within a few hundredths of a psi (each half settles to 0.01).
TEST_F(CullenderSmithBlackOil, FallingThenRisingReturnsToTheStart) {
  const double p0 = 3000.0, q = 5.0, g = 0.65, t_top = 80.0, t_bottom = 240.0;
  const double d = 2.992, L = 10000.0, H = 10000.0, e = 0.0006;
  const double top = CULSMTHGASCORR_Q(z, p0, q, g, t_top, t_bottom, d, L, H, e);
  ASSERT_GT(top, 0.0);
  ASSERT_LT(top, p0);
  const double back = CULSMTHGASCORR(z, top, q, g, t_top, t_bottom, d, L, H, e);
  EXPECT_NEAR(back, p0, 0.05);
}

// The entry point integrates with the black-oil manager's gas (Z at degF,
// density 2.7 p g / (Z T), viscosity at degR) and the Moody factor at e /
// d: the same integration with those properties called here and the
// reference Colebrook agrees to 1e-6 psi (the Colebrook forms agree to
// 1e-10). The roughness in inches over a bore in ft (e / d twelve times too
// large) moves it by psi.
TEST_F(CullenderSmithBlackOil, EntryPointTakesTheBlackOilGasAndTheMoodyFactor) {
  const cs::GasPvt pvt = [](double g, double p, double t_rankine, double& zf, double& mu) {
    const double t_f = t_rankine - 460.0;
    BO8_GASZ(&g, &t_f, &p, &zf);
    const double rho = 2.7 * p * g / (zf * t_rankine);
    const double one = 1.0;
    BO8_GASVIS(&g, &t_rankine, &rho, &one, &mu);
    return zf > 0.0 && mu > 0.0;
  };
  const cs::Friction colebrook = [](double re, double rel) { return pipe_test::colebrook(re, rel); };
  const cs::Well w{5.0, 0.65, 2.441, 0.0006, 8000.0, 6000.0};
  const double expected = cs::integrate(w, 3000.0, 220.0, 90.0, false, pvt, colebrook).p;
  ASSERT_GT(expected, 0.0);
  ASSERT_LT(expected, 3000.0);
  EXPECT_NEAR(CULSMTHGASCORR_Q(z, 3000.0, 5.0, 0.65, 90.0, 220.0, 2.441, 8000.0, 6000.0, 0.0006),
              expected, 1e-6);
}

// A cold well: a far end at 0 degF or below is a valid temperature.
TEST_F(CullenderSmithBlackOil, AcceptsTemperaturesAtAndBelowZeroFahrenheit) {
  const double top = CULSMTHGASCORR_Q(z, 1500.0, 1.0, 0.65, -10.0, 0.0, 2.992, 3000.0, 3000.0,
                                      0.0006);
  EXPECT_GT(top, 0.0);
  EXPECT_LT(top, 1500.0);
}

}  // namespace
