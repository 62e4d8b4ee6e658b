// The segment energy balance on a constant-property liquid (cp 0.5 Btu/(lb
// F), so that the enthalpy at one pressure is 0.5 (T - 60) plus a fixed
// pressure term), level ground, no elevation term: the heat-loss cap and the
// limited loss, heat input with no exchange, and an iteration that needs the
// bisection, each at its fixed point worked by hand.
#include <cmath>
#include <numbers>

#include "engines/components/pipe/marching/well_models.h"
#include "engines/components/pipe/model/flash_cache.h"
#include "tests/components/pipe/marching/march_records.h"

namespace {

using march_test::MarchTest;
using namespace pipe_eng;

constexpr double kPi = 3.14159265358979;

class EnergyBalance : public MarchTest {
 protected:
  // 1000 ft of pipe of 0.5 ft outer diameter at 1000 psia, fluid in at
  // 200 F, surroundings at 60 F; a given coefficient u and line heat input q
  // (Btu/(h ft)).
  void SetUp() override {
    MarchTest::SetUp();
    r.attach(z);
    fluid = march_test::const_liquid(50.0, 2.0, 0.5);
    z.march.fluid_id = fluid;
    z.march.enthalpy_flag = PIPE_FALSE;
    z.heat.energy_option = 1;  // the point-routine method
    z.unp.enthalpy_option = 0;  // the given coefficient
    z.heat.given_u_film_mode = 0;  // the inside film is computed but not added
    z.heat.film_method_1 = z.heat.film_method_2 = 5;
    z.conduit.d_conduit = z.hx.d_pipe_in = 5.0;
    z.conduit.wall_thickness = 0.5;
    z.seg.vsl = z.seg.vm = 1.0;
    z.seg.axid = std::numbers::pi * 0.25 * (5.0 / 12.0) * (5.0 / 12.0);
    z.heat.wax_layer_mode = 0;
    r.sector.methods.given_u_factor = 1.0;
    z.seg.pin = z.seg.pout = z.mch.poute = 1000.0;
    z.seg.tin = 200.0;
    z.seg.hin = h_at(200.0);
    z.seg.segmtl = 1000.0;
    z.seg.arad = 0.0;
    z.seg.hl = 1.0;
    z.unp.outside_diameter_ft = 0.5;
    z.hx.t_ambient_avg = 60.0;
    for (double& d : z.sums.segment_dp) d = 0.0;
    // Converge tightly: the fixed point is the check. The default
    // relaxation halves the error at each pass, so 1e-4 F is what 20 passes
    // reach from an error of 20 F.
    set_supp(14, 1e-4);
  }
  double h_at(double t) const {
    double p = 1000.0, h = 0.0;
    int32_t rc = 0;
    NSFD_GPTFH(&fluid, &p, &t, &h, &rc);
    EXPECT_EQ(rc, 0);
    return h;
  }
  // Runs the balance for a mass rate (lb/s), u and q from an outlet
  // estimate (F; the caller's seed, the inlet by default); returns converged.
  bool run(double mass_rate, double u, double q, double seed = 200.0) {
    s = march_test::flashed(fluid, 1000.0, 200.0, mass_rate);
    r.section.point.given_u = u;
    r.extra.heat_input_per_length = q;
    z.mch.tout_estimate = seed;
    z.mch.hout_estimate = h_at(seed);
    double te = 0.0, he = 0.0;
    int32_t rc = 0, st = -1;
    pipe_logical conv = PIPE_FALSE;
    PSTEMP2(z, s, te, he, rc, conv, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(rc, 0);
    return conv & 1;
  }
  march_test::Records r;
  FLUID_STREAM s;
  int32_t fluid = 0;
};

// Heat input with no exchange (u = 0): dh = q L / (3600 m). q = 72 Btu/(h
// ft), L = 1000 ft, m = 2 lb/s: dh = 10 Btu/lb, the outlet 10 / 0.5 = 20 F
// warmer. Tolerance 1e-9 (a linear enthalpy; a factor 3600 or the mass rate
// wrong moves it by 10 F or more).
TEST_F(EnergyBalance, HeatInputPerLengthWithNoExchange) {
  ASSERT_TRUE(run(2.0, 0.0, 72.0));
  EXPECT_NEAR(z.seg.hout - z.seg.hin, 10.0, 1e-9);
  EXPECT_NEAR(z.seg.tout, 220.0, 1e-9);
  EXPECT_NEAR(z.seg.tave, 210.0, 1e-9);
}

// The cap and the limited loss. m = 1 lb/s, u = 10, q = 72 (S = 20 Btu/s).
// The most the fluid can give up is Qmax = m (H_in - H_amb) = 0.5 x 140 =
// 70 Btu/s; the exchange A dT with A = u pi D L / 3600 = 4.363323 Btu/(s F)
// is several times that, so the loss used is 70 and the balance puts the
// outlet at H_amb + S/m, T1 = 60 + 20 / 0.5 = 100 F. The limited loss then
// moves it toward ambient: f = m c (T_in - T1) / (|Q - 70| + m c (T_in -
// T1)) = 50 / (|Q - 70| + 50), T_out = 60 + 40 f, with Q = A ((T_out + 200)
// / 2 - 60). Solved by substitution: T_out = 66.66715 F (f = 0.166679, Q =
// 319.978). Tolerance 1e-3 F; the cap or the factor f wrong moves T_out by
// 1 F or more, u 1 % off by 0.07 F (through Q - 70 in f).
TEST_F(EnergyBalance, CappedLossEndsBetweenAmbientAndInlet) {
  ASSERT_TRUE(run(1.0, 10.0, 72.0, 70.0));
  EXPECT_NEAR(z.seg.tout, 66.66715, 1e-3);
  EXPECT_NEAR(z.seg.hout, h_at(z.seg.tout), 1e-9);
  EXPECT_GT(z.seg.tout, 60.0);
  EXPECT_LT(z.seg.tout, 200.0);
}

// Without heat input the capped loss brings the outlet to ambient exactly:
// the balance gives H_amb and the limited loss moves nothing.
TEST_F(EnergyBalance, CappedLossWithoutInputReachesAmbient) {
  ASSERT_TRUE(run(1.0, 10.0, 0.0, 65.0));
  EXPECT_NEAR(z.seg.tout, 60.0, 1e-9);
}

// An exchange below the cap: m = 1, u = 0.5 x 3600 / (pi 0.5 x 1000) =
// 1.145916, so that A = m c = 0.5 Btu/(s F) (a = A / (m c) = 1). The fixed
// point of T_out = T_in - a ((T_out + T_in) / 2 - T_amb) is T_out - T_amb =
// (T_in - T_amb)(1 - a/2) / (1 + a/2) = 140 / 3: T_out = 106.6667 F. With the
// relaxation factor supp(97) = -0.5 the plain iteration multiplies its error
// by r + (1 - r) g' = -1.25 at each pass (g' = -a/2), so it changes sign and
// grows, and only the bisection brings it home within the 20 passes. At
// the default tolerance 0.1 F of the test the outlet is within |g'| / (1 -
// g') x 0.1 = 0.033 F of the fixed point (g' = -a/2); tolerance 0.04 F,
// while u 1 % off moves the fixed point by 0.6 F.
TEST_F(EnergyBalance, OscillatingIterationConvergesByBisection) {
  const double u = 0.5 * 3600.0 / (kPi * 0.5 * 1000.0);
  ASSERT_TRUE(run(1.0, u, 0.0));
  EXPECT_NEAR(z.seg.tout, 60.0 + 140.0 / 3.0, 1e-4);  // the plain iteration, converged tightly
  set_supp(14, 0.1);
  set_supp(97, -0.5);
  ASSERT_TRUE(run(1.0, u, 0.0)) << "the bisection converges";
  EXPECT_NEAR(z.seg.tout, 60.0 + 140.0 / 3.0, 0.04);
  EXPECT_GT(z.mch.energy_iterations, 6) << "a few passes of plain iteration came first";
}

// The explicit march's enthalpy gradient without exchange (u = 0): under
// the flash method (option 2) the elevation term is the isentropic enthalpy
// change over the segment's elevation and acceleration drops and there is no
// kinetic term; under the other methods it is the lift term of the geometry
// plus the mixture's kinetic term, each per foot. Per lb and ft over L =
// 1000 ft: lift 32.18 / 25039 = 1.28519e-3 up a vertical pipe; a 30 psi drop
// of the liquid (50 lb/ft3) 30 x 144 / (50 x 778.169 x 1000) = 1.11029e-4;
// mixture velocity 12 to 20 ft/s 0.5 (400 - 144) / 25039 / 1000 = 5.1120e-6.
// Tolerance 1e-6 relative (the stand-in's constant-liquid enthalpy is
// linear); the two forms swapped move each row by its whole value.
TEST_F(EnergyBalance, ExplicitGradientElevationTermFollowsTheEnergyMethod) {
  struct Case {
    const char* what;
    int32_t option;
    double arad, dp_elevation, vm_in, vm_out, dhdl;
  };
  const Case cases[] = {
      {"lift, point-routine method", 1, kPi / 2.0, 0.0, 0.0, 0.0, 32.18 / 25039.0},
      {"lift, flash method", 2, kPi / 2.0, 0.0, 0.0, 0.0, 0.0},
      {"pressure drop, flash method", 2, 0.0, 30.0, 0.0, 0.0,
       30.0 * 144.0 / (50.0 * 778.169 * 1000.0)},
      {"pressure drop, point-routine method", 1, 0.0, 30.0, 0.0, 0.0, 0.0},
      {"kinetic, point-routine method", 1, 0.0, 0.0, 12.0, 20.0,
       0.5 * (400.0 - 144.0) / 25039.0 / 1000.0},
      {"kinetic, flash method", 2, 0.0, 0.0, 12.0, 20.0, 0.0},
  };
  for (const Case& c : cases) {
    s = march_test::flashed(fluid, 1000.0, 200.0, 2.0);
    r.section.point.given_u = 0.0;
    r.extra.heat_input_per_length = 0.0;
    z.heat.energy_option = c.option;
    z.seg.arad = c.arad;
    z.seg.pave = 1000.0;
    z.seg.tave = 200.0;
    z.sums.segment_dp[1] = c.dp_elevation;
    z.mch.vm_in = c.vm_in;
    z.mch.vm_out = c.vm_out;
    int32_t st = -1;
    const explicit_march::EnergyGradient e = explicit_march::energy_gradient(z, s, st);
    ASSERT_EQ(st, 0) << c.what;
    ASSERT_TRUE(e.valid) << c.what;
    EXPECT_NEAR(e.enthalpy, c.dhdl, 1e-6 * std::fabs(c.dhdl) + 1e-12) << c.what;
    EXPECT_NEAR(e.temperature, c.dhdl / 0.5, 2e-6 * std::fabs(c.dhdl) + 1e-12) << c.what;
  }
}

// The flash method flashes the stream at the estimated outlet state of each
// pass only for the outlet velocities (switches 598 and 817): without them
// the state step alone checks that state, since the flash at the outlet
// enthalpy that follows gives every property anew. Counted with the flash
// cache off: besides the reference states (ambient, inlet temperature) one
// full flash per pass without the switch, two with it, and the same outlet
// either way; with it the outlet mixture velocity is that of the last
// outlet state, m / (rho A).
TEST_F(EnergyBalance, FlashMethodFlashesTheEstimatedOutletOnlyForItsVelocities) {
  const double u = 0.5 * 3600.0 / (kPi * 0.5 * 1000.0);
  z.heat.energy_option = 2;
  z.march.ratei = 1.0;
  std::memcpy(z.march.rate_type, "MASS", 4);
  std::memcpy(z.march.fluid_keyword, "CONST   ", 8);
  flash_cache_state().enabled = false;
  struct Pass {
    int64_t full_flashes;
    double tout;
    int32_t iterations;
  };
  auto pass = [&](bool velocities) {
    set_switch(598, velocities);
    z.mch.vm_out = 0.0;
    s = march_test::flashed(fluid, 1000.0, 200.0, 1.0);
    r.section.point.given_u = u;
    r.extra.heat_input_per_length = 0.0;
    z.mch.tout_estimate = 200.0;
    z.mch.hout_estimate = h_at(200.0);
    nesfield_testing_reset_flash_counts();
    double te = 0.0, he = 0.0;
    int32_t rc = 0, st = -1;
    pipe_logical conv = PIPE_FALSE;
    PSTEMP2(z, s, te, he, rc, conv, st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(conv & 1);
    int64_t full = 0;
    nesfield_testing_flash_counts(nullptr, &full);
    return Pass{full, z.seg.tout, z.mch.energy_iterations};
  };
  const Pass plain = pass(false);
  EXPECT_EQ(z.mch.vm_out, 0.0);
  const Pass with = pass(true);
  flash_cache_state_reset();
  EXPECT_NEAR(plain.tout, 60.0 + 140.0 / 3.0, 0.04);
  EXPECT_EQ(plain.tout, with.tout);
  ASSERT_EQ(plain.iterations, with.iterations);
  EXPECT_EQ(plain.full_flashes, 2 + plain.iterations);
  EXPECT_EQ(with.full_flashes, 2 + 2 * with.iterations);
  EXPECT_NEAR(z.mch.vm_out, 1.0 / (50.0 * z.seg.axid), 1e-12);
}

// The outlet temperature limits: a computed 1200 F becomes 1000 F, or stays
// for steam (limit 5000 F); -300 F becomes -200 F for both.
TEST(EnergyBalanceLimits, OutletTemperatureLimits) {
  EXPECT_EQ(limited_outlet_temperature(1200.0, false), 1000.0);
  EXPECT_EQ(limited_outlet_temperature(1200.0, true), 1200.0);
  EXPECT_EQ(limited_outlet_temperature(6000.0, true), 5000.0);
  EXPECT_EQ(limited_outlet_temperature(-300.0, false), -200.0);
  EXPECT_EQ(limited_outlet_temperature(-300.0, true), -200.0);
  EXPECT_EQ(limited_outlet_temperature(150.0, false), 150.0);
}

}  // namespace
