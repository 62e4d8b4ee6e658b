// Pressure change at a diameter change: expansion and contraction against
// hand values, the laminar skip, the single application per sector and the
// printed line.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engines/zwklib/common/unit_io.h"
#include "tests/components/pipe/marching/march_records.h"

namespace {

using march_test::MarchTest;
using namespace pipe_eng;

class DpsecTest : public MarchTest {
 protected:
  void SetUp() override {
    MarchTest::SetUp();
    fluid = march_test::const_liquid(50.0, 2.0);
    r.attach(z);
    r.section.further.joint_loss = 1;
    r.section.further.joint_loss_threshold = 0.0;
    z.march.ratei = 20.0;
    std::memcpy(z.march.rate_type, "MASS", 4);
    std::memcpy(z.march.fluid_keyword, "CONST   ", 8);
    z.march.fluid_id = fluid;
    z.march.enthalpy_flag = PIPE_FALSE;
    s = march_test::flashed(fluid, 1000.0, 100.0, 20.0);
    z.seg.pin = 1000.0;
    z.seg.tin = 100.0;
    z.seg.hin = s.ptenth;
    z.seg.ehdft = 0.5;
    z.seg.reynolds = -1.0;
  }
  int32_t fluid = 0;
  march_test::Records r;
  FLUID_STREAM s;
};

// A1 = 0.05 ft2, A2 = 0.2 ft2, rho = 50 lb/ft3, m = 20 lb/s: v = 8 ft/s
// before the joint and 2 ft/s behind it. The Borda-Carnot loss of a sudden
// expansion from the momentum balance, rho (v1 - v2)^2 / 2, in SI units:
// 800.923 kg/m3 x (2.4384 - 0.6096 m/s)^2 / 2 = 1339.35 Pa = 0.194256 psi
// (tolerance 2e-6 psi, the rounding of the unit factors).
TEST_F(DpsecTest, ForwardExpansion) {
  r.extra.upstream_flow_area = 0.05;
  r.extra.upstream_value = 3.0;
  z.seg.axid = 0.2;
  const double h1 = z.seg.hin;
  int32_t st = 9;
  DPSEC(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(1000.0 - z.seg.pin, 0.194256, 2e-6);
  EXPECT_DOUBLE_EQ(z.seg.pout, z.seg.pin);
  EXPECT_DOUBLE_EQ(z.seg.hin, h1);  // the enthalpy is kept across the joint
  EXPECT_DOUBLE_EQ(z.seg.hout, h1);
  EXPECT_DOUBLE_EQ(z.seg.tout, z.seg.tin);
  EXPECT_DOUBLE_EQ(z.seg.vm, 8.0);
  EXPECT_GT(z.seg.reynolds, 1000.0);
  EXPECT_DOUBLE_EQ(r.extra.upstream_flow_area, -1e31);
  EXPECT_DOUBLE_EQ(r.extra.upstream_value, -1e31);
  // A second section of the same sector gets no change.
  const double p = z.seg.pin;
  z.seg.axid = 0.1;
  DPSEC(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(z.seg.pin, p);
}

// A1 = 0.2 ft2, A2 = 0.05 ft2: v2 = 4 x 2 = 8 ft/s behind the joint and
// the contraction coefficient 0.5357142 - 0.541428 x 0.25 = 0.4003572 on
// the velocity head behind it, in SI units 800.923 kg/m3 x (2.4384 m/s)^2
// / 2 = 2381.07 Pa = 0.345346 psi: 0.138261 psi (tolerance 2e-6 psi). The
// liquid density does not change, so one pass settles.
TEST_F(DpsecTest, ForwardContraction) {
  r.extra.upstream_flow_area = 0.2;
  z.seg.axid = 0.05;
  int32_t st = 0;
  DPSEC(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(1000.0 - z.seg.pin, 0.138261, 2e-6);
}

// Against the flow the change is added: an expansion seen backwards
// (A1 > A2) uses the velocity in the section, a contraction (A1 < A2) the
// upstream-pipe velocity.
TEST_F(DpsecTest, BackwardMarchAddsTheChange) {
  z.march.ratei = -20.0;
  r.extra.upstream_flow_area = 0.2;
  z.seg.axid = 0.05;
  int32_t st = 0;
  DPSEC(z, s, st);
  EXPECT_EQ(st, 0);
  // First pass with the upstream velocity 2 ft/s, then 8 ft/s of the
  // section: the Borda-Carnot loss of the expansion above, 0.194256 psi.
  EXPECT_NEAR(z.seg.pin - 1000.0, 0.194256, 2e-6);

  r.extra.upstream_flow_area = 0.05;
  z.seg.axid = 0.2;
  z.seg.pin = 1000.0;
  DPSEC(z, s, st);
  EXPECT_NEAR(z.seg.pin - 1000.0, 0.138261, 2e-6);  // the contraction above
}

TEST_F(DpsecTest, LaminarFlowIsSkippedButClearsTheUpstreamArea) {
  r.extra.upstream_flow_area = 0.05;
  z.seg.axid = 0.2;
  z.seg.reynolds = 900.0;
  int32_t st = 0;
  DPSEC(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(z.seg.pin, 1000.0);
  EXPECT_DOUBLE_EQ(r.extra.upstream_flow_area, -1e31);
}

TEST_F(DpsecTest, SkippedWithoutOptionOrUnderSwitches) {
  z.seg.axid = 0.2;
  for (int variant = 0; variant < 4; ++variant) {
    r.extra.upstream_flow_area = 0.05;
    r.section.further.joint_loss = variant == 0 ? 0 : 1;
    set_switch(76, variant == 1);
    set_switch(875, variant == 2);
    z.march.ratei = variant == 3 ? 0.0 : 20.0;  // no direction: no change
    z.seg.pin = 1000.0;
    int32_t st = 0;
    DPSEC(z, s, st);
    EXPECT_EQ(st, 0);
    EXPECT_DOUBLE_EQ(z.seg.pin, 1000.0) << variant;
    EXPECT_DOUBLE_EQ(r.extra.upstream_flow_area, -1e31) << variant;
  }
}

// The printed line goes out only above the minimum reported change.
TEST_F(DpsecTest, ReportLine) {
  const std::string name = ::testing::TempDir() + "dpsec_report.txt";
  zwk::uio::OpenRequest req;
  req.file = name;
  req.status = "REPLACE";
  ASSERT_EQ(zwk::uio::open(41, req), 0);
  pipe_setup_state().io_units[static_cast<int>(PipeUnit::NPRIM)] = 41;
  r.extra.upstream_flow_area = 0.05;
  z.seg.axid = 0.2;
  r.section.further.joint_loss_threshold = 1.0;
  int32_t st = 0;
  DPSEC(z, s, st);  // 0.194 psi: applied, not printed
  EXPECT_LT(z.seg.pin, 1000.0);
  r.section.further.joint_loss_threshold = 0.1;
  r.extra.upstream_flow_area = 0.05;
  z.seg.pin = 1000.0;
  DPSEC(z, s, st);
  zwk::uio::close(41);
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "** SEC Loss     : type = EXPANSION    DP =    -0.194(psi)    **\n");
  std::remove(name.c_str());
}

}  // namespace
