// Adaptive boundary tracing of a flow-regime map: the window is split into
// quadrants in logarithmic coordinates wherever the corners of a cell fall in
// different regimes (every cell to depth 5, two-regime cells to depth 10,
// cells where three or more meet to depth 15); every smallest two-regime cell
// gives one boundary point, and points are joined into lines on the way back
// up. The evaluations also fill the regime statistics and the 33 x 33 regime
// grid from which the region labels are made.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engines/components/pipe/correlations/regime_table.h"
#include "engines/components/pipe/maps/boundary.h"
#include "engines/components/pipe/maps/maps.h"
#include "engines/components/pipe/maps/trace.h"
#include "engines/components/pipe/maps/region_labels.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/report_lines.h"
#include "engines/zwklib/common/fixed_text.h"

namespace pipe_eng {

namespace {

using namespace report_lines;
namespace ft = zwk::ftext;

constexpr int kGridSpan = 32;
constexpr int kAllCellsDepth = 5;      // every cell is split above this depth
constexpr int kTwoRegimeDepth = 10;    // two-regime cells
constexpr int kMeetingDepth = 15;      // cells where three or more regimes meet
constexpr int kJoinLevel = 10;
constexpr int32_t kThinBudget = 100;
constexpr int32_t kLabelCapacity = 100;

int32_t& evaluations() { return map_state().trace_evaluations; }

int distinct(std::array<int32_t, 4> c) {
  std::sort(c.begin(), c.end());
  int u = 1;
  for (int k = 1; k < 4; ++k)
    if (c[k] != c[k - 1]) ++u;
  return u;
}

}  // namespace

int32_t boundary_identifier(int32_t higher, int32_t lower) noexcept {
  return 1001000 + 1000 * higher + lower;
}

int32_t VALUE(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double vsg, double vsl, int32_t i, int32_t j,
              int32_t depth) {
  MapState& ms = map_state();
  ++evaluations();
  const int32_t status =
      classify_map_point(z, s, vsg, vsl, ft::view(ms.window.method), flag_set(&ms.window.evaluate));
  // A point whose evaluation failed has no regime of its own: it counts as
  // undefined rather than as whatever an earlier point left in the context.
  if (status != 0) {
    z.corr.regime = -1;
    ++ms.failed_points;
  }
  const int32_t r = map_regime_index(z);
  const int k = r - kMapFirstRegime;
  REGIME_STATISTICS& st = ms.stats;
  const bool on_grid = depth < kAllCellsDepth && i >= 0 && i <= kGridSpan && j >= 0 && j <= kGridSpan;
  if (!st.seen[k]) {
    st.samples[k] = 1;
    st.sum_ln_vsg[k] = std::log(vsg);
    st.sum_ln_vsl[k] = std::log(vsl);
    const std::string_view name = !ft::is_blank_text(ft::view(z.plugin_regime_code))
                                      ? ft::view(z.plugin_regime_text)
                                      : REGIME_NAMES(r);
    ft::assign(std::span<char>(st.name[k].data(), st.name[k].size()), name);
    st.seen[k] = true;
  } else if (on_grid) {
    ++st.samples[k];
    st.sum_ln_vsg[k] += std::log(vsg);
    st.sum_ln_vsl[k] += std::log(vsl);
  }
  if (on_grid) ms.grid[static_cast<std::size_t>(j) * (kGridSpan + 1) + i] = r;
  return r;
}

BOUNDARY_POLYLINE RECCY(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, std::array<int32_t, 4> corners,
                        double x0, double y0, double x1, double y1, int32_t i0, int32_t j0,
                        int32_t n, int32_t depth) {
  const int u = distinct(corners);
  const double xm = std::sqrt(x0 * x1), ym = std::sqrt(y0 * y1);
  bool split = depth < kAllCellsDepth || (depth < kMeetingDepth && u >= 3) ||
               (depth < kTwoRegimeDepth && u == 2);
  // A classifier that never settles would split to the deepest level
  // everywhere; past the budget every cell is a leaf.
  if (split && depth >= kAllCellsDepth && evaluations() >= kTraceEvaluationBudget) {
    map_state().trace_budget_spent = true;
    split = false;
  }
  if (!split) {
    if (u != 2) return {};
    const auto [lo, hi] = std::minmax_element(corners.begin(), corners.end());
    return POINT_TO_POLYLINE({boundary_identifier(*hi, *lo), xm, ym});
  }
  const int32_t h = n / 2, im = i0 + h, jm = j0 + h, i1 = i0 + n, j1 = j0 + n;
  const int32_t top_mid = VALUE(z, s, xm, y0, im, j0, depth);
  const int32_t left_mid = VALUE(z, s, x0, ym, i0, jm, depth);
  const int32_t centre = VALUE(z, s, xm, ym, im, jm, depth);
  const int32_t right_mid = VALUE(z, s, x1, ym, i1, jm, depth);
  const int32_t bottom_mid = VALUE(z, s, xm, y1, im, j1, depth);
  // Corner order: (x0, y0), (x0, y1), (x1, y0), (x1, y1).
  BOUNDARY_POLYLINE a = RECCY(z, s, {corners[0], left_mid, top_mid, centre}, x0, y0, xm, ym, i0,
                              j0, h, depth + 1);
  BOUNDARY_POLYLINE b = RECCY(z, s, {top_mid, centre, corners[2], right_mid}, xm, y0, x1, ym, im,
                              j0, h, depth + 1);
  BOUNDARY_POLYLINE c = RECCY(z, s, {centre, bottom_mid, right_mid, corners[3]}, xm, ym, x1, y1,
                              im, jm, h, depth + 1);
  BOUNDARY_POLYLINE d = RECCY(z, s, {left_mid, corners[1], centre, bottom_mid}, x0, ym, xm, y1, i0,
                              jm, h, depth + 1);
  BOUNDARY_POLYLINE ab = POLYLINE_ADD(a, b);
  BOUNDARY_POLYLINE dc = POLYLINE_ADD(d, c);
  return JOIN_POLYLINES(POLYLINE_ADD(ab, dc), depth, kJoinLevel);
}

void PRODUCE_REGIME_LABELS(REGIME_LABELS& labels) {
  MapState& ms = map_state();
  const REGIME_STATISTICS& st = ms.stats;
  const MAP_WINDOW& w = ms.window;
  labels = REGIME_LABELS{};
  if (std::none_of(st.seen.begin(), st.seen.end(), [](bool b) { return b; })) return;

  // The grid as a 33 x 33 map: first index the column (vsg), second the row.
  IntGrid map(kGridSpan + 1, kGridSpan + 1);
  for (int row = 0; row <= kGridSpan; ++row)
    for (int col = 0; col <= kGridSpan; ++col)
      map(col + 1, row + 1) = ms.grid[static_cast<std::size_t>(row) * (kGridSpan + 1) + col];
  std::array<double, kLabelCapacity> first{}, second{};
  std::array<int32_t, kLabelCapacity> regime{};
  const int32_t d = FLOW_MAP_TO_CENTROIDS(map, first, second, regime, kLabelCapacity);
  std::array<bool, kMapRegimes> labelled{};
  for (int32_t k = 0; k < d; ++k) labelled[std::clamp(regime[k], kMapFirstRegime, kMapLastRegime) - kMapFirstRegime] = true;

  auto name_of = [&](int r) {
    const auto& n = st.name[r - kMapFirstRegime];
    return std::string(n.data(), n.size());
  };
  // Regimes the evaluations met between the grid points: at the mean of
  // their samples, first, in ascending regime order.
  for (int r = kMapFirstRegime; r <= kMapLastRegime; ++r) {
    const int k = r - kMapFirstRegime;
    if (!st.seen[k] || labelled[k]) continue;
    labels.vsg.push_back(std::exp(st.sum_ln_vsg[k] / st.samples[k]));
    labels.vsl.push_back(std::exp(st.sum_ln_vsl[k] / st.samples[k]));
    labels.name.push_back(name_of(r));
  }
  for (int32_t k = 0; k < d; ++k) {
    const double u = first[k] - 1.0, v = second[k] - 1.0;
    labels.vsg.push_back(std::pow(w.left, (32.0 - u) / 32.0) * std::pow(w.right, u / 32.0));
    labels.vsl.push_back(std::pow(w.top, (32.0 - v) / 32.0) * std::pow(w.bottom, v / 32.0));
    labels.name.push_back(name_of(std::clamp(regime[k], kMapFirstRegime, kMapLastRegime)));
  }
  labels.count = static_cast<int32_t>(labels.name.size());
}

void DO_POINT_APP(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t spare, int32_t& span,
                  double left, double top, double right, double bottom, std::string_view title,
                  std::string_view x_label, std::string_view y_label, double vsg0, double vsl0,
                  int32_t& status) {
  (void)spare;
  span = kGridSpan;
  status = 0;
  MapState& ms = map_state();
  BoundaryCounters& bc = boundary_counters();
  const BoundaryCounters at_start = bc;
  if (bc.points != 0 && bc.lines != 0)
    line(nmain(z), "FLOW REGIME MAPPING: unexpected initial memory conditions");
  ms.trace_evaluations = 0;
  ms.trace_budget_spent = false;
  ms.failed_points = 0;

  const int32_t lt = VALUE(z, s, left, top, 0, 0, -1);
  const int32_t rt = VALUE(z, s, right, top, kGridSpan, 0, -1);
  const int32_t lb = VALUE(z, s, left, bottom, 0, kGridSpan, -1);
  const int32_t rb = VALUE(z, s, right, bottom, kGridSpan, kGridSpan, -1);
  BOUNDARY_POLYLINE traced = RECCY(z, s, {lt, lb, rt, rb}, left, top, right, bottom, 0, 0, kGridSpan, 0);
  int32_t lines = 0, points = 0;
  POLYLINE_AUDIT(false, traced, lines, points);
  BOUNDARY_POLYLINE thin = THIN_POLY_LINE(traced, kThinBudget);
  int32_t thin_lines = 0, thin_points = 0;
  POLYLINE_AUDIT(false, thin, thin_lines, thin_points);
  if (!(bc.points - at_start.points == points + thin_points) &&
      !(bc.lines - at_start.lines == thin_lines + lines))
    line(nmain(z), "FLOW REGIME MAPPING: bad memory audit");
  if (ms.trace_budget_spent)
    line(nmain(z), " **** Flow regime map: the classification changed too often to trace every "
                   "boundary; the traced map is incomplete.");
  if (ms.failed_points > 0)
    line(nmain(z), " **** Flow regime map: " + std::to_string(ms.failed_points) +
                       " points could not be evaluated and are shown as undefined.");

  REGIME_LABELS labels;
  PRODUCE_REGIME_LABELS(labels);
  GNUPLOT_POLYLINE(z, thin, left, top, right, bottom, title, x_label, y_label, vsg0, vsl0, labels,
                   ms.map_counter, status);
  ++ms.map_counter;
  CLEAR_UP_POLYLINE(traced);
  CLEAR_UP_POLYLINE(thin);
  if (bc.points != at_start.points && bc.lines != at_start.lines)
    line(nmain(z), "FLOW REGIME MAPPING: unexpected final memory conditions");
}

}  // namespace pipe_eng
