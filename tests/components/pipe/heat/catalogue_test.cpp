// The SI Nusselt catalogue against published forms: Gnielinski (with the
// smooth-pipe Darcy factor (1.82 log10 Re - 1.64)^-2), Sieder-Tate, the
// Graetz laminar value, the analogy forms; a table over every code; the
// two-phase treatments and the regime rules.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/model/setup_state.h"

namespace pipe_eng {
namespace {

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pipe_setup_state_reset();
    heat_state_reset();
  }
  // Water-like liquid in a 0.1 m pipe, 100 m from the entrance, viscosity
  // 0.0009 Pa s (viscosity ratio 1), at a Reynolds and a Prandtl number.
  static InsideFilmInputs liquid(double re, double pr, int32_t code) {
    InsideFilmInputs in;
    in.regime = 18;
    in.sp_code = code;
    in.tp_code = 1;
    in.d = 0.1;
    in.x = 100.0;
    in.mu_l = 0.0009;
    in.rho_l = 1000.0;
    in.k_l = 0.6;
    in.cp_l = pr * in.k_l / in.mu_l;
    in.vsl = re * in.mu_l / (in.rho_l * in.d);
    in.u_l = in.vsl;
    in.holdup = 1.0;
    in.xlfmin = 1e-5;
    in.xlfmax = 0.99;
    return in;
  }
  static InsideFilmOutputs run(const InsideFilmInputs& in) {
    InsideFilmOutputs out;
    PIPE_INSIDEFILM(in, out);
    return out;
  }
  static double darcy(double re) { return std::pow(1.82 * std::log10(re) - 1.64, -2.0); }
  static double gnielinski(double re, double pr) {
    const double f = darcy(re);
    return (f / 8.0) * (re - 1000.0) * pr / (1.0 + 12.7 * std::sqrt(f / 8.0) * (std::pow(pr, 2.0 / 3.0) - 1.0));
  }
};

TEST_F(CatalogueTest, FrictionFactorIsTheSmoothPipeDarcyValue) {
  // Hand-worked: Re = 1e4: (1.82 x 4 - 1.64)^-2 = 5.64^-2 = 0.031437.
  const InsideFilmOutputs out = run(liquid(1.0e4, 5.0, 3));
  EXPECT_NEAR(out.friction, 0.031437, 2e-6);
}

TEST_F(CatalogueTest, GnielinskiAgainstHandValue) {
  // Re = 1e4, Pr = 5, far from the entrance: Nu = 69.85 by hand (the
  // entrance factor 1 + (D/x)^(2/3) adds 0.46 %).
  const InsideFilmOutputs out = run(liquid(1.0e4, 5.0, 3));
  EXPECT_NEAR(out.nu1, 69.85 * (1.0 + std::pow(0.1 / 100.0, 2.0 / 3.0)), 0.002 * 69.85);
  EXPECT_NEAR(out.h1, out.nu1 * 0.6 / 0.1, 1e-9 * out.h1);
  for (double re : {8000.0, 3.0e4, 1.0e5}) {
    const InsideFilmOutputs o = run(liquid(re, 3.0, 3));
    EXPECT_NEAR(o.nu1, gnielinski(re, 3.0) * (1.0 + std::pow(0.001, 2.0 / 3.0)), 1e-9 * o.nu1) << re;
  }
}

TEST_F(CatalogueTest, SiederTate) {
  // 0.027 Re^0.8 Pr^(1/3) (mu/mu_w)^0.14; the form's Pr^0.33 is within
  // 0.6 % at Pr = 5.
  for (double re : {1.0e4, 5.0e4, 1.0e5}) {
    const InsideFilmOutputs o = run(liquid(re, 5.0, 1));
    EXPECT_NEAR(o.nu1, 0.027 * std::pow(re, 0.8) * std::cbrt(5.0), 0.006 * o.nu1) << re;
  }
  // The viscosity ratio to 0.0009 Pa s.
  InsideFilmInputs in = liquid(5.0e4, 5.0, 1);
  in.mu_l = 0.0018;
  in.cp_l = 5.0 * in.k_l / in.mu_l;
  in.vsl = in.u_l = 5.0e4 * in.mu_l / (in.rho_l * in.d);
  EXPECT_NEAR(run(in).nu1, 0.027 * std::pow(5.0e4, 0.8) * std::pow(5.0, 0.33) * std::pow(2.0, 0.14),
              1e-9 * run(in).nu1);
}

TEST_F(CatalogueTest, AnalogyFormsWithTheFanningFactor) {
  // Prandtl's analogy (f/8) Re Pr / (1 + 8.7 sqrt(f/8) (Pr - 1)) with the
  // Darcy f; the Colburn analogy (f/8) Re Pr^(1/3) above Re = 10000.
  const double re = 5.0e4, pr = 3.0, f = darcy(re);
  EXPECT_NEAR(run(liquid(re, pr, 9)).nu1,
              f / 8.0 * re * pr / (1.0 + 8.7 * std::sqrt(f / 8.0) * (pr - 1.0)), 1e-9 * 200);
  EXPECT_NEAR(run(liquid(re, pr, 7)).nu1, f / 8.0 * re * std::cbrt(pr), 1e-9 * 200);
  // Hausen: 0.037 (Re^0.75 - 180) Pr^0.42 (1 + (D/x)^(2/3)).
  EXPECT_NEAR(run(liquid(re, pr, 12)).nu1,
              0.037 * (std::pow(re, 0.75) - 180.0) * std::pow(pr, 0.42) * (1.0 + std::pow(0.001, 2.0 / 3.0)),
              1e-9 * 200);
}

TEST_F(CatalogueTest, LaminarGraetzValue) {
  // Re = 1500, Pr = 5, x = 1 m: Gz = 1500 x 5 x 0.1 = 750; 1.86 Gz^(1/3).
  InsideFilmInputs in = liquid(1500.0, 5.0, 7);
  in.x = 1.0;
  EXPECT_NEAR(run(in).nu1, 1.86 * std::cbrt(750.0), 1e-9);
}

// Every form at one turbulent point, Re = 5e4, Pr = 3, D = 0.1 m, x = 100 m
// (D/x = 1e-3), viscosity ratio 1, wall roughness 0.002 D, against its
// published form evaluated by hand (6 significant digits). Friction: the
// smooth-pipe Darcy factor fD = (1.82 log10 Re - 1.64)^-2 = 0.0209304, the
// Fanning f = fD / 4 and s = sqrt(f / 2) = 0.0511480; the rough-pipe forms
// take the Colebrook Darcy factor of e = 0.002, 0.0265056, and the roughness
// Reynolds number Re_e = Re e sqrt(f_rough / 2) = 5.75604. Hausen's low-Re
// factor 1 - 6e5 / Re^1.8 = 0.96025.
//   0  Dittus-Boelter (cooling), with Hausen's factor: 0.023 Re^0.8 Pr^0.3
//   1  Sieder-Tate 0.027 Re^0.8 Pr^(1/3) (carried as Pr^0.33)
//   2  as 0 with the viscosity ratio to the 0.25
//   3  Gnielinski (fD/8)(Re - 1000) Pr / (1 + 12.7 sqrt(fD/8)(Pr^(2/3) - 1))
//      times the entrance factor 1 + (D/x)^(2/3)
//   4  Petukhov-Popov, Gnielinski's low-Re constant: (fD/8) Re Pr /
//      (1.07 + 900/Re - 0.63/(1 + 10 Pr) + 12.7 sqrt(fD/8)(Pr^(2/3) - 1))
//   5  0.0155 Re^0.83 Pr^0.5
//   6  Dittus-Boelter 0.023 Re^0.8 Pr^0.33 with the short-duct factor
//      1 + (D/x)^0.7
//   7  Colburn (f/2) Re Pr^(1/3) (Re > 1e4)
//   8  von Karman (f/2) Re Pr / (1 + 5 s (Pr - 1 + ln((1 + 5 Pr)/6)))
//   9  Prandtl (f/2) Re Pr / (1 + 8.7 s (Pr - 1))
//  10  Drexel-McAdams 0.021 Re^0.8 Pr^0.4
//  11  Friend-Metzner (f/2) Re Pr / (1.2 + 11.8 s (Pr - 1) Pr^(-1/3))
//  12  Hausen 0.037 (Re^0.75 - 180) Pr^0.42 (1 + (D/x)^(2/3))
//  13  Webb (f/2) Re Pr / (1.07 + 9 s (Pr - 1) Pr^(1/4))
//  14  Sandall Re Pr s / (12.48 Pr^(2/3) - 7.853 Pr^(1/3) + 3.613 ln Pr + 5.8
//      + 2.78 ln(Re s / 45))
//  15  Martinelli Re Pr s / (5 (Pr + ln(1 + 5 Pr) + 0.5 ln(Re s / 60)))
//  16  Nunner (f/2) Re Pr / (1 + 1.5 Re^(-1/8) Pr^(-1/6) (Pr f / f_s - 1)),
//      f_s = 0.0366 Re^-0.1818
//  17  Dipprey-Sabersky (f/2) Re Pr / (1 + s (5.19 Re_e^0.2 Pr^0.44 - 8.48)),
//      rough f
//  18  Gowen-Smith Re Pr s / (4.5 + (0.155 (Re s)^0.54 + sqrt(2/f)) sqrt(Pr))
//  19  Kawase-Ulbrecht 0.0523 Re Pr^0.5 f^0.5
//  20  Kawase-De 0.0471 Re Pr^0.5 f^0.5 (1.11 + 0.44 Pr^(-1/3) - 0.7 Pr^(-1/6))
//  21  Bhatti-Shah (f/2) Re Pr / (1 + s (4.5 Re_e^0.2 Pr^0.5 - 8.48)), rough f
//  22  Bhatti-Shah (f/2)(Re - 1000) Pr / (1 + s ((17.42 - 13.77 Pr_t^0.8)
//      Re_e^0.5 - 8.48)), Pr_t = 1.01 - 0.09 Pr^0.36, rough f
// Tolerance 2e-5 relative (the rounding of the references); a constant or
// exponent 1 % off moves every form by 0.3 % or more.
TEST_F(CatalogueTest, EveryFormAgainstItsPublishedValue) {
  const double nu[23] = {183.287, 222.838, 183.287, 228.277, 221.807, 213.323, 191.333, 188.668,
                         222.683, 207.642, 187.173, 192.660, 187.547, 171.996, 215.311, 200.618,
                         235.357, 414.374, 134.734, 327.635, 245.549, 432.695, 403.674};
  for (int32_t code = 0; code <= 22; ++code) {
    InsideFilmInputs in = liquid(5.0e4, 3.0, code);
    in.rel_roughness = 0.002;
    const InsideFilmOutputs o = run(in);
    EXPECT_NEAR(o.nu1, nu[code], 2e-5 * nu[code]) << "code " << code;
    EXPECT_NEAR(o.h1, o.nu1 * 0.6 / 0.1, 1e-9 * o.h1) << "code " << code;
  }
}

// The laminar values at Re = 1500, Pr = 3, x = 1 m (x/D = 10), viscosity
// ratio 1: Gz = Re Pr D/x = 450.
//   Sieder-Tate 1.86 Gz^(1/3) = 14.2534 (form 0 carries Gz^0.3333: 14.2505);
//   Stephan (simultaneously developing) 3.657 + 0.0677 Gz^(4/3) /
//     (1 + 0.1 Pr (Re D/x)^0.83) = 15.2148, which tends to Pohlhausen's
//     0.664 Re^0.5 Pr^(1/3) (D/x)^0.5 for short tubes (0.0677 / 0.1 =
//     0.677) and to 3.657 for long ones;
//   Gnielinski's combination cbrt(3.66^3 + 0.7^3 + (1.77 Gz^(1/3) - 0.7)^3)
//     = 12.9624 (form 4);
//   Leveque 1.615 Gz^(1/3) = 12.3759 (form 5);
//   the developing form 0.25 Gz ln(1 / (1 - 2.645 / (Pr^0.167 Gz^0.5))) =
//     12.3273 at x/D = 10 (form 6).
// Tolerance 1e-5 relative (references to 6 digits).
TEST_F(CatalogueTest, LaminarValueOfEveryForm) {
  const struct {
    int32_t code;
    double nu;
  } rows[] = {{0, 14.2505}, {1, 14.2534}, {2, 14.2534}, {3, 15.2148}, {4, 12.9624},
              {5, 12.3759}, {6, 12.3273}, {7, 14.2534}, {12, 14.2534}, {22, 14.2534}};
  for (const auto& r : rows) {
    InsideFilmInputs in = liquid(1500.0, 3.0, r.code);
    in.x = 1.0;
    EXPECT_NEAR(run(in).nu1, r.nu, 1e-5 * r.nu) << "code " << r.code;
  }
}

// Every code gives its laminar value at Re = 1500.
TEST_F(CatalogueTest, TableOverCodes) {
  for (int32_t code = 0; code <= 22; ++code) {
    for (double pr : {0.7, 3.0}) {
      for (double re : {1.0e4, 5.0e4}) {
        InsideFilmInputs in = liquid(re, pr, code);
        in.rel_roughness = 0.002;
        const InsideFilmOutputs o = run(in);
        ASSERT_TRUE(std::isfinite(o.nu1)) << code;
        EXPECT_GT(o.nu1, 0.0) << "code " << code << " Pr " << pr << " Re " << re;
      }
    }
    const InsideFilmOutputs lam = run(liquid(1500.0, 3.0, code));
    EXPECT_GT(lam.nu1, 1.0) << code;
    EXPECT_LT(lam.nu1, 10.0) << code;
  }
}

TEST_F(CatalogueTest, RoughPipeFormsRiseWithRoughness) {
  for (int32_t code : {17, 21}) {
    InsideFilmInputs in = liquid(5.0e4, 3.0, code);
    in.rel_roughness = 0.002;
    const double less = run(in).nu1;
    in.rel_roughness = 0.02;
    EXPECT_GT(run(in).nu1, less) << code;
  }
}

TEST_F(CatalogueTest, TransitionJoinsLaminarAndTurbulent) {
  // Code 7: at 2000 the laminar value, at 6000 the turbulent one, the
  // log-law between; no jump at either end.
  const double below = run(liquid(2000.0, 3.0, 7)).nu1;
  const double above = run(liquid(2000.0001, 3.0, 7)).nu1;
  EXPECT_NEAR(below, above, 1e-4 * below);
  const double lo = run(liquid(5999.999, 3.0, 7)).nu1;
  const double hi = run(liquid(6000.0, 3.0, 7)).nu1;
  EXPECT_NEAR(lo, hi, 1e-4 * hi);
  EXPECT_NEAR(hi, 0.023 * std::pow(6000.0, 0.8) * std::cbrt(3.0), 1e-9 * hi);
}

TEST_F(CatalogueTest, Form5AtTwoThousandIsLaminar) {
  InsideFilmInputs in = liquid(2000.0, 3.0, 5);
  in.x = 1.0;
  const double gz = 2000.0 * 3.0 * 0.1 / 1.0;
  EXPECT_NEAR(run(in).nu1, 1.615 * std::cbrt(gz), 1e-9);
}

TEST_F(CatalogueTest, NegativeAndLargeCodesUseForm6) {
  const double six = run(liquid(3.0e4, 3.0, 6)).nu1;
  EXPECT_DOUBLE_EQ(run(liquid(3.0e4, 3.0, -95)).nu1, six);
  EXPECT_DOUBLE_EQ(run(liquid(3.0e4, 3.0, 101)).nu1, six);
}

TEST_F(CatalogueTest, GasRegimeUsesGasProperties) {
  InsideFilmInputs in = liquid(3.0e4, 3.0, 10);
  in.regime = 19;
  in.mu_g = 1.5e-5;
  in.rho_g = 50.0;
  in.k_g = 0.04;
  in.cp_g = 2500.0;
  in.vsg = 2.0e5 * in.mu_g / (in.rho_g * in.d);
  in.u_g = in.vsg;
  const double pr_g = 2500.0 * 1.5e-5 / 0.04;
  const InsideFilmOutputs o = run(in);
  EXPECT_NEAR(o.nu1, 0.021 * std::pow(2.0e5, 0.8) * std::pow(pr_g, 0.4), 1e-9 * o.nu1);
  EXPECT_NEAR(o.h1, o.nu1 * 0.04 / 0.1, 1e-9 * o.h1);
}

TEST_F(CatalogueTest, RegimeOutsideTheCatalogueUsesTheLiquidForm) {
  InsideFilmInputs in = liquid(3.0e4, 3.0, 10);
  in.holdup = 0.5;  // two-phase, but the regime is unknown to the table
  in.regime = 35;
  in.u_g = 3.0;
  in.vsg = 1.0;
  const InsideFilmOutputs o = run(in);
  EXPECT_NEAR(o.nu1, 0.021 * std::pow(3.0e4, 0.8) * std::pow(3.0, 0.4), 1e-9 * o.nu1);
  EXPECT_DOUBLE_EQ(o.h, o.h1);
  EXPECT_TRUE(heat_state().regime_note_given);
}

class TwoPhaseTest : public CatalogueTest {
 protected:
  static InsideFilmInputs annular(double inclination, int32_t tp_code) {
    InsideFilmInputs in = liquid(3.0e4, 3.0, 10);
    in.regime = 2;
    in.tp_code = tp_code;
    in.holdup = 0.2;
    in.inclination = inclination;
    in.vsg = 10.0;
    in.u_g = 12.5;
    in.u_l = in.vsl / 0.2;
    in.mu_g = 1.5e-5;
    in.rho_g = 50.0;
    in.k_g = 0.04;
    in.cp_g = 2500.0;
    return in;
  }
};

TEST_F(TwoPhaseTest, AnnularPairBlendedByInclination) {
  const double h6 = run(annular(45.0, 6)).h;
  const double h13 = run(annular(45.0, 13)).h;
  EXPECT_NEAR(run(annular(45.0, 1)).h, 0.5 * h6 + 0.5 * h13, 1e-9 * h6);
  EXPECT_DOUBLE_EQ(run(annular(20.0, 1)).h, run(annular(20.0, 6)).h);
  EXPECT_DOUBLE_EQ(run(annular(70.0, 1)).h, run(annular(70.0, 13)).h);
  // Treatment 6: h1 (1 + vsg/vsl)^0.25.
  const InsideFilmOutputs o = run(annular(45.0, 6));
  const double vsl = 3.0e4 * 0.0009 / (1000.0 * 0.1);
  EXPECT_NEAR(o.h, o.h1 * std::pow(1.0 + 10.0 / vsl, 0.25), 1e-9 * o.h);
}

// Each two-phase treatment at the annular state of the fixture, with
// P = 5e6 Pa and the gradients dp_ref 2000, dp_tp 5000, dp_fref 1000, dp_f
// 3000 Pa/m, worked by hand. Single phase (form 10, Drexel-McAdams): Nu1 =
// 0.021 (3e4)^0.8 3^0.4 = 124.384, h1 = Nu1 0.6 / 0.1 = 746.304. vsl =
// 0.27, vsg = 10 m/s (ratio 37.037), in-situ u_L = 1.35, u_G = 12.5:
// alpha = 12.5 / 13.85 = 0.902527, k_m = 0.04 alpha + 0.6 (1 - alpha) =
// 0.0945848; Re_SL = 3e4, Re_SG = 3.33333e6, mu_G / mu_L = 1/60, phi = 1.
//   2  h1 sqrt(dp_f / dp_fref) sqrt(pi D) (annular: wetted fraction 1)
//   3  h1 / (1 - alpha)^0.83 (Re_SL >= 2300)
//   4  h1 (1 + vsg/vsl)^(1/3)        5  h1 (1 + 0.64 sqrt(vsg/vsl))
//   6  h1 (1 + vsg/vsl)^0.25
//   7  h1 (1 - alpha)^-0.52 (dp_tp / dp_ref)^0.32 / (1 + 0.025 Re_SG^0.5)
//   8  h1 (dp_f / dp_ref)^0.451
//   9  Nu = 0.43 (Re_SL / (1 - alpha))^0.55 Pr^(1/3) (1e5 / P)
//  10  Nu = 0.5 (Re_SG + Re_SL)^0.7 Pr^(1/3) (mu_G/mu_L)^0.25
//  11  Nu = 125 Re_SL^0.25 Pr^(1/3) (mu_G/mu_L)^0.6 (vsg/vsl)^0.125
//  12  Nu = (1.2 / (1 - alpha)^0.36 - 0.2 / (1 - alpha)) Nu1
//  13  Nu = 0.56 Re_SL^0.6 Pr^(1/3) (mu_G/mu_L)^0.2 (vsg/vsl)^0.3
//  14  Nu = 0.26 Re_SL^0.55 Pr^0.4 Re_SG^0.2
//  15  h1 (1 - alpha)^-0.9
// with h = Nu k_m / D for the Nusselt treatments and Nu = D h / k_m always.
// Tolerance 1e-5 relative (references to 6 digits).
TEST_F(TwoPhaseTest, EveryTreatmentAgainstItsHandValue) {
  const double h[16] = {0, 0, 724.522, 5153.98, 2509.87, 3653.10, 1853.39, 71.9856,
                        896.052, 12.2431, 9078.90, 302.163, 85.0172, 483.374, 2231.70, 6066.25};
  for (int32_t tp = 2; tp <= 15; ++tp) {
    InsideFilmInputs in = annular(45.0, tp);
    in.p = 5e6;
    in.dp_ref = 2000.0;
    in.dp_tp = 5000.0;
    in.dp_fref = 1000.0;
    in.dp_f = 3000.0;
    in.sigma = 0.03;
    in.threshold_angle = 10.0;
    const InsideFilmOutputs o = run(in);
    EXPECT_NEAR(o.h1, 746.304, 1e-5 * 746.304) << tp;
    EXPECT_NEAR(o.h, h[tp], 1e-5 * h[tp]) << "treatment " << tp;
    EXPECT_NEAR(o.nu, 0.1 * o.h / 0.0945848, 1e-5 * o.nu) << "treatment " << tp;
  }
}

TEST_F(TwoPhaseTest, HoldupOutsideLimitsIsSinglePhase) {
  InsideFilmInputs in = annular(45.0, 1);
  in.holdup = 0.995;
  const InsideFilmOutputs o = run(in);
  EXPECT_DOUBLE_EQ(o.h, o.h1);
  EXPECT_DOUBLE_EQ(o.nu, o.nu1);
}

TEST_F(TwoPhaseTest, TreatmentsWithAMissingPhaseStayFinite) {
  for (int32_t tp = 2; tp <= 15; ++tp) {
    InsideFilmInputs in = annular(10.0, tp);
    in.vsl = 0.0;
    in.u_l = 0.0;
    const InsideFilmOutputs o = run(in);
    EXPECT_TRUE(std::isfinite(o.h)) << tp;
    EXPECT_TRUE(std::isfinite(o.nu)) << tp;
  }
}

TEST_F(TwoPhaseTest, GrolmanWettedFraction) {
  // Hand-worked: horizontal, D = 0.1 m, H_L = 0.2, sigma = 0.072 N/m.
  const double th = PIPE_GROLMAN_IFC(0.0, 0.1, 1000.0, 50.0, 0.3, 10.0, 0.2, 0.072);
  const double a = 0.624 * std::pow(0.2, 0.374);
  const double b = (50.0 / 950.0) * std::pow(1000.0 * 0.1 * 0.09 / 0.072, 0.25) *
                   std::pow(100.0 / (9.80665 * 0.1 * 0.64), 0.8);
  EXPECT_NEAR(th, a + b, 1e-12);
}

TEST_F(CatalogueTest, SherwoodFormTurnsTheCatalogueToMassTransfer) {
  // Liquid 800 kg/m3, 0.002 Pa s at 1 m/s in a 0.1 m pipe: Re = 40000;
  // D_AB = 1e-9 m2/s: Sc = 0.002 / (800 x 1e-9) = 2500. Form 10 (turbulent,
  // Re above 6000): Sh = 0.021 Re^0.8 Sc^0.4 = 0.021 x 4804.3 x 22.865 =
  // 2306.98; k = Sh D_AB / D = 2.30698e-5 m/s. A gas regime in the input
  // still has the liquid carry but no Schmidt number: Sh = 0.
  InsideFilmInputs in = liquid(1.0e4, 5.0, 10);
  in.regime = 2;  // annular: forced to single-phase liquid
  in.tp_code = 1;
  in.rho_l = 800.0;
  in.mu_l = 0.002;
  in.vsl = in.u_l = 1.0;
  in.k_l = 0.6;   // replaced by the diffusivity
  in.k_g = 0.03;
  InsideFilmOutputs out;
  PIPE_SHERWOOD(in, 1e-9, out);
  EXPECT_NEAR(out.nu1, 2306.977, 0.01);
  EXPECT_NEAR(out.nu, 2306.977, 0.01);
  EXPECT_NEAR(out.h, 2.306977e-5, 1e-10);
  in.regime = 19;
  PIPE_SHERWOOD(in, 1e-9, out);
  EXPECT_EQ(out.nu1, 0.0);
  EXPECT_EQ(out.h, 0.0);
}

}  // namespace
}  // namespace pipe_eng
