// Beggs and Brill against the published equations, with the values worked
// by hand (tolerance 1e-9 on holdups, which are evaluated from the same
// closed forms).
#include "engines/components/pipe/correlations/beggs_brill.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/friction.h"
#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;
using testing::lv_with;

double deg(double d) { return d * std::numbers::pi / 180.0; }

class BeggsBrillTest : public CorrTest {
 protected:
  PIPE_MAIN_CONTEXT z;
  char text[30];
  std::string map(double D, double vsg, double vsl) {
    BBMAP(z, D, vsg, vsl, text);
    return std::string(zwk::ftext::trimmed(std::string_view(text, 30)));
  }
  double holdup(std::string_view code, std::string_view regime, double theta, double vsl,
                double vsg, int32_t& ierr) {
    char t[30];
    zwk::ftext::assign(t, regime);
    double hl = -7.0;
    BBHL(z, code, std::string_view(t, 30), theta, 0.5, 50.0, 30.0, vsg, lv_with(vsl), hl, ierr);
    return hl;
  }
};

// Published boundaries.
double L1(double l) { return 316.0 * std::pow(l, 0.302); }
double L2(double l) { return 0.0009252 * std::pow(l, -2.4684); }
double L3(double l) { return 0.1 * std::pow(l, -1.4516); }
double L4(double l) { return 0.5 * std::pow(l, -6.738); }

TEST_F(BeggsBrillTest, RegimeBoundariesAtLambda001) {
  // Fr = 78.5 lies above L1(0.0099) = 78.43 but between L2(0.0101) = 78.0
  // and L3(0.0101) = 78.76.
  ASSERT_GT(78.5, L1(0.0099));
  ASSERT_GT(78.5, L2(0.0101));
  ASSERT_LT(78.5, L3(0.0101));
  EXPECT_EQ(bb_regime(0.0099, 78.5), 8);
  EXPECT_EQ(bb_regime(0.0101, 78.5), 6);
  EXPECT_EQ(bb_regime(0.0099, 40.0), 5);
  EXPECT_EQ(bb_regime(0.0101, 40.0), 5);
}

TEST_F(BeggsBrillTest, RegimeBoundariesAtLambda04) {
  // Fr = 220: below L1(0.39) = 237.8 and above L4(0.41) = 203.
  ASSERT_LT(220.0, L1(0.39));
  ASSERT_GT(220.0, L4(0.41));
  EXPECT_EQ(bb_regime(0.39, 220.0), 7);
  EXPECT_EQ(bb_regime(0.41, 220.0), 8);
  EXPECT_EQ(bb_regime(0.41, 150.0), 7);
}

TEST_F(BeggsBrillTest, BoundariesAreThePublishedOnes) {
  for (double l : {1e-4, 0.01, 0.1, 0.25, 0.4, 0.9}) {
    const BbBoundaries b = bb_boundaries(l);
    EXPECT_NEAR(b.L1, L1(l), 1e-13 * L1(l));
    EXPECT_NEAR(b.L2, L2(l), 1e-13 * L2(l));
    EXPECT_NEAR(b.L3, L3(l), 1e-13 * L3(l));
    EXPECT_NEAR(b.L4, L4(l), 1e-13 * L4(l));
  }
}

TEST_F(BeggsBrillTest, RegimeAtTheL1AndL3Lines) {
  const double l = 0.1;  // L1 = 157.7 above L3 = 2.83 above L2 = 0.272
  const BbBoundaries b = bb_boundaries(l);
  EXPECT_EQ(bb_regime(l, b.L1), 7);                     // Fr = L1: intermittent
  EXPECT_EQ(bb_regime(l, std::nextafter(b.L1, 1e9)), 8);  // just above: distributed
  EXPECT_EQ(bb_regime(l, b.L3), 6);                     // Fr = L3: transition
  EXPECT_EQ(bb_regime(l, std::nextafter(b.L3, 1e9)), 7);
  EXPECT_EQ(bb_regime(l, b.L2), 6);
  EXPECT_EQ(bb_regime(l, std::nextafter(b.L2, 0.0)), 5);
  EXPECT_EQ(bb_regime(std::nan(""), 1.0), -1);
}

TEST_F(BeggsBrillTest, RegimeAtTheL4Line) {
  // lambda 0.5: L4 = 0.5 x 0.5^-6.738 = 53.37159, above L3 = 0.1 x 0.5^-1.4516
  // = 0.2735; Fr = L4 is still intermittent, the next number above it
  // distributed.
  const double l = 0.5;
  const BbBoundaries b = bb_boundaries(l);
  EXPECT_NEAR(b.L4, 53.37159, 1e-4);
  EXPECT_EQ(bb_regime(l, b.L4), 7);
  EXPECT_EQ(bb_regime(l, std::nextafter(b.L4, 1e9)), 8);
  EXPECT_EQ(bb_regime(l, std::nextafter(b.L4, 0.0)), 7);
}

TEST_F(BeggsBrillTest, MapWritesTextAndNumber) {
  // vsl 1, vsg 3 ft/s in 0.5 ft: lambda 0.25, Fr 0.99459 between L3 = 0.748
  // and L1 = 207.9: intermittent.
  EXPECT_EQ(map(0.5, 3.0, 1.0), "B/B INTERMITTENT");
  EXPECT_EQ(z.corr.regime, 7);
  // lambda 1/6, Fr 0.0895 between L2 = 0.0771 and L3 = 1.35: transition.
  EXPECT_EQ(map(0.5, 1.0, 0.2), "B/B TRANSITION");
  EXPECT_EQ(z.corr.regime, 6);
  // lambda 0.05, Fr 0.0622 below L2 = 1.50: segregated.
  EXPECT_EQ(map(0.5, 0.95, 0.05), "B/B SEGREGATED");
  EXPECT_EQ(z.corr.regime, 5);
  // lambda 0.0164, Fr 231 above L1 = 91: distributed.
  EXPECT_EQ(map(0.5, 60.0, 1.0), "B/B DISTRIBUTED");
  EXPECT_EQ(z.corr.regime, 8);
}

TEST_F(BeggsBrillTest, VeryDryGasIsMappedAtTheFloorOfTheLiquidFraction) {
  // lambda = 1e-7 in 0.5 ft, below the map's floor of 1e-5: L1 is read at
  // the floor, L1(1e-5) = 316 x 1e-5^0.302 = 9.765334 (L1(1e-7) = 2.430452,
  // L1(1e-4) = 19.57434). vsg 9 ft/s gives Fr = 81 / (32.174 x 0.5) =
  // 5.035123, segregated at the floor, distributed without it; vsg 15 ft/s
  // gives Fr = 13.98645, distributed at the floor, segregated with a floor
  // of 1e-4.
  struct Row {
    double vsg;
    const char* text;
    int n;
  } rows[] = {{9.0, "B/B SEGREGATED", 5}, {15.0, "B/B DISTRIBUTED", 8}};
  for (const Row& r : rows) {
    EXPECT_EQ(map(0.5, r.vsg, 1e-7 * r.vsg), r.text) << r.vsg;
    EXPECT_EQ(z.corr.regime, r.n) << r.vsg;
  }
}

TEST_F(BeggsBrillTest, MapFailureLeavesTheTextAndWritesANote) {
  zwk::ftext::assign(text, "before");
  BBMAP(z, 0.5, std::nan(""), 1.0, text);
  EXPECT_EQ(zwk::ftext::trimmed(std::string_view(text, 30)), "before");
  ASSERT_EQ(lines_on(nterm).size(), 1u);
  EXPECT_NE(lines_on(nterm)[0].find("BEGGS & BRILL FLOW REGIME DETERMINATION FAILED"),
            std::string::npos);
}

struct HoldupCase {
  const char* regime;
  double vsl, vsg, theta_deg, hl;
};

TEST_F(BeggsBrillTest, HoldupWithInclinationCorrection) {
  // Worked from the published constants with rho_L 50 lb/ft3, sigma 30
  // dyn/cm, D 0.5 ft. Intermittent: lambda 0.25, Fr 0.994592, Nlv 2.20199,
  // H0 = 0.845 lambda^0.5351 / Fr^0.0173 = 0.402472. Segregated: lambda
  // 1/6, Fr 0.0895133, H0 = 0.507119.
  const HoldupCase cases[] = {
      {"B/B INTERMITTENT", 1.0, 3.0, 0.0, 0.402471516802},
      {"B/B INTERMITTENT", 1.0, 3.0, 10.0, 0.430355924006},
      {"B/B INTERMITTENT", 1.0, 3.0, 30.0, 0.461437942585},
      {"B/B INTERMITTENT", 1.0, 3.0, -10.0, 0.207369069456},
      {"B/B INTERMITTENT", 1.0, 3.0, -30.0, 0.05},  // psi < 0: floor 0.2 lambda
      {"B/B SEGREGATED", 0.2, 1.0, 0.0, 0.507119313452},
      {"B/B SEGREGATED", 0.2, 1.0, 10.0, 0.916072380565},
      {"B/B SEGREGATED", 0.2, 1.0, 30.0, 1.0},  // capped at 1
      {"B/B SEGREGATED", 0.2, 1.0, -10.0, 0.086427635340},
      // lambda 10 / 10.1, Fr 6.341145: 1.065 lambda^0.5824 / Fr^0.0609 =
      // 0.946170 lies below lambda, so H0 is lambda itself.
      {"B/B DISTRIBUTED", 10.0, 0.1, 0.0, 10.0 / 10.1},
  };
  for (const auto& c : cases) {
    int32_t ierr = -1;
    const double hl = holdup("BBO", c.regime, deg(c.theta_deg), c.vsl, c.vsg, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(hl, c.hl, 1e-9) << c.regime << " at " << c.theta_deg;
  }
}

TEST_F(BeggsBrillTest, DistributedHoldupIsNotCorrectedForInclination) {
  int32_t ierr = 0;
  const double h0 = holdup("BBO", "B/B DISTRIBUTED", 0.0, 1.0, 3.0, ierr);
  // 1.065 lambda^0.5824 / Fr^0.0609 with lambda 0.25, Fr 0.994592.
  EXPECT_NEAR(h0, 1.065 * std::pow(0.25, 0.5824) / std::pow(0.994592, 0.0609), 1e-6);
  EXPECT_EQ(holdup("BBO", "B/B DISTRIBUTED", deg(45.0), 1.0, 3.0, ierr), h0);
  EXPECT_EQ(holdup("BBO", "B/B DISTRIBUTED", deg(-45.0), 1.0, 3.0, ierr), h0);
}

TEST_F(BeggsBrillTest, TransitionBlendsSegregatedAndIntermittent) {
  int32_t ierr = 0;
  const double th = deg(5.0);
  const double vsl = 1.0, vsg = 3.0;  // lambda 0.25, Fr 0.994592
  const double hs = holdup("BBO", "B/B SEGREGATED", th, vsl, vsg, ierr);
  const double hi = holdup("BBO", "B/B INTERMITTENT", th, vsl, vsg, ierr);
  const double fr = 16.0 / (32.174 * 0.5);
  const double A = (L3(0.25) - fr) / (L3(0.25) - L2(0.25));
  EXPECT_NEAR(holdup("BBO", "B/B TRANSITION", th, vsl, vsg, ierr), A * hs + (1 - A) * hi, 1e-12);
}

TEST_F(BeggsBrillTest, PayneFactorsOfTheRevisedForm) {
  int32_t ierr = 0;
  const double up = holdup("BBO", "B/B INTERMITTENT", deg(10.0), 1.0, 3.0, ierr);
  const double down = holdup("BBO", "B/B INTERMITTENT", deg(-10.0), 1.0, 3.0, ierr);
  EXPECT_NEAR(holdup("BBR", "B/B INTERMITTENT", deg(10.0), 1.0, 3.0, ierr), 0.924 * up, 1e-12);
  EXPECT_NEAR(holdup("BBR", "B/B INTERMITTENT", deg(-10.0), 1.0, 3.0, ierr), 0.685 * down, 1e-12);
  // Horizontal counts as uphill; the uphill result is floored at lambda.
  const double flat = holdup("BBO", "B/B SEGREGATED", 0.0, 0.2, 1.0, ierr);
  EXPECT_NEAR(holdup("BBR", "B/B SEGREGATED", 0.0, 0.2, 1.0, ierr), 0.924 * flat, 1e-12);
  // A liquid-rich distributed flow whose horizontal holdup is the no-slip
  // fraction itself: the 0.924 factor would take it below lambda.
  const double low = holdup("BBO", "B/B DISTRIBUTED", deg(10.0), 10.0, 0.1, ierr);
  const double lambda = 10.0 / 10.1;
  ASSERT_LT(0.924 * low, lambda);
  EXPECT_DOUBLE_EQ(holdup("BBR", "B/B DISTRIBUTED", deg(10.0), 10.0, 0.1, ierr), lambda);
  set_switch(98);  // no floor
  EXPECT_NEAR(holdup("BBR", "B/B DISTRIBUTED", deg(10.0), 10.0, 0.1, ierr), 0.924 * low, 1e-15);
  set_switch(100);  // no factors
  EXPECT_EQ(holdup("BBR", "B/B INTERMITTENT", deg(-10.0), 1.0, 3.0, ierr), down);
}

TEST_F(BeggsBrillTest, SinglePhaseShortcut) {
  int32_t ierr = 0;
  EXPECT_EQ(holdup("BBO", "B/B SEGREGATED", 0.0, 0.0, 1.0, ierr), 0.0);
  EXPECT_EQ(holdup("BBO", "B/B SEGREGATED", 0.0, 1.0, 0.0, ierr), 1.0);
  set_switch(764);  // go on to the revised corrections with theta 0
  EXPECT_NEAR(holdup("BBR", "B/B SEGREGATED", deg(-20.0), 1.0, 0.0, ierr), 0.924, 1e-15);
}

TEST_F(BeggsBrillTest, AcceptsTheTextsOfItsOwnMapAndOfTaitelDukler) {
  const char* accepted[] = {"B/B SEGREGATED",   "B/B TRANSITION",   "B/B INTERMITTENT",
                            "B/B DISTRIBUTED",  "T/D STRAT.SMOOTH", "T/D STRAT. WAVY",
                            "T/D INTERMITTENT", "T/D INT. SLUG",    "T/D ANNULAR DISP",
                            "T/D DISP. BUBBLE"};
  for (const char* t : accepted) {
    int32_t ierr = -1;
    const double hl = holdup("BBO", t, deg(3.0), 1.0, 3.0, ierr);
    EXPECT_EQ(ierr, 0) << t;
    EXPECT_GE(hl, 0.0);
    EXPECT_LE(hl, 1.0);
  }
  EXPECT_TRUE(reports().empty());
}

TEST_F(BeggsBrillTest, RefusesAnotherMapsText) {
  int32_t ierr = 0;
  char t[30];
  zwk::ftext::assign(t, "G/A SLUG");
  double hl = 0.33;
  BBHL(z, "BBO", std::string_view(t, 30), 0.1, 0.5, 50.0, 30.0, 3.0, lv_with(1.0), hl, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(hl, 0.33);
  const auto r = reports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_STREQ(r[0].routine, "TORV_ERROR_CASE_ABORT");
  EXPECT_EQ(r[0].number, 1141);
  ASSERT_EQ(r[0].items.n_texts, 3);
  EXPECT_EQ(std::string_view(r[0].items.texts[0]).substr(0, 8), "G/A SLUG");
  EXPECT_EQ(std::string_view(r[0].items.texts[1]), "Beggs and Brill");
  EXPECT_EQ(std::string_view(r[0].items.texts[2]), "holdup");
  EXPECT_STREQ(r[1].routine, "ERRNUM");
  EXPECT_EQ(r[1].number, 1104);
}

TEST_F(BeggsBrillTest, FrictionMultiplier) {
  // y = 1: S = 0, multiplier 1.
  EXPECT_EQ(std::exp(bb_friction_exponent(1.0)), 1.0);
  // 1 < y < 1.2: S = ln(2.2 y - 1.2); y = 1.1 gives e^S = 1.22.
  EXPECT_NEAR(std::exp(bb_friction_exponent(1.1)), 1.22, 1e-12);
  EXPECT_NEAR(std::exp(bb_friction_exponent(1.0166)), 2.2 * 1.0166 - 1.2, 1e-12);  // near the pole
  // Outside: S = ln y / (-0.0523 + 3.182 ln y - 0.8725 ln^2 y + 0.01853 ln^4 y);
  // y = 2 gives S = 0.398732, y = 0.5 gives 0.259333.
  EXPECT_NEAR(bb_friction_exponent(2.0), 0.39873250, 1e-8);
  EXPECT_NEAR(bb_friction_exponent(0.5), 0.25933254, 1e-8);
  // Far below the data (second zero of the denominator near y = 2e-4) S stays bounded.
  for (double y = 1e-8; y < 1e-2; y *= 1.01) {
    const double s = bb_friction_exponent(y);
    ASSERT_TRUE(std::isfinite(s)) << y;
    ASSERT_LE(std::fabs(s), 0.5) << y;
  }
  EXPECT_EQ(bb_friction_exponent(INFINITY), 0.0);
}

TEST_F(BeggsBrillTest, FrictionFactorOfTheOriginalAndRevisedForms) {
  double re = 1e5, e = 1e-4, ftp = 0.0, fr = 0.0;
  // lambda / HL^2 = 1: the multiplier is 1 and ftp = fn.
  FRNBB(z, "BBO", re, e, 0.25, 0.5, ftp, fr);
  EXPECT_EQ(fr, 1.0);
  // Smooth-pipe form: fn = 1 / (2 log10(Re / (4.5223 log10 Re - 3.8215)))^2 = 0.0180068.
  EXPECT_NEAR(ftp, 0.0180068, 1e-7);
  FRNBB(z, "BBR", re, e, 0.25, 0.5, ftp, fr);
  EXPECT_NEAR(ftp, 0.0185139, 1e-7);  // Moody with e = 1e-4
  // A holdup of 0 gives a finite factor.
  FRNBB(z, "BBO", re, e, 0.25, 0.0, ftp, fr);
  EXPECT_TRUE(std::isfinite(ftp));
  EXPECT_EQ(fr, 1.0);
  // Out of range of the smooth form: the rough form with 1e-5.
  re = 5.0;
  e = 0.01;
  FRNBB(z, "BBO", re, e, 0.25, 0.5, ftp, fr);
  EXPECT_EQ(e, 1e-5);
  EXPECT_EQ(lines_on(nterm).size(), 2u);
}

TEST_F(BeggsBrillTest, GradientsAgainstHandWork) {
  // 1 ft/s liquid (50 lb/ft3, 2 cP), 3 ft/s gas (2 lb/ft3, 0.015 cP) in 0.5
  // ft smooth pipe at 10 degrees with HL 0.43: rho_n 14, Re = 1488 rho_n vm
  // D / mu_n, friction = f_n e^S rho_n vm^2 / (9266.112 D).
  double re = 0, dpag = 1, dpeg = 0, dpfg = 0, f = 0;
  const double th = deg(10.0), hl = 0.43;
  BBDP(z, "BBO", th, 0.5, 1000.0, 0.0, 50.0, 2.0, 3.0, lv_with(1.0), 0.015, 2.0, re, hl, dpag, dpeg,
       dpfg, f);
  const double mu_n = 0.015 * 0.75 + 2.0 * 0.25;
  EXPECT_NEAR(re, 1488.0 * 14.0 * 4.0 * 0.5 / mu_n, 1e-6);
  const double b = re / (4.5223 * std::log10(re) - 3.8215);
  const double fn = 1.0 / std::pow(2.0 * std::log10(b), 2);
  const double y = 0.25 / (hl * hl);
  const double x = std::log(y);
  const double S = x / (-0.0523 + 3.182 * x - 0.8725 * x * x + 0.01853 * std::pow(x, 4));
  EXPECT_NEAR(f, std::exp(S), 1e-12);
  EXPECT_NEAR(dpfg, fn * std::exp(S) * 14.0 * 16.0 / (9266.112 * 0.5), 1e-12);
  EXPECT_NEAR(dpeg, (50.0 * hl + 2.0 * (1 - hl)) * std::sin(th) / 144.0, 1e-14);
  EXPECT_EQ(dpag, 0.0);
}

TEST_F(BeggsBrillTest, RevisedDownhillElevationOptions) {
  double re = 0, dpag = 0, dpeg = 0, dpfg = 0, f = 0;
  const double th = deg(-10.0);
  auto run = [&](const char* code) {
    BBDP(z, code, th, 0.5, 1000.0, 0.0, 50.0, 2.0, 3.0, lv_with(1.0), 0.015, 2.0, re, 0.4, dpag,
         dpeg, dpfg, f);
    return dpeg;
  };
  const double normal = (50.0 * 0.4 + 2.0 * 0.6) * std::sin(th) / 144.0;
  EXPECT_NEAR(run("BBR"), normal, 1e-14);
  set_switch(997);
  EXPECT_NEAR(run("BBR"), 2.0 * std::sin(th) / 144.0, 1e-14);  // lambda 0.25 < 0.8
  EXPECT_NEAR(run("BBO"), normal, 1e-14);
  // From lambda 0.8 on switch 997 keeps the slip density: 4 ft/s liquid
  // and 1 ft/s gas give lambda = 0.8 exactly; 3.95 and 1.05 give 0.79.
  auto run_at = [&](double vsl, double vsg) {
    BBDP(z, "BBR", th, 0.5, 1000.0, 0.0, 50.0, 2.0, vsg, lv_with(vsl), 0.015, 2.0, re, 0.4, dpag,
         dpeg, dpfg, f);
    return dpeg;
  };
  EXPECT_NEAR(run_at(4.0, 1.0), normal, 1e-14);
  EXPECT_NEAR(run_at(3.95, 1.05), 2.0 * std::sin(th) / 144.0, 1e-14);
  set_switch(35);
  EXPECT_EQ(run("BBR"), 0.0);
}

}  // namespace
}  // namespace pipe_eng
