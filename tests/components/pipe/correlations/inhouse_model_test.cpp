// The in-house model: its first holdup pass is the Taitel-Dukler level,
// the nearly-dry-gas shortcut, the two variants' differences, the film
// roughness law worked by hand, and a gradient that reads only a layer of
// its own segment.
#include "engines/components/pipe/correlations/inhouse_model.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/dukler_eaton.h"
#include "engines/components/pipe/correlations/taitel_dukler.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/correlations/root_state_fixture.h"

namespace pipe_eng {
namespace {

using testing::lv_with;
constexpr double kPi = std::numbers::pi;

class InhouseTest : public testing::RootStateTest {
 protected:
  int32_t holdup(const char* code, double theta, double vsl, double vsg, double& hl) {
    char text[30];
    int32_t n = 0;
    return BPSHL(z, code, 0.5, 0.0018, theta, 3.0, 50.0, vsg, lv_with(vsl), 0.012, 1.5, hl, text, n);
  }
  PIPE_MAIN_CONTEXT z;
};

TEST_F(InhouseTest, FirstPassIsTheTaitelDuklerLevel) {
  // Where the map takes its root finder (Y >= -3.8, so no floor of Y acts).
  struct Case {
    double vsl, vsg, theta_deg;
  } cases[] = {{0.2, 5.0, 0.0}, {1.0, 10.0, 0.0}, {0.05, 20.0, -2.0}, {0.5, 3.0, 0.02}};
  for (const auto& c : cases) {
    const double th = c.theta_deg * kPi / 180.0;
    char text[30];
    int32_t n = 0;
    fxy_root_state_reset();
    ASSERT_EQ(TAIDUK(z, 0.5, 0.0018, th, 3.0, 50.0, c.vsg, c.vsl, 0.012, 1.5, text, n), 0);
    const double h_map = fxy_root_state().root;
    fxy_root_state_reset();
    double hl = 0.0;
    ASSERT_EQ(holdup("ZWK2", th, c.vsl, c.vsg, hl), 0);
    // The liquid perimeter stays the first pass's: SL = delta D / 2 with
    // delta = 2 acos(1 - 2 h1), so h1 = (1 - cos(SL / D)) / 2.
    const double h1 = (1.0 - std::cos(z.strat.sl / 0.5)) / 2.0;
    EXPECT_NEAR(h1, h_map, 1e-12) << c.vsl << " " << c.vsg;
    EXPECT_GE(hl, 0.0);
    EXPECT_LE(hl, 1.0);
    EXPECT_TRUE(z.strat.layer_set & 1);
  }
}

TEST_F(InhouseTest, TwoPassesAndTheirPrintout) {
  zwk::ftext::assign(z.extra.key, "ZWK-5");
  double hl = 0.0;
  ASSERT_EQ(holdup("ZWK1", 0.0, 0.5, 8.0, hl), 0);
  const double* v = z.extra.values;
  EXPECT_EQ(v[0], 2.0);  // passes
  EXPECT_EQ(v[5], hl);
  EXPECT_NEAR(v[6], z.strat.h_liquid, 0.0);
  // The second-pass gradients are the Fanning forms f rho v^2 / (2 D).
  EXPECT_NEAR(v[1], v[3] * 50.0 * 0.25 / 1.0, 1e-15);
  EXPECT_NEAR(v[2], v[4] * 3.0 * 64.0 / 1.0, 1e-12);
  // The holdup is that of the stored level: HL = (delta - sin delta) / 2 pi.
  const double h = z.strat.h_liquid / 0.5, d = 2.0 * std::acos(1.0 - 2.0 * h);
  EXPECT_NEAR(hl, (d - std::sin(d)) / 6.283185, 1e-15);
}

TEST_F(InhouseTest, NearlyDryGasInOnePass) {
  zwk::ftext::assign(z.extra.key, "ZWK-5");
  double hl = 0.0;
  ASSERT_EQ(holdup("ZWK2", 0.0, 1e-5, 30.0, hl), 0);
  const double X = z.extra.values[7];
  ASSERT_LT(X, 0.001);
  EXPECT_EQ(z.extra.values[0], 1.0);
  EXPECT_DOUBLE_EQ(hl, 1.24 * std::pow(X, 1.058));
  EXPECT_TRUE(z.strat.layer_set & 1);
}

TEST_F(InhouseTest, VariantsDifferInTheFloorOfY) {
  // Vertical upflow: Y far below -5. "ZWK2" floors it at -3.8 and takes the
  // root finder; "ZWK1" at -5, below -3.8, and takes the decimal search.
  zwk::ftext::assign(z.extra.key, "ZWK-5");
  double hl = 0.0;
  ASSERT_EQ(holdup("ZWK2", kPi / 2.0, 0.5, 3.0, hl), 0);
  EXPECT_EQ(z.extra.values[8], -3.8);
  EXPECT_STREQ(fxy_root_state().last_search, "solv_fxy");
  ASSERT_EQ(holdup("ZWK1", kPi / 2.0, 0.5, 3.0, hl), 0);
  EXPECT_EQ(z.extra.values[8], -5.0);
  EXPECT_STREQ(fxy_root_state().last_search, "decimal chop");
  EXPECT_THROW(holdup("ZWK3", 0.0, 0.5, 3.0, hl), zwk::FatalEnd);
}

TEST_F(InhouseTest, UnclassifiableFluidIsAnError) {
  double hl = 0.4;
  char text[30];
  int32_t n = 0;
  EXPECT_EQ(BPSHL(z, "ZWK1", 0.5, 0.0018, 0.0, 3.0, 50.0, 5.0, lv_with(0.5), 0.0, 1.5, hl, text, n),
            kStatusInputError);
  EXPECT_EQ(hl, 0.4);
}

TEST_F(InhouseTest, FilmRoughnessByHand) {
  // "ZWK2": v = |VG - VL| = |20/0.9 - 0.5/0.1| = 17.2222 ft/s. With sigma 20,
  // rho_g 3, rho_l 50, mu_l 1 the Weber number is 34.0 and Nw = 0.00414 <=
  // 0.005, so k = 0.0749 sigma / (v^2 rho_g) = 0.0749 x 20 / (296.605 x 3) = 1.498 / 889.815 =
  // 0.0016835 ft, whatever the start.
  zwk::ftext::assign(z.extra.key, "ZWK-2");
  double k1 = 0.0, k2 = 0.0;
  DRRUF(z, "ZWK2", 20.0, lv_with(0.5), 0.1, 0.5, 0.0018, 3.0, 50.0, 0.0, 20.0, 1.0, k1, k2);
  const double v = 20.0 / 0.9 - 5.0;
  EXPECT_NEAR(k1, 0.0749 * 20.0 / (v * v * 3.0), 1e-12);
  EXPECT_NEAR(k1, 0.0016835, 1e-8);
  EXPECT_EQ(k1, k2);
  EXPECT_LE(z.extra.values[6], 0.005);  // Nw
  EXPECT_NEAR(z.extra.values[7], 12.0 * k1, 1e-15);
  // "ZWK1": c 0.04 and exponent 0.5 on the core velocity; never below the wall.
  DRRUF(z, "ZWK1", 20.0, lv_with(0.5), 0.1, 0.5, 0.0018, 3.0, 50.0, 1e4, 20.0, 1.0, k1, k2);
  EXPECT_GE(k1, 0.0018 / 12.0);
}

TEST_F(InhouseTest, CoreFrictionOverTheFilmAndTheWall) {
  // "ZWK2", horizontal 0.5 ft pipe, roughness 0.0018 in, vsl 0.5 and vsg 10
  // ft/s, 50 / 3 lb/ft3, 1.5 / 0.012 cP, 20 dyn/cm, HL 0.25. The layer of HL
  // from the exact circle (delta - sin delta = pi / 2: delta = 2.3098815):
  // Si = D sin(delta / 2) = 0.45738551 ft, Sg = pi D - delta D / 2 =
  // 0.99332596 ft, hL = D (1 - cos(delta / 2)) / 2 = 0.14900681 ft.
  // Film: v = |10 / 0.75 - 0.5 / 0.25| = 11.333333 ft/s; Nw = (454 x 3 v^2 /
  // 20) x 454 (1.5 / 1488)^2 / (50 x 20) = 0.0040354776 <= 0.005, so k =
  // 0.0749 x 20 / (v^2 x 3) = 0.0038875433 ft (below hL / 4 = 0.037).
  // Core: lambda = 1 / 21, B = 1 - (0.25 - lambda) = 0.79761905, C = lambda /
  // B = 0.059701493, rho_c = 5.8059701, v_c = (3 x 10 + 50 x 0.5) / (B rho_c)
  // = 11.876607 ft/s, Dc = 0.5 sqrt(B) = 0.44654760 ft; Re = 1488 v_c Dc
  // rho_c / (1.5 C + 0.012 (1 - C)) = 454384.00.
  // e' = (k Si + (0.0018 / 12) Sg) / ((Si + Sg) Dc) = 0.0029747915;
  // Colebrook f = 0.026409025; friction = f rho_c v_c^2 / (9266.112 Dc) =
  // 0.0052269291 psi/ft.
  // Tolerance 1e-6 relative: the engine's Colebrook (Newton) against the
  // reference (substitution). Si and Sg exchanged give +23 %, the wall
  // roughness in inches +19 %, D in place of Dc in e' -3 %.
  z.strat.si = 0.45738551;
  z.strat.sg = 0.99332596;
  z.strat.h_liquid = 0.14900681;
  z.strat.layer_set = PIPE_TRUE;
  zwk::ftext::assign(z.extra.key, "ZWK-2");
  double re = 0, dpag = 9, dpeg = 9, dpfg = 0, f = 0;
  BPSDP(z, "ZWK2", "", 0.98, 0.0, 1000.0, 0.5, 0.0018, 20.0, 50.0, 3.0, 10.0, lv_with(0.5), 0.012,
        1.5, re, 0.25, dpag, dpeg, dpfg, f);
  EXPECT_NEAR(re, 454384.00, 1e-6 * 454384.0);
  EXPECT_NEAR(z.extra.values[9], 12.0 * 0.0029747915 * 0.44654760, 1e-6 * 0.016);  // 12 e' Dc, in
  EXPECT_NEAR(dpfg, 0.0052269291, 1e-6 * 0.0052269291);
  EXPECT_EQ(dpeg, 0.0);
  EXPECT_EQ(dpag, 0.0);
}

TEST_F(InhouseTest, GradientComputesItsOwnLayerWhenTheHoldupLeftNone) {
  const double hl = 0.25;
  auto gradient = [&](double& dpfg, double& f) {
    double re, dpag, dpeg;
    BPSDP(z, "ZWK2", "", 0.98, 0.0, 1000.0, 0.5, 0.0018, 20.0, 50.0, 3.0, 10.0, lv_with(0.5),
          0.012, 1.5, re, hl, dpag, dpeg, dpfg, f);
  };
  // The layer a holdup of this segment left.
  chord_into_layer(z, hl, 0.5);
  double dpfg_ref = 0.0, f_ref = 0.0;
  gradient(dpfg_ref, f_ref);
  // A holdup that wrote no layer (as "BB" with loss "ZWK1"), with stale or
  // unset layer fields: the same gradient, never a negative film bound.
  z.strat = ContextStrat{};
  double dpfg = 0.0, f = 0.0;
  gradient(dpfg, f);
  EXPECT_EQ(dpfg, dpfg_ref);
  EXPECT_EQ(f, f_ref);
  z.strat.si = 5.0;
  z.strat.sg = 7.0;
  z.strat.h_liquid = -3.0;
  z.strat.layer_set = PIPE_FALSE;
  gradient(dpfg, f);
  EXPECT_EQ(dpfg, dpfg_ref);
  EXPECT_GT(dpfg, 0.0);
}

TEST_F(InhouseTest, CoreIsTheWholePipeAtTheNoSlipHoldup) {
  // HL = lambda: B = 1, so the core Reynolds number is that of the whole
  // pipe with the no-slip mixture.
  const double lambda = 0.5 / 10.5;
  double re, dpag, dpeg, dpfg, f;
  BPSDP(z, "ZWK2", "", 0.98, 0.1, 1000.0, 0.5, 0.0018, 20.0, 50.0, 3.0, 10.0, lv_with(0.5), 0.012,
        1.5, re, lambda, dpag, dpeg, dpfg, f);
  const double rho = 50.0 * lambda + 3.0 * (1.0 - lambda);
  EXPECT_NEAR(re, 1488.0 * (3.0 * 10.0 + 50.0 * 0.5) / rho * 0.5 * rho / (1.5 * lambda + 0.012 * (1 - lambda)),
              1e-6);
  EXPECT_NEAR(dpeg, rho * std::sin(0.1) / 144.0, 1e-15);
  EXPECT_EQ(dpag, 0.0);
}

}  // namespace
}  // namespace pipe_eng
