// The two pieces both marches share: the hand-on of an accepted segment to
// the next one and the ambient temperature of a segment along its section.
#include <string>

#include "engines/components/pipe/marching/march_util.h"
#include "tests/components/pipe/marching/march_records.h"

namespace {

using march_test::MarchTest;
using namespace pipe_eng;
using namespace pipe_eng::march_detail;

class HandOn : public MarchTest {
 protected:
  void SetUp() override {
    MarchTest::SetUp();
    r.attach(z);
    ContextSegment& g = z.seg;
    g.pin = 500.0, g.tin = 150.0, g.hin = 10.0;
    g.pout = 480.0, g.tout = 145.0, g.hout = 9.0;
    g.segmtl = 25.0;
    z.ctl.loop[1] = 100.0;
    z.unp.layer[0] = 0.01;
    z.unp.layer[1] = 0.02;
    for (int k = 0; k < 8; ++k) z.ctl.positions[k] = 10.0 * (k + 1);
    MarchContext& m = z.mch;
    m.vm_in = 1.0, m.vl_in = 2.0, m.vg_in = 3.0;
    m.vm_out = 4.0, m.vl_out = 5.0, m.vg_out = 6.0;
  }
  march_test::Records r;
};

// The outlet becomes the next inlet in every respect; the march mode's end
// of segment adds the segment to the section's marched length (100 + 25 ft).
TEST_F(HandOn, OutletBecomesTheNextInlet) {
  for (bool carry : {false, true}) {
    SetUp();
    hand_on_segment(z, carry);
    const ContextSegment& g = z.seg;
    EXPECT_EQ(g.pin, 480.0) << carry;
    EXPECT_EQ(g.tin, 145.0) << carry;
    EXPECT_EQ(g.hin, 9.0) << carry;
    EXPECT_EQ(g.pout, 480.0) << carry;  // the outlet itself is left alone
    EXPECT_EQ(z.unp.layer[0], 0.02) << carry;
    EXPECT_EQ(z.unp.layer[1], 0.02) << carry;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(z.ctl.positions[k], 10.0 * (k + 5)) << carry << " position " << k;
      EXPECT_EQ(z.ctl.positions[4 + k], 10.0 * (k + 5)) << carry << " position " << k;
    }
    EXPECT_DOUBLE_EQ(z.ctl.loop[1], 125.0) << carry;
  }
}

// The kinetic term's velocities move on only when asked (the segment loop
// under the flash method); the explicit march leaves the inlet ones.
TEST_F(HandOn, VelocitiesOnlyWhenCarried) {
  const struct {
    bool carry;
    double vm, vl, vg;
  } rows[] = {{false, 1.0, 2.0, 3.0}, {true, 4.0, 5.0, 6.0}};
  for (const auto& row : rows) {
    SetUp();
    hand_on_segment(z, row.carry);
    EXPECT_EQ(z.mch.vm_in, row.vm) << row.carry;
    EXPECT_EQ(z.mch.vl_in, row.vl) << row.carry;
    EXPECT_EQ(z.mch.vg_in, row.vg) << row.carry;
    EXPECT_EQ(z.mch.vm_out, 4.0) << row.carry;
  }
}

// A section of 1000 ft from 200 F to 100 F: the segment of 100 ft ending at
// 400 ft from the section start runs from 300 ft (f 0.3: 170 F) to 400 ft (f
// 0.4: 160 F), average 165 F. Before the start and past the end the
// fractions are held to 0 and 1. Without the ambient-per-node flag, under
// switch 172 or for a section of no length, all three are the inlet's 200 F.
TEST_F(HandOn, AmbientAlongTheSection) {
  const struct {
    const char* name;
    bool profile, sw172;
    double length, x_end, dl;
    double in, out;
  } rows[] = {
      {"inside", true, false, 1000.0, 400.0, 100.0, 170.0, 160.0},
      {"first segment", true, false, 1000.0, 100.0, 100.0, 200.0, 190.0},
      {"across the start", true, false, 1000.0, 50.0, 100.0, 200.0, 195.0},
      {"past the end", true, false, 1000.0, 1100.0, 200.0, 110.0, 100.0},
      {"no profile", false, false, 1000.0, 400.0, 100.0, 200.0, 200.0},
      {"switch 172", true, true, 1000.0, 400.0, 100.0, 200.0, 200.0},
      {"no length", true, false, 0.0, 400.0, 100.0, 200.0, 200.0},
  };
  for (const auto& row : rows) {
    SetUp();
    r.section.ambient_start = 200.0;
    r.section.ambient_end = 100.0;
    z.unp.ambient_profile = row.profile ? PIPE_TRUE : PIPE_FALSE;
    set_switch(172, row.sw172);
    z.ctl.start_length = 5000.0;
    z.hx.cumulative_length = 5000.0 + row.x_end;
    segment_ambient(z, row.length, row.dl);
    EXPECT_NEAR(z.mch.ambient_in, row.in, 1e-9) << row.name;
    EXPECT_NEAR(z.mch.ambient_out, row.out, 1e-9) << row.name;
    EXPECT_NEAR(z.hx.t_ambient_avg, 0.5 * (row.in + row.out), 1e-9) << row.name;
  }
}

// Without a section record the current average ambient temperature stands
// for both ends.
TEST_F(HandOn, AmbientWithoutASection) {
  z.ref.section = nullptr;
  z.unp.ambient_profile = PIPE_TRUE;
  z.hx.t_ambient_avg = 80.0;
  z.ctl.start_length = 0.0;
  z.hx.cumulative_length = 400.0;
  segment_ambient(z, 1000.0, 100.0);
  EXPECT_NEAR(z.mch.ambient_in, 80.0, 1e-12);
  EXPECT_NEAR(z.mch.ambient_out, 80.0, 1e-12);
  EXPECT_NEAR(z.hx.t_ambient_avg, 80.0, 1e-12);
}

}  // namespace
