// The overall coefficient of a segment: burial modes, the resistance chain
// and its layer temperatures, the buried pipe against the cylinder-to-plane
// shape factor, the 2009 buried form's limit, the transient earth model and
// the layer iteration's convergence.
#include "tests/components/pipe/heat/heat_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engines/zwklib/common/fixed_text.h"
#include "platform/kvo/testing.h"

namespace pipe_eng::heat_test {
namespace {

class UcalcTest : public CoatedHeatFixture {
 protected:
  int32_t run() {
    int32_t status = -99;
    UCALC_W(*z, stream, status);
    return status;
  }
  std::string description() const {
    return std::string(zwk::ftext::trimmed(zwk::ftext::view(z->hx.description)));
  }
  // Inner part of the chain (inside film, wax, wall, coats) per steel area.
  double r_inner() const {
    const double ro = r_o();
    const double r1 = ro + 1.0 / 12.0, r2 = r1 + 2.0 / 12.0;
    return 1.0 / z->heat.film + ro * std::log(ro / r_i()) / 26.0 + ro * std::log(r1 / ro) / 0.1 +
           ro * std::log(r2 / r1) / 0.8;
  }
  double r_c() const { return r_o() + 3.0 / 12.0; }
};

TEST_F(UcalcTest, ExposedWithoutAmbientFilm) {
  z->heat.burial_flag = PIPE_FALSE;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->heat.u, 1.0 / r_inner(), 1e-9 * z->heat.u);
  EXPECT_DOUBLE_EQ(z->hx.h_outside, kNoResistanceCoefficient);
  EXPECT_EQ(description(), "no ambient coefficient");
  EXPECT_EQ(std::string(heat_state().burial_mode, 7), "EXPOSED");
  EXPECT_NEAR(z->hx.t_layer[26], 50.0, 1e-9);  // the outer surface sits at ambient
}

TEST_F(UcalcTest, ExposedInWaterInvariants) {
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(description(), "exposed to water");
  const HeatContext& x = z->hx;
  // The chain ends at the ambient temperature.
  const double r_out = 1.0 / x.h_outside;
  const double q = (150.0 - 50.0) * z->heat.u;  // flux per steel area
  EXPECT_NEAR(x.t_layer[26] - q * r_out, 50.0, 0.01);
  // The same flux through every layer.
  EXPECT_NEAR((150.0 - x.t_inner_wall) * z->heat.film, q, 1e-6 * q);
  EXPECT_NEAR((x.t_deposit_wall - x.t_layer[0]) * x.h_wall, q, 1e-6 * q);
  EXPECT_NEAR((x.t_layer[0] - x.t_layer[1]) * x.h_coat[0], q, 1e-6 * q);
  EXPECT_NEAR((x.t_layer[1] - x.t_layer[2]) * x.h_coat[1], q, 1e-6 * q);
  // Monotone from the fluid to the surroundings.
  double prev = 150.0;
  for (double t : {x.t_inner_wall, x.t_deposit_wall}) {
    EXPECT_LE(t, prev);
    prev = t;
  }
  for (int k = 0; k <= 26; ++k) {
    EXPECT_LE(x.t_layer[k], prev + 1e-12) << k;
    EXPECT_GE(x.t_layer[k], 50.0) << k;
    prev = x.t_layer[k];
  }
  // U from the series chain.
  EXPECT_NEAR(1.0 / z->heat.u, r_inner() + r_out, 1e-6 / z->heat.u);
}

TEST_F(UcalcTest, TgradReturnsToAmbient) {
  double r_coat[PIPE_MAX_COATS] = {0.5, 1.0, 0.25};
  TGRAD(*z, 0.1, 0.2, 0.05, std::span<const double, PIPE_MAX_COATS>(r_coat), 1.75, 0.4, 0.3, 0.4);
  const HeatContext& x = z->hx;
  const double q = 100.0 / (0.1 + 0.2 + 0.05 + 1.75 + 0.4);
  EXPECT_NEAR(x.t_inner_wall, 150.0 - 0.2 * q, 1e-12);
  EXPECT_NEAR(x.t_deposit_wall, x.t_inner_wall - 0.1 * q, 1e-12);
  EXPECT_NEAR(x.t_layer[3], x.t_layer[0] - 1.75 * q, 1e-12);
  EXPECT_DOUBLE_EQ(x.t_layer[26], x.t_layer[3]);
  EXPECT_NEAR(x.t_layer[26] - 0.4 * q, 50.0, 1e-12);
  // Soil surface: the film part of the buried path.
  EXPECT_NEAR(x.t_soil_surface, x.t_layer[26] - 0.3 * q, 1e-12);
}

TEST_F(UcalcTest, Buried1983AgainstShapeFactor) {
  z->heat.model_year = 1;
  z->heat.burial_depth = 60.0;  // in, to the centreline
  z->heat.burial_flag = PIPE_TRUE;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 6), "BURIED");
  EXPECT_EQ(description(), "buried under water");
  const double depth = 5.0;
  // Isothermal cylinder below a plane: S = 2 pi L / acosh(2Z/D), per unit
  // of the steel area pi D_s L.
  const double h_g = 1.0 * 2.0 * kPi / std::acosh(2.0 * depth / (2.0 * r_c())) / (kPi * 2.0 * r_o());
  EXPECT_NEAR(z->hx.h_ground, h_g, 1e-9 * h_g);
  const double r_out = 1.0 / h_g + 1.0 / z->hx.h_ambient_film;
  EXPECT_NEAR(1.0 / z->heat.u, r_inner() + r_out, 1e-6 / z->heat.u);
  EXPECT_DOUBLE_EQ(z->hx.exposed_case.h_outside, kUnset);
  EXPECT_DOUBLE_EQ(z->hx.buried_case.h_ground, z->hx.h_ground);
}

TEST_F(UcalcTest, Buried2000AddsTheShapeFactorOffset) {
  // The 2000 model's final shape-factor argument is 2Z/D + 1.
  z->heat.model_year = 2;
  z->heat.burial_depth = 60.0;
  ASSERT_EQ(run(), 0);
  const double h_g = 2.0 * 1.0 / (2.0 * r_o() * std::acosh(2.0 * 5.0 / (2.0 * r_c()) + 1.0));
  EXPECT_NEAR(z->hx.h_ground, h_g, 1e-9 * h_g);
  EXPECT_DOUBLE_EQ(z->hx.shape_offset, 1.0);
  // Under switch 630 the offset is 1 - R_g / R_tot.
  set_switch(630, true);
  ASSERT_EQ(run(), 0);
  EXPECT_GT(z->hx.shape_offset, 0.0);
  EXPECT_LT(z->hx.shape_offset, 1.0);
}

TEST_F(UcalcTest, TopReferenceAtZeroDepthIsBuried) {
  std::memcpy(z->heat.burial_reference, "TOP         ", 12);
  z->heat.burial_depth = 0.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 6), "BURIED");
  EXPECT_NEAR(z->hx.burial_depth_cl, r_c(), 1e-12);
}

TEST_F(UcalcTest, RiserAndUnsetDepthAreExposed) {
  z->heat.burial_depth = 60.0;
  std::memcpy(section->methods.pipe_kind, "RISER       ", 12);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 7), "EXPOSED");
  std::memcpy(section->methods.pipe_kind, "PIPELINE    ", 12);
  z->heat.burial_depth = PIPE_UNSET_REAL;
  z->hx.burial_depth_cl = PIPE_UNSET_REAL;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 7), "EXPOSED");
}

TEST_F(UcalcTest, Buried2009TendsToTheShapeFactor) {
  // With no inner resistance (K large) and no ambient film resistance (L
  // large) the 2009 form gives the shape factor of the 1983/2000 model.
  z->heat.model_year = 3;
  z->heat.burial_depth = 60.0;
  dhtd->coats_in_use = 0;
  dhtd->wall_conductivity = 1.0e9;
  z->heat.ambient_velocity = 50.0;  // fast water: a film without resistance
  stream.liquid_conductivity = stream.mixture_conductivity = 1.0e6;
  z->heat.earth_conductivity = 0.01;
  ASSERT_EQ(run(), 0);
  const double rc = r_o();
  const double h_shape = 2.0 * 0.01 / (2.0 * r_o() * std::acosh(5.0 / rc));
  EXPECT_NEAR(z->hx.h_ground, h_shape, 0.01 * h_shape);
  EXPECT_GT(results->heat.burial_k_l[0], 1e3);
  EXPECT_GT(results->heat.burial_k_l[1], 1e3);
}

TEST_F(UcalcTest, Buried2009ShallowBranchAtTheSurface) {
  z->heat.model_year = 3;
  std::memcpy(z->heat.burial_reference, "TOP         ", 12);
  z->heat.burial_depth = 0.0;  // d = 1: shallow branch
  ASSERT_EQ(run(), 0);
  const double k = results->heat.burial_k_l[0], l = results->heat.burial_k_l[1];
  const double n = 1.0 + k / l;
  // The form's conductance runs from the fluid to the surroundings: it is U.
  EXPECT_NEAR(z->heat.u, z->heat.earth_conductivity * k / std::sqrt(n * (1.0 + 2.0 * k)) / r_o(),
              1e-9 * z->heat.u);
  EXPECT_NEAR(k, r_o() / r_inner(), 1e-9);
}

TEST_F(UcalcTest, HalfBuriedBlendsTheTwoCases) {
  z->heat.model_year = 2;
  z->heat.burial_depth = 0.0;  // centreline at the surface
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 7), "PARTIAL");
  EXPECT_NEAR(z->hx.buried_percent, 50.0, 1e-9);
  EXPECT_NEAR(z->heat.u, 0.5 * (z->hx.exposed_case.u + z->hx.buried_case.u), 1e-12);
  EXPECT_EQ(std::string(z->hx.description, 27), " 50.00% buried under water ");
  EXPECT_DOUBLE_EQ(z->hx.burial_depth_cl, 0.0);  // the kept depth is restored
  EXPECT_NEAR(z->hx.r_exposed_part * z->hx.exposed_case.u, 1.0, 1e-12);
  // The 2009 partial form, half buried.
  z->heat.model_year = 3;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->heat.u, 0.5 * (z->hx.exposed_case.u + z->hx.buried_case.u), 1e-12);
  EXPECT_GT(z->hx.buried_case.h_ground, 0.0);
}

// The centreline half the coated radius below the ground: the buried share
// of the perimeter is acos(-D / r_c) / pi = acos(-0.5) / pi = 2/3, so U =
// 2/3 U_buried + 1/3 U_exposed, with the 2000 model's two cases: the pipe
// lifted clear of the ground (exposed) and its top at the surface (buried,
// the same as a run with reference "TOP" and depth 0). Tolerance 1e-9
// relative; a share 1 % off moves U by 0.3 % here.
TEST_F(UcalcTest, TwoThirdsBuriedBlendsTheTwoCases) {
  z->heat.model_year = 2;
  z->heat.burial_depth = 0.5 * r_c() * 12.0;  // in, to the centreline
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 7), "PARTIAL");
  EXPECT_NEAR(z->hx.buried_percent, 200.0 / 3.0, 1e-9);
  EXPECT_EQ(std::string(z->hx.description, 27), " 66.67% buried under water ");
  const double u = z->heat.u;
  const double u_exposed = z->hx.exposed_case.u, u_buried = z->hx.buried_case.u;
  EXPECT_NEAR(u, 2.0 / 3.0 * u_buried + 1.0 / 3.0 * u_exposed, 1e-9 * u);
  EXPECT_NEAR(z->hx.burial_depth_cl, 0.5 * r_c(), 1e-12);
  // The two cases on their own.
  std::memcpy(z->heat.burial_reference, "TOP         ", 12);
  z->heat.burial_depth = 0.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 6), "BURIED");
  EXPECT_NEAR(z->heat.u, u_buried, 1e-9 * u_buried);
  std::memcpy(z->heat.burial_reference, "CENTRELINE  ", 12);
  z->heat.burial_depth = -2.0 * r_c() * 12.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().burial_mode, 7), "EXPOSED");
  EXPECT_NEAR(z->heat.u, u_exposed, 1e-9 * u_exposed);
}

// Switch 58 scales the ground-surface film of the buried 2000 model by the
// buried-film factor times depth over coated diameter. With the water's
// expansion coefficient 0 the film is forced convection only (2 ft/s), so it
// does not depend on the layer temperatures: with the factor 4, depth 5 ft
// and D_c = 2 r_c the film is 4 x 5 / D_c times the plain one, and U follows
// from the chain in series, 1/U = R_inner + 1/h_g + 1/h_a. Tolerance 1e-9
// relative.
TEST_F(UcalcTest, Switch58ScalesTheBuriedSurfaceFilm) {
  z->heat.model_year = 2;
  z->heat.burial_depth = 60.0;
  z->heat.water_properties[4] = 0.0;
  z->heat.ambient_velocity = 2.0;
  ASSERT_EQ(run(), 0);
  const double h_a = z->hx.h_ambient_film;
  ASSERT_GT(h_a, 0.0);
  set_switch(58, true);
  ASSERT_EQ(run(), 0);
  const double scaled = 4.0 * 5.0 / (2.0 * r_c()) * h_a;
  EXPECT_NEAR(z->hx.h_ambient_film, scaled, 1e-9 * scaled);
  const double r = r_inner() + 1.0 / z->hx.h_ground + 1.0 / scaled;
  EXPECT_NEAR(z->heat.u, 1.0 / r, 1e-9 / r);
}

TEST_F(UcalcTest, Partial1983HalfBuried) {
  z->heat.model_year = 1;
  z->heat.burial_depth = 0.0;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->hx.buried_percent, 50.0, 1e-9);
  EXPECT_EQ(std::string(z->hx.description, 26), " 50.00% buried under water");
  // The ground: depth L_b / 2 over length L_b = r_c gives argument 1, raised
  // to the default floor 1.01; weighted by the buried share.
  const double h_g = 2.0 * 1.0 / (2.0 * r_o() * std::acosh(1.01));
  EXPECT_NEAR(z->hx.h_ground_unweighted, h_g, 1e-9 * h_g);
  EXPECT_NEAR(z->hx.h_ground, 0.5 * h_g, 1e-9 * h_g);
}

TEST_F(UcalcTest, RameyTransientEarth) {
  std::memcpy(section->methods.pipe_kind, "TUBING      ", 12);
  std::memcpy(dhtd->transient_model, "ON          ", 12);
  z->heat.burial_depth = 60.0;  // ignored in the transient model
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(description(), "Ramey large time model");
  const double alpha = 1.0 / (140.0 * 0.2);
  const double f = std::log(2.0 * std::sqrt(alpha * 168.0) / r_c()) - 0.28860783;
  EXPECT_NEAR(z->hx.h_ground, 1.0 / (r_o() * f / 1.0), 1e-9 * z->hx.h_ground);
  EXPECT_DOUBLE_EQ(z->hx.h_outside, z->hx.h_ground);
  EXPECT_DOUBLE_EQ(z->hx.h_ambient_film, kNoResistanceCoefficient);
  EXPECT_NEAR(z->hx.t_soil_surface, 50.0, 1e-6);
}

TEST_F(UcalcTest, RameyAtSmallTimeStaysFinitePositive) {
  std::memcpy(section->methods.pipe_kind, "TUBING      ", 12);
  std::memcpy(dhtd->transient_model, "ON          ", 12);
  for (double t : {0.0, 1e-6, 0.01}) {
    sector->methods.transient_time = t;
    ASSERT_EQ(run(), 0) << t;
    EXPECT_TRUE(std::isfinite(z->hx.h_ground)) << t;
    EXPECT_GT(z->hx.h_ground, 0.0) << t;
    EXPECT_LT(z->hx.h_ground, 1e6) << t;
    EXPECT_GT(z->heat.u, 0.0) << t;
  }
}

TEST_F(UcalcTest, BuriedWithoutValidYearIsTheLogicTrap) {
  z->heat.model_year = 9;  // no valid year since loading
  z->heat.burial_depth = 60.0;
  EXPECT_THROW(run(), zwk::FatalEnd);
}

TEST_F(UcalcTest, YearIsKeptFromTheLastValidCode) {
  z->heat.model_year = 1;
  ASSERT_EQ(run(), 0);
  z->heat.model_year = 0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(std::string(heat_state().model_year, 4), "1983");
}

TEST_F(UcalcTest, ConvergesNearZeroFahrenheit) {
  // Fluid and surroundings near 0 F: the relative test on the absolute
  // scale settles as anywhere else.
  z->seg.tave = 1.0;
  z->hx.t_ambient_avg = -1.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z->hx.layer_iteration_status, 0);
}

// Layer temperatures that do not settle are not an error: the last pass
// stands, the context says so for the segment's mark, and the warning is
// written once for the section.
TEST_F(UcalcTest, NonConvergenceIsAWarningOncePerSection) {
  set_supp(93, -1.0);  // an impossible U tolerance
  z->seg.section_no = 2;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(z->hx.layer_iteration_status, kLayerNotConverged);
  EXPECT_TRUE(std::isfinite(z->heat.u));
  EXPECT_GT(z->heat.u, 0.0);
  z->hx.layer_iteration_status = 0;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(z->hx.layer_iteration_status, kLayerNotConverged);
  EXPECT_EQ(z->hx.layer_warning_section, 2);
}

// A pass whose layer temperatures or U are not numbers must not count as
// settled (every comparison with NaN is false): the segment fails with
// message 1182 naming the layer iteration, whatever carried the NaN in.
TEST_F(UcalcTest, NonFiniteLayerIterationIsAnErrorOfTheSegment) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const char* const cases[] = {"ambient temperature NaN", "ambient velocity NaN",
                               "fluid temperature infinite", "buried, ambient temperature NaN"};
  for (int k = 0; k < 4; ++k) {
    // Each case starts from a fresh fixture; the framework's TearDown frees
    // the last one.
    TearDown();
    SetUp();
    kvo_testing_reset();
    if (k == 0) z->hx.t_ambient_avg = nan;
    if (k == 1) z->heat.ambient_velocity = nan;
    if (k == 2) z->seg.tave = inf;
    if (k == 3) {
      z->heat.burial_depth = 60.0;
      z->hx.t_ambient_avg = nan;
    }
    const char* const what = cases[k];
    z->heat.u = 123.0;
    EXPECT_EQ(run(), kLayerNonFinite) << what;
    EXPECT_EQ(z->hx.layer_iteration_status, kLayerNonFinite) << what;
    int32_t n = 0;
    const kvo_testing_report* r = kvo_testing_reports(&n);
    bool named = false;
    for (int32_t i = 0; i < n; ++i)
      named = named || (r[i].number == msg::kResultNotANumber &&
                        std::string(r[i].items.texts[0]) == "UCALC");
    EXPECT_TRUE(named) << what;
  }
}

// The running mean of an unsettled layer iteration: passes 11, 12, 13 and
// 14 giving 100, 110, 90 and 120 F continue from 100, (100 + 110) / 2 =
// 105, (2 x 105 + 90) / 3 = 100 and (3 x 100 + 120) / 4 = 105 F.
TEST(LayerIteration, RunningMeanFromPass11) {
  const double values[] = {100.0, 110.0, 90.0, 120.0};
  const double means[] = {100.0, 105.0, 100.0, 105.0};
  double m = kUnset;
  for (int32_t j = 11; j <= 14; ++j) {
    m = layer_running_mean(m, values[j - 11], j);
    EXPECT_NEAR(m, means[j - 11], 1e-12) << "pass " << j;
  }
}

TEST_F(UcalcTest, InsideFilmFailureLeavesValues) {
  z->heat.film_method_1 = 7;
  wax_data_for("BP");
  z->heat.u = 123.0;
  heat_state().bp_film = nullptr;
  EXPECT_EQ(run(), kWaxFilmUnavailable);
  EXPECT_DOUBLE_EQ(z->heat.u, 123.0);
}

TEST_F(UcalcTest, Partial2009TendsToTheShallowBuriedBranch) {
  // As the ground reaches the top of the coating (theta -> pi) the partly
  // buried form meets O = K / sqrt(N (1 + 2K)).
  int32_t st = 0;
  z->hx.burial_depth_cl = r_c();
  UCALC(*z, stream, "2009    ", "BURIED", st);
  ASSERT_EQ(st, 0);
  const double shallow = z->hx.h_ground;
  z->hx.burial_depth_cl = r_c() * (1.0 - 1e-8);
  UCALC(*z, stream, "2009    ", "PARTIAL", st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(z->hx.h_ground, shallow, 1e-3 * shallow);
}

TEST_F(UcalcTest, Partial1983Weightings) {
  z->heat.model_year = 1;
  z->heat.burial_depth = 0.0;  // half buried: equal shares
  set_switch(555, true);
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->heat.u, 0.5 * z->hx.u_buried_part + 0.5 * z->hx.u_exposed_part, 1e-12);
  set_switch(555, false);
  set_switch(554, true);
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->heat.u, 1.0 / (0.5 * z->hx.r_buried_part + 0.5 * z->hx.r_exposed_part), 1e-12);
  set_switch(554, false);
  set_switch(400, true);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(description(), "Part buried under water");
}

TEST_F(UcalcTest, TgradExtraPrintout) {
  zwk::ftext::assign(z->extra.key, "TGRAD");
  z->heat.burial_flag = PIPE_FALSE;
  ASSERT_EQ(run(), 0);
  const double* v = z->extra.values;
  EXPECT_DOUBLE_EQ(v[0], 150.0);
  EXPECT_DOUBLE_EQ(v[1], z->hx.t_inner_wall);
  EXPECT_DOUBLE_EQ(v[3], z->hx.t_layer[0]);
  EXPECT_DOUBLE_EQ(v[4], z->hx.t_layer[1]);
  EXPECT_DOUBLE_EQ(v[7], z->hx.t_layer[4]);  // four coat columns at least
  EXPECT_DOUBLE_EQ(v[8], 50.0);
  EXPECT_NEAR(v[9], z->heat.u, 1e-9 * z->heat.u);
  EXPECT_NEAR(v[10], 0.0, 1e-9);
}

TEST_F(UcalcTest, DumpShowsTwoPassesOfAFixedChain) {
  // No temperature-dependent link: the second pass settles (the first
  // always fails the U test).
  char dir_template[] = "/tmp/heat_dump_XXXXXX";
  const char* dir = mkdtemp(dir_template);
  ASSERT_NE(dir, nullptr);
  char old_dir[4096];
  ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  z->heat.burial_flag = PIPE_FALSE;
  set_switch(302, true);
  const int32_t st = run();
  heat_state_reset();  // closes the dump
  std::vector<std::string> lines;
  {
    std::ifstream in("ucalc.txt");
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  std::remove("ucalc.txt");
  ASSERT_EQ(chdir(old_dir), 0);
  rmdir(dir);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "   isg ip it iu     error       uu    tpipei    tpipeo      coats...");
  // Mark, segment, iterations, pass, error, U, interface, T(0), two coats.
  EXPECT_EQ(lines[1].substr(0, 2), "  ");
  EXPECT_EQ(lines[1].substr(15, 10), " 100.00000");
  EXPECT_EQ(lines[1].size(), 1u + 1u + 4u + 9u + 20u + 8u * 4u);
  EXPECT_EQ(lines[2][1], ' ');
  EXPECT_EQ(lines[3][1], '*');
  EXPECT_EQ(lines[3].substr(12, 3), "  1");
}

}  // namespace
}  // namespace pipe_eng::heat_test
