// Slug statistics, erosion, sand and corrosion of a segment against the
// published formulas worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engines/components/pipe/flowassurance/flow_assurance.h"
#include "engines/components/pipe/flowassurance/slug_state.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/nesfield/nesfield.h"
#include "platform/velktar/testing.h"
#include "platform/velktar/velktar.h"

namespace {

using namespace pipe_eng;
namespace fa = pipe_eng::fa;

// Norris at 4 in: exp(4.859 sqrt(ln 4) - 2.099) = 37.41 ft; Brill at
// vm = 10 ft/s: exp(5.441 sqrt(ln 4) - 2.663 + 0.059 ln 10) = 48.38 ft;
// Scott-Shoham-Brill: exp(28.4948 (ln 4)^0.1 - 25.4144) = 56.06 ft (the
// published values to their 0.01 ft).
TEST(SlugLength, PublishedFormulasAtFourInches) {
  EXPECT_NEAR(fa::reference_slug_length(fa::SlugMethod::kNorrisOriginal, 4.0, 10.0), 37.41, 0.005);
  EXPECT_NEAR(fa::reference_slug_length(fa::SlugMethod::kBrill, 4.0, 10.0), 48.38, 0.005);
  EXPECT_NEAR(fa::reference_slug_length(fa::SlugMethod::kScottShohamBrill, 4.0, 10.0), 56.06,
              0.005);
  // Below 1.1 in the correlations take 1.1 in.
  EXPECT_EQ(fa::reference_slug_length(fa::SlugMethod::kNorrisOriginal, 0.5, 1.0),
            fa::reference_slug_length(fa::SlugMethod::kNorrisOriginal, 1.1, 1.0));
  EXPECT_EQ(fa::slug_method("norrisr"), fa::SlugMethod::kScottShohamBrill);
  EXPECT_EQ(fa::slug_method("NOPE"), fa::SlugMethod::kUnknown);
}

// The growth factor: at s = xt, m = g = 0.309 exp(0.0405 vsg); at s = 1 ft
// (ln s = 0), m = max(0, -5.29) = 0.
TEST(SlugLength, ScottShohamBrillGrowth) {
  const double g = 0.309 * std::exp(0.0405 * 5.0);  // 0.3783582
  EXPECT_NEAR(fa::ssb_growth(5.0, 50.0, 50.0), g, 1e-12);
  EXPECT_EQ(fa::ssb_growth(5.0, 1.0, 50.0), 0.0);
  EXPECT_GT(fa::ssb_growth(5.0, 500.0, 50.0), g);
}

class Slugs : public ::testing::Test {
 protected:
  void SetUp() override {
    pipe_setup_state_reset();
    slug_state_reset();
    flow_assurance_state_reset();
    std::memset(&psr, 0, sizeof psr);
    std::memset(&sec, 0, sizeof sec);
    sec.methods = methods_image();
    z.ref.psr = &psr;
    z.ref.section = &sec;
    z.conduit.d_conduit = 4.0;
    z.seg.vsg = 5.0;
    z.seg.vsl = 2.0;
    z.seg.hl = 0.4;
    z.seg.pout = 500.0;
    z.corr.regime = 3;  // Slug
    z.hx.cumulative_length = 1000.0;
    NSFD_RESET_STREAM(&s);
    s.liquid_density = 50.0;
  }
  void TearDown() override {
    slug_state_reset();
    flow_assurance_state_reset();
    pipe_setup_state_reset();
  }
  void method(const char* key) { zwk::ftext::assign(sec.methods.slug_size_corr, key); }
  PIPE_MAIN_CONTEXT z;
  PIPE_SEGMENT_RESULTS psr;
  PIPE_SECTION sec;
  FLUID_STREAM s;
};

// Norris at 4 in with vsl = 2 ft/s: V = 37.4136 x A, period = 37.4136 / 2
// = 18.7068 s, frequency 60 / 18.7068 = 3.2074 per minute, the larger
// slugs L e^1.54 = 4.66459 L, L e^1.165 = 3.20592 L, L e^0.64 = 1.89648 L
// with frequencies 0.06, 0.6 and 6 over the period.
TEST_F(Slugs, NorrisStatisticsOfASlugSegment) {
  method("NORRISO");
  slug_state().start_distance = 0.0;  // slugging since the inlet
  int32_t st = 0;
  SLUGS(z, s, st);
  ASSERT_EQ(st, 0);
  const PIPE_SLUG_STATISTICS& r = psr.slug;
  const double L = 37.4136383;
  EXPECT_NEAR(r.mean_slug_length, L, 1e-6);
  EXPECT_NEAR(r.slug_period, L / 2.0, 1e-6);
  EXPECT_NEAR(r.slug_frequency, 60.0 / (L / 2.0), 1e-6);
  EXPECT_NEAR(r.length_154, 4.66459027 * L, 1e-5);
  EXPECT_NEAR(r.length_1165, 3.20592288 * L, 1e-5);
  EXPECT_NEAR(r.length_064, 1.89648088 * L, 1e-5);
  EXPECT_NEAR(r.frequency_thousandth, 0.06 / (L / 2.0), 1e-9);
  EXPECT_NEAR(r.frequency_hundredth, 0.6 / (L / 2.0), 1e-9);
  EXPECT_NEAR(r.frequency_tenth, 6.0 / (L / 2.0), 1e-9);
  const double area = 3.14159265358979 * (4.0 / 12.0) * (4.0 / 12.0) / 4.0;
  EXPECT_NEAR(r.slug_volume, L * area / 5.6145833, 1e-6);
  EXPECT_EQ(r.no_slug, PIPE_FALSE);
  // xt = 22.27 vsg D(in) = 22.27 x 5 x 4 = 445.4 ft, stored in the state.
  EXPECT_NEAR(r.growth_state[5], 445.4, 1e-9);
}

// A regime outside the flagged set, or no liquid: no statistics, the slug
// start moves to the segment and xt is unset; no value of an earlier slug
// segment stays.
TEST_F(Slugs, NoSlugSegmentKeepsNothingOfTheLastOne) {
  method("NORRISO");
  slug_state().start_distance = 0.0;
  int32_t st = 0;
  SLUGS(z, s, st);
  ASSERT_GT(psr.slug.slug_period, 0.0);
  z.corr.regime = 2;  // Annular
  SLUGS(z, s, st);
  EXPECT_EQ(psr.slug.slug_period, 0.0);
  EXPECT_EQ(psr.slug.mean_slug_length, 0.0);
  EXPECT_EQ(slug_state().start_distance, 1000.0);
  EXPECT_EQ(slug_state().transition_distance, PIPE_UNSET_REAL);
}

// Scott-Shoham-Brill 1 ft after slugging began: m = 0, the no-slug flag.
// At s = xt the mean length is g Ls.
TEST_F(Slugs, ScottShohamBrillAtOneFootAndAtTheTransition) {
  method("SSB");
  slug_state().start_distance = 999.0;
  int32_t st = 0;
  SLUGS(z, s, st);
  EXPECT_EQ(psr.slug.no_slug, PIPE_TRUE);
  EXPECT_EQ(psr.slug.mean_slug_length, 0.0);
  slug_state().start_distance = 1000.0 - 445.4;  // s = xt = 445.4 ft
  slug_state().transition_distance = 445.4;
  SLUGS(z, s, st);
  const double g = 0.309 * std::exp(0.0405 * 5.0);
  EXPECT_NEAR(psr.slug.mean_slug_length, g * 56.0646335, 1e-5);
}

// The transition distance in the growth factor: ln(xt) is its divisor, so
// only a transition at or within 1 ft (ln xt 0 or negative) is taken at
// 2 ft; one of 1.5 ft is used as it is. Three feet into slugging (s > xt,
// a = 2.35), vsg 5 ft/s (g = 0.3783582), Ls = 56.064633 ft at 4 in:
//   xt 1.5: m = 2.7283582 ln 3 / ln 1.5 - 2.35 = 5.0425173, L = 282.70688 ft
//   xt 2 (the guard): m = 2.7283582 ln 3 / ln 2 - 2.35 = 1.9743454, L = 110.69095 ft
// Tolerance 1e-5 ft (the published constants are used unrounded).
TEST_F(Slugs, ScottShohamBrillTransitionGuardOnlyWhereItsLogarithmFails) {
  method("SSB");
  struct Case {
    double xt, length;
  } cases[] = {{1.5, 282.70688192685526}, {1.0, 110.69095021785509}, {0.8, 110.69095021785509},
               {2.0, 110.69095021785509}};
  for (const Case& c : cases) {
    slug_state().start_distance = 997.0;  // s = 3 ft
    slug_state().transition_distance = c.xt;
    int32_t st = 0;
    SLUGS(z, s, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(psr.slug.mean_slug_length, c.length, 1e-5) << "xt " << c.xt;
    EXPECT_EQ(slug_state().transition_distance, c.xt) << "the state keeps the distance itself";
  }
}

// Switch 16: the debug line on the message file carries every label in
// order, the gas-velocity factor g ("     gvd=") before the growth factor m
// ("      gd=").
TEST_F(Slugs, DebugLineListsTheGasVelocityFactor) {
  method("SSB");
  slug_state().start_distance = 1000.0 - 445.4;  // s = xt: m = g
  slug_state().transition_distance = 445.4;
  const std::string name = ::testing::TempDir() + "slug_debug_line.txt";
  zwk::uio::OpenRequest req;
  req.file = name;
  req.status = "REPLACE";
  ASSERT_EQ(zwk::uio::open(43, req), 0);
  pipe_setup_state().io_units[static_cast<int>(PipeUnit::NMAIN)] = 43;
  pipe_setup_state().switches[16 - 1] = PIPE_TRUE;
  int32_t st = 0;
  SLUGS(z, s, st);
  pipe_setup_state().io_units[static_cast<int>(PipeUnit::NMAIN)] = -1;
  zwk::uio::close(43);
  std::ifstream in(name);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  for (const char* label : {"     isg=", "   inode=", "  segmtl=", "  starts=", "  pidftp=",
                            "  pidftw=", "      xt=", "  length_from_inlet=", "   sdist=",
                            "     vsg=", "     vsl=", " ref_len=", " ref_vol=", " act_vol=",
                            "     gvd=", "      gd=", "  period=", "    lenm="}) {
    const std::size_t k = text.find(label, at);
    ASSERT_NE(k, std::string::npos) << label << " in\n" << text;
    at = k + std::strlen(label);
    if (std::string_view(label) == "     gvd=" || std::string_view(label) == "      gd=") {
      EXPECT_NEAR(std::strtod(text.c_str() + at, nullptr), 0.309 * std::exp(0.0405 * 5.0), 1e-9)
          << label;
    }
  }
}

// Severe-slugging group, first segment of averaging: d = 1000 ft, average
// density 50, gas fraction 0.6: 144 x 500 x 5 / (1000 x 50 x 0.6 x 2) = 6.
TEST_F(Slugs, SevereSluggingGroupByHand) {
  sec.methods.slug_statistics = PIPE_TRUE;
  slug_state().averaging_start = 0.0;
  slug_state().averaged_length = 0.0;
  int32_t st = 0;
  SLUGS(z, s, st);
  EXPECT_NEAR(psr.slug.severe_slugging_number, 6.0, 1e-12);
  z.seg.vsl = 0.0;
  z.hx.cumulative_length = 2000.0;
  SLUGS(z, s, st);
  EXPECT_EQ(psr.slug.severe_slugging_number, 1e10);
  sec.methods.slug_statistics = PIPE_FALSE;
  SLUGS(z, s, st);
  EXPECT_EQ(psr.slug.severe_slugging_number, 0.0);
}

TEST(FlowAssuranceKeys, UnknownKeysAreNamed) {
  PIPE_METHODS_DATA m = methods_image();
  std::string text;
  EXPECT_TRUE(flow_assurance_keys_valid(m, text));
  zwk::ftext::assign(m.slug_size_corr, "ssb");  // any letter case
  EXPECT_TRUE(flow_assurance_keys_valid(m, text));
  zwk::ftext::assign(m.slug_size_corr, "LONG");
  EXPECT_FALSE(flow_assurance_keys_valid(m, text));
  EXPECT_NE(text.find("LONG"), std::string::npos);
  m = methods_image();
  // An unknown erosion method computes no velocity; it is not an error.
  zwk::ftext::assign(m.erosion_method, "SALAMA3");
  EXPECT_TRUE(flow_assurance_keys_valid(m, text));
  EXPECT_FALSE(erosion_method_known("SALAMA3 "));
  for (const char* key : {"API", "salama1", "Salama2", "", "none", "OFF"})
    EXPECT_TRUE(erosion_method_known(key)) << key;
  zwk::ftext::assign(m.erosion_method, "salama2");
  m.sand_rate = 5.0;
  zwk::ftext::assign(m.sand_rate_basis, "TONS");
  EXPECT_FALSE(flow_assurance_keys_valid(m, text));
  EXPECT_NE(text.find("TONS"), std::string::npos);
}

// ---- erosion, sand and corrosion -----------------------------------------------

// API RP 14E: C = 100, 25 lb/ft3: 100 / 5 = 20 ft/s.
TEST(Erosion, ApiErosionalVelocity) {
  EXPECT_DOUBLE_EQ(fa::api_erosional_velocity(100.0, 25.0), 20.0);
}

// The sand units: "ABSOLUTE" 2204.634 lb/day is 1000 kg/day; 10 ppm of
// 10000 stb/d of liquid at SG 2.65 is 10000 x 1e-5 / 6.29 x 2650 = 42.13
// kg/day; 1 ppm of 10 lb/s is 864000e-6 / 2.204634 kg/day.
TEST(Erosion, SandRates) {
  EXPECT_NEAR(fa::sand_rate_kg_day(2204.634, fa::SandUnits::kAbsolute, 2.65, 0, 0, 0), 1000.0,
              1e-9);
  EXPECT_NEAR(fa::sand_rate_kg_day(10.0, fa::SandUnits::kLiquid, 2.65, 0, 10000.0, 0),
              10000.0 * 1e-5 / 6.29 * 2650.0, 1e-9);
  EXPECT_NEAR(fa::sand_rate_kg_day(1.0, fa::SandUnits::kMass, 2.65, 10.0, 0, 0),
              0.864 / 2.204634, 1e-12);
  EXPECT_EQ(fa::sand_rate_kg_day(0.0, fa::SandUnits::kAbsolute, 2.65, 0, 0, 0), 0.0);
}

// The exported entry: the same rules; an unknown key leaves the rate.
TEST(Erosion, ExportedSandRate) {
  FLUID_STREAM s;
  NSFD_RESET_STREAM(&s);
  s.liquid_rate = 10000.0;
  const double v = 10.0, sg = 2.65;
  double rate = -1.0;
  PIPE_EROSION_GET_SAND_RATE(&v, "LIQ     ", &sg, &s, &rate, 8);
  EXPECT_NEAR(rate, 10000.0 * 1e-5 / 6.29 * 2650.0, 1e-9);
  rate = -1.0;
  PIPE_EROSION_GET_SAND_RATE(&v, "TONS    ", &sg, &s, &rate, 8);
  EXPECT_EQ(rate, -1.0);
}

// Salama's second form with the default allowable rate 0.1 mm/yr (3.937
// mils/yr), G = 5.5, 10 lb/ft3 = 160.183 kg/m3, D = 101.6 mm, dp = 250 um,
// 10 kg/day of sand at 20 ft/s = 6.096 m/s:
//   ER = W v^2 dp / (G D^2 rho) = 10 x 37.161 x 250 / (5.5 x 10322.56 x 160.183)
//      = 0.0102156 mm/yr
//   Ve = sqrt(0.1 x 5.5 x 10322.56 x 160.183 / (10 x 250)) = 19.0727 m/s
// Without sand Ve = 400 / sqrt(rho) = 31.6047 m/s. The first form: with
// sand sqrt(51.678 K D^2 / W) = sqrt(51.678 x 3.937 x 16 / 22.04634) =
// 12.1514 ft/s; without (K 3.57e15 / rho^3)^(1/7) = 75.5613 ft/s.
TEST(Erosion, SalamaForms) {
  const double K = 3.937007874015749;  // mils/yr
  const fa::Salama2 r = fa::salama2(K, 5.5, 1.0, 10.0, 4.0, 9.84251968503937, 10.0, 20.0);
  EXPECT_NEAR(r.erosion_mm_yr, 0.0102155891, 1e-9);
  EXPECT_NEAR(r.velocity_m_s, 19.0727471, 1e-6);
  const fa::Salama2 clean = fa::salama2(K, 5.5, 1.0, 10.0, 4.0, 9.84251968503937, 0.0, 20.0);
  EXPECT_NEAR(clean.velocity_m_s, 31.6047085, 1e-6);
  EXPECT_EQ(clean.erosion_mm_yr, 0.0);
  EXPECT_NEAR(fa::salama1_velocity(K, 10.0, 4.0, 10.0 * 2.204634), 12.1514396, 1e-6);
  EXPECT_NEAR(fa::salama1_velocity(K, 10.0, 4.0, 0.0), 75.5613375, 1e-6);
}

// de Waard at 140 F, 1000 psia, 2 % CO2, 1 m/s, 4 in:
//   Tk = 599.67 / 1.8 = 333.15 K, Tc = 60 C, pCO2 = 0.02 x 1000 / 14.7 = 1.360544
//   log pCO2 = 0.1337127; Ts = 2400 / (6.7 + 0.0588336) = 355.09 K > Tk: Fs = 1
//   pHs = 3.82 + 0.2304 - 0.0668563 = 3.9835437 (used: no pH given)
//   Vm = 2.45 x 1 x 1.360544 / 0.1016^0.2 = 5.2662322
//   Vr = 10^(4.93 - 1119 / 333.15 + 0.58 x 0.1337127) = 10^1.6487060 = 44.535464
//   rate = 1 / (1 / 5.2662322 + 1 / 44.535464) = 4.7093596 mm/yr (185.41 mils/yr)
TEST(Corrosion, DeWaardByHand) {
  const double r = fa::de_waard_mm_yr(140.0, 0.02 * 1000.0 / 14.7, 1.0, 4.0 * 0.0254, -1.0, 1.0);
  EXPECT_NEAR(r, 4.7093596, 1e-6);
  // A pH of 0 is a given pH: 0.34 x 3.98 lower in x raises the reaction rate.
  EXPECT_GT(fa::de_waard_mm_yr(140.0, 1.360544, 1.0, 0.1016, 0.0, 1.0), r);
  // No liquid velocity, no CO2 pressure, or one at the zero of the
  // scaling-temperature denominator: unset, never a number made of them.
  EXPECT_EQ(fa::de_waard_mm_yr(140.0, 1.36, 0.0, 0.1016, -1.0, 1.0), PIPE_UNSET_REAL);
  EXPECT_EQ(fa::de_waard_mm_yr(140.0, 0.0, 1.0, 0.1016, -1.0, 1.0), PIPE_UNSET_REAL);
  EXPECT_EQ(fa::de_waard_mm_yr(140.0, std::pow(10.0, -6.7 / 0.44), 1.0, 0.1016, -1.0, 1.0),
            PIPE_UNSET_REAL);
}

class ErosionSegment : public Slugs {
 protected:
  void SetUp() override {
    Slugs::SetUp();
    m = methods_image();
    z.ref.methods = &m;
    pd.tubing_inner_diameter = 4.0;
    z.ref.pipe_data = &pd;
    s.noslip_density = 25.0;
    psr.vm = 20.0;
    psr.v_liquid = 1.0 * 3.2808399;
  }
  PIPE_METHODS_DATA m;
  PIPE_POINT_DATA pd{};
};

TEST_F(ErosionSegment, ApiDefaultsAndTheStartValues) {
  int32_t st = 0;
  EROSION(z, s, st);
  ASSERT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(psr.erosional_velocity, 20.0);
  EXPECT_EQ(psr.sand_rate, 0.0);
  EXPECT_EQ(psr.erosion_rate, PIPE_UNSET_REAL);
  EXPECT_EQ(psr.corrosion_rate, PIPE_UNSET_REAL);
  m.erosional_constant = 0.0;
  EROSION(z, s, st);
  EXPECT_EQ(psr.erosional_velocity, 1e20);
}

// The second Salama form through the segment: the default allowable rate
// (0.1 mm/yr kept in inches per year) reaches the form as 3.937 mils/yr.
TEST_F(ErosionSegment, SalamaTwoWithSand) {
  zwk::ftext::assign(m.erosion_method, "SALAMA2");
  m.sand_rate = 10.0 * 2.204634;
  zwk::ftext::assign(m.sand_rate_basis, "ABSOLUTE");
  s.noslip_density = 10.0;
  int32_t st = 0;
  EROSION(z, s, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(psr.sand_rate, 10.0 * 2.204634, 1e-9);
  EXPECT_NEAR(psr.erosional_velocity, 19.0727471 * 3.2808399, 1e-5);
  EXPECT_NEAR(psr.erosion_rate, 0.0102155891 / 25.4 * 1000.0, 1e-7);
}

// de Waard through the segment: the CO2 fraction of a compositional fluid,
// pCO2 = y ptmbp / 14.7 (atm), d = D x 0.0254 m and U = vL / 3.2808399 m/s.
//   120 F, 1500 psia, 3 % CO2, 6 in, vL 5 ft/s: Tk = 322.03889 K, Tc =
//   48.888889 C, pCO2 = 3.0612245, log pCO2 = 0.4858952, Ts = 2400 / (6.7 +
//   0.44 log pCO2) = 347.13213 K above Tk (Fs = 1); Vm = 2.45 x 1.524^0.8 x
//   pCO2 / 0.1524^0.2 = 15.305666; Vr = 10^(4.93 - 1119 / Tk + 0.58 log
//   pCO2) = 10^1.7370836 = 54.586290 (the saturated pH, none given); rate =
//   1 / (1 / Vm + 1 / Vr) = 11.953873 mm/yr = 470.62491 mils/yr.
//   380 F, 800 psia, 5 % CO2, 3 in, vL 10 ft/s: Tk = 466.48333 K, pCO2 =
//   2.7210884, Ts = 348.26587 K below Tk: Fs = 10^(2400 (1 / Tk - 1 / Ts)) =
//   0.0179305; Vm = 27.210074, Vr = 10^2.7833512 = 607.22719; rate =
//   0.4669645 mm/yr = 18.38443 mils/yr.
// Tolerance 1e-6 relative, the same closed forms. The pressure in psi
// (no / 14.7) gives 10 times the first rate, D in mm (x 25.4) 0.30 times,
// the velocity left in ft/s 1.9 times.
TEST_F(ErosionSegment, DeWaardCorrosionOfACompositionalFluid) {
  struct Row {
    double t_f, p_psia, y, d_in, vl_ft_s, mpy;
  } rows[] = {{120.0, 1500.0, 0.03, 6.0, 5.0, 470.62491},
              {380.0, 800.0, 0.05, 3.0, 10.0, 18.38443}};
  for (const Row& r : rows) {
    velktar_testing_reset();
    flow_assurance_state_reset();
    std::string names(2 * 40, ' ');
    names.replace(0, 7, "METHANE");
    names.replace(40, 3, "CO2");
    const double x[2] = {1.0 - r.y, r.y};
    const int32_t fluid = velktar_fluid_add(2, names.data(), 40, x, nullptr, 0.0);
    ASSERT_GT(fluid, 0);
    zwk::ftext::assign(s.fluid_model, "VELKTAR");
    s.fluid_id = fluid;
    s.water_cut = 20.0;
    s.ptmbp = r.p_psia;
    s.ptmbt = r.t_f;
    pd.tubing_inner_diameter = r.d_in;
    psr.v_liquid = r.vl_ft_s;
    zwk::ftext::assign(m.corrosion_method, "DEWAARD");
    int32_t st = -1;
    EROSION(z, s, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(psr.corrosion_rate, r.mpy, 1e-6 * r.mpy) << r.t_f << " F";
  }
  velktar_testing_reset();
}

// An unknown erosion method gives no velocity (1e20) and no erosion rate;
// the sand rate is formed as for the Salama forms, and the status stays 0.
TEST_F(ErosionSegment, UnknownMethodGivesNoVelocity) {
  zwk::ftext::assign(m.erosion_method, "SALAMA3");
  m.sand_rate = 2204.634;
  zwk::ftext::assign(m.sand_rate_basis, "ABSOLUTE");
  int32_t st = 7;
  EROSION(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(psr.erosional_velocity, 1e20);
  EXPECT_EQ(psr.erosion_rate, PIPE_UNSET_REAL);
  EXPECT_NEAR(psr.sand_rate, 2204.634, 1e-9);
}

// The compositional CO2 fraction: names compared in lower case, the first
// "co2" or "carbon dioxide" wins; a fluid of more than 50 components is read
// in its first 50 without overflowing; the cache is keyed by the fluid.
TEST(Co2Lookup, ByNameAndCachedByFluid) {
  velktar_testing_reset();
  flow_assurance_state_reset();
  std::string names(3 * 40, ' ');
  names.replace(0, 7, "METHANE");
  names.replace(40, 14, "Carbon Dioxide");
  names.replace(80, 3, "CO2");
  const double x[3] = {0.9, 0.06, 0.04};
  const int32_t a = velktar_fluid_add(3, names.data(), 40, x, nullptr, 0.0);
  ASSERT_GT(a, 0);
  std::string many(60 * 40, ' ');
  std::vector<double> y(60, 1.0);
  for (int k = 0; k < 60; ++k)
    many.replace(static_cast<std::size_t>(k) * 40, 2, "C" + std::to_string(k % 10));
  many.replace(55 * 40, 3, "CO2");  // beyond the first 50: not seen
  const int32_t b = velktar_fluid_add(60, many.data(), 40, y.data(), nullptr, 0.0);
  ASSERT_GT(b, 0);
  double f = -1.0;
  GET_COMPOSITIONAL_CO2_FLOWRATE(a, f);
  EXPECT_NEAR(f, 0.06, 1e-12);
  GET_COMPOSITIONAL_CO2_FLOWRATE(b, f);
  EXPECT_EQ(f, 0.0);
  GET_COMPOSITIONAL_CO2_FLOWRATE(a, f);
  EXPECT_NEAR(f, 0.06, 1e-12);
  // Identifier 0 before any look-up: the cache's 0 without asking.
  flow_assurance_state_reset();
  GET_COMPOSITIONAL_CO2_FLOWRATE(0, f);
  EXPECT_EQ(f, 0.0);
  velktar_testing_reset();
}

}  // namespace
