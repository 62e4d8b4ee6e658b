// Region labelling, the label equivalence, the array routines and label
// placement on small maps whose regions, layers and centroids are counted by
// hand.
#include "engines/components/pipe/maps/region_labels.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <vector>

#include "engines/components/pipe/maps/equivalence.h"
#include "engines/components/pipe/maps/label_arrays.h"

namespace pipe_eng {
namespace {

IntGrid grid(int32_t n, const std::function<int32_t(int32_t, int32_t)>& v) {
  IntGrid g(n, n);
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) g(i, j) = v(i, j);
  return g;
}

IntArray list(std::initializer_list<int32_t> v) {
  IntArray a(static_cast<int32_t>(v.size()));
  int32_t k = 0;
  for (int32_t x : v) a(++k) = x;
  return a;
}

std::vector<int32_t> values(const IntArray& a) {
  std::vector<int32_t> v;
  for (int32_t k = 1; k <= a.size(); ++k) v.push_back(a(k));
  return v;
}

// Every counter at its value before the test when the test's arrays are gone.
class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override { before_ = label_counters(); }
  static void expect_counters(const LabelCounters& want) {
    const LabelCounters& c = label_counters();
    EXPECT_EQ(c.count_integer, want.count_integer);
    EXPECT_EQ(c.count_integer_2d, want.count_integer_2d);
    EXPECT_EQ(c.count_logical_2d, want.count_logical_2d);
    EXPECT_EQ(c.count_flow_bag, want.count_flow_bag);
    EXPECT_EQ(c.count_pair, want.count_pair);
  }
  LabelCounters before_;
};

TEST_F(LabelTest, UniqSortIndexAndReshape) {
  EXPECT_EQ(values(UNIQ(list({1, 1, 2, 5, 5, 5}))), (std::vector<int32_t>{1, 2, 5}));
  EXPECT_EQ(values(UNIQ(list({4}))), (std::vector<int32_t>{4}));
  IntArray s = list({3, 1, 2, 2, -1});
  SORT(s);
  EXPECT_EQ(values(s), (std::vector<int32_t>{-1, 1, 2, 2, 3}));
  EXPECT_EQ(IINDEX(list({4, 7, 7}), 7), 2);
  EXPECT_EQ(IINDEX(list({4, 7, 7}), 9), -1);

  // Column by column: the nine values fill rows (1, 4, 7), (2, 5, 8), (3, 6, 9).
  const IntGrid g = X_1D_TO_2D(list({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(g.rows(), 3);
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t j = 1; j <= 3; ++j) EXPECT_EQ(g(i, j), i + 3 * (j - 1)) << i << "," << j;
  EXPECT_EQ(values(X_2D_TO_1D(g)), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(X_1D_TO_2D(list({1, 2, 3, 4, 5})).rows(), 2);  // the fifth entry is dropped

  EXPECT_TRUE(CONSTANT_2D(grid(3, [](int, int) { return -1; }), -1));
  EXPECT_FALSE(CONSTANT_2D(grid(3, [](int i, int j) { return i == 3 && j == 2 ? 0 : -1; }), -1));
  EXPECT_TRUE(CONSTANT_2D(IntGrid(0, 0), 7));
}

TEST_F(LabelTest, FlowBagListGrowsBySixteenThenDoubles) {
  {
    FLOW_BAG_LIST bags;
    const IntGrid m = grid(2, [](int i, int j) { return 10 * i + j; });
    APPEND(bags, m);
    EXPECT_EQ(bags.capacity, 16);
    EXPECT_EQ(bags.next_index, 2);
    for (int k = 2; k <= 17; ++k) APPEND(bags, m);
    EXPECT_EQ(bags.capacity, 32);
    EXPECT_EQ(bags.next_index, 18);
    EXPECT_EQ(bags.bag(1)(2, 1), 21);  // taken over intact by the bigger array
    EXPECT_EQ(label_counters().count_flow_bag, before_.count_flow_bag + 1);
    EXPECT_EQ(label_counters().count_integer_2d, before_.count_integer_2d + 18);
    FREE_FLOW_BAG_ARRAY_WRAPPER(bags);
  }
  expect_counters(before_);
}

TEST_F(LabelTest, TightenGivesTheSmallestLabelOfEachClass) {
  EQUIVALENCE_RELATION r;
  INITIALISE_EQUIV(r);
  for (int k = 1; k <= 17; ++k) STORE(r, 100 + k);
  EXPECT_EQ(r.colour_capacity, 32);
  EXPECT_FALSE(TIGHTEN(r).allocated());  // no pair recorded
  INSERT(r, 3, 5);
  INSERT(r, 1, 5);
  INSERT(r, 5, 3);  // again, in the other order
  IntArray t = TIGHTEN(r);
  ASSERT_EQ(t.size(), 17);
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(t(k), (k == 1 || k == 3 || k == 5) ? 1 : k) << k;
  EXPECT_EQ(CLONE_RECALL(r).size(), 17);
  EXPECT_EQ(CLONE_RECALL(r)(17), 117);
  t.release();
  FINALISE_EQUIV(r);
  expect_counters(before_);
}

TEST_F(LabelTest, ChainedPairsCollapseToOneClass) {
  // 2-4, 4-6, 6-8 recorded out of order: one class, target 2.
  EQUIVALENCE_RELATION r;
  for (int k = 1; k <= 8; ++k) STORE(r, 0);
  INSERT(r, 6, 8);
  INSERT(r, 2, 4);
  INSERT(r, 4, 6);
  const IntArray t = TIGHTEN(r);
  EXPECT_EQ(values(t), (std::vector<int32_t>{1, 2, 3, 2, 5, 2, 7, 2}));
}

TEST_F(LabelTest, CheckerboardGivesOneLabelPerCellInScanOrder) {
  const int n = 5;
  const IntGrid board = grid(n, [](int i, int j) { return (i + j) % 2 == 0 ? -1 : 7; });
  IntGrid lab;
  IntArray colours;
  PAINTERS(board, lab, colours);
  ASSERT_EQ(colours.size(), n * n);
  // Scan order: row 1 (labels 1..5), column 1 from row 2 (6..9), then rows
  // 2..5 from column 2 (10..25).
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const int want = i == 1 ? j : j == 1 ? n + i - 1 : 2 * n - 1 + (i - 2) * (n - 1) + (j - 1);
      EXPECT_EQ(lab(i, j), want) << i << "," << j;
      EXPECT_EQ(colours(lab(i, j)), board(i, j));
    }
  }
}

TEST_F(LabelTest, RegionsEndWithOneLabelEach) {
  struct Case {
    const char* name;
    int n;
    std::function<int32_t(int32_t, int32_t)> v;
    int labels;
  };
  const Case cases[] = {
      {"one value", 6, [](int, int) { return 3; }, 1},
      {"one cell", 1, [](int, int) { return -1; }, 1},
      // Arms in columns 1 and 5 meet only in row 5; the pocket between them
      // is a second region.
      {"U shape", 5, [](int i, int j) { return (j == 1 || j == 5 || i == 5) ? 1 : 0; }, 2},
      // A comb whose teeth join at the bottom: labels handed out per tooth are
      // chained through pairs in one row.
      {"comb", 7, [](int i, int j) { return (j % 2 == 1 || i == 7) ? 2 : -1; }, 4},
      // Two separate regions of one value get two labels.
      {"two islands", 5, [](int, int j) { return (j == 1 || j == 5) ? -1 : 4; }, 3},
  };
  for (const Case& c : cases) {
    const IntGrid m = grid(c.n, c.v);
    IntGrid lab;
    IntArray colours;
    PAINTERS(m, lab, colours);
    EXPECT_EQ(colours.size(), c.labels) << c.name;
    // Neighbours share a label exactly when they share a value.
    for (int i = 1; i <= c.n; ++i) {
      for (int j = 1; j <= c.n; ++j) {
        EXPECT_EQ(colours(lab(i, j)), m(i, j)) << c.name;
        if (i > 1) {
          EXPECT_EQ(lab(i, j) == lab(i - 1, j), m(i, j) == m(i - 1, j)) << c.name;
        }
        if (j > 1) {
          EXPECT_EQ(lab(i, j) == lab(i, j - 1), m(i, j) == m(i, j - 1)) << c.name;
        }
      }
    }
  }
  expect_counters(before_);
}

TEST_F(LabelTest, ErosionSequenceOfASquareEndsAtItsCentre) {
  // One value over 33 x 33: layer k keeps rows and columns k..34-k, so there
  // are 17 layers and the last is the centre cell.
  const FLOW_BAG_LIST layers = PAINTERS_TO_EROSION_SEQUENCE(grid(33, [](int, int) { return 1; }));
  EXPECT_EQ(layers.next_index - 1, 17);
  EXPECT_EQ(GET_LASTSTAND(layers, 1), 17);
  EXPECT_EQ(GET_LASTSTAND(layers, 2), 0);
  const IntGrid& last = layers.bag(17);
  for (int i = 1; i <= 33; ++i)
    for (int j = 1; j <= 33; ++j) EXPECT_EQ(last(i, j), (i == 17 && j == 17) ? 1 : -1);
}

struct Placed {
  int32_t n = 0;
  std::array<double, 100> x{}, y{};
  std::array<int32_t, 100> r{};
};

Placed place(const IntGrid& m, int32_t capacity = 100) {
  Placed p;
  p.n = FLOW_MAP_TO_CENTROIDS(m, p.x, p.y, p.r, capacity);
  return p;
}

TEST_F(LabelTest, LabelsGoToTheCentreOfEachRegionsLastStand) {
  {
    // One regime: the last stand is the centre cell.
    const Placed one = place(grid(33, [](int, int) { return 9; }));
    ASSERT_EQ(one.n, 1);
    EXPECT_DOUBLE_EQ(one.x[0], 17.0);
    EXPECT_DOUBLE_EQ(one.y[0], 17.0);
    EXPECT_EQ(one.r[0], 9);

    // Columns 1..16 and 17..33: layer k of the left half is columns k..17-k,
    // rows k..34-k, down to layer 8 (columns 8, 9; rows 8..26), centroid
    // (17, 8.5); the right half is columns k+16..34-k, down to layer 9 (column
    // 25, rows 9..25), centroid (17, 25).
    const Placed half = place(grid(33, [](int, int j) { return j <= 16 ? 5 : 7; }));
    ASSERT_EQ(half.n, 2);
    EXPECT_DOUBLE_EQ(half.x[0], 17.0);
    EXPECT_DOUBLE_EQ(half.y[0], 8.5);
    EXPECT_EQ(half.r[0], 5);
    EXPECT_DOUBLE_EQ(half.x[1], 17.0);
    EXPECT_DOUBLE_EQ(half.y[1], 25.0);
    EXPECT_EQ(half.r[1], 7);

    const Placed tiny = place(grid(1, [](int, int) { return 3; }));
    ASSERT_EQ(tiny.n, 1);
    EXPECT_DOUBLE_EQ(tiny.x[0], 1.0);
    EXPECT_DOUBLE_EQ(tiny.y[0], 1.0);
  }
  expect_counters(before_);
}

// Regime 5 as two squares joined by a bridge along one row, on a
// background of 0. Squares of side s at rows 5..4+s, columns c1.. and c2..
IntGrid dumbbell(int s, int c1, int c2) {
  const int mid = 4 + (s + 1) / 2;
  return grid(33, [=](int i, int j) {
    const bool in_rows = i >= 5 && i <= 4 + s;
    const bool sq = in_rows && ((j >= c1 && j < c1 + s) || (j >= c2 && j < c2 + s));
    const bool bridge = i == mid && j >= c1 + s && j < c2;
    return (sq || bridge) ? 5 : 0;
  });
}

std::vector<std::pair<double, double>> of_regime(const Placed& p, int32_t r) {
  std::vector<std::pair<double, double>> v;
  for (int k = 0; k < p.n; ++k)
    if (p.r[k] == r) v.emplace_back(p.x[k], p.y[k]);
  return v;
}

TEST_F(LabelTest, FarLobesGetTwoLabelsCloseLobesOne) {
  {
    // 9 x 9 squares at columns 3..11 and 23..31, bridge in row 9: the bridge
    // goes at layer 2, but the square cell at each end of it has four
    // neighbours of its own value and survives as a nub, one cell further in
    // at every layer. Layer 5 holds (9, 7..8) and (9, 26..27): centroids 7.5
    // and 26.5, 19/32 = 0.59 apart, so both stay.
    const auto far = of_regime(place(dumbbell(9, 3, 23)), 5);
    ASSERT_EQ(far.size(), 2u);
    EXPECT_DOUBLE_EQ(far[0].first, 9.0);
    EXPECT_DOUBLE_EQ(far[0].second, 7.5);
    EXPECT_DOUBLE_EQ(far[1].first, 9.0);
    EXPECT_DOUBLE_EQ(far[1].second, 26.5);

    // 5 x 5 squares at columns 3..7 and 9..13, bridge cell (7, 8). Layer 3
    // holds (7, 5..6) and (7, 10..11): 5/32 = 0.156 apart. Layer 2 holds the
    // 3 x 3 cores with the nubs (7, 7) and (7, 9): centroids 5.2 and 10.8,
    // 5.6/32 = 0.175 apart. So layer 1, the whole region of 51 cells: row 7,
    // column (125 + 275 + 8) / 51 = 8.
    const auto close = of_regime(place(dumbbell(5, 3, 9)), 5);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_DOUBLE_EQ(close[0].first, 7.0);
    EXPECT_DOUBLE_EQ(close[0].second, 8.0);
  }
  expect_counters(before_);
}

TEST_F(LabelTest, PlacementNeverStoresPastItsCapacity) {
  {
  // A 33 x 33 checkerboard has 1089 regions, each a single cell.
  const IntGrid board = grid(33, [](int i, int j) { return (i + j) % 2; });
  std::array<double, 12> x{}, y{};
  std::array<int32_t, 12> r{};
  // The lists hold 10 usable entries; the two behind them must stay as set.
  x[10] = x[11] = -7.0;
  const int32_t n = FLOW_MAP_TO_CENTROIDS(board, std::span(x).first(10), y, r, 100);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(x[10], -7.0);
  EXPECT_EQ(x[11], -7.0);
  // The first label is cell (1, 1), the second (1, 2): scan order.
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  EXPECT_DOUBLE_EQ(y[0], 1.0);
  EXPECT_DOUBLE_EQ(y[1], 2.0);
  const Placed full = place(board, 100);
  EXPECT_EQ(full.n, 100);
  }
  expect_counters(before_);
}

TEST(LabelDistance, NormalisedByTheExtentsLessOne) {
  const std::array<double, 3> x{1.0, 1.0, 33.0}, y{1.0, 9.0, 33.0};
  EXPECT_DOUBLE_EQ(MIN_DIST_FRACTION(1, 3, x, y, 33, 33), 0.25);  // 8/32
  EXPECT_DOUBLE_EQ(MIN_DIST_FRACTION(3, 3, x, y, 33, 33), 1.0);   // one centroid
}

}  // namespace
}  // namespace pipe_eng
