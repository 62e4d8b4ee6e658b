// What must hold for every pipeline correlation code through the built-in
// dispatch: the combination passes the keyword check, and over a grid of
// rates and inclinations every segment gets a holdup in [0, 1], finite
// gradients and a regime number of the vocabulary.
#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/dispatch.h"
#include "engines/components/pipe/correlations/fcval.h"
#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/correlations/taitel_dukler.h"
#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/correlations/flow_fixture.h"
#include "tests/components/pipe/correlations/root_state_fixture.h"

namespace pipe_eng {
namespace {

using zwk::ftext::assign;

class PipelineCodesTest : public testing::RootStateTest {
 protected:
  void SetUp() override {
    RootStateTest::SetUp();
    dispatch_state_reset();
    s = testing::two_phase_stream();
  }
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s;
};

TEST_F(PipelineCodesTest, EveryCodeGivesAPhysicalSegment) {
  struct Combo {
    const char *loss, *holdup, *map;
  } combos[] = {{"DKAGAF", "DKAGA", "BB"},     {"DKAGAF", "EATON", "MGA"},
                {"MB", "MB", "MB"},            {"OLIEMANS", "BRIMIN", "TD"},
                {"OLIEMANS", "BRIMIN2", "MGA"}, {"ZWK1", "ZWK1", "TD"},
                {"ZWK2", "ZWK2", "MGA"},       {"ZWK1", "SHIPPEN", "BB"},
                {"BBO", "BBO", "TD"},          {"ZWK1", "BBO", "BB"},
                {"ZWK2", "EATON", "TD"},       {"DKAGAF", "SHIPPEN", "TD"}};
  for (const auto& c : combos) {
    ASSERT_EQ(fcval(c.loss, c.holdup, c.map, "ZWK", "test"), 0) << c.loss << c.holdup << c.map;
    for (double angle : {-5.0, 0.0, 3.0, 30.0})
      for (double vsl : {0.01, 0.3, 3.0})
        for (double vsg : {0.5, 5.0, 50.0}) {
          testing::two_phase_context(z, angle);
          assign(z.corr.loss_code, c.loss);
          assign(z.corr.holdup_code, c.holdup);
          assign(z.corr.map_code, c.map);
          z.seg.vsl = vsl;
          z.seg.vsg = vsg;
          LIMITED_VALUES lv;
          CALC_LIMITED_VALUES(z, s, lv);
          int32_t ierr = -1;
          ZWKFLOW(z, s, lv, ierr);
          const std::string where = std::string(c.loss) + "/" + c.holdup + "/" + c.map + " at " +
                                    std::to_string(angle) + " deg, vsl " + std::to_string(vsl) +
                                    ", vsg " + std::to_string(vsg);
          ASSERT_EQ(ierr, 0) << where;
          EXPECT_GE(z.seg.hl, 0.0) << where;
          EXPECT_LE(z.seg.hl, 1.0) << where;
          EXPECT_TRUE(std::isfinite(z.seg.dpfg) && std::isfinite(z.seg.dpeg) &&
                      std::isfinite(z.seg.dpag))
              << where;
          EXPECT_GE(z.seg.dpfg, 0.0) << where;
          EXPECT_GE(z.corr.regime, -1) << where;
          EXPECT_LE(z.corr.regime, 35) << where;
          EXPECT_GT(z.seg.reynolds, 0.0) << where;
        }
  }
  EXPECT_TRUE(reports().empty());
}

TEST_F(PipelineCodesTest, UnclassifiableFluidStopsTheSegment) {
  // A gas as viscous as nothing: the Taitel-Dukler map refuses it and the
  // dispatch hands back the error instead of a regime.
  testing::two_phase_context(z, 0.0);
  assign(z.corr.map_code, "TD");
  LIMITED_VALUES lv;
  CALC_LIMITED_VALUES(z, s, lv);
  lv.v[8] = 0.0;  // gas viscosity
  int32_t ierr = 0;
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_NE(ierr, 0);
  EXPECT_EQ(z.corr.regime, -1);
}

}  // namespace
}  // namespace pipe_eng
