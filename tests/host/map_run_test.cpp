// pipe-run with flow-regime maps: the printed maps in the report, the traced
// maps' file and their pictures inside --out, a profile the maps never
// change, and bad map requests refused naming the field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using host_test::slurp;

class MapRun : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = host_test::pipe_run_program();
    ASSERT_TRUE(fs::exists(program_)) << program_;
    source_ = host_test::source_dir(fs::path(__FILE__).parent_path().parent_path().parent_path());
    dir_ = host_test::make_temp_dir("pipe-map-run");
    ASSERT_FALSE(dir_.empty()) << "mkdtemp failed";
    flowline_ = slurp(source_ / "examples" / "flowline.json");
    ASSERT_NE(flowline_.find(kExampleMaps), std::string::npos)
        << "the bundled flowline no longer asks for its map";
  }
  void TearDown() override { host_test::remove_temp_dir(dir_); }

  // The bundled flowline with its map request replaced by maps (a JSON
  // list), or with none when maps is empty.
  fs::path flowline_with(const std::string& name, const std::string& maps) {
    std::string text = flowline_;
    const auto at = text.find(kExampleMaps);
    text.replace(at, std::string(kExampleMaps).size(),
                 maps.empty() ? std::string() : ",\n  \"flow_regime_maps\": " + maps);
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p;
  }

  host_test::CaseRun run(const fs::path& case_file, const fs::path& out) {
    return host_test::run_case(program_, case_file, out, dir_ / "stdout.txt",
                               dir_ / "stderr.txt");
  }

  static bool is_png(const fs::path& p) {
    return slurp(p).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
  }

  static constexpr const char* kExampleMaps =
      ",\n  \"flow_regime_maps\": [\n    {\n      \"node\": 1,\n      \"method\": \"TD\",\n"
      "      \"title\": \"Flowline inlet\"\n    }\n  ]";

  fs::path program_, source_, dir_;
  std::string flowline_;
};

TEST_F(MapRun, MapsArePrintedTracedAndDrawnInsideOut) {
  // Node 1 is left by the first segment; node 4 inside the line is entered
  // by the last segment of section 3 and left by the first of section 4.
  const fs::path c = flowline_with(
      "maps.json", R"([{"node": 4, "method": "MGA", "title": "At the 9000 ft hump"},)"
                   R"( {"node": 1, "method": "TD", "title": "Inlet"}])");
  const fs::path out = dir_ / "out";
  const host_test::CaseRun r = run(c, out);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.summary;

  const std::string report = slurp(out / "report.txt");
  EXPECT_NE(report.find("Flow Regime Map at or leaving node   1,"), std::string::npos) << report;
  EXPECT_NE(report.find("Flow Regime Map at or entering node   4,"), std::string::npos);
  EXPECT_NE(report.find("Flow Regime Map at or leaving node   4,"), std::string::npos);
  EXPECT_EQ(report.find("Flow Regime Map at or leaving node   2,"), std::string::npos);

  // The traced maps in the file pipe-run named, in --out and nowhere else.
  const std::string map_file = slurp(out / "maps.map");
  EXPECT_EQ(map_file.rfind("*FHEAD", 0), 0u) << map_file.substr(0, 200);
  EXPECT_NE(map_file.find("Case 1 Inlet operating point"), std::string::npos);
  EXPECT_NE(map_file.find("Case 1 At the 9000 ft hump operating point"), std::string::npos);
  for (const fs::path& elsewhere : {dir_ / "maps.map", fs::current_path() / "maps.map"})
    EXPECT_FALSE(fs::exists(elsewhere)) << elsewhere;

  // One picture per traced map, said in the summary.
  for (const char* png : {"map_1.png", "map_2.png", "map_3.png"}) {
    EXPECT_TRUE(is_png(out / png)) << png;
    EXPECT_NE(r.summary.find(std::string("map: ") + png), std::string::npos) << r.summary;
  }
  EXPECT_FALSE(fs::exists(out / "map_4.png"));
  // The first map drawn is the first in the file: the inlet's.
  EXPECT_NE(slurp(out / "map_1.gp").find("set title 'Flow-regime map 1, Case 1 Inlet'"),
            std::string::npos);
}

// The gnuplot on the search path, empty when there is none.
fs::path gnuplot_on_path() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t a = 0; a <= dirs.size();) {
    const std::size_t b = std::min(dirs.find(':', a), dirs.size());
    const fs::path p = fs::path(dirs.substr(a, b - a)) / "gnuplot";
    if (b > a && access(p.c_str(), X_OK) == 0) return p;
    a = b + 1;
  }
  return {};
}

TEST_F(MapRun, OneGnuplotDrawsEveryPictureOfTheRun) {
  const fs::path real = gnuplot_on_path();
  if (real.empty()) GTEST_SKIP() << "no gnuplot on the search path";
  // A gnuplot ahead of the real one on the path that notes each start.
  const fs::path bin = dir_ / "bin", starts = dir_ / "starts.txt";
  fs::create_directories(bin);
  std::ofstream(bin / "gnuplot") << "#!/bin/sh\necho started >> '" << starts.string()
                                 << "'\nexec '" << real.string() << "' \"$@\"\n";
  fs::permissions(bin / "gnuplot", fs::perms::owner_all);
  const std::string old_path = std::getenv("PATH");
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  const fs::path c = flowline_with(
      "maps.json", R"([{"node": 4, "method": "MGA", "title": "Hump"},)"
                   R"( {"node": 1, "method": "TD", "title": "Inlet"}])");
  const fs::path out = dir_ / "out";
  const host_test::CaseRun r = run(c, out);
  setenv("PATH", old_path.c_str(), 1);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.summary;
  for (const char* png : {"profile.png", "map_1.png", "map_2.png", "map_3.png"})
    EXPECT_TRUE(is_png(out / png)) << png;
  EXPECT_EQ(slurp(starts), "started\n");
}

TEST_F(MapRun, MapsNeverChangeTheProfile) {
  const fs::path with = flowline_with(
      "with.json", R"([{"node": 1, "method": "TD", "title": "Inlet"},)"
                   R"( {"node": 3, "method": "1", "title": "Own correlation"}])");
  const fs::path without = flowline_with("without.json", "");
  const fs::path out_with = dir_ / "with", out_without = dir_ / "without";
  ASSERT_EQ(run(without, out_without).exit_code, 0);
  EXPECT_FALSE(fs::exists(out_without / "maps.map"));
  ASSERT_EQ(run(with, out_with).exit_code, 0);
  const std::string first_maps = slurp(out_with / "maps.map");
  ASSERT_FALSE(first_maps.empty());
  // A second identical run into the same directory: the map file is made
  // afresh, not appended to the first run's.
  const host_test::CaseRun again = run(with, out_with);
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(slurp(out_with / "maps.map"), first_maps);
  const std::string csv = slurp(out_with / "segments.csv");
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv, slurp(out_without / "segments.csv"));
}

TEST_F(MapRun, TitlesAndNamesReachThePlotScriptAsTextOnly) {
  const fs::path c = flowline_with(
      "quotes.json", R"([{"node": 1, "method": "MGA", "title": "It's `touch hacked` @x $y"}])");
  const fs::path out = dir_ / "out";
  const host_test::CaseRun r = run(c, out);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string gp = slurp(out / "map_1.gp");
  ASSERT_FALSE(gp.empty()) << r.summary;
  EXPECT_EQ(gp.find('`'), std::string::npos) << gp;
  EXPECT_EQ(gp.find('@'), std::string::npos);
  EXPECT_EQ(gp.find('$'), std::string::npos);
  EXPECT_NE(gp.find("set title 'Flow-regime map 1, Case 1 It s  touch hacked   x  y'"),
            std::string::npos)
      << gp;
  EXPECT_TRUE(is_png(out / "map_1.png"));
  EXPECT_FALSE(fs::exists(out / "hacked"));
}

TEST_F(MapRun, NoMapMethodDrawsNothing) {
  const fs::path c = flowline_with("none.json", R"([{"node": 2, "method": "0"}])");
  const fs::path out = dir_ / "out";
  const host_test::CaseRun r = run(c, out);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(slurp(out / "report.txt").find("Flow Regime Map"), std::string::npos);
  EXPECT_FALSE(fs::exists(out / "maps.map"));
  EXPECT_FALSE(fs::exists(out / "map_1.png"));
}

TEST_F(MapRun, BadMapRequestsExitTwoNamingTheField) {
  const std::string long_title(81, 'x');
  struct Case {
    const char* name;
    std::string maps;
    const char* message;
  } cases[] = {
      {"not a list", R"({"node": 1, "method": "TD"})",
       "flow_regime_maps: expected a list of at most two maps"},
      {"three maps",
       R"([{"node": 1, "method": "TD"}, {"node": 2, "method": "TD"}, {"node": 3, "method": "TD"}])",
       "flow_regime_maps: at most two maps"},
      {"entry not an object", R"([1])", "flow_regime_maps[0]: expected an object"},
      {"node missing", R"([{"method": "TD"}])", "flow_regime_maps[0].node: missing"},
      {"node not whole", R"([{"node": 1.5, "method": "TD"}])",
       "flow_regime_maps[0].node: expected a whole number"},
      {"node 0", R"([{"node": 0, "method": "TD"}])",
       "flow_regime_maps[0].node: expected a node number from 1 to 6"},
      {"node past the last", R"([{"node": 7, "method": "TD"}])",
       "flow_regime_maps[0].node: expected a node number from 1 to 6"},
      {"unknown method", R"([{"node": 1, "method": "BB"}])",
       "flow_regime_maps[0].method: expected \"MGA\", \"TD\", \"1\""},
      {"method missing", R"([{"node": 1}])", "flow_regime_maps[0].method: missing"},
      {"method a number", R"([{"node": 1, "method": 1}])",
       "flow_regime_maps[0].method: expected a text"},
      {"title too long", R"([{"node": 1, "method": "TD", "title": ")" + long_title + "\"}]",
       "flow_regime_maps[0].title: longer than 80 characters"},
      {"title with a line end", R"([{"node": 1, "method": "TD", "title": "a\n*POINT 1,1"}])",
       "flow_regime_maps[0].title: must not hold control characters"},
      {"two at node 1", R"([{"node": 1, "method": "TD"}, {"node": 1, "method": "MGA"}])",
       "flow_regime_maps[1].node: a second map at node 1"},
      {"two away from node 1", R"([{"node": 2, "method": "TD"}, {"node": 5, "method": "MGA"}])",
       "flow_regime_maps[1].node: a second map away from node 1"},
  };
  for (const Case& c : cases) {
    const fs::path p = flowline_with("bad.json", c.maps);
    const fs::path out = dir_ / "bad-out";
    const host_test::CaseRun r = run(p, out);
    EXPECT_EQ(r.exit_code, 2) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
  }
}

}  // namespace
