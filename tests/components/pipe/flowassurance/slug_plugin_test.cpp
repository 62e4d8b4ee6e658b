// The slug plug-in bridge through the test plug-in, whose output k is
// 1000 k + input k (k by argument place), so every position and the swap of
// the ninth and tenth values show in the record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engines/components/pipe/flowassurance/flow_assurance.h"
#include "engines/components/pipe/flowassurance/slug_state.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/setup_state.h"
#include "platform/kvo/testing.h"
#include "platform/nesfield/nesfield.h"
#include "platform/zwkq/testing.h"

namespace {

using namespace pipe_eng;

class SlugPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    pipe_setup_state_reset();
    slug_state_reset();
    flow_assurance_state_reset();
    zwkq_testing_reset();
    kvo_testing_reset();
    unsetenv("BP_SLUG_RESULT_CODE");
    std::memset(&psr, 0, sizeof psr);
    std::memset(&sec, 0, sizeof sec);
    sec.methods = methods_image();
    sec.methods.slug_plugin = PIPE_TRUE;
    z.ref.psr = &psr;
    z.ref.section = &sec;
    z.conduit.d_conduit = 4.0;
    z.seg.angle_deg = 30.0;
    z.seg.vsg = 7.0;
    z.seg.vsl = 8.0;
    z.corr.regime = 3;
    NSFD_RESET_STREAM(&s);
    s.gas_density = 3.0;
    s.liquid_density = 4.0;
    s.gas_viscosity = 5.0;
    s.liquid_viscosity = 6.0;
  }
  void TearDown() override {
    flow_assurance_state_reset();
    zwkq_testing_reset();
    kvo_testing_reset();
    unsetenv("BP_SLUG_RESULT_CODE");
  }
  PIPE_MAIN_CONTEXT z;
  PIPE_SEGMENT_RESULTS psr;
  PIPE_SECTION sec;
  FLUID_STREAM s;
};

TEST_F(SlugPlugin, EveryPositionAndTheSwap) {
  ASSERT_EQ(zwkq_set_plugin_dir(BP_SLUG_DIR), 0);
  setenv("BP_SLUG_RESULT_CODE", "42", 1);
  int32_t st = 0;
  BP_SLUGI(z, s, st);
  ASSERT_EQ(st, 0);
  // The ninth argument (1000 + diameter) is the record's second value, the
  // tenth (2000 + inclination) its first.
  EXPECT_EQ(psr.slug_plugin[0], 2000.0 + 30.0);
  EXPECT_EQ(psr.slug_plugin[1], 1000.0 + 4.0);
  const double in[8] = {4.0, 30.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
  for (int k = 2; k < 8; ++k) EXPECT_EQ(psr.slug_plugin[k], 1000.0 * (k + 1) + in[k]) << k;
  EXPECT_EQ(psr.slug_plugin[8], 42.0);
  // Loaded once: a second segment calls without loading again.
  BP_SLUGI(z, s, st);
  EXPECT_EQ(zwkq_testing_count("ZWKQ_LOADLIBRARY"), 1);
}

TEST_F(SlugPlugin, OptionOffOrRegimeNotFlaggedLoadsNothing) {
  ASSERT_EQ(zwkq_set_plugin_dir(BP_SLUG_DIR), 0);
  int32_t st = 0;
  sec.methods.slug_plugin = PIPE_FALSE;
  BP_SLUGI(z, s, st);
  sec.methods.slug_plugin = PIPE_TRUE;
  z.corr.regime = 2;  // Annular
  BP_SLUGI(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(zwkq_testing_count("ZWKQ_LOADLIBRARY"), 0);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(psr.slug_plugin[k], PIPE_UNSET_REAL);
  EXPECT_EQ(psr.slug_plugin[8], -17777.0);
}

// A plug-in without its routine (or none at all) gives the loader's status
// on every flagged segment, each of which tries the load again, and leaves
// the values unset.
TEST_F(SlugPlugin, MissingRoutineIsAnErrorTriedOnEachSegment) {
  ASSERT_EQ(zwkq_set_plugin_dir(BP_SLUG_NOROUTINE_DIR), 0);
  for (int i = 0; i < 3; ++i) {
    int32_t st = 0;
    BP_SLUGI(z, s, st);
    EXPECT_EQ(st, ZWKQ_LOAD_NOT_FOUND) << "segment " << i;
  }
  EXPECT_EQ(zwkq_testing_count("ZWKQ_LOADLIBRARY"), 3);
  EXPECT_EQ(zwkq_testing_count("ZWKQ_GETPROCADDRESS"), 3);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(psr.slug_plugin[k], PIPE_UNSET_REAL);
  EXPECT_EQ(psr.slug_plugin[8], -17777.0);
}

// A load that failed does not stop a later one: once the library is there
// the next flagged segment binds and calls it.
TEST_F(SlugPlugin, LoadSucceedsAfterAFailure) {
  int32_t st = 0;
  BP_SLUGI(z, s, st);
  EXPECT_EQ(st, ZWKQ_LOAD_NO_PLUGIN_DIR);
  ASSERT_EQ(zwkq_set_plugin_dir(BP_SLUG_DIR), 0);
  BP_SLUGI(z, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(psr.slug_plugin[1], 1000.0 + 4.0);
}

// A host whose loader reports -1 must not end the march as a physical
// limit would: the bridge's status is positive.
TEST_F(SlugPlugin, HostStatusMinusOneIsNotATermination) {
  ASSERT_EQ(zwkq_set_plugin_dir(BP_SLUG_DIR), 0);
  zwkq_testing_next_load_status(-1);
  int32_t st = 0;
  BP_SLUGI(z, s, st);
  EXPECT_GT(st, 0);
  EXPECT_EQ(psr.slug_plugin[0], PIPE_UNSET_REAL);
}

// The loader on its own: status 0 and one load, nothing once the routine
// is known; the lookup's status when the routine is missing.
TEST_F(SlugPlugin, LoaderLoadsOnceAndReportsAMissingRoutine) {
  ASSERT_EQ(zwkq_set_plugin_dir(BP_SLUG_DIR), 0);
  int32_t st = -5;
  BP_SLUGM_LOAD_DLL(st);
  EXPECT_EQ(st, 0);
  BP_SLUGM_LOAD_DLL(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(zwkq_testing_count("ZWKQ_LOADLIBRARY"), 1);
  // The routine it bound is the one the bridge then calls.
  BP_SLUGI(z, s, st);
  EXPECT_EQ(psr.slug_plugin[1], 1000.0 + 4.0);
  EXPECT_EQ(zwkq_testing_count("ZWKQ_LOADLIBRARY"), 1);

  flow_assurance_state_reset();
  zwkq_testing_reset();
  ASSERT_EQ(zwkq_set_plugin_dir(BP_SLUG_NOROUTINE_DIR), 0);
  BP_SLUGM_LOAD_DLL(st);
  EXPECT_NE(st, 0);
}

}  // namespace
