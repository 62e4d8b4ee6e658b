// The printed map's grid and operating-point cell, and the window rule of
// the traced map, against values worked from their definitions.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/components/pipe/maps/maps.h"

namespace pipe_eng {
namespace {

TEST(MapGrid, RowsAndColumnsSpanTheDefaultWindow) {
  // vsl_f = 10^(1.4 - 0.1789 (f - 1)), vsg_i = 10^(0.1034 (i - 1) - 1).
  EXPECT_NEAR(printed_map_vsl(1), 25.11886, 5e-6);
  EXPECT_NEAR(printed_map_vsl(20), 0.0100207, 5e-7);  // 10^-1.9991
  EXPECT_NEAR(printed_map_vsg(1), 0.1, 1e-12);
  EXPECT_NEAR(printed_map_vsg(30), 99.67816, 5e-5);
  EXPECT_NEAR(printed_map_vsg(10), 0.852314, 5e-6);
  EXPECT_NEAR(printed_map_vsl(8), 1.405081, 5e-6);
}

TEST(MapGrid, OperatingPointCell) {
  struct Case {
    double vsg0, vsl0, F;
    int column, row;
  } cases[] = {
      // (log10(1) + 1)/0.1034 + 1 = 10.67 -> column 10 (vsg 0.852);
      // (1.4 - 0)/0.1789 + 1 = 8.83 -> row 8 (vsl 1.405).
      {1.0, 1.0, 1.0, 10, 8},
      // Above the top row (vsl 30 > 25.1): (1.4 - 1.477)/0.1789 + 1 = 0.57
      // truncates to 0, no mark; left of the first column likewise.
      {0.05, 30.0, 1.0, 0, 0},
      // Less than a step past the last column or row: (2.0 + 1)/0.1034 + 1 =
      // 30.01 -> 30; (1.4 + 2.0)/0.1789 + 1 = 20.005 -> 20.
      {100.0, 0.01, 1.0, 30, 20},
      // Further out: index above the grid, no mark.
      {150.0, 0.005, 1.0, 0, 0},
      // SI output: F = 3.2808399 ft/s per m/s; 1 m/s is column 10 and row 8.
      {3.2808399, 3.2808399, 3.2808399, 10, 8},
      {0.0, -1.0, 1.0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printed_map_column(c.vsg0, c.F), c.column) << c.vsg0;
    EXPECT_EQ(printed_map_row(c.vsl0, c.F), c.row) << c.vsl0;
  }
}

TEST(MapWindow, EdgesPushedByTheCubeOfTheRatio) {
  struct Case {
    double vsg0, vsl0, left, top, right, bottom;
  } cases[] = {
      {1.0, 1.0, 0.1, kMapTop, 100.0, 0.01},
      // 0.1 (0.05/0.1)^3 = 0.0125; 100 (200/100)^3 = 800; 0.01 (0.005/0.01)^3
      // = 0.00125; twice the top gives eight times it.
      {0.05, 0.005, 0.0125, kMapTop, 100.0, 0.00125},
      {200.0, 2.0 * kMapTop, 0.1, 8.0 * kMapTop, 800.0, 0.01},
      // No logarithm of a velocity at or below 0: the default edges stand.
      {0.0, -3.0, 0.1, kMapTop, 100.0, 0.01},
  };
  for (const Case& c : cases) {
    double l, t, r, b;
    map_window_edges(c.vsg0, c.vsl0, l, t, r, b);
    EXPECT_NEAR(l, c.left, 1e-12 * c.left) << c.vsg0;
    EXPECT_NEAR(t, c.top, 1e-12 * c.top) << c.vsl0;
    EXPECT_NEAR(r, c.right, 1e-12 * c.right) << c.vsg0;
    EXPECT_NEAR(b, c.bottom, 1e-12 * c.bottom) << c.vsl0;
  }
  EXPECT_DOUBLE_EQ(8.0 * kMapTop, 200.95091452076636);
}

}  // namespace
}  // namespace pipe_eng
