#pragma once
// The traced (high-resolution) flow-regime map: point evaluation, adaptive
// subdivision, region labels and the plot output of one trace. Velocities
// ft/s.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engines/components/pipe/correlations/slug_tracking.h"
#include "engines/components/pipe/maps/boundary.h"
#include "engines/components/pipe/maps/maps.h"

namespace pipe_eng {

// The slug-tracking record that ZWKSLART_SNAP saves before a traced map and
// puts back after it.
using SlugSnapshot = double[9];

// Evaluations one trace may spend: a boundary across the whole window costs
// about ten thousand, so this only stops a classifier that changes at every
// point from refining everywhere to the deepest level.
inline constexpr int32_t kTraceEvaluationBudget = 400000;

// The region labels of one trace.
struct REGIME_LABELS {
  int32_t count = 0;
  std::vector<double> vsg, vsl;
  std::vector<std::string> name;  // 30 characters each
};

// 1001000 + 1000 x higher + lower.
int32_t boundary_identifier(int32_t higher, int32_t lower) noexcept;

// Regime at (vsg, vsl) with grid indexes (i, j) at a depth; fills the
// regime statistics and, above depth 5, the regime grid. A point whose
// evaluation fails counts as undefined (-1).
int32_t VALUE(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double vsg, double vsl, int32_t i, int32_t j,
              int32_t depth);
// Boundary lines of the cell (x0, y0)-(x1, y1) with corner regimes in the
// order (x0, y0), (x0, y1), (x1, y0), (x1, y1).
BOUNDARY_POLYLINE RECCY(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, std::array<int32_t, 4> corners,
                        double x0, double y0, double x1, double y1, int32_t i0, int32_t j0,
                        int32_t n, int32_t depth);
// Labels from the regime grid and statistics of the last trace.
void PRODUCE_REGIME_LABELS(REGIME_LABELS& labels);
// One trace of the window with its labels and plot output; span is set to
// 32. status: that of the plot output (0, or non-zero when a file could not
// be written).
void DO_POINT_APP(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t spare, int32_t& span,
                  double left, double top, double right, double bottom, std::string_view title,
                  std::string_view x_label, std::string_view y_label, double vsg0, double vsl0,
                  int32_t& status);

// Plot output of a trace: the keyword plot file of the case, or under
// kGnuplotMaps a gnuplot script and data file in the case directory.
void GNUPLOT_POLYLINE(PIPE_MAIN_CONTEXT& z, const BOUNDARY_POLYLINE& poly, double left, double top,
                      double right, double bottom, std::string_view heading,
                      std::string_view x_label, std::string_view y_label, double vsg0,
                      double vsl0, const REGIME_LABELS& labels, int32_t map_counter,
                      int32_t& status);
// One label line of the gnuplot script on unit: the name (its double
// quotes and other gnuplot specials replaced) at (vsg, vsl) ft/s, in the
// line colour number.
void GNUPLOT_REGIME_LABEL(int32_t unit, double vsg, double vsl, std::string_view name,
                          int32_t number);
// The points of one boundary line into the gnuplot data file on unit, one
// free record "vsg vsl identifier" each.
void GNUPLOT_LINE(int32_t unit, const BOUNDARY_LINE& line);
// One map into the ".map" keyword plot file of the case.
void MAP_WRITE_TRPLOT_FILE(PIPE_MAIN_CONTEXT& z, const BOUNDARY_POLYLINE& poly, double vsg0,
                           double vsl0, const REGIME_LABELS& labels, int32_t& status);
// big := big_bound when big_bound > v, else big_bound (v/big_bound)^3;
// little := little_bound when v > little_bound, else little_bound
// (v/little_bound)^3. A v at or below 0 keeps the little bound.
void LITTLE_AND_BIG(double& little, double& big, double little_bound, double big_bound, double v);
// A real as G14.7.
std::string g14_7(double v);
// Three significant digits for the operating point's label: 150.7 -> "150",
// 99.96 -> "100.0", 0.005 -> ".0050"; "0" for 0 or less.
std::string THREE_DIGITS(double x);
// Decimal digits of i (0 or more), left-justified in 10 characters.
std::string I_2_S(int32_t i);
// The digits of i, units first.
void REVERSE_I_2_S(int32_t i, std::span<char> text, int32_t& length);
// out := in with every character old replaced by new.
std::string REPLACE(std::string_view in, char old_c, char new_c);

}  // namespace pipe_eng

namespace pipe_eng {

// The window of the next trace, its evaluate flag and method; regimes marked
// not seen.
void set_map_window(double left, double top, double right, double bottom, bool evaluate,
                    std::string_view method);

// Point-wise map interface for a host, in the order init, any number of
// CORE_FUNCTION or REGION calls, windup. The stream is the caller's copy of
// the march stream.
// Saves the operating point and slug state, flashes the stream at the node
// ("upstream" outlet, "downstream" inlet) and sets the evaluate flag.
void MAPDRAW_INIT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double& vsg0, double& vsl0,
                  SlugSnapshot& snapshot, std::string_view which, bool& evaluate, int32_t& status);
// Regime of one point; plug-in code (2) and text (30) as the classification
// left them.
void CORE_FUNCTION(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double vsg, double vsl, bool evaluate,
                   std::string_view method, std::int32_t& regime, std::span<char> plugin_code,
                   std::span<char> plugin_text, int32_t& status);
// Traces the caller's window, widened to hold the operating point. Edges at
// or below 0, equal edges or numbers that are not finite are refused.
void REGION(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double left, double top, double right,
            double bottom, bool evaluate, std::string_view method, std::string_view heading,
            std::string_view x_label, std::string_view y_label, double vsg0, double vsl0,
            int32_t& status);
// Puts the operating point and slug state back and re-runs the flow step
// there (when vsg0 + vsl0 > 0).
void MAPDRAW_WINDUP(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double vsg0, double vsl0,
                    SlugSnapshot& snapshot, int32_t& status);

}  // namespace pipe_eng
