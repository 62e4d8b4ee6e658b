// The horizontal-well inflow: Joshi's and Babu and Odeh's productivity
// indices worked by hand on one layer, the Vogel curve at the bubble point,
// the guards of the models, and the mass balance of a completion section
// marched through the sector driver.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engines/components/pipe/marching/horwell.h"
#include "platform/kvo/testing.h"
#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using namespace pipe_eng;

class Inflow : public ::testing::Test {
 protected:
  void SetUp() override {
    pipe_setup_state_reset();
    kvo_testing_reset();
    std::memset(&psr, 0, sizeof psr);
    std::memset(&sec, 0, sizeof sec);
    wendrake_completion_init(&c, 2000.0);
    sec.completion = &c;
    z.ref.psr = &psr;
    z.ref.section = &sec;
    NSFD_RESET_STREAM(&s);
    s.liquid_mu_b = 1.2;
    s.liquid_rate = 1000.0;
    zwk::ftext::assign(c.skin_model, "UNUSED");
  }
  void TearDown() override {
    pipe_setup_state_reset();
    kvo_testing_reset();
  }
  double pi() const { return psr.horwell.productivity_index; }
  // One 100 ft segment of an oil layer (100 md, 50 ft, r_eh 1000 ft) with
  // perforation and damage skins, well 1000 psia, layer 2000 psia; its
  // inflow q and status.
  int32_t perforated_inflow(double& q) {
    zwk::ftext::assign(c.inflow_model, "SSOIL");
    zwk::ftext::assign(c.skin_model, "PERFOR");
    c.kx = 100.0;
    c.thickness = 50.0;
    c.drainage_radius = 1000.0;
    c.wellbore_radius = 0.25;
    c.interval_end = 1000.0;
    c.damage_permeability = 50.0;
    c.damage_radius = 1.0;
    c.crushed_permeability = 20.0;
    c.crushed_radius = 2.0 / 48.0;
    c.perforation_length = 1.0;
    z.seg.segmtl = 100.0;
    zwk::ftext::assign(s.rate_type, "LIQ");
    int32_t st = 0;
    HORWELL_CALC_SEG_INFLOW(z, s, 1000.0, 2000.0, q, st);
    return st;
  }
  PIPE_MAIN_CONTEXT z;
  PIPE_SEGMENT_RESULTS psr;
  PIPE_SECTION sec;
  WELL_COMPLETION c;
  FLUID_STREAM s;
};

// Joshi, L = 1000 ft, h = 50 ft, r_eh = 1000 ft, r_w = 0.25 ft, kx = ky =
// 100 md, kz = 25 md, mu B = 1.2, S = 2:
//   beta = sqrt(100 / 25) = 2; a = 500 sqrt(0.5 + sqrt(0.25 + 2^4)) = 1064.3224
//   X = ln((a + sqrt(a^2 - 500^2)) / 500) + (100 / 1000) ln(100 / 0.5) = 1.9180679
//   PI = 0.007078 x 50 x 100 / (1.2 (1.9180679 + 2)) / 1000 = 0.0075270944
// A well a quarter of the layer off centre: the second term becomes
// (beta h / L) ln(((beta h / 2)^2 + beta^2 delta^2) / (beta h r_w / 2)),
// X = 1.9403822, PI = 0.0074844685.
TEST_F(Inflow, JoshiOilOnOneLayer) {
  c.kx = c.ky = 100.0;
  c.kz = 25.0;
  c.thickness = 50.0;
  c.drainage_radius = 1000.0;
  int32_t st = 0;
  HSSOIL(z, s, 1000.0, 0.25, 2.0, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(pi(), 0.0075270944, 1e-9);
  EXPECT_EQ(std::string(psr.horwell.phase_word, 3), "LIQ");
  c.eccentricity = 12.5;
  HSSOIL(z, s, 1000.0, 0.25, 2.0, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(pi(), 0.0074844685, 1e-9);
}

// Joshi in squared pressures for gas on the same layer (no eccentricity, no
// floor), mu_g = 0.02 cP, Z = 0.9, flash temperature 200 degF (660 R):
//   PI = 7.027e-7 x 50 x 100 / (0.02 x 0.9 x 660 x (1.9180679 + 2)) / 1000
//      = 7.5483419e-8 MMscf/d per psi^2 per ft
TEST_F(Inflow, JoshiGasOnOneLayer) {
  c.kx = c.ky = 100.0;
  c.kz = 25.0;
  c.thickness = 50.0;
  c.drainage_radius = 1000.0;
  s.gas_viscosity = 0.02;
  s.gas_z_factor = 0.9;
  s.ptmbt = 200.0;
  int32_t st = 0;
  HSSGAS(z, s, 1000.0, 0.25, 2.0, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(pi(), 7.5483419e-8, 1e-14);
  EXPECT_EQ(std::string(psr.horwell.phase_word, 3), "GAS");
}

// An eccentricity beyond half the layer is an error, and the PI of the
// last good call is not handed on as this one's.
TEST_F(Inflow, EccentricityBeyondTheLayerIsAnError) {
  c.kx = 100.0;
  c.thickness = 50.0;
  c.drainage_radius = 1000.0;
  c.eccentricity = 30.0;
  psr.horwell.productivity_index = 0.5;
  int32_t st = 0;
  HSSOIL(z, s, 1000.0, 0.25, 0.0, st);
  EXPECT_NE(st, 0);
}

// Babu and Odeh, box a = 2000, b = 4000, h = 100 ft, well of 2000 ft centred
// (x0 = 1000, z0 = 50, y_mid = 2000), kx = ky = 100, kz = 10 md, r_w = 0.3,
// mu B = 1.5, S = 0. a / sqrt(kx) = 200 < 0.75 b / sqrt(ky) = 300, so
//   P_xyz = (2 - 1)(ln(100 / 0.3) + 0.25 ln 10 - ln sin(90 deg) - 1.84) = 4.5447893
//   P_y = 6.28 b^2 sqrt(kx kz) / (ky a h) (1/3 - 1/2 + 1/4 + (1/48)(1/2 - 3)) = 4.9647759
//   P_xy = (1)(6.28 x 20) sqrt(0.1)(1/3 - 1/2 + 1/4) = 3.3098506
//   ln C_H = 125.6 sqrt(0.1) / 12 - 0 - 0.5 ln(20 sqrt(0.1)) - 1.088 = 1.2996308
//   denominator = 1.2996308 - 0.75 + ln(sqrt(200000)) - ln 0.3 + 12.8194158 = 20.6760557
//   PI = 0.007078 x 4000 x sqrt(1000) / (1.5 x 20.6760557) / 2000 = 0.0144338305
TEST_F(Inflow, BabuOdehOilOnOneLayer) {
  c.kx = c.ky = 100.0;
  c.kz = 10.0;
  c.box_a = 2000.0;
  c.box_b = 4000.0;
  c.box_h = 100.0;
  s.liquid_mu_b = 1.5;
  int32_t st = 0;
  HPSSOIL(z, s, 2000.0, 0.3, 0.0, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(pi(), 0.0144338305, 1e-9);
  horwell::Box box;
  box.a = 2000.0;
  box.b = 4000.0;
  box.h = 100.0;
  box.x0 = 1000.0;
  box.z0 = 50.0;
  box.y_mid = 2000.0;
  EXPECT_NEAR(horwell::babu_odeh_partial_skin(box, 2000.0, 0.3, 100.0, 100.0, 10.0, true),
              12.8194158, 1e-6);
  // The other branch (a = 8000: 800 >= 300): P_xyz + P'_xy with
  // x_p = (8000 + 2000) / 8000 = 1.25, x_m = 0.75:
  //   P'_xy = (2 b^2 / (L h)) sqrt(0.1) (F(0.25) + 0.5 (F(1.25) - F(0.75))) = 7.4708575
  box.a = 8000.0;
  box.x0 = 4000.0;
  EXPECT_NEAR(horwell::babu_odeh_partial_skin(box, 2000.0, 0.3, 100.0, 100.0, 10.0, true),
              12.0156468, 1e-6);
  // A well as long as the box has no partial-penetration skin.
  EXPECT_EQ(horwell::babu_odeh_partial_skin(box, 4000.0, 0.3, 100.0, 100.0, 10.0, true), 0.0);
}

// The liquid split into oil and water through the completion's saturation
// table when no layer saturation is given. Table: Sw 0.2 -> 0.8, kro 1 -> 0,
// krw 0 -> 0.5, linear; oil mu B 2, water mu B 0.5. With u = (Sw - 0.2) / 0.6
// the scaled permeabilities leave beta and the skins unchanged, so the water
// share of the inflow is (krw / 0.5) / (kro / 2 + krw / 0.5) = 2u / (1 + u),
// and the table's saturation for a water fraction fw is u = fw / (2 - fw):
//   fw 0.5:  u = 1/3,       Sw 0.4,        kro 2/3,       krw 1/6
//            PI = base (kro / 2 + krw / 0.5) = 2/3 base
//   fw 0.05: u = 1/39,      Sw 0.21538462, kro 0.97435897, krw 0.01282051
//            water below a tenth of the oil: PI = (base kro / 2) / 0.95 = base / 1.95
//   fw 0.95: u = 19/21,     Sw 0.74285714, kro 0.09523810, krw 0.45238095
//            oil below a tenth of the water: PI = (base krw / 0.5) / 0.95 = base / 1.05
// with base the PI of unit mu B: Joshi's layer above 0.0075270944 x 1.2 =
// 0.0090325132, Babu and Odeh's box above 0.0144338305 x 1.5 = 0.0216507458.
TEST_F(Inflow, SaturationTableSplitsTheLiquid) {
  c.watercut_table = PIPE_TRUE;
  WENDRAKE_SATURATION_TABLE& t = c.saturation_table;
  t.count = 2;
  t.water_saturation[0] = 0.2;
  t.water_saturation[1] = 0.8;
  t.oil_relperm[0] = 1.0;
  t.oil_relperm[1] = 0.0;
  t.water_relperm[0] = 0.0;
  t.water_relperm[1] = 0.5;
  c.kx = c.ky = 100.0;
  s.oil_mu_b = 2.0;
  s.water_mu_b = 0.5;
  struct Case {
    double fw, sw, kro, krw, share_of_base;
  };
  const Case cases[] = {
      {0.5, 0.4, 2.0 / 3.0, 1.0 / 6.0, 2.0 / 3.0},
      {0.05, 0.21538462, 0.97435897, 0.01282051, 1.0 / 1.95},
      {0.95, 0.74285714, 0.09523810, 0.45238095, 1.0 / 1.05},
  };
  for (const bool joshi : {true, false}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(joshi ? "SSOIL" : "PSSOIL") + " fw " + std::to_string(k.fw));
      s.water_fraction_liquid = k.fw;
      s.oil_fraction_liquid = 1.0 - k.fw;
      s.water_rate_std = 1000.0 * k.fw;
      s.oil_rate_std = 1000.0 * (1.0 - k.fw);
      psr.horwell.water_saturation = kUnset;
      int32_t st = 0;
      double base = 0.0;
      if (joshi) {
        c.kz = 25.0;
        c.thickness = 50.0;
        c.drainage_radius = 1000.0;
        HSSOIL(z, s, 1000.0, 0.25, 2.0, st);
        base = 0.0090325132;
      } else {
        c.kz = 10.0;
        c.box_a = 2000.0;
        c.box_b = 4000.0;
        c.box_h = 100.0;
        HPSSOIL(z, s, 2000.0, 0.3, 0.0, st);
        base = 0.0216507458;
      }
      ASSERT_EQ(st, 0);
      EXPECT_NEAR(psr.horwell.water_saturation, k.sw, 1e-7);
      EXPECT_NEAR(psr.horwell.oil_relative_permeability, k.kro, 1e-7);
      EXPECT_NEAR(psr.horwell.water_relative_permeability, k.krw, 1e-7);
      EXPECT_NEAR(pi(), base * k.share_of_base, 1e-7 * base);
      EXPECT_EQ(std::string(psr.horwell.phase_word, 3), "LIQ");
    }
  }
}

// Skin from the geometry, k = 100 md everywhere in the layer, r_w = 0.25 ft:
//   damage (k_d = 50 md to r_d = 1 ft): ln(1 / 0.25)(100 / 50 - 1) = 1.3862944
//   crushed zone (k_c = 20 md, r_c = 2/48 ft around perforations of r_p =
//   1/48 ft, 1 ft long, 4 per ft): ln 2 / 4 x (100/20 - 100/50) = 0.5198604
TEST_F(Inflow, SkinFromPerforationAndDamage) {
  double q = 0.0;
  ASSERT_EQ(perforated_inflow(q), 0);
  EXPECT_NEAR(psr.horwell.damage_skin, 1.3862944, 1e-7);
  EXPECT_NEAR(psr.horwell.perforation_skin, 0.5198604, 1e-7);
  EXPECT_NEAR(psr.horwell.total_skin, 1.9061548, 1e-7);
  EXPECT_GT(q, 0.0);
}

// The "SKIN" extra printout takes the skins of the same segment: damage
// ln(1 / 0.25)(100 / 50 - 1) = 1.3862944, compacted zone 0.5198604, total
// 1.9061548, mean permeability 100 md, and the inflow per foot of the rate
// type its heading names.
TEST_F(Inflow, SkinPrintoutTakesTheSegmentsSkins) {
  double q = 0.0;
  ASSERT_EQ(perforated_inflow(q), 0);
  psr.horwell.liquid_inflow_per_foot = 2.5;
  psr.horwell.gas_inflow_per_foot = 700.0;
  zwk::ftext::assign(z.march.rate_type, "LIQ");
  EXTRSKIN(z);
  const double* v = z.extra.values;
  EXPECT_NEAR(v[0], 1.3862944, 1e-7);
  EXPECT_EQ(v[1], 0.0);  // no perforation-geometry skin given
  EXPECT_NEAR(v[2], 0.5198604, 1e-7);
  EXPECT_EQ(v[3], 0.0);
  EXPECT_NEAR(v[6], 100.0, 1e-12);
  EXPECT_EQ(v[7], 0.0);  // oil: no rate-dependent skin
  EXPECT_NEAR(v[8], 1.9061548, 1e-7);
  EXPECT_EQ(v[9], 2.5);
  zwk::ftext::assign(z.march.rate_type, "GAS");
  EXTRSKIN(z);
  EXPECT_EQ(v[9], 700.0);
  // Outside a completion section nothing is written.
  sec.completion = nullptr;
  z.extra.values[0] = -7.0;
  EXTRSKIN(z);
  EXPECT_EQ(z.extra.values[0], -7.0);
}

// Pseudo-steady gas inflow, kx = ky = kz = 100 md, 100 ft of segment,
// r_eh = 1000 ft, r_w = 0.25 ft, S = 0, layer 2000 psia, well 1000 psia,
// 200 F (660 R), Z = 0.9, mu_g = 0.02 cP:
//   C = 7.027e-7 x 100 x 100 x (2000^2 - 1000^2) = 21081
//   q = C / ((ln(1000 / 0.25) - 0.75 + D q) x 660 x 0.9 x 0.02)
// D = 0: q = 21081 / (7.5440496 x 11.88) = 235.21783 MMscf/d,
//        PI = q / 3e6 / 100 = 7.8405942e-7 per psi^2 per ft;
// D = 0.01: the root of 0.1188 q^2 + 89.623 q - 21081 = 0, q = 188.24531,
//        PI = 6.2748437e-7 (the substitution settles to 0.5 %).
TEST_F(Inflow, PseudoSteadyGasWithAndWithoutRateDependentSkin) {
  c.kx = c.ky = c.kz = 100.0;
  c.thickness = 50.0;
  c.drainage_radius = 1000.0;
  z.seg.segmtl = 100.0;
  s.gas_rate_std = 5.0;
  s.spec_temperature = 200.0;
  s.gas_z_factor = 0.9;
  s.gas_viscosity = 0.02;
  int32_t st = 0;
  HPSSGAS(z, s, 0.25, 0.0, 0.0, 1000.0, 2000.0, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(pi(), 7.8405942e-7, 1e-13);
  EXPECT_EQ(std::string(psr.horwell.phase_word, 3), "GAS");
  HPSSGAS(z, s, 0.25, 0.0, 0.01, 1000.0, 2000.0, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(pi(), 6.2748437e-7, 0.005 * 6.2748437e-7);
  // No gas rate: an error, not a PI.
  s.gas_rate_std = 0.0;
  HPSSGAS(z, s, 0.25, 0.0, 0.0, 1000.0, 2000.0, st);
  EXPECT_NE(st, 0);
}

// The layer pressure moved hydrostatically over the segment: a liquid of
// 50 lb/ft3 gives 50 / 144 = 0.3472222 psi/ft; 30 ft up from a datum of
// 2000 psia the segment's end sees 2000 - 30 x 0.3472222 = 1989.5833 psia
// and the segment the mean, 1994.7917 psia. A level segment keeps the datum.
TEST_F(Inflow, LayerPressureShiftedHydrostatically) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  sector_setup::set_inlet(s, fluid, "CONST", 5.0, "MASS", 1000.0, 150.0);
  z.unp.layer[0] = 2000.0;
  z.hx.t_ambient_avg = 150.0;
  z.mch.elevation_increment = 30.0;
  double p_layer = 0.0;
  int32_t st = 0;
  HORWELL_SET_LAYER_PRESSURE(z, s, fluid, p_layer, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(psr.horwell.hydrostatic_gradient, 50.0 / 144.0, 1e-9);
  EXPECT_NEAR(z.unp.layer[1], 2000.0 - 30.0 * 50.0 / 144.0, 1e-7);
  EXPECT_NEAR(p_layer, 2000.0 - 15.0 * 50.0 / 144.0, 1e-7);
  z.mch.elevation_increment = 0.0;
  HORWELL_SET_LAYER_PRESSURE(z, s, fluid, p_layer, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(p_layer, 2000.0);
}

TEST(Hpssfun, PublishedFormAndItsLimits) {
  // F(0.5) = -0.5 (ln 0.5 + 0.145 - 0.137 x 0.25) = -0.5 (-0.6931472 + 0.145 - 0.03425)
  //        = 0.2911986
  EXPECT_NEAR(HPSSFUN(0.5), 0.2911986, 1e-6);
  EXPECT_NEAR(HPSSFUN(1.5), -HPSSFUN(0.5), 1e-12);
  EXPECT_EQ(HPSSFUN(0.0), 0.0);
  EXPECT_EQ(HPSSFUN(2.0), 0.0);
}

// Vogel below the bubble point: the rate is continuous there (the curve
// starts at the linear law's value with its slope) and no flow at the layer
// pressure.
TEST_F(Inflow, VogelIsContinuousAtTheBubblePointAndZeroAtTheLayerPressure) {
  c.vogel = PIPE_TRUE;
  c.vogel_coefficient = 0.8;
  psr.horwell.productivity_index = 2.0;
  zwk::ftext::assign(psr.horwell.phase_word, "LIQ");
  zwk::ftext::assign(s.rate_type, "LIQ");
  s.bubble_point_pressure = 1500.0;
  int32_t st = 0;
  double above = 0.0, below = 0.0, at = 0.0;
  HORWELL_PI_TO_RATE(z, s, 1.0, 1500.0 + 1e-6, 2000.0, above, st);
  HORWELL_PI_TO_RATE(z, s, 1.0, 1500.0 - 1e-6, 2000.0, below, st);
  HORWELL_PI_TO_RATE(z, s, 1.0, 1500.0, 2000.0, at, st);
  EXPECT_NEAR(at, 2.0 * 500.0, 1e-9);
  EXPECT_NEAR(below, above, 1e-4);
  // 1000 psia: 1000 + 2 x 1500 / 1.8 (1 - 0.2 (2/3) - 0.8 (4/9)) = 1000 + 851.85185
  double low = 0.0;
  HORWELL_PI_TO_RATE(z, s, 1.0, 1000.0, 2000.0, low, st);
  EXPECT_NEAR(low, 1851.85185, 1e-4);
  // The whole inflow call gives nothing at the layer pressure.
  zwk::ftext::assign(c.inflow_model, "DWELLPI");
  c.given_pi = 2.0;
  zwk::ftext::assign(c.given_pi_phase, "LIQ");
  double none = 1.0;
  HORWELL_CALC_SEG_INFLOW(z, s, 2000.0, 2000.0, none, st);
  EXPECT_EQ(none, 0.0);
}

TEST_F(Inflow, UnknownModelAndMissingPermeabilityAreErrors) {
  zwk::ftext::assign(c.inflow_model, "NOSUCH");
  z.seg.segmtl = 10.0;
  int32_t st = 0;
  double q = 0.0;
  HORWELL_CALC_SEG_INFLOW(z, s, 1000.0, 2000.0, q, st);
  EXPECT_NE(st, 0);
  zwk::ftext::assign(c.inflow_model, "SSOIL");
  c.interval_end = 1000.0;
  c.thickness = 50.0;
  c.wellbore_radius = 0.25;
  st = 0;
  HORWELL_CALC_SEG_INFLOW(z, s, 1000.0, 2000.0, q, st);
  EXPECT_NE(st, 0);  // kx not given
}

// ---- a completion section through the march --------------------------------

struct Inflows {
  std::vector<double> mass;  // signed lb/s of each segment
  std::vector<double> rate;  // mass rate of the stream leaving each segment
  std::vector<double> from, to, length;  // horizontal positions and segmtl, ft
};
Inflows g_inflows;

extern "C" void record_inflow(const char* text, int32_t*, PIPE_SECTION*, FLUID_STREAM* s,
                              PIPE_SEGMENT_RESULTS* psr, int64_t n) {
  if (std::string(text, static_cast<std::size_t>(n)) != "segment end" || !psr) return;
  g_inflows.mass.push_back(psr->horwell.mass_inflow_per_foot * psr->segmtl);
  g_inflows.rate.push_back(s ? s->mass_rate : 0.0);
  g_inflows.from.push_back(psr->start_position[0]);
  g_inflows.to.push_back(psr->end_position[0]);
  g_inflows.length.push_back(psr->segmtl);
}

class CompletionSection : public march_test::SectorMarch {
 protected:
  void SetUp() override {
    SectorMarch::SetUp();
    g_inflows = Inflows{};
    pipe_setup_state().callbacks[PIPE_SLOT_DO_SGLV5] =
        reinterpret_cast<pipe_host_routine>(&record_inflow);
    WELL_COMPLETION* c = wendrake_completion_create(1500.0);
    zwk::ftext::assign(c->inflow_model, "SSOIL");
    zwk::ftext::assign(c->skin_model, "UNUSED");
    c->given_skin = 0.0;
    c->kx = 100.0;
    c->thickness = 50.0;
    c->drainage_radius = 1000.0;
    c->interval_start = 0.0;
    c->interval_end = 1000.0;
    sector->completion = c;
  }
};

// Outlet rate = inlet rate + the sum of the signed inflows of the segments.
TEST_F(CompletionSection, MassBalance) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 1000.0}, {0.0, 0.0}, 150.0);
  feed(fluid, 5.0, 1000.0, 150.0);
  ASSERT_EQ(run(), 0);
  ASSERT_FALSE(g_inflows.mass.empty());
  double sum = 0.0;
  for (double m : g_inflows.mass) {
    EXPECT_GT(m, 0.0);  // the layer at 1500 psia produces into every segment
    sum += m;
  }
  EXPECT_NEAR(outlet.mass_rate, 5.0 + sum, 1e-6 * (5.0 + sum));
  EXPECT_GT(sum, 1.0);
}

// A layer pressure below the flowing pressure takes fluid from the well;
// without the injection-accounting flag the march rate stays as it was.
TEST_F(CompletionSection, InjectionWithoutAccountingKeepsTheRate) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 500.0}, {0.0, 0.0}, 150.0);
  sector->completion->layer_pressure = 500.0;
  feed(fluid, 5.0, 1000.0, 150.0);
  ASSERT_EQ(run(), 0);
  ASSERT_FALSE(g_inflows.mass.empty());
  for (double m : g_inflows.mass) EXPECT_LT(m, 0.0);
  EXPECT_NEAR(outlet.mass_rate, 5.0, 1e-9);
}

// A strong layer (kx 500 md) and a coupling tolerance of 1e-10 psi: on
// segments of 100 ft the substitution and bisection of the coupling do not
// get there in 20 tries. That does not end the march: the segment reports
// message 12002 as a note and is not converged, so the segment loop marches
// the section again with more segments, on which the coupling converges.
TEST_F(CompletionSection, CouplingThatDoesNotConvergeIsRefinedNotFatal) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 1000.0}, {0.0, 0.0}, 150.0);
  sector->completion->kx = 500.0;
  sector->completion->tolerance = 1e-10;
  feed(fluid, 5.0, 1000.0, 150.0);
  ASSERT_EQ(run(), 0);
  int32_t n = 0;
  const kvo_testing_report* r = kvo_testing_reports(&n);
  int32_t notes = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (r[i].number != 12002) continue;
    EXPECT_STREQ(r[i].routine, "TORV_ERR_NB");
    ++notes;
  }
  EXPECT_GT(notes, 0);
  EXPECT_GT(last.segment_number, 11) << "the section was marched again with more segments";
  EXPECT_GT(outlet.mass_rate, 5.0);
}

// What a completion section marched: per result, the horizontal inlet and
// outlet, the length, the inflow and the rate leaving it.
struct Marched {
  double from, to, length, inflow, rate;
};
void expect_marched(const Inflows& r, const std::vector<Marched>& want) {
  ASSERT_EQ(r.from.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE("result " + std::to_string(k));
    EXPECT_NEAR(r.from[k], want[k].from, 1e-9);
    EXPECT_NEAR(r.to[k], want[k].to, 1e-9);
    EXPECT_NEAR(r.length[k], want[k].length, 1e-9);
    EXPECT_NEAR(r.mass[k], want[k].inflow, 1e-12);
    EXPECT_NEAR(r.rate[k], want[k].rate, 1e-9);
    if (k > 0) {
      EXPECT_EQ(r.from[k], r.to[k - 1]);  // positions joined
    }
  }
}

// A given inflow of 0.002 lb/s per ft into 5 lb/s, on a level section of
// 1000 ft marched in ten segments of 100 ft (a limit of 110 ft).
class CompletionInside : public CompletionSection {
 protected:
  void SetUp() override {
    CompletionSection::SetUp();
    sector->methods.maximum_segment_length = 110.0;
    WELL_COMPLETION* c = sector->completion;
    c->given_inflow = 0.002;
    zwk::ftext::assign(c->given_inflow_rate_type, "MASS");
  }
  int32_t march(const std::vector<double>& x) {
    const int32_t fluid = march_test::const_liquid(50.0, 2.0);
    nodes(x, std::vector<double>(x.size(), 0.0), 150.0);
    feed(fluid, 5.0, 1000.0, 150.0);
    return run();
  }
};

// Start distance 250 ft: the segments ending at 100 and 200 ft lie before
// the completion and give no result; the one from 200 to 300 ft is cut to
// its last 50 ft (inlet 250 ft, inflow 0.1 lb/s); the seven after it are
// whole (0.2 lb/s each). Outlet 5 + 0.002 x 750 = 6.5 lb/s.
TEST_F(CompletionInside, StartInsideTheSection) {
  sector->completion->start_distance = 250.0;
  ASSERT_EQ(march({0.0, 1000.0}), 0);
  std::vector<Marched> want{{250.0, 300.0, 50.0, 0.1, 5.1}};
  for (int k = 3; k < 10; ++k)
    want.push_back({100.0 * k, 100.0 * (k + 1), 100.0, 0.2, 5.1 + 0.2 * (k - 2)});
  expect_marched(g_inflows, want);
  EXPECT_NEAR(outlet.mass_rate, 6.5, 1e-9);
}

// The completion-stop option with start distance 100 ft and reference
// position 850 ft: the march stops at 850 - 100 = 750 ft. The seven
// segments to 700 ft are whole, the eighth is cut to 700 - 750 ft, and the
// section after it is not marched. Outlet 5 + 0.002 x 750 = 6.5 lb/s.
TEST_F(CompletionInside, StopInsideTheSection) {
  sector->completion->start_distance = 100.0;
  sector->completion_stop = PIPE_TRUE;
  pipe_eng::sector_extra_ensure(*sector).completion_reference_position = 850.0;
  ASSERT_EQ(march({0.0, 1000.0, 2000.0}), 0);
  std::vector<Marched> want;
  for (int k = 0; k < 7; ++k)
    want.push_back({100.0 * k, 100.0 * (k + 1), 100.0, 0.2, 5.2 + 0.2 * k});
  want.push_back({700.0, 750.0, 50.0, 0.1, 6.5});
  expect_marched(g_inflows, want);
  EXPECT_NEAR(outlet.mass_rate, 6.5, 1e-9);
  EXPECT_NEAR(last.end_position[0], 750.0, 1e-9);
}

// The explicit march does not march completion sections: an error status,
// no process stop.
TEST_F(CompletionSection, ExplicitMarchRefusesIt) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 1000.0}, {0.0, 0.0}, 150.0);
  feed(fluid, 5.0, 1000.0, 150.0);
  set_switch(129);
  EXPECT_GT(run(), 0);
  set_switch(129, false);
}

}  // namespace
