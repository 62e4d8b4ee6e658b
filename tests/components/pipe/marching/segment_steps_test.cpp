// The pressure step, the energy balance's guarded paths, the segment
// solve's mode check and the result step, on a context set by hand.
#include <cmath>
#include <string>
#include <vector>

#include "engines/zwklib/common/fatal.h"
#include "tests/components/pipe/marching/march_records.h"

namespace {

using march_test::MarchTest;
using namespace pipe_eng;

std::vector<std::string> g_calls;
int32_t g_gl_status = 0;

extern "C" void ev_sglv5(const char* t, int32_t*, PIPE_SECTION*, FLUID_STREAM*,
                         PIPE_SEGMENT_RESULTS*, int64_t n) {
  g_calls.push_back(std::string(t, static_cast<std::size_t>(n)));
}
extern "C" void ev_gl(PIPE_SEGMENT_RESULTS*, int32_t* st) {
  g_calls.push_back("GL_ETC");
  *st = g_gl_status;
}
extern "C" void ev_plot(const char*, int32_t*, PIPE_SECTION*, FLUID_STREAM*,
                        PIPE_SEGMENT_RESULTS*, int64_t) {
  g_calls.push_back("PLOT_5");
}
extern "C" void ev_pout1(int32_t*, PIPE_SECTION*, FLUID_STREAM*, PIPE_SEGMENT_RESULTS*,
                         const char*, int64_t) {
  g_calls.push_back("POUT1_CALLBACK");
}

class Steps : public MarchTest {
 protected:
  void SetUp() override {
    MarchTest::SetUp();
    g_calls.clear();
    g_gl_status = 0;
    r.attach(z);
    NSFD_RESET_STREAM(&s);
    auto& cb = pipe_setup_state().callbacks;
    cb[PIPE_SLOT_DO_SGLV5] = reinterpret_cast<pipe_host_routine>(&ev_sglv5);
    cb[PIPE_SLOT_GL_ETC] = reinterpret_cast<pipe_host_routine>(&ev_gl);
    cb[PIPE_SLOT_PLOT_5] = reinterpret_cast<pipe_host_routine>(&ev_plot);
    cb[PIPE_SLOT_POUT1_CALLBACK] = reinterpret_cast<pipe_host_routine>(&ev_pout1);
    z.seg.section_no = 2;
    z.seg.segment_no = 1;
    z.ctl.segment_count = 3;
    z.seg.segmtl = 10.0;
    z.seg.axid = 0.1;
    z.seg.hl = 0.5;
    z.seg.hl_water = -1.0;
    z.seg.vsl = 2.0;
    z.seg.vsg = 4.0;
    z.seg.pout = 500.0;
    z.conduit.d_conduit = 3.0;
    s.liquid_density = 50.0;
    s.gas_density = 2.0;
    s.gas_reference_density = 0.05;
    s.water_fraction_liquid = 0.25;
    s.oil_fraction_liquid = 0.75;
    s.flash_warning_count = 0;
    s.flash_warning_code = 0;
    s.flash_warning_count2 = 0;
    for (double& d : z.sums.segment_dp) d = 1.0;
  }
  bool called(const std::string& c) const {
    for (const std::string& x : g_calls)
      if (x == c) return true;
    return false;
  }
  march_test::Records r;
  FLUID_STREAM s;
};

TEST_F(Steps, ResultsOfTheFirstNodeAreNotStored) {
  z.seg.section_no = 1;
  int32_t st = 0;
  PSRES(z, s, "dopnode", false, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_DOUBLE_EQ(z.sums.section[0], -1e31);  // untouched
}

// V = 1 ft3, holdup 0.5: liquid 0.5 / 5.6145833 bbl, gas 0.5 x 2 / 0.05 scf,
// water and oil by the fractions of the liquid; Froude numbers with
// D = 0.25 ft.
TEST_F(Steps, InventoriesFroudeNumbersAndSums) {
  int32_t st = 0;
  PSRES(z, s, "dopnode", false, st);
  EXPECT_EQ(st, 0);
  const double* sec = z.sums.section;
  EXPECT_NEAR(sec[4], 0.5 / 5.6145833, 1e-12);
  EXPECT_NEAR(sec[5], 20.0, 1e-12);
  EXPECT_NEAR(sec[6], 0.25 * 0.5 / 5.6145833, 1e-12);
  EXPECT_NEAR(sec[7], 0.75 * 0.5 / 5.6145833, 1e-12);
  EXPECT_DOUBLE_EQ(sec[0], 1.0);
  const double root = std::sqrt(32.174 * 0.25);
  EXPECT_NEAR(r.psr.froude_gas, 4.0 * std::sqrt(2.0 / 48.0) / root, 1e-12);
  EXPECT_NEAR(r.psr.froude_liquid, 2.0 * std::sqrt(50.0 / 48.0) / root, 1e-12);
  EXPECT_TRUE(called("segment end"));
  EXPECT_FALSE(called("section end"));
  EXPECT_TRUE(called("GL_ETC"));
  EXPECT_TRUE(called("PLOT_5"));
  EXPECT_TRUE(called("POUT1_CALLBACK"));
  for (double v : z.extra.values) EXPECT_DOUBLE_EQ(v, -1e31);
  // The last segment adds the section into the sector.
  g_calls.clear();
  z.seg.segment_no = 3;
  PSRES(z, s, "dopnode", false, st);
  EXPECT_TRUE(called("section end"));
  EXPECT_NEAR(z.sums.sector[0], 2.0, 1e-12);
}

TEST_F(Steps, EqualDensitiesGiveUnsetFroudeNumbers) {
  s.gas_density = 50.0;
  int32_t st = 0;
  PSRES(z, s, "dopnode", false, st);
  EXPECT_DOUBLE_EQ(r.psr.froude_gas, -1e31);
  EXPECT_DOUBLE_EQ(r.psr.froude_liquid, -1e31);
}

TEST_F(Steps, FlashWarningMarks) {
  s.flash_warning_count = 2;
  s.flash_warning_code = 3;
  s.flash_warning_count2 = 1;
  int32_t st = 0;
  PSRES(z, s, "dopnode", false, st);
  EXPECT_EQ(std::string(r.psr.seg_marks, 4), "*PT*");
  EXPECT_EQ(std::string(r.psr.march_marks, 2), "  ");
}

// A segment accepted at the segment limit whose layer temperatures did not
// settle keeps its flash marks; the march's marks stand beside them.
TEST_F(Steps, MarchMarksLeaveTheFlashMarks) {
  s.flash_warning_count = 0;
  s.flash_warning_code = 1;
  s.flash_warning_count2 = 1;
  z.mch.limit_accepted = PIPE_TRUE;
  z.hx.layer_iteration_status = 1;
  int32_t st = 0;
  PSRES(z, s, "dopnode", false, st);
  EXPECT_EQ(std::string(r.psr.seg_marks, 4), "*P  ");
  EXPECT_EQ(std::string(r.psr.march_marks, 2), "!U");
  EXPECT_EQ(z.hx.layer_iteration_status, 0);
}

TEST_F(Steps, SubStepPassAddsNothing) {
  int32_t st = 0;
  PSRES(z, s, "doaslc", false, st);
  EXPECT_DOUBLE_EQ(z.sums.section[0], -1e31);
  EXPECT_TRUE(called("segment end"));
}

TEST_F(Steps, GasLiftHookStatusEndsTheStep) {
  g_gl_status = 5;
  int32_t st = 0;
  PSRES(z, s, "dopnode", false, st);
  EXPECT_EQ(st, 5);
  EXPECT_FALSE(called("POUT1_CALLBACK"));
  g_calls.clear();
  z.seg.pout = 0.0;  // no hook at all
  PSRES(z, s, "dopnode", false, st);
  EXPECT_EQ(st, 0);
  EXPECT_FALSE(called("GL_ETC"));
}

TEST_F(Steps, QuietPassCallsOnlyTheResultsHook) {
  z.quiet = PIPE_TRUE;
  z.extra.values[3] = 7.0;
  int32_t st = 0;
  PSRES(z, s, "dopnode", false, st);
  EXPECT_TRUE(called("POUT1_CALLBACK"));
  EXPECT_FALSE(called("PLOT_5"));
  EXPECT_DOUBLE_EQ(z.extra.values[3], 7.0);
}

TEST_F(Steps, ClosingStepDirectionFloorAndEnthalpy) {
  z.seg.pin = 1000.0;
  z.mch.poute = 980.0;
  z.sums.segment_dp[0] = 30.0;
  z.sums.segment_dp[1] = 15.0;
  z.sums.segment_dp[2] = 5.0;
  z.unp.enthalpy_option = 1;
  z.seg.hout = 12.0;
  z.march.ratei = 1.0;
  PSPRES_ETC(z);
  EXPECT_DOUBLE_EQ(z.seg.pout, 950.0);
  EXPECT_DOUBLE_EQ(z.seg.pave, 990.0);
  EXPECT_DOUBLE_EQ(z.seg.hout, 12.0);
  z.march.ratei = -1.0;
  PSPRES_ETC(z);
  EXPECT_DOUBLE_EQ(z.seg.pout, 1050.0);
  z.march.ratei = 1.0;
  z.sums.segment_dp[0] = 830.0;
  z.sums.pressure_floor = 200.0;
  PSPRES_ETC(z);
  EXPECT_DOUBLE_EQ(z.seg.pout, 200.0);
  EXPECT_DOUBLE_EQ(z.sums.floor_add[0], 50.0);
  z.unp.enthalpy_option = 0;
  z.seg.have = 33.0;
  PSPRES_ETC(z);
  EXPECT_DOUBLE_EQ(z.seg.hout, 33.0);
}

// Without flow-step calls (supp(57) below 1) the velocities alone: all gas,
// and the capped gas velocity without pressure limits.
TEST_F(Steps, GradientStepVelocities) {
  set_supp(57, 0.5);
  zwk::ftext::assign(z.corr.accel_method, "ZWK");
  z.seg.iteration = 1;
  z.seg.axid = 1.0;
  z.seg.pin = 10.0;
  s.mass_rate = 144.0;
  s.noslip_density = 1.0;
  s.ptfrnl = 0.0;
  int32_t st = 7;
  PSPRES_GRADIENT(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(z.seg.vm, 144.0);
  EXPECT_DOUBLE_EQ(z.seg.vsl, 0.0);
  EXPECT_DOUBLE_EQ(z.seg.vsg, 144.0);
  EXPECT_DOUBLE_EQ(z.seg.hl, 0.0);
  EXPECT_DOUBLE_EQ(z.sums.segment_dp[2], 0.0);  // first iteration: no engine acceleration
  pipe_setup_state().settings.pressure_limits_off = PIPE_TRUE;
  set_switch(986);
  PSPRES_GRADIENT(z, s, st);
  EXPECT_NEAR(z.seg.vm, 100.0 + std::sqrt(44.0), 1e-12);
  z.seg.pin = 14.7;
  PSPRES_GRADIENT(z, s, st);
  EXPECT_DOUBLE_EQ(z.seg.vm, 144.0);
}

TEST_F(Steps, UnknownAccelerationSourceIsFatal) {
  set_supp(57, 0.5);
  zwk::ftext::assign(z.corr.accel_method, "XYZ");
  z.seg.axid = 1.0;
  s.mass_rate = 1.0;
  s.noslip_density = 1.0;
  int32_t st = 0;
  EXPECT_THROW(PSPRES_GRADIENT(z, s, st), zwk::FatalEnd);
}

TEST_F(Steps, UnknownMarchModeIsFatal) {
  std::memcpy(z.march.march_mode, "PXT     ", 8);
  pipe_logical conv = PIPE_TRUE;
  int32_t st = 0;
  EXPECT_THROW(DOSEGMT(z, s, conv, st), zwk::FatalEnd);
}

TEST_F(Steps, EnergyBalanceGuards) {
  double te = 0, he = 0;
  int32_t rc = 0, st = 0;
  pipe_logical conv = PIPE_FALSE;
  // supp(7): the case is aborted before any calculation.
  set_supp(7, 1.0);
  PSTEMP2(z, s, te, he, rc, conv, st);
  EXPECT_EQ(st, 1);
  set_supp(7, 0.0);
  // No flow: the outlet keeps the inlet state.
  z.seg.tin = 150.0;
  z.seg.hin = 40.0;
  s.mass_rate = 0.0;
  PSTEMP2(z, s, te, he, rc, conv, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(z.seg.tout, 150.0);
  EXPECT_DOUBLE_EQ(z.seg.hout, 40.0);
  // A point routine that fails is an error of the balance.
  s.mass_rate = 1.0;
  z.heat.energy_option = 1;  // the point-routine method
  z.march.fluid_id = 424242;
  z.mch.poute = 900.0;
  z.hx.t_ambient_avg = 60.0;
  PSTEMP2(z, s, te, he, rc, conv, st);
  EXPECT_EQ(st, kStatusPointRoutineFailed);
  EXPECT_NE(rc, 0);
  EXPECT_FALSE(conv & 1);
}

}  // namespace

namespace {

// Pressure 1000 -> 990 psia: a change of 10 psi and 1 %; temperature
// 100 -> 90 F: 10 F of 559.67 R; against an ambient of 80 F the
// fluid-to-ambient difference falls from 20 to 10 F (50 %).
TEST_F(Steps, SegmentToleranceRatiosByHand) {
  z.seg.pin = 1000.0;
  z.seg.pout = 990.0;
  z.seg.tin = 100.0;
  z.seg.tout = 90.0;
  z.hx.t_ambient_avg = 80.0;
  auto set = [&](int k, double a, double rel, int32_t mode) {
    z.unp.tolerance[k].absolute = a;
    z.unp.tolerance[k].relative = rel;
    z.unp.tolerance[k].mode = mode;
  };
  for (int k = 0; k < 3; ++k) set(k, 1e31, 1e31, 1);
  double ratio = -1.0;
  SEG_TOL(z, ratio);
  EXPECT_LT(ratio, 1e-20);  // the defaults never refine
  set(0, 5.0, 2.0, 1);
  SEG_TOL(z, ratio);
  EXPECT_NEAR(ratio, 2.0, 1e-12);  // max(10 / 5, 1 % / 2 %)
  set(0, 5.0, 2.0, 2);
  SEG_TOL(z, ratio);
  EXPECT_NEAR(ratio, 0.5, 1e-12);  // min of the two
  set(0, 5.0, 2.0, 3);             // no test
  set(1, 1e31, 1.0, 1);
  SEG_TOL(z, ratio);
  EXPECT_NEAR(ratio, 100.0 * 10.0 / 559.67, 1e-9);
  set(1, 1e31, 1e31, 1);
  set(2, 1e31, 25.0, 1);
  SEG_TOL(z, ratio);
  EXPECT_NEAR(ratio, 2.0, 1e-12);  // 50 % of 20 F against 25 %
  set_switch(145);
  SEG_TOL(z, ratio);
  EXPECT_DOUBLE_EQ(ratio, 0.0);
}

FLUID_STREAM g_fresh;
extern "C" void ev_dip(const char*, FLUID_STREAM*, double*, double*, double*, FLUID_STREAM* fresh,
                       int32_t* st, int64_t) {
  *fresh = g_fresh;
  *st = 0;
}

TEST_F(Steps, EquipmentAtTheNodeReplacesTheStream) {
  pipe_setup_state().callbacks[PIPE_SLOT_DO_DIP] = reinterpret_cast<pipe_host_routine>(&ev_dip);
  NSFD_RESET_STREAM(&g_fresh);
  g_fresh.rate = 7.0;
  g_fresh.spec_rate = 7.0;
  std::memcpy(g_fresh.spec_rate_type, "MASS", 4);
  g_fresh.pressure = 321.0;
  g_fresh.spec_temperature = 88.0;
  g_fresh.spec_enthalpy = 12.5;
  g_fresh.spec_fluid_id = 99;
  std::memcpy(g_fresh.spec_fluid_model, "CONST   ", 8);
  z.seg.pin = 500.0;
  int32_t st = 0;
  r.sector.methods.node_equipment = PIPE_FALSE;
  APEQUIP(z, s, st);
  EXPECT_DOUBLE_EQ(z.seg.pin, 500.0);  // no equipment option: no call
  r.sector.methods.node_equipment = PIPE_TRUE;
  APEQUIP(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(z.seg.pin, 321.0);
  EXPECT_DOUBLE_EQ(z.seg.tin, 88.0);
  EXPECT_DOUBLE_EQ(z.seg.hin, 12.5);
  EXPECT_DOUBLE_EQ(z.march.ratei, 7.0);
  EXPECT_EQ(z.march.fluid_id, 99);
  EXPECT_DOUBLE_EQ(s.rate, 7.0);
  // A fresh stream without rate leaves everything as it was.
  g_fresh.rate = 0.0;
  z.seg.pin = 500.0;
  APEQUIP(z, s, st);
  EXPECT_DOUBLE_EQ(z.seg.pin, 500.0);
}

}  // namespace
