#pragma once
// Flow-regime maps of a segment node: the regime over a plane of superficial
// gas velocity (vsg, horizontal) against superficial liquid velocity (vsl,
// vertical), both on logarithmic scales, at the node's flashed state, with the
// operating point marked. Velocities ft/s throughout unless marked.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

inline constexpr int kMapFirstRegime = -1;
inline constexpr int kMapLastRegime = 35;
inline constexpr int kMapRegimes = kMapLastRegime - kMapFirstRegime + 1;

// Default window: vsg 0.1 to 100, vsl 0.01 to 10^1.4.
inline constexpr double kMapLeft = 0.1;
inline constexpr double kMapRight = 100.0;
inline constexpr double kMapTop = 25.118864315095795;  // 10^1.4
inline constexpr double kMapBottom = 0.01;

// The window of a traced map (ft/s).
struct MAP_WINDOW {
  double left = kMapLeft, top = kMapTop, right = kMapRight, bottom = kMapBottom;
  double width = 0.0, height = 0.0;  // |left - right|, |top - bottom|
  pipe_logical evaluate = PIPE_TRUE;
  char method[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

// Regimes met during a trace, with the sums that place their labels.
struct REGIME_STATISTICS {
  std::array<bool, kMapRegimes> seen{};
  std::array<int32_t, kMapRegimes> samples{};
  std::array<double, kMapRegimes> sum_ln_vsg{}, sum_ln_vsl{};
  std::array<std::array<char, 30>, kMapRegimes> name{};
};

// Regime at each point of a 33 x 33 raster of the window (column fastest,
// rows top to bottom).
using REGIME_GRID = std::array<int32_t, 33 * 33>;

// State the map routines share. The map counter lives for the whole run.
struct MapState {
  MAP_WINDOW window;
  REGIME_STATISTICS stats;
  REGIME_GRID grid{};
  LIMITED_VALUES limited{};
  int32_t map_counter = 1;
  // The printed map's tables of the last pass.
  std::array<std::array<std::array<char, 2>, 30>, 20> regime_cells{};
  std::array<std::array<std::array<char, 2>, 30>, 20> display_cells{};
  std::array<std::string, 20> key_lines;
  int32_t failed_points = 0;   // points whose flow step failed in the last pass
  char title[128] = {};        // title of the map being drawn (the plot output's)
  int32_t trace_evaluations = 0;   // point evaluations of the current trace
  bool trace_budget_spent = false;
};
MapState& map_state();
void map_state_reset();

// The window edges around an operating point (vsg0, vsl0): the default edges,
// or an edge pushed past an operating point outside them by the cube of the
// ratio. A velocity at or below 0 keeps the default edge.
void map_window_edges(double vsg0, double vsl0, double& left, double& top, double& right,
                      double& bottom) noexcept;
// Marks regimes -1..35 as not seen.
void REGION_RESET_STATISTICS();

// The flow step once: the only way the map routines run it.
void MAP_FLOW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status);

// Status of a map method that cannot classify points (a map code of the
// correlation table other than blank, "TD" and "MGA").
inline constexpr int32_t kMapMethodStatus = 2;

// Classifies the point (vsg x, vsl y) with the method word ("", "TD", "MGA")
// at the map stream's state; leaves the point's regime in the context.
// Returns the status of the flow step or of the map routine (non-zero for a
// fluid that cannot be classified), and kMapMethodStatus for a word the
// classification does not know. With
// evaluate false nothing is evaluated and the context's regime stands.
int32_t classify_map_point(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double x, double y,
                           std::string_view method, bool evaluate);

// The regime number of the context clamped to -1..35 for indexing.
int32_t map_regime_index(const PIPE_MAIN_CONTEXT& z) noexcept;

// The map of a node for the result step: which "upstream" (segment outlet)
// or "downstream" (segment inlet), method the sector's 12-character key,
// title its 80-character title. status 0 or the last flash or point status
// of the map; the march state is left as it was.
void MAP(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, std::string_view which,
         std::string_view method, std::string_view title, int32_t& status);
// Printed pass, then high-resolution pass.
void HIGHRES_MAPDRAW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream, std::string_view method,
                     std::string_view which, int32_t& status);
// One pass: high_resolution false prints the character map.
void MAPDRAW_WITH_RESOLUTION(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream,
                             bool high_resolution, std::string_view method,
                             std::string_view which, int32_t& status);
// The older printed map alone (kLowResolutionMap).
void LOWRES_MAPDRAW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream, std::string_view method,
                    std::string_view which, std::string_view title, int32_t& status);
// Heading of a map (132 characters): method, node and node state.
void MAPDRAW_HEADING(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& map_stream,
                     std::span<char> heading, std::string_view method, std::string_view which);

// The grid of the printed map in output units: row f (1..20) and column i
// (1..30).
double printed_map_vsl(int f) noexcept;
double printed_map_vsg(int i) noexcept;
// The cell of the operating point (ft/s) for a velocity factor F (ft/s per
// output unit); 0 when the point is above the top row or left of the
// first column, or the velocity is not positive.
int printed_map_row(double vsl0, double F) noexcept;
int printed_map_column(double vsg0, double F) noexcept;

}  // namespace pipe_eng

namespace pipe_eng {

// The heading with the node-label field taken from title_label (its first
// 20 characters) when that is not blank.
void map_heading(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& map_stream,
                 std::span<char> heading, std::string_view method, std::string_view which,
                 std::string_view title_label);

// Unit text of the velocity axes (6 characters): " M/S  " for output column
// 0, " Ft/S " otherwise.
std::string velocity_unit_text();

// The printed pass after the heading: grid, key and print layout on the
// report unit, the operating point (vsg0, vsl0) marked when evaluate is true.
// status: the last point status, or kMapMethodStatus (then nothing printed).
void printed_map_pass(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream, std::string_view method,
                      bool evaluate, double vsg0, double vsl0, std::string_view heading,
                      int32_t& status);

}  // namespace pipe_eng

namespace pipe_eng {
// Title of the last map drawn through the normal path (128 characters).
std::string_view map_title();
}  // namespace pipe_eng
