// The 2009 buried and partly buried forms against resistances in series and
// against their limits: a buried, insulated 6 in line (6.065 in bore,
// 0.28 in steel wall, 2 in of insulation of 0.1 Btu/(h ft F), centreline
// 3 ft under soil of 1.0 Btu/(h ft F), air at 10 ft/s over the ground).
#include "tests/components/pipe/heat/heat_fixture.h"

#include <cmath>
#include <cctype>
#include <cstring>
#include <string>

namespace pipe_eng::heat_test {
namespace {

class BuriedLimitTest : public HeatFixture {
 protected:
  void SetUp() override {
    HeatFixture::SetUp();
    z->conduit.wall_thickness = 0.28;
    z->conduit.d_conduit = 6.065;
    z->hx.d_pipe_in = 6.065;
    z->seg.axid = kPi * r_i() * r_i();
    stream.mass_rate = 62.0 * 3.0 * z->seg.axid;
    z->heat.model_year = 3;
    z->heat.wall_conductivity = 26.0;
    z->heat.earth_conductivity = 1.0;
    z->heat.ambient_medium = 2;
    z->heat.ambient_velocity = 10.0;
    z->heat.burial_depth = 36.0;  // in, to the centreline
    dhtd->coats_in_use = 1;
    coat(1).thickness = 2.0;
    coat(1).conductivity = 0.1;
  }
  int32_t run() {
    int32_t status = -99;
    UCALC_W(*z, stream, status);
    return status;
  }
  double r_i() const { return 6.065 / 24.0; }
  double r_o() const { return r_i() + 0.28 / 12.0; }
  double r_c() const { return r_o() + 2.0 / 12.0; }
  // Inside film, wall and coat per unit steel outer area.
  // Nothing the calculation leaves for the results is NaN.
  void expect_all_numbers() const {
    EXPECT_FALSE(std::isnan(z->heat.u));
    EXPECT_FALSE(std::isnan(z->hx.h_outside));
    EXPECT_FALSE(std::isnan(z->hx.h_ground));
    EXPECT_FALSE(std::isnan(z->hx.h_ambient_film));
    EXPECT_FALSE(std::isnan(z->hx.t_inner_wall));
    EXPECT_FALSE(std::isnan(z->hx.t_deposit_wall));
    EXPECT_FALSE(std::isnan(z->hx.t_soil_surface));
    for (int k = 0; k < 27; ++k) EXPECT_FALSE(std::isnan(z->hx.t_layer[k])) << k;
    EXPECT_FALSE(std::isnan(results->heat.burial_k_l[0]));
    EXPECT_FALSE(std::isnan(results->heat.burial_k_l[1]));
  }
  double r_inner() const {
    return 1.0 / z->heat.film + r_o() * std::log(r_o() / r_i()) / 26.0 +
           r_o() * std::log(r_c() / r_o()) / 0.1;
  }
};

TEST_F(BuriedLimitTest, InsulatedLineAgainstResistancesInSeries) {
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 6), "BURIED");
  // By hand, per unit steel outer area (r_o = 0.27604, r_c = 0.44271 ft):
  // wall 0.27604 ln(1.09233)/26 = 0.00094, coat 0.27604 ln(1.60377)/0.1 =
  // 1.30392; soil the cylinder under an isothermal plane with the ground
  // film as extra depth k_s/h_s, h_s the film per unit coated area,
  // r_o acosh((H + k_s/h_s)/r_c)/k_s. Hand-worked with the air film near
  // 3.9 Btu/(h ft2 F) on the steel area (h_s 2.4) and the inside film
  // above 100: 1/U about 1.309 + 0.758 + 0.01 = 2.08, U about 0.48.
  const double h_s = z->hx.h_ambient_film * r_o() / r_c();
  const double soil = r_o() * std::acosh((3.0 + 1.0 / h_s) / r_c()) / 1.0;
  const double series = 1.0 / (r_inner() + soil);
  // The form treats the pipe surface as not isothermal (2 a K coth a in
  // place of 2 a K) and the ground film in its own way: within 1.5 %.
  EXPECT_NEAR(z->heat.u, series, 0.015 * series);
  EXPECT_NEAR(z->heat.u, 0.48, 0.03);
  // The chain closes: what lies outside the coats is U less the inner part.
  EXPECT_NEAR(1.0 / z->hx.h_outside, 1.0 / z->heat.u - r_inner(), 1e-9);
  EXPECT_NEAR(z->hx.h_ground, z->hx.h_outside, 1e-12 * z->hx.h_outside);
  const double q = (150.0 - 50.0) * z->heat.u;
  EXPECT_NEAR(z->hx.t_layer[26] - q / z->hx.h_outside, 50.0, 1e-6);
  // K and L are Biot numbers on the coated radius of coefficients per
  // coated area: U_in r_o / k_s and h_a r_o / k_s.
  EXPECT_NEAR(results->heat.burial_k_l[0], r_o() / r_inner(), 1e-9);
  EXPECT_NEAR(results->heat.burial_k_l[1], z->hx.h_ambient_film * r_o(), 1e-9);
}

TEST_F(BuriedLimitTest, SoilWithoutResistanceLeavesTheInnerChainAndTheGroundFilm) {
  // Soil that conducts without limit: the line loses what the insulation
  // and the ground film let through. The film over a ground strip of width
  // about 2 pi r_c sinh(a), a = acosh(H/r_c), per unit steel area
  // 1/(h_a sinh a) (0.03 here against 1.31 of the inner chain).
  z->heat.earth_conductivity = 1.0e4;
  ASSERT_EQ(run(), 0);
  const double a = std::acosh(3.0 / r_c());
  const double film = 1.0 / (z->hx.h_ambient_film * std::sinh(a));
  const double expected = 1.0 / (r_inner() + film);
  EXPECT_NEAR(z->heat.u, expected, 0.005 * expected);
  EXPECT_LT(z->heat.u, 1.0 / r_inner());
  // Fast water over the ground too: only the inner chain is left.
  z->heat.ambient_medium = 1;
  z->heat.ambient_velocity = 50.0;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->heat.u, 1.0 / r_inner(), 0.002 / r_inner());
}

TEST_F(BuriedLimitTest, ThinnerSoilCoverPassesMoreHeat) {
  double last = 0.0;
  for (double depth_in : {120.0, 60.0, 36.0, 12.0}) {
    z->heat.burial_depth = depth_in;
    ASSERT_EQ(run(), 0) << depth_in;
    EXPECT_GT(z->heat.u, last) << depth_in;
    EXPECT_LT(z->heat.u, 1.0 / r_inner()) << depth_in;
    last = z->heat.u;
  }
}

TEST_F(BuriedLimitTest, PartlyBuriedLineTendsToTheInnerChain) {
  // Half buried in soil without resistance under fast water: the buried
  // and the exposed halves each pass what the inner chain lets through, and
  // so does their blend (the buried form's share is counted once).
  z->heat.burial_depth = 0.0;
  z->heat.earth_conductivity = 1.0e4;
  z->heat.ambient_medium = 1;
  z->heat.ambient_velocity = 50.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 7), "PARTIAL");
  EXPECT_NEAR(z->hx.buried_percent, 50.0, 1e-9);
  EXPECT_NEAR(z->hx.u_buried_part, 1.0 / r_inner(), 0.002 / r_inner());
  EXPECT_NEAR(z->heat.u, 1.0 / r_inner(), 0.01 / r_inner());
}

TEST_F(BuriedLimitTest, PartlyBuriedBetweenExposedAndBuried) {
  // Half in the ground with the soil and the air of the case: the blend lies
  // between its buried and its exposed half, both below the inner chain.
  z->heat.burial_depth = 0.0;
  ASSERT_EQ(run(), 0);
  const double lo = std::min(z->hx.u_buried_part, z->hx.u_exposed_part);
  const double hi = std::max(z->hx.u_buried_part, z->hx.u_exposed_part);
  EXPECT_GE(z->heat.u, lo);
  EXPECT_LE(z->heat.u, hi);
  EXPECT_LT(hi, 1.0 / r_inner());
}

// A still medium that does not expand gives the ground surface no film
// (h_a = 0, the case of a still medium once the surface sits at the ambient
// temperature). Before, the buried form took infinity less infinity: U and
// the layers were NaN (the partly buried form reached its limit only because
// a NaN fails every comparison of its branches).
struct NoFilmCase {
  const char* what;
  double depth_in, earth_conductivity;
  bool inner_chain_alone;  // else no heat leaves: U = 0
};

class NoGroundFilmTest : public BuriedLimitTest,
                         public ::testing::WithParamInterface<NoFilmCase> {};

TEST_P(NoGroundFilmTest, UStaysANumber) {
  const NoFilmCase& c = GetParam();
  z->heat.ambient_velocity = 0.0;
  z->heat.air_properties[4] = 0.0;
  z->heat.burial_depth = c.depth_in;
  z->heat.earth_conductivity = c.earth_conductivity;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z->hx.h_ambient_film, 0.0);
  expect_all_numbers();
  if (c.inner_chain_alone) {
    // Infinitely deep in an earth without resistance: the coat's outer
    // surface sits at the ambient temperature.
    EXPECT_NEAR(z->heat.u, 1.0 / r_inner(), 1e-6 / r_inner());
    EXPECT_NEAR(z->hx.t_layer[26], 50.0, 1e-6);
  } else {
    // A ground surface that passes nothing: nothing leaves the pipe.
    EXPECT_NEAR(z->heat.u, 0.0, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Burial, NoGroundFilmTest,
    ::testing::Values(NoFilmCase{"buried 3 ft", 36.0, 1.0, false},
                      NoFilmCase{"half buried", 0.0, 1.0, false},
                      NoFilmCase{"image depth and conductivity", 1.0e31, 1.0e31, true},
                      NoFilmCase{"image depth, reset conductivity", 1.0e31, 1.0e21, true}),
    [](const ::testing::TestParamInfo<NoFilmCase>& i) {
      std::string n = i.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(BuriedLimitTest, AnyDepthGivesTheCylinderUnderAnIsothermalSurface) {
  // So deep that its square overflows: the ground surface spreads the heat
  // over a strip without bound, its film takes no part, and what is left is
  // the soil around a cylinder under an isothermal plane, r_o acosh(H/r_c)/k_s
  // per unit steel area, in series with the inner chain. Before, the square
  // of the depth overflowed and U was NaN.
  z->heat.burial_depth = 1.0e300;
  ASSERT_EQ(run(), 0);
  expect_all_numbers();
  const double soil = r_o() * std::acosh(1.0e300 / 12.0 / r_c()) / 1.0;
  const double expected = 1.0 / (r_inner() + soil);
  EXPECT_NEAR(z->heat.u, expected, 1e-6 * expected);
}

}  // namespace
}  // namespace pipe_eng::heat_test
