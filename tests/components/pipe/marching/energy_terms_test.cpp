// Energy-balance terms: elevation terms, kinetic terms and the zeroed
// coefficients, against hand values.
#include <cmath>

#include "tests/components/pipe/marching/march_fixture.h"

namespace {

using march_test::MarchTest;
using namespace pipe_eng;

constexpr double kPi = 3.14159265358979;

TEST_F(MarchTest, SimpleElevationTerm) {
  FLUID_STREAM s;
  NSFD_RESET_STREAM(&s);
  s.mass_rate = 10.0;
  z.seg.segmtl = 100.0;
  double term = -1.0;
  int32_t st = 7;
  z.seg.arad = 0.0;
  PSELEV2(z, s, term, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(term, 0.0);
  z.seg.arad = kPi / 2.0;
  PSELEV2(z, s, term, st);
  EXPECT_NEAR(term, 1.2852, 5e-5);  // 10 x 100 x 32.18 / 25039
}

TEST_F(MarchTest, KineticTerms) {
  FLUID_STREAM a, b;
  NSFD_RESET_STREAM(&a);
  a.mass_rate = 4.0;
  a.liquid_mass_rate = 3.0;
  b = a;
  double term = -1.0;
  int32_t st = 0;
  z.mch.vm_in = z.mch.vm_out = 12.0;
  PSVEL(z, a, term, st);
  EXPECT_DOUBLE_EQ(term, 0.0);
  z.mch.vm_out = 20.0;
  PSVEL(z, a, term, st);
  EXPECT_NEAR(term, 0.5 * 4.0 * (400.0 - 144.0) / 25039.0, 1e-15);
  // Two-phase form: liquid 3 lb/s from 5 to 6 ft/s, gas 1 lb/s from 10 to 20.
  z.mch.vl_in = 5.0;
  z.mch.vl_out = 6.0;
  z.mch.vg_in = 10.0;
  z.mch.vg_out = 20.0;
  PSVEL2(z, a, b, term, st);
  EXPECT_NEAR(term, (0.5 * 3.0 * 11.0 + 0.5 * 1.0 * 300.0) / 25039.0, 1e-15);
}

// The property form for an incompressible constant-property liquid: the
// isentropic path keeps the temperature, so the enthalpy change over the
// pressure drop e is e x 144 / (rho x J).
TEST_F(MarchTest, ThermodynamicElevationTermOfALiquid) {
  const int32_t id = march_test::const_liquid(50.0);
  FLUID_STREAM s = march_test::flashed(id, 1000.0, 100.0, 10.0);
  z.march.fluid_id = id;
  z.seg.pin = 1000.0;
  z.seg.tin = 100.0;
  z.seg.pave = 980.0;
  z.seg.hl = 1.0;
  z.sums.segment_dp[0] = 5.0;   // friction
  z.sums.segment_dp[1] = 30.0;  // elevation
  z.sums.segment_dp[2] = 0.0;   // acceleration
  z.seg.hin = 0.0;
  {
    double h = 0.0;
    int32_t rc = 0;
    NSFD_GPTFH(&id, &z.seg.pin, &z.seg.tin, &h, &rc);
    ASSERT_EQ(rc, 0);
    z.seg.hin = h;
  }
  double term = 0.0;
  int32_t st = 1;
  PSELEV(z, s, term, st);
  EXPECT_EQ(st, 0);
  const double expected = 10.0 * 30.0 * 144.0 / (50.0 * 778.169);
  EXPECT_NEAR(term, expected, 1e-6 * expected);
  // The same with the enthalpy flag (pressure-enthalpy entry).
  z.march.enthalpy_flag = PIPE_TRUE;
  PSELEV(z, s, term, st);
  EXPECT_NEAR(term, expected, 1e-6 * expected);
}

TEST_F(MarchTest, ElevationTermVanishesAtLowPressureAndHalvesOverPin) {
  const int32_t id = march_test::const_liquid(50.0);
  FLUID_STREAM s = march_test::flashed(id, 100.0, 100.0, 10.0);
  z.march.fluid_id = id;
  zwk::ftext::assign(z.extra.key, "ZWK-3");
  z.seg.pin = 100.0;
  z.seg.tin = 100.0;
  z.seg.hl = 1.0;
  z.sums.segment_dp[0] = 50.0;
  z.sums.segment_dp[1] = 150.0;
  z.sums.segment_dp[2] = 0.0;
  double term = 1.0;
  int32_t st = 0;
  z.seg.pave = 0.05;
  PSELEV(z, s, term, st);
  EXPECT_DOUBLE_EQ(term, 0.0);
  z.seg.pave = 50.0;
  PSELEV(z, s, term, st);
  EXPECT_DOUBLE_EQ(z.extra.values[1], 75.0);  // 150 x min(1, 100 / 200)
  EXPECT_DOUBLE_EQ(z.extra.values[2], 25.0);  // P2 = pin - e
}

// A slip density of 0 is reported and replaced by the no-slip density; the
// term stays a number.
TEST_F(MarchTest, ZeroSlipDensityIsReplaced) {
  FLUID_STREAM s;
  NSFD_RESET_STREAM(&s);
  std::memcpy(s.fluid_model, "CONST   ", 8);
  s.liquid_density = 0.0;
  s.gas_density = 0.0;
  s.noslip_density = 0.0;
  s.ptmbp = 100.0;
  s.mass_rate = 1.0;
  z.seg.hl = 0.5;
  z.seg.pin = 100.0;
  z.seg.pave = 90.0;
  z.sums.segment_dp[0] = 1.0;
  z.sums.segment_dp[1] = 10.0;
  z.sums.segment_dp[2] = 0.0;
  double term = 0.0;
  int32_t st = 0;
  PSELEV(z, s, term, st);
  EXPECT_TRUE(std::isfinite(term));
}

TEST_F(MarchTest, ZeroedCoefficients) {
  z.heat.u = 5.0;
  z.heat.film = 7.0;
  z.hx.h_wall = 3.0;
  z.hx.h_coat[10] = 2.0;
  z.hx.buried_case.h_ground = 1.0;
  z.hx.buried_case.u = 9.0;
  int32_t st = 1;
  PSTEMP_ZERO_HTC(z, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(z.heat.u, 0.0);
  EXPECT_DOUBLE_EQ(z.heat.film, 0.0);
  EXPECT_DOUBLE_EQ(z.hx.h_wall, 0.0);
  EXPECT_DOUBLE_EQ(z.hx.h_coat[10], 0.0);
  EXPECT_DOUBLE_EQ(z.hx.buried_case.h_ground, 0.0);
  EXPECT_DOUBLE_EQ(z.hx.buried_case.u, 9.0);  // the cases' U stay
}

}  // namespace

namespace {

// The simple form of a black-oil fluid whose model number is not 2: the
// liquid gains the work of an incompressible fluid over the elevation drop
// e, v dP = e / rho_l, and the gas expands by ((pa + e/2) / (pa - e/2) - 1)
// x 40 Btu/lb. By hand, the liquid part in SI units: 20 psi = 137895.1 Pa
// over 800.923 kg/m3 = 172.170 J/kg = 0.0740199 Btu/lb (2326 J/kg per
// Btu/lb); the gas part (1000 / 980 - 1) x 40 = 0.816327 Btu/lb; with 8 lb/s
// of liquid and 2 lb/s of gas the term is 2.22481 Btu/s. Tolerance 2e-5 (the
// engine's 778.18 ft lbf per Btu against the SI factors: 1e-5 relative).
TEST_F(MarchTest, SimpleBlackOilElevationTerm) {
  nsfd_fluid_desc f;
  nsfd_fluid_desc_init(&f, "BLACKOIL");
  f.bomodel = 1;
  f.gor = 500.0;
  int32_t id = 0;
  ASSERT_EQ(nsfd_register_fluid(&f, &id), NSFD_OK);
  FLUID_STREAM s;
  NSFD_RESET_STREAM(&s);
  s.fluid_id = id;
  std::memcpy(s.fluid_model, "BLACKOIL", 8);
  std::memcpy(s.rate_type, "LIQ ", 4);
  s.rate = 1000.0;
  s.pressure = 1000.0;
  s.temperature = 150.0;
  s.enthalpy = -1e31;
  int32_t st = 0;
  NSFD_STREAM_ST(&s, &st);
  NSFD_STREAM_FLOWING(&s, &st);
  ASSERT_EQ(st, 0);
  // Hand values on top of the flashed record.
  s.liquid_density = 50.0;
  s.gas_density = 5.0;
  s.noslip_density = 27.5;
  s.mass_rate = 10.0;
  s.liquid_mass_rate = 8.0;
  z.seg.hl = 0.5;  // slip density 27.5: the ratio is 1
  z.seg.pin = 1000.0;
  z.seg.pave = 990.0;
  z.sums.segment_dp[0] = 5.0;
  z.sums.segment_dp[1] = 20.0;
  z.sums.segment_dp[2] = 0.0;
  double term = 0.0;
  PSELEV(z, s, term, st);
  EXPECT_NEAR(term, 2.22481, 2e-5);
}

TEST_F(MarchTest, SingleQuantityToleranceTest) {
  double ratio = 9.0;
  SEG_TOL_H(z, 0.0, 1000.0, 990.0, ratio, 5.0, 2.0, 1, "Pressure", "PIN", 1, 102);
  EXPECT_NEAR(ratio, 2.0, 1e-12);
  SEG_TOL_H(z, 0.0, 1000.0, 990.0, ratio, 5.0, 2.0, 2, "Pressure", "PIN", 1, 102);
  EXPECT_NEAR(ratio, 0.5, 1e-12);
  ratio = 9.0;
  SEG_TOL_H(z, 0.0, 1000.0, 990.0, ratio, 5.0, 2.0, 0, "Pressure", "PIN", 1, 102);
  EXPECT_DOUBLE_EQ(ratio, 9.0);  // no test: unchanged
  // On the values less the base: 100 -> 90 over a base of 80 is 20 -> 10.
  SEG_TOL_H(z, 80.0, 100.0, 90.0, ratio, 1e31, 25.0, 1, "HTDF", "HTDFIN", 7, 7);
  EXPECT_NEAR(ratio, 2.0, 1e-12);
}

}  // namespace
