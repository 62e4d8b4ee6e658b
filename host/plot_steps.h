#pragma once
// The rules of placing the regime names on a map picture, as functions of
// their inputs: which points a log axis can show, the map's axes as a grid
// of cells and back, the box a name takes, whether a box lies inside the
// axes or overlaps another, the box of the operating point's marker, the
// steps that draw a boundary across the cells and the arrow from a name to
// its region. plot.cpp builds the grid, its regions and the search for a
// place around them.
#include <array>
#include <cstddef>
#include <optional>

#include "host/map_file.h"
#include "host/plot.h"

namespace piperun::plot_steps {

// The map's axes are cut into cells of kCell x kCell pixels.
inline constexpr int kCell = 2;

// A point a log-log picture can show: both velocities positive and finite.
bool drawable(const MapPoint& p) noexcept;

// The axes of a frame in cells: w x h cells, du and dv decades per cell,
// from the window's lower corner (lo_g, lo_l).
struct MapAxes {
  int w = 0, h = 0;
  double du = 0.0, dv = 0.0;
  double lo_g = 0.0, lo_l = 0.0;
};
// None for a frame without a cell across or up, or whose window is not
// positive and increasing on both axes.
std::optional<MapAxes> map_axes(const MapFrame& f) noexcept;

// The cell coordinates (u rightward, v upward, fractional) of a point;
// false for a point that is not drawable.
bool to_cell(const MapAxes& a, const MapPoint& p, double& u, double& v) noexcept;
// The point at cell coordinates (u, v).
MapPoint to_point(const MapAxes& a, double u, double v) noexcept;

// Half the width and height of a name's box in cells, rounded up: half its
// text width and 2 px, half a line and 1 px.
struct HalfBox {
  int hw = 0, hh = 0;
};
HalfBox label_half_box(std::size_t chars, double char_px, double line_px) noexcept;

// A box of cells [u0, u1) x [v0, v1) as {u0, v0, u1, v1}.
using Box = std::array<int, 4>;
// The box of a name centred on the cell (cu, cv).
Box label_box(int cu, int cv, HalfBox half) noexcept;
// The box lies within the w x h cells of the axes.
bool box_in_axes(const Box& b, int w, int h) noexcept;
// The two boxes share a cell (touching edges do not).
bool boxes_overlap(const Box& a, const Box& b) noexcept;

// The box kept clear around the operating point's marker (9 px across) at
// cell coordinates (u, v).
Box marker_box(double u, double v) noexcept;

// The steps a boundary segment from cell (pu, pv) to (u, v) is marked in:
// two a cell along its longer extent, and one more.
int segment_steps(double pu, double pv, double u, double v) noexcept;

// The arrow from a name centred on the cell (cu, cv) to its region's point
// (u, v) in cells: its head the point held half a cell inside the w x h
// axes, its tail the point of the name's box nearest the head.
struct CellArrow {
  double from_u = 0.0, from_v = 0.0, to_u = 0.0, to_v = 0.0;
};
CellArrow arrow_cells(double u, double v, int cu, int cv, HalfBox half, int w, int h) noexcept;

}  // namespace piperun::plot_steps
