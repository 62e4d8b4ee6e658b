// Classification of one map point with the segment's own correlation set:
// the point's no-slip liquid fraction, not the march's, decides the
// single-phase forcing of the set's options and reaches the Tulsa library.
#include <gtest/gtest.h>

#include <string>

#include "engines/components/pipe/maps/maps.h"
#include "platform/wexla/testing.h"
#include "tests/components/pipe/correlations/flow_fixture.h"

namespace pipe_eng {
namespace {

using zwk::ftext::assign;

// The segment of the flow-step tests; its stream's own fraction is 0.25.
class MapPoint : public testing::FlowStepTest {
 protected:
  void SetUp() override {
    FlowStepTest::SetUp();
    map_state_reset();
    wexla_testing_reset();
  }
  void TearDown() override {
    wexla_testing_reset();
    map_state_reset();
    FlowStepTest::TearDown();
  }
};

// Default band: liquid above 1 - 0.01 x 0.5 = 0.995, gas below 0.5 x 1e-5 =
// 5e-6; the options force multiphase flow by the stream's fraction, "+G"
// below 1e-5, "+L" above 0.99, "+OW" above 0.99 with two liquids (water cut
// strictly between 0.01 and 99.99 %).
//   vsg 100, vsl 5e-5 ft/s: frnl = 5e-5 / 100.00005 = 4.9999975e-7, a gas
//   point; forced, Beggs and Brill maps it at its floor lambda 1e-5 with Fr =
//   100.00005^2 / (32.174 x 0.5) = 621.6 above L1 = 9.77: distributed (8).
//   vsg 0.001, vsl 20 ft/s: frnl = 20 / 20.001 = 0.99995, a liquid point;
//   forced, lambda above 0.4 and Fr = 24.867 above L4 = 0.5 lambda^-6.738 =
//   0.50017: distributed (8).
// The march's fraction 0.25 would force nothing: gas (19) and liquid (18).
TEST_F(MapPoint, OptionsForceByThePointsFraction) {
  struct Row {
    const char* options;
    double water_cut, vsg, vsl;
    int32_t regime;
  } rows[] = {{"+G", 30.0, 100.0, 5e-5, 8},
              {"+L", 30.0, 0.001, 20.0, 8},
              {"+OW", 30.0, 0.001, 20.0, 8},
              {"+OW", 100.0, 0.001, 20.0, 18},  // one liquid: not forced
              {"+L", 30.0, 100.0, 5e-5, 19}};   // the gas point is not "+L"'s
  for (const char* source : {"ZWK", "TULSA"}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(source) + " " + r.options + " at vsg " + std::to_string(r.vsg));
      testing::two_phase_context(z);
      s = testing::two_phase_stream();
      assign(z.corr.source, source);
      if (std::string(source) == "TULSA") {
        assign(z.corr.loss_code, "DR");
        assign(z.corr.holdup_code, "DR");
        assign(z.corr.map_code, "DR");
      }
      assign(z.corr.options, r.options);
      s.water_cut = r.water_cut;
      wexla_testing_reset();
      const double frnl = r.vsl / (r.vsg + r.vsl);
      const int32_t status = classify_map_point(z, s, r.vsg, r.vsl, "", true);
      ASSERT_EQ(status, 0);
      EXPECT_EQ(s.ptfrnl, frnl);
      const bool forced = r.regime == 8;
      if (std::string(source) == "ZWK") {
        EXPECT_EQ(z.corr.regime, r.regime);
      } else {
        // Forced points go to the library with their own fraction; the
        // others take the single-phase path and never call it.
        ASSERT_EQ(wexla_testing_call_count(), forced ? 1 : 0);
        if (forced) EXPECT_EQ(wexla_testing_last_inputs()->no_slip_liquid, frnl);
        else EXPECT_EQ(z.corr.regime, r.regime);
      }
    }
  }
}

}  // namespace
}  // namespace pipe_eng
