// The rules of the SI inside-film catalogue, one table of hand-worked cases
// each: the regimes and codes it takes, form 6's laminar value over the
// entrance ratio, form 4's blend, the transition band of the other forms,
// the two-phase band of the holdup, the treatments a code and a regime
// choose, and the inclination blend of a pair.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engines/components/pipe/heat/si_catalogue_steps.h"

namespace pipe_eng {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SiCatalogueSteps, RegimesAndFormCodes) {
  struct Case {
    int32_t regime;
    bool known;
  };
  constexpr std::array<Case, 5> regimes{{{-1, false}, {0, true}, {17, true}, {34, true}, {35, false}}};
  for (const Case& c : regimes) EXPECT_EQ(film_regime_known(c.regime), c.known) << c.regime;

  struct Code {
    int32_t given, form;
  };
  // Any code outside 0 to 22 is form 6 (field film method 5 - 100 = -95).
  constexpr std::array<Code, 6> codes{{{-95, 6}, {-1, 6}, {0, 0}, {4, 4}, {22, 22}, {23, 6}}};
  for (const Code& c : codes) EXPECT_EQ(film_form_code(c.given), c.form) << c.given;
}

// Gz = 100, Pr = 1: Pr^0.167 Gz^0.5 = 10, L_dev = 25 ln(1 / (1 - 0.2645)) =
// 25 x 0.307205 = 7.68012; the Graetz value 1.86 x 100^(1/3) = 8.63336; at
// r = 20 the weight is 0.5: 8.15674. Gz = 1: max(3, 1) = 3, L_dev =
// 0.25 ln(1 / (1 - 0.881667)) = 0.53356, and 1.86 at r = 40: both held at 4.
TEST(SiCatalogueSteps, Form6LaminarOverTheEntranceRatio) {
  struct Case {
    double gz, pr, r, nu;
  };
  constexpr std::array<Case, 7> cases{{{100.0, 1.0, 5.0, 7.68012},
                                       {100.0, 1.0, 10.0, 7.68012},
                                       {100.0, 1.0, 20.0, 8.15674},
                                       {100.0, 1.0, 30.0, 8.63336},
                                       {100.0, 1.0, 31.0, 8.63336},
                                       {1.0, 1.0, 5.0, 4.0},
                                       {1.0, 1.0, 40.0, 4.0}}};
  for (const Case& c : cases)
    EXPECT_NEAR(film_form6_laminar(c.gz, c.pr, c.r), c.nu, 1e-5) << "Gz " << c.gz << " r " << c.r;
}

TEST(SiCatalogueSteps, TurbulentValueThatIsNoPositiveNumberIsNone) {
  struct Case {
    double t, kept;
  };
  const std::array<Case, 6> cases{
      {{5.0, 5.0}, {1e-300, 1e-300}, {0.0, 0.0}, {-1.0, 0.0}, {kNaN, 0.0}, {kInf, 0.0}}};
  for (const Case& c : cases) EXPECT_EQ(film_turbulent_or_zero(c.t), c.kept) << c.t;
}

// T = 100, L = 10. Form 4: at Re 3000 w = 1.33 - 0.5 = 0.83, Nu = 8.3 + 17 =
// 25.3. Other forms: at Re 4000 with T = 90, p = ln 9 / ln 3 = 2 and Nu =
// 10 x 2^2 = 40; T below L gives p < 0 and L stays. Form 0 at Re 2250: the
// blend 0.5 T + 0.5 L (7.5 with T = 5), and with T = 20 the log-law
// 10 x 1.125^(ln 2 / ln 3) = 10.7714 replaces it.
TEST(SiCatalogueSteps, WorkingNusseltOfAForm) {
  struct Case {
    int32_t code;
    double re, t, l, nu;
  };
  const std::array<Case, 17> cases{{
      {4, 1500.0, 100.0, 10.0, 10.0},
      {4, 2000.0, 100.0, 10.0, 10.0},   // at the lower end: laminar
      {4, 3000.0, 100.0, 10.0, 25.3},
      {4, 6000.0, 100.0, 10.0, 100.0},  // at the upper end: turbulent
      {1, 1500.0, 0.0, 10.0, 10.0},
      {1, 2000.0, 100.0, 10.0, 10.0},   // the band is open at 2000
      {1, 4000.0, 90.0, 10.0, 40.0},
      {1, 4000.0, 5.0, 10.0, 10.0},     // p < 0: the laminar value
      {1, 3000.0, -1.0, 10.0, 10.0},    // no turbulent value: no band
      {1, 6000.0, 90.0, 10.0, 90.0},
      {1, 6000.0, 0.0, 10.0, 10.0},     // no turbulent value: laminar kept
      {1, 6000.0, kNaN, 10.0, 10.0},
      {0, 2100.0, 0.0, 10.0, 10.0},
      {0, 2250.0, 5.0, 10.0, 7.5},      // form 0's linear blend
      {0, 2250.0, 20.0, 10.0, 10.771437},
      {0, 2300.0, 5.0, 10.0, 10.0},
      {0, 1.0e4, 50.0, 10.0, 50.0},
  }};
  for (const Case& c : cases)
    EXPECT_NEAR(film_working_nusselt(c.code, c.re, c.t, c.l), c.nu, 1e-6)
        << "form " << c.code << " at Re " << c.re << " T " << c.t;
  // Form 4's own blend, called alone, is the same rule.
  EXPECT_NEAR(film_form4_nusselt(3000.0, 100.0, 10.0), 25.3, 1e-12);
}

TEST(SiCatalogueSteps, HoldupBandOfTheTwoPhaseTreatments) {
  struct Case {
    double holdup;
    bool two_phase;
  };
  const std::array<Case, 6> cases{
      {{0.05, false}, {0.1, true}, {0.5, true}, {0.9, true}, {0.95, false}, {kNaN, true}}};
  for (const Case& c : cases)
    EXPECT_EQ(film_holdup_two_phase(c.holdup, 0.1, 0.9), c.two_phase) << c.holdup;
}

TEST(SiCatalogueSteps, TreatmentsOfACodeInARegime) {
  struct Case {
    int32_t tp_code, regime, n, first, second;
  };
  constexpr std::array<Case, 17> cases{{
      {2, 0, 1, 2, 0},    // a code 2 to 15 alone, whatever the regime
      {5, 2, 1, 5, 0},
      {15, 3, 1, 15, 0},
      {0, 2, 0, 0, 0},    // no code
      {16, 2, 0, 0, 0},
      {1, 2, 2, 6, 13},   // annular regimes
      {1, 12, 2, 6, 13},
      {1, 21, 2, 6, 13},
      {1, 3, 2, 11, 15},  // intermittent regimes
      {1, 6, 2, 11, 15},
      {1, 28, 2, 11, 15},
      {1, 4, 1, 3, 0},    // bubble
      {1, 8, 1, 4, 0},    // dispersed bubble
      {1, 15, 1, 4, 0},
      {1, 0, 0, 0, 0},    // stratified, single-phase and gas regimes: none
      {1, 16, 0, 0, 0},
      {1, 34, 0, 0, 0},
  }};
  for (const Case& c : cases) {
    const FilmTreatments list = film_treatments(c.tp_code, c.regime);
    EXPECT_EQ(list.n, c.n) << "code " << c.tp_code << " regime " << c.regime;
    if (list.n >= 1) {
      EXPECT_EQ(list.code[0], c.first) << "code " << c.tp_code << " regime " << c.regime;
    }
    if (list.n == 2) {
      EXPECT_EQ(list.code[1], c.second) << "code " << c.tp_code << " regime " << c.regime;
    }
  }
}

// First 100, second 200: at 45 degrees w = 0.5, h = 150; at 30 degrees w =
// 0.8, h = 80 + 40 = 120.
TEST(SiCatalogueSteps, PairBlendedByInclination) {
  struct Case {
    int32_t n;
    double inclination, h;
  };
  constexpr std::array<Case, 8> cases{{{1, 45.0, 100.0},
                                       {2, -10.0, 100.0},
                                       {2, 19.0, 100.0},
                                       {2, 20.0, 100.0},
                                       {2, 30.0, 120.0},
                                       {2, 45.0, 150.0},
                                       {2, 70.0, 200.0},
                                       {2, 80.0, 200.0}}};
  for (const Case& c : cases)
    EXPECT_NEAR(film_treatment_blend(c.n, 100.0, 200.0, c.inclination), c.h, 1e-12)
        << c.n << " at " << c.inclination;
}

}  // namespace
}  // namespace pipe_eng
