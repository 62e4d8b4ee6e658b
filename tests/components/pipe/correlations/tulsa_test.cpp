// The Tulsa model wrapper: the library's inputs, its option flags, the caps
// of the velocity numbers, the regime translation and what a failed call
// leaves behind. The library stand-in records what it was passed.
#include "engines/components/pipe/correlations/tulsa.h"

#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/flow.h"
#include "platform/wexla/testing.h"
#include "tests/components/pipe/correlations/corr_fixture.h"
#include "tests/components/pipe/correlations/flow_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;
using zwk::ftext::assign;

std::string trimmed(std::string_view f) { return std::string(zwk::ftext::trimmed(f)); }

class TulsaTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    wexla_testing_reset();
    testing::two_phase_context(z);
    s = testing::two_phase_stream();
    z.seg.vm = 4.0;
    assign(z.seg.floreg, "!! unset !!");
    code("DR");
  }
  void TearDown() override {
    wexla_testing_reset();
    CorrTest::TearDown();
  }
  void code(const char* c) { assign(z.corr.loss_code, c); }
  void script(const wexla_testing_script& sc) { wexla_testing_set_script(&sc); }
  int32_t run() {
    LIMITED_VALUES lv;
    CALC_LIMITED_VALUES(z, s, lv);
    int32_t ierr = 0;
    TULSA_PIPE(z, s, lv, ierr);
    return ierr;
  }
  const wexla_testing_inputs& in() { return *wexla_testing_last_inputs(); }
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s;
};

TEST_F(TulsaTest, DimensionlessNumbersAndInputs) {
  // rho_L = 50 lb/ft3, sigma = 30 dyn/cm, mu_L = 2 cP, D = 0.5 ft, vsl 1,
  // vsg 3 ft/s: (rho_L/sigma)^0.25 = 1.136219, so
  //   Ngv = 1.938 * 3 * 1.136219 = 6.606
  //   Nlv = 1.938 * 1 * 1.136219 = 2.2020
  //   Nd  = 120.872 * 0.5 * sqrt(50/30) = 78.0216
  //   Nl  = 0.15726 * 2 * (1/(50 * 30^3))^0.25 = 0.31452 / 34.0866 = 0.0092271
  // (hand values to 5 digits; 1e-4 relative covers their rounding).
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(in().n_gv, 6.6061, 1e-4 * 6.6061);
  EXPECT_NEAR(in().n_lv, 2.2020, 1e-4 * 2.2020);
  EXPECT_NEAR(in().n_d, 78.0216, 1e-4 * 78.0216);
  EXPECT_NEAR(in().n_l, 0.0092271, 1e-4 * 0.0092271);
  EXPECT_DOUBLE_EQ(in().water_fraction, 0.30);
  EXPECT_DOUBLE_EQ(in().rel_roughness, 0.0018 / 6.0);
  EXPECT_DOUBLE_EQ(in().diameter, 0.5);
  EXPECT_DOUBLE_EQ(in().pressure, 1000.0);
  EXPECT_DOUBLE_EQ(in().v_mix, 4.0);
  EXPECT_STREQ(in().loss_code, "DR      ");
  // Without a surface tension the four numbers are 0.
  s.ptstnl = 0.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(in().n_gv + in().n_lv + in().n_d + in().n_l, 0.0);
}

TEST_F(TulsaTest, OptionFlagsByCodeAndWholeOptionText) {
  struct Case {
    const char *code, *option;
    int palmer, triggia, eaton, revised, griffith;
    bool slug;
  } cases[] = {
      {"ORK", "", 1, 1, 1, 0, 1, true},           {"ORK", "-triggia", 1, 0, 1, 0, 1, true},
      {"GA", "NOSLUG", 1, 1, 1, 0, 1, false},     {"GA", "-SLUG", 1, 1, 1, 0, 1, false},
      {"BBO", "", 0, 1, 1, 0, 1, true},           {"BBO", "+PALMER", 1, 1, 1, 0, 1, true},
      {"BBR", "-PALMER", 0, 1, 1, 0, 1, true},    {"BBR", "-PALMER +X", 1, 1, 1, 0, 1, true},
      {"DUKLER", "-EATON", 1, 1, 0, 0, 1, true},  {"HBO", "", 1, 1, 1, 0, 0, true},
      {"HBO", "GRIFFITH", 1, 1, 1, 0, 1, true},   {"HBR", "", 1, 1, 1, 1, 1, true},
      {"HBR", "-GRIFFITH", 1, 1, 1, 1, 0, true},  {"MB", "-PALMER", 1, 1, 1, 0, 1, true},
  };
  for (const Case& c : cases) {
    code(c.code);
    assign(z.corr.options, c.option);
    ASSERT_EQ(run(), 0) << c.code;
    const auto& i = in();
    EXPECT_EQ(i.palmer, c.palmer) << c.code << " " << c.option;
    EXPECT_EQ(i.triggia, c.triggia) << c.code << " " << c.option;
    EXPECT_EQ(i.eaton, c.eaton) << c.code << " " << c.option;
    EXPECT_EQ(i.revised_hb, c.revised) << c.code << " " << c.option;
    EXPECT_EQ(i.griffith, c.griffith) << c.code << " " << c.option;
    EXPECT_EQ((i.slug_flag & 1) != 0, c.slug) << c.code << " " << c.option;
  }
  // "BBO" passes no roughness.
  code("BBO");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(in().rel_roughness, 0.0);
}

TEST_F(TulsaTest, RegimeTableOfEveryCode) {
  struct Row {
    const char* code;
    std::vector<std::pair<const char*, int>> k;  // k = 1, 2, ...
    const char* outside;
  };
  const Row rows[] = {
      {"ORK", {{"ORK LIQUID", 18}, {"ORK GAS", 19}, {"ORK BUBBLE", 4}, {"ORK SLUG", 3},
               {"ORK MIST", 17}, {"ORK TRANSITION", 6}}, "ORK ERROR"},
      {"DRTD", {{"DR LIQUID", 18}, {"DR GAS", 19}, {"DR BUBBLE", 4}, {"DR SLUG", 3},
                {"DR MIST", 17}, {"DR TRANSITION", 6}}, "DR ERROR"},
      {"GA", {{"GA LIQUID", 18}, {"GA GAS", 19}, {"GA BUBBLE", 4}, {"GA SLUG", 3},
              {"GA MIST", 17}, {"GA TRANSITION", 6}}, "GA ERROR"},
      {"BBR", {{"BB LIQUID", 18}, {"BB GAS", 19}, {"BB DISTRIBUTED", 8}, {"BB INTERMITTENT", 7},
               {"BB SEGREGATED", 5}, {"BB TRANSITION", 6}}, "BB ERROR"},
      {"DUKLER", {{"DUKLER LIQUID", 18}, {"DUKLER GAS", 19}, {"DUKLER 2-PHASE", 22}},
       "DUKLER ERROR"},
      {"HBO", {{"HB LIQUID", 18}, {"HB GAS", 19}, {"HB BUBBLE", 4}, {"HB SLUG", 3}}, "HB ERROR"},
      {"MB", {{"MB LIQUID", 18}, {"MB GAS", 19}, {"MB BUBBLE", 4}, {"MB SLUG", 3},
              {"MB MIST", 17}, {"MB STRATIFIED", 1}}, "MB ERROR"},
      {"POTCAR", {{"POTCAR LIQUID", 18}, {"POTCAR GAS", 19}, {"POTCAR 2-PHASE", 22}},
       "POTCAR ERROR"},
      {"BAXTHO", {{"BAXTHO LIQUID", 18}, {"BAXTHO GAS", 19}, {"BAXTHO 2-PHASE", 22}},
       "BAXTHO ERROR"},
      {"FANBR", {{"FANBR LIQUID", 18}, {"FANBR GAS", 19}, {"FANBR 2-PHASE", 22}}, "FANBR ERROR"},
      {"ANSARI", {{"ANSARI ERROR", -1}, {"ANSARI LIQUID", 18}, {"ANSARI GAS", 19},
                  {"ANSARI BUBBLY", 4}, {"ANSARI SLUG", 3}, {"ANSARI DISP BUB", 15},
                  {"ANSARI ANNULAR", 2}}, "ANSARI ERROR"},
      {"XIAO", {{"XIAO NOT AVAIL", -1}, {"XIAO LIQUID", 18}, {"XIAO GAS", 19},
                {"XIAO STRATSMOOTH", 9}, {"XIAO STRAT WAVY", 10}, {"XIAO ANNULAR", 2},
                {"XIAO INTERMITT", 7}, {"XIAO DISP BUB", 15}}, "XIAO ERROR"},
  };
  for (const Row& r : rows) {
    const int n = static_cast<int>(r.k.size());
    for (int k = 0; k <= n + 1; ++k) {
      const TulsaRegime t = tulsa_regime(r.code, k, false, "    ");
      ASSERT_TRUE(t.matched) << r.code;
      if (k >= 1 && k <= n) {
        EXPECT_EQ(t.text, r.k[k - 1].first) << r.code << " k=" << k;
        EXPECT_EQ(t.number, r.k[k - 1].second) << r.code << " k=" << k;
      } else {
        EXPECT_EQ(t.text, r.outside) << r.code << " k=" << k;
        EXPECT_EQ(t.number, -1) << r.code << " k=" << k;
      }
    }
  }
  // Non-convergence replaces the text of "DR", "MB" and "ORK" only.
  EXPECT_EQ(tulsa_regime("ORK", 4, true, "").text, "ORK UNCONVERGED!");
  EXPECT_EQ(tulsa_regime("ORK", 4, true, "").number, 3);
  EXPECT_EQ(tulsa_regime("MB", 6, true, "").text, "MB UNCONVERGED!");
  EXPECT_EQ(tulsa_regime("DR", 1, true, "").text, "DR UNCONVERGED!");
  EXPECT_EQ(tulsa_regime("GA", 1, true, "").text, "GA LIQUID");
  // "ZHANG" goes by its word.
  const std::pair<const char*, std::pair<const char*, int>> zhang[] = {
      {"N-A ", {"ZHANG not avail", -1}}, {"LIQ ", {"ZHANG liquid", 18}},
      {"GAS ", {"ZHANG gas", 19}},       {"STR ", {"ZHANG stratified", 1}},
      {"ANN ", {"ZHANG annular", 2}},    {"D-B ", {"ZHANG dispersed bubble", 15}},
      {"BUB ", {"ZHANG bubbly", 35}},    {"INT ", {"ZHANG intermittent", 7}},
      {"XYZ ", {"ZHANG error", -1}}};
  for (const auto& [word, expect] : zhang) {
    const TulsaRegime t = tulsa_regime("ZHANG", 3, false, word);
    EXPECT_EQ(t.text, expect.first) << word;
    EXPECT_EQ(t.number, expect.second) << word;
  }
  EXPECT_FALSE(tulsa_regime("NOSUCH", 1, false, "").matched);
}

TEST_F(TulsaTest, RegimeAndMethodNamesOfACall) {
  code("ORK");
  {
    wexla_testing_script sc{};
    sc.use_regime = 1;
    sc.regime_index = 4;
    sc.use_not_converged = 1;
    sc.not_converged = 1;
    script(sc);
  }
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(trimmed(zwk::ftext::view(z.seg.floreg)), "ORK UNCONVERGED!");
  EXPECT_EQ(z.corr.regime, 3);
  for (const auto& n : z.names.vertical) EXPECT_EQ(trimmed(std::string_view(n, 80)), "Orkiszewski");
  code("HBR");
  assign(z.corr.orientation, "HORIZONTAL");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(trimmed(std::string_view(z.names.horizontal[2], 80)), "Hagedorn & Brown Revised");
}

TEST_F(TulsaTest, VelocityNumberCapsExceptForZhang) {
  // Nlv = 150: vsl = 150 / (1.938 * 1.136219) = 68.12 ft/s.
  z.seg.vsl = 150.0 / (1.938 * std::pow(50.0 / 30.0, 0.25));
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1921));
  EXPECT_EQ(in().n_lv, 100.0);
  const auto r = reports();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back().items.n_reals, 3);
  EXPECT_EQ(r.back().items.reals[0], s.liquid_rate);
  EXPECT_NEAR(r.back().items.reals[1], 150.0, 1e-9);
  kvo_testing_reset();
  code("ZHANG");
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(in().n_lv, 150.0, 1e-9);
  EXPECT_FALSE(reported("TORV_ERR_NB", 1921));
  // The gas number above 1000: message 1922.
  code("DR");
  z.seg.vsl = 1.0;
  z.seg.vsg = 1001.0 / (1.938 * std::pow(50.0 / 30.0, 0.25));
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1922));
  EXPECT_EQ(in().n_gv, 1000.0);
}

TEST_F(TulsaTest, XiaoMixtureVelocityFloor) {
  code("XIAO");
  z.seg.vm = 0.001;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(in().v_mix, 0.02);
  set_switch(485);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(in().v_mix, 0.001);
}

TEST_F(TulsaTest, HoldupClampAndReynoldsNumber) {
  {
    wexla_testing_script sc{};
    sc.use_holdup = 1;
    sc.holdup = 1.05;
    script(sc);
  }
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z.seg.hl, 1.0);
  set_switch(538);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z.seg.hl, 1.05);
  // hl 0.3: rho_s = 50*0.3 + 5*0.7 = 18.5, mu_s = 2*0.3 + 0.015*0.7 = 0.6105,
  // Re = 1488 * 18.5 * (1 + 3) * 0.5 / 0.6105 = 90181.818...
  {
    wexla_testing_script sc{};
    sc.use_holdup = 1;
    sc.holdup = 0.3;
    script(sc);
  }
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z.seg.reynolds, 1488.0 * 18.5 * 4.0 * 0.5 / 0.6105, 1e-9 * 9e4);
}

TEST_F(TulsaTest, LibraryErrorsLeaveNothingBehind) {
  {
    wexla_testing_script sc{};
    sc.use_status = 1;
    sc.status = 2;
    script(sc);
  }
  z.names.vertical[0][0] = 'X';
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(reported("II_WARN_NMB", 0));
  const auto r = reports();
  EXPECT_EQ(std::string(r.back().text).substr(0, 44), "Tulsa code returned errors - check TULSA.ERR");
  EXPECT_EQ(trimmed(zwk::ftext::view(z.seg.floreg)), "!! unset !!");
  EXPECT_EQ(z.seg.dpfg, kUnset);
  EXPECT_EQ(z.seg.dpeg, kUnset);
  EXPECT_EQ(z.seg.dpag, kUnset);
  EXPECT_EQ(z.names.vertical[0][0], 'X');
}

TEST_F(TulsaTest, WarningsAreReportedForZhangOnly) {
  {
    wexla_testing_script sc{};
    sc.use_status = 1;
    sc.status = -1;
    script(sc);
  }
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(reported("II_WARN_NMB", 0));
  code("ZHANG");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(reported("II_WARN_NMB", 0));
}

TEST_F(TulsaTest, FlowStepRoutesTulsaSourceAndCodes) {
  int32_t ierr = 0;
  assign(z.corr.source, "TULSA");
  code("BB");
  FLOW(z, s, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(wexla_testing_call_count(), 1);
  assign(z.corr.source, "ZWK");
  for (const char* c : {"XIAO", "ZHANG"}) {
    code(c);
    FLOW(z, s, ierr);
    EXPECT_EQ(ierr, 0) << c;
  }
  EXPECT_EQ(wexla_testing_call_count(), 3);
}

}  // namespace
}  // namespace pipe_eng
