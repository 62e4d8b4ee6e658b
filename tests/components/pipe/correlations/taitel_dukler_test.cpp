// The Taitel-Dukler map, its momentum balance and root finder, and the
// Mandhane-Gregory-Aziz map: the balance against an independent dimensional
// solve, regimes at points well inside each region of the published maps,
// and the refusals of fluids that cannot be classified.
#include "engines/components/pipe/correlations/taitel_dukler.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/dispatch.h"
#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/correlations/flow_fixture.h"
#include "tests/components/pipe/correlations/root_state_fixture.h"

namespace pipe_eng {
namespace {

constexpr double kPi = std::numbers::pi;

// Air and water at 25 C and 1 atm in a 2.5 cm pipe, the fluids of the
// published horizontal map.
constexpr double kD = 0.025 / 0.3048;  // ft
constexpr double kRhoL = 62.24, kRhoG = 0.0737;  // lb/ft3
constexpr double kMuL = 0.89, kMuG = 0.0185;     // cP
constexpr double kFtPerM = 1.0 / 0.3048;

class TaitelDuklerTest : public testing::RootStateTest {
 protected:
  std::string td(double vsg, double vsl, double theta = 0.0, int32_t* status = nullptr) {
    char text[30];
    int32_t n = -5;
    const int32_t st = TAIDUK(z, kD, 0.0018, theta, kRhoG, kRhoL, vsg, vsl, kMuG, kMuL, text, n);
    if (status) *status = st;
    last_n = n;
    return std::string(zwk::ftext::trimmed(std::string_view(text, 30)));
  }
  PIPE_MAIN_CONTEXT z;
  int32_t last_n = 0;
};

// Level h of the stratified momentum balance, solved in dimensional form on
// the central angle of the liquid (not on h), with Fanning factors
// 0.046 Re^-0.2 and the interface shear equal to the gas wall shear:
//   tau_g Sg / Ag - tau_l Sl / Al + tau_i Si (1/Al + 1/Ag) - (rho_l - rho_g) g sin(theta) = 0.
double independent_level(double D, double theta, double rho_l, double rho_g, double mu_l,
                         double mu_g, double vsl, double vsg) {
  auto balance = [&](double delta) {
    const double A = kPi * D * D / 4.0;
    const double al = D * D / 8.0 * (delta - std::sin(delta));
    const double ag = A - al;
    const double sl = D * delta / 2.0, sg = kPi * D - sl, si = D * std::sin(delta / 2.0);
    const double ul = vsl * A / al, ug = vsg * A / ag;
    const double dl = 4.0 * al / sl, dg = 4.0 * ag / (sg + si);
    const double fl = 0.046 * std::pow(rho_l * ul * dl / (mu_l / 1488.0), -0.2);
    const double fg = 0.046 * std::pow(rho_g * ug * dg / (mu_g / 1488.0), -0.2);
    const double tl = fl * rho_l * ul * ul / 2.0, tg = fg * rho_g * ug * ug / 2.0;
    return tg * sg / ag - tl * sl / al + tg * si * (1.0 / al + 1.0 / ag) -
           (rho_l - rho_g) * 32.2 * std::sin(theta);
  };
  // balance < 0 at a thin layer (liquid shear dominates), > 0 near full.
  double lo = 1e-6, hi = 2.0 * kPi - 1e-6;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (balance(mid) < 0.0 ? lo : hi) = mid;
  }
  const double delta = 0.5 * (lo + hi);
  return (1.0 - std::cos(delta / 2.0)) / 2.0;
}

TEST_F(TaitelDuklerTest, GeometryAtHalfFull) {
  // h = 0.5: x = 0, gamma = pi/2; Si = 1, Ag = Al = pi/8, uG = uL = 2,
  // Sl = Sg = pi/2, Dl = (pi/2)/(pi/2) = 1, Dg = 1.570796 / 2.570796 = 0.611015.
  const FxyGeometry g = fxy_geometry(0.5);
  EXPECT_NEAR(g.si, 1.0, 1e-15);
  EXPECT_NEAR(g.ag, kPi / 8.0, 1e-15);
  EXPECT_NEAR(g.al, kPi / 8.0, 1e-14);
  EXPECT_NEAR(g.ug, 2.0, 1e-14);
  EXPECT_NEAR(g.ul, 2.0, 1e-14);
  EXPECT_NEAR(g.dl, 1.0, 1e-14);
  EXPECT_NEAR(g.dg, 0.611015, 1e-6);
  // FXY leaves the geometry of its level in the context.
  double F = 0.0;
  FXY(z, 0.2, 0.2, 1.0, 0.0, 0.5, F);
  EXPECT_EQ(z.strat.si_t, g.si);
  EXPECT_EQ(z.strat.ag_t, g.ag);
  EXPECT_EQ(z.strat.ul_t, g.ul);
  EXPECT_EQ(z.strat.ug_t, g.ug);
  EXPECT_EQ(z.strat.dl_t, g.dl);
  EXPECT_EQ(F, fxy_balance(g, 0.2, 0.2, 1.0, 0.0));
}

TEST_F(TaitelDuklerTest, RootAgreesWithAnIndependentDimensionalSolve) {
  struct Case {
    double vsl, vsg, theta_deg;
  } cases[] = {{0.05, 3.0, 0.0}, {0.3, 10.0, 0.0}, {0.02, 30.0, 0.0},
               {0.1, 5.0, -1.0}, {0.5, 8.0, 0.5},  {1.0, 2.0, 0.0}};
  for (const auto& c : cases) {
    const double th = c.theta_deg * kPi / 180.0;
    const double dl = td_superficial_gradient(kRhoL, c.vsl, kMuL, kD);
    const double dg = td_superficial_gradient(kRhoG, c.vsg, kMuG, kD);
    const double X = std::sqrt(dl / dg);
    const double Y = (kRhoL - kRhoG) * 32.2 * std::sin(-th) / dg;
    double h = 0.0, F = 0.0;
    fxy_root_state_reset();
    ASSERT_EQ(SOLV_FXY(z, 0.2, 0.2, X, Y, h, F), 0);
    // The bracket stops at supp(26) = 0.001 wide around the root.
    const double ref = independent_level(kD, th, kRhoL, kRhoG, kMuL, kMuG, c.vsl, c.vsg);
    EXPECT_NEAR(h, ref, 1e-3) << c.vsl << " " << c.vsg << " " << c.theta_deg;
    // Started from the kept root, the secant steps land on the same root.
    double h2 = 0.0;
    ASSERT_EQ(SOLV_FXY(z, 0.2, 0.2, X, Y, h2, F), 0);
    EXPECT_NEAR(h2, ref, 1e-3);
    EXPECT_EQ(fxy_root_state().root, h2);
  }
}

TEST_F(TaitelDuklerTest, RegimesWellInsideThePublishedHorizontalMap) {
  // Air-water, 2.5 cm, horizontal (superficial velocities in m/s).
  struct Case {
    double vsg, vsl;
    const char* text;
    int32_t n;
  } cases[] = {{0.5, 0.005, "T/D STRAT.SMOOTH", 9},
               {8.0, 0.005, "T/D STRAT. WAVY", 10},
               {60.0, 0.01, "T/D ANNULAR DISP", 12},
               {2.0, 0.5, "T/D INTERMITTENT", 7},
               {0.3, 6.0, "T/D DISP. BUBBLE", 15}};
  for (const auto& c : cases) {
    int32_t st = -1;
    EXPECT_EQ(td(c.vsg * kFtPerM, c.vsl * kFtPerM, 0.0, &st), c.text) << c.vsg << " " << c.vsl;
    EXPECT_EQ(st, 0);
    EXPECT_EQ(last_n, c.n) << c.text;
  }
  EXPECT_TRUE(reports().empty());
}

TEST_F(TaitelDuklerTest, AnnularIntermittentLineLiesAtHalfTheDiameter) {
  // Air-water, 2.5 cm, horizontal, vsg 10 ft/s. At h = 0.5 the balance is
  // zero for X^2 = (0.611015 x 2)^-0.2 x 4 x (4 + 16 / pi) / (2^-0.2 x 16) =
  // 2.508620, X = 1.583862: the published vertical line of the map.
  // vsl 0.509 ft/s gives X = 1.495921 and the level h = 0.490149; vsl 0.578
  // ft/s gives X = 1.677250 and h = 0.509857 (bisection of F(h) with the
  // method's geometry). Both are past the wave-growth line, Fr = sqrt(0.0737
  // / 62.1663) x 10 / sqrt(32.178 D) = 0.211941 and Fr^2 uG^2 Si / ((1 - h)^2
  // Ag) = 1.63 and 2.06, and below the bubble line, T^2 = 0.00169 and
  // 0.00213 against 8 Ag / (Si uL^2 (DL uL)^-0.2) = 0.881 and 0.922. The
  // points lie 0.01 in h from the line, ten times the root finder's bracket
  // of 0.001; a line at 0.49 or 0.51, or the test turned round, moves one of
  // them across.
  struct Case {
    double vsl;
    const char* text;
    int32_t n;
  } cases[] = {{0.509, "T/D ANNULAR DISP", 12}, {0.578, "T/D INTERMITTENT", 7}};
  for (const auto& c : cases) {
    int32_t st = -1;
    fxy_root_state_reset();
    EXPECT_EQ(td(10.0, c.vsl, 0.0, &st), c.text) << c.vsl;
    EXPECT_EQ(st, 0);
    EXPECT_EQ(last_n, c.n) << c.text;
  }
}

TEST_F(TaitelDuklerTest, StrongUpflowUsesTheDecimalSearch) {
  // Upflow makes Y negative; below -3.8 the lowest sign change is taken by
  // the decimal search, two subdivisions of a tenth: an interval 0.001 wide.
  const DecimalSearch d = fxy_decimal_search(z, 0.2, 0.2, 1.0, -10.0, 2);
  ASSERT_EQ(d.failed, 0);
  EXPECT_NEAR(d.b - d.a, 0.001, 1e-12);
  EXPECT_GT(d.f_a, 0.0);
  EXPECT_LE(d.f_b, 0.0);
  double F = 0.0;
  for (double h = 1e-7; h < d.a; h += 0.01) {
    FXY(z, 0.2, 0.2, 1.0, -10.0, h, F);
    EXPECT_GT(F, 0.0) << h;
  }
  // A third subdivision narrows it to 1e-4.
  const DecimalSearch d3 = fxy_decimal_search(z, 0.2, 0.2, 1.0, -10.0, 3);
  EXPECT_NEAR(d3.b - d3.a, 1e-4, 1e-12);
  EXPECT_NEAR(d3.h, d.h, 5e-4);
  // Vertical upflow through the map takes that search and still classifies.
  int32_t st = -1;
  td(0.5, 0.5, kPi / 2.0, &st);
  EXPECT_EQ(st, 0);
  EXPECT_STREQ(fxy_root_state().last_search, "decimal chop");
}

TEST_F(TaitelDuklerTest, AMapCallLeavesALaterAnswerWithinTheRootTolerance) {
  const double vsg = 3.0, vsl = 0.1;
  td(vsg, vsl);
  const double h_alone = fxy_root_state().root;
  fxy_root_state_reset();
  td(150.0, 0.001);  // a map point far away
  td(vsg, vsl);
  EXPECT_NEAR(fxy_root_state().root, h_alone, 1e-3);
}

TEST_F(TaitelDuklerTest, FluidsThatCannotBeClassifiedAreRefused) {
  struct Case {
    double rho_g, rho_l, mu_g, mu_l, vsg;
    const char* named;
  } cases[] = {{0.07, 62.0, 0.0, 1.0, 3.0, "gas viscosity"},
               {0.07, 62.0, 0.02, 0.0, 3.0, "liquid viscosity"},
               {5.0, 5.0, 0.02, 1.0, 3.0, "liquid density not above the gas density"},
               {0.07, 62.0, 0.02, NAN, 3.0, "liquid viscosity"},
               {0.07, 62.0, 0.02, 1.0, 0.0, "gas superficial velocity"}};
  for (const auto& c : cases) {
    kvo_testing_reset();
    char text[30];
    int32_t n = 3;
    const int32_t st =
        TAIDUK(z, 0.5, 0.0018, 0.0, c.rho_g, c.rho_l, c.vsg, 1.0, c.mu_g, c.mu_l, text, n);
    EXPECT_EQ(st, kStatusInputError) << c.named;
    EXPECT_EQ(n, -1) << c.named;
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back().number, msg::kInputOutOfRange);
    EXPECT_EQ(std::string(reports().back().items.texts[1]), c.named);
  }
}

TEST_F(TaitelDuklerTest, TheRegimeNumberIsTheOneOfTheTaitelDuklerText) {
  // An intermittent point consults the Mandhane-Gregory-Aziz map; neither
  // the given number nor the context's is left with its answer.
  z.corr.regime = 42;
  int32_t n = 0;
  char text[30];
  ASSERT_EQ(TAIDUK(z, kD, 0.0, 0.0, kRhoG, kRhoL, 2.0 * kFtPerM, 0.5 * kFtPerM, kMuG, kMuL, text, n),
            0);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(z.corr.regime, 42);
  ASSERT_EQ(TAIDUK(z, kD, 0.0, 0.0, kRhoG, kRhoL, 2.0 * kFtPerM, 0.5 * kFtPerM, kMuG, kMuL, text,
                   z.corr.regime),
            0);
  EXPECT_EQ(z.corr.regime, 7);
}

TEST_F(TaitelDuklerTest, NearlyDryGasMarkDoesNotHideTheTextFromTheHoldup) {
  // X < 0.001 under switch 52: the stored text carries "*" in position 16,
  // yet the Beggs and Brill holdup read the plain text first.
  set_switch(52);
  testing::two_phase_context(z, 0.0);
  FLUID_STREAM s = testing::two_phase_stream();
  zwk::ftext::assign(z.corr.map_code, "TD");
  z.seg.vsl = 1e-5;
  z.seg.vsg = 40.0;
  LIMITED_VALUES lv;
  CALC_LIMITED_VALUES(z, s, lv);
  int32_t ierr = -1;
  ZWKFLOW(z, s, lv, ierr);
  ASSERT_EQ(ierr, 0);
  const std::string text(zwk::ftext::trimmed(zwk::ftext::view(z.seg.floreg)));
  ASSERT_EQ(text.size(), 16u);
  EXPECT_EQ(text.substr(0, 4), "T/D ");
  EXPECT_EQ(text[15], '*');
  EXPECT_TRUE(reports().empty());
}

TEST_F(TaitelDuklerTest, MandhaneRegimesWellInsideThePublishedMap) {
  // Superficial velocities in ft/s, the axes of the published map.
  struct Case {
    double vsg, vsl;
    const char* text;
    int32_t n;
  } cases[] = {{3.0, 0.02, "MGA STRAT.", 1},  {40.0, 0.02, "MGA WAVE", 23},
               {10.0, 2.0, "MGA SLUG", 3},     {0.5, 2.0, "MGA BUBBLE", 4},
               {200.0, 0.1, "MGA MIST", 17},   {2.0, 40.0, "MGA DISP.", 24},
               {0.0, 1.0, "MGA LIQUID", 18},   {5.0, 0.0, "MGA GAS", 19},
               {1.0, 1.0, "MGA BUBBLE", 4}};
  for (const auto& c : cases) {
    char text[30];
    ASSERT_EQ(MGAMAP(z, c.vsg, c.vsl, text), 0);
    EXPECT_EQ(std::string(zwk::ftext::trimmed(std::string_view(text, 30))), c.text)
        << c.vsg << " " << c.vsl;
    EXPECT_EQ(z.corr.regime, c.n) << c.text;
  }
  char text[30];
  EXPECT_EQ(MGAMAP(z, NAN, 1.0, text), kStatusInputError);
  EXPECT_EQ(z.corr.regime, -1);
}

TEST_F(TaitelDuklerTest, MandhaneBoundariesAreContinuousAcrossBands) {
  // Where the band changes (y = log10 vsl), the mist and lower lines meet:
  // the first x (log10 vsg) at which the regime leaves the lower region, and
  // the first at which it turns to mist, agree just below and above.
  auto first_x = [](double y, auto pred) -> double {
    for (double x = -2.0; x < 3.0; x += 1e-4)
      if (pred(mga_regime(std::pow(10.0, x), std::pow(10.0, y)))) return x;
    return std::nan("");
  };
  auto is_mist = [](int32_t n) { return n == 17; };
  auto past_lower = [](int32_t n) { return n != 1 && n != 4; };
  for (double yb : {-2.0, -1.0, -0.523, -0.301, 0.081, 0.301, 1.173, 1.301}) {
    EXPECT_NEAR(first_x(yb - 1e-9, is_mist), first_x(yb + 1e-9, is_mist), 3e-3) << yb;
    if (yb < 1.1) {
      EXPECT_NEAR(first_x(yb - 1e-9, past_lower), first_x(yb + 1e-9, past_lower), 3e-3) << yb;
    }
  }
}

}  // namespace
}  // namespace pipe_eng
