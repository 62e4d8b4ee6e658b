// Outside film against the free-convection forms (0.53 Ra^0.25 horizontal,
// 0.555 Ra^0.25 and 0.021 Ra^0.4 vertical) and the Whitaker cross-flow form;
// the soil coefficient against the shape factor of an isothermal cylinder
// below a plane, S = 2 pi L / acosh(2Z/D).
#include "tests/components/pipe/heat/heat_fixture.h"

namespace pipe_eng::heat_test {
namespace {

using AmbientTest = HeatFixture;

// Rayleigh number of the fixture's water on a length, by hand.
double water_ra(double len, double dt) {
  const double rho = 63.04, mu = 0.6, cp = 1.0, k = 0.35, beta = 0.00025;
  const double gr = rho * rho * beta * len * len * len * dt * 7.1e7 / (mu * mu);
  return gr * cp * mu * 3600.0 / (1488.0 * k);
}

TEST_F(AmbientTest, StillWaterHorizontalCylinder) {
  const double d = 0.6, d_ref = 0.5, dt = 30.0;
  double h = 0.0;
  HFILMA(*z, d_ref, d, 0.0, 10.0, dt, h);
  const double nu = 0.53 * std::pow(water_ra(d, dt), 0.25);
  EXPECT_NEAR(h, nu * 0.35 / d_ref, 1e-12 * h);
  EXPECT_DOUBLE_EQ(z->hx.ambient_numbers[3], 0.0);  // no forced part in still water
  EXPECT_DOUBLE_EQ(z->hx.ambient_properties[0], 63.04);
}

TEST_F(AmbientTest, FortyFiveDegreesCountsAsHorizontal) {
  double h45 = 0.0, h0 = 0.0;
  HFILMA(*z, 0.5, 0.6, 0.0, 45.0, 30.0, h45);
  HFILMA(*z, 0.5, 0.6, 0.0, 0.0, 30.0, h0);
  EXPECT_DOUBLE_EQ(h45, h0);
}

TEST_F(AmbientTest, VerticalCylinderForms) {
  // The published vertical-surface forms on the height L of the buoyant
  // flow, here three diameters: Nu_L = 0.555 Ra_L^0.25 up to Ra_L = 1e9,
  // 0.021 Ra_L^0.4 above, h = Nu_L k / L on the surface, referred to the
  // reference surface by D / D_ref.
  const double d = 0.6, d_ref = 0.5, dt = 30.0;
  double h = 0.0;
  HFILMA(*z, d_ref, d, 0.0, 90.0, dt, h);
  const double ra = water_ra(3.0 * d, dt);
  ASSERT_GT(ra, 1e9);
  const double h_surface = 0.021 * std::pow(ra, 0.4) * 0.35 / (3.0 * d);
  EXPECT_NEAR(h, h_surface * d / d_ref, 1e-12 * h);
  // By hand: Gr = 63.04^2 x 0.00025 x 1.8^3 x 30 x 7.1e7 / 0.6^2 = 3.4282e10,
  // Pr = 1.0 x 0.6 x 3600 / (1488 x 0.35) = 4.14747, Ra = 1.42184e11,
  // Nu = 0.021 Ra^0.4 = 607.24, h = 607.24 x 0.35 / 1.8 = 118.07 on the
  // surface, x 0.6 / 0.5 = 141.69 on the reference (0.01 % for the rounding
  // of the hand figures).
  EXPECT_NEAR(h, 141.69, 1e-4 * 141.69);
  const double d_small = 0.05;
  HFILMA(*z, d_small, d_small, 0.0, -90.0, 1.0, h);
  const double ra_small = water_ra(3.0 * d_small, 1.0);
  ASSERT_LT(ra_small, 1e9);
  EXPECT_NEAR(h, 0.555 * std::pow(ra_small, 0.25) * 0.35 / (3.0 * d_small), 1e-12 * h);
}

TEST_F(AmbientTest, EqualTemperaturesAndSwitch301) {
  double h = 1.0;
  HFILMA(*z, 0.5, 0.6, 0.0, 0.0, 0.0, h);
  EXPECT_DOUBLE_EQ(h, 0.0);
  set_switch(301, true);
  HFILMA(*z, 0.5, 0.6, 0.0, 0.0, 0.0, h);
  EXPECT_NEAR(h, 0.53 * std::pow(water_ra(0.6, 1.0), 0.25) * 0.35 / 0.5, 1e-12 * h);
}

TEST_F(AmbientTest, ForcedConvectionAgainstWhitaker) {
  // Whitaker: Nu = (0.4 Re^0.5 + 0.06 Re^(2/3)) Pr^0.4 (viscosity ratio 1).
  // The exponent 0.67 of the film form stands for 2/3, which adds up to
  // 2.5 % at Re = 1e5 (the top of Whitaker's range).
  for (double v : {0.05, 0.2, 1.0}) {
    const double d = 0.5;
    double h = 0.0;
    HFILMA(*z, d, d, v, 0.0, 0.0, h);
    const double re = v * d * 63.04 * 1488.0 / 0.6;
    const double pr = 0.6 * 3600.0 / (1488.0 * 0.35);
    const double nu_w = (0.4 * std::sqrt(re) + 0.06 * std::pow(re, 2.0 / 3.0)) * std::pow(pr, 0.4);
    EXPECT_NEAR(h, nu_w * 0.35 / d, 0.025 * h) << "v = " << v;
    EXPECT_NEAR(z->hx.ambient_numbers[0], re, 1e-9 * re);
  }
}

TEST_F(AmbientTest, AirAndUnknownMedium) {
  z->heat.ambient_medium = 2;
  double h = 0.0;
  HFILMA(*z, 0.5, 0.5, 10.0, 0.0, 20.0, h);
  EXPECT_DOUBLE_EQ(z->hx.ambient_properties[3], 0.014);
  z->heat.ambient_medium = 7;  // keeps the air properties
  double h2 = 0.0;
  HFILMA(*z, 0.5, 0.5, 10.0, 0.0, 20.0, h2);
  EXPECT_DOUBLE_EQ(h2, h);
}

TEST_F(AmbientTest, WaterBelowFourDegreesGivesNoNaN) {
  z->heat.water_properties[4] = -0.00004;
  double h = 0.0;
  HFILMA(*z, 0.5, 0.5, 0.0, 0.0, 3.0, h);
  EXPECT_TRUE(std::isfinite(h));
  EXPECT_GE(h, 0.0);
}

// Conductance per unit steel area of the isothermal cylinder-to-plane shape
// factor S = 2 pi L / acosh(2Z/D): h = k S / (pi D_s L).
double shape_factor_h(double k, double z_depth, double d, double d_s) {
  return k * 2.0 * kPi / std::acosh(2.0 * z_depth / d) / (kPi * d_s);
}

TEST_F(AmbientTest, GroundAgainstShapeFactor) {
  z->heat.model_year = 1;  // no offset
  for (double depth : {1.0, 3.0, 10.0}) {
    double h = 0.0;
    HGRNDH(*z, 0.5, 0.6, depth, 0.8, 1.2, h);
    EXPECT_NEAR(h, shape_factor_h(1.2, depth, 0.8, 0.6), 1e-12 * h) << depth;
  }
  z->heat.model_year = 2;  // the 2000 model adds the offset to the argument
  double h = 0.0;
  HGRNDH(*z, 1.0, 0.6, 3.0, 0.8, 1.2, h);
  EXPECT_NEAR(h, 2.0 * 1.2 / (0.6 * std::acosh(2.0 * 3.0 / 0.8 + 1.0)), 1e-12);
  set_supp(95, 0.0);  // a given addition of 0 suppresses the offset
  HGRNDH(*z, 1.0, 0.6, 3.0, 0.8, 1.2, h);
  EXPECT_NEAR(h, shape_factor_h(1.2, 3.0, 0.8, 0.6), 1e-12);
}

TEST_F(AmbientTest, GroundFloorsGiveFinitePositiveValues) {
  z->heat.model_year = 1;
  double h = 0.0;
  // Depth at exactly the radius: the default floor 1.01.
  HGRNDH(*z, 0.5, 0.6, 0.4, 0.8, 1.0, h);
  EXPECT_NEAR(h, 2.0 / (0.6 * std::acosh(1.01)), 1e-12);
  // Zero depth and zero diameter.
  HGRNDH(*z, 0.5, 0.6, 0.0, 0.8, 1.0, h);
  EXPECT_NEAR(h, 2.0 / (0.6 * std::acosh(1.01)), 1e-12);
  HGRNDH(*z, 0.5, 0.6, 1.0, 0.0, 1.0, h);
  EXPECT_TRUE(std::isfinite(h));
  // A floor setting at its bound (acosh(1) = 0).
  set_supp(94, 1.0);
  HGRNDH(*z, 0.5, 0.6, 0.4, 0.8, 1.0, h);
  EXPECT_TRUE(std::isfinite(h));
  EXPECT_GT(h, 0.0);
  // Negative depth counts by magnitude.
  set_supp(94, 1.01);
  double hn = 0.0, hp = 0.0;
  HGRNDH(*z, 0.5, 0.6, -3.0, 0.8, 1.0, hn);
  HGRNDH(*z, 0.5, 0.6, 3.0, 0.8, 1.0, hp);
  EXPECT_DOUBLE_EQ(hn, hp);
}

}  // namespace
}  // namespace pipe_eng::heat_test
