// Single-phase gradients against values worked by hand from the published
// equations (tolerances stated per test).
#include "engines/components/pipe/correlations/single_phase.h"

#include <cmath>
#include <numbers>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;

class SinglePhaseTest : public CorrTest {
 protected:
  PIPE_MAIN_CONTEXT z;
  std::string name(const SinglePhaseResult& r) {
    return std::string(zwk::ftext::trimmed(std::string_view(r.long_name, 80)));
  }
};

// 2000 bbl/d of water (62.4 lb/ft3, 1 cP) up 2.441 in tubing with 0.0006 in
// roughness: v = 3.99918 ft/s, Re = 75534, Colebrook f = 0.0201524,
// friction 0.0106701 psi/ft, elevation 62.4 / 144 = 0.43333 psi/ft.
SinglePhaseInput water() {
  SinglePhaseInput in;
  in.method = "MOODY";
  in.theta = std::numbers::pi / 2.0;
  in.D = 2.441 / 12.0;
  in.eps = 0.0006;
  in.rho_l = 62.4;
  in.rho_g = 0.1;
  const double area = std::numbers::pi / 4.0 * in.D * in.D;
  in.vsl = 2000.0 * 5.614583 / 86400.0 / area;
  in.vsg = 0.0;
  in.mu_l = 1.0;
  in.mu_g = 0.02;
  in.QL = 2000.0;
  in.Qg = 0.0;
  in.L = 100.0;
  return in;
}

TEST_F(SinglePhaseTest, WaterColumn) {
  SinglePhaseResult r;
  ASSERT_EQ(DPSNGL(z, water(), r), 0);
  EXPECT_NEAR(r.dpeg, 0.43333, 5e-6);
  EXPECT_NEAR(r.re, 75534.4, 0.5);
  EXPECT_NEAR(r.f, 0.0201524, 2e-7);
  EXPECT_NEAR(r.dpfg, 0.0106701, 2e-7);
  EXPECT_EQ(r.hl, 1.0);
  EXPECT_EQ(r.dpag, 0.0);
  EXPECT_EQ(z.seg.reynolds, r.re);
  EXPECT_EQ(name(r), "Moody Diagram (Colebrook-White Eqn.)");
}

TEST_F(SinglePhaseTest, HazenWilliamsWorkedByHand) {
  // h = 0.015 QL^1.85 L / (d^4.87 C^1.85) = 49.6069 ft per 1000 ft for
  // 2000 bbl/d in 2.441 in, C = 100; times 62.4 / 144 per ft: 0.0214963 psi/ft.
  EXPECT_NEAR(DPSP_ETC_LIQ(2000.0, 1000.0, 2.441 / 12.0, 62.4, 100.0), 0.0214963, 2e-7);
  // The gradient does not depend on the length, a zero length included.
  EXPECT_EQ(DPSP_ETC_LIQ(2000.0, 1.0, 2.441 / 12.0, 62.4, 100.0),
            DPSP_ETC_LIQ(2000.0, 0.0, 2.441 / 12.0, 62.4, 100.0));
  EXPECT_EQ(DPSP_ETC_LIQ(0.0, 10.0, 0.2, 62.4, 100.0), 0.0);

  SinglePhaseInput in = water();
  in.method = "HAZWILL";
  SinglePhaseResult r;
  ASSERT_EQ(DPSNGL(z, in, r), 0);
  EXPECT_EQ(name(r), "Hazen Williams Equation");
  EXPECT_NEAR(r.dpfg, 0.0214963, 2e-7);
  // The reported factor reproduces the gradient in the Darcy form.
  EXPECT_NEAR(r.f * in.vsl * in.vsl * 62.4 / (64.348 * in.D) / 144.0, r.dpfg, 1e-12);
}

// Outlet pressures of 100 MMscf/d of gas (gravity 0.6, Z 0.9, 60 F) over 20
// miles of 12 in line at 1000 psia inlet and efficiency 0.95, from the
// general gas equation as the three methods are published (L in miles, d in
// in, T in degR, Tb/Pb = 519.67 / 14.7):
//   Q = C E (Tb/Pb)^a1 ((P1^2 - P2^2) / (G^g T L Z))^a2 d^a4,
// solved here for P2. The published constants: Panhandle A C = 435.87,
// a1 = 1.0788, a2 = 0.5394, g = 0.8539, a4 = 2.6182; Panhandle B C = 737,
// a1 = 1.02, a2 = 0.51, g = 0.961, a4 = 2.53; Weymouth C = 433.5, a1 = 1,
// a2 = 0.5, g = 1, a4 = 2.667. The engine carries the gravity exponent
// taken out of the bracket and rounded (g a2 = 0.4606 as 0.4604 in
// Panhandle A, 0.4901 as 0.49 in Panhandle B) and Panhandle A's diameter
// exponent as 2.618, which moves P2 by 0.17 psi (A) and 0.017 psi (B); the
// tolerances allow that. A constant 1 % off moves P2 by 2.8 to 6.2 psi.
TEST_F(SinglePhaseTest, GasEquationsOutletPressures) {
  struct Case {
    const char* method;
    double c, a1, a2, g, a4;
    double tol_psi;
  } cases[] = {
      {"PAN-A", 435.87, 1.0788, 0.5394, 0.8539, 2.6182, 0.2},
      {"PAN-B", 737.0, 1.02, 0.51, 0.961, 2.53, 0.03},
      {"WEYMOUTH", 433.5, 1.0, 0.5, 1.0, 2.667, 1e-6},
  };
  const double p1 = 1000.0, q_scf_d = 100e6, gg = 0.6, t_r = 60.0 + 459.67, z = 0.9;
  const double d_in = 12.0, eff = 0.95, miles = 20.0, tb_pb = 519.67 / 14.7;
  const double L = miles * 5280.0;
  for (const auto& c : cases) {
    const double k = q_scf_d / (c.c * eff * std::pow(tb_pb, c.a1) * std::pow(d_in, c.a4));
    const double p2 = std::sqrt(p1 * p1 - std::pow(k, 1.0 / c.a2) * std::pow(gg, c.g) * t_r * miles * z);
    const double g = DPSP_ETC_GAS(c.method, d_in / 12.0, eff, 60.0, p1, L, 100.0, z, gg);
    EXPECT_NEAR(p1 - g * L, p2, c.tol_psi) << c.method;
  }
}

TEST_F(SinglePhaseTest, GasEquationZeroLengthIsTheInletGradient) {
  const double g0 = DPSP_ETC_GAS("WEYMOUTH", 1.0, 0.95, 60.0, 1000.0, 0.0, 100.0, 0.9, 0.6);
  const double g1 = DPSP_ETC_GAS("WEYMOUTH", 1.0, 0.95, 60.0, 1000.0, 0.01, 100.0, 0.9, 0.6);
  EXPECT_TRUE(std::isfinite(g0));
  EXPECT_NEAR(g0, g1, 1e-6 * g1);
}

TEST_F(SinglePhaseTest, GasEquationBeyondItsReachTakesTheWholeInletPressure) {
  const double g = DPSP_ETC_GAS("WEYMOUTH", 1.0, 0.95, 60.0, 100.0, 105600.0, 1000.0, 0.9, 0.6);
  EXPECT_DOUBLE_EQ(g, 100.0 / 105600.0);
}

TEST_F(SinglePhaseTest, AgaReachesTheVonKarmanRoughPipeLimit) {
  // Fully turbulent: f = 1 / (2 log10(3.7 / e))^2 = 0.01963547 for e = 1e-3.
  EXPECT_NEAR(AGA(z, 1e8, 1e-3, 0.98), 0.01963547, 1e-8);
  EXPECT_DOUBLE_EQ(AGA(z, 1000.0, 1e-3, 0.98), 0.064);
  // Zero roughness stays finite.
  EXPECT_TRUE(std::isfinite(AGA(z, 1e6, 0.0, 0.98)));
}

TEST_F(SinglePhaseTest, AgaPartlyTurbulentIsTheSmoothLawWithTheDragFactor) {
  // Partly turbulent: the smooth-pipe transmission factor F solves
  // F = 4 log10(Re / (1.4126 F)) (solved here by bisection to 1e-14) and
  // f = 4 / (Df F)^2. Re = 2e4, Df = 0.98: F = 12.251313, f = 0.0277487.
  // Re = 8.8e4: f = 0.0197306. The iteration stops at a relative change
  // of 1e-4, which leaves f within 2e-7 of the solved value; tolerance 1e-6
  // (a drag factor or constant 1 % off moves f by 3e-4).
  EXPECT_NEAR(AGA(z, 2e4, 1e-3, 0.98), 0.0277487, 1e-6);
  // The transition for e = 1e-3: b = 3700, 1.413 x 4 log10 b x b^(1/0.98)
  // = 88241.7. Just below it the smooth law with drag (0.0197306), just
  // above it the rough-pipe limit (0.0196355): a boundary constant 0.3 %
  // off puts one of the two on the wrong side.
  EXPECT_NEAR(AGA(z, 8.80e4, 1e-3, 0.98), 0.0197306, 1e-6);
  EXPECT_NEAR(AGA(z, 8.85e4, 1e-3, 0.98), 0.0196355, 1e-6);
}

TEST_F(SinglePhaseTest, CullenderSmithRoundTrip) {
  // 5 MMscf/d, gravity 0.65, 8000 ft, 609.67 R, Z 0.85, 2.441 in, f 0.015:
  // s = 0.376288, Pth = 2436.1238 psia from Pbh = 3000 psia.
  const char mode_th[] = "Pth";
  const char mode_bh[] = "Pbh";
  double pbh = 3000.0, pth = 0.0;
  const double f = 0.015, q = 5.0, gg = 0.65, h = 8000.0, t = 609.67, zf = 0.85, d = 2.441;
  CULSMITH_CORE(mode_th, &pbh, &pth, &f, &q, &gg, &h, &t, &zf, &d, 3);
  EXPECT_NEAR(pth, 2436.1238, 1e-3);
  double back = 0.0;
  CULSMITH_CORE(mode_bh, &back, &pth, &f, &q, &gg, &h, &t, &zf, &d, 3);
  EXPECT_NEAR(back, 3000.0, 1e-9 * 3000.0);
}

TEST_F(SinglePhaseTest, CullenderSmithStaticColumn) {
  // No friction: Pth = Pbh exp(-s/2), s = 0.0375 gg H / (T Z).
  double pbh = 3000.0, pth = 0.0;
  ASSERT_TRUE(culsmith_core("Pth", pbh, pth, 0.0, 5.0, 0.65, 8000.0, 609.67, 0.85, 2.441));
  const double s = 0.0375 * 0.65 * 8000.0 / (609.67 * 0.85);
  EXPECT_NEAR(pth, 3000.0 * std::exp(-s / 2.0), 1e-9 * 3000.0);
  EXPECT_NEAR(pth, 2485.48566, 1e-4);
}

TEST_F(SinglePhaseTest, CullenderSmithRefusesUndefinedInputs) {
  double pbh = 3000.0, pth = 1.0;
  const char mode[] = "Pth";
  const double f = 0.015, q = 5.0, gg = 0.65, h = 8000.0, t = 0.0, zf = 0.85, d = 2.441;
  CULSMITH_CORE(mode, &pbh, &pth, &f, &q, &gg, &h, &t, &zf, &d, 3);
  EXPECT_EQ(pth, kUnset);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1181));
}

TEST_F(SinglePhaseTest, CullenderSmithSegmentZeroLengthIsTheNearEndGradient) {
  double g0 = 0.0, g1 = 0.0;
  CULSMITH(2000.0, 0.015, 5.0, 0.65, 0.0, 150.0, 0.85, 2.441, 8.0, g0);
  CULSMITH(2000.0, 0.015, 5.0, 0.65, 0.01, 150.0, 0.85, 2.441, 8.0, g1);
  EXPECT_TRUE(std::isfinite(g0));
  EXPECT_NEAR(g0, g1, 1e-5 * g1);
}

// A 1000 ft segment from 2000 psia: 5 MMscf/d, gravity 0.65, 150 F
// (609.67 degR), Z 0.85, 2.441 in, f 0.015. With a = 0.0375 gg / (T Z) =
// 4.7036053e-5 /ft and C = 25 f q^2 T^2 Z^2 / (0.0375 d^5) = 774691.18
// psia^2, the equation is the integral of the gas column
// d(P^2)/dH = -a (P^2 + C): P2 = sqrt((P1^2 - C (e^(aL) - 1)) / e^(aL)) =
// 1944.380947 psia (the same value comes from a 10,000-step Runge-Kutta
// march of dP/dH = -(a/2)(P + C/P)). The gradient 0.05561905 psi/ft less
// the column's own rho / 144 (rho 6.7731917 lb/ft3, 2.7 gg P1 / (T Z)):
// dpfg = 0.00858300 psi/ft. Tolerance 1e-9 psi/ft; the diameter power or
// the Z factor 1 % off moves dpfg by 5e-4 or more.
TEST_F(SinglePhaseTest, CullenderSmithSegmentOfFiniteLength) {
  const double rho = 2.7 * 0.65 * 2000.0 / (609.67 * 0.85);
  double dpfg = 0.0;
  const double r = CULSMITH(2000.0, 0.015, 5.0, 0.65, 1000.0, 150.0, 0.85, 2.441, rho, dpfg);
  EXPECT_DOUBLE_EQ(r, rho / 144.0);
  EXPECT_NEAR(dpfg, 0.05561905342641 - rho / 144.0, 1e-9);
  EXPECT_NEAR(dpfg, 0.00858300017, 1e-9);
}

// DPSNGL with "CULSMITH": the gas of the segment above, flowing alone
// (rho 6.7731917 lb/ft3, 0.018 cP, vsg = 5e6 (14.7 / 519.67) Z T / P1 /
// 86400 / A = 13.051690 ft/s in 2.441 in with 0.0006 in roughness). Re =
// 1488 rho v D / mu = 1486541.7, e = 2.458009e-4, Colebrook f = 0.0149049
// (substitution to 1e-12). Cullender-Smith with that factor: P2 = 1944.43897
// psia, dpfg = (2000 - P2) / 1000 - rho / 144 = 0.00852498 psi/ft; the factor
// reported is the one that gives this gradient in the Darcy form,
// dpfg / (v^2 rho / (64.348 D) / 144) = 0.0139268. Tolerances 1e-8 psi/ft
// and 1e-7 (the Reynolds number to 0.5).
TEST_F(SinglePhaseTest, DpsnglCullenderSmithWorkedByHand) {
  SinglePhaseInput in;
  in.method = "CULSMITH";
  in.theta = std::numbers::pi / 2.0;
  in.d = 2.441;
  in.D = 2.441 / 12.0;
  in.eps = 0.0006;
  in.rho_g = 2.7 * 0.65 * 2000.0 / (609.67 * 0.85);
  in.rho_l = 50.0;
  in.mu_g = 0.018;
  in.mu_l = 1.0;
  const double area = std::numbers::pi / 4.0 * in.D * in.D;
  in.vsg = 5e6 * (14.7 / 519.67) * 0.85 * 609.67 / 2000.0 / 86400.0 / area;
  in.vsl = 0.0;
  in.P1 = 2000.0;
  in.Qg = 5.0;
  in.gg = 0.65;
  in.L = 1000.0;
  in.T = 150.0;
  in.Z = 0.85;
  in.QL = 0.0;
  SinglePhaseResult r;
  ASSERT_EQ(DPSNGL(z, in, r), 0);
  EXPECT_EQ(name(r), "Cullender & Smith Correlation");
  EXPECT_NEAR(in.vsg, 13.051690, 1e-6);
  EXPECT_NEAR(r.re, 1486541.7, 0.5);
  EXPECT_NEAR(r.dpfg, 0.00852498, 1e-8);
  EXPECT_NEAR(r.f, 0.0139268, 1e-7);
  EXPECT_NEAR(r.dpeg, in.rho_g / 144.0, 1e-12);
  EXPECT_EQ(r.hl, 0.0);
}

TEST_F(SinglePhaseTest, ThousandToOneRule) {
  SinglePhaseInput in = water();
  in.method = "HAZWILL";
  in.vsg = 2000.0 * in.vsl;
  SinglePhaseResult r;
  ASSERT_EQ(DPSNGL(z, in, r), 0);
  EXPECT_EQ(name(r), "Moody Diagram (Colebrook-White Eqn.)");

  // Weymouth at vsl = 1000 vsg exactly keeps its method; 1001 gives Moody.
  in = water();
  in.method = "WEYMOUTH";
  in.vsg = 1.0;
  in.vsl = 1000.0;
  in.Qg = 10.0;
  in.gg = 0.6;
  in.Z = 0.9;
  in.T = 60.0;
  in.P1 = 1000.0;
  in.d = 2.441;
  ASSERT_EQ(DPSNGL(z, in, r), 0);
  EXPECT_EQ(name(r), "Weymouth Equation");
  in.vsl = 1001.0;
  ASSERT_EQ(DPSNGL(z, in, r), 0);
  EXPECT_EQ(name(r), "Moody Diagram (Colebrook-White Eqn.)");
  set_switch(920);  // the rule off
  ASSERT_EQ(DPSNGL(z, in, r), 0);
  EXPECT_EQ(name(r), "Weymouth Equation");
}

// No flow (a shut-in well): the static column of the fluid as flashed, by
// the liquid fraction of its volume. Water: 62.4 / 144 = 0.43333 psi/ft;
// a quarter liquid, the rest gas of 0.1 lb/ft3: (15.6 + 0.075) / 144 =
// 0.108854 psi/ft; no friction, no acceleration.
TEST_F(SinglePhaseTest, NoFlowIsAStaticColumn) {
  struct Case {
    double lambda, dpeg;
  };
  for (const Case c : {Case{1.0, 0.433333}, Case{0.25, 0.108854}}) {
    SinglePhaseInput in = water();
    in.vsl = 0.0;
    in.QL = 0.0;
    in.lambda_static = c.lambda;
    SinglePhaseResult r;
    ASSERT_EQ(DPSNGL(z, in, r), 0) << c.lambda;
    EXPECT_NEAR(r.dpeg, c.dpeg, 1e-6) << c.lambda;
    EXPECT_DOUBLE_EQ(r.dpfg, 0.0);
    EXPECT_DOUBLE_EQ(r.dpag, 0.0);
    EXPECT_DOUBLE_EQ(r.f, 0.0);
    EXPECT_DOUBLE_EQ(r.hl, c.lambda);
  }
}

TEST_F(SinglePhaseTest, UndefinedInputsGiveAnErrorStatus) {
  SinglePhaseResult r;
  SinglePhaseInput in = water();
  in.vsl = -1.0;  // a negative superficial velocity
  EXPECT_EQ(DPSNGL(z, in, r), kStatusInputError);
  in = water();
  in.mu_l = 0.0;
  EXPECT_EQ(DPSNGL(z, in, r), kStatusInputError);
  in = water();
  in.D = 0.0;
  EXPECT_EQ(DPSNGL(z, in, r), kStatusInputError);
  // A gas equation with zero gas gravity.
  in = water();
  in.method = "PAN-A";
  in.vsl = 0.001;
  in.vsg = 20.0;
  in.Qg = 10.0;
  in.gg = 0.0;
  in.Z = 0.9;
  in.T = 60.0;
  in.P1 = 1000.0;
  in.d = 2.441;
  EXPECT_EQ(DPSNGL(z, in, r), kStatusInputError);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1181));
  // A zero segment length is a defined limit, not an error.
  in.gg = 0.6;
  in.L = 0.0;
  ASSERT_EQ(DPSNGL(z, in, r), 0);
  EXPECT_TRUE(std::isfinite(r.dpfg));
  EXPECT_GT(r.dpfg, 0.0);
}

TEST_F(SinglePhaseTest, UnknownMethodEndsTheJob) {
  SinglePhaseInput in = water();
  in.method = "BOGUS";
  SinglePhaseResult r;
  EXPECT_THROW(DPSNGL(z, in, r), zwk::FatalEnd);
}

TEST_F(SinglePhaseTest, ExtraValuesOfTheSinglePhaseKey) {
  zwk::ftext::assign(z.extra.key_2, "SPHASE");
  SinglePhaseResult r;
  const SinglePhaseInput in = water();
  ASSERT_EQ(DPSNGL(z, in, r), 0);
  EXPECT_DOUBLE_EQ(z.extra.values_2[0], 2.0 / std::sqrt(r.f));
  EXPECT_DOUBLE_EQ(z.extra.values_2[1], std::log10(r.re));
  EXPECT_DOUBLE_EQ(z.extra.values_2[2], r.f);
  EXPECT_DOUBLE_EQ(z.extra.values_2[3], r.re);
  EXPECT_DOUBLE_EQ(z.extra.values_2[4], in.vsl);
}

TEST_F(SinglePhaseTest, DpsngliWritesTheContextAndTunes) {
  FLUID_STREAM s{};
  s.liquid_density = 62.4;
  s.gas_density = 0.1;
  s.liquid_viscosity = 1.0;
  s.gas_viscosity = 0.02;
  s.liquid_rate = 2000.0;
  s.gas_rate_std = 0.0;
  s.ptfrnl = 1.0;
  const SinglePhaseInput w = water();
  z.seg.arad = w.theta;
  z.seg.ehdft = w.D;
  z.conduit.ruff = w.eps;
  z.seg.vsl = w.vsl;
  z.seg.vsg = 0.0;
  z.seg.segmtl = 100.0;
  z.corr.fric_tuning = 2.0;
  char longname[80];
  ASSERT_EQ(DPSNGLI(z, s, longname), 0);
  EXPECT_NEAR(z.seg.dpfg, 2.0 * 0.0106701, 4e-7);
  EXPECT_NEAR(z.seg.dpeg, 0.43333, 5e-6);
  EXPECT_EQ(z.seg.hl, 1.0);
  EXPECT_EQ(z.seg.sp_fric, z.seg.fric);
  EXPECT_EQ(z.seg.sp_re, z.seg.reynolds);
  EXPECT_EQ(zwk::ftext::trimmed(std::string_view(z.names.single_phase_method, 80)),
            "Moody Diagram (Colebrook-White Eqn.)");
}

TEST_F(SinglePhaseTest, DpsngliTakesGasGravityAndZFromTheStream) {
  // 100 MMscf/d in 12 in at 1000 psia, gravity 0.6, Z 0.9, 60 F, efficiency
  // 0.95: the Weymouth gradient at the inlet (segment length 0).
  FLUID_STREAM s{};
  s.gas_density = 3.2;
  s.liquid_density = 50.0;
  s.gas_viscosity = 0.012;
  s.liquid_viscosity = 1.0;
  s.gas_rate_std = 100.0;
  s.liquid_rate = 0.0;
  s.gas_specific_gravity = 0.6;
  s.gas_z_factor = 0.9;
  zwk::ftext::assign(z.opt.sp_method, "WEYMOUTH");
  z.opt.efficiency = 0.95;
  z.seg.arad = 0.0;
  z.seg.ehdft = 1.0;
  z.conduit.ruff = 0.0018;
  z.conduit.d_conduit = 12.0;
  z.seg.vsl = 0.0;
  z.seg.vsg = 20.0;
  z.seg.pin = 1000.0;
  z.seg.tave = 60.0;
  z.seg.segmtl = 0.0;
  PIPE_SEGMENT_RESULTS psr{};
  z.ref.psr = &psr;
  char longname[80];
  ASSERT_EQ(DPSNGLI(z, s, longname), 0);
  EXPECT_NEAR(z.seg.dpfg, DPSP_ETC_GAS("WEYMOUTH", 1.0, 0.95, 60.0, 1000.0, 0.0, 100.0, 0.9, 0.6), 1e-15);
  EXPECT_EQ(zwk::ftext::trimmed(std::string_view(psr.sector.method_names[6], 80)), "Weymouth Equation");
  // Without gas gravity the gas equation is refused.
  s.gas_specific_gravity = 0.0;
  EXPECT_EQ(DPSNGLI(z, s, longname), kStatusInputError);
}

}  // namespace
}  // namespace pipe_eng
