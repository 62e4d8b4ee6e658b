// Flow-regime maps drawn by the march at the requested nodes: where they are
// printed, what a map that cannot be drawn says, and that drawing them leaves
// the march's results exactly as they are without maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <sstream>
#include <string>
#include <vector>

#include "engines/components/pipe/maps/maps.h"
#include "engines/components/pipe/model/results_output.h"
#include "engines/zwklib/common/unit_io.h"
#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using march_test::count;
using march_test::SectorMarch;

// The whole of a file; empty when it cannot be read.
std::string slurp(const std::string& name) {
  std::ifstream in(name);
  std::stringstream t;
  t << in.rdbuf();
  return t.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The index of the first line holding what; lines.size() when none does.
std::size_t first_line_with(const std::vector<std::string>& lines, const std::string& what) {
  std::size_t h = 0;
  while (h < lines.size() && lines[h].find(what) == std::string::npos) ++h;
  return h;
}

class MapSector : public SectorMarch {
 protected:
  void SetUp() override {
    SectorMarch::SetUp();
    pipe_eng::map_state_reset();
    fluid = march_test::const_gas_with_liquid(800.0);
    // A flowline of three sections rising gently, two-phase throughout.
    nodes({0.0, 2000.0, 4000.0, 6000.0}, {0.0, 20.0, 40.0, 60.0}, 80.0);
    sector_setup::set_methods(sector->methods, "BBR", 500.0, 0);
  }
  void TearDown() override {
    close_units();
    pipe_eng::map_state_reset();
    SectorMarch::TearDown();
  }
  // Report and message units on files of this test in the temporary
  // directory (ctest runs the tests of this file side by side).
  static std::string path(const char* file) {
    return ::testing::TempDir() +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + file;
  }
  void open_units() {
    for (auto [unit, file, slot] : {std::tuple{44, "maps_report.txt", pipe_eng::PipeUnit::Nreport},
                                    std::tuple{42, "maps_main.txt", pipe_eng::PipeUnit::NMAIN}}) {
      zwk::uio::OpenRequest req;
      req.file = path(file);
      req.status = "REPLACE";
      ASSERT_EQ(zwk::uio::open(unit, req), 0);
      pipe_eng::pipe_setup_state().io_units[static_cast<int>(slot)] = unit;
    }
  }
  void close_units() {
    for (int unit : {42, 44}) zwk::uio::close(unit);
    pipe_eng::pipe_setup_state().io_units[static_cast<int>(pipe_eng::PipeUnit::Nreport)] = -1;
    pipe_eng::pipe_setup_state().io_units[static_cast<int>(pipe_eng::PipeUnit::NMAIN)] = -1;
  }
  static std::string read(const char* file) { return slurp(path(file)); }
  void request(int k, const char* key, int32_t node = -17777, const char* title = "") {
    PIPE_SECTOR_EXTRA& x = pipe_eng::sector_extra_ensure(*sector);
    zwk::ftext::assign(x.map_key[k], key);
    zwk::ftext::assign(x.map_title[k], title);
    if (k == 1) x.map2_node = node;
  }
  // Runs the flowline; the segment records of the run in order.
  std::vector<PIPE_SEGMENT_RESULTS> march() {
    keep_results(64);
    feed(fluid, 6.0, 900.0, 120.0);
    EXPECT_EQ(run(), 0);
    std::vector<PIPE_SEGMENT_RESULTS> records;
    pipe_eng::ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
    for (int64_t k = 1; k <= totals.record_count; ++k) records.push_back(*a(k));
    free_results();
    return records;
  }
  // The report of a march that draws the map of key at the inlet.
  std::string printed_map(const char* key) {
    open_units();
    request(0, key);
    march();
    close_units();
    return read("maps_report.txt");
  }
  int32_t fluid = 0;
};

TEST_F(MapSector, MapsLeaveTheMarchExactlyAsWithout) {
  open_units();
  const std::vector<PIPE_SEGMENT_RESULTS> without = march();
  const FLUID_STREAM out_without = outlet;
  request(0, "1");
  request(1, "1", 3);
  const std::vector<PIPE_SEGMENT_RESULTS> with = march();
  close_units();
  ASSERT_FALSE(without.empty());
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t k = 0; k < with.size(); ++k)
    EXPECT_EQ(std::memcmp(&with[k], &without[k], sizeof with[k]), 0) << "record " << k + 1;
  EXPECT_EQ(std::memcmp(&outlet, &out_without, sizeof outlet), 0);
  // Node 1 is left by the first segment; node 3 inside the line is entered
  // by the last segment of section 2 and left by the first of section 3.
  const std::string report = read("maps_report.txt");
  EXPECT_EQ(count(report, "Flow Regime Map at or leaving node   1,"), 1u) << report;
  EXPECT_EQ(count(report, "Flow Regime Map at or entering node   3,"), 1u) << report;
  EXPECT_EQ(count(report, "Flow Regime Map at or leaving node   3,"), 1u) << report;
  EXPECT_EQ(count(report, "       KEY    "), 3u);
  EXPECT_EQ(count(report, "++ = We're here (vsg="), 3u);
}

TEST_F(MapSector, PrintedMapLayout) {
  const std::string report = printed_map("1");
  const std::vector<std::string> lines = lines_of(report);
  const std::size_t h = first_line_with(lines, "Flow Regime Map at or");
  ASSERT_LT(h + 26, lines.size()) << report;
  // An empty record before the heading, one after, then the dotted top.
  EXPECT_EQ(lines[h - 1], "");
  EXPECT_EQ(lines[h].size(), 133u);
  EXPECT_EQ(lines[h + 1], "");
  EXPECT_EQ(lines[h + 2], "     " + std::string(62, '.'));
  // Twenty rows: 6 axis characters, 60 of cells, "!", 6 blanks, the key.
  const char* axis[] = {"  25.+", "     !", "  10.+", "     !", "     !", "     !", "     !",
                        "     !", "   1.+", "     !", " Vsl !", "     !", "     !", "     !",
                        "  0.1+", "     !", "     !", "     !", "     !", " 0.01+"};
  for (int f = 0; f < 20; ++f) {
    const std::string& row = lines[h + 3 + f];
    ASSERT_EQ(row.size(), 133u) << f;
    EXPECT_EQ(row.substr(0, 6), axis[f]) << f;
    EXPECT_EQ(row[66], '!') << f;
  }
  EXPECT_EQ(lines[h + 3].substr(73, 14), "       KEY    ");
  EXPECT_EQ(lines[h + 23], "     !+" + std::string(19, '-') + "+" + std::string(18, '-') + "+" +
                               std::string(18, '-') + "+-!");
  EXPECT_EQ(lines[h + 24], "     0.1                 1.0                10.                100.");
  EXPECT_EQ(lines[h + 25], std::string(16, ' ') + "vsg  (Superficial Gas Velocity) [ Ft/S ]" +
                               std::string(11, ' '));
  EXPECT_EQ(lines[h + 26], "");
  // The operating point is marked once.
  int marks = 0;
  for (int f = 0; f < 20; ++f) marks += static_cast<int>(count(lines[h + 3 + f].substr(6, 60), "++"));
  EXPECT_EQ(marks, 1);
}

// The Mandhane-Gregory-Aziz map coded from its published band table (x =
// log10 vsg, y = log10 vsl, ft/s): per band of y a base regime, a mist line
// M(y) (x >= M is mist) and a lower line L(y) (x <= L the lower regime).
// The bubble line of -0.301 < y <= 0.081 falls with slope 0.923 so that it
// meets the 0.352 of the band above, as the published line is continuous.
std::string mga_code(double vsg, double vsl) {
  const double x = std::log10(vsg), y = std::log10(vsl);
  struct Band {
    double y_top;
    const char* base;
    double m0, m_slope, m_y0;  // M = m0 + m_slope (y - m_y0)
    double l0, l_slope, l_y0;  // L = l0 + l_slope (y - l_y0); l0 < -90: no lower line
    const char* lower;
  };
  static const Band bands[] = {
      {-2.0, "W ", 1.845, 0.0, 0.0, 1.525, 0.0, 0.0, "St"},
      {-1.0, "W ", 1.845, -0.045, -2.0, 1.525, -0.374, -2.0, "St"},
      {-0.523, "W ", 1.8, -0.461, -1.0, 1.151, -0.526, -1.0, "St"},
      {-0.301, "Sl", 1.58, 0.0, 0.0, 0.9, -0.878, -0.523, "St"},
      {0.081, "Sl", 1.58, 0.535, -0.301, 0.705, -0.923, -0.301, "B "},
      {0.301, "Sl", 1.58, 0.535, -0.301, 0.352, 0.0, 0.0, "B "},
      {1.173, "Sl", 1.58, 0.535, -0.301, 0.352, 0.202, 0.301, "B "},
      {1.301, "Dp", 1.58, 0.535, -0.301, -99.0, 0.0, 0.0, ""},
      {1e9, "Dp", 2.44, 0.0, 0.0, -99.0, 0.0, 0.0, ""},
  };
  for (const Band& b : bands) {
    if (y > b.y_top) continue;
    if (x >= b.m0 + b.m_slope * (y - b.m_y0)) return "M ";
    if (b.l0 > -90.0 && x <= b.l0 + b.l_slope * (y - b.l_y0)) return b.lower;
    return b.base;
  }
  return "??";
}

// The twenty rows of a printed MGA map whose heading is lines[h], cell by
// cell against the band table, with its key; how many cells hold the
// operating point's mark.
int expect_mga_cells(const std::vector<std::string>& lines, std::size_t h) {
  // Field output: vsl_f = 10^(1.4 - 0.1789 (f - 1)), vsg_i = 10^(0.1034 (i - 1) - 1).
  std::string cell[20][30];
  for (int f = 0; f < 20; ++f)
    for (int i = 0; i < 30; ++i)
      cell[f][i] = mga_code(std::pow(10.0, 0.1034 * i - 1.0), std::pow(10.0, 1.4 - 0.1789 * f));
  int marks = 0;
  for (int f = 0; f < 20; ++f) {
    const std::string row = lines[h + 3 + f].substr(6, 60);
    for (int i = 0; i < 30; ++i) {
      std::string want = cell[f][i];
      if ((i > 0 && cell[f][i - 1] != want) || (f > 0 && cell[f - 1][i] != want)) want = "  ";
      const std::string got = row.substr(2 * i, 2);
      if (got == "++") {
        ++marks;
        continue;
      }
      EXPECT_EQ(got, want) << "row " << f + 1 << " column " << i + 1;
    }
  }
  // The key lists the regimes met, in regime-number order: 1, 3, 4, 17, 23, 24.
  EXPECT_EQ(lines[h + 5].substr(73, 16), "St = Stratified ");
  EXPECT_EQ(lines[h + 10].substr(73, 12), "Dp = Dispers");
  return marks;
}

TEST_F(MapSector, MgaMapCellByCell) {
  const std::string report = printed_map("MGA");
  const std::vector<std::string> lines = lines_of(report);
  const std::size_t h = first_line_with(lines, "Mandhane, Gregory & Aziz Flow Regime Map");
  ASSERT_LT(h + 23, lines.size()) << report;
  EXPECT_EQ(expect_mga_cells(lines, h), 1);
}

// The case's plot file: where it goes, what a first and a later map write.
class MapFile : public MapSector {
 protected:
  void SetUp() override {
    MapSector::SetUp();
    dir = ::testing::TempDir() + "mapfile_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    zwk::ftext::assign(sector->further.case_directory, dir);
    PIPE_SECTOR_EXTRA& x = pipe_eng::sector_extra_ensure(*sector);
    zwk::ftext::assign(x.case_base_name, "flowline");
    x.case_number = 12;
    x.map_file_counter = &counter;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    MapSector::TearDown();
  }
  std::string file(const std::string& name) const { return slurp(dir + name); }
  std::size_t files_in_dir() const {
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    return files;
  }
  std::string dir;
  int32_t counter = 1;
};

TEST_F(MapFile, FirstMapWritesTheHeaderLaterMapsAppend) {
  open_units();
  request(0, "MGA", -17777, "Flowline");
  request(1, "MGA", 4, "Flowline");
  march();
  close_units();
  const std::string map = file("flowline.map");
  ASSERT_FALSE(map.empty());
  const std::vector<std::string> lines = lines_of(map);
  EXPECT_EQ(lines[0], "*FHEAD TORVEAN release 4.00  PLOT FILE,C,   1,   2,GO  ,  2,n");
  EXPECT_EQ(lines[1], "*modelunit VELOCITY , ft/s");
  EXPECT_EQ(lines[4], "");
  // The default window holds the operating point: 0.1..100 and 0.01..10^1.4.
  EXPECT_EQ(lines[5], "*AXISMIN  0.1000000    , 0.1000000E-01");
  EXPECT_EQ(lines[6], "*AXISMAX   100.0000    ,  25.11886    ");
  // Two maps (node 1 left, node 4 entered), one header.
  EXPECT_EQ(count(map, "*FHEAD"), 1u);
  EXPECT_EQ(count(map, "*NEWLINE,SCALE,CONT, case 12 Flowline"), 2u);
  EXPECT_EQ(count(map, " Case 12 Flowline operating point "), 2u);
  EXPECT_EQ(counter, 3);
  // Every curve ends with a pen-up, and the labels name regimes of the map.
  const std::size_t pen_ups = count(map, "*POINT -0.1000000E+32,-0.1000000E+32");
  EXPECT_GE(pen_ups, 2u * 5u);
  EXPECT_GE(count(map, " Case 12 Flowline Stratified"), 2u);
  EXPECT_GE(count(map, " Case 12 Flowline Slug"), 2u);
  // Nothing else was written into the case directory.
  EXPECT_EQ(files_in_dir(), 1u);
}

TEST_F(MapFile, CounterStartingAtZeroKeepsTheFirstMap) {
  counter = 0;
  open_units();
  request(0, "MGA", -17777, "A");
  request(1, "MGA", 4, "A");
  march();
  close_units();
  const std::string map = file("flowline.map");
  EXPECT_EQ(count(map, "*FHEAD"), 1u);
  EXPECT_EQ(count(map, "*NEWLINE,SCALE,CONT, case 12 A"), 2u);
}

TEST_F(MapFile, OneFilePerMapStaysInTheCaseDirectory) {
  open_units();
  // 996: the title becomes part of the name; separators and parent
  // references cannot lead out of the case directory.
  request(0, "MGA", -17777, "../up/A");
  set_switch(996);
  march();
  set_switch(996, false);
  close_units();
  EXPECT_FALSE(file("flowline_12_._up_A.map").empty());
  EXPECT_EQ(files_in_dir(), 1u);
  EXPECT_FALSE(std::filesystem::exists(::testing::TempDir() + "up"));
}

TEST_F(MapFile, MissingCounterIsAnErrorOfTheMapOnly) {
  pipe_eng::sector_extra_ensure(*sector).map_file_counter = nullptr;
  open_units();
  const std::vector<PIPE_SEGMENT_RESULTS> without = march();
  request(0, "MGA");
  const std::vector<PIPE_SEGMENT_RESULTS> with = march();
  close_units();
  ASSERT_EQ(with.size(), without.size());
  EXPECT_EQ(std::memcmp(with.data(), without.data(), with.size() * sizeof with[0]), 0);
  EXPECT_NE(read("maps_main.txt").find("the host gave no map file counter"), std::string::npos);
  EXPECT_TRUE(file("flowline.map").empty());
}

TEST_F(MapFile, GnuplotFilesRenderWithoutAShell) {
  open_units();
  request(0, "MGA", -17777, "Say \"hi\" `touch x`");
  set_switch(994);
  march();
  set_switch(994, false);
  close_units();
  const std::string script = file("all1.gnuplot");
  const std::string data = file("all1.dat");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(script.find('`'), std::string::npos);
  EXPECT_EQ(script.find("pause"), std::string::npos);
  EXPECT_NE(script.find("set logscale x"), std::string::npos);
  // gnuplot draws it to a PNG, run directly in the case directory.
  const std::string png = dir + "map.png";
  const std::string prog = "/usr/bin/gnuplot";
  if (!std::filesystem::exists(prog)) GTEST_SKIP() << "gnuplot is not installed";
  std::vector<std::string> args = {prog, "-e", "set terminal png size 640,480; set output '" + png + "'",
                                   dir + "all1.gnuplot"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  int st = 0;
  waitpid(pid, &st, 0);
  std::filesystem::current_path(here);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  EXPECT_FALSE(std::filesystem::exists(dir + "x"));
}

// A blank case directory: the plot file and the gnuplot files are named
// relative to the working directory and land there.
TEST_F(MapFile, BlankCaseDirectoryWritesInTheWorkingDirectory) {
  zwk::ftext::assign(sector->further.case_directory, "");
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  open_units();
  request(0, "MGA", -17777, "A");
  march();
  set_switch(994);
  march();
  set_switch(994, false);
  close_units();
  std::filesystem::current_path(here);
  EXPECT_EQ(count(file("flowline.map"), "*NEWLINE,SCALE,CONT, case 12 A"), 1u);
  // The second map of the run: its files are all2.
  EXPECT_FALSE(file("all2.gnuplot").empty());
  EXPECT_FALSE(file("all2.dat").empty());
  EXPECT_EQ(files_in_dir(), 3u);
  EXPECT_EQ(count(read("maps_main.txt"), "Flow regime map not written"), 0u);
}

// Switch 993: the older printed map alone. The same grid, classification,
// key and operating-point mark as the printed pass of the normal path, the
// map's title in place of a node label, and no traced map: no plot file and
// the case's map counter untouched.
TEST_F(MapFile, OlderPrintedMapUnderSwitch993) {
  open_units();
  request(0, "MGA", -17777, "Flowline");
  set_switch(993);
  march();
  set_switch(993, false);
  close_units();
  const std::string report = read("maps_report.txt");
  const std::vector<std::string> lines = lines_of(report);
  EXPECT_EQ(count(report, "Flow Regime Map at or"), 1u) << report;
  const std::size_t h =
      first_line_with(lines, "Mandhane, Gregory & Aziz Flow Regime Map at or leaving node   1,"
                             "Flowline ");
  ASSERT_LT(h + 26, lines.size()) << report;
  EXPECT_EQ(lines[h].size(), 133u);
  EXPECT_EQ(expect_mga_cells(lines, h), 1);
  EXPECT_EQ(lines[h + 25].substr(16, 40), "vsg  (Superficial Gas Velocity) [ Ft/S ]");
  EXPECT_EQ(files_in_dir(), 0u);
  EXPECT_EQ(counter, 1);

  // The normal path prints the same rows and key for the same node.
  open_units();
  request(0, "MGA");
  march();
  close_units();
  const std::vector<std::string> normal = lines_of(read("maps_report.txt"));
  const std::size_t n = first_line_with(normal, "Mandhane, Gregory & Aziz Flow Regime Map");
  ASSERT_LT(n + 26, normal.size());
  for (int k = 2; k <= 26; ++k) EXPECT_EQ(lines[h + k], normal[n + k]) << "line " << k;
  EXPECT_EQ(files_in_dir(), 1u);
}

TEST_F(MapSector, MapsThatAreNotDrawn) {
  struct Case {
    const char* name;
    const char* key;
    int sw;
    const char* says;  // in the report, or "" for nothing at all
  } cases[] = {
      {"method 0", "0", 0, ""},
      {"switch 453", "1", 453, ""},
      // 22 with a map code the classification has no rule for: the vertical
      // and horizontal code sets of "BBR" carry the map code "BB".
      {"unknown map code", "1", 22, "the map method \"BB\" cannot classify map points"},
  };
  for (const Case& c : cases) {
    open_units();
    request(0, c.key);
    if (c.sw) set_switch(c.sw);
    march();
    if (c.sw) set_switch(c.sw, false);
    close_units();
    const std::string report = read("maps_report.txt");
    EXPECT_EQ(count(report, "Flow Regime Map at or"), 0u) << c.name;
    if (*c.says) {
      EXPECT_EQ(count(report, c.says), 1u) << c.name << "\n" << report;
    } else {
      EXPECT_EQ(report, "") << c.name;
    }
  }
}

TEST_F(MapSector, SinglePhaseFluidGetsTheNote) {
  fluid = march_test::const_gas_with_liquid(0.0);  // no gas: liquid only
  open_units();
  request(0, "1");
  march();
  close_units();
  EXPECT_EQ(count(read("maps_report.txt"),
                  " **** Fluid is single-phase Liquid: Flow Regime Map omitted."),
            1u);
}

}  // namespace
