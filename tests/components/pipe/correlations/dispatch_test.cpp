// Routing of the built-in dispatch by code, the common steps after each
// table (clamp, tuning, caps, fallback) and the refusals.
#include "engines/components/pipe/correlations/dispatch.h"

#include <cmath>
#include <limits>
#include <string>

#include "engines/components/pipe/correlations/beggs_brill.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/correlations/regime_table.h"
#include "engines/components/pipe/correlations/tuning.h"
#include "engines/zwklib/common/fatal.h"
#include "tests/components/pipe/correlations/corr_fixture.h"
#include "tests/components/pipe/correlations/flow_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;
using zwk::ftext::assign;

std::string text_of(std::string_view field) { return std::string(zwk::ftext::trimmed(field)); }

class DispatchTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    dispatch_state_reset();
    testing::two_phase_context(z);
    s = testing::two_phase_stream();
    CALC_LIMITED_VALUES(z, s, lv);
    assign(z.seg.floreg, "!! unset !!");
    z.corr.regime = -1;
  }
  void codes(const char* loss, const char* holdup, const char* map) {
    assign(z.corr.loss_code, loss);
    assign(z.corr.holdup_code, holdup);
    assign(z.corr.map_code, map);
  }
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s;
  LIMITED_VALUES lv;
  char name[80], name2[80], name3[80];
};

TEST_F(DispatchTest, MapRoutingTable) {
  const std::pair<const char*, MapRoute> rows[] = {
      {"DR", MapRoute::DunsRos},        {"DRX", MapRoute::Unknown},    {"TD", MapRoute::TaitelDukler},
      {"BB", MapRoute::BeggsBrill},     {"BBO", MapRoute::Unknown},    {"TIRAS11", MapRoute::Tira},
      {"USER7", MapRoute::User},        {"GA", MapRoute::Aziz},        {"ORK", MapRoute::Orkiszewski},
      {"NOSLIP", MapRoute::NoSlip},     {"LOCKMAR", MapRoute::LockMar}, {"MB", MapRoute::MukherjeeBrill},
      {"MGA", MapRoute::Mga},           {"", MapRoute::Unknown},       {"bb", MapRoute::Unknown}};
  for (const auto& [code, route] : rows) {
    char c[8];
    assign(c, code);
    EXPECT_EQ(route_map(std::string_view(c, 8)), route) << code;
  }
}

TEST_F(DispatchTest, HoldupRoutingTable) {
  const std::pair<const char*, HoldupRoute> rows[] = {
      {"DR", HoldupRoute::DunsRos},          {"ZWK7", HoldupRoute::Zwk},
      {"DKAGA", HoldupRoute::DuklerAga},     {"EATON", HoldupRoute::Eaton},
      {"BRIMIN", HoldupRoute::Brimin},       {"BRIMIN2", HoldupRoute::Brimin2},
      {"BBO", HoldupRoute::BeggsBrill},      {"BBR", HoldupRoute::BeggsBrill},
      {"BBX", HoldupRoute::BeggsBrill},      {"TIRA", HoldupRoute::Tira},
      {"USER", HoldupRoute::User},           {"GA", HoldupRoute::Aziz},
      {"ORK", HoldupRoute::Orkiszewski},     {"HB", HoldupRoute::HagedornBrown},
      {"HBR", HoldupRoute::HagedornBrown},   {"NOSLIP", HoldupRoute::NoSlip},
      {"LOCKMAR", HoldupRoute::LockMar},     {"MB", HoldupRoute::MukherjeeBrill},
      {"GRAYM", HoldupRoute::Gray},          {"SHIPPEN1", HoldupRoute::Shippen},
      {"SHIPPE", HoldupRoute::Unknown},      {"DKAGAF", HoldupRoute::Unknown}};
  for (const auto& [code, route] : rows) {
    char c[8];
    assign(c, code);
    EXPECT_EQ(route_holdup(std::string_view(c, 8)), route) << code;
  }
}

TEST_F(DispatchTest, LossRoutingTable) {
  const std::pair<const char*, LossRoute> rows[] = {
      {"DR", LossRoute::DunsRos},          {"DKAGAF", LossRoute::DuklerAgaFlanigan},
      {"BBR", LossRoute::BeggsBrill},      {"ZWK2", LossRoute::Zwk},
      {"TIRAS10", LossRoute::Tira},        {"USER", LossRoute::User},
      {"GA", LossRoute::Aziz},             {"ORK", LossRoute::Orkiszewski},
      {"HBO", LossRoute::HagedornBrown},   {"NOSLIP", LossRoute::NoSlip},
      {"LOCKMAR", LossRoute::LockMar},     {"OLIEMANS", LossRoute::Oliemans},
      {"MB", LossRoute::MukherjeeBrill},   {"GRAYO", LossRoute::Gray},
      {"OLIEMAN", LossRoute::Unknown},     {"ORKIS", LossRoute::Unknown}};
  for (const auto& [code, route] : rows) {
    char c[8];
    assign(c, code);
    EXPECT_EQ(route_loss(std::string_view(c, 8)), route) << code;
  }
}

TEST_F(DispatchTest, BeggsBrillThroughTheDispatch) {
  int32_t ierr = -1;
  ZWKFLOW(z, s, lv, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(text_of(zwk::ftext::view(z.seg.floreg)), "B/B INTERMITTENT");
  EXPECT_EQ(z.corr.regime, 7);
  // The same numbers as the correlation routines called directly.
  double hl = 0.0;
  int32_t e2 = 0;
  BBHL(z, "BBO", zwk::ftext::view(z.seg.floreg), z.seg.arad, 0.5, 50.0, 30.0, 3.0, lv, hl, e2);
  EXPECT_EQ(z.seg.hl, hl);
  double re, dpag, dpeg, dpfg, f;
  BBDP(z, "BBO", z.seg.arad, 0.5, 1000.0, 0.0018, 50.0, 5.0, 3.0, lv, 0.015, 2.0, re, hl, dpag, dpeg,
       dpfg, f);
  EXPECT_EQ(z.seg.dpfg, dpfg);
  EXPECT_EQ(z.seg.dpeg, dpeg);
  EXPECT_EQ(z.seg.reynolds, re);
  EXPECT_EQ(z.seg.fric, f);
  EXPECT_EQ(text_of(std::string_view(z.names.vertical[0], 80)), "BEGGS & BRILL");
  EXPECT_EQ(text_of(std::string_view(z.names.vertical[1], 80)), "BEGGS & BRILL (ORIGINAL)");
  EXPECT_EQ(text_of(std::string_view(z.names.vertical[2], 80)), "BEGGS & BRILL (ORIGINAL)");
  EXPECT_EQ(text_of(std::string_view(z.names.horizontal[2], 80)), "");

  assign(z.corr.orientation, "HORIZONTAL");
  codes("BBR", "BBR", "BB");
  ZWKFLOW(z, s, lv, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(text_of(std::string_view(z.names.horizontal[1], 80)), "BEGGS & BRILL (REVISED)");
}

TEST_F(DispatchTest, MethodNamesGoIntoTheSegmentResults) {
  PIPE_SEGMENT_RESULTS psr{};
  z.ref.psr = &psr;
  int32_t ierr = 0;
  ZWKFLOW(z, s, lv, ierr);
  ASSERT_EQ(ierr, 0);
  auto n = [&](int k) { return text_of(std::string_view(psr.sector.method_names[k], 80)); };
  EXPECT_EQ(n(0), "BEGGS & BRILL");             // vertical regime method
  EXPECT_EQ(n(2), "BEGGS & BRILL (ORIGINAL)");  // vertical holdup method
  EXPECT_EQ(n(4), "BEGGS & BRILL (ORIGINAL)");  // vertical pressure-loss method
  EXPECT_EQ(psr.sector.method_names[1][0], '\0');  // horizontal slots untouched
  assign(z.corr.orientation, "HORIZONTAL");
  codes("NOSLIP", "NOSLIP", "NOSLIP");
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_EQ(n(1), "NO-SLIP");
  EXPECT_EQ(n(3), "NO-SLIP");
  EXPECT_EQ(n(5), "NOSLIP");
}

TEST_F(DispatchTest, EachMapTextIsAcceptedByTheBeggsBrillHoldup) {
  // Points in each of the four regions of the map.
  const double points[][2] = {{0.05, 0.95}, {0.2, 1.0}, {1.0, 3.0}, {1.0, 60.0}};
  for (const auto& p : points) {
    z.seg.vsl = p[0];
    z.seg.vsg = p[1];
    CALC_LIMITED_VALUES(z, s, lv);
    int32_t ierr = -1;
    ZWKFLOW(z, s, lv, ierr);
    EXPECT_EQ(ierr, 0) << text_of(zwk::ftext::view(z.seg.floreg));
  }
  EXPECT_TRUE(reports().empty());
}

TEST_F(DispatchTest, NoSlipCorrelation) {
  codes("NOSLIP", "NOSLIP", "NOSLIP");
  int32_t ierr = 0;
  REGIME(z, s, lv, name, ierr);
  EXPECT_EQ(text_of(zwk::ftext::view(z.seg.floreg)), "NO-SLIP");
  HOLDUP(z, s, lv, name2, ierr);
  EXPECT_EQ(z.seg.hl, 0.0);
  DELTAP(z, s, lv, name, name2, name3, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(text_of(zwk::ftext::view(z.seg.floreg)), "GAS");
  EXPECT_EQ(z.corr.regime, 19);
  EXPECT_EQ(z.seg.hl, 0.25);  // the no-slip liquid fraction
  EXPECT_EQ(text_of(std::string_view(name3, 80)), "NOSLIP");
  EXPECT_EQ(z.seg.sp_fric, z.seg.fric);
  // No-slip density 16.25 lb/ft3: elevation 16.25 sin 10 deg / 144.
  EXPECT_NEAR(z.seg.dpeg, 16.25 * std::sin(z.seg.arad) / 144.0, 1e-12);
  EXPECT_EQ(z.seg.dpag, 0.0);
}

TEST_F(DispatchTest, LockhartMartinelliKeepsTheRegimeText) {
  codes("LOCKMAR", "LOCKMAR", "LOCKMAR");
  int32_t ierr = 0;
  ZWKFLOW(z, s, lv, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(text_of(zwk::ftext::view(z.seg.floreg)), "NONE");
  EXPECT_EQ(z.corr.regime, -1);
  EXPECT_EQ(text_of(std::string_view(z.names.vertical[2], 80)), "Lockhart & Martinelli");
}

TEST_F(DispatchTest, UserCodesGoThroughThePluginLayer) {
  // A correlation set whose host stored no routine address: the layer
  // refuses the segment instead of calling through a null address.
  CORRELATION_SET set{};
  set.link_type = 3;
  z.ref.corr_set = &set;
  codes("USER", "USER", "USER");
  int32_t ierr = 0;
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_EQ(ierr, kStatusInputError);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1971));
  z.ref.corr_set = nullptr;
}

TEST_F(DispatchTest, UnknownCodesAreErrors) {
  int32_t ierr = 0;
  codes("BBO", "BBO", "XX");
  REGIME(z, s, lv, name, ierr);
  EXPECT_EQ(ierr, kStatusInputError);
  EXPECT_EQ(z.corr.regime, -1);
  EXPECT_EQ(text_of(zwk::ftext::view(z.seg.floreg)), "!! unset !!");
  auto r = reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_STREQ(r[0].routine, "INTERR");
  EXPECT_NE(std::string(r[0].text).find("Invalid map in routine REGIME:"), std::string::npos);
  EXPECT_NE(std::string(r[0].text).find("XX"), std::string::npos);

  // An unknown holdup code keeps the holdup untouched: no clamp, no second tuning.
  z.seg.hl = 0.5;
  z.corr.hl_tuning = 1.5;
  codes("BBO", "QQ", "BB");
  HOLDUP(z, s, lv, name, ierr);
  EXPECT_EQ(ierr, kStatusInputError);
  EXPECT_EQ(z.seg.hl, 0.5);

  // An unknown pressure-loss code: error; the caller gets no gradients.
  z.seg.dpfg = 0.123;
  codes("QQ", "BBO", "BB");
  DELTAP(z, s, lv, name, name2, name3, ierr);
  EXPECT_EQ(ierr, kStatusInputError);
  EXPECT_EQ(z.seg.dpfg, 0.123);
}

TEST_F(DispatchTest, TiraPressureLossEndsTheJob) {
  codes("TIRAS11", "TIRAS11", "TIRAS11");
  int32_t ierr = 0;
  EXPECT_THROW(DELTAP(z, s, lv, name, name2, name3, ierr), zwk::FatalEnd);
}

TEST_F(DispatchTest, NanHoldupIsAnError) {
  z.seg.vsg = std::numeric_limits<double>::quiet_NaN();
  CALC_LIMITED_VALUES(z, s, lv);
  assign(z.seg.floreg, "B/B INTERMITTENT");
  int32_t ierr = 0;
  HOLDUP(z, s, lv, name, ierr);
  EXPECT_EQ(ierr, kStatusInputError);
  EXPECT_TRUE(reported("TORV_ERR_NB", msg::kResultNotANumber));
}

TEST_F(DispatchTest, HoldupTuning) {
  FLUID_STREAM st = s;
  st.ptfrnl = 0.3;
  double hl = 0.8;
  z.corr.hl_tuning = 1.5;
  TUNEHL(z, st, hl);
  EXPECT_NEAR(hl, 0.88, 1e-15);  // (1.5 - 0.5 x 0.8) x 0.8
  set_switch(807);
  hl = 0.8;
  TUNEHL(z, st, hl);
  EXPECT_EQ(hl, 1.0);  // min(1, 1.2)
  set_switch(807, false);
  // Defaults leave the holdup as it is; the blend weight moves it to lambda.
  z.corr.hl_tuning = 1.0;
  hl = 0.6;
  TUNEHL(z, st, hl);
  EXPECT_EQ(hl, 0.6);
  z.methods.holdup_blend_weight = 0.5;
  TUNEHL(z, st, hl);
  EXPECT_NEAR(hl, 0.45, 1e-15);
  z.methods.holdup_blend_weight = 0.0;
  set_supp(72, 0.4);
  hl = 0.6;
  TUNEHL(z, st, hl);
  EXPECT_EQ(hl, 0.4);
  set_supp(72, 0.0);
  set_supp(73, 1.2);
  hl = 0.6;
  TUNEHL(z, st, hl);
  EXPECT_NEAR(hl, 0.36, 1e-15);
  set_supp(73, 0.0);
  // Factors out of range keep the holdup in [0, 1].
  for (double c : {-3.0, -1.0, 10.0}) {
    for (double h : {0.0, 0.2, 0.7, 1.0}) {
      z.corr.hl_tuning = c;
      hl = h;
      TUNEHL(z, st, hl);
      EXPECT_GE(hl, 0.0);
      EXPECT_LE(hl, 1.0);
    }
  }
  set_switch(807);
  z.corr.hl_tuning = -2.0;
  hl = 0.5;
  TUNEHL(z, st, hl);
  EXPECT_EQ(hl, 0.0);
}

TEST_F(DispatchTest, TuningDoesNotCompoundOverRepeatedCalls) {
  z.corr.hl_tuning = 1.5;
  z.corr.fric_tuning = 2.0;
  int32_t ierr = 0;
  ZWKFLOW(z, s, lv, ierr);
  const double hl1 = z.seg.hl, fg1 = z.seg.dpfg;
  for (int i = 0; i < 3; ++i) ZWKFLOW(z, s, lv, ierr);
  EXPECT_EQ(z.seg.hl, hl1);
  EXPECT_EQ(z.seg.dpfg, fg1);
  z.corr.fric_tuning = 1.0;
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_NEAR(z.seg.dpfg, fg1 / 2.0, 1e-15);
}

TEST_F(DispatchTest, ElevationCapOfSupp125) {
  // Mixture density 16.25 lb/ft3; the Beggs and Brill slip density is larger.
  set_supp(125, 1.0);
  int32_t ierr = 0;
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_NEAR(z.seg.dpeg, 16.25 * std::sin(z.seg.arad) / 144.0, 1e-15);
  // Downhill, a slip elevation gradient more negative than the cap is raised to it.
  testing::two_phase_context(z, -10.0);
  CALC_LIMITED_VALUES(z, s, lv);
  s.noslip_density = 5.0;
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_NEAR(z.seg.dpeg, 5.0 * std::sin(z.seg.arad) / 144.0, 1e-15);
  // One less negative than the cap stays.
  s.noslip_density = 16.25;
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_GT(z.seg.dpeg, 16.25 * std::sin(z.seg.arad) / 144.0);
}

TEST_F(DispatchTest, ElevationOptionsNeverUseAStaleReference) {
  z.seg.ref_grad[2] = 99.0;  // left by an earlier segment
  z.seg.ref_current = PIPE_FALSE;
  set_switch(751);
  int32_t ierr = 0;
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_NEAR(z.seg.dpeg, 16.25 * std::sin(z.seg.arad) / 144.0, 1e-15);
  // A reference of the current flow step is taken as it is.
  z.seg.ref_grad[2] = 0.05;
  z.seg.ref_current = PIPE_TRUE;
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_EQ(z.seg.dpeg, 0.05);
}

TEST_F(DispatchTest, ElevationCapOfSupp126) {
  // |dpeg| above 0.5 dpfg: capped at 0.5 times the reference elevation
  // gradient, here the no-slip value 16.25 sin 10 deg / 144.
  set_supp(126, 0.5);
  int32_t ierr = 0;
  ZWKFLOW(z, s, lv, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(z.seg.dpeg, 0.5 * 16.25 * std::sin(z.seg.arad) / 144.0, 1e-15);
  // A friction gradient large enough keeps the slip value.
  set_supp(126, 1e6);
  ZWKFLOW(z, s, lv, ierr);
  EXPECT_GT(z.seg.dpeg, 16.25 * std::sin(z.seg.arad) / 144.0);
}

TEST_F(DispatchTest, WrongRegimeReport) {
  PIPE_WRONGF("Orkiszewski", "pressure loss", "T/D ANNULAR DISP");
  const auto r = reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_STREQ(r[0].routine, "TORV_ERROR_CASE_ABORT");
  EXPECT_EQ(r[0].number, 1141);
  EXPECT_STREQ(r[0].items.texts[0], "T/D ANNULAR DISP");
  EXPECT_STREQ(r[0].items.texts[1], "Orkiszewski");
  EXPECT_STREQ(r[0].items.texts[2], "pressure loss");
}

TEST_F(DispatchTest, RegimeVocabulary) {
  EXPECT_EQ(REGIME_CODES(-1), "? ");
  EXPECT_EQ(text_of(REGIME_NAMES(-1)), "Undefined");
  EXPECT_EQ(REGIME_CODES(5), "Sg");
  EXPECT_EQ(text_of(REGIME_NAMES(7)), "Intermittent");
  EXPECT_EQ(REGIME_CODES(19), "G ");
  EXPECT_EQ(REGIME_CODES(33), REGIME_CODES(34));
  EXPECT_EQ(REGIME_CODES(4), REGIME_CODES(35));
  EXPECT_EQ(text_of(REGIME_NAMES(34)), "Strat. 3-phase");
  EXPECT_EQ(text_of(REGIME_NAMES(35)), "Bubbly");
  for (int n = -1; n <= 35; ++n) {
    EXPECT_EQ(REGIME_CODES(n).size(), 2u);
    EXPECT_EQ(REGIME_NAMES(n).size(), 30u);
  }
  EXPECT_EQ(REGIME_CODES(36), "? ");
}

}  // namespace
}  // namespace pipe_eng
