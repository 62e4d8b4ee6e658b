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

class CaseKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = host_test::pipe_run_program();
    ASSERT_TRUE(fs::exists(program_)) << program_;
    source_ = host_test::source_dir(PIPE_RUN_SOURCE_DIR);
    dir_ = host_test::make_temp_dir("pipe-run-keys");
    ASSERT_FALSE(dir_.empty()) << "mkdtemp failed";
  }
  void TearDown() override { host_test::remove_temp_dir(dir_); }

  host_test::Spawned spawn(const std::vector<std::string>& args) {
    return host_test::spawn_program(program_, args, dir_ / "stdout.txt", dir_ / "stderr.txt");
  }
  // pipe-run on the case text, into dir_/name.
  host_test::CaseRun run_text(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / (name + ".json");
    std::ofstream(p) << text;
    return host_test::run_case(program_, p, dir_ / name, dir_ / "stdout.txt",
                               dir_ / "stderr.txt");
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

  fs::path program_, source_, dir_;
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

}  // namespace
