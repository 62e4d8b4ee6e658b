// Hagedorn and Brown, and Gray, against the published methods on the
// monograph's data set; the chart ends, the fits of switch 669, the
// Griffith band of the revised holdup and Gray's pseudo-roughness.
#include "engines/components/pipe/correlations/hagedorn_brown.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/orkiszewski.h"
#include "tests/components/pipe/colebrook_reference.h"
#include "tests/components/pipe/correlations/vertical_fixture.h"

namespace pipe_eng {
namespace {

using testing::limited;
using testing::near_rel;
using testing::Text30;
using M = testing::Monograph;

class HagedornBrownTest : public testing::MonographTest {
 protected:
  double holdup(std::string_view code, const LIMITED_VALUES& l, double P = M::P) {
    char c[8];
    zwk::ftext::assign(c, code);
    Text30 t("ORK SLUG");
    double hl = -1.0;
    int32_t ierr = -1;
    HGBRHL(z, l.rho_l(), P, M::D, M::sigma, l.vsg(), l, l.mu_l(), hl, t.view(), std::string_view(c, 8),
           ierr);
    EXPECT_EQ(ierr, 0);
    return hl;
  }
};

TEST_F(HagedornBrownTest, MonographHoldups) {
  // Nl = 0.0117593 between the chart points 0.01 and 0.02: CNL = 0.0024731
  // (quadratic in ln-ln through 0.005, 0.01, 0.02). X1 = (1700 /
  // 14.7)^0.1 Nlv CNL / (Ngv^0.575 Nd) = 8.0434e-5; HL/psi = 0.308291
  // (quadratic in ln(1e5 X1) through 2, 5 and 10). X2 = Nl^0.38 Ngv /
  // Nd^2.14 = 5.144e-5, below the chart: psi = 1. The published holdup is
  // 0.3083, well below the no-slip fraction 0.5070 of this flow; the
  // revised form (the Griffith band lies at vsg / vm 0.065 to 0.195, below
  // 0.493) keeps the no-slip fraction, as the monograph does.
  EXPECT_TRUE(near_rel(hb_cnl(0.0117593), 0.0024731, 1e-4));
  EXPECT_TRUE(near_rel(holdup("HBO", lv), 0.308291, 1e-5));
  EXPECT_EQ(holdup("HBR", lv), M::lambda);
}

TEST_F(HagedornBrownTest, MonographGradients) {
  // Revised, HL = lambda: rho_n = rho_s = 27.038123, mu_s = 0.97^HL
  // 0.016^(1 - HL) = 0.128224 cP, Re = 1488 rho_n vm D / mu_s = 1,228,411,
  // f = 0.0135148; friction f (rho_n vm)^2 / (9273.6 D rho_s) = 0.0048316,
  // elevation 0.1877647, total 0.1925964 psi/ft. As published, HL =
  // 0.308291: rho_s 18.745000, mu_s 0.056715, Re 2,777,250, f 0.0129491,
  // friction 0.0066775, elevation 0.1301736 psi/ft.
  struct Row {
    const char* code;
    double hl, re, f, dpfg, dpeg;
  } rows[] = {{"HBR", M::lambda, 1228410.6, 0.0135148, 0.0048316, 0.1877647},
              {"HBO", 0.308291, 2777250.4, 0.0129491, 0.0066775, 0.1301736}};
  for (const Row& r : rows) {
    double f, dpag = 9, dpeg, dpfg, re;
    int32_t ierr = -1;
    Text30 t("ORK SLUG");
    HGBRDP(z, M::rho_g, M::rho_l, r.hl, lv, M::vsg, M::mu_l, M::mu_g, M::D, M::roughness_in,
           M::theta, f, dpag, dpeg, dpfg, r.code, t.view(), re, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_TRUE(near_rel(re, r.re, 1e-5)) << r.code << " " << re;
    EXPECT_TRUE(near_rel(f, r.f, 1e-5)) << r.code << " " << f;
    EXPECT_TRUE(near_rel(dpfg, r.dpfg, 1e-4)) << r.code << " " << dpfg;
    EXPECT_TRUE(near_rel(dpeg, r.dpeg, 1e-6)) << r.code << " " << dpeg;
    EXPECT_EQ(dpag, 0.0);
  }
}

TEST_F(HagedornBrownTest, ChartEndsAreHeldAndPsiNeverFallsBelowOne) {
  EXPECT_NEAR(hb_cnl(1e-4), 0.0019, 1e-15);
  EXPECT_NEAR(hb_cnl(5.0), 0.0115, 1e-15);
  EXPECT_NEAR(hb_cnl(0.06), 0.0047, 1e-15);  // a chart point itself
  EXPECT_EQ(hb_holdup_over_psi(1e-9), 0.04);
  EXPECT_EQ(hb_holdup_over_psi(1.0), 1.0);
  EXPECT_NEAR(hb_holdup_over_psi(5e-4), 0.65, 1e-12);
  EXPECT_EQ(hb_psi(0.0), 1.0);
  EXPECT_EQ(hb_psi(0.5), 1.83);
  for (double x2 = 0.0; x2 <= 0.1; x2 += 0.0005) EXPECT_GE(hb_psi(x2), 1.0) << x2;
}

TEST_F(HagedornBrownTest, FitsFollowTheCharts) {
  // The psi fit: the chart's line from 1 at 0.01 to 1.1 at 0.02, meeting
  // the cubic (1.097 at 0.02) without the jump a slope of 109 would make.
  EXPECT_NEAR(hb_psi_fit(0.015), 1.05, 1e-12);
  EXPECT_NEAR(hb_psi_fit(std::nextafter(0.02, 0.0)), 1.1, 1e-9);
  EXPECT_NEAR(hb_psi_fit(0.02), 1.0970224, 1e-7);  // (4127.8 x 4e-4 + 67.6) 0.02 + (0.0744 - 906 x 4e-4)
  EXPECT_EQ(hb_psi_fit(0.005), 1.0);
  EXPECT_EQ(hb_psi_fit(0.2), 1.822);
  // At every chart point the fits lie within 0.035 of the charts (the
  // cubic's largest departure, at X2 = 0.025); CNL within 6e-4.
  const double x2[] = {0.01, 0.02, 0.025, 0.03, 0.035, 0.04, 0.045, 0.05, 0.06, 0.07, 0.08, 0.09};
  for (double x : x2) EXPECT_NEAR(hb_psi_fit(x), hb_psi(x), 0.035) << x;
  const double nl[] = {0.005, 0.01, 0.02, 0.03, 0.06, 0.1, 0.15, 0.2, 0.4};
  for (double x : nl) EXPECT_NEAR(hb_cnl_fit(x), hb_cnl(x), 6e-4) << x;
  for (double t : {0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 300.0})
    EXPECT_NEAR(hb_holdup_over_psi_fit(t), hb_holdup_over_psi(t * 1e-5), 0.035) << t;
}

TEST_F(HagedornBrownTest, RevisedHoldupBlendsTheGriffithValueAcrossItsBand) {
  // vsl 1 ft/s in 0.5 ft: LB = 1.071 - 0.2218 vm^2 / 0.5; the band (the
  // default supp(144) = 0.5) runs from 0.5 LB to 1.5 LB in vsg / vm.
  auto check = [&](double vsg) {
    const LIMITED_VALUES l = limited(1.0, vsg, M::rho_l, M::rho_g, M::mu_l, M::mu_g);
    const double vm = 1.0 + vsg, lg = vsg / vm, lambda = 1.0 / vm;
    const double lb = griffith_boundary(vm, M::D);
    const double hg = griffith_holdup(1.0, vsg), h = holdup("HBO", l);
    double expect;
    if (lg < 0.5 * lb) expect = hg;
    else if (lg > 1.5 * lb) expect = h;
    else expect = hg + (h - hg) * (lg - 0.5 * lb) / lb;
    EXPECT_NEAR(holdup("HBR", l), std::max(expect, lambda), 1e-12) << vsg;
    return lg / lb;
  };
  EXPECT_LT(check(0.05), 0.5);  // inside the bubble region: Griffith
  const double mid = check(0.3);  // vsg / vm = 0.718 LB
  EXPECT_GT(mid, 0.5);
  EXPECT_LT(mid, 1.5);
  EXPECT_GT(check(3.0), 1.5);  // outside: the charts, never below lambda
}

// A band half-width supp(144) at or below 0 switches sharply: below LB - J
// the Griffith holdup, from there on the chart value, also at vsg / vm =
// LB itself with J = 0 (where the blend would interpolate between two equal
// abscissae, which the error library refuses). vm = 10 ft/s in 0.5 ft puts
// LB at its floor 0.13: vsg = 1.3, vsl = 8.7 lie on it exactly.
TEST_F(HagedornBrownTest, RevisedHoldupWithoutABandSwitchesAtTheBoundary) {
  const double vm = 10.0;
  const double lb = griffith_boundary(vm, M::D);
  ASSERT_EQ(lb, 0.13);
  struct Row {
    double supp144, vsg;
    bool griffith;
  } rows[] = {{0.0, 1.29, true},  {0.0, 1.3, false}, {0.0, 1.31, false},
              {-0.5, 1.3, true},  {-0.5, 1.9, true}, {-0.5, 1.96, false}};
  for (const Row& r : rows) {
    set_supp(144, r.supp144);
    const double vsl = vm - r.vsg;
    if (r.vsg == 1.3) {
      ASSERT_EQ(r.vsg / (vsl + r.vsg), lb);
    }
    const LIMITED_VALUES l = limited(vsl, r.vsg, M::rho_l, M::rho_g, M::mu_l, M::mu_g);
    const double expect = std::max(r.griffith ? griffith_holdup(vsl, r.vsg) : holdup("HBO", l),
                                   vsl / vm);
    EXPECT_EQ(holdup("HBR", l), expect) << "supp(144) " << r.supp144 << ", vsg " << r.vsg;
  }
}

// Switch 846, revised holdup in Orkiszewski bubble flow: the friction of the
// liquid alone at its in-situ velocity vsl / HL, with the friction factor
// taken at that flow's Reynolds number (the one reported). Monograph data,
// HL = 0.8: vl = 4.9625 ft/s, Re = 1488 x 47.61 x 4.9625 x 0.5 / 0.97 =
// 181,217.40, Colebrook at e/D = 1.2e-4: f = 0.0168121, friction f rho_l
// vl^2 / (9273.6 D) = 0.0042511 psi/ft (the mixture's f, at its Re of
// 369,037, is 0.0151862). In slug flow the mixture form stays.
TEST_F(HagedornBrownTest, Switch846TakesTheBubbleFrictionFactorAtItsOwnReynoldsNumber) {
  set_switch(846);
  const double hl = 0.8, vl = M::vsl / hl;
  const double re_b = 1488.0 * M::rho_l * vl * M::D / M::mu_l;
  const double f_b = pipe_test::colebrook(re_b, M::roughness_in / (12.0 * M::D));
  for (const char* text : {"ORK BUBBLE", "ORK SLUG"}) {
    double f, dpag, dpeg, dpfg, re;
    int32_t ierr = -1;
    Text30 t(text);
    HGBRDP(z, M::rho_g, M::rho_l, hl, lv, M::vsg, M::mu_l, M::mu_g, M::D, M::roughness_in,
           M::theta, f, dpag, dpeg, dpfg, "HBR", t.view(), re, ierr);
    ASSERT_EQ(ierr, 0);
    if (std::string_view(text) == "ORK BUBBLE") {
      EXPECT_TRUE(near_rel(re, 181217.40, 1e-7)) << re;
      EXPECT_TRUE(near_rel(f, f_b, 1e-9)) << f;
      EXPECT_TRUE(near_rel(f, 0.0168121, 1e-5)) << f;
      EXPECT_TRUE(near_rel(dpfg, f_b * M::rho_l * vl * vl / (9273.6 * M::D), 1e-9)) << dpfg;
    } else {
      const double rho_n = (M::rho_l * M::vsl + M::rho_g * M::vsg) / (M::vsl + M::vsg);
      const double mu_s = std::pow(M::mu_l, hl) * std::pow(M::mu_g, 1.0 - hl);
      const double re_m = 1488.0 * rho_n * (M::vsl + M::vsg) * M::D / mu_s;
      EXPECT_TRUE(near_rel(re, re_m, 1e-12)) << re;
      EXPECT_TRUE(near_rel(f, pipe_test::colebrook(re_m, M::roughness_in / (12.0 * M::D)), 1e-9));
    }
  }
}

TEST_F(HagedornBrownTest, OrkiszewskiMapDecidesBubbleFlowUnderSwitch866) {
  set_switch(866);
  set_switch(808);
  const LIMITED_VALUES l = limited(1.0, 0.05, M::rho_l, M::rho_g, M::mu_l, M::mu_g);
  EXPECT_EQ(holdup("HBR", l), std::max(griffith_holdup(1.0, 0.05), 1.0 / 1.05));
  EXPECT_EQ(z.corr.regime, 4);
}

TEST_F(HagedornBrownTest, PressureBelowAHundredthIsTakenAsOne) {
  EXPECT_EQ(holdup("HBO", lv, 0.001), holdup("HBO", lv, 0.01));
  EXPECT_NE(holdup("HBO", lv, 0.02), holdup("HBO", lv, 0.01));
}

TEST_F(HagedornBrownTest, GrayMonographHoldupAndGradients) {
  // R = vsl / vsg = 1.028497; rho_n = 27.038123; N1 = 14.103 rho_n^2 vm^4 /
  // (sigma (rho_l - rho_g)) = 110,425; N2 = 14598.5 D^2 (rho_l - rho_g) /
  // sigma = 18,109.26; B = 0.0814 (1 - 0.0554 ln(1 + 730 R / (1 + R))) =
  // 0.0547190; HL = 1 - (1 - exp(-2.314 (N1 (1 + 205 / N2))^B)) / (1 + R)
  // = 0.5132547.
  double hl = -1;
  int32_t ierr = -1;
  const double rho_n = 27.038123;
  GRAYHL(rho_n, hl, M::D, M::sigma, M::vsg, lv, M::rho_l, M::rho_g, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(near_rel(hl, 0.5132547, 1e-6)) << hl;

  // Mass rate (47.61 x 3.97 + 5.88 x 3.86) pi 0.25 / 4 = 41.568867 lb/s; G
  // = 213.0358 over the area less (HL - lambda); pseudo-roughness 28.5 x
  // 0.002204 sigma / (rho_n vm^2) = 3.18678e-4 ft (R above 0.007),
  // relative 6.37356e-4. Modified: Re = 1488 G D / (mu_l HL + mu_g (1 -
  // HL)) = 313,458, f = 0.0188964, friction G^2 f / (64.348 rho_n D 144) =
  // 0.0068461; original at Re = 1e7: f = 0.0176919, friction 0.0064097.
  // Elevation (rho_l HL + rho_g (1 - HL)) / 144 = 0.1895703.
  struct Row {
    const char* code;
    double re, f, dpfg;
  } rows[] = {{"GRAYM", 313458.35, 0.0188964, 0.0068461}, {"GRAYO", 1e7, 0.0176919, 0.0064097}};
  for (const Row& r : rows) {
    double dpag = 9, dpeg, dpfg, re, f;
    GRAYDP(z, r.code, rho_n, dpag, dpeg, dpfg, hl, M::D, M::roughness_in, M::rho_l, M::rho_g, M::mu_l,
           M::mu_g, M::lambda, 41.568867, re, M::theta, f, lv, M::vsg, M::sigma, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_TRUE(near_rel(re, r.re, 1e-6)) << r.code;
    EXPECT_TRUE(near_rel(f, r.f, 1e-5)) << r.code << " " << f;
    EXPECT_TRUE(near_rel(dpfg, r.dpfg, 1e-4)) << r.code << " " << dpfg;
    EXPECT_TRUE(near_rel(dpeg, 0.1895703, 1e-6)) << r.code;
    EXPECT_EQ(dpag, 0.0);
  }
  EXPECT_TRUE(lines_on(nterm).empty());
  // Another code gets a note and the modified form.
  double dpag, dpeg, dpfg, re, f;
  GRAYDP(z, "GRAY", rho_n, dpag, dpeg, dpfg, hl, M::D, M::roughness_in, M::rho_l, M::rho_g, M::mu_l,
         M::mu_g, M::lambda, 41.568867, re, M::theta, f, lv, M::vsg, M::sigma, ierr);
  EXPECT_TRUE(near_rel(re, 313458.35, 1e-6));
  ASSERT_EQ(lines_on(nterm).size(), 1u);
  EXPECT_NE(lines_on(nterm)[0].find("unrecognised correlation in graydp"), std::string::npos);
}

TEST_F(HagedornBrownTest, GrayPseudoRoughnessAtLowLiquidRatio) {
  // R = 0.002 below 0.007: the roughness moves from the wall's toward the
  // film's in proportion to R / 0.007.
  const double vsl = 0.01, vsg = 5.0, vm = vsl + vsg, lambda = vsl / vm;
  const LIMITED_VALUES l = limited(vsl, vsg, M::rho_l, M::rho_g, M::mu_l, M::mu_g);
  const double rho_n = M::rho_l * lambda + M::rho_g * (1.0 - lambda);
  const double k = M::roughness_in / 12.0;
  const double film = 28.5 * 0.002204 * M::sigma / (rho_n * vm * vm);
  const double ke = k + (film - k) * (vsl / vsg) / 0.007;
  double dpag, dpeg, dpfg, re, f;
  int32_t ierr = 0;
  GRAYDP(z, "GRAYO", rho_n, dpag, dpeg, dpfg, 0.01, M::D, M::roughness_in, M::rho_l, M::rho_g,
         M::mu_l, M::mu_g, lambda, 1.0, re, M::theta, f, l, vsg, M::sigma, ierr);
  EXPECT_NEAR(f, pipe_test::colebrook(1e7, std::max(2.77e-5, ke) / M::D), 1e-9);
}

}  // namespace
}  // namespace pipe_eng
