// pipe-run with a plug-in correlation from the case file: the library is
// loaded from the given path and its routine computes every segment.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace host_test;

std::string flowline_case(const std::string& plugin_block, const char* name = "USER1") {
  return std::string(R"({
  "name": "Plug-in correlation",
  "fluid": {"model": "BLACKOIL", "api": 32.0, "gas_gravity": 0.75, "gor_scf_stb": 400.0,
            "water_cut_percent": 20.0},
  "geometry": {"mode": "elevation", "nodes": [
    {"distance_ft": 0.0, "elevation_ft": 0.0, "ambient_degF": 60.0},
    {"distance_ft": 2000.0, "elevation_ft": 0.0, "ambient_degF": 60.0}]},
  "pipe": {"flow_type": "tubing", "inner_diameter_in": 6.065, "wall_thickness_in": 0.28,
           "roughness_in": 0.0018},
  "heat_transfer": {"u_btu_hr_ft2_F": 0.8},
  "correlations": {"vertical": ")") + name + R"(", "horizontal": ")" + name + R"("},
  "segments": {"minimum": 4, "maximum_length_ft": 500.0},
  "inlet": {"pressure_psia": 800.0, "temperature_degF": 150.0, "rate": 5000.0, "rate_type": "LIQ"})" +
         plugin_block + "\n}\n";
}

class PluginRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = make_temp_dir("pipe-plugin");
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { remove_temp_dir(dir); }
  CaseRun run(const std::string& text) {
    std::ofstream(dir / "case.json") << text;
    return run_case(pipe_run_program(), dir / "case.json", dir / "out", dir / "stdout.txt",
                    dir / "stderr.txt");
  }
  fs::path dir;
};

TEST_F(PluginRunTest, ConstantGradientPlugin) {
  // The routine returns a total gradient of 0.05 psi/ft at holdup 0.4 and
  // regime index 3 ("Slug"). The line is horizontal, so the elevation part
  // is 0 and the friction part is the whole 0.05 psi/ft; over 2000 ft the
  // pressure falls by 0.05 * 2000 = 100 psi. The march adds its own
  // acceleration term (about 1e-7 psi/ft here), hence the tolerances: 1e-5
  // psi/ft on the total gradient, 0.01 psi on the outlet pressure.
  const CaseRun r = run(flowline_case(std::string(R"(,
  "plugin": {"library": ")") + TESTCORR_LIBRARY + R"(", "routine": "const_gradient",
             "link_type": 3, "display_name": "Constant gradient"})"));
  ASSERT_TRUE(r.ran) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err << r.summary;
  const auto out = summary_state(r.summary, "outlet:");
  ASSERT_TRUE(out);
  EXPECT_NEAR(out->pressure, 700.0, 0.01);
  const auto csv = read_csv(dir / "out" / "segments.csv");
  ASSERT_TRUE(csv);
  ASSERT_EQ(csv->rows.size(), 5u);
  auto col = [&](const char* n) {
    for (std::size_t k = 0; k < csv->names.size(); ++k)
      if (csv->names[k] == n) return k;
    return csv->names.size();
  };
  for (const auto& row : csv->rows) {
    EXPECT_NEAR(std::stod(row[col("dpdl_friction_psi_ft")]), 0.05, 1e-9);
    EXPECT_NEAR(std::stod(row[col("dpdl_total_psi_ft")]), 0.05, 1e-5);
    EXPECT_EQ(std::stod(row[col("holdup")]), 0.4);
    EXPECT_EQ(row[col("regime")], "3");
    EXPECT_EQ(row[col("flow_regime")], "Slug");
  }
}

// An outlet pressure met by the search over the inlet pressure marches
// every trial with the plug-in, as the forward march does: the constant
// 0.05 psi/ft over 2000 ft of level line puts the inlet 100 psi above the
// outlet asked for (the march's own acceleration term is about 1e-7 psi/ft,
// hence 0.05 psi on the inlet).
TEST_F(PluginRunTest, OutletPressureSearchMarchesEveryTrialWithThePlugin) {
  std::string text = flowline_case(std::string(R"(,
  "settings": {"enthalpy_option": 1},
  "outlet_pressure_psia": 650.0,
  "plugin": {"library": ")") + TESTCORR_LIBRARY + R"(", "routine": "const_gradient",
             "link_type": 3, "display_name": "Constant gradient"})");
  const CaseRun r = run(text);
  ASSERT_TRUE(r.ran) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err << r.summary;
  const auto in = summary_state(r.summary, "inlet:");
  const auto out = summary_state(r.summary, "outlet:");
  ASSERT_TRUE(in && out) << r.summary;
  EXPECT_NEAR(out->pressure, 650.0, 650.0 * 1e-4);
  EXPECT_NEAR(in->pressure, out->pressure + 100.0, 0.05);
}

TEST_F(PluginRunTest, SlugTrackingCarriesTheSlugFromSegmentToSegment) {
  // The stand-in routine lengthens the previous segment's slug by 1 m; the
  // section starts without a slug, so the five segments show 1 to 5 m. Its
  // friction gradient is 226.21 Pa/m = 226.21 / (6895 * 3.2808) psi/ft.
  const CaseRun r = run(flowline_case(std::string(R"(,
  "plugin": {"library": ")") + SLUGTRACK_LIBRARY + R"(", "routine": "I_KSLART",
             "link_type": 11, "options": "SLUG"})"));
  ASSERT_TRUE(r.ran) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err << r.summary;
  const auto csv = read_csv(dir / "out" / "segments.csv");
  ASSERT_TRUE(csv);
  ASSERT_EQ(csv->rows.size(), 5u);
  ASSERT_EQ(csv->names.back(), "tracked_slug_length_m");
  std::size_t friction = 0;
  for (std::size_t k = 0; k < csv->names.size(); ++k)
    if (csv->names[k] == "dpdl_friction_psi_ft") friction = k;
  for (std::size_t k = 0; k < csv->rows.size(); ++k) {
    EXPECT_NEAR(std::stod(csv->rows[k].back()), k + 1.0, 1e-6) << k;
    // 4-byte reals on the way: 1e-6 relative.
    EXPECT_NEAR(std::stod(csv->rows[k][friction]), 226.21 / (6895.0 * 3.2808), 1e-8);
  }
}

TEST_F(PluginRunTest, BadPluginBlocksAreCaseErrors) {
  struct Case {
    std::string text, field;
  } cases[] = {
      {flowline_case(""), "correlations.vertical"},
      {flowline_case(R"(,
  "plugin": {"library": "libtestcorr.so", "routine": "const_gradient", "link_type": 3})"),
       "plugin.library"},
      {flowline_case(std::string(R"(,
  "plugin": {"library": ")") + TESTCORR_LIBRARY + R"(", "routine": "no_such", "link_type": 3})"),
       "plugin.routine"},
      {flowline_case(std::string(R"(,
  "plugin": {"library": ")") + TESTCORR_LIBRARY + R"(", "routine": "const_gradient", "link_type": 9})"),
       "plugin.link_type"},
      {flowline_case(std::string(R"(,
  "plugin": {"library": ")") + TESTCORR_LIBRARY + R"(", "routine": "const_gradient", "link_type": 3})",
                     "BBR"),
       "plugin"},
  };
  for (const Case& c : cases) {
    const CaseRun r = run(c.text);
    ASSERT_TRUE(r.ran) << r.err;
    EXPECT_EQ(r.exit_code, 2) << c.field;
    EXPECT_NE(r.err.find(c.field), std::string::npos) << c.field << ": " << r.err;
  }
}

}  // namespace
