// What pipe-run writes, and where: every output stays in the directory
// --out named when the run began, whatever happens to that name during the
// run; a write that fails ends the run with exit 1 and frees what it holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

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
      j["wax"]["data_file"] = (source_ / "examples" / j["wax"]["data_file"].get<std::string>()).string();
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

}  // namespace
