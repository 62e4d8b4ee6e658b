// Dukler holdup and friction, Flanigan's elevation factor, the Eaton holdup
// and the layer-geometry fit, against values worked by hand from the
// published forms.
#include "engines/components/pipe/correlations/dukler_eaton.h"

#include <cmath>
#include <numbers>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/zwklib/common/fatal.h"
#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;
using testing::lv_with;
constexpr double kPi = std::numbers::pi;

class DuklerEatonTest : public CorrTest {
 protected:
  PIPE_MAIN_CONTEXT z;
};

TEST_F(DuklerEatonTest, ChartIsReadLogLogWithEndsHeld) {
  double hl = 0.0;
  // Curve 1 between (0.002, 0.44) and (0.004, 0.5) at lambda = 0.003:
  // t = ln 1.5 / ln 2 = 0.584963; HL = 0.44 (0.5 / 0.44)^t = 0.4741636.
  HOLD(1, 0.003, hl);
  EXPECT_NEAR(hl, 0.4741636, 1e-7);
  HOLD(1, 0.004, hl);
  EXPECT_EQ(hl, 0.5);
  HOLD(5, 1e-5, hl);  // below the first point
  EXPECT_EQ(hl, 0.024);
  HOLD(10, 2.0, hl);
  EXPECT_EQ(hl, 1.0);
  // Between curves: linear in ln Re. Re = sqrt(100 x 500) lies halfway, so at
  // lambda = 0.1 the holdup is (0.67 + 0.53) / 2.
  EXPECT_NEAR(dukler_chart_holdup(std::sqrt(100.0 * 500.0), 0.1), 0.6, 1e-12);
  EXPECT_EQ(dukler_chart_holdup(1e8, 0.05), 0.05);  // the no-slip curve
  EXPECT_EQ(dukler_chart_holdup(50.0, 0.01), 0.57);
}

TEST_F(DuklerEatonTest, DuklerHoldupIsAFixedPointOfTheChartAndNeverBelowLambda) {
  struct Case {
    double vsl, vsg, D;
  } cases[] = {{0.5, 5.0, 0.5}, {0.05, 20.0, 0.33}, {2.0, 2.0, 1.0}, {0.01, 0.5, 0.1}};
  for (const auto& c : cases) {
    double hl = -1.0;
    DUKHL(0.0, c.D, 55.0, 2.0, 30.0, c.vsg, lv_with(c.vsl), 0.012, 1.5, hl);
    const double lambda = c.vsl / (c.vsl + c.vsg);
    EXPECT_GE(hl, lambda);
    // The chart read at the Reynolds number of the result returns it to 1 %
    // (the convergence test), or lies below lambda.
    const double re = 1488.0 * dukler_density(55.0, 2.0, lambda, hl) * (c.vsl + c.vsg) * c.D /
                      (1.5 * lambda + 0.012 * (1.0 - lambda));
    const double chart = dukler_chart_holdup(re, lambda);
    if (chart > lambda) {
      EXPECT_NEAR(chart, hl, 0.02 * hl) << c.vsl << " " << c.vsg;
    }
  }
}

TEST_F(DuklerEatonTest, DuklerGradientByHand) {
  // lambda = 0.1, HL = 0.3, vm = 10 ft/s, D = 0.5 ft, 50/5 lb/ft3, 2/0.015 cP:
  // rho_k = 50 (0.01/0.3) + 5 (0.81/0.7) = 7.45238; Re = 1488 rho_k 10 0.5 / 0.2135 = 259699;
  // f = (0.0056 + 0.5 / Re^0.32) (1 + y / (1.281 - 0.478 y + ...)), y = ln 10:
  //   = 0.0148542 x 2.418008 = 0.0359176; dpfg = rho_k f 100 / (64.4 0.5 144) = 0.0057728.
  // Flanigan at vsg = 9: HF = (0.285 + 0.24) / 2 = 0.2625; dpeg = 50 HF sin 10 deg / 144 = 0.015827.
  double re, dpag, dpeg, dpfg, f;
  const double th = 10.0 * kPi / 180.0;
  DUKDP(0.98, th, 0.5, 1000.0, 0.0018, 50.0, 5.0, 9.0, lv_with(1.0), 0.015, 2.0, re, 0.3, dpag,
        dpeg, dpfg, f);
  // Hand arithmetic carries six digits: 2e-5 relative.
  EXPECT_NEAR(re, 259699.0, 259699.0 * 2e-5);
  EXPECT_NEAR(f, 0.0359176, 0.0359176 * 2e-5);
  EXPECT_NEAR(dpfg, 0.0057728, 0.0057728 * 2e-5);
  EXPECT_NEAR(dpeg, 0.015827, 0.015827 * 5e-5);
  EXPECT_EQ(dpag, 0.0);
  DUKDP(0.98, -th, 0.5, 1000.0, 0.0018, 50.0, 5.0, 9.0, lv_with(1.0), 0.015, 2.0, re, 0.3, dpag,
        dpeg, dpfg, f);
  EXPECT_EQ(dpeg, 0.0);  // no elevation term downhill
}

TEST_F(DuklerEatonTest, FlaniganFactorFollowsThePublishedFit) {
  // HF = 1 / (1 + 0.3264 vsg^1.006). From 4 ft/s on the tabulated chart,
  // read linearly, lies within 0.02 of the fit (largest 0.018 at 4 ft/s).
  // Below 4 ft/s it stands above the fit: 0.026 at its own points 2 and 3
  // ft/s (0.63 against 0.604, 0.53 against 0.504) and up to 0.031 between
  // them, where the straight chords cut the curve; there 0.031.
  for (double v = 0.0; v <= 48.0; v += 0.25) {
    const double fit = 1.0 / (1.0 + 0.3264 * std::pow(v, 1.006));
    const double tol = v < 4.0 ? 0.031 : 0.02;
    EXPECT_NEAR(flanigan_factor(v), fit, tol) << v;
  }
  EXPECT_EQ(flanigan_factor(60.0), 0.06);  // held beyond the table
}

TEST_F(DuklerEatonTest, EatonFitPiecesAndJoints) {
  struct Case {
    double x, hl;
  } cases[] = {
      {0.001, 0.004},  {10.0, 0.99},  {20.0, 0.99},
      // 0.004 + 0.008 (log10 0.003 + 3) = 0.004 + 0.008 x 0.477121
      {0.003, 0.0078170},
      // (4.039 - 15.906 x 0.03) 0.03 - 0.015 = 3.56182 x 0.03 - 0.015 = 0.0918546
      {0.03, 0.0918546},
      // 0.154013 + 0.6319085 - 0.229858 + 0.030912
      {0.5, 0.5869755},
      // X = 1 belongs to the middle piece: 0.154013 + 1.263817 - 0.919432 + 0.247296
      {1.0, 0.745694},
      // 0.655754 + 0.229356 - 0.061592 + 0.005672
      {2.0, 0.82919}};
  for (const auto& c : cases) EXPECT_NEAR(eaton_holdup_of_x(c.x), c.hl, 1e-6) << c.x;
}

TEST_F(DuklerEatonTest, EatonHoldupByHandAndTheLayerItLeaves) {
  // rho_l 50, sigma 30, vsl 1, vsg 10, D 0.5, mu_l 2, P 1000:
  // (rho/sigma)^0.25 = 1.136219; Nlv = 2.201993, Ngv = 22.01993; Nd = 78.0216; Nl = 0.0092271;
  // X = 1.57443 x 1.23490 x 1.15105 / (22.01993 x 1.12828) = 0.090078;
  // HL = 0.154013 + 1.263817 X - 0.919432 X^2 + 0.247296 X^3 = 0.260575.
  double hl = -1.0;
  ASSERT_EQ(EATHL(z, 1000.0, 0.5, 50.0, 5.0, 30.0, 10.0, lv_with(1.0), 0.015, 2.0, hl), 0);
  EXPECT_NEAR(hl, 0.260575, 2e-5);  // hand arithmetic to about five digits
  EXPECT_TRUE(z.strat.layer_set & 1);
  double delta, h, si, sg;
  int32_t ierr;
  CHORD(hl, 0.5, delta, h, si, sg, ierr);
  EXPECT_EQ(z.strat.si, si);
  EXPECT_EQ(z.strat.sg, sg);
  EXPECT_EQ(z.strat.h_liquid, h);
}

TEST_F(DuklerEatonTest, EatonRefusesInvalidPropertiesInsteadOfReportingDryGas) {
  double hl = 0.37;
  EXPECT_EQ(EATHL(z, 1000.0, 0.5, 50.0, 5.0, 0.0, 10.0, lv_with(1.0), 0.015, 2.0, hl),
            kStatusInputError);
  EXPECT_EQ(hl, 0.37);
  ASSERT_FALSE(reports().empty());
  EXPECT_EQ(std::string(reports().back().items.texts[1]), "surface tension");
  EXPECT_EQ(EATHL(z, 1000.0, 0.5, NAN, 5.0, 30.0, 10.0, lv_with(1.0), 0.015, 2.0, hl),
            kStatusInputError);
  // A flow without liquid is not an error: HL = 0.
  EXPECT_EQ(EATHL(z, 1000.0, 0.5, 50.0, 5.0, 30.0, 10.0, lv_with(0.0), 0.015, 2.0, hl), 0);
  EXPECT_EQ(hl, 0.0);
}

TEST_F(DuklerEatonTest, ChordFitAtEmptyHalfAndFull) {
  const double D = 0.5;
  double delta, h, si, sg;
  int32_t ierr = 7;
  // The fit at HL = 0.5: x = pi/2, delta = 10^((0.196120 + 6.119212) / 2.833719)
  // = 10^2.228641 = 169.29 degrees (the exact geometry would give 180).
  CHORD(0.5, D, delta, h, si, sg, ierr);
  EXPECT_EQ(ierr, 0);
  const double d = std::pow(10.0, (std::log10(kPi / 2.0) + 6.119212) / 2.833719);
  EXPECT_NEAR(d, 169.29, 0.01);
  EXPECT_NEAR(delta, d * kPi / 180.0, 1e-12);  // the lower branch
  EXPECT_NEAR(si, D * std::sin(delta / 2.0), 1e-12);
  EXPECT_NEAR(h, D * (1.0 - std::cos(delta / 2.0)) / 2.0, 1e-12);
  EXPECT_NEAR(sg, D * (2.0 * kPi - delta) / 2.0, 1e-12);
  // The limits, without the logarithm of 0.
  CHORD(0.0, D, delta, h, si, sg, ierr);
  EXPECT_EQ(delta, 0.0);
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(si, 0.0);
  EXPECT_DOUBLE_EQ(sg, kPi * D);
  CHORD(1.0, D, delta, h, si, sg, ierr);
  EXPECT_DOUBLE_EQ(delta, 2.0 * kPi);
  EXPECT_EQ(h, D);
  EXPECT_EQ(si, 0.0);
  EXPECT_EQ(sg, 0.0);
  // Just below 1 the upper branch approaches the full-pipe limit.
  CHORD(1.0 - 1e-9, D, delta, h, si, sg, ierr);
  EXPECT_NEAR(h, D, 1e-6);
  EXPECT_NEAR(sg, 0.0, 1e-2);
  // Impossible geometry ends the job.
  EXPECT_THROW(CHORD(1.2, D, delta, h, si, sg, ierr), zwk::FatalEnd);
  EXPECT_THROW(CHORD(0.5, 0.0, delta, h, si, sg, ierr), zwk::FatalEnd);
}

}  // namespace
}  // namespace pipe_eng
