// Duns and Ros against the published method on the monograph's data set,
// the chart tables and their ends, the map boundaries, the transition
// blend and the film-roughness iteration.
#include "engines/components/pipe/correlations/duns_ros.h"

#include <cmath>
#include <limits>
#include <string>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/vertical_common.h"
#include "tests/components/pipe/colebrook_reference.h"
#include "tests/components/pipe/correlations/vertical_fixture.h"

namespace pipe_eng {
namespace {

using testing::limited;
using testing::near_rel;
using testing::Text30;
using M = testing::Monograph;

class DunsRosTest : public testing::MonographTest {};

TEST_F(DunsRosTest, MonographNumbersAndBubbleRegime) {
  // (rho_l / sigma) = 5.661117; Nlv = 1.938 x 3.97 x 5.661117^0.25 =
  // 11.86779, Ngv = 11.53896, Nd = 120.872 x 0.5 x 5.661117^0.5 = 143.796,
  // Nl = 0.15726 x 0.97 / (47.61 x 8.41^3)^0.25 = 0.0117593.
  const DrNumbers n = dr_numbers(M::D, M::rho_l, M::sigma, M::vsg, M::vsl, M::mu_l);
  EXPECT_TRUE(near_rel(n.nlv, 11.867789, 1e-6));
  EXPECT_TRUE(near_rel(n.ngv, 11.538959, 1e-6));
  EXPECT_TRUE(near_rel(n.nd, 143.796, 1e-6));
  EXPECT_TRUE(near_rel(n.nl, 0.011759, 1e-4));
  // Nd above 100: L1 = 1, L2 = 1.1, so the bubble limit 1 + 1.1 Nlv =
  // 14.0546 lies above Ngv: bubble flow, as the monograph finds.
  Text30 t("previous");
  int32_t ierr = -1;
  DRMAP(z, M::D, M::rho_l, M::vsg, lv, M::mu_l, M::sigma, t.c, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t.str(), "D/R BUBBLE");
  EXPECT_EQ(z.corr.regime, 4);
}

TEST_F(DunsRosTest, MonographBubbleHoldupAndGradient) {
  // Slip factors at ln Nl (between the rows 0.01 and 0.015, 40.8 % of the
  // way): F1 = 1.253987, F2 = 0.24, F3 = 1.393279, F4 = 25.99614. F3' =
  // F3 - F4 / Nd = 1.212492; S = F1 + F2 Nlv + F3' (Ngv / (1 + Nlv))^2 =
  // 5.077257; vs = S / (454 rho_l / (32.2 sigma))^0.25 = 5.077257 / 2.988997
  // = 1.698649 ft/s; HL = (vs - vm + sqrt((vm - vs)^2 + 4 vs vsl)) / (2 vs)
  // = 0.560466. Tolerance 1e-6: the same closed forms, table logarithms
  // only.
  Text30 t("D/R BUBBLE");
  double hl = -1.0;
  int32_t ierr = -1;
  DRHL(z, t.view(), M::D, M::rho_l, M::sigma, M::vsg, lv, M::mu_l, hl, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(near_rel(hl, 0.560466, 1e-6)) << hl;

  // ReL = 1488 rho_l vsl D / mu_l = 144973.9; Moody f1 = 0.0174379 at e =
  // 1.2e-4, a quarter of it 0.00435948; X = f1 (vsg / vsl) Nd^0.6667 =
  // 0.116359; f2 = 1.052736 (ln-ln between 0.1 and 0.3); f3 = 1 + f1
  // sqrt(vsg / (50 vsl)) = 1.000608; f = 4 f1 f2 / f3 = 0.0183463;
  // friction = f rho_l vsl vm / (9273.6 D) = 0.0058557 psi/ft; elevation =
  // (47.61 HL + 5.88 (1 - HL)) / 144 = 0.2032518 psi/ft. Tolerance 1e-6:
  // the engine's Colebrook (Newton) and the reference (substitution) agree
  // to 1e-10.
  double re = 0, dpag = 9, dpeg = 0, dpfg = 0, f = 0;
  DRDP(z, t.view(), 0.98, M::P, M::D, M::roughness_in, M::theta, M::sigma, M::rho_l, M::rho_g,
       M::vsg, lv, M::mu_g, M::mu_l, re, hl, dpag, dpeg, dpfg, f, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(near_rel(re, 144973.92, 1e-6));
  EXPECT_TRUE(near_rel(dpfg, 0.0058557, 1e-4)) << dpfg;
  EXPECT_TRUE(near_rel(dpeg, 0.2032518, 1e-6)) << dpeg;
  EXPECT_EQ(dpag, 0.0);
  EXPECT_TRUE(near_rel(f, 4.208385, 1e-5)) << f;  // 4 f2 / f3
  EXPECT_NEAR(pipe_test::colebrook(re, M::roughness_in / 12.0 / M::D), 0.0174379, 1e-7);
}

TEST_F(DunsRosTest, SlugHoldupAtAWorkedSlugPoint) {
  // vsl 1, vsg 8 ft/s in 0.5 ft, liquid 50 lb/ft3 and 2 cP, 30 dyn/cm.
  // (rho_l / sigma)^0.25 = 1.1362194: Nlv = 2.2019931, Ngv = 17.615945,
  // Nd = 120.872 x 0.5 x (50 / 30)^0.5 = 78.022541, Nl = 0.15726 x 2 /
  // (50 x 30^3)^0.25 = 0.0092270914. Slug flow: the bubble limit 1 + 1.1
  // Nlv = 3.42 and Ls = 50 + 36 Nlv = 129.27 bracket Ngv.
  // Nl lies 77.44691 % of the way (in ln Nl) from the row 0.007 to 0.01:
  // F5 = exp(ln 0.195 + t ln(0.18 / 0.195)) = 0.18327888, F6 = 0.01 - 0.11 t
  // = -0.075191603 (linear), F7 = exp(ln 0.098 + t ln(0.088 / 0.098)) =
  // 0.090162252. F6' = 0.029 Nd + F6 = 2.1874621; S = (1 + F5)(Ngv^0.982 +
  // F6') / (1 + F7 Nlv)^2 = 15.582349; vs = S / (454 x 50 / (32.2 x
  // 30))^0.25 = 15.582349 / 2.2017205 = 7.0773511 ft/s; HL = (vs - vm +
  // sqrt((vm - vs)^2 + 4 vs vsl)) / (2 vs) = 0.26385113 (vm = 9).
  // Tolerance 1e-6 relative: the same closed forms from the tabled values;
  // Ngv^0.892 gives 0.2183, an unsquared denominator 0.3142, F6 without
  // 0.029 Nd 0.2359.
  const LIMITED_VALUES l = limited(1.0, 8.0, 50.0, 5.0, 2.0, 0.02);
  struct Row {
    const char* text;
  } rows[] = {{"D/R SLUG"}, {"T/D INTERMITTENT"}};
  for (const Row& r : rows) {
    Text30 t(r.text);
    double hl = -1.0;
    int32_t ierr = -1;
    DRHL(z, t.view(), 0.5, 50.0, 30.0, 8.0, l, 2.0, hl, ierr);
    ASSERT_EQ(ierr, 0) << r.text;
    EXPECT_TRUE(near_rel(hl, 0.26385113, 1e-6)) << r.text << ": " << hl;
  }
}

TEST_F(DunsRosTest, SwitchSeventyThreeUsesTheMoodyFactorThroughout) {
  // f1 = 0.0174379 unscaled: X = 4 x 0.116359 = 0.465437, ln f2 linear in
  // ln X between (0.3, 1.07) and (0.5, 1); f3 = 1 + f1 sqrt(vsg / (50
  // vsl)); the reported factor is f2 / f3.
  set_switch(73);
  Text30 t("D/R BUBBLE");
  double re, dpag, dpeg, dpfg, f;
  int32_t ierr = 0;
  DRDP(z, t.view(), 0.98, M::P, M::D, M::roughness_in, M::theta, M::sigma, M::rho_l, M::rho_g,
       M::vsg, lv, M::mu_g, M::mu_l, re, 0.56, dpag, dpeg, dpfg, f, ierr);
  const double X = 0.0174379 * (M::vsg / M::vsl) * std::pow(143.796, 0.6667);
  const double f2 = std::exp(std::log(1.07) + (std::log(X) - std::log(0.3)) /
                                                  (std::log(0.5) - std::log(0.3)) *
                                                  (std::log(1.0) - std::log(1.07)));
  const double f3 = 1.0 + 0.0174379 * std::sqrt(M::vsg / (50.0 * M::vsl));
  EXPECT_TRUE(near_rel(f, f2 / f3, 1e-5)) << f;
}

TEST_F(DunsRosTest, ChartEndsAreHeld) {
  // Nd below 20 and above 200.
  EXPECT_EQ(dr_bubble_limits(5.0).l1, 2.0);
  EXPECT_EQ(dr_bubble_limits(5.0).l2, 0.55);
  EXPECT_EQ(dr_bubble_limits(20.0).l1, 2.0);
  EXPECT_EQ(dr_bubble_limits(1000.0).l1, 1.0);
  EXPECT_EQ(dr_bubble_limits(1000.0).l2, 1.1);
  // Between two chart points in ln Nd: Nd = sqrt(20 x 30) is half-way.
  EXPECT_NEAR(dr_bubble_limits(std::sqrt(600.0)).l2, 0.645, 1e-12);
  // Nl below 0.003 and above 1.5: the first and last rows.
  const DrSlipFactors lo = dr_slip_factors(1e-4), hi = dr_slip_factors(10.0);
  const double first[7] = {1.25, 0.24, 0.83, -5, 0.218, 0.48, 0.125};
  const double last[7] = {0.95, 0.75, 4.1, 55, 0.105, 1.74, 0.024};
  for (int j = 0; j < 7; ++j) {
    EXPECT_NEAR(lo.f[j], first[j], 1e-12) << "F" << j + 1;
    EXPECT_NEAR(hi.f[j], last[j], 1e-12) << "F" << j + 1;
  }
  // F6 changes sign and is read linearly: half-way (in ln Nl) between 0.005
  // (0.2) and 0.007 (0.01) it is 0.105; F5 in the logarithm: sqrt(0.205 x
  // 0.195).
  const DrSlipFactors mid = dr_slip_factors(std::sqrt(0.005 * 0.007));
  EXPECT_NEAR(mid.f[5], 0.105, 1e-12);
  EXPECT_NEAR(mid.f[4], std::sqrt(0.205 * 0.195), 1e-12);
  // f2 beyond its abscissae.
  EXPECT_NEAR(dr_f2(1e-5), 1.0, 1e-12);
  EXPECT_NEAR(dr_f2(1e4), 0.208, 1e-12);
}

TEST_F(DunsRosTest, TableInterpolator) {
  const double x[] = {1.0, 2.0, 4.0};
  const double y[] = {10.0, 20.0, 0.0};
  EXPECT_EQ(FNXYL(x, y, 0.5), 10.0);
  EXPECT_EQ(FNXYL(x, y, 1.0), 10.0);
  EXPECT_EQ(FNXYL(x, y, 1.5), 15.0);
  EXPECT_EQ(FNXYL(x, y, 2.0), 20.0);
  EXPECT_EQ(FNXYL(x, y, 3.0), 10.0);
  EXPECT_EQ(FNXYL(x, y, 9.0), 0.0);
  EXPECT_TRUE(std::isnan(FNXYL(x, y, std::nan(""))));
}

TEST_F(DunsRosTest, RegimeBoundaries) {
  // L1 = 1, L2 = 1.1, Nlv = 10: bubble limit 12, Ls = 410, Lm = 547.37.
  const double nlv = 10.0, ls = 50.0 + 36.0 * nlv, lm = 75.0 + 84.0 * std::pow(nlv, 0.75);
  struct Row {
    double ngv;
    int regime;
  } rows[] = {{0.0, 4},  {12.0, 4},  {std::nextafter(12.0, 99.0), 3}, {ls, 3},
              {std::nextafter(ls, 1e4), 6}, {std::nextafter(lm, 0.0), 6}, {lm, 21}, {1e5, 21},
              {std::nan(""), -1}};
  for (const Row& r : rows) EXPECT_EQ(dr_regime(r.ngv, nlv, 1.0, 1.1, ls, lm), r.regime) << r.ngv;
}

TEST_F(DunsRosTest, MapThatFindsNoRegionIsAnError) {
  Text30 t("D/R SLUG");
  z.corr.regime = 3;
  int32_t ierr = 0;
  const LIMITED_VALUES bad = limited(std::nan(""), 1.0, 50.0, 5.0, 1.0, 0.01);
  DRMAP(z, 0.5, 50.0, 1.0, bad, 1.0, 30.0, t.c, ierr);
  EXPECT_EQ(ierr, kStatusInputError);
  EXPECT_EQ(t.str(), "!! unset !!");  // the previous segment's text is not kept
  EXPECT_EQ(z.corr.regime, -1);
  ASSERT_EQ(lines_on(nterm).size(), 2u);
  EXPECT_NE(lines_on(nterm)[0].find("DUNS & ROS FLOW REGIME DETERMINATION FAILED"), std::string::npos);
}

TEST_F(DunsRosTest, TransitionBlendsSlugHoldupWithTheNoSlipFraction) {
  // vsl 0.2, vsg 50 ft/s, 50 lb/ft3, 30 dyn/cm, 2 cP, D 0.5 ft: (50 /
  // 30)^0.25 = 1.136219, Nlv = 0.440399, Ngv = 110.0997, Ls = 65.8544, Lm
  // = 75 + 84 Nlv^0.75 = 120.4113: transition, A = (Lm - Ngv) / (Lm - Ls)
  // = 0.189007.
  const double vsl = 0.2, vsg = 50.0;
  const LIMITED_VALUES l = limited(vsl, vsg, 50.0, 5.0, 2.0, 0.02);
  const DrNumbers n = dr_numbers(0.5, 50.0, 30.0, vsg, vsl, 2.0);
  ASSERT_GT(n.ngv, n.ls);
  ASSERT_LT(n.ngv, n.lm);
  Text30 tr("D/R TRANSITION"), slug("D/R SLUG");
  double h_tr = 0, h_slug = 0;
  int32_t ierr = 0;
  DRHL(z, tr.view(), 0.5, 50.0, 30.0, vsg, l, 2.0, h_tr, ierr);
  DRHL(z, slug.view(), 0.5, 50.0, 30.0, vsg, l, 2.0, h_slug, ierr);
  const double A = 0.18900668;
  ASSERT_NEAR((n.lm - n.ngv) / (n.lm - n.ls), A, 1e-8);
  const double lambda = vsl / (vsl + vsg);
  EXPECT_NEAR(h_tr, A * h_slug + (1.0 - A) * lambda, 1e-8);

  // The gradient blends slug and mist friction with the same weight.
  double re, dpag, dpeg_t, dpfg_t, f_t, dpeg_s, dpfg_s, f_s, dpeg_m, dpfg_m, f_m;
  DRDP(z, tr.view(), 0.98, 1000.0, 0.5, 0.0018, M::theta, 30.0, 50.0, 5.0, vsg, l, 0.02, 2.0, re,
       h_tr, dpag, dpeg_t, dpfg_t, f_t, ierr);
  const double re_t = re;
  DRDP(z, slug.view(), 0.98, 1000.0, 0.5, 0.0018, M::theta, 30.0, 50.0, 5.0, vsg, l, 0.02, 2.0, re,
       h_tr, dpag, dpeg_s, dpfg_s, f_s, ierr);
  Text30 mist("D/R ANNULAR MIST");
  DRDP(z, mist.view(), 0.98, 1000.0, 0.5, 0.0018, M::theta, 30.0, 50.0, 5.0, vsg, l, 0.02, 2.0, re,
       h_tr, dpag, dpeg_m, dpfg_m, f_m, ierr);
  EXPECT_NEAR(dpfg_t, A * dpfg_s + (1.0 - A) * dpfg_m, 1e-8 * dpfg_t);
  EXPECT_NEAR(f_t, A * f_s + (1.0 - A) * f_m, 1e-8 * f_t);
  EXPECT_EQ(dpeg_t, dpeg_s);  // the slip density
  EXPECT_EQ(re_t, re);         // the mist Reynolds number
  // Mist flow's elevation term is the no-slip density's.
  EXPECT_NEAR(dpeg_m, (50.0 * lambda + 5.0 * (1.0 - lambda)) / 144.0, 1e-14);
}

TEST_F(DunsRosTest, TaitelDuklerTextsFollowTheirBranches) {
  const LIMITED_VALUES l = limited(1.0, 3.0, 50.0, 5.0, 2.0, 0.02);
  auto hl_of = [&](std::string_view text) {
    Text30 t(text);
    double hl = -1.0;
    int32_t ierr = -1;
    DRHL(z, t.view(), 0.5, 50.0, 30.0, 3.0, l, 2.0, hl, ierr);
    EXPECT_EQ(ierr, 0) << text;
    return hl;
  };
  EXPECT_EQ(hl_of("T/D DISP. BUBBLE"), hl_of("D/R BUBBLE"));
  EXPECT_EQ(hl_of("T/D INTERMITTENT"), hl_of("D/R SLUG"));
  EXPECT_EQ(hl_of("T/D STRAT.SMOOTH"), hl_of("D/R SLUG"));
  EXPECT_EQ(hl_of("T/D ANNULAR DISP"), 0.25);
}

TEST_F(DunsRosTest, SlipAtOrBelowZeroGivesTheNoSlipHoldup) {
  // A slug slip factor below 0: D 0.01 ft gives Nd = 1.56, F6' = 0.029 Nd +
  // F6 < 0, and with hardly any gas S = (1 + F5)(Ngv^0.982 + F6') / (...)^2
  // < 0. The holdup is the no-slip fraction, never a division by vs.
  const LIMITED_VALUES l = limited(1.0, 1e-5, 50.0, 5.0, 3.25, 0.02);
  const DrNumbers n = dr_numbers(0.01, 50.0, 30.0, 1e-5, 1.0, 3.25);
  ASSERT_LT(dr_slug_slip(dr_slip_factors(n.nl), n.nd, n.nlv, n.ngv), 0.0);
  Text30 t("D/R SLUG");
  double hl = -1.0;
  int32_t ierr = -1;
  DRHL(z, t.view(), 0.01, 50.0, 30.0, 1e-5, l, 3.25, hl, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(hl, 1.0 / (1.0 + 1e-5));
  for (double vs : {0.0, -1.0, -1e-300}) EXPECT_EQ(holdup_from_slip(vs, 1.0, 3.0), 0.25) << vs;
  // A small positive slip agrees with the textbook root.
  const double vs = 1e-9, vm = 4.0;
  EXPECT_NEAR(holdup_from_slip(vs, 1.0, 3.0),
              (vs - vm + std::sqrt((vm - vs) * (vm - vs) + 4.0 * vs)) / (2.0 * vs), 1e-6);
}

TEST_F(DunsRosTest, UnknownTextInTheGradientIsAnError) {
  Text30 t("B/B SEGREGATED");
  double re = 7, dpag = 7, dpeg = 7, dpfg = 7, f = 7;
  int32_t ierr = 0;
  DRDP(z, t.view(), 0.98, M::P, M::D, M::roughness_in, M::theta, M::sigma, M::rho_l, M::rho_g,
       M::vsg, lv, M::mu_g, M::mu_l, re, 0.5, dpag, dpeg, dpfg, f, ierr);
  EXPECT_EQ(ierr, kStatusInputError);
  EXPECT_EQ(dpfg, 7.0);
  EXPECT_EQ(dpeg, 7.0);
  EXPECT_TRUE(reported("ERRNUM", 1115));
  EXPECT_TRUE(reported("INTERR", 1115));
}

TEST_F(DunsRosTest, FilmIterationThatDoesNotConvergeWritesItsNote) {
  // vsg 0.4 ft/s in 0.5 ft (50 and 5 lb/ft3, 30 dyn/cm, 2 cP): the film
  // fixed point u = 5.6 (1 - u)^4 lies near u = 0.43, where the map's slope
  // -4 u / (1 - u) is below -3, so neither plain nor averaged substitution
  // settles: the 40 evaluations end with the last estimate.
  const LIMITED_VALUES l = limited(0.1, 0.4, 50.0, 5.0, 2.0, 0.02);
  double A, rho_n, dpfg, f, re;
  DRMIST(z, 1000.0, 0.5, 0.0003, 0.0018, 30.0, 50.0, 5.0, 0.4, l, 0.02, 2.0, A, rho_n, dpfg, f, re);
  const auto lines = lines_on(nterm);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "          DUNS & ROS MIST FLOW ROUGHNESS CALC. FAILED IN ROUTINE DRMIST ");
  EXPECT_EQ(lines[1], "          PIDFT  =      0.500");
  EXPECT_EQ(lines[2].rfind("  RUFF, RUFDR1, RUFDR2 =", 0), 0u);
  EXPECT_TRUE(std::isfinite(dpfg) && std::isfinite(f) && std::isfinite(re));
  // At vsg 10 ft/s it converges, silently.
  testing::captured_lines().clear();
  const LIMITED_VALUES l10 = limited(0.1, 10.0, 50.0, 5.0, 2.0, 0.02);
  DRMIST(z, 1000.0, 0.5, 0.0003, 0.0018, 30.0, 50.0, 5.0, 10.0, l10, 0.02, 2.0, A, rho_n, dpfg, f,
         re);
  EXPECT_TRUE(lines_on(nterm).empty());
}

TEST_F(DunsRosTest, MistLimitsAreArguments) {
  // vsg 1 ft/s: averaged substitution settles after evaluation 20 with the
  // Duns and Ros limits (27 evaluations), after 10 with the Orkiszewski
  // ones (17): both converge, to the same film within the test of 1e-4.
  const MistFlow dr = mist_flow(z, kDunsRosMist, 0.5, 0.0003, 0.0018, 30.0, 50.0, 5.0, 1.0, 0.1,
                                0.02, 2.0, 10.0, 100.0);
  const MistFlow ork = mist_flow(z, kOrkiszewskiMist, 0.5, 0.0003, 0.0018, 30.0, 50.0, 5.0, 1.0,
                                 0.1, 0.02, 2.0, 10.0, 100.0);
  EXPECT_TRUE(dr.converged);
  EXPECT_TRUE(ork.converged);
  EXPECT_NEAR(dr.eps, ork.eps, 3e-4 * dr.eps);
  // At vsg 0.4 neither settles; the Orkiszewski note names its routine.
  const MistFlow bad = mist_flow(z, kOrkiszewskiMist, 0.5, 0.0003, 0.0018, 30.0, 50.0, 5.0, 0.4,
                                 0.1, 0.02, 2.0, 10.0, 100.0);
  EXPECT_FALSE(bad.converged);
  const auto lines = lines_on(nterm);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("IN PRESSURE LOSS SUBROUTINE ORKDP"), std::string::npos);
  EXPECT_EQ(lines[2].rfind("          RUFF, RUFDR1, RUFDR2  =", 0), 0u);
}

TEST_F(DunsRosTest, MistFrictionAboveFivePercentRelativeRoughness) {
  // fm = 4 (1 / (4 log10(0.27 e))^2 + 0.067 e^1.73) at e = 0.1: 4 (1 /
  // (-6.274545)^2 + 0.067 x 0.018621) = 0.1065908.
  double re = 1e5;
  EXPECT_NEAR(film_friction(z, re, 0.1), 0.1065908, 1e-7);
  // At 0.05 and below, Moody.
  EXPECT_NEAR(film_friction(z, re, 0.05), pipe_test::colebrook(1e5, 0.05), 1e-9);
}

}  // namespace
}  // namespace pipe_eng
