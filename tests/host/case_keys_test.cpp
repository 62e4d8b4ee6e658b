// pipe-run as a user of the engine drives it: the heat-transfer columns of
// segments.csv, the case-file keys that reach the fields a host fills, and
// the usage text.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/host_test_support.h"

#ifndef PIPE_RUN_SOURCE_DIR
#define PIPE_RUN_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
using host_test::slurp;

class CaseKeys : public host_test::ProgramTest {
 protected:
  CaseKeys() : ProgramTest("pipe-run-keys", PIPE_RUN_SOURCE_DIR) {}

  host_test::Spawned spawn(const std::vector<std::string>& args) {
    return host_test::spawn_program(program_, args, dir_ / "stdout.txt", dir_ / "stderr.txt");
  }
  // pipe-run on the case text, into dir_/name.
  host_test::CaseRun run_text(const std::string& name, const std::string& text) {
    return ProgramTest::run_text(name, text, dir_ / "stdout.txt", dir_ / "stderr.txt");
  }
  std::string example(const std::string& name) {
    return slurp(source_ / "examples" / (name + ".json"));
  }
  static std::string replace(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  }
  // The values of one column of segments.csv under dir_/name.
  std::vector<double> column(const std::string& name, const std::string& col) {
    std::vector<double> v;
    const auto t = host_test::read_csv(dir_ / name / "segments.csv");
    if (!t) return v;
    std::size_t k = 0;
    while (k < t->names.size() && t->names[k] != col) ++k;
    EXPECT_LT(k, t->names.size()) << col;
    if (k >= t->names.size()) return v;
    for (const auto& row : t->rows) v.push_back(k < row.size() ? std::stod(row[k]) : NAN);
    return v;
  }
};

// The flowline's coefficient comes from the detailed data: every segment
// reports its U, its inside film and its ambient film, and U, being the
// series sum of the chain, stays below each film.
TEST_F(CaseKeys, SegmentsCsvCarriesTheHeatTransferCoefficients) {
  const host_test::CaseRun r = run_text("flowline", example("flowline"));
  ASSERT_EQ(r.exit_code, 0) << r.summary << r.err;
  const std::vector<double> u = column("flowline", "u_btu_hr_ft2_F");
  const std::vector<double> film = column("flowline", "film_btu_hr_ft2_F");
  const std::vector<double> ambient = column("flowline", "ambient_film_btu_hr_ft2_F");
  ASSERT_FALSE(u.empty());
  ASSERT_EQ(film.size(), u.size());
  ASSERT_EQ(ambient.size(), u.size());
  for (std::size_t k = 0; k < u.size(); ++k) {
    EXPECT_GT(u[k], 0.0) << k;
    EXPECT_LT(u[k], film[k]) << k;
    EXPECT_LT(u[k], ambient[k]) << k;
  }
}

// A survey that repeats a node (a station surveyed twice) is no error: the
// section between the two is of no length and the march crosses it (a
// section of 0.001 ft marched as 0.002 ft), so the well ends where it ends
// without the repeated node, within the 0.1 psi test of a segment.
TEST_F(CaseKeys, RepeatedSurveyNodeIsMarchedAcross) {
  const std::string well = example("oil_well");
  const host_test::CaseRun plain = run_text("plain", well);
  ASSERT_EQ(plain.exit_code, 0) << plain.summary << plain.err;
  const std::string node = "{\"md_ft\": 4000.0, \"tvd_ft\": 4000.0, \"ambient_degF\": 140.0},";
  const host_test::CaseRun twice = run_text("twice", replace(well, node, node + "\n" + node));
  ASSERT_EQ(twice.exit_code, 0) << twice.summary << twice.err;
  const auto a = host_test::summary_state(plain.summary, "outlet:");
  const auto b = host_test::summary_state(twice.summary, "outlet:");
  ASSERT_TRUE(a && b) << twice.summary;
  EXPECT_NEAR(b->pressure, a->pressure, 0.5);
  EXPECT_NE(twice.summary.find("status: 0"), std::string::npos) << twice.summary;
}

// The keys of the heat-transfer record reach the engine: the air's
// conductivity raises the ambient film (free and forced parts both grow
// with it), another model year moves the outlet temperature of the buried
// flowline, another inside-film method changes the inside film.
TEST_F(CaseKeys, HeatTransferRecordKeysReachTheEngine) {
  const std::string flowline = example("flowline");
  const std::string medium = "\"ambient_medium\": \"air\",";
  const host_test::CaseRun base = run_text("base", flowline);
  ASSERT_EQ(base.exit_code, 0) << base.summary << base.err;
  const host_test::CaseRun air = run_text(
      "air", replace(flowline, medium, medium + " \"air\": {\"conductivity_btu_hr_ft_F\": 0.028},"));
  ASSERT_EQ(air.exit_code, 0) << air.summary << air.err;
  const std::vector<double> h0 = column("base", "ambient_film_btu_hr_ft2_F");
  const std::vector<double> h1 = column("air", "ambient_film_btu_hr_ft2_F");
  ASSERT_EQ(h0.size(), h1.size());
  ASSERT_FALSE(h0.empty());
  for (std::size_t k = 0; k < h0.size(); ++k) EXPECT_GT(h1[k], 1.2 * h0[k]) << k;

  const host_test::CaseRun year =
      run_text("year", replace(flowline, medium, medium + " \"model_year\": 1983,"));
  ASSERT_EQ(year.exit_code, 0) << year.summary << year.err;
  const auto t0 = host_test::summary_state(base.summary, "outlet:");
  const auto t1 = host_test::summary_state(year.summary, "outlet:");
  ASSERT_TRUE(t0 && t1);
  EXPECT_GT(std::fabs(t1->temperature - t0->temperature), 0.01);

  const host_test::CaseRun film =
      run_text("film", replace(flowline, medium, medium + " \"film_method\": 1, "
                                                          "\"film_method_two_phase\": 1,"));
  ASSERT_EQ(film.exit_code, 0) << film.summary << film.err;
  const std::vector<double> f0 = column("base", "film_btu_hr_ft2_F");
  const std::vector<double> f1 = column("film", "film_btu_hr_ft2_F");
  ASSERT_EQ(f0.size(), f1.size());
  ASSERT_FALSE(f0.empty());
  EXPECT_NE(f0.front(), f1.front());
}

// Each set of the correlations takes its own tuning factors: a holdup factor
// on the vertical set changes the vertical well, one on the horizontal set
// does not.
TEST_F(CaseKeys, EachCorrelationSetTakesItsOwnTuning) {
  const std::string well = example("oil_well");
  const std::string corr = "\"correlations\": {\"vertical\": \"BBR\", \"horizontal\": \"BBR\"";
  const host_test::CaseRun base = run_text("base", well);
  const host_test::CaseRun v =
      run_text("v", replace(well, corr, corr + ", \"vertical_holdup_tuning\": 1.2"));
  const host_test::CaseRun h =
      run_text("h", replace(well, corr, corr + ", \"horizontal_holdup_tuning\": 1.2"));
  ASSERT_EQ(base.exit_code, 0) << base.err;
  ASSERT_EQ(v.exit_code, 0) << v.err;
  ASSERT_EQ(h.exit_code, 0) << h.err;
  const auto p0 = host_test::summary_state(base.summary, "outlet:");
  const auto pv = host_test::summary_state(v.summary, "outlet:");
  const auto ph = host_test::summary_state(h.summary, "outlet:");
  ASSERT_TRUE(p0 && pv && ph);
  EXPECT_GT(std::fabs(pv->pressure - p0->pressure), 1.0);
  EXPECT_DOUBLE_EQ(ph->pressure, p0->pressure);
}

// A shut-in well (rate 0) runs: its column stands.
TEST_F(CaseKeys, ShutInWellRuns) {
  const host_test::CaseRun r = run_text(
      "shut_in", replace(example("oil_well"), "\"rate\": 1500.0", "\"rate\": 0.0"));
  ASSERT_EQ(r.exit_code, 0) << r.summary << r.err;
  EXPECT_NE(r.summary.find("status: 0"), std::string::npos) << r.summary;
  const auto out = host_test::summary_state(r.summary, "outlet:");
  ASSERT_TRUE(out);
  EXPECT_LT(out->pressure, 3000.0);
  EXPECT_GT(out->pressure, 0.0);
}

// Bad values of the new keys are refused with the field named, exit 2; a
// CONST fluid without a gas density (and not an ideal gas) names it.
TEST_F(CaseKeys, BadValuesNameTheirField) {
  const std::string flowline = example("flowline");
  const std::string medium = "\"ambient_medium\": \"air\",";
  struct Case {
    std::string text;
    const char* field;
  };
  const std::string const_fluid =
      "\"fluid\": {\"model\": \"CONST\", \"oil_density_lb_ft3\": 50.0, "
      "\"oil_viscosity_cp\": 2.0, \"gor_scf_stb\": 0.0, \"water_cut_percent\": 0.0},\n"
      "  \"geometry\"";
  const std::vector<Case> cases = {
      {replace(flowline, medium, medium + " \"model_year\": 1999,"),
       "heat_transfer.detailed.model_year: expected 1983, 2000 or 2009"},
      {replace(flowline, medium, medium + " \"film_method\": 8,"),
       "heat_transfer.detailed.film_method: expected 0 to 7, 101 to 122 or 201 to 215"},
      {replace(flowline, medium, medium + " \"water\": {\"density_lb_ft3\": -1.0},"),
       "heat_transfer.detailed.water.density_lb_ft3: must be above 0"},
      {replace(flowline, medium, medium + " \"burial_reference\": \"MIDDLE\","),
       "heat_transfer.detailed.burial_reference: expected"},
      {replace(flowline, medium, medium + " \"use_burial_depth\": 1,"),
       "heat_transfer.detailed.use_burial_depth: expected true or false"},
      {replace(example("oil_well"), "\"water_gravity\": 1.05",
               "\"water_gravity\": 1.05, \"oil_water_tension_dyn_cm\": 0.0"),
       "fluid.oil_water_tension_dyn_cm: must be above 0"},
      {replace(example("oil_well"), "\"rate\": 1500.0", "\"rate\": -1.0"),
       "inlet.rate: must not be negative"},
  };
  for (const Case& c : cases) {
    const host_test::CaseRun r = run_text("bad", c.text);
    EXPECT_EQ(r.exit_code, 2) << c.field << "\n" << r.err;
    EXPECT_NE(r.err.find(c.field), std::string::npos) << c.field << ": " << r.err;
  }
  const std::string well = example("oil_well");
  const std::size_t from = well.find("\"fluid\"");
  const std::size_t to = well.find("\"geometry\"");
  ASSERT_NE(from, std::string::npos);
  std::string text = well;
  text.replace(from, to + std::string("\"geometry\"").size() - from, const_fluid);
  const host_test::CaseRun r = run_text("const", text);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_NE(r.err.find("fluid.gas_density_lb_ft3: missing"), std::string::npos) << r.err;
  // With the density the same fluid runs, and takes its surface tensions.
  text.replace(text.find("\"gor_scf_stb\""), 0,
               "\"gas_density_lb_ft3\": 5.0, \"oil_gas_tension_dyn_cm\": 25.0, ");
  const host_test::CaseRun ok = run_text("const_ok", text);
  EXPECT_EQ(ok.exit_code, 0) << ok.summary << ok.err;
}

// --help prints the usage on the standard output and exits 0.
TEST_F(CaseKeys, HelpPrintsTheUsage) {
  for (const char* flag : {"--help", "-h"}) {
    const host_test::Spawned s = spawn({flag});
    ASSERT_TRUE(s.ran) << s.error;
    EXPECT_EQ(s.exit_code, 0) << flag;
    EXPECT_NE(slurp(dir_ / "stdout.txt").find("usage: pipe-run CASE.json"), std::string::npos);
  }
}

}  // namespace
