// The stand-alone label driver run on map files: its label points, the marks
// on its character screen, the closing allocation audit, and a clean stop on
// a file that holds no map.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/host/host_test_support.h"

namespace {

using namespace host_test;

fs::path driver_program() {
  if (const char* bin = std::getenv("PIPE_BINARY_DIR")) return fs::path(bin) / "bin" / "label-driver";
  return fs::read_symlink("/proc/self/exe").parent_path() / "label-driver";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

class LabelDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_temp_dir("label-driver");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { remove_temp_dir(dir_); }

  // Runs the driver in the temporary directory (it reads "erosion3.dat"
  // from where it runs).
  Spawned run() {
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    Spawned r = spawn_program(driver_program(), {}, dir_ / "out.txt", dir_ / "err.txt");
    fs::current_path(here);
    out_ = slurp(dir_ / "out.txt");
    return r;
  }
  void write_map(int n, int lines, int (*v)(int, int)) {
    std::ofstream f(dir_ / "erosion3.dat");
    int k = 0;
    for (int i = 1; i <= n && k < lines; ++i)
      for (int j = 1; j <= n && k < lines; ++j, ++k) f << v(i, j) << "\n";
    for (; k < lines; ++k) f << 0 << "\n";
  }

  fs::path dir_;
  std::string out_;
};

TEST_F(LabelDriver, HalfSplitMapWithAndWithoutTheEdgeRegion) {
  // 1100 lines: the first 1089 make the 33 x 33 map, the rest are not read.
  write_map(33, 1100, [](int, int j) { return j <= 16 ? 5 : 7; });
  const Spawned r = run();
  ASSERT_TRUE(r.ran) << r.error;
  EXPECT_EQ(r.exit_code, 0) << out_;
  std::vector<std::string> centroids;
  std::vector<std::string> screen_rows;
  for (const auto& l : lines_of(out_)) {
    if (l.find("new_centroid") != std::string::npos) centroids.push_back(l);
    else if (l.size() == 132) screen_rows.push_back(l);
  }
  // First map: (17, 8.5) regime 5 and (17, 25) regime 7; the second adds the
  // two-cell region 100 on the top edge, which has no interior: its centroid
  // is its own (1, 27.5).
  ASSERT_EQ(centroids.size(), 5u) << out_;
  EXPECT_NE(centroids[0].find("17.0000000"), std::string::npos) << centroids[0];
  EXPECT_NE(centroids[0].find("8.50000000"), std::string::npos) << centroids[0];
  EXPECT_NE(centroids[4].find("27.5000000"), std::string::npos) << centroids[4];
  EXPECT_NE(centroids[4].find(" 100"), std::string::npos) << centroids[4];
  // The (17, 8.5) point marks line 17, column int(4 x 8.5) = 34, the
  // second character of the ninth cell (columns 33..36).
  ASSERT_EQ(screen_rows.size(), 66u);
  EXPECT_EQ(screen_rows[16][33], '*');
  EXPECT_EQ(screen_rows[16].substr(32, 4), " * 5");
  // Every allocation of the run released again: the label text ends in a
  // blank, then the list-directed integer (' ' + I11).
  for (const char* counter : {"count_integer", "count_integer_2d", "count_logical_2d",
                              "count_flow_bag", "count_pair"}) {
    EXPECT_NE(out_.find(std::string("end ") + counter + " =            0"), std::string::npos)
        << counter << "\n" << out_;
  }
}

TEST_F(LabelDriver, FileWithoutAMapStopsCleanly) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {{"empty", ""}, {"not integers", "a\nb\n"}, {"blank line", "\n1\n"}};
  for (const Case& c : cases) {
    std::ofstream(dir_ / "erosion3.dat") << c.text;
    const Spawned r = run();
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_NE(out_.find("no integer map values in file erosion3.dat"), std::string::npos) << c.name;
  }
  fs::remove(dir_ / "erosion3.dat");
  const Spawned r = run();
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(out_.find(" error in opening file erosion3.dat"), std::string::npos) << out_;
}

TEST_F(LabelDriver, MapLargerThanTheScreenIsCut) {
  // 40 x 40 values of one regime: the screen keeps 33 lines of 33 cells.
  write_map(40, 1600, [](int, int) { return 3; });
  const Spawned r = run();
  ASSERT_TRUE(r.ran) << r.error;
  EXPECT_EQ(r.exit_code, 0) << out_;
  for (const auto& l : lines_of(out_)) EXPECT_LE(l.size(), 132u);
}

}  // namespace
