// What pipe-run writes, and where: every output stays in the directory
// --out named when the run began, whatever happens to that name during the
// run; a write that fails ends the run with exit 1 and frees what it holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/host_test_support.h"

#ifndef OUT_DIR_PLUGIN
#define OUT_DIR_PLUGIN ""
#endif

namespace {

namespace fs = std::filesystem;
using host_test::CaseRun;
using nlohmann::json;

class Outputs : public host_test::ProgramTest {
 protected:
  Outputs() : ProgramTest("pipe-outputs", ".") {}

  json example(const std::string& name) {
    std::ifstream in(source_ / "examples" / (name + ".json"));
    json j = json::parse(in);
    if (j.contains("wax") && j["wax"].contains("data_file"))
      j["wax"]["data_file"] =
          fs::absolute(source_ / "examples" / j["wax"]["data_file"].get<std::string>()).string();
    return j;
  }

  // The case marched by the out_dir_plugin routine named, which acts on the
  // output directory at its first call.
  static void use_plugin(json& j, const std::string& routine) {
    j["correlations"] = {{"vertical", "USER1"}, {"horizontal", "USER1"}};
    j["plugin"] = {{"library", OUT_DIR_PLUGIN}, {"routine", routine}, {"link_type", 3}};
  }

  CaseRun run(const json& j, const fs::path& out) {
    std::ofstream(dir_ / "case.json") << j.dump(2);
    return host_test::run_case(program_, dir_ / "case.json", out, dir_ / "stdout.txt",
                               dir_ / "stderr.txt");
  }
};

TEST_F(Outputs, EveryOutputStaysInTheDirectoryTheRunLocked) {
  // The flowline (two-phase, so that every segment calls the plug-in) with
  // its map at the inlet and the waxy flowline's wax block: the host's files
  // (summary, table, pictures, wax files), the engine's (report, messages,
  // map file) and the wax model's variables.txt. The plug-in renames --out
  // at the march's first segment and plants a link to decoy in its place.
  json j = example("flowline");
  j["wax"] = example("waxy_flowline")["wax"];
  j["wax"]["steps"] = 2;
  use_plugin(j, "swap_out_dir");
  const fs::path out = dir_ / "out", moved = dir_ / "out.moved", decoy = dir_ / "decoy";
  fs::create_directory(decoy);
  const CaseRun r = run(j, out);
  ASSERT_TRUE(r.ran) << r.err;
  ASSERT_TRUE(fs::is_symlink(out)) << "the plug-in did not swap the directory";
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::is_empty(decoy)) << "an output followed the link: "
                                   << fs::directory_iterator(decoy)->path();
  for (const char* name : {"summary.txt", "segments.csv", "report.txt", "messages.txt",
                           "errors.txt", "profile.dat", "profile.gp", "profile.png", "maps.map",
                           "map_1.png", "wax.csv", "wax.dat", "wax.gp", "wax.png",
                           "variables.txt"})
    EXPECT_TRUE(fs::is_regular_file(moved / name)) << name;
  // The pictures' scripts name their files within the directory.
  const std::string gp = host_test::slurp(moved / "profile.gp");
  EXPECT_EQ(gp.find(dir_.string()), std::string::npos) << gp;
}

TEST_F(Outputs, TheWaxModelsFileLandsInAnyOutputDirectory) {
  // The BP model writes variables.txt in the directory it is given: a path
  // longer than the engine's 256-character case directory put it beside
  // --out, and one ending in a blank (trimmed as the engine trims texts) in
  // a sibling without the blank.
  const json j = example("waxy_flowline");
  struct Row {
    const char* what;
    fs::path parent;
    std::string name;
  } rows[] = {
      {"a path of 300 characters", dir_ / std::string(200, 'd'), std::string(100, 'o')},
      {"a name ending in a blank", dir_ / "blank", "out "},
  };
  for (const Row& row : rows) {
    fs::create_directories(row.parent);
    const fs::path out = row.parent / row.name;
    const CaseRun r = run(j, out);
    ASSERT_TRUE(r.ran) << r.err;
    EXPECT_EQ(r.exit_code, 0) << row.what << ": " << r.err;
    for (const char* name : {"variables.txt", "wax.csv", "wax.png", "summary.txt"})
      EXPECT_TRUE(fs::is_regular_file(out / name)) << row.what << ": " << name;
    for (const auto& e : fs::directory_iterator(row.parent))
      EXPECT_EQ(e.path().filename(), row.name) << row.what << ": " << e.path() << " beside --out";
  }
}

TEST_F(Outputs, AWriteFailureEndsTheRunWithExitOneAndFreesTheSector) {
  // The plug-in removes --out at the march's first segment: the summary and
  // the table cannot be created. The run says so and ends with exit 1,
  // having freed the sector the engine kept for it (in a sanitizer build a
  // leak report would fail the run with the sanitizer's own exit status).
  json j = example("flowline");
  j.erase("flow_regime_maps");
  use_plugin(j, "delete_out_dir");
  const fs::path out = dir_ / "out";
  const CaseRun r = run(j, out);
  ASSERT_TRUE(r.ran) << r.err;
  ASSERT_FALSE(fs::exists(out)) << "the plug-in did not remove the directory";
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("cannot create segments.csv"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
}

// The points of profile.dat: position, pressure, temperature.
std::vector<std::array<double, 3>> profile(const fs::path& dat) {
  std::vector<std::array<double, 3>> pts;
  std::ifstream in(dat);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ws(line);
    std::array<double, 3> p{};
    if (ws >> p[0] >> p[1] >> p[2]) pts.push_back(p);
  }
  return pts;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Outputs, TheSummarysInletIsTheStateTheRowsStartFrom) {
  // A search for an outlet pressure of 14.7 psia, which the gas well cannot
  // reach: the engine gives up with the rows of the march nearest the
  // target, whose inlet lies far below the first guess of 4000 psia. The
  // horizontal well's first segment starts 1 degF above the inlet stream.
  json failed = example("gas_well");
  failed["inlet"]["pressure_psia"] = 4000.0;
  failed["outlet_pressure_psia"] = 14.7;
  struct Row {
    const char* what;
    json j;
    int exit_code;
    std::string stream;  // the inlet stream's line
  } rows[] = {
      {"failed search", failed, 1,
       "inlet stream: pressure 4000 psia, temperature 240 degF (the case's, the first guess"},
      {"horizontal well", example("horizontal_oil_well"), 0,
       "inlet stream: pressure 2300 psia, temperature 180 degF (the case's;"},
  };
  for (const Row& row : rows) {
    const fs::path out = dir_ / row.what;
    const CaseRun r = run(row.j, out);
    ASSERT_TRUE(r.ran) << r.err;
    EXPECT_EQ(r.exit_code, row.exit_code) << row.what << ": " << r.err;
    const auto pts = profile(out / "profile.dat");
    ASSERT_FALSE(pts.empty()) << row.what;
    const auto inlet = host_test::summary_state(r.summary, "inlet:");
    ASSERT_TRUE(inlet) << row.what << ": " << r.summary;
    // Eight digits in the summary, ten in the plot data.
    EXPECT_NEAR(inlet->pressure, pts.front()[1], 1e-4 * pts.front()[1]) << row.what;
    EXPECT_NEAR(inlet->temperature, pts.front()[2], 1e-5 * pts.front()[2]) << row.what;
    EXPECT_TRUE(has(r.summary, row.stream)) << row.what << ": " << r.summary;
  }
}

TEST_F(Outputs, APositionZeroUpToRoundingIsZero) {
  // The gas well's segment ends are cut from 10,000 ft by divisions; its
  // wellhead came out at -1e-13 ft, and the plot's axis reached -2000 ft.
  const fs::path out = dir_ / "out";
  const CaseRun r = run(example("gas_well"), out);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto csv = host_test::read_csv(out / "segments.csv");
  ASSERT_TRUE(csv && !csv->rows.empty());
  EXPECT_EQ(csv->rows.back()[2], "0");  // md_ft
  EXPECT_EQ(csv->rows.back()[3], "0");  // tvd_ft
  const auto pts = profile(out / "profile.dat");
  ASSERT_FALSE(pts.empty());
  EXPECT_EQ(pts.back()[0], 0.0);
  EXPECT_FALSE(has(r.summary, "-0.0")) << r.summary;
}

TEST_F(Outputs, TheSummarySaysWhatWasComputed) {
  // Each row: a case and lines its summary holds. The codes are those of
  // the engine's name table: BBR is map BB, holdup BBR, pressure loss BBR,
  // source ZWK; TBB pressure loss BB from the Tulsa library, no holdup or
  // map code of its own.
  json injector = example("oil_well");
  std::reverse(injector["geometry"]["nodes"].begin(), injector["geometry"]["nodes"].end());
  injector["inlet"]["pressure_psia"] = 500.0;
  json tulsa = example("flowline");
  tulsa["correlations"] = {{"vertical", "TBB"}, {"horizontal", "TBB"}};
  struct Row {
    const char* what;
    json j;
    std::vector<std::string> lines;
  } rows[] = {
      {"oil well", example("oil_well"),
       {"flow: up the well, from node 1 (md 8000 ft, tvd 8000 ft) to node 5 (md 0 ft, tvd 0 ft)",
        "  section 1: vertical BBR: BB, BBR, BBR, ZWK\n",
        "  section 4: vertical BBR: BB, BBR, BBR, ZWK\n"}},
      {"injection well", injector, {"flow: down the well, from node 1 (md 0 ft, tvd 0 ft)"}},
      {"gas well", example("gas_well"),
       {"outlet pressure given: 1200 psia; the inlet pressure was found"}},
      {"flowline", tulsa,
       {"flow: along the line, from node 1 (distance 0 ft",
        "  section 1: horizontal TBB: NONE, NONE, BB, TULSA\n",
        "source TULSA: this build's Tulsa library is a stand-in"}},
      {"Cullender-Smith", example("gas_well_cullender_smith"),
       {"segments reported: 0 (the Cullender-Smith method, switch 749, gives the far-end "
        "pressure only)"}},
  };
  for (const Row& row : rows) {
    const CaseRun r = run(row.j, dir_ / row.what);
    ASSERT_TRUE(r.ran) << r.err;
    EXPECT_EQ(r.exit_code, 0) << row.what << ": " << r.err;
    for (const std::string& line : row.lines)
      EXPECT_TRUE(has(r.summary, line)) << row.what << ": " << line << "\n" << r.summary;
  }
}

TEST_F(Outputs, TheWaxSummaryGivesEachStepsDepositAtItsEnd) {
  // The deposit a step ends with is wax.csv's profile of that step: its
  // largest thickness and the sum of its segments' volumes. The last step's
  // deposit was never shown (each line gave the deposit its step began with).
  const fs::path out = dir_ / "out";
  const CaseRun r = run(example("waxy_flowline"), out);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto csv = host_test::read_csv(out / "wax.csv");
  ASSERT_TRUE(csv);
  for (int step = 1; step <= 5; ++step) {
    double thickest = 0.0, volume = 0.0;
    for (const auto& cells : csv->rows) {
      if (std::stoi(cells[0]) != step) continue;
      thickest = std::max(thickest, std::stod(cells[4]));
      volume += std::stod(cells[6]);
    }
    const std::string head = "wax step " + std::to_string(step) + " (";
    const auto at = r.summary.find(head);
    ASSERT_NE(at, std::string::npos) << r.summary;
    const std::string line = r.summary.substr(at, r.summary.find('\n', at) - at);
    const auto t = line.find("largest thickness "), v = line.find(" in, volume ");
    ASSERT_TRUE(t != std::string::npos && v != std::string::npos) << line;
    EXPECT_NEAR(std::stod(line.substr(t + 18)), thickest, 1e-7 * thickest) << line;
    EXPECT_NEAR(std::stod(line.substr(v + 12)), volume, 1e-7 * volume) << line;
    EXPECT_GT(thickest, 0.0) << line;
  }
}

}  // namespace
