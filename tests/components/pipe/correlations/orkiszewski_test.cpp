// Orkiszewski against the published method on the monograph's data set,
// the liquid distribution coefficient's velocity and water-cut blends and
// its constraint, the map boundary, the floors and the clamped
// interpolation.
#include "engines/components/pipe/correlations/orkiszewski.h"

#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/vertical_common.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "tests/components/pipe/colebrook_reference.h"
#include "tests/components/pipe/correlations/vertical_fixture.h"

namespace pipe_eng {
namespace {

using testing::limited;
using testing::near_rel;
using testing::Text30;
using M = testing::Monograph;

class OrkiszewskiTest : public testing::MonographTest {
 protected:
  std::string map(double vsl, double vsg, int32_t& n) {
    Text30 t;
    int32_t ierr = -1;
    ORKMAP(z, M::D, M::rho_l, vsg, vsl, M::sigma, t.c, n, ierr);
    EXPECT_EQ(ierr, 0);
    return t.str();
  }
  OrkGammaInput gamma_input(double vsl, double vsg, double water_cut) {
    double vb = 0, reb = 0;
    CEEF(M::rho_l, M::D, vb, M::mu_l, vsl + vsg, reb);
    return {M::D, M::mu_l, vsl + vsg, vsl, vsg, M::rho_l, M::rho_g, vb, water_cut};
  }
};

TEST_F(OrkiszewskiTest, MonographSlugFlow) {
  // LB = max(0.13, 1.071 - 0.2218 x 7.83^2 / 0.5) = 0.13 below vsg / vm =
  // 0.49298; Ngv = 11.539 below Ls = 50 + 36 x 11.868 = 477.24: slug.
  int32_t n = -1;
  EXPECT_EQ(map(M::vsl, M::vsg, n), "ORK SLUG");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(z.vert.ork_lb, 0.13);
  EXPECT_TRUE(near_rel(z.vert.ork_ls, 477.2404, 1e-6));
  EXPECT_TRUE(near_rel(z.vert.ork_lm, 612.1019, 1e-6));

  // Bubble rise: sqrt(32.2 D) = 4.012481; first Reb = 1488 rho_l (0.5 x
  // 4.012) D / mu_l = 73,260 > 8000, so vb = (0.35 + 8.74e-6 Ren) sqrt(gD)
  // with Ren = 1488 rho_l vm D / mu_l = 285,930.9: vb = 11.431703 ft/s,
  // repeated in the second iteration.
  Text30 t("ORK SLUG");
  double hl = -1.0;
  int32_t ierr = -1;
  ORKHL(z, M::theta, M::rho_g, M::rho_l, t.view(), hl, M::D, M::mu_l, M::vsg, lv, 0.0, M::sigma,
        ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(near_rel(z.vert.ork_vb, 11.431703, 1e-7));
  // Oil continuous (water cut 0), vm 7.83 below supp(52) = 8: the
  // low-velocity form only. Gamma = 0.0127 log10(1.97) / 0.5^1.415 - 0.284
  // + 0.167 log10(7.83) + 0.113 log10(0.5) = -0.1587858 (above -0.065 vm).
  // Slug density (rho_l (vsl + vb) + rho_g vsg) / (vm + vb) + Gamma rho_l =
  // 31.687612; HL = (31.687612 - 5.88) / (47.61 - 5.88) = 0.618443.
  EXPECT_TRUE(near_rel(z.vert.ork_gamma, -0.1587858, 1e-6));
  EXPECT_TRUE(near_rel(hl, 0.618443, 1e-6)) << hl;

  // Friction: Re = 285,930.9, f = 0.0157082 at e = 1.2e-4; gradient = f
  // rho_l vm^2 / (9273.6 D) ((vsl + vb) / (vb + vm) + Gamma) = 0.0063367;
  // elevation 31.687612 / 144 = 0.2200529; reported the no-slip factor at
  // 1488 rho_s vm D / (mu_l lambda + mu_g (1 - lambda)): 0.0151843.
  double re, f, dpag = 9, dpeg, dpfg;
  ORKDP(z, t.view(), M::P, M::D, M::roughness_in, M::theta, M::sigma, M::rho_l, M::rho_g, M::vsg,
        lv, M::mu_g, M::mu_l, re, f, hl, dpag, dpeg, dpfg, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(near_rel(re, 285930.93, 1e-6));
  EXPECT_TRUE(near_rel(dpfg, 0.0063367, 1e-4)) << dpfg;
  EXPECT_TRUE(near_rel(dpeg, 0.2200529, 1e-6)) << dpeg;
  EXPECT_TRUE(near_rel(f, 0.0151843, 1e-5)) << f;
  EXPECT_EQ(dpag, 0.0);
}

TEST_F(OrkiszewskiTest, MapRegionsAndTheSlugBoundary) {
  int32_t n = -1;
  // vm 1 ft/s: LB = 1.071 - 0.2218 / 0.5 = 0.6274 above vsg / vm = 0.3.
  EXPECT_EQ(map(0.7, 0.3, n), "ORK BUBBLE");
  EXPECT_EQ(n, 4);
  EXPECT_EQ(map(0.2, 100.0, n), "ORK ANNULAR MIST");
  EXPECT_EQ(n, 21);
  // Ngv exactly Ls belongs to slug flow (where the transition weight is 1,
  // so holdup and gradient meet there), just above it to transition.
  const double ls = 50.0 + 36.0 * 2.0, lm = 75.0 + 84.0 * std::pow(2.0, 0.75);
  EXPECT_EQ(ork_regime(0.13, 0.9, ls, ls, lm), 3);
  EXPECT_EQ(ork_regime(0.13, 0.9, std::nextafter(ls, 1e9), ls, lm), 6);
  EXPECT_EQ(ork_regime(0.13, 0.9, lm, ls, lm), 21);
  EXPECT_EQ(ork_regime(0.13, 0.9, std::nan(""), ls, lm), -1);
}

TEST_F(OrkiszewskiTest, GammaBlendsLowAndHighVelocityForms) {
  // vm 10 ft/s half-way between supp(52) = 8 and supp(53) = 12, oil: vb =
  // 14.210671; low form -0.14104406, high form (exponent 1.371 on D in the
  // first term) -0.20551724 (its constraint -0.226878 lies below it).
  OrkGamma g = ork_gamma(gamma_input(5.0, 5.0, 0.0));
  ASSERT_TRUE(g.has_low && g.has_high);
  EXPECT_NEAR(g.low, -0.14104406, 1e-8);
  EXPECT_NEAR(g.high, -0.20551724, 1e-8);
  EXPECT_NEAR(g.x, -0.21610001, 1e-8);
  EXPECT_NEAR(g.gamma, 0.5 * (-0.14104406 - 0.20551724), 1e-8);
  // Switch 214 takes the smaller.
  set_switch(214);
  EXPECT_NEAR(ork_gamma(gamma_input(5.0, 5.0, 0.0)).gamma, -0.20551724, 1e-8);
  set_switch(214, false);
  // At or below supp(52) only the low form is computed.
  g = ork_gamma(gamma_input(M::vsl, M::vsg, 0.0));
  EXPECT_TRUE(g.has_low);
  EXPECT_FALSE(g.has_high);
  EXPECT_EQ(g.x, 0.0);
  EXPECT_NEAR(g.gamma, -0.15878584, 1e-8);
}

TEST_F(OrkiszewskiTest, GammaIsDefinedWhateverTheVelocityLimitsHold) {
  struct Row {
    double s52, s53;
  } rows[] = {{12.0, 8.0}, {10.0, 10.0}, {10.0, 9.0}, {11.0, 10.0}};
  for (const Row& r : rows) {
    set_supp(52, r.s52);
    set_supp(53, r.s53);
    const OrkGamma g = ork_gamma(gamma_input(5.0, 5.0, 0.0));
    EXPECT_TRUE(std::isfinite(g.gamma)) << r.s52 << " " << r.s53;
    // Whichever form carries weight was computed.
    const double t = ntrpl8l_weight(r.s52, r.s53, 10.0);
    EXPECT_EQ(g.has_low, t < 1.0) << r.s52 << " " << r.s53;
    EXPECT_EQ(g.has_high, t > 0.0) << r.s52 << " " << r.s53;
    EXPECT_NEAR(g.gamma, (1.0 - t) * (g.has_low ? g.low : 0.0) + t * (g.has_high ? g.high : 0.0),
                1e-15);
  }
  // Equal limits at vm itself: the high form alone.
  set_supp(52, 10.0);
  set_supp(53, 10.0);
  EXPECT_NEAR(ork_gamma(gamma_input(5.0, 5.0, 0.0)).gamma, -0.20551724, 1e-8);
}

TEST_F(OrkiszewskiTest, WaterCutSwitchesSharplyAt75Percent) {
  // Low velocity, water continuous: 0.013 log10(0.97) / 0.5^1.38 - 0.681 +
  // 0.232 log10(7.83) - 0.428 log10(0.5) = -0.34525401.
  EXPECT_NEAR(ork_gamma(gamma_input(M::vsl, M::vsg, 74.999)).gamma, -0.15878584, 1e-8);
  EXPECT_NEAR(ork_gamma(gamma_input(M::vsl, M::vsg, 75.0)).gamma, -0.34525401, 1e-8);
  EXPECT_NEAR(ork_gamma(gamma_input(M::vsl, M::vsg, 100.0)).gamma, -0.34525401, 1e-8);
}

TEST_F(OrkiszewskiTest, ConstraintRaisesGammaOnceThenByTheExtraIterations) {
  // vm 20 ft/s, oil: the high form -0.27056982 lies below its limit
  // -(vb / (vm + vb)) (1 - rho_s / rho_l) = -0.26259702, which takes its
  // place even with supp(54) = 0; each extra iteration raises it again
  // (-0.25801567 after one, -0.25387041 after three).
  const struct {
    double extra, gamma;
  } rows[] = {{0.0, -0.2625970183}, {1.0, -0.2580156713}, {3.0, -0.2538704144}};
  for (const auto& r : rows) {
    set_supp(54, r.extra);
    EXPECT_NEAR(ork_gamma(gamma_input(10.0, 10.0, 0.0)).gamma, r.gamma, 1e-9) << r.extra;
  }
}

TEST_F(OrkiszewskiTest, HoldupFloorsAndBounds) {
  // A coefficient that puts the slug density below the gas's: a 10 cP
  // water-continuous liquid (62 lb/ft3) at vsl 0.5, vsg 6 ft/s has Gamma =
  // -0.32973 and an unfloored holdup of -0.0286. Upward flow floors the
  // holdup at lambda (supp(2) = 1), other flow at 0.1 lambda (supp(3)).
  const LIMITED_VALUES l = limited(0.5, 6.0, 62.0, 5.0, 10.0, 0.02);
  Text30 t("ORK SLUG");
  int32_t ierr = 0;
  double up = -1, down = -1;
  ORKHL(z, M::theta, 5.0, 62.0, t.view(), up, M::D, 10.0, 6.0, l, 100.0, 30.0, ierr);
  ORKHL(z, 0.0, 5.0, 62.0, t.view(), down, M::D, 10.0, 6.0, l, 100.0, 30.0, ierr);
  const double lambda = 0.5 / 6.5;
  EXPECT_NEAR(z.vert.ork_gamma, -0.32972837, 1e-7);
  EXPECT_EQ(up, lambda);
  EXPECT_EQ(down, 0.1 * lambda);
  // Every holdup of the routine is a fraction, whatever the coefficient.
  for (double wc : {0.0, 100.0})
    for (double vsg : {0.5, 5.0, 40.0}) {
      const LIMITED_VALUES m = limited(3.0, vsg, 50.0, 5.0, 2.0, 0.02);
      double hl = -1;
      for (std::string_view text : {"ORK BUBBLE", "ORK SLUG", "ORK TRANSITION", "ORK ANNULAR MIST"}) {
        Text30 tt(text);
        ORKHL(z, M::theta, 5.0, 50.0, tt.view(), hl, M::D, 2.0, vsg, m, wc, 30.0, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_GE(hl, 0.0) << text;
        EXPECT_LE(hl, 1.0) << text;
      }
    }
}

TEST_F(OrkiszewskiTest, FlooredHoldupIsReportedUnderSupp4) {
  set_supp(4, 1.0);
  const LIMITED_VALUES l = limited(0.5, 6.0, 62.0, 5.0, 10.0, 0.02);
  Text30 t("ORK SLUG");
  int32_t ierr = 0;
  double hl = 0;
  ORKHL(z, M::theta, 5.0, 62.0, t.view(), hl, M::D, 10.0, 6.0, l, 100.0, 30.0, ierr);
  const auto lines = lines_on(nterm);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind(" Unrealistic Orkiszewski liquid holdup obtained : ", 0), 0u);
  EXPECT_NE(lines[2].find(", Set to noslip liquid holdup : "), std::string::npos);
}

TEST_F(OrkiszewskiTest, ExtraValuesUnderTheOrkKey) {
  zwk::ftext::assign(z.extra.key, "ORK");
  Text30 t("ORK SLUG");
  double hl = 0;
  int32_t ierr = 0;
  ORKHL(z, M::theta, M::rho_g, M::rho_l, t.view(), hl, M::D, M::mu_l, M::vsg, lv, 0.0, M::sigma,
        ierr);
  EXPECT_EQ(z.extra.values[0], 0.0);                   // water cut
  EXPECT_NEAR(z.extra.values[1], 7.83, 1e-12);         // vm
  EXPECT_EQ(z.extra.values[2], 0.0);                   // X: high form not needed
  EXPECT_EQ(z.extra.values[3], z.vert.ork_gamma);
  EXPECT_NEAR(z.extra.values[4], 31.687612, 1e-5);     // slug density
  EXPECT_EQ(z.extra.values[6], hl);
  EXPECT_EQ(z.extra.values[7], z.vert.ork_vb);
  EXPECT_EQ(z.extra.values[9], 0.0);
}

TEST_F(OrkiszewskiTest, BubbleFrictionUsesTheInSituLiquidVelocity) {
  // vsl 0.7, vsg 0.3 ft/s: Griffith HL = 1 - (B - sqrt(B^2 - 4 x 0.375)) /
  // 2 with B = 2.25: 0.8187293; the liquid moves at vsl / HL = 0.854983
  // ft/s, Re = 1488 x 47.61 x 0.854983 x 0.5 / 0.97 = 31,222.
  const LIMITED_VALUES l = limited(0.7, 0.3, M::rho_l, M::rho_g, M::mu_l, M::mu_g);
  const double hg = griffith_holdup(0.7, 0.3);
  EXPECT_NEAR(hg, 0.8187293, 1e-7);
  Text30 t("ORK BUBBLE");
  double re, f, dpag, dpeg, dpfg;
  int32_t ierr = 0;
  ORKDP(z, t.view(), M::P, M::D, M::roughness_in, M::theta, M::sigma, M::rho_l, M::rho_g, 0.3, l,
        M::mu_g, M::mu_l, re, f, hg, dpag, dpeg, dpfg, ierr);
  ASSERT_EQ(ierr, 0);
  const double vl = 0.7 / hg;
  EXPECT_NEAR(re, 1488.0 * M::rho_l * vl * M::D / M::mu_l, 1e-8);
  const double fb = pipe_test::colebrook(re, M::roughness_in / 12.0 / M::D);
  EXPECT_NEAR(dpfg, fb * M::rho_l * vl * vl / (9273.6 * M::D), 1e-10);
}

TEST_F(OrkiszewskiTest, UnknownTextsAreCaseAborts) {
  Text30 t("D/R SLUG");
  double hl = 0.3;
  int32_t ierr = 0;
  ORKHL(z, M::theta, M::rho_g, M::rho_l, t.view(), hl, M::D, M::mu_l, M::vsg, lv, 0.0, M::sigma,
        ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(hl, 0.3);
  EXPECT_TRUE(reported("TORV_ERROR_CASE_ABORT", msg::kRegimeNotRecognised));
  EXPECT_TRUE(reported("ERRNUM", 1142));
  double re = 5, f = 5, dpag = 5, dpeg = 5, dpfg = 5;
  ORKDP(z, t.view(), M::P, M::D, M::roughness_in, M::theta, M::sigma, M::rho_l, M::rho_g, M::vsg, lv,
        M::mu_g, M::mu_l, re, f, hl, dpag, dpeg, dpfg, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(dpfg, 5.0);
}

TEST_F(OrkiszewskiTest, ClampedTwoPointInterpolation) {
  struct Row {
    double x1, x2, x, y;
  } rows[] = {{1, 3, 0, 10},  {1, 3, 1, 10}, {1, 3, 2, 15}, {1, 3, 3, 20}, {1, 3, 9, 20},
              {3, 1, 0, 20},  {3, 1, 2, 15}, {3, 1, 4, 10}, {2, 2, 1.9, 10}, {2, 2, 2, 20},
              {75, 75, 74.9, 10}, {75, 75, 75, 20}};
  for (const Row& r : rows)
    EXPECT_EQ(PIPE_NTRPL8L(r.x1, r.x2, 10.0, 20.0, r.x), r.y) << r.x1 << " " << r.x2 << " " << r.x;
  // An end value passes untouched, whatever the other value holds.
  EXPECT_EQ(PIPE_NTRPL8L(1, 3, 10.0, std::nan(""), 0.5), 10.0);
}

}  // namespace
}  // namespace pipe_eng
