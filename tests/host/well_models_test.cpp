// The bundled well-model cases through pipe-run: the Cullender-Smith gas
// well against the engine's own segment march of the same well, and the
// horizontal oil well with its completion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;

class WellModels : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = host_test::pipe_run_program();
    ASSERT_TRUE(fs::exists(program_)) << "pipe-run is not built: " << program_;
    source_ = host_test::source_dir(fs::path(__FILE__).parent_path().parent_path().parent_path());
    dir_ = host_test::make_temp_dir("pipe-well-models");
    ASSERT_FALSE(dir_.empty()) << "mkdtemp failed";
  }
  void TearDown() override { host_test::remove_temp_dir(dir_); }
  host_test::CaseRun run(const fs::path& case_file, const std::string& out) {
    return host_test::run_case(program_, case_file, dir_ / out, dir_ / (out + ".stdout"),
                               dir_ / (out + ".stderr"));
  }
  // A copy of an example with one text replaced by another.
  fs::path variant(const std::string& example, const std::string& from, const std::string& to,
                   const std::string& name) {
    std::string text = host_test::slurp(source_ / "examples" / example);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p;
  }
  fs::path program_, source_, dir_;
};

// The dry gas well (1e7 scf/stb, so the no-slip march carries practically
// gas alone) by the Cullender-Smith method and by the segment march along
// the ambient profile. They differ by the two-half trapezoid's bias on the
// static column (about a^3 / 3 of p with a = 0.01875 g H / (2 T Z) = 0.11,
// some 0.04 %), the method's T + 460 against 459.67 (0.05 % of the
// elevation term) and the trace of liquid: 0.5 % of the 645 psi change
// holds all of them and still catches a friction or Z term 5 % off.
TEST_F(WellModels, CullenderSmithMatchesTheSegmentMarch) {
  const host_test::CaseRun cs = run(source_ / "examples" / "gas_well_cullender_smith.json", "cs");
  ASSERT_EQ(cs.exit_code, 0) << cs.err << cs.summary;
  EXPECT_NE(cs.summary.find("status: 0 (completed)"), std::string::npos) << cs.summary;
  EXPECT_NE(cs.summary.find("segments reported: 0"), std::string::npos) << cs.summary;
  const auto cs_out = host_test::summary_state(cs.summary, "outlet:");
  ASSERT_TRUE(cs_out) << cs.summary;
  EXPECT_NEAR(cs_out->temperature, 80.0, 1e-9);  // the wellhead's ambient

  fs::path march = variant("gas_well_cullender_smith.json", R"("settings": {"switches": [749]})",
                           R"("settings": {"enthalpy_option": 0})", "march.json");
  std::string text = host_test::slurp(march);
  const std::string corr = R"("vertical": "BBR", "horizontal": "BBR")";
  text.replace(text.find(corr), corr.size(), R"("vertical": "NOSLIP", "horizontal": "NOSLIP")");
  std::ofstream(march) << text;
  const host_test::CaseRun m = run(march, "march");
  ASSERT_EQ(m.exit_code, 0) << m.err << m.summary;
  const auto m_out = host_test::summary_state(m.summary, "outlet:");
  ASSERT_TRUE(m_out) << m.summary;
  const double change = 3000.0 - m_out->pressure;
  ASSERT_GT(change, 500.0);
  EXPECT_NEAR(cs_out->pressure, m_out->pressure, 0.005 * change);
}

// Switch 752 runs the method beside the march and leaves the march's
// result alone.
TEST_F(WellModels, CullenderSmithBesideTheMarchChangesNothing) {
  const fs::path plain = variant("gas_well_cullender_smith.json", R"("switches": [749])",
                                 R"("switches": [])", "plain.json");
  const fs::path beside = variant("gas_well_cullender_smith.json", R"("switches": [749])",
                                  R"("switches": [752])", "beside.json");
  const host_test::CaseRun a = run(plain, "plain");
  const host_test::CaseRun b = run(beside, "beside");
  ASSERT_EQ(a.exit_code, 0) << a.err;
  ASSERT_EQ(b.exit_code, 0) << b.err;
  const auto pa = host_test::summary_state(a.summary, "outlet:");
  const auto pb = host_test::summary_state(b.summary, "outlet:");
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pa->pressure, pb->pressure);
  EXPECT_EQ(pa->temperature, pb->temperature);
}

// The horizontal well: the layer feeds every segment, so the mixture
// velocity grows from toe to heel and the pressure falls along the flow.
TEST_F(WellModels, HorizontalWellTakesInflowAlongItsLength) {
  const host_test::CaseRun r = run(source_ / "examples" / "horizontal_oil_well.json", "hw");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.summary;
  EXPECT_NE(r.summary.find("status: 0 (completed)"), std::string::npos) << r.summary;
  const auto table = host_test::read_csv(dir_ / "hw" / "segments.csv");
  ASSERT_TRUE(table && table->rows.size() > 2);
  std::size_t v = 0, p = 0;
  for (std::size_t i = 0; i < table->names.size(); ++i) {
    if (table->names[i] == "mixture_velocity_ft_s") v = i;
    if (table->names[i] == "pressure_psia") p = i;
  }
  ASSERT_GT(v, 0u);
  double last_v = 0.0, last_p = 1e31;
  for (const auto& row : table->rows) {
    const double vm = std::stod(row[v]), pr = std::stod(row[p]);
    EXPECT_GT(vm, last_v);
    EXPECT_LE(pr, last_p);
    last_v = vm;
    last_p = pr;
  }
  EXPECT_GT(last_v, 10.0 * std::stod(table->rows.front()[v]));
}

// A completion that names no known inflow model is a bad case file, with
// the field named.
TEST_F(WellModels, UnknownInflowModelIsABadCaseFile) {
  const fs::path bad = variant("horizontal_oil_well.json", R"("inflow_model": "SSOIL")",
                               R"("inflow_model": "NONE")", "bad.json");
  const host_test::CaseRun r = run(bad, "bad");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("completion.inflow_model"), std::string::npos) << r.err;
}

}  // namespace
