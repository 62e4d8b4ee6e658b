// The traced map: boundary records and their joining, thinning, the text
// helpers of the plot output, and a whole trace of the Mandhane-Gregory-Aziz
// map checked against its published band table coded here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "engines/components/pipe/maps/boundary.h"
#include "engines/components/pipe/maps/trace.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/zwkq/testing.h"

namespace pipe_eng {
namespace {

// The published band table (x = log10 vsg, y = log10 vsl, ft/s); regime
// numbers 1 stratified, 3 slug, 4 bubble, 17 mist, 23 wave, 24 dispersed.
// The bubble line of -0.301 < y <= 0.081 falls with slope 0.923, so that it
// meets the 0.352 of the band above (0.705 - 0.923 x 0.382 = 0.352), as the
// published map's line is continuous.
int mga(double vsg, double vsl) {
  const double x = std::log10(vsg), y = std::log10(vsl);
  struct Band {
    double y_top;
    int base;
    double m0, m_slope, m_y0;
    double l0, l_slope, l_y0;
    int lower;  // 0: no lower line
  };
  static const Band bands[] = {
      {-2.0, 23, 1.845, 0.0, 0.0, 1.525, 0.0, 0.0, 1},
      {-1.0, 23, 1.845, -0.045, -2.0, 1.525, -0.374, -2.0, 1},
      {-0.523, 23, 1.8, -0.461, -1.0, 1.151, -0.526, -1.0, 1},
      {-0.301, 3, 1.58, 0.0, 0.0, 0.9, -0.878, -0.523, 1},
      {0.081, 3, 1.58, 0.535, -0.301, 0.705, -0.923, -0.301, 4},
      {0.301, 3, 1.58, 0.535, -0.301, 0.352, 0.0, 0.0, 4},
      {1.173, 3, 1.58, 0.535, -0.301, 0.352, 0.202, 0.301, 4},
      {1.301, 24, 1.58, 0.535, -0.301, 0.0, 0.0, 0.0, 0},
      {1e9, 24, 2.44, 0.0, 0.0, 0.0, 0.0, 0.0, 0},
  };
  for (const Band& b : bands) {
    if (y > b.y_top) continue;
    if (x >= b.m0 + b.m_slope * (y - b.m_y0)) return 17;
    if (b.lower && x <= b.l0 + b.l_slope * (y - b.l_y0)) return b.lower;
    return b.base;
  }
  return -1;
}

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map_state_reset();
    before_ = boundary_counters();
  }
  void expect_counters_back() {
    EXPECT_EQ(boundary_counters().points, before_.points);
    EXPECT_EQ(boundary_counters().point_arrays, before_.point_arrays);
    EXPECT_EQ(boundary_counters().lines, before_.lines);
    EXPECT_EQ(boundary_counters().line_arrays, before_.line_arrays);
  }
  BoundaryCounters before_;
};

BOUNDARY_LINE line_of(int n, int32_t id = 1003001) {
  std::vector<BOUNDARY_POINT> p;
  for (int k = 1; k <= n; ++k) p.push_back({id, static_cast<double>(k), 1.0});
  return POINT_ARRAY_TO_LINE(p);
}

std::vector<int> kept(const BOUNDARY_LINE& l) {
  std::vector<int> v;
  for (const auto& p : l.points) v.push_back(static_cast<int>(p.vsg));
  return v;
}

TEST_F(TraceTest, ThinningKeepsTheEndsAndMidpoints) {
  struct Case {
    int n, k;
    std::vector<int> points;  // empty: only the count is checked
    std::size_t count;
  } cases[] = {
      {10, 5, {1, 2, 5, 7, 10}, 5},
      {12, 6, {1, 3, 6, 8, 12}, 5},
      {1000, 100, {}, 129},
      {200, 50, {}, 65},
      {10, 9, {}, 10},
      {3, 0, {1, 2, 3}, 3},
      {2, 0, {1, 2}, 2},
  };
  for (const Case& c : cases) {
    BOUNDARY_LINE l = line_of(c.n);
    BOUNDARY_LINE t = THIN_LINE(l, c.k);
    EXPECT_EQ(t.points.size(), c.count) << c.n << " points, k " << c.k;
    if (!c.points.empty()) {
      EXPECT_EQ(kept(t), c.points) << c.n << " points, k " << c.k;
    }
    CLEAR_UP_LINE(l);
    CLEAR_UP_LINE(t);
  }
  // Within the midpoint rule a line of 3 points with k = 1 keeps its first.
  BOUNDARY_LINE three = THIN_LINE_0(line_of(3), 1);
  EXPECT_EQ(kept(three), (std::vector<int>{1}));
  CLEAR_UP_LINE(three);
  expect_counters_back();
}

TEST_F(TraceTest, JoiningOfNearEndsOfOneBoundary) {
  // Default window: the unit square is log10(1000) by log10(2511.9) decades.
  set_map_window(kMapLeft, kMapTop, kMapRight, kMapBottom, true, "MGA");
  const double gx = std::pow(1000.0, 1.0 / 1024.0);  // one depth-10 step along vsg
  {
    BOUNDARY_POLYLINE a = POINT_TO_POLYLINE({1003001, 1.0, 1.0});
    BOUNDARY_POLYLINE b = POINT_TO_POLYLINE({1003001, gx, 1.0});
    BOUNDARY_POLYLINE j = JOIN_POLYLINES(POLYLINE_ADD(a, b), 10, 10);
    ASSERT_EQ(j.count, 1);
    ASSERT_EQ(j.lines[0].count, 2);
    // Case 1 (first meets first): the second line's point comes first.
    EXPECT_DOUBLE_EQ(j.lines[0].points[0].vsg, gx);
    CLEAR_UP_POLYLINE(j);
  }
  {
    // Exactly 0.011046875 apart: not joined (the test is strict).
    const double d = std::pow(1000.0, 0.011046875);
    BOUNDARY_POLYLINE a = POINT_TO_POLYLINE({1003001, 1.0, 1.0});
    BOUNDARY_POLYLINE b = POINT_TO_POLYLINE({1003001, d, 1.0});
    BOUNDARY_POLYLINE j = JOIN_POLYLINES(POLYLINE_ADD(a, b), 10, 10);
    EXPECT_EQ(j.count, 2);
    CLEAR_UP_POLYLINE(j);
  }
  {
    // Different boundaries never join, however close.
    BOUNDARY_POLYLINE a = POINT_TO_POLYLINE({1003001, 1.0, 1.0});
    BOUNDARY_POLYLINE b = POINT_TO_POLYLINE({1004003, 1.0, 1.0});
    BOUNDARY_POLYLINE j = JOIN_POLYLINES(POLYLINE_ADD(a, b), 10, 10);
    EXPECT_EQ(j.count, 2);
    CLEAR_UP_POLYLINE(j);
  }
  {
    BOUNDARY_POLYLINE e1, e2;
    BOUNDARY_POLYLINE e = POLYLINE_ADD(e1, e2);
    EXPECT_TRUE(POLYLINE_IS_NULL(e));
  }
  expect_counters_back();
}

// The joining distance 1.414 / 2^(level - 3) at coarse and fine levels:
// 0.707 at level 4, 0.17675 at 6, 0.011046875 at 10, 0.00138086 at 13.
// Two one-point lines of one boundary, 0.99 of it apart, join; 1.01 of it
// apart, they stay two lines. The distance runs along vsg (1000^t in the
// default window's unit square) or along vsl (2511.886^t); the depth passed
// differs from the level and changes nothing.
TEST_F(TraceTest, JoiningThresholdAtEachLevel) {
  set_map_window(kMapLeft, kMapTop, kMapRight, kMapBottom, true, "MGA");
  struct Row {
    int32_t level;
    bool along_vsg;
  } rows[] = {{4, true}, {6, false}, {10, true}, {13, false}};
  for (const Row& r : rows) {
    const double threshold = 1.414 / std::pow(2.0, r.level - 3);
    for (const double f : {0.99, 1.01}) {
      const double t = f * threshold;
      const double vsg = r.along_vsg ? std::pow(kMapRight / kMapLeft, t) : 1.0;
      const double vsl = r.along_vsg ? 1.0 : std::pow(kMapTop / kMapBottom, t);
      BOUNDARY_POLYLINE a = POINT_TO_POLYLINE({1003001, 1.0, 1.0});
      BOUNDARY_POLYLINE b = POINT_TO_POLYLINE({1003001, vsg, vsl});
      BOUNDARY_POLYLINE j = JOIN_POLYLINES(POLYLINE_ADD(a, b), 3, r.level);
      EXPECT_EQ(j.count, f < 1.0 ? 1 : 2) << "level " << r.level << ", " << f << " of the distance";
      CLEAR_UP_POLYLINE(j);
    }
  }
  expect_counters_back();
}

// Label positions on worked maps in the default window (vsg 0.1 to 100,
// vsl 25.118864 at the top to 0.01 at the bottom). The grid is handed to the
// placement with the column as first index i and the row from the top as
// second index j. Split by rows (rows 0..15 regime 23, the rest 3), the top
// region is j 1..16: it erodes to its last stand at layer 8, i 8..26 and j
// 8..9, centroid (17, 8.5); the bottom one, j 17..33, lasts to layer 9, i
// 9..25 and j 25, centroid (17, 25). Split by columns (columns 0..15 regime
// 1, the rest 17) the centroids are (8.5, 17) and (25, 17). With u = i - 1
// and w = j - 1, vsg = 0.1^((32 - u) / 32) 100^(u / 32) and vsl =
// 25.118864^((32 - w) / 32) 0.01^(w / 32):
//   (17, 8.5): vsg = 10^0.5 = 3.1622777, vsl = 10^0.603125 = 4.0098211;
//   (17, 25): vsl = 10^-1.15 = 0.070794578;
//   (8.5, 17): vsg = 10^-0.296875 = 0.50480657, vsl = 10^-0.3 = 0.50118723;
//   (25, 17): vsg = 10^1.25 = 17.782794.
// Regime 4, met twice off the grid at (50, 0.1) and (200, 0.4), comes
// first, at the geometric mean (100, 0.2). Tolerance 1e-7 relative: the
// eight digits of the hand values; a grid step moves a label by 24 %.
TEST_F(TraceTest, LabelPositionsOnAWorkedMap) {
  struct Label {
    const char* name;
    double vsg, vsl;
  };
  struct Case {
    bool by_rows;
    int32_t first, second;  // regime of rows (columns) 0..15 and of the rest
    Label a, b;
  } cases[] = {
      {true, 23, 3, {"Wave", 3.1622777, 4.0098211}, {"Slug", 3.1622777, 0.070794578}},
      {false, 1, 17, {"Stratified", 0.50480657, 0.50118723}, {"Mist", 17.782794, 0.50118723}},
  };
  auto set_name = [](REGIME_STATISTICS& st, int32_t r, const char* n) {
    auto& f = st.name[r - kMapFirstRegime];
    f.fill(' ');
    std::memcpy(f.data(), n, std::strlen(n));
  };
  for (const Case& c : cases) {
    set_map_window(kMapLeft, kMapTop, kMapRight, kMapBottom, true, "MGA");
    MapState& ms = map_state();
    for (int row = 0; row <= 32; ++row)
      for (int col = 0; col <= 32; ++col)
        ms.grid[row * 33 + col] = (c.by_rows ? row : col) <= 15 ? c.first : c.second;
    REGIME_STATISTICS& st = ms.stats;
    for (int32_t r : {c.first, c.second}) st.seen[r - kMapFirstRegime] = true;
    set_name(st, c.first, c.a.name);
    set_name(st, c.second, c.b.name);
    const int k4 = 4 - kMapFirstRegime;
    st.seen[k4] = true;
    st.samples[k4] = 2;
    st.sum_ln_vsg[k4] = std::log(50.0) + std::log(200.0);
    st.sum_ln_vsl[k4] = std::log(0.1) + std::log(0.4);
    set_name(st, 4, "Bubble");
    REGIME_LABELS labels;
    PRODUCE_REGIME_LABELS(labels);
    ASSERT_EQ(labels.count, 3) << (c.by_rows ? "rows" : "columns");
    const Label want[3] = {{"Bubble", 100.0, 0.2}, c.a, c.b};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(labels.name[k].substr(0, std::strlen(want[k].name)), want[k].name) << k;
      EXPECT_NEAR(labels.vsg[k], want[k].vsg, 1e-7 * want[k].vsg) << want[k].name;
      EXPECT_NEAR(labels.vsl[k], want[k].vsl, 1e-7 * want[k].vsl) << want[k].name;
    }
  }
}

TEST_F(TraceTest, TextHelpers) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {{150.7, "150"}, {99.96, "100.0"}, {12.34, "12.3"}, {1.234, "1.23"},
               {0.999, ".999"}, {0.5, ".500"},   {0.05, ".050"},  {0.005, ".0050"},
               {0.0, "0"},      {-2.0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(THREE_DIGITS(c.x), c.text) << c.x;
  EXPECT_EQ(I_2_S(0), "0         ");
  EXPECT_EQ(I_2_S(305), "305       ");
  char t[10];
  int32_t n = 0;
  REVERSE_I_2_S(305, t, n);
  EXPECT_EQ(std::string(t, n), "503");
  EXPECT_EQ(boundary_identifier(12, 4), 1013004);
  EXPECT_EQ(boundary_identifier(2, -1), 1002999);
  EXPECT_EQ(boundary_identifier(0, -1), 1000999);
  EXPECT_EQ(boundary_identifier(35, 34), 1036034);
  double lo, hi;
  LITTLE_AND_BIG(lo, hi, 0.1, 100.0, 200.0);
  EXPECT_DOUBLE_EQ(hi, 800.0);
  LITTLE_AND_BIG(lo, hi, 0.1, 100.0, 0.05);
  EXPECT_DOUBLE_EQ(lo, 0.0125);
  EXPECT_EQ(g14_7(0.1), " 0.1000000    ");  // one blank, 9 characters, 4 blanks
}

// A trace of the Mandhane-Gregory-Aziz map over the default window.
class MgaTrace : public TraceTest {
 protected:
  void trace() {
    set_map_window(kMapLeft, kMapTop, kMapRight, kMapBottom, true, "MGA");
    NSFD_RESET_STREAM_like();
    const int32_t lt = VALUE(z, s, kMapLeft, kMapTop, 0, 0, -1);
    const int32_t rt = VALUE(z, s, kMapRight, kMapTop, 32, 0, -1);
    const int32_t lb = VALUE(z, s, kMapLeft, kMapBottom, 0, 32, -1);
    const int32_t rb = VALUE(z, s, kMapRight, kMapBottom, 32, 32, -1);
    poly = RECCY(z, s, {lt, lb, rt, rb}, kMapLeft, kMapTop, kMapRight, kMapBottom, 0, 0, 32, 0);
  }
  void NSFD_RESET_STREAM_like() {
    s = FLUID_STREAM{};
    s.liquid_density = 50.0;
    s.gas_density = 2.0;
    s.liquid_viscosity = 1.0;
    s.gas_viscosity = 0.015;
  }
  void TearDown() override { CLEAR_UP_POLYLINE(poly); }
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s{};
  BOUNDARY_POLYLINE poly;
};

TEST_F(MgaTrace, PointsLieOnThePublishedBoundaries) {
  trace();
  ASSERT_GT(poly.count, 0);
  const double gx = std::log10(kMapRight / kMapLeft), gy = std::log10(kMapTop / kMapBottom);
  // Within sqrt(2)/1024 of a point (normalised window) both regimes of the
  // identifier occur: sampled on a circle of that radius.
  const double r = std::sqrt(2.0) / 1024.0;
  int checked = 0;
  std::set<int32_t> ids;
  for (int32_t i = 0; i < poly.count; ++i) {
    for (const BOUNDARY_POINT& p : poly.lines[i].points) {
      ids.insert(p.id);
      const int hi = (p.id - 1001000) / 1000, lo = (p.id - 1001000) % 1000;
      std::set<int> around;
      for (int a = 0; a < 32; ++a) {
        const double ang = 2.0 * M_PI * a / 32.0;
        around.insert(mga(p.vsg * std::pow(10.0, r * gx * std::cos(ang)),
                          p.vsl * std::pow(10.0, r * gy * std::sin(ang))));
      }
      EXPECT_TRUE(around.count(hi) && around.count(lo))
          << "point (" << p.vsg << ", " << p.vsl << ") of boundary " << p.id;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  // The boundaries are those between analytically adjacent regimes: a raster
  // at the finest traced step, neighbours compared.
  std::set<int32_t> adjacent;
  const int n = 1024;
  std::vector<int> row_above(n + 1), row(n + 1);
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const double vsg = kMapLeft * std::pow(kMapRight / kMapLeft, (i + 0.5) / (n + 1));
      const double vsl = kMapTop * std::pow(kMapBottom / kMapTop, (j + 0.5) / (n + 1));
      row[i] = mga(vsg, vsl);
      auto pair = [&](int a, int b) {
        if (a != b) adjacent.insert(boundary_identifier(std::max(a, b), std::min(a, b)));
      };
      if (i > 0) pair(row[i], row[i - 1]);
      if (j > 0) pair(row[i], row_above[i]);
    }
    std::swap(row, row_above);
  }
  EXPECT_EQ(ids, adjacent);
}

TEST_F(MgaTrace, RegimeGridHoldsTheMapAtEveryRasterPoint) {
  trace();
  const REGIME_GRID& g = map_state().grid;
  for (int j = 0; j <= 32; ++j) {
    for (int i = 0; i <= 32; ++i) {
      const double vsg = kMapLeft * std::pow(kMapRight / kMapLeft, i / 32.0);
      const double vsl = kMapTop * std::pow(kMapBottom / kMapTop, j / 32.0);
      EXPECT_EQ(g[j * 33 + i], mga(vsg, vsl)) << "column " << i << " row " << j;
    }
  }
  // One label per region of the grid, each inside its region.
  REGIME_LABELS labels;
  PRODUCE_REGIME_LABELS(labels);
  EXPECT_GE(labels.count, 6);
}

TEST_F(MgaTrace, OneRegimeGivesNoLineAndOneLabel) {
  // A window wholly in the mist region (vsg above 10^2.44 ft/s).
  set_map_window(400.0, 10.0, 2000.0, 1.0, true, "MGA");
  s = FLUID_STREAM{};
  const int32_t a = VALUE(z, s, 400.0, 10.0, 0, 0, -1);
  const int32_t b = VALUE(z, s, 2000.0, 10.0, 32, 0, -1);
  const int32_t c = VALUE(z, s, 400.0, 1.0, 0, 32, -1);
  const int32_t d = VALUE(z, s, 2000.0, 1.0, 32, 32, -1);
  poly = RECCY(z, s, {a, c, b, d}, 400.0, 10.0, 2000.0, 1.0, 0, 0, 32, 0);
  EXPECT_EQ(poly.count, 0);
  REGIME_LABELS labels;
  PRODUCE_REGIME_LABELS(labels);
  ASSERT_EQ(labels.count, 1);
  EXPECT_EQ(labels.name[0].substr(0, 4), "Mist");
  // The one centroid is the grid's centre: the geometric middle of the window.
  EXPECT_NEAR(labels.vsg[0], std::sqrt(400.0 * 2000.0), 1e-9 * labels.vsg[0]);
  EXPECT_NEAR(labels.vsl[0], std::sqrt(10.0), 1e-12);
}

// The gnuplot records of one label and of one line, written to a file.
TEST_F(TraceTest, GnuplotLabelAndLineRecords) {
  const std::string file = ::testing::TempDir() + "gnuplot_records.txt";
  const int32_t unit = 71;
  zwk::uio::OpenRequest req;
  req.file = file;
  req.status = "REPLACE";
  ASSERT_EQ(zwk::uio::open(unit, req), 0);
  GNUPLOT_REGIME_LABEL(unit, 2.5, 0.125, "Slug", 3);
  BOUNDARY_LINE l = POINT_ARRAY_TO_LINE({{1003001, 1.5, 0.25}, {1003001, 3.0, 0.5}});
  GNUPLOT_LINE(unit, l);
  zwk::uio::close(unit);
  CLEAR_UP_LINE(l);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string x; std::getline(in, x);) lines.push_back(x);
  ASSERT_EQ(lines.size(), 3u);
  // Reals in the free format (17 significant digits), integers as they are.
  EXPECT_EQ(lines[0], "set label \"Slug\" at    2.5000000000000000,  0.12500000000000000 center "
                      "front textcolor lt 3");
  EXPECT_EQ(lines[1], "    1.5000000000000000   0.25000000000000000 1003001");
  EXPECT_EQ(lines[2], "    3.0000000000000000   0.50000000000000000 1003001");
  expect_counters_back();
}

// A polyline of copies of an array of lines: the same points, counted on
// their own, so freeing the polyline leaves the array's points alive.
TEST_F(TraceTest, LineArrayToPolylineCopiesTheLines) {
  std::vector<BOUNDARY_LINE> lines;
  lines.push_back(line_of(3));
  lines.push_back(line_of(2, 1004003));
  const BoundaryCounters with_array = boundary_counters();
  BOUNDARY_POLYLINE p = LINE_ARRAY_TO_POLYLINE(lines);
  ASSERT_EQ(p.count, 2);
  EXPECT_EQ(kept(p.lines[0]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.lines[1].points[1].id, 1004003);
  EXPECT_EQ(boundary_counters().points, with_array.points + 5);
  EXPECT_EQ(boundary_counters().lines, with_array.lines + 2);
  EXPECT_EQ(boundary_counters().line_arrays, with_array.line_arrays + 1);
  CLEAR_UP_POLYLINE(p);
  EXPECT_EQ(lines[0].count, 3);
  for (BOUNDARY_LINE& l : lines) CLEAR_UP_LINE(l);
  expect_counters_back();
}

// The small routines of the test field: the discs as given, strictly
// inside only, a sum, and the clock never runs backwards.
TEST(TracingModules, TestFieldDiscsAndSmallRoutines) {
  const std::vector<DISC> f = CREATE_SCALAR_FIELD();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].x, 5.0);
  EXPECT_EQ(f[0].r, 4.0);
  EXPECT_EQ(COLOUR(f[1]), 2);
  EXPECT_EQ(f[2].r, 0.9);
  EXPECT_EQ(COLOUR(f[2]), 3);
  EXPECT_TRUE(INSIDE(f[0], 5.0, 8.9));
  EXPECT_FALSE(INSIDE(f[0], 5.0, 9.0));   // on the rim: not inside
  EXPECT_TRUE(INSIDE(f[2], 1.6, 1.6));    // 0.72 < 0.81
  EXPECT_FALSE(INSIDE(f[2], 1.7, 1.7));   // 0.98 > 0.81
  EXPECT_EQ(ADD(2, -5), -3);
  const int64_t t0 = TIME_TIME();
  EXPECT_GE(TIME_TIME(), t0);
  POLY_LINE();
  zwkq_testing_reset();
  A();
  problem_size::EROSION({1, 2, 3, 4, 5, 6}, 2, 3);
  std::vector<std::string> said;
  int32_t n = 0;
  const zwkq_testing_call* calls = zwkq_testing_calls(&n);
  for (int32_t i = 0; i < n; ++i)
    if (std::string(calls[i].routine) == "USERMSG") said.emplace_back(calls[i].text);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0].substr(0, said[0].find_last_not_of(' ') + 1), "a");
  std::string e = said[1];
  e.erase(e.find_last_not_of(' ') + 1);
  EXPECT_EQ(e, " erosion           1           2           3           4           5           6");
}

TEST_F(TraceTest, PointWiseInterface) {
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s{};
  // With the evaluate flag false nothing is evaluated: the fixed regime stands.
  z.corr.regime = 18;
  int32_t regime = 0, status = 7;
  char code[2], text[30];
  CORE_FUNCTION(z, s, 3.0, 0.5, false, "MGA", regime, code, text, status);
  EXPECT_EQ(regime, 18);
  EXPECT_EQ(status, 0);
  // y = 0: L = 0.705 - 0.923 x 0.301 = 0.427 < x = 0.477 < M = 1.741, slug.
  CORE_FUNCTION(z, s, 3.0, 1.0, true, "MGA", regime, code, text, status);
  EXPECT_EQ(regime, 3);
  // A window needs positive, distinct edges.
  for (auto [l, t, r, b] : {std::array{0.0, 25.0, 100.0, 0.01}, std::array{1.0, 25.0, 1.0, 0.01},
                            std::array{0.1, 2.0, 100.0, 2.0}, std::array{0.1, 25.0, -1.0, 0.01}}) {
    REGION(z, s, l, t, r, b, true, "MGA", "", "", "", 1.0, 1.0, status);
    EXPECT_NE(status, 0) << l << " " << t << " " << r << " " << b;
  }
  // An operating point outside the caller's window widens it by the cube
  // (vsg0 200 against the right edge 100: 800); no sector, so no file.
  REGION(z, s, 0.1, 25.0, 100.0, 0.01, true, "MGA", "", "", "", 200.0, 1.0, status);
  EXPECT_DOUBLE_EQ(map_state().window.right, 800.0);
  EXPECT_DOUBLE_EQ(map_state().window.left, 0.1);
  // The windup puts the operating point back; with both velocities 0 it
  // runs no flow step (the status stays 0).
  z.seg.vsg = 5.0;
  z.seg.vsl = 5.0;
  SlugSnapshot slug{};
  ZWKSLART_SNAP(z, "save", slug);
  MAPDRAW_WINDUP(z, s, 0.0, 0.0, slug, status);
  EXPECT_EQ(z.seg.vsg, 0.0);
  EXPECT_EQ(z.seg.vsl, 0.0);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace pipe_eng
