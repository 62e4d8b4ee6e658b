// The bundled oil well marched with each vertical-well correlation through
// the built pipe-run program: a finite profile whose pressure falls all the
// way up, a holdup never below the no-slip fraction where the method
// promises it, and a forward march that a backward one retraces.
//
// Round-trip tolerance 2.0 psi, as for the Beggs and Brill well
// (tests/host/backward_test.cpp): with enthalpy option 0 both marches cut
// the well at the same segment ends and solve the same equations; they part
// only where a segment's pressure iteration stops, which its absolute test
// of 0.1 psi allows on each of the twenty segments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kRoundTrip = 20 * 0.1;  // psi: twenty segments, 0.1 psi each
constexpr double kNoSlipTolerance = 1e-6;  // the correlations floor vsl and vsg at 1e-5 ft/s

struct Method {
  const char* name;       // the correlation name of the case file
  bool at_least_no_slip;  // the method's holdup never falls below lambda upward
};

// Every name that resolves to these correlations' codes. The original
// Hagedorn and Brown holdup is known to fall below the no-slip fraction.
constexpr Method kMethods[] = {{"DR", true},    {"ORK", true},   {"HBO", false}, {"HBR", true},
                               {"HBRDR", true}, {"GRAYM", true}, {"GRAYO", true}, {"GA", true}};

void PrintTo(const Method& m, std::ostream* os) { *os << m.name; }

struct Row {
  double md = NAN, pressure = NAN, temperature = NAN, holdup = NAN, noslip = NAN, total = NAN;
};

std::vector<Row> rows_of(const fs::path& csv) {
  std::vector<Row> rows;
  const std::optional<host_test::CsvTable> t = host_test::read_csv(csv);
  if (!t) return rows;
  for (const std::vector<std::string>& cells : t->rows) {
    Row r;
    for (std::size_t i = 0; i < cells.size() && i < t->names.size(); ++i) {
      const std::string& n = t->names[i];
      double* field = n == "md_ft"               ? &r.md
                      : n == "pressure_psia"     ? &r.pressure
                      : n == "temperature_degF"  ? &r.temperature
                      : n == "holdup"            ? &r.holdup
                      : n == "noslip_holdup"     ? &r.noslip
                      : n == "dpdl_total_psi_ft" ? &r.total
                                                 : nullptr;
      if (field) *field = std::stod(cells[i]);
    }
    rows.push_back(r);
  }
  return rows;
}

class VerticalWells : public ::testing::TestWithParam<Method> {
 protected:
  void SetUp() override {
    program_ = host_test::pipe_run_program();
    ASSERT_TRUE(fs::exists(program_)) << "pipe-run is not built: " << program_;
    const fs::path src =
        host_test::source_dir(fs::path(__FILE__).parent_path().parent_path().parent_path());
    std::ifstream in(src / "examples" / "oil_well.json");
    ASSERT_TRUE(in) << "no bundled oil well under " << src;
    well_ = json::parse(in);
    well_["correlations"]["vertical"] = GetParam().name;
    dir_ = host_test::make_temp_dir("pipe-vertical");
    ASSERT_FALSE(dir_.empty()) << "mkdtemp failed";
  }
  void TearDown() override { host_test::remove_temp_dir(dir_); }

  host_test::CaseRun run(const std::string& name, const json& c) {
    const fs::path file = dir_ / (name + ".json");
    std::ofstream(file) << c.dump(2);
    return host_test::run_case(program_, file, dir_ / name, dir_ / (name + ".stdout"),
                               dir_ / (name + ".stderr"));
  }

  fs::path program_, dir_;
  json well_;
};

TEST_P(VerticalWells, FiniteFallingProfileWithTheMethodsHoldup) {
  const host_test::CaseRun r = run("forward", well_);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.summary;
  EXPECT_NE(r.summary.find("status: 0 (completed)"), std::string::npos) << r.summary;
  const std::vector<Row> rows = rows_of(dir_ / "forward" / "segments.csv");
  ASSERT_GE(rows.size(), 16u);
  double p_prev = 3000.0;  // psia at the bottom
  for (const Row& row : rows) {
    EXPECT_TRUE(std::isfinite(row.pressure) && std::isfinite(row.temperature) &&
                std::isfinite(row.total))
        << "md " << row.md;
    EXPECT_LT(row.pressure, p_prev) << "md " << row.md;
    EXPECT_GT(row.total, 0.0) << "md " << row.md;
    EXPECT_GE(row.holdup, 0.0) << "md " << row.md;
    EXPECT_LE(row.holdup, 1.0) << "md " << row.md;
    if (GetParam().at_least_no_slip) {
      EXPECT_GE(row.holdup, row.noslip - kNoSlipTolerance) << "md " << row.md;
    }
    p_prev = row.pressure;
  }
  // The gas comes out of solution on the way up: the upper part flows as
  // two phases.
  EXPECT_LT(rows.back().noslip, 0.9);
}

TEST_P(VerticalWells, ForwardThenBackwardReturnsToTheInletPressure) {
  json c = well_;
  c["settings"]["enthalpy_option"] = 0;
  const host_test::CaseRun fwd = run("forward", c);
  ASSERT_EQ(fwd.exit_code, 0) << fwd.err << fwd.summary;
  const std::vector<Row> rows = rows_of(dir_ / "forward" / "segments.csv");
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(rows.back().md, 0.0);
  c["outlet_pressure_psia"] = rows.back().pressure;
  const host_test::CaseRun back = run("backward", c);
  ASSERT_EQ(back.exit_code, 0) << back.err << back.summary;
  const std::optional<host_test::State> inlet = host_test::summary_state(back.summary, "inlet:");
  ASSERT_TRUE(inlet) << back.summary;
  EXPECT_NEAR(inlet->pressure, 3000.0, kRoundTrip) << back.summary;
}

INSTANTIATE_TEST_SUITE_P(OilWell, VerticalWells, ::testing::ValuesIn(kMethods),
                         [](const ::testing::TestParamInfo<Method>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
