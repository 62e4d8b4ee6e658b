// The flow step: bounded inputs, the single-phase decision, the source
// routing, blending and the limiting and weighting of the gradients.
#include "engines/components/pipe/correlations/flow.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/dispatch.h"
#include "engines/components/pipe/correlations/single_phase.h"
#include "engines/components/pipe/correlations/slug_tracking.h"
#include "engines/zwklib/common/fatal.h"
#include "tests/components/pipe/correlations/corr_fixture.h"
#include "tests/components/pipe/correlations/flow_fixture.h"

namespace pipe_eng {
namespace {

using zwk::ftext::assign;

std::string text_of(std::string_view field) { return std::string(zwk::ftext::trimmed(field)); }

class FlowTest : public testing::FlowStepTest {
 protected:
  // Sets the superficial velocities for a no-slip liquid fraction frnl at a
  // mixture velocity of 4 ft/s.
  void at_fraction(double frnl) {
    z.seg.vsl = 4.0 * frnl;
    z.seg.vsg = 4.0 * (1.0 - frnl);
    s.ptfrnl = frnl;
  }
  std::string regime_text() { return text_of(zwk::ftext::view(z.seg.floreg)); }
};

TEST_F(FlowTest, BoundedValuesOfAGasStream) {
  s.ptfrnl = 0.0;
  s.liquid_density = s.oil_density = s.water_density = 0.0;
  s.liquid_viscosity = s.oil_viscosity = s.water_viscosity = 0.0;
  z.seg.vsl = z.seg.vso = z.seg.vsw = 0.0;
  z.seg.pave = 0.0;
  LIMITED_VALUES lv;
  CALC_LIMITED_VALUES(z, s, lv);
  EXPECT_EQ(lv.vsl(), 1e-5);
  EXPECT_EQ(lv.vso(), 1e-5);
  EXPECT_EQ(lv.vsg(), 3.0);
  for (double d : {lv.rho_l(), lv.rho_o(), lv.rho_w()}) EXPECT_DOUBLE_EQ(d, 1.01 * 5.0);
  for (double m : {lv.mu_l(), lv.mu_o(), lv.mu_w()}) EXPECT_DOUBLE_EQ(m, 1.01 * 0.015);
  EXPECT_EQ(lv.pave(), 0.1);
}

TEST_F(FlowTest, BoundedValuesOfALiquidStream) {
  s.ptfrnl = 1.0;
  s.gas_density = 80.0;
  s.gas_viscosity = 5.0;
  LIMITED_VALUES lv;
  CALC_LIMITED_VALUES(z, s, lv);
  EXPECT_DOUBLE_EQ(lv.rho_g(), 0.99 * 50.0);
  EXPECT_DOUBLE_EQ(lv.mu_g(), 0.99 * 2.0);
  // In between: the stream's values.
  s = testing::two_phase_stream();
  CALC_LIMITED_VALUES(z, s, lv);
  EXPECT_EQ(lv.rho_g(), 5.0);
  EXPECT_EQ(lv.mu_l(), 2.0);
}

struct SingleCase {
  double frnl;
  bool multiphase, blend;
  int regime;
};

TEST_F(FlowTest, SinglePhaseDecisionBands) {
  // Defaults: liquid above 0.995, gas below 5e-6, blending in [5e-6, 1e-5]
  // and [0.99, 0.995].
  const SingleCase cases[] = {{0.996, false, false, 18}, {0.993, true, true, -1},
                              {0.99, true, true, -1},    {0.98, true, false, -1},
                              {1e-5, true, true, -1},    {7e-6, true, true, -1},
                              {4e-6, false, false, 19},  {0.5, true, false, -1}};
  for (const auto& c : cases) {
    at_fraction(c.frnl);
    z.corr.regime = -1;
    bool blend = !c.blend;
    double frnl = 0.0;
    SINGLE(z, s, blend, frnl);
    EXPECT_DOUBLE_EQ(frnl, c.frnl);
    EXPECT_EQ((z.seg.multiphase & 1) != 0, c.multiphase) << c.frnl;
    EXPECT_EQ(blend, c.blend) << c.frnl;
    EXPECT_EQ(z.corr.regime, c.regime) << c.frnl;
  }
}

TEST_F(FlowTest, DensePhaseAndForcing) {
  bool blend = false;
  double frnl = 0.0;
  s.dense_phase = PIPE_TRUE;
  SINGLE(z, s, blend, frnl);
  EXPECT_FALSE(z.seg.multiphase & 1);
  EXPECT_EQ(regime_text(), "Dense Phase?");
  EXPECT_EQ(z.corr.regime, 20);
  // "+S" forces multiphase flow; the text stays until the dispatch writes its own.
  assign(z.corr.options, "+S");
  SINGLE(z, s, blend, frnl);
  EXPECT_TRUE(z.seg.multiphase & 1);
  EXPECT_EQ(regime_text(), "Dense Phase?");
  set_switch(256);  // no forcing
  SINGLE(z, s, blend, frnl);
  EXPECT_FALSE(z.seg.multiphase & 1);
  set_switch(256, false);
  set_switch(148);  // no dense-phase test
  assign(z.corr.options, "");
  SINGLE(z, s, blend, frnl);
  EXPECT_TRUE(z.seg.multiphase & 1);
}

TEST_F(FlowTest, ForcingByTheLiquidOptions) {
  bool blend = false;
  double frnl = 0.0;
  at_fraction(0.999);
  assign(z.corr.options, "+OW");
  s.water_cut = 100.0;
  SINGLE(z, s, blend, frnl);
  EXPECT_FALSE(z.seg.multiphase & 1);
  s.water_cut = 50.0;
  SINGLE(z, s, blend, frnl);
  EXPECT_TRUE(z.seg.multiphase & 1);
  EXPECT_FALSE(blend);
  assign(z.corr.options, "+L");
  s.water_cut = 0.0;
  SINGLE(z, s, blend, frnl);
  EXPECT_TRUE(z.seg.multiphase & 1);
  at_fraction(1e-6);
  assign(z.corr.options, "+G");
  SINGLE(z, s, blend, frnl);
  EXPECT_TRUE(z.seg.multiphase & 1);
  assign(z.corr.options, "");
  set_switch(255);
  SINGLE(z, s, blend, frnl);
  EXPECT_TRUE(z.seg.multiphase & 1);
}

TEST_F(FlowTest, GasOnlySegmentTakesTheSinglePhasePath) {
  z.seg.vsl = 0.0;
  z.seg.vsg = 20.0;
  s.ptfrnl = 0.0;
  int32_t ierr = -1;
  FLOW(z, s, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(regime_text(), "GAS");
  EXPECT_EQ(z.corr.regime, 19);
  EXPECT_FALSE(z.seg.multiphase & 1);
  EXPECT_EQ(z.seg.hl, 0.0);
  // Gas column: 5 lb/ft3 sin 10 deg / 144.
  EXPECT_NEAR(z.seg.dpeg, 5.0 * std::sin(z.seg.arad) / 144.0, 1e-15);
  EXPECT_EQ(z.seg.ref_grad[1], z.seg.dpfg);
  EXPECT_EQ(z.seg.ref_grad[2], z.seg.dpeg);
  EXPECT_EQ(text_of(std::string_view(flow_state().sp_name, 80)), "Moody Diagram (Colebrook-White Eqn.)");
}

TEST_F(FlowTest, WaterColumnThroughTheFlowStep) {
  // 2000 bbl/d of water up 2.441 in tubing: 0.43333 psi/ft.
  z.seg.ehdft = 2.441 / 12.0;
  z.seg.arad = std::numbers::pi / 2.0;
  z.seg.angle_deg = 90.0;
  z.conduit.ruff = 0.0006;
  z.seg.vsl = 3.999178707;
  z.seg.vsg = 0.0;
  s.ptfrnl = 1.0;
  s.liquid_density = 62.4;
  s.liquid_viscosity = 1.0;
  set_switch(40);
  int32_t ierr = -1;
  FLOW(z, s, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(regime_text(), "LIQUID");
  EXPECT_EQ(z.corr.regime, 18);
  EXPECT_NEAR(z.seg.dpeg, 0.43333, 5e-6);
  EXPECT_NEAR(z.seg.dpfg, 0.0106701, 2e-7);
  EXPECT_EQ(text_of(std::string_view(z.names.vertical[0], 80)), "NONE");
  EXPECT_EQ(text_of(std::string_view(z.names.vertical[2], 80)), "Moody Diagram (Colebrook-White Eqn.)");
}

// Without flow the column stands: the hydrostatic gradient of the stream's
// mixture (liquid 50, gas 5 lb/ft3, by the liquid fraction of its volume),
// no friction, whether the stream is gas alone or gas and liquid.
TEST_F(FlowTest, ZeroFlowIsAStaticColumn) {
  z.seg.vsl = 0.0;
  z.seg.vsg = 0.0;
  const double sin_t = std::sin(z.seg.arad);
  for (const double lambda : {0.0, 0.25}) {
    s.ptfrnl = lambda;
    int32_t ierr = -1;
    FLOW(z, s, ierr);
    ASSERT_EQ(ierr, 0) << lambda;
    EXPECT_FALSE(z.seg.multiphase & 1) << lambda;
    EXPECT_NEAR(z.seg.dpeg, (50.0 * lambda + 5.0 * (1.0 - lambda)) * sin_t / 144.0, 1e-15)
        << lambda;
    EXPECT_DOUBLE_EQ(z.seg.dpfg, 0.0) << lambda;
    EXPECT_DOUBLE_EQ(z.seg.dpag, 0.0) << lambda;
  }
}

TEST_F(FlowTest, TwoPhaseSegmentAndItsReferences) {
  int32_t ierr = -1;
  FLOW(z, s, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(regime_text(), "B/B INTERMITTENT");
  EXPECT_TRUE(z.seg.multiphase & 1);
  // Without reference flags the references are the result itself.
  EXPECT_EQ(z.seg.ref_grad[2], z.seg.dpeg);
  EXPECT_EQ(z.seg.ref_grad[1], z.seg.dpfg);
  const double sin_t = std::sin(z.seg.arad);
  EXPECT_NEAR(z.seg.ref_grad[3], (z.seg.hl * 50.0 + (1 - z.seg.hl) * 5.0) * sin_t / 144.0, 1e-15);
  EXPECT_NEAR(z.seg.ref_grad[0], 16.25 * sin_t / 144.0, 1e-15);
}

TEST_F(FlowTest, BlendingTowardTheLiquidGradient) {
  // frnl = 0.992: two fifths of the way (0.002 of 0.005) from the multiphase
  // toward the single-phase liquid gradient.
  at_fraction(0.992);
  PIPE_MAIN_CONTEXT mp = z, sp = z;
  LIMITED_VALUES lv;
  CALC_LIMITED_VALUES(mp, s, lv);
  assign(mp.seg.floreg, "!! unset !!");
  int32_t ierr = 0;
  ZWKFLOW(mp, s, lv, ierr);
  ASSERT_EQ(ierr, 0);
  char name[80];
  ASSERT_EQ(DPSNGLI(sp, s, name), 0);
  FLOW(z, s, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(z.seg.dpfg, mp.seg.dpfg + 0.4 * (sp.seg.dpfg - mp.seg.dpfg), 1e-12);
  EXPECT_NEAR(z.seg.dpeg, mp.seg.dpeg + 0.4 * (sp.seg.dpeg - mp.seg.dpeg), 1e-12);
  // Switch 831: no blending.
  set_switch(831);
  FLOW(z, s, ierr);
  EXPECT_NEAR(z.seg.dpfg, mp.seg.dpfg, 1e-15);
}

TEST_F(FlowTest, BlendingAtExactlyXlfminLeavesTheMultiphaseResult) {
  at_fraction(1e-5);
  PIPE_MAIN_CONTEXT mp = z;
  LIMITED_VALUES lv;
  CALC_LIMITED_VALUES(mp, s, lv);
  int32_t ierr = 0;
  ZWKFLOW(mp, s, lv, ierr);
  FLOW(z, s, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(z.seg.dpeg, mp.seg.dpeg);
}

TEST_F(FlowTest, IterationElevenKeepsThePreviousDecision) {
  z.seg.iteration = 11;
  z.seg.multiphase = PIPE_FALSE;
  int32_t ierr = 0;
  FLOW(z, s, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(regime_text(), "!! unset !!");
  EXPECT_EQ(z.corr.regime, -1);
}

TEST_F(FlowTest, ElevationWeight) {
  int32_t ierr = 0;
  z.opt.sp_reference = PIPE_TRUE;  // references from the single-phase gradient
  FLOW(z, s, ierr);
  const double unweighted = z.seg.dpeg;
  z.corr.elevation_weight = 0.0;
  FLOW(z, s, ierr);
  EXPECT_EQ(z.seg.dpeg, z.seg.ref_grad[2]);
  z.corr.elevation_weight = 1.0;
  FLOW(z, s, ierr);
  EXPECT_EQ(z.seg.dpeg, unweighted);
}

TEST_F(FlowTest, ElevationLimitAgainstASinglePhaseReference) {
  // The slip elevation gradient uphill lies above the no-slip reference;
  // with an upper elevation factor of 1 it is held at the reference and the
  // difference moves into the friction part, keeping the total.
  z.opt.sp_reference = PIPE_TRUE;
  z.opt.gradient_limits[2] = 1.0;
  int32_t ierr = 0;
  PIPE_MAIN_CONTEXT free_ctx = z;
  free_ctx.opt.gradient_limits[2] = 1e31;
  FLOW(free_ctx, s, ierr);
  FLOW(z, s, ierr);
  ASSERT_EQ(ierr, 0);
  const double ref_e = z.seg.ref_grad[2];
  ASSERT_LT(ref_e, free_ctx.seg.dpeg);
  EXPECT_DOUBLE_EQ(z.seg.dpeg, ref_e);
  EXPECT_NEAR(z.seg.dpfg + z.seg.dpeg, free_ctx.seg.dpfg + free_ctx.seg.dpeg, 1e-12);
}

TEST_F(FlowTest, AnsariRoutesByInclination) {
  assign(z.corr.loss_code, "ANSARI");
  z.seg.angle_deg = 14.9;
  int32_t ierr = 0;
  FLOW(z, s, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(text_of(zwk::ftext::view(z.corr.loss_code)), "NOSLIP");
  EXPECT_EQ(text_of(zwk::ftext::view(z.corr.map_code)), "NOSLIP");
  EXPECT_EQ(regime_text(), "GAS");
  assign(z.corr.loss_code, "ANSARI");
  z.seg.angle_deg = 15.0;
  FLOW(z, s, ierr);
  EXPECT_EQ(ierr, 0);
  // The Tulsa library's Ansari regime text.
  EXPECT_EQ(regime_text().substr(0, 7), "ANSARI ");
}

TEST_F(FlowTest, UnknownSourceEndsTheJob) {
  int32_t ierr = 0;
  assign(z.corr.source, "OTHER");
  EXPECT_THROW(FLOW(z, s, ierr), zwk::FatalEnd);
}

TEST_F(FlowTest, EmulsionOptionWord) {
  s.liquid_viscosity = 10.0;  // above both phase viscosities: an emulsion
  int32_t ierr = 0;
  for (const char* word : {"EMULSION", "3PHASE", "HYBRID"}) {
    assign(z.methods.emulsion_option, word);
    FLOW(z, s, ierr);
    EXPECT_EQ(ierr, 0) << word;
  }
  assign(z.methods.emulsion_option, "BOGUS");
  EXPECT_THROW(FLOW(z, s, ierr), zwk::FatalEnd);
  // Just under the emulsion test: the word is not read.
  s.liquid_viscosity = 2.5 / 0.99 * 0.999999;
  EXPECT_NO_THROW(FLOW(z, s, ierr));
}

TEST_F(FlowTest, NonFiniteResultIsAnError) {
  s.liquid_density = std::numeric_limits<double>::quiet_NaN();
  int32_t ierr = 0;
  FLOW(z, s, ierr);
  EXPECT_NE(ierr, 0);
}

TEST_F(FlowTest, SlugStateIsClearedWhenTheJobTracksSlugs) {
  z.slug.cur_index = 5;
  z.slug.cur[0] = 1.0;
  int32_t ierr = 0;
  FLOW(z, s, ierr);
  EXPECT_EQ(z.slug.cur_index, 5);
  const pipe_logical on = PIPE_TRUE;
  PIPE_ZWKSLART_START_OF_JOB(&on);
  FLOW(z, s, ierr);
  EXPECT_EQ(z.slug.cur_index, 0);
  EXPECT_EQ(z.slug.cur[0], kUnset);
}

TEST_F(FlowTest, TwiddleWhenTheFlagIsOdd) {
  int32_t ierr = 0;
  const int64_t before = kvo_twiddle_count();
  FLOW(z, s, ierr);
  EXPECT_EQ(kvo_twiddle_count(), before);
  twiddle = 1;
  FLOW(z, s, ierr);
  FLOW(z, s, ierr);
  EXPECT_EQ(kvo_twiddle_count(), before + 2);
  twiddle = 2;
  FLOW(z, s, ierr);
  EXPECT_EQ(kvo_twiddle_count(), before + 2);
}

TEST_F(FlowTest, DumpUnderSwitch953) {
  set_switch(953);
  int32_t ierr = 0;
  FLOW(z, s, ierr);
  const auto lines = lines_on(nprim);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("hl=", 0), 0u);
  EXPECT_NE(lines[0].find(" floreg="), std::string::npos);
  EXPECT_TRUE(lines_on(nterm).empty());
}

}  // namespace
}  // namespace pipe_eng
