// The rules of placing the regime names on a map picture, each against a
// table of cases worked by hand: drawable points, the frame's cells and the
// conversion to them and back, the box of a name, boxes inside the axes and
// overlapping, the marker's box, the steps of a boundary segment and the
// arrow from a name to its region.
#include "host/plot_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace piperun;
using namespace piperun::plot_steps;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 600 x 600 px over three decades each way: 300 cells of 0.01 decade.
MapFrame square() {
  MapFrame f;
  f.lo_g = 0.1, f.hi_g = 100.0, f.lo_l = 0.01, f.hi_l = 10.0;
  f.width = f.height = 600;
  return f;
}

TEST(PlotSteps, Drawable) {
  struct Case {
    MapPoint p;
    bool want;
  };
  const std::array<Case, 8> cases{{
      {{1.0, 1.0}, true},
      {{1e-300, 1e300}, true},  // tiny and huge are still shown
      {{0.0, 1.0}, false},      // zero on a log axis
      {{1.0, 0.0}, false},
      {{-1e31, -1e31}, false},  // the pen-up point
      {{kInf, 1.0}, false},
      {{1.0, kNaN}, false},
      {{kNaN, kNaN}, false},
  }};
  for (const Case& c : cases) EXPECT_EQ(drawable(c.p), c.want) << c.p.vsg << "," << c.p.vsl;
}

TEST(PlotSteps, MapAxes) {
  struct Case {
    int width, height;
    double lo_g, hi_g, lo_l, hi_l;
    bool usable;
    int w, h;
    double du, dv;
  };
  const std::array<Case, 9> cases{{
      {600, 600, 0.1, 100.0, 0.01, 10.0, true, 300, 300, 0.01, 0.01},
      {783, 504, 0.1, 100.0, 0.01, 10.0, true, 391, 252, 3.0 / 391, 3.0 / 252},  // odd pixels drop
      {2, 2, 1.0, 10.0, 1.0, 100.0, true, 1, 1, 1.0, 2.0},  // one cell each way: the least
      {1, 600, 0.1, 100.0, 0.01, 10.0, false, 0, 0, 0, 0},  // no cell across
      {600, 0, 0.1, 100.0, 0.01, 10.0, false, 0, 0, 0, 0},
      {600, 600, 1.0, 1.0, 0.01, 10.0, false, 0, 0, 0, 0},  // an empty window
      {600, 600, 0.0, 100.0, 0.01, 10.0, false, 0, 0, 0, 0},  // not positive
      {600, 600, 0.1, 100.0, -1.0, 10.0, false, 0, 0, 0, 0},
      {600, 600, 0.1, 100.0, 0.01, kNaN, false, 0, 0, 0, 0},
  }};
  for (const Case& c : cases) {
    MapFrame f;
    f.width = c.width, f.height = c.height;
    f.lo_g = c.lo_g, f.hi_g = c.hi_g, f.lo_l = c.lo_l, f.hi_l = c.hi_l;
    const auto a = map_axes(f);
    ASSERT_EQ(a.has_value(), c.usable) << c.width << "x" << c.height << " " << c.lo_g;
    if (!a) continue;
    EXPECT_EQ(a->w, c.w);
    EXPECT_EQ(a->h, c.h);
    EXPECT_NEAR(a->du, c.du, 1e-12);
    EXPECT_NEAR(a->dv, c.dv, 1e-12);
    EXPECT_EQ(a->lo_g, c.lo_g);
    EXPECT_EQ(a->lo_l, c.lo_l);
  }
}

TEST(PlotSteps, CellsAndBack) {
  const MapAxes a = *map_axes(square());
  struct Case {
    MapPoint p;
    bool ok;
    double u, v;
  };
  const std::array<Case, 6> cases{{
      {{0.1, 0.01}, true, 0.0, 0.0},        // the lower corner
      {{100.0, 10.0}, true, 300.0, 300.0},  // the upper corner
      {{1.0, 0.1}, true, 100.0, 100.0},     // a decade in: 100 cells
      {{1000.0, 0.001}, true, 400.0, -100.0},  // outside the axes still converts
      {{0.0, 1.0}, false, 0, 0},
      {{1.0, kInf}, false, 0, 0},
  }};
  for (const Case& c : cases) {
    double u = -7.0, v = -7.0;
    ASSERT_EQ(to_cell(a, c.p, u, v), c.ok) << c.p.vsg << "," << c.p.vsl;
    if (!c.ok) continue;
    EXPECT_NEAR(u, c.u, 1e-9) << c.p.vsg;
    EXPECT_NEAR(v, c.v, 1e-9) << c.p.vsl;
    const MapPoint back = to_point(a, u, v);
    EXPECT_NEAR(back.vsg / c.p.vsg, 1.0, 1e-12);
    EXPECT_NEAR(back.vsl / c.p.vsl, 1.0, 1e-12);
  }
  // Half a window up and across: the geometric middle of each axis.
  const MapPoint mid = to_point(a, 150.0, 150.0);
  EXPECT_NEAR(mid.vsg, 0.1 * std::pow(10.0, 1.5), 1e-12);
  EXPECT_NEAR(mid.vsl, 0.01 * std::pow(10.0, 1.5), 1e-12);
}

TEST(PlotSteps, LabelHalfBox) {
  struct Case {
    std::size_t chars;
    double char_px, line_px;
    int hw, hh;
  };
  const std::array<Case, 5> cases{{
      {10, 8.0, 16.0, 21, 5},  // (40 + 2) / 2 = 21 exactly; (8 + 1) / 2 = 4.5 up to 5
      {4, 8.0, 16.0, 9, 5},    // (16 + 2) / 2 = 9
      {3, 7.4, 15.0, 7, 5},    // (11.1 + 2) / 2 = 6.55 up to 7; (7.5 + 1) / 2 = 4.25 up to 5
      {1, 6.0, 14.0, 3, 4},    // (3 + 2) / 2 = 2.5 up to 3; (7 + 1) / 2 = 4 exactly
      {0, 7.4, 15.0, 1, 5},    // no text: the margin alone
  }};
  for (const Case& c : cases) {
    const HalfBox b = label_half_box(c.chars, c.char_px, c.line_px);
    EXPECT_EQ(b.hw, c.hw) << c.chars << " " << c.char_px;
    EXPECT_EQ(b.hh, c.hh) << c.chars << " " << c.line_px;
  }
  EXPECT_EQ(label_box(10, 20, HalfBox{3, 2}), (Box{7, 18, 13, 22}));
}

TEST(PlotSteps, BoxInAxes) {
  struct Case {
    Box b;
    bool want;
  };
  const std::array<Case, 7> cases{{
      {{0, 0, 10, 8}, true},  // the whole axes: edges may touch
      {{2, 2, 4, 4}, true},
      {{-1, 0, 5, 5}, false},  // one cell out at each side in turn
      {{0, -1, 5, 5}, false},
      {{0, 0, 11, 8}, false},
      {{0, 0, 10, 9}, false},
      {{9, 7, 10, 8}, true},  // the last cell
  }};
  for (const Case& c : cases)
    EXPECT_EQ(box_in_axes(c.b, 10, 8), c.want) << c.b[0] << "," << c.b[1] << "," << c.b[2] << "," << c.b[3];
}

TEST(PlotSteps, BoxesOverlap) {
  const Box a{0, 0, 4, 4};
  struct Case {
    Box b;
    bool want;
  };
  const std::array<Case, 7> cases{{
      {{4, 0, 8, 4}, false},    // touching on the right
      {{0, 4, 4, 8}, false},    // touching above
      {{-4, -4, 0, 0}, false},  // touching at a corner
      {{3, 3, 8, 8}, true},     // one cell shared
      {{-4, -4, 1, 1}, true},
      {{1, 1, 2, 2}, true},     // inside
      {{-1, -1, 5, 5}, true},   // around
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(boxes_overlap(a, c.b), c.want) << c.b[0] << "," << c.b[1];
    EXPECT_EQ(boxes_overlap(c.b, a), c.want) << c.b[0] << "," << c.b[1];  // either way round
  }
}

TEST(PlotSteps, MarkerBox) {
  struct Case {
    double u, v;
    Box want;
  };
  // 9 px over cells of 2 px: 5 cells either side of the marker's cell.
  const std::array<Case, 3> cases{{
      {100.7, 50.2, {95, 45, 105, 55}},
      {0.9, 0.9, {-5, -5, 5, 5}},
      {-0.5, 300.0, {-5, 295, 5, 305}},  // toward zero, as a cast cuts
  }};
  for (const Case& c : cases) EXPECT_EQ(marker_box(c.u, c.v), c.want) << c.u << "," << c.v;
}

TEST(PlotSteps, SegmentSteps) {
  struct Case {
    double pu, pv, u, v;
    int want;
  };
  const std::array<Case, 6> cases{{
      {0.0, 0.0, 0.0, 0.0, 1},     // a point: one step
      {0.0, 0.0, 0.24, -0.1, 1},   // under half a cell
      {0.0, 0.0, 0.5, 0.0, 2},     // half a cell exactly
      {0.0, 0.0, 3.0, 1.0, 7},     // the longer extent decides
      {0.0, 0.0, -2.5, 1.0, 6},    // whatever its direction
      {10.0, 10.0, 10.0, 4.0, 13},
  }};
  for (const Case& c : cases) EXPECT_EQ(segment_steps(c.pu, c.pv, c.u, c.v), c.want) << c.u << "," << c.v;
}

TEST(PlotSteps, ArrowCells) {
  struct Case {
    double u, v;
    int cu, cv;
    CellArrow want;
  };
  const HalfBox half{10, 5};
  const std::array<Case, 3> cases{{
      // The name right of its point: from the left edge of the name.
      {50.0, 60.0, 100, 60, {90.0, 60.0, 50.0, 60.0}},
      // A point outside the axes: the head held half a cell inside.
      {-20.0, 400.0, 20, 280, {10.0, 285.0, 0.5, 299.5}},
      // A point under the name itself: no length.
      {105.0, 62.0, 100, 60, {105.0, 62.0, 105.0, 62.0}},
  }};
  for (const Case& c : cases) {
    const CellArrow a = arrow_cells(c.u, c.v, c.cu, c.cv, half, 300, 300);
    EXPECT_EQ(a.from_u, c.want.from_u) << c.u << "," << c.v;
    EXPECT_EQ(a.from_v, c.want.from_v) << c.u << "," << c.v;
    EXPECT_EQ(a.to_u, c.want.to_u) << c.u << "," << c.v;
    EXPECT_EQ(a.to_v, c.want.to_v) << c.u << "," << c.v;
  }
}

}  // namespace
