// Mukherjee and Brill: the published example of the method's monograph
// (vertical 6 in well, slug flow), the stratified gradient with its film
// angle, the critical-flow limit and the single-phase ends.
#include "engines/components/pipe/correlations/mukherjee_brill.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/colebrook_reference.h"
#include "tests/components/pipe/correlations/corr_fixture.h"
#include "tests/components/pipe/correlations/flow_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;
using testing::lv_with;
constexpr double kPi = std::numbers::pi;

struct MbOut {
  std::string text;
  int32_t n = 0;
  double vm = 0, hl = 0, dpfg = 0, dpeg = 0, dpag = -9, f = -9;
};

class MukherjeeBrillTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    s = testing::two_phase_stream();
  }
  MbOut run(double theta, double D, double P, double rho_g, double rho_l, double mu_g, double mu_l,
            double roughness_in, double vsl, double vsg, double sigma) {
    MbOut o;
    char text[30];
    MUKBR(z, s, theta, D, P, o.vm, rho_g, rho_l, mu_g, mu_l, o.hl, o.dpfg, o.dpeg, o.dpag, text,
          roughness_in, lv_with(vsl), vsg, sigma, o.f, o.n);
    o.text = std::string(zwk::ftext::trimmed(std::string_view(text, 30)));
    return o;
  }
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s;
};

// The monograph's example: 6 in vertical tubing at 1700 psia, vsl 3.97 and
// vsg 3.86 ft/s, 47.61 / 5.88 lb/ft3, 0.97 / 0.016 cP, 8.41 dyn/cm,
// roughness 0.00006 ft. Published: NLv 11.87, NGv 11.54, NL 0.0118,
// NGVsm 350.8, NLVbs 18.40; slug flow.
TEST_F(MukherjeeBrillTest, MonographExample) {
  const double D = 0.5, rough_in = 0.00006 * 12.0;
  double e, vm, lambda, nlv, ngv, nl;
  MBPREP(rough_in, D, lv_with(3.97), 3.86, 8.41, 47.61, 0.97, e, vm, lambda, nlv, ngv, nl);
  // Printed to the digits shown: half a unit of the last digit, and 0.01 on
  // NLVbs, which the monograph rounds from intermediate values (18.391).
  EXPECT_NEAR(nlv, 11.87, 0.005);
  EXPECT_NEAR(ngv, 11.54, 0.005);
  EXPECT_NEAR(nl, 0.0118, 0.00005);
  const MbBoundaries b = mb_boundaries(nlv, ngv, nl, 1.0);
  EXPECT_NEAR(b.ngv_sm, 350.8, 0.05);
  EXPECT_NEAR(b.nlv_bs, 18.40, 0.01);
  int32_t pattern = 0;
  FLOPAT2(nlv, ngv, nl, 90.0, pattern);
  EXPECT_EQ(pattern, kMbSlug);  // NGv < NGVsm and NLv < NLVbs

  const MbOut o = run(kPi / 2.0, D, 1700.0, 5.88, 47.61, 0.016, 0.97, rough_in, 3.97, 3.86, 8.41);
  EXPECT_EQ(o.text, "M & B SLUG");
  EXPECT_EQ(o.n, 3);
  EXPECT_DOUBLE_EQ(o.vm, 7.83);
  // Worked with the published equations:
  // c = (-0.380113 + 0.129875 - 0.119788 + 2.343227 Nl^2) Ngv^0.475686 / Nlv^0.288657
  //   = -0.579409; HL = e^c = 0.560229 (above lambda = 0.507).
  EXPECT_NEAR(o.hl, 0.560229, 1e-6);
  // rho_s = 29.2584; Re = 1489 D rho_n vm / mu_n = 315422; Colebrook at
  // e = 1.2e-4: f = 0.0154996; friction f vm^2 rho_s / (64.4 D 144) =
  // 0.0059962; elevation rho_s / 144 = 0.2031831; Ek = 1.1218e-4, so the
  // acceleration is Ek (0.2091793) / (1 - Ek) = 2.3469e-5 psi/ft.
  EXPECT_NEAR(o.f, 0.0154996, 2e-7);
  EXPECT_NEAR(o.dpfg, 0.0059962, 1e-7);
  EXPECT_NEAR(o.dpeg, 0.2031831, 1e-7);
  EXPECT_NEAR(o.dpag, 2.3469e-5, 1e-9);
  EXPECT_NEAR(o.dpfg + o.dpeg + o.dpag, 0.2092028, 2e-7);
}

TEST(MukherjeeBrillConv, StartsRunsAndEndsAsItsStateSays) {
  // State 0: the estimate takes the new one and the iteration runs.
  double x = 1.0;
  int32_t state = 0;
  CONV(x, 3.0, state, 0.01);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(x, 3.0);
  // Within the tolerance: the new estimate is kept and the state is 2.
  CONV(x, 3.005, state, 0.01);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(x, 3.005);
  // A difference of the tolerance itself is not converged.
  state = 0;
  x = 0.0;
  CONV(x, 1.0, state, 0.5);
  CONV(x, 1.5, state, 0.5);
  EXPECT_EQ(state, 1);
  EXPECT_NE(x, 1.5);
}

TEST(MukherjeeBrillConv, FindsTheFixedPointOfTheCosine) {
  // x = cos x has the one root 0.739085133215160641... (the Dottie number);
  // plain substitution needs about 70 steps for 1e-12, the safeguarded steps
  // far fewer.
  double x = 0.0;
  int32_t state = 0;
  int steps = 0;
  CONV(x, std::cos(x), state, 1e-12);
  while (state != 2 && steps < 20) {
    CONV(x, std::cos(x), state, 1e-12);
    ++steps;
  }
  EXPECT_EQ(state, 2);
  EXPECT_NEAR(x, 0.7390851332151607, 1e-12);
}

TEST_F(MukherjeeBrillTest, StratifiedFilmAngleIsTheRootOfItsEquation) {
  for (double hl : {1e-9, 1e-4, 0.01, 0.2, 0.5, 0.8, 0.999, 1.0 - 1e-12}) {
    const double d = stratified_angle(hl);
    EXPECT_NEAR(d - std::sin(d), 2.0 * kPi * hl, 1e-12) << hl;
    EXPECT_GE(d, 0.0);
    EXPECT_LE(d, 2.0 * kPi);
  }
  EXPECT_EQ(stratified_angle(0.0), 0.0);
  EXPECT_NEAR(stratified_angle(0.5), kPi, 1e-12);  // half full: the angle is pi
}

TEST_F(MukherjeeBrillTest, StratifiedDownflowSetsEveryOutput) {
  // 5 degrees down, low rates: stratified. The gradient is the gas zone's:
  // no kinetic term, and the reported factor is the gas-zone factor.
  const double th = -5.0 * kPi / 180.0;
  const MbOut o = run(th, 0.5, 500.0, 2.0, 55.0, 0.012, 1.5, 0.0018, 0.05, 2.0, 25.0);
  ASSERT_EQ(o.text, "M & B STRAT.");
  EXPECT_EQ(o.n, 1);
  EXPECT_EQ(o.dpag, 0.0);
  EXPECT_NEAR(o.dpeg, 2.0 * std::sin(th) / 144.0, 1e-15);
  // Gas hydraulic diameter and velocity from the film angle, then Moody.
  const double d = stratified_angle(o.hl);
  const double dg = 0.5 * (2 * kPi - d + std::sin(d)) / (2 * kPi - d + 2 * std::sin(d / 2));
  const double vg = 2.0 / (1.0 - o.hl);
  EXPECT_NEAR(o.dpfg, o.f * vg * vg * 2.0 / (64.4 * dg * 144.0), 1e-15);
  EXPECT_GT(o.f, 0.005);
  EXPECT_LT(o.f, 0.05);
}

TEST_F(MukherjeeBrillTest, CriticalFlowIsNotedAndBounded) {
  // Dense fast flow at low pressure: Ek = rho_s vm vsg / (32.2 144 P) > 0.95.
  const MbOut o = run(kPi / 2.0, 0.25, 15.0, 3.0, 50.0, 0.015, 1.0, 0.0018, 20.0, 80.0, 30.0);
  EXPECT_NEAR(o.dpag, 19.0 * (o.dpfg + o.dpeg), 1e-9 * o.dpag);
  EXPECT_TRUE(std::isfinite(o.dpag));
  bool noted = false;
  for (const auto& l : lines_on(nterm)) noted |= l.find("critical flow") != std::string::npos;
  EXPECT_TRUE(noted);
}

TEST_F(MukherjeeBrillTest, SinglePhaseEnds) {
  // Gas alone: HL = lambda, the mist friction, "M & B MIST".
  MbOut g = run(0.0, 0.5, 1000.0, 5.0, 50.0, 0.015, 2.0, 0.0018, 1e-5, 20.0, 30.0);
  EXPECT_EQ(g.text, "M & B MIST");
  EXPECT_EQ(g.n, 17);
  EXPECT_DOUBLE_EQ(g.hl, 1e-5 / (20.0 + 1e-5));
  // Liquid alone: "LIQUID", HL = lambda, the bubble-slug friction.
  MbOut l = run(0.0, 0.5, 1000.0, 5.0, 50.0, 0.015, 2.0, 0.0018, 5.0, 1e-5, 30.0);
  EXPECT_EQ(l.text, "LIQUID");
  EXPECT_EQ(l.n, 18);
  const double lambda = 5.0 / (5.0 + 1e-5);
  EXPECT_DOUBLE_EQ(l.hl, lambda);
  const double rho_s = 50.0 * lambda + 5.0 * (1.0 - lambda);
  EXPECT_NEAR(l.dpfg, l.f * l.vm * l.vm * rho_s / (64.4 * 0.5 * 144.0), 1e-15);
}

TEST_F(MukherjeeBrillTest, AnnularMistFrictionTakesTheHoldupRatioMultiplier) {
  // Vertical 6 in pipe, vsl 1 and vsg 60 ft/s, 50 / 5 lb/ft3, 1 / 0.015 cP,
  // 30 dyn/cm, roughness 0.0018 in, 1000 psia. (50 / 30)^0.25 = 1.1362194:
  // Nlv = 2.2019931, Ngv = 132.11959, Nl = 0.15726 / (50 x 30^3)^0.25 =
  // 0.0046135457; NGVsm = 10^(1.400575 - 2.694 Nl + 0.521084 Nlv^0.329066)
  // = 115.82128 < Ngv: annular mist.
  // c = (-0.380113 + 0.129875 - 0.119788 + 2.343227 Nl^2) Ngv^0.475686 /
  // Nlv^0.288657 = -3.0069893, HL = e^c = 0.049440305 (above lambda =
  // 1 / 61 = 0.016393443), so HR = lambda / HL = 0.33158053 and the
  // multiplier is 1.225.
  // rho_n = 5.7377049; Re = 1489 D rho_n vm / (0.015 (1 - lambda) + lambda)
  // = 8365828.9; Colebrook at e = 0.0003: fn = 0.015031768; friction = 1.225
  // fn vm^2 rho_n / (64.4 D 144) = 0.084786295 psi/ft; elevation = (50 HL + 5
  // (1 - HL)) / 144 = 0.050172318 psi/ft.
  // Tolerance 1e-6 relative: the engine's Colebrook (Newton) and the
  // reference (substitution) agree to 1e-10. HR taken as HL / lambda (3.02,
  // multiplier 1) gives 0.069213, the slip density in place of the no-slip
  // one 0.106761.
  const MbOut o = run(kPi / 2.0, 0.5, 1000.0, 5.0, 50.0, 0.015, 1.0, 0.0018, 1.0, 60.0, 30.0);
  EXPECT_EQ(o.text, "M & B MIST");
  EXPECT_EQ(o.n, 17);
  EXPECT_NEAR(o.hl, 0.049440305, 1e-9);
  EXPECT_NEAR(o.f, 0.015031768, 1e-9);
  EXPECT_NEAR(o.f, pipe_test::colebrook(8365828.9, 0.0003), 1e-9);
  EXPECT_NEAR(o.dpfg, 0.084786295, 1e-6 * 0.084786295);
  EXPECT_NEAR(o.dpeg, 0.050172318, 1e-6 * 0.050172318);
}

TEST_F(MukherjeeBrillTest, MistMultiplierSteps) {
  const double rows[][2] = {{0.005, 1.0},  {0.01, 1.0},   {0.1, 0.99}, {0.25, 1.1},
                            {0.35, 1.225}, {0.5, 1.275},  {0.9, 1.125}, {1.0, 1.125},
                            {1.5, 1.0}};
  for (const auto& r : rows) EXPECT_EQ(mb_mist_multiplier(r[0]), r[1]) << r[0];
}

TEST_F(MukherjeeBrillTest, OlderMapNeverStratifiesSteepDownflow) {
  // 60 degrees down at low rates: the current map tests bubble first, then
  // stratified; the older one (switch 982 without 92) skips stratified.
  const double nlv = 0.05, ngv = 3.0, nl = 0.01;
  int32_t p2 = 0, p1 = 0;
  FLOPAT2(nlv, ngv, nl, -60.0, p2);
  FLOPAT(nlv, ngv, nl, -60.0, p1);
  const MbBoundaries b = mb_boundaries(nlv, ngv, nl, std::sin(-60.0 * kPi / 180.0));
  ASSERT_GT(ngv, b.ngv_bs);
  ASSERT_LE(nlv, b.nlv_st);
  EXPECT_EQ(p2, kMbStratified);
  EXPECT_EQ(p1, kMbSlug);
  set_switch(92);
  FLOPAT(nlv, ngv, nl, -60.0, p1);
  EXPECT_EQ(p1, kMbStratified);
}

}  // namespace
}  // namespace pipe_eng
