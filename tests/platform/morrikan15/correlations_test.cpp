// Black-oil correlations against published example values, or against a
// second evaluation of the published formula worked outside this code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/morrikan15/blackoil.h"
#include "platform/morrikan15/morrikan15.h"

namespace {

struct StandingOil {
  double t_f, rs, api, gas_sg;
  double pb;  // Standing's bubble point as tabulated in the textbook comparison
  double bo;  // Standing's oil FVF as tabulated (0: not tabulated)
};

// The first three oils of the common textbook comparison of bubble-point
// correlations (Ahmed, Reservoir Engineering Handbook, Standing column).
const StandingOil kOils[] = {
    {250.0, 751.0, 47.1, 0.851, 2181.0, 1.506},
    {220.0, 768.0, 40.7, 0.855, 2503.0, 1.487},
    {260.0, 693.0, 48.6, 0.911, 1883.0, 0.0},
};

TEST(StandingTest, BubblePointMatchesTabulatedValues) {
  for (const StandingOil& o : kOils) {
    // the table gives whole psi
    EXPECT_NEAR(bo::standing_bubble_point(o.rs, o.gas_sg, o.api, o.t_f), o.pb, 1.0) << o.rs;
  }
}

TEST(StandingTest, OilFvfMatchesTabulatedValues) {
  for (const StandingOil& o : kOils) {
    if (o.bo == 0.0) continue;
    const double oil_sg = 141.5 / (131.5 + o.api);
    // the table gives three decimals
    EXPECT_NEAR(bo::standing_oil_fvf(o.rs, o.gas_sg, oil_sg, o.t_f), o.bo, 0.001) << o.rs;
  }
}

TEST(StandingTest, SolutionRatioInvertsBubblePoint) {
  for (const StandingOil& o : kOils) {
    const double pb = bo::standing_bubble_point(o.rs, o.gas_sg, o.api, o.t_f);
    EXPECT_NEAR(bo::standing_solution_gor(pb, o.gas_sg, o.api, o.t_f), o.rs, 1e-9 * o.rs);
  }
}

TEST(SuttonTest, PseudoCriticalsOfAGas) {
  // 0.7 gravity: Tpc = 169.2 + 244.65 - 36.26, Ppc = 756.8 - 91.749 - 1.764
  const bo::PseudoCritical pc = bo::sutton_pseudo_critical(0.7, 0.0);
  EXPECT_NEAR(pc.tpc_r, 377.59, 1e-9);
  EXPECT_NEAR(pc.ppc_psia, 663.287, 1e-9);
  // Wichert-Aziz with 10 % CO2: e = 120 (0.1^0.9 - 0.1^1.6) = 120 (0.125893 - 0.025119)
  const bo::PseudoCritical c = bo::sutton_pseudo_critical(0.7, 0.1);
  EXPECT_NEAR(c.tpc_r, 377.59 - 12.0929, 1e-3);
  EXPECT_NEAR(c.ppc_psia, 663.287 * (377.59 - 12.0929) / 377.59, 1e-2);
}

struct ZPoint {
  double tpr, ppr;
  double dak;    // published evaluation of the Dranchuk-Abou-Kassem equation
  double chart;  // digitized Standing-Katz chart (0: not used)
};

// Published DAK values and Standing-Katz chart readings (zFactor package
// documentation, which digitizes the chart).
const ZPoint kZ[] = {
    {2.0, 1.5, 0.9551087, 0.956}, {1.05, 0.5, 0.8300683, 0.829}, {1.1, 0.5, 0.8570452, 0.854},
    {1.05, 6.5, 0.8521762, 0.846}, {1.7, 0.5, 0.9681353, 0.0},  {1.7, 1.5, 0.9128087, 0.0},
    {1.7, 2.5, 0.8753784, 0.0},    {1.7, 3.5, 0.8619509, 0.0},  {1.1, 2.5, 0.4125200, 0.0},
    {1.1, 3.5, 0.5178068, 0.500},
};

TEST(DakTest, ZFactorMatchesPublishedEvaluation) {
  for (const ZPoint& z : kZ) {
    EXPECT_NEAR(bo::dak_z(z.tpr, z.ppr), z.dak, 2e-6) << z.tpr << " " << z.ppr;
  }
}

TEST(DakTest, ZFactorNearStandingKatzChart) {
  for (const ZPoint& z : kZ) {
    if (z.chart == 0.0) continue;
    // the equation is within 0.01 of the chart away from the critical point
    // and within 0.02 at Tpr 1.1, Ppr 3.5
    const double tol = z.tpr == 1.1 && z.ppr == 3.5 ? 0.02 : 0.01;
    EXPECT_NEAR(bo::dak_z(z.tpr, z.ppr), z.chart, tol) << z.tpr << " " << z.ppr;
  }
}

TEST(DakTest, ZeroPressureIsIdeal) {
  const bo::GasState g = bo::dak_gas_state(1.5, 0.0);
  EXPECT_EQ(g.z, 1.0);
  EXPECT_EQ(g.h_res_rt, 0.0);
  EXPECT_EQ(g.s_res_r, 0.0);
}

// Residual properties by the textbook integrals over pressure at constant
// temperature, with dZ/dT from central differences:
//   h_res/(RT) = -Tr int_0^Pr (dZ/dTr) dPr/Pr
//   s_res/R   = -int_0^Pr (Z - 1 + Tr dZ/dTr) dPr/Pr
void residual_by_quadrature(double tpr, double ppr, double& h, double& s) {
  const int n = 4000;  // Simpson on ln-free form: the integrands are finite at 0
  const double dx = ppr / n, dt = 1e-5;
  auto fh = [&](double pr) {
    if (pr == 0.0) pr = 1e-9;
    const double dz = (bo::dak_z(tpr + dt, pr) - bo::dak_z(tpr - dt, pr)) / (2 * dt);
    return dz / pr;
  };
  auto fs = [&](double pr) {
    if (pr == 0.0) pr = 1e-9;
    const double dz = (bo::dak_z(tpr + dt, pr) - bo::dak_z(tpr - dt, pr)) / (2 * dt);
    return (bo::dak_z(tpr, pr) - 1.0 + tpr * dz) / pr;
  };
  double ih = 0, is = 0;
  for (int i = 0; i <= n; ++i) {
    const double w = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
    ih += w * fh(i * dx);
    is += w * fs(i * dx);
  }
  h = -tpr * ih * dx / 3.0;
  s = -is * dx / 3.0;
}

TEST(DakTest, ResidualPropertiesAgreeWithPressureIntegrals) {
  const double states[][2] = {{1.3, 0.8}, {1.5, 2.0}, {1.8, 5.0}, {2.5, 10.0}};
  for (const auto& st : states) {
    double h, s;
    residual_by_quadrature(st[0], st[1], h, s);
    const bo::GasState g = bo::dak_gas_state(st[0], st[1]);
    EXPECT_NEAR(g.h_res_rt, h, 2e-4) << st[0] << " " << st[1];
    EXPECT_NEAR(g.s_res_r, s, 2e-4) << st[0] << " " << st[1];
  }
}

// The density solve started from a Z near the answer (the last one of the
// stream) converges to the answer of the ideal-gas start within the solve's
// own tolerance (1e-13 on the reduced density), over the states of a
// well and a dense gas; a start far off converges too, and never needs the
// bisection where the ideal-gas start does not.
TEST(DakTest, StartFromANearbyZKeepsTheAnswer) {
  for (double tpr : {1.05, 1.3, 1.6, 2.2}) {
    for (double ppr : {0.2, 1.0, 3.0, 6.0, 12.0}) {
      const bo::GasState cold = bo::dak_gas_state(tpr, ppr);
      for (double f : {0.9, 0.99, 1.0, 1.01, 1.1, 3.0}) {
        const bo::GasState warm = bo::dak_gas_state(tpr, ppr, cold.z * f);
        EXPECT_NEAR(warm.z, cold.z, 1e-12 * cold.z) << tpr << " " << ppr << " " << f;
        EXPECT_NEAR(warm.h_res_rt, cold.h_res_rt, 1e-11) << tpr << " " << ppr << " " << f;
        EXPECT_NEAR(warm.s_res_r, cold.s_res_r, 1e-11) << tpr << " " << ppr << " " << f;
        EXPECT_LE(warm.fallback, cold.fallback) << tpr << " " << ppr << " " << f;
      }
    }
  }
}

// The last gas state is kept for the same three arguments: asked again,
// directly or after other states, it is the same answer to the bit, and a
// state that differs in one argument's last bit is solved for itself.
TEST(DakTest, RepeatedStateGivesTheSameAnswer) {
  auto same = [](const bo::GasState& a, const bo::GasState& b) {
    return std::memcmp(&a.z, &b.z, sizeof a.z) == 0 &&
           std::memcmp(&a.h_res_rt, &b.h_res_rt, sizeof a.h_res_rt) == 0 &&
           std::memcmp(&a.s_res_r, &b.s_res_r, sizeof a.s_res_r) == 0 && a.fallback == b.fallback;
  };
  const bo::GasState first = bo::dak_gas_state(1.3, 3.0, 0.7);
  EXPECT_TRUE(same(bo::dak_gas_state(1.3, 3.0, 0.7), first));
  const bo::GasState other = bo::dak_gas_state(1.6, 6.0);
  EXPECT_TRUE(same(bo::dak_gas_state(1.3, 3.0, 0.7), first));
  EXPECT_TRUE(same(bo::dak_gas_state(1.6, 6.0), other));
  const double ppr_next = std::nextafter(3.0, 4.0);
  const bo::GasState near = bo::dak_gas_state(1.3, ppr_next, 0.7);
  EXPECT_NEAR(near.z, first.z, 1e-12);
  const bo::GasState cold = bo::dak_gas_state(1.3, 3.0);
  EXPECT_NEAR(cold.z, first.z, 1e-12 * first.z);
  EXPECT_FALSE(same(other, first));
}

// The forms from shared parts are the published forms.
TEST(SharedTermsTest, FormsFromPartsAreThePublishedForms) {
  const double api = 35.0, gg = 0.7, go = 141.5 / (131.5 + 35.0), t = 180.0, rs = 400.0;
  const double tt = std::pow(10.0, 0.00091 * t - 0.0125 * api);
  EXPECT_NEAR(bo::standing_temperature_term(api, t), tt, 1e-14 * tt);
  EXPECT_NEAR(bo::standing_bubble_point_of(bo::standing_ratio_term(rs, gg), tt),
              18.2 * (std::pow(rs / gg, 0.83) * tt - 1.4), 1e-10);
  EXPECT_NEAR(bo::standing_solution_gor_of(2000.0, gg, tt),
              gg * std::pow((2000.0 / 18.2 + 1.4) / tt, 1.0 / 0.83), 1e-10);
  EXPECT_NEAR(bo::standing_oil_fvf_of(rs, std::sqrt(gg / go), t),
              0.9759 + 0.00012 * std::pow(rs * std::sqrt(gg / go) + 1.25 * t, 1.2), 1e-14);
  const double y = std::pow(10.0, 3.0324 - 0.02023 * api);
  EXPECT_NEAR(bo::beggs_robinson_dead_oil_viscosity_of(bo::beggs_robinson_api_term(api), t),
              std::pow(10.0, y * std::pow(t, -1.163)) - 1.0, 1e-13);
  const double p = 3000.0, pb = 1800.0;
  const double m = 2.6 * std::pow(p, 1.187) * std::exp(-11.513 - 8.98e-5 * p);
  EXPECT_NEAR(bo::vasquez_beggs_undersaturated_viscosity_of(1.2, p, std::log(p / pb)),
              1.2 * std::pow(p / pb, m), 1e-13);
}

TEST(LeeGonzalezEakinTest, TextbookExample) {
  // Ahmed's example: 0.72 gravity (M = 20.85), 600 degR, 8.3 lb/ft3 -> 0.0173 cP
  EXPECT_NEAR(bo::lee_gonzalez_eakin_viscosity(0.72 * 28.9625, 600.0, 8.3), 0.0173, 1e-4);
  // and the formula worked by hand to more digits
  EXPECT_NEAR(bo::lee_gonzalez_eakin_viscosity(0.72 * 28.9625, 600.0, 8.3), 0.0172604, 1e-6);
}

TEST(BeggsRobinsonTest, DeadAndLiveOilViscosity) {
  // worked by hand: z = 3.0324 - 0.02023 API, y = 10^z, x = y T^-1.163
  EXPECT_NEAR(bo::beggs_robinson_dead_oil_viscosity(47.1, 250.0), 0.567932, 1e-5);
  EXPECT_NEAR(bo::beggs_robinson_dead_oil_viscosity(30.0, 150.0), 5.091216, 1e-5);
  // a = 10.715 (Rs + 100)^-0.515, b = 5.44 (Rs + 150)^-0.338
  EXPECT_NEAR(bo::beggs_robinson_live_oil_viscosity(0.567932, 751.0), 0.243789, 1e-5);
  EXPECT_NEAR(bo::beggs_robinson_live_oil_viscosity(5.091216, 400.0), 1.246548, 1e-5);
  // Vasquez-Beggs above the bubble point: m = 2.6 p^1.187 exp(-11.513 - 8.98e-5 p)
  EXPECT_NEAR(bo::vasquez_beggs_undersaturated_viscosity(1.0, 4000.0, 2000.0), 1.267901, 1e-5);
  EXPECT_DOUBLE_EQ(bo::vasquez_beggs_undersaturated_viscosity(1.3, 2000.0, 2000.0), 1.3);
}

TEST(McCainTest, WaterProperties) {
  // worked by hand at 3000 psia and 200 degF, fresh water
  EXPECT_NEAR(bo::mccain_water_fvf(3000.0, 200.0), 1.033938, 1e-5);
  EXPECT_NEAR(bo::mccain_water_viscosity(3000.0, 200.0, 0.0), 0.330192, 1e-5);
  EXPECT_EQ(bo::mccain_salinity_from_density(62.368), 0.0);
  // 62.368 + 0.438603 S + 1.60074e-3 S^2 at S = 10
  EXPECT_NEAR(bo::mccain_salinity_from_density(62.368 + 4.38603 + 0.160074), 10.0, 1e-9);
}

TEST(SurfaceTensionTest, BakerSwerdloffAndHough) {
  // 35 API: 39 - 0.2571 x 35 = 30.0015 at 68 degF; x (1 - 0.024 p^0.45)
  EXPECT_NEAR(bo::baker_swerdloff_oil_gas_tension(35.0, 68.0, 0.0), 30.0015, 1e-9);
  EXPECT_NEAR(bo::baker_swerdloff_oil_gas_tension(35.0, 50.0, 1000.0), 13.881902, 1e-5);
  EXPECT_NEAR(bo::baker_swerdloff_oil_gas_tension(35.0, 84.0, 500.0), 17.746255, 1e-5);
  EXPECT_EQ(bo::baker_swerdloff_oil_gas_tension(35.0, 150.0, 10000.0), 1.0);  // held at the floor
  EXPECT_NEAR(bo::hough_gas_water_tension(1000.0, 74.0), 62.653617, 1e-5);
  EXPECT_NEAR(bo::hough_gas_water_tension(3000.0, 177.0), 46.346920, 1e-5);
}

TEST(GasEntryPointsTest, ZAndViscosityThroughTheCallingConvention) {
  const double g = 0.7, t = 200.0, p = 2000.0;
  double z = 0;
  BO8_GASZ(&g, &t, &p, &z);
  const bo::PseudoCritical pc = bo::sutton_pseudo_critical(0.7, 0.0);
  EXPECT_DOUBLE_EQ(z, bo::dak_z((t + 459.67) / pc.tpc_r, p / pc.ppc_psia));
  EXPECT_GT(z, 0.8);
  EXPECT_LT(z, 0.95);
  const double zero = 0.0;
  BO8_GASZ(&g, &t, &zero, &z);
  EXPECT_EQ(z, 1.0);
  const double nan = NAN, bad_g = 0.0;
  BO8_GASZ(&g, &nan, &p, &z);
  EXPECT_EQ(z, -1e31);
  BO8_GASZ(&bad_g, &t, &p, &z);
  EXPECT_EQ(z, -1e31);

  const double g2 = 0.72, tr = 600.0, rho = 8.3, one = 1.0, two = 2.0;
  double mu = 0;
  BO8_GASVIS(&g2, &tr, &rho, &one, &mu);
  EXPECT_NEAR(mu, 0.0172604, 1e-6);
  BO8_GASVIS(&g2, &tr, &rho, &two, &mu);
  EXPECT_NEAR(mu, 2 * 0.0172604, 2e-6);
  BO8_GASVIS(&g2, &nan, &rho, &one, &mu);
  EXPECT_EQ(mu, -1e31);
}

}  // namespace
