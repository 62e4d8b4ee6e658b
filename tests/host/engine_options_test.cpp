// The engine's options that the sector data record has no field for, set
// from the case file: the methods record (through the engine's sector
// routine and pipe_sector_c_methods), the correlation codes and the
// settings block; and the refusals of bad values (exit 2 naming the key).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class EngineOptions : public host_test::ProgramTest {
 protected:
  EngineOptions() : ProgramTest("pipe-run-options", PIPE_RUN_SOURCE_DIR) {}
  json flowline() {
    std::ifstream in(source_ / "examples" / "flowline.json");
    return json::parse(in);
  }
  host_test::CaseRun run(const json& c, const std::string& name) {
    const fs::path p = dir_ / (name + ".json");
    std::ofstream(p) << c.dump(2);
    return host_test::run_case(program_, p, dir_ / name, dir_ / (name + ".out"),
                               dir_ / (name + ".err"));
  }
  // A column of segments.csv as numbers.
  std::vector<double> column(const std::string& name, const std::string& col) {
    const auto t = host_test::read_csv(dir_ / name / "segments.csv");
    std::vector<double> v;
    if (!t) return v;
    std::size_t k = 0;
    while (k < t->names.size() && t->names[k] != col) ++k;
    for (const auto& r : t->rows)
      if (k < r.size()) v.push_back(std::stod(r[k]));
    return v;
  }
};

// The Minami-Brill holdup and the Mandhane-Gregory-Aziz map, which no name
// selects, given as codes: the engine marches them (its resolved set says
// so) and the holdup differs from the Beggs and Brill one of the name.
TEST_F(EngineOptions, DirectCodesSelectBriminAndTheMgaMap) {
  json c = flowline();
  const auto base = run(c, "bbr");
  ASSERT_EQ(base.exit_code, 0) << base.err;
  c["correlations"]["horizontal_codes"] = {{"holdup", "BRIMIN"}, {"map", "MGA"}};
  const auto r = run(c, "brimin");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.summary.find("horizontal BBR: MGA, BRIMIN, BBR, ZWK"), std::string::npos)
      << r.summary;
  const auto h0 = column("bbr", "holdup"), h1 = column("brimin", "holdup");
  ASSERT_EQ(h0.size(), h1.size());
  ASSERT_FALSE(h0.empty());
  double most = 0.0;
  for (std::size_t k = 0; k < h0.size(); ++k) most = std::max(most, std::fabs(h1[k] - h0[k]));
  EXPECT_GT(most, 1e-3);
}

// Whatever the case sets reaches every quiet trial of an outlet-pressure
// search, not only the printing march: the march at the inlet pressure the
// search found ends at the outlet pressure asked for (the search's relative
// tolerance of 1e-5), which it would miss if the trials had marched the
// name's codes.
TEST_F(EngineOptions, CodesReachEveryTrialOfTheSearch) {
  json c = flowline();
  c["correlations"]["horizontal_codes"] = {{"holdup", "BRIMIN2"}};
  const auto forward = run(c, "forward");
  ASSERT_EQ(forward.exit_code, 0) << forward.err;
  const auto p_out = host_test::summary_state(forward.summary, "outlet:");
  ASSERT_TRUE(p_out);
  // Ask for 100 psi more at the outlet than the given inlet reaches.
  const double goal = p_out->pressure + 100.0;
  c["outlet_pressure_psia"] = goal;
  const auto search = run(c, "search");
  ASSERT_EQ(search.exit_code, 0) << search.err;
  const auto p = column("search", "pressure_psia");
  ASSERT_FALSE(p.empty());
  EXPECT_NEAR(p.back(), goal, 2e-5 * goal) << search.summary;
}

// supp(88), the march's minimum pressure, reaches the engine: the march
// stops in the segment whose end pressure first falls below it.
TEST_F(EngineOptions, SettingsBlockReachesTheEngine) {
  json c = flowline();
  const auto base = run(c, "base");
  ASSERT_EQ(base.exit_code, 0) << base.err;
  const auto p0 = column("base", "pressure_psia");
  ASSERT_GT(p0.size(), 3u);
  // A floor between the pressures at the ends of the second and third rows.
  const double floor = 0.5 * (p0[1] + p0[2]);
  c["engine_settings"] = {{"supp", {{"88", floor}}}};
  const auto r = run(c, "floor");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.summary.find("status: -1"), std::string::npos) << r.summary;
  const auto p1 = column("floor", "pressure_psia");
  ASSERT_EQ(p1.size(), 3u) << r.summary;
  EXPECT_GE(p1[1], floor);
  EXPECT_LT(p1[2], floor);
}

struct Refusal {
  const char* what;
  std::function<void(json&)> edit;
  const char* message;  // the key and a part of what is said
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class OptionRefusals : public EngineOptions, public ::testing::WithParamInterface<Refusal> {};

TEST_P(OptionRefusals, ExitTwoNamingTheKey) {
  json c = flowline();
  GetParam().edit(c);
  const auto r = run(c, "bad");
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OptionRefusals,
    ::testing::Values(
        Refusal{"efficiency above 1", [](json& c) { c["methods"] = {{"pipeline_efficiency", 1.5}}; },
                "methods.pipeline_efficiency: must be above 0 and at most 1"},
        Refusal{"drag factor 0", [](json& c) { c["methods"] = {{"aga_drag_factor", 0.0}}; },
                "methods.aga_drag_factor: must be above 0"},
        Refusal{"unknown single-phase method",
                [](json& c) { c["methods"] = {{"single_phase_method", "FANNING"}}; },
                "methods.single_phase_method: expected one of \"MOODY\""},
        Refusal{"four tolerance groups",
                [](json& c) { c["methods"] = {{"segment_tolerances", json::array({{}, {}, {}, {}})}}; },
                "methods.segment_tolerances: expected a list of 1 to 3"},
        Refusal{"negative tolerance",
                [](json& c) {
                  c["methods"] = {{"segment_tolerances", json::array({{{"absolute", -1.0}}})}};
                },
                "methods.segment_tolerances[0].absolute"},
        Refusal{"unknown slug-length correlation",
                [](json& c) { c["methods"] = {{"slug_size_correlation", "NORRIS"}}; },
                "methods.slug_size_correlation: expected one of"},
        Refusal{"unknown erosion method",
                [](json& c) { c["methods"] = {{"erosion_method", "DNV"}}; },
                "methods.erosion_method: expected one of"},
        Refusal{"pH 15", [](json& c) { c["methods"] = {{"water_ph", 15.0}}; },
                "methods.water_ph: must be from 0 to 14"},
        Refusal{"unknown methods key", [](json& c) { c["methods"] = {{"efficiency", 0.9}}; },
                "methods.efficiency"},
        Refusal{"supp 201", [](json& c) { c["engine_settings"] = {{"supp", {{"201", 1.0}}}}; },
                "engine_settings.supp.201: expected a parameter number from 1 to 200"},
        Refusal{"supp text", [](json& c) { c["engine_settings"] = {{"supp", {{"88", "x"}}}}; },
                "engine_settings.supp.88: expected a number"},
        Refusal{"codes the engine refuses",
                [](json& c) { c["correlations"]["vertical_codes"] = {{"holdup", "ORK"}}; },
                "correlations.vertical_codes: the engine refuses the codes"},
        Refusal{"unknown correlation name lists the names",
                [](json& c) { c["correlations"]["vertical"] = "XYZQ"; },
                "correlations.vertical: \"XYZQ\" is not a correlation name (accepted: ANSARI, "}));

}  // namespace
