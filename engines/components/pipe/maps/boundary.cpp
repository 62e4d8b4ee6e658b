// Boundary points, lines and polylines of traced maps: the counted arrays,
// the operations the trace uses, the joining of lines, curve lengths and
// thinning.
#include "engines/components/pipe/maps/boundary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engines/components/pipe/maps/maps.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

constexpr double kOtherBoundary = 1000.0;  // distance of points of different boundaries

// Texts of the allocation audit go to the host's messages.
void say(const char* text) { zwk::USERMSG1(text); }

}  // namespace

BoundaryCounters& boundary_counters() {
  static BoundaryCounters c;
  return c;
}

double DIST(const BOUNDARY_POINT& p, const BOUNDARY_POINT& q) {
  if (p.id != q.id) return kOtherBoundary;
  const MAP_WINDOW& w = map_state().window;
  const double a = std::log10(p.vsg / q.vsg) / std::log10(w.left / w.right);
  const double b = std::log10(p.vsl / q.vsl) / std::log10(w.top / w.bottom);
  return std::sqrt(a * a + b * b);
}

std::vector<BOUNDARY_POINT> MALLOC_POINT_ARRAY_S(int32_t n) {
  if (n <= 0) return {};
  boundary_counters().points += n;
  ++boundary_counters().point_arrays;
  return std::vector<BOUNDARY_POINT>(static_cast<std::size_t>(n));
}

void FREE_POINT_ARRAY(BOUNDARY_LINE& line) {
  if (line.count <= 0) return;
  if (line.points.empty()) {
    say("free_point_array: not associated");
  } else {
    boundary_counters().points -= static_cast<int32_t>(line.points.size());
    --boundary_counters().point_arrays;
  }
  line.points.clear();
  line.points.shrink_to_fit();
  line.count = 0;
}

std::vector<BOUNDARY_LINE> MALLOC_LINE_ARRAY_S(int32_t n) {
  if (n <= 0) return {};
  boundary_counters().lines += n;
  ++boundary_counters().line_arrays;
  return std::vector<BOUNDARY_LINE>(static_cast<std::size_t>(n));
}

void FREE_LINE_ARRAY(BOUNDARY_POLYLINE& poly) {
  if (poly.count <= 0) return;
  if (poly.lines.empty()) {
    say("free_line_array: not associated");
  } else {
    boundary_counters().lines -= static_cast<int32_t>(poly.lines.size());
    --boundary_counters().line_arrays;
  }
  poly.lines.clear();
  poly.lines.shrink_to_fit();
  poly.count = 0;
}

BOUNDARY_LINE POINT_TO_LINE(const BOUNDARY_POINT& p) {
  BOUNDARY_LINE l;
  l.points = MALLOC_POINT_ARRAY_S(1);
  l.points[0] = p;
  l.count = 1;
  return l;
}

BOUNDARY_POLYLINE POINT_TO_POLYLINE(const BOUNDARY_POINT& p) { return LINE_TO_POLYLINE(POINT_TO_LINE(p)); }

BOUNDARY_LINE POINT_ARRAY_TO_LINE(const std::vector<BOUNDARY_POINT>& points) {
  BOUNDARY_LINE l;
  l.points = MALLOC_POINT_ARRAY_S(static_cast<int32_t>(points.size()));
  for (std::size_t k = 0; k < l.points.size(); ++k) l.points[k] = points[k];
  l.count = static_cast<int32_t>(l.points.size());
  return l;
}

BOUNDARY_POLYLINE LINE_TO_POLYLINE(BOUNDARY_LINE&& line) {
  BOUNDARY_POLYLINE p;
  p.lines = MALLOC_LINE_ARRAY_S(1);
  p.lines[0] = std::move(line);
  line.points.clear();
  line.count = 0;
  p.count = 1;
  return p;
}

BOUNDARY_LINE LINE_ADD(BOUNDARY_LINE& a, BOUNDARY_LINE& b) {
  BOUNDARY_LINE r;
  r.points = MALLOC_POINT_ARRAY_S(a.count + b.count);
  std::size_t k = 0;
  for (int32_t i = 0; i < a.count; ++i) r.points[k++] = a.points[i];
  for (int32_t i = 0; i < b.count; ++i) r.points[k++] = b.points[i];
  r.count = static_cast<int32_t>(r.points.size());
  FREE_POINT_ARRAY(a);
  FREE_POINT_ARRAY(b);
  return r;
}

void REVERSE(BOUNDARY_LINE& line) {
  for (std::size_t i = 0, j = line.points.size(); i + 1 < j; ++i, --j)
    std::swap(line.points[i], line.points[j - 1]);
}

BOUNDARY_POLYLINE POLYLINE_ADD(BOUNDARY_POLYLINE& a, BOUNDARY_POLYLINE& b) {
  BOUNDARY_POLYLINE r;
  r.lines = MALLOC_LINE_ARRAY_S(a.count + b.count);
  std::size_t k = 0;
  for (int32_t i = 0; i < a.count; ++i) r.lines[k++] = std::move(a.lines[i]);
  for (int32_t i = 0; i < b.count; ++i) r.lines[k++] = std::move(b.lines[i]);
  r.count = static_cast<int32_t>(r.lines.size());
  FREE_LINE_ARRAY(a);
  FREE_LINE_ARRAY(b);
  return r;
}

BOUNDARY_POLYLINE REMOVE_AT_TWO_INDEXES(BOUNDARY_POLYLINE& poly, int32_t i, int32_t j) {
  BOUNDARY_POLYLINE r;
  if (poly.count >= 3) {
    r.lines = MALLOC_LINE_ARRAY_S(poly.count - 2);
    std::size_t k = 0;
    for (int32_t n = 1; n <= poly.count; ++n)
      if (n != i && n != j) r.lines[k++] = std::move(poly.lines[n - 1]);
    r.count = static_cast<int32_t>(r.lines.size());
  }
  FREE_LINE_ARRAY(poly);
  return r;
}

void CLEAR_UP_LINE(BOUNDARY_LINE& line) { FREE_POINT_ARRAY(line); }

void CLEAR_UP_POLYLINE(BOUNDARY_POLYLINE& poly) {
  for (int32_t i = 0; i < poly.count && i < static_cast<int32_t>(poly.lines.size()); ++i)
    CLEAR_UP_LINE(poly.lines[i]);
  FREE_LINE_ARRAY(poly);
}

void SHALLOW_CLEAR_UP_POLYLINE(BOUNDARY_POLYLINE& poly) { FREE_LINE_ARRAY(poly); }

BOUNDARY_POLYLINE NULL_POLYLINE() { return {}; }

bool POLYLINE_IS_NULL(const BOUNDARY_POLYLINE& poly) { return poly.count == 0; }

void POLYLINE_AUDIT(bool print, const BOUNDARY_POLYLINE& poly, int32_t& lines, int32_t& points) {
  lines = poly.count;
  points = 0;
  for (int32_t i = 0; i < poly.count; ++i) points += poly.lines[i].count;
  if (print) say((" AUDIT: (nlines,npoints) = " + std::to_string(lines) + " " + std::to_string(points)).c_str());
}

void MEMORY_REPORT(int32_t& zero, int32_t& lines, int32_t& points) {
  zero = 0;
  lines = boundary_counters().lines;
  points = boundary_counters().points;
}

BOUNDARY_POLYLINE JOIN_POLYLINES(BOUNDARY_POLYLINE&& poly_in, int32_t depth, int32_t level) {
  (void)depth;
  BOUNDARY_POLYLINE poly = std::move(poly_in);
  poly_in.count = 0;
  poly_in.lines.clear();
  // About eight diagonal steps of a cell of the finest two-regime level.
  const double threshold = 1.414 / std::pow(2.0, level - 3);
  for (;;) {
    const int32_t nl = poly.count;
    if (nl < 2) return poly;
    double best = 1.0e6;
    int32_t bi = 0, bj = 0, bcase = 0;
    for (int32_t i = 1; i < nl; ++i) {
      const BOUNDARY_LINE& a = poly.lines[i - 1];
      const BOUNDARY_POINT& a1 = a.points.front();
      const BOUNDARY_POINT& an = a.points.back();
      for (int32_t j = i + 1; j <= nl; ++j) {
        const BOUNDARY_LINE& b = poly.lines[j - 1];
        const BOUNDARY_POINT& b1 = b.points.front();
        const BOUNDARY_POINT& bn = b.points.back();
        const double d[4] = {DIST(b1, a1), DIST(b1, an), DIST(bn, a1), DIST(bn, an)};
        for (int c = 0; c < 4; ++c) {
          if (d[c] < best) {
            best = d[c];
            bi = i;
            bj = j;
            bcase = c + 1;
          }
        }
      }
    }
    if (!(best < threshold)) return poly;
    BOUNDARY_LINE& a = poly.lines[bi - 1];
    BOUNDARY_LINE& b = poly.lines[bj - 1];
    BOUNDARY_LINE joined;
    switch (bcase) {
      case 1: REVERSE(b); joined = LINE_ADD(b, a); break;  // B1 meets A1
      case 2: joined = LINE_ADD(a, b); break;              // B1 meets An
      case 3: joined = LINE_ADD(b, a); break;              // Bn meets A1
      default: REVERSE(a); joined = LINE_ADD(b, a); break; // Bn meets An
    }
    BOUNDARY_POLYLINE rest = REMOVE_AT_TWO_INDEXES(poly, bi, bj);
    BOUNDARY_POLYLINE last = LINE_TO_POLYLINE(std::move(joined));
    poly = POLYLINE_ADD(rest, last);
  }
}

double CURVE_LENGTH_0(const std::vector<BOUNDARY_POINT>& points) {
  double s = 0.0;
  for (std::size_t k = 1; k < points.size(); ++k) s += DIST(points[k - 1], points[k]);
  return s;
}

double CURVE_LENGTH(const BOUNDARY_LINE& line) {
  if (line.points.size() < 2) return 0.0;
  return CURVE_LENGTH_0(line.points);
}

BOUNDARY_LINE DEEP_LINE_COPY(const BOUNDARY_LINE& line) { return POINT_ARRAY_TO_LINE(line.points); }

namespace {

// A counted line of points [first, last) of a point array.
BOUNDARY_LINE slice(const std::vector<BOUNDARY_POINT>& p, std::size_t first, std::size_t last) {
  return POINT_ARRAY_TO_LINE(std::vector<BOUNDARY_POINT>(p.begin() + static_cast<long>(first),
                                                         p.begin() + static_cast<long>(last)));
}

}  // namespace

BOUNDARY_LINE THIN_LINE_0(BOUNDARY_LINE&& line_in, int32_t k) {
  BOUNDARY_LINE line = std::move(line_in);
  line_in.count = 0;
  line_in.points.clear();
  const auto n = static_cast<int32_t>(line.points.size());
  if (!(n > 2 && k < n)) return line;
  const int32_t m = n / 2;  // the lower middle, from 1
  BOUNDARY_LINE mid = POINT_TO_LINE(line.points[m - 1]);
  BOUNDARY_LINE r;
  if (k < 2) {
    r = std::move(mid);
  } else {
    const int32_t h = (k - 1) / 2;
    BOUNDARY_LINE lo = THIN_LINE_0(slice(line.points, 0, m - 1), h);
    BOUNDARY_LINE hi = THIN_LINE_0(slice(line.points, m, n), h);
    BOUNDARY_LINE left = LINE_ADD(lo, mid);
    r = LINE_ADD(left, hi);
  }
  FREE_POINT_ARRAY(line);
  return r;
}

BOUNDARY_LINE THIN_LINE(const BOUNDARY_LINE& line, int32_t k) {
  const auto n = static_cast<int32_t>(line.points.size());
  if (!(n > 2 && k < n)) return DEEP_LINE_COPY(line);
  BOUNDARY_LINE first = POINT_TO_LINE(line.points.front());
  BOUNDARY_LINE inner = THIN_LINE_0(slice(line.points, 1, n - 1), k - 2);
  BOUNDARY_LINE last = POINT_TO_LINE(line.points.back());
  BOUNDARY_LINE head = LINE_ADD(first, inner);
  return LINE_ADD(head, last);
}

BOUNDARY_POLYLINE THIN_POLY_LINE(const BOUNDARY_POLYLINE& poly, int32_t budget) {
  BOUNDARY_POLYLINE r;
  if (poly.count == 0) return r;
  r.lines = MALLOC_LINE_ARRAY_S(poly.count);
  r.count = poly.count;
  double lmax = 0.01;
  for (int32_t i = 0; i < poly.count; ++i) lmax = std::max(lmax, CURVE_LENGTH(poly.lines[i]));
  for (int32_t i = 0; i < poly.count; ++i) {
    const auto k = static_cast<int32_t>(std::trunc(CURVE_LENGTH(poly.lines[i]) / lmax * budget));
    r.lines[i] = THIN_LINE(poly.lines[i], k);
  }
  return r;
}

void SORT_LIST(std::vector<int32_t>& a) {
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    for (std::size_t j = i + 1; j < a.size(); ++j)
      if (a[j] < a[i]) std::swap(a[i], a[j]);
}

int32_t DIFFERENT_COLOURS(std::vector<int32_t>& a) {
  SORT_LIST(a);
  if (a.size() < 2) return 1;
  int32_t n = 1;
  for (std::size_t k = 1; k < a.size(); ++k)
    if (a[k] != a[k - 1]) ++n;
  return n;
}

BOUNDARY_POLYLINE LINE_ARRAY_TO_POLYLINE(const std::vector<BOUNDARY_LINE>& lines) {
  BOUNDARY_POLYLINE r;
  r.lines = MALLOC_LINE_ARRAY_S(static_cast<int32_t>(lines.size()));
  for (std::size_t i = 0; i < r.lines.size(); ++i) r.lines[i] = POINT_ARRAY_TO_LINE(lines[i].points);
  r.count = static_cast<int32_t>(r.lines.size());
  return r;
}

int64_t TIME_TIME() {
  return static_cast<int64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::vector<DISC> CREATE_SCALAR_FIELD() {
  return {{5.0, 5.0, 4.0, 1}, {4.0, 4.0, 3.0, 2}, {1.0, 1.0, 0.9, 3}};
}

int32_t COLOUR(const DISC& d) { return d.colour; }

bool INSIDE(const DISC& d, double x, double y) {
  const double dx = x - d.x, dy = y - d.y;
  return dx * dx + dy * dy < d.r * d.r;
}

int32_t ADD(int32_t a, int32_t b) { return a + b; }

void A() { say("a"); }

namespace problem_size {
void EROSION(const std::vector<int32_t>& a, int32_t rows, int32_t cols) {
  zwk::fmt::FreeLine l;
  l << "erosion";
  const std::size_t n = std::min<std::size_t>(
      a.size(), static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(cols, 0)));
  for (std::size_t k = 0; k < n; ++k) l << a[k];
  say(l.str().c_str());
}
}  // namespace problem_size

void POLY_LINE() {}

}  // namespace pipe_eng
