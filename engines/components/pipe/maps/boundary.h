#pragma once
// Boundary points of traced flow-regime maps, the lines and polylines that
// hold them, their joining into long lines, curve lengths and thinning.
// Distances are measured in the current map window scaled to the unit
// square (logarithmic in both velocities); points of different boundaries
// (identifiers) are 1000 apart, so they are never joined.
#include <cstdint>
#include <string>
#include <vector>

namespace pipe_eng {

// Identifier 1001000 + 1000 x higher regime + lower regime of the two
// regimes either side; velocities ft/s.
struct BOUNDARY_POINT {
  int32_t id = 0;
  double vsg = 0.0;
  double vsl = 0.0;
};

// Live points (total length of the allocated point arrays), point arrays,
// live lines and line arrays. Back to their values before a trace when the
// trace has freed what it made.
struct BoundaryCounters {
  int32_t points = 0;
  int32_t point_arrays = 0;
  int32_t lines = 0;
  int32_t line_arrays = 0;
};
BoundaryCounters& boundary_counters();

// An ordered run of points; count 0 exactly when it holds no array.
struct BOUNDARY_LINE {
  int32_t count = 0;
  std::vector<BOUNDARY_POINT> points;  // 0-based storage of points 1..count
};

// A set of lines; count 0 exactly when it holds no array.
struct BOUNDARY_POLYLINE {
  int32_t count = 0;
  std::vector<BOUNDARY_LINE> lines;
};

// Normalised distance in the current map window; 1000 for different
// identifiers.
double DIST(const BOUNDARY_POINT& p, const BOUNDARY_POINT& q);

// Allocation and release of point and line arrays, counted.
std::vector<BOUNDARY_POINT> MALLOC_POINT_ARRAY_S(int32_t n);
void FREE_POINT_ARRAY(BOUNDARY_LINE& line);
std::vector<BOUNDARY_LINE> MALLOC_LINE_ARRAY_S(int32_t n);
void FREE_LINE_ARRAY(BOUNDARY_POLYLINE& poly);

BOUNDARY_LINE POINT_TO_LINE(const BOUNDARY_POINT& p);
BOUNDARY_POLYLINE POINT_TO_POLYLINE(const BOUNDARY_POINT& p);
// A new line holding a copy of the points.
BOUNDARY_LINE POINT_ARRAY_TO_LINE(const std::vector<BOUNDARY_POINT>& points);
// Takes the line over.
BOUNDARY_POLYLINE LINE_TO_POLYLINE(BOUNDARY_LINE&& line);
// Points of a then b; consumes both.
BOUNDARY_LINE LINE_ADD(BOUNDARY_LINE& a, BOUNDARY_LINE& b);
void REVERSE(BOUNDARY_LINE& line);
// Lines of a then b, taken over; consumes both.
BOUNDARY_POLYLINE POLYLINE_ADD(BOUNDARY_POLYLINE& a, BOUNDARY_POLYLINE& b);
// Every line but lines i and j (1-based), taken over; empty when the
// polyline has fewer than 3 lines. Lines i and j are left in the argument
// for the caller; the argument's line array is released.
BOUNDARY_POLYLINE REMOVE_AT_TWO_INDEXES(BOUNDARY_POLYLINE& poly, int32_t i, int32_t j);
void CLEAR_UP_LINE(BOUNDARY_LINE& line);
void CLEAR_UP_POLYLINE(BOUNDARY_POLYLINE& poly);
// Releases the line array only (the points stay with whoever shares them).
void SHALLOW_CLEAR_UP_POLYLINE(BOUNDARY_POLYLINE& poly);
BOUNDARY_POLYLINE NULL_POLYLINE();
bool POLYLINE_IS_NULL(const BOUNDARY_POLYLINE& poly);
// Line count and total point count; with print true also "AUDIT: ..." on
// standard output.
void POLYLINE_AUDIT(bool print, const BOUNDARY_POLYLINE& poly, int32_t& lines, int32_t& points);
void MEMORY_REPORT(int32_t& zero, int32_t& lines, int32_t& points);

// Joins the lines whose same-boundary ends lie closer than 1.414/2^(level-3)
// (0.011046875 at level 10), nearest pair first, until no pair is that
// close. Consumes the argument; depth does not change the result.
BOUNDARY_POLYLINE JOIN_POLYLINES(BOUNDARY_POLYLINE&& poly, int32_t depth, int32_t level);

// Length of a line in the normalised distance.
double CURVE_LENGTH(const BOUNDARY_LINE& line);
double CURVE_LENGTH_0(const std::vector<BOUNDARY_POINT>& points);
BOUNDARY_LINE DEEP_LINE_COPY(const BOUNDARY_LINE& line);
// Thinned copy keeping both end points; the middle thinned by midpoints.
BOUNDARY_LINE THIN_LINE(const BOUNDARY_LINE& line, int32_t k);
// Midpoint thinning; consumes its argument.
BOUNDARY_LINE THIN_LINE_0(BOUNDARY_LINE&& line, int32_t k);
// Thinned copy of every line, the longest line with the budget.
BOUNDARY_POLYLINE THIN_POLY_LINE(const BOUNDARY_POLYLINE& poly, int32_t budget);

// A new polyline of copies of the line records (each copy holds its own
// counted copy of the points, so the polyline and the array never free the
// same points).
BOUNDARY_POLYLINE LINE_ARRAY_TO_POLYLINE(const std::vector<BOUNDARY_LINE>& lines);

// Sorts ascending in place (exchange sort).
void SORT_LIST(std::vector<int32_t>& a);
// Sorts and counts the distinct values (1 for fewer than two elements).
int32_t DIFFERENT_COLOURS(std::vector<int32_t>& a);
// The system clock count (steady clock ticks).
int64_t TIME_TIME();

// A disc of the test scalar field: centre and radius (any length unit) and
// its colour.
struct DISC {
  double x = 0.0, y = 0.0, r = 0.0;
  int32_t colour = 0;
};
// The test field of three discs: (5, 5, 4) colour 1, (4, 4, 3) colour 2,
// (1, 1, 0.9) colour 3. Nothing in the engine reads it.
std::vector<DISC> CREATE_SCALAR_FIELD();
int32_t COLOUR(const DISC& d);
// True when (x, y) lies strictly inside the disc (squared distance from the
// centre below the squared radius).
bool INSIDE(const DISC& d, double x, double y);
int32_t ADD(int32_t a, int32_t b);
// Writes "a" on the messages.
void A();
namespace problem_size {
// Writes "erosion" and then every element of the rows x cols array (stored
// column by column), free-format, on the messages.
void EROSION(const std::vector<int32_t>& a, int32_t rows, int32_t cols);
}  // namespace problem_size
// The plotting module's polyline: does nothing.
void POLY_LINE();

}  // namespace pipe_eng
