// Aziz, Govier and Fogarasi against the published method on the
// monograph's data set, the map boundaries, the exponent m and the
// transition blends.
#include "engines/components/pipe/correlations/aziz.h"

#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/corr_report.h"
#include "tests/components/pipe/correlations/vertical_fixture.h"

namespace pipe_eng {
namespace {

using testing::limited;
using testing::near_rel;
using testing::Text30;
using M = testing::Monograph;

class AzizTest : public testing::MonographTest {};

TEST_F(AzizTest, MonographSlugFlow) {
  // Y = (1.154 x 47.61 / 8.41)^0.25 = 1.598739; Nx = 3.86 (5.88 /
  // 0.0764)^0.33 Y = 25.87248; Ny = 3.97 Y = 6.346985, at or above 4, so
  // slug flow runs from N1 = 0.51 (100 Ny)^0.172 = 1.547433 to 26.5.
  Text30 t("previous");
  int32_t ierr = -1;
  AZGFMAP(z, M::rho_g, M::rho_l, M::sigma, M::vsg, M::vsl, t.c, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(t.str(), "G/A SLUG");
  EXPECT_EQ(z.corr.regime, 3);
  EXPECT_TRUE(near_rel(z.vert.agf_nx, 25.872477, 1e-6));
  const AgfNumbers n = agf_numbers(M::rho_g, M::rho_l, M::sigma, M::vsg, M::vsl);
  EXPECT_TRUE(near_rel(n.ny, 6.346985, 1e-6));
  EXPECT_TRUE(near_rel(n.n1, 1.547433, 1e-6));

  // NV = 1488 sqrt(32.2 D^3 rho_l (rho_l - rho_g)) / mu_l = 137,179 and NE
  // = 14618.8 D^2 (rho_l - rho_g) / sigma = 18,134: m = 10, and both
  // exponentials vanish, so the rise velocity is 0.345 sqrt(32.2 D
  // (rho_l - rho_g) / rho_l) = 1.296006 ft/s; HL = 1 - vsg / (1.2 vm + vb)
  // = 0.6389826.
  double hl = -1.0;
  AZGFHL(z, M::rho_g, M::rho_l, t.view(), M::D, M::sigma, M::mu_l, M::vsg, lv, hl, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(near_rel(hl, 0.6389826, 1e-6)) << hl;

  // Friction f1 = Moody(1488 rho_l vm D / mu_l) = 0.0157082; gradient f1
  // rho_l HL vm^2 / (9273.6 D) = 0.0063186; elevation rho_s / 144 =
  // 0.2260052; the factor reported is f1 over the no-slip Moody factor:
  // 1.037980.
  double dpag = 9, dpeg, dpfg, f;
  AZGFDP(z, M::theta, M::rho_g, M::rho_l, t.view(), hl, M::P, M::D, M::roughness_in, M::sigma,
         M::mu_g, M::mu_l, M::vsg, lv, dpag, dpeg, dpfg, f, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(near_rel(dpfg, 0.0063186, 1e-4)) << dpfg;
  EXPECT_TRUE(near_rel(dpeg, 0.2260052, 1e-6)) << dpeg;
  EXPECT_TRUE(near_rel(f, 1.037980, 1e-5)) << f;
  EXPECT_EQ(dpag, 0.0);
}

TEST_F(AzizTest, BoundaryPointsBelongToOneRegion) {
  // Ny 1: N1 = 0.51 x 100^0.172 = 1.1172, N2 = 12.4, N3 = 70 / 100^0.152 =
  // 34.98.
  AgfNumbers n{0.0, 1.0, 0.51 * std::pow(100.0, 0.172), 12.4, 70.0 / std::pow(100.0, 0.152)};
  struct Row {
    double nx;
    int regime;
  } rows[] = {{0.0, 4},  {std::nextafter(n.n1, 0.0), 4}, {n.n1, 3}, {std::nextafter(n.n2, 0.0), 3},
              {n.n2, 6}, {std::nextafter(n.n3, 0.0), 6}, {n.n3, 17}, {std::nan(""), -1}};
  for (const Row& r : rows) {
    n.nx = r.nx;
    EXPECT_EQ(agf_regime(n), r.regime) << r.nx;
  }
  // Ny at or above 4: no transition; mist from Nx = 26.5.
  AgfNumbers m{26.4, 4.0, 1.43, 23.8, 28.2};
  EXPECT_EQ(agf_regime(m), 3);
  m.nx = 26.5;
  EXPECT_EQ(agf_regime(m), 17);
  m.nx = 1.43;
  EXPECT_EQ(agf_regime(m), 3);
}

TEST_F(AzizTest, MistBoundaryAtAWorkedPointOnEachSide) {
  // The monograph's fluids at vsl 0.5 ft/s: Y = (1.154 x 47.61 / 8.41)^0.25
  // = 1.5987369, Ny = 0.79936845, N2 = 8.6 + 3.8 Ny = 11.637600, N3 = 70 /
  // (100 Ny)^0.152 = 70 / 79.936845^0.152 = 35.965036. Nx = vsg (5.88 /
  // 0.0764)^0.33 Y = 6.7027143 vsg, so vsg 5.31 ft/s gives Nx = 35.591413
  // (1.04 % below N3, transition) and 5.42 ft/s gives 36.328711 (1.01 %
  // above, mist). Tolerance 1e-6 relative on N3, the same closed form;
  // an exponent of 0.125 or 0.172 on 100 Ny moves N3 by 12 % or 8 %, and a
  // boundary read off Ny instead of 100 Ny by a factor of 2.
  struct Row {
    double vsg;
    const char* text;
    int regime;
  } rows[] = {{5.31, "G/A TRANSITION", 6}, {5.42, "G/A MIST", 17}};
  for (const Row& r : rows) {
    Text30 t("previous");
    int32_t ierr = -1;
    AZGFMAP(z, M::rho_g, M::rho_l, M::sigma, r.vsg, 0.5, t.c, ierr);
    ASSERT_EQ(ierr, 0) << r.vsg;
    EXPECT_EQ(t.str(), r.text) << r.vsg;
    EXPECT_EQ(z.corr.regime, r.regime) << r.vsg;
    EXPECT_TRUE(near_rel(z.vert.agf_n3, 35.965036, 1e-6)) << r.vsg;
    EXPECT_TRUE(near_rel(z.vert.agf_n2, 11.637600, 1e-6)) << r.vsg;
    EXPECT_TRUE(near_rel(z.vert.agf_nx, 6.7027143 * r.vsg, 1e-6)) << r.vsg;
  }
}

TEST_F(AzizTest, ExponentOfTheSlugRiseVelocity) {
  EXPECT_EQ(agf_m(1.0), 25.0);
  EXPECT_EQ(agf_m(18.0), 25.0);
  EXPECT_NEAR(agf_m(100.0), 69.0 / std::pow(100.0, 0.35), 1e-14);  // 13.767
  EXPECT_EQ(agf_m(250.0), 10.0);
  EXPECT_EQ(agf_m(1e9), 10.0);
}

TEST_F(AzizTest, TransitionBlendsSlugAndMistWithTheMapsNumbers) {
  // vsl 0.5, vsg 3 ft/s: Ny = 0.7994, N2 = 11.638, N3 = 35.965, Nx = 20.108:
  // transition, A = (N3 - Nx) / (N3 - N2).
  const LIMITED_VALUES l = limited(0.5, 3.0, M::rho_l, M::rho_g, M::mu_l, M::mu_g);
  Text30 t;
  int32_t ierr = 0;
  AZGFMAP(z, M::rho_g, M::rho_l, M::sigma, 3.0, 0.5, t.c, ierr);
  ASSERT_EQ(t.str(), "G/A TRANSITION");
  const AgfNumbers n = agf_numbers(M::rho_g, M::rho_l, M::sigma, 3.0, 0.5);
  const double A = (n.n3 - n.nx) / (n.n3 - n.n2);
  ASSERT_GT(A, 0.0);
  ASSERT_LT(A, 1.0);
  auto hl_of = [&](std::string_view text) {
    Text30 tt(text);
    double hl = -1;
    AZGFHL(z, M::rho_g, M::rho_l, tt.view(), M::D, M::sigma, M::mu_l, 3.0, l, hl, ierr);
    return hl;
  };
  const double h_slug = hl_of("G/A SLUG"), h_mist = hl_of("G/A MIST");
  EXPECT_EQ(h_mist, 0.5 / 3.5);
  const double h = hl_of("G/A TRANSITION");
  EXPECT_NEAR(h, A * h_slug + (1.0 - A) * h_mist, 1e-14);
  auto grad = [&](std::string_view text, double& dpfg, double& f, double& dpeg) {
    Text30 tt(text);
    double dpag;
    AZGFDP(z, M::theta, M::rho_g, M::rho_l, tt.view(), h, M::P, M::D, M::roughness_in, M::sigma,
           M::mu_g, M::mu_l, 3.0, l, dpag, dpeg, dpfg, f, ierr);
    EXPECT_EQ(ierr, 0) << text;
  };
  double fs, ffs, es, fm, ffm, em, ft, fft, et;
  grad("G/A SLUG", fs, ffs, es);
  grad("G/A MIST", fm, ffm, em);
  grad("G/A TRANSITION", ft, fft, et);
  EXPECT_NEAR(ft, A * fs + (1.0 - A) * fm, 1e-12 * ft);
  EXPECT_NEAR(fft, A * ffs + (1.0 - A) * ffm, 1e-12 * fft);
  EXPECT_EQ(et, es);  // the slip density
  const double lambda = 0.5 / 3.5;
  EXPECT_NEAR(em, (M::rho_l * lambda + M::rho_g * (1.0 - lambda)) / 144.0, 1e-14);
}

TEST_F(AzizTest, BubbleHoldup) {
  // vsl 2, vsg 0.1 ft/s: Nx = 0.6703 below N1 = 0.51 (100 x 3.1975)^0.172
  // = 1.3753: bubble. Rise velocity 1.41 (32.174^2 x 6.85e-5 sigma (rho_l
  // - rho_g) / rho_l^2)^0.25 = 0.456411 ft/s; HL = 1 - 0.1 / (1.2 x 2.1 +
  // 0.456411) = 0.9664025.
  const LIMITED_VALUES l = limited(2.0, 0.1, M::rho_l, M::rho_g, M::mu_l, M::mu_g);
  Text30 t;
  int32_t ierr = 0;
  AZGFMAP(z, M::rho_g, M::rho_l, M::sigma, 0.1, 2.0, t.c, ierr);
  ASSERT_EQ(t.str(), "G/A BUBBLE");
  double hl = -1;
  AZGFHL(z, M::rho_g, M::rho_l, t.view(), M::D, M::sigma, M::mu_l, 0.1, l, hl, ierr);
  const double vbf = 1.41 * std::pow(32.174 * 32.174 * 6.85e-5 * M::sigma * (M::rho_l - M::rho_g) /
                                         (M::rho_l * M::rho_l),
                                     0.25);
  EXPECT_NEAR(vbf, 0.4564112, 1e-7);
  EXPECT_NEAR(hl, 0.9664025, 1e-7);
}

TEST_F(AzizTest, UnknownTextsAreErrors) {
  Text30 t("D/R SLUG");
  double hl = 0.4;
  int32_t ierr = 0;
  AZGFHL(z, M::rho_g, M::rho_l, t.view(), M::D, M::sigma, M::mu_l, M::vsg, lv, hl, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(hl, 0.4);
  EXPECT_TRUE(reported("ERRNUM", 1103));
  double dpag = 3, dpeg = 3, dpfg = 3, f = 3;
  AZGFDP(z, M::theta, M::rho_g, M::rho_l, t.view(), hl, M::P, M::D, M::roughness_in, M::sigma,
         M::mu_g, M::mu_l, M::vsg, lv, dpag, dpeg, dpfg, f, ierr);
  EXPECT_EQ(ierr, kStatusInputError);
  EXPECT_EQ(dpfg, 3.0);
  EXPECT_EQ(dpeg, 3.0);
  EXPECT_TRUE(reported("ERRNUM", 1102));
  EXPECT_TRUE(reported("INTERR", 1102));
}

}  // namespace
}  // namespace pipe_eng
