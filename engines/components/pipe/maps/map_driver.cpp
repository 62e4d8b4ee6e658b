// The flow-regime map driver: whether a node's map is drawn, the map method,
// the map stream flashed at the node, the printed pass and the traced pass,
// and the march state put back afterwards.
#include <cmath>
#include <string>

#include "engines/components/pipe/maps/maps.h"
#include "engines/components/pipe/maps/trace.h"
#include "engines/components/pipe/model/report_lines.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

using namespace report_lines;
namespace ft = zwk::ftext;

void note(const PIPE_MAIN_CONTEXT& z, const std::string& text) {
  line(unit_of(z, kUnitNreport), text);
  if (ttyv(z) >= 5) line(nterm(z), text);
}

// A method the classification cannot use: said where the map would have
// been and in the message file; the march goes on without the map.
void refuse_method(const PIPE_MAIN_CONTEXT& z, std::string_view method) {
  const std::string text = " **** Flow regime map omitted: the map method \"" +
                           std::string(ft::trimmed(method)) +
                           "\" cannot classify map points (blank, TD or MGA).";
  line(unit_of(z, kUnitNreport), text);
  line(nmain(z), text);
}

// The state a map pass flashes the stream at, or false for a word that names
// neither end of the segment.
bool node_state(const PIPE_MAIN_CONTEXT& z, std::string_view which, double& p, double& t,
                double& h) {
  if (ft::keyword_equal(which, "upstream")) {
    p = z.seg.pout, t = z.seg.tout, h = z.seg.hout;
    return true;
  }
  if (ft::keyword_equal(which, "downstream")) {
    p = z.seg.pin, t = z.seg.tin, h = z.seg.hin;
    return true;
  }
  return false;
}

// Evaluate flag: false when kMapsNoSinglePhaseEvaluation fixes a single-phase
// regime for the whole map.
bool evaluate_flag(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s) {
  if (!pipe_switch(PipeSwitch::kMapsNoSinglePhaseEvaluation)) return true;
  if (s.ptfrnl <= 0.0) {
    z.corr.regime = 19;  // gas
    return false;
  }
  if (s.ptfrnl >= 1.0) {
    z.corr.regime = 18;  // liquid
    return false;
  }
  return true;
}

// The high-resolution pass: the window around the operating point, then one
// trace with its labels and plot output.
void traced_map_pass(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream, std::string_view method,
                     bool evaluate, double vsg0, double vsl0, std::string_view heading,
                     int32_t& status) {
  const std::string unit = velocity_unit_text();
  const std::string x_label =
      padded(std::string(16, ' ') + "vsg  (Superficial Gas Velocity) [" + unit + "]", 67);
  const std::string y_label =
      padded(std::string(16, ' ') + "vsl  (Superficial Liquid Velocity) [" + unit + "]", 67);
  double left, top, right, bottom;
  map_window_edges(vsg0, vsl0, left, top, right, bottom);
  set_map_window(left, top, right, bottom, evaluate, method);
  int32_t span = 500;
  DO_POINT_APP(z, map_stream, 1, span, left, top, right, bottom, heading, x_label, y_label, vsg0,
               vsl0, status);
}

}  // namespace

void set_map_window(double left, double top, double right, double bottom, bool evaluate,
                    std::string_view method) {
  MAP_WINDOW& w = map_state().window;
  w.left = left;
  w.top = top;
  w.right = right;
  w.bottom = bottom;
  w.width = std::fabs(left - right);
  w.height = std::fabs(top - bottom);
  w.evaluate = evaluate ? PIPE_TRUE : PIPE_FALSE;
  ft::assign(w.method, method);
  REGION_RESET_STATISTICS();
}

void MAPDRAW_INIT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double& vsg0, double& vsl0,
                  SlugSnapshot& snapshot, std::string_view which, bool& evaluate,
                  int32_t& status) {
  status = 0;
  vsg0 = z.seg.vsg;
  vsl0 = z.seg.vsl;
  ZWKSLART_SNAP(z, "save", snapshot);
  double p = 0.0, t = 0.0, h = 0.0;
  if (!node_state(z, which, p, t, h))
    zwk::BOMBOUT("WHICH is unrecognised in pipe\\highres_mapdraw: " +
                 std::string(ft::trimmed(which)));
  PIPE_MBAL4(z, s, p, t, h, status);
  if (status != 0) return;
  evaluate = evaluate_flag(z, s);
}

void CORE_FUNCTION(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double vsg, double vsl, bool evaluate,
                   std::string_view method, int32_t& regime, std::span<char> plugin_code,
                   std::span<char> plugin_text, int32_t& status) {
  status = classify_map_point(z, s, vsg, vsl, method, evaluate);
  regime = z.corr.regime;
  ft::assign(plugin_code, ft::view(z.plugin_regime_code));
  ft::assign(plugin_text, ft::view(z.plugin_regime_text));
}

void REGION(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double left, double top, double right,
            double bottom, bool evaluate, std::string_view method, std::string_view heading,
            std::string_view x_label, std::string_view y_label, double vsg0, double vsl0,
            int32_t& status) {
  status = 0;
  // A window needs positive, distinct edges: its axes are logarithmic.
  if (!(left > 0.0 && right > 0.0 && top > 0.0 && bottom > 0.0) || left == right ||
      top == bottom || !std::isfinite(left + right + top + bottom)) {
    line(nmain(z), " **** Flow regime map window refused: its edges must be positive and "
                   "distinct (left " + std::to_string(left) + ", right " + std::to_string(right) +
                   ", top " + std::to_string(top) + ", bottom " + std::to_string(bottom) + ")");
    status = kMapMethodStatus;
    return;
  }
  LITTLE_AND_BIG(left, right, left, right, vsg0);
  LITTLE_AND_BIG(bottom, top, bottom, top, vsl0);
  set_map_window(left, top, right, bottom, evaluate, method);
  int32_t span = 500;
  DO_POINT_APP(z, s, 1, span, left, top, right, bottom, heading, x_label, y_label, vsg0, vsl0,
               status);
}

void MAPDRAW_WINDUP(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double vsg0, double vsl0,
                    SlugSnapshot& snapshot, int32_t& status) {
  status = 0;
  z.seg.vsg = vsg0;
  z.seg.vsl = vsl0;
  ZWKSLART_SNAP(z, "restore", snapshot);
  if (vsg0 + vsl0 > 0.0) MAP_FLOW(z, s, status);
}

void MAP(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, std::string_view which,
         std::string_view method, std::string_view title, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "map");
  status = 0;
  if (pipe_switch(PipeSwitch::kNoMaps) || unit_of(z, kUnitNreport) <= 0) return;
  if (!pipe_switch(PipeSwitch::kMapsOfSinglePhase)) {
    const std::string_view regime = ft::view(z.seg.floreg);
    const bool liquid = ft::keyword_equal(regime, "LIQUID") || stream.ptfrnl >= 1.0;
    if (liquid || ft::keyword_equal(regime, "GAS") || stream.ptfrnl <= 0.0) {
      note(z, std::string(" **** Fluid is single-phase ") + (liquid ? "Liquid" : "Gas") +
                  ": Flow Regime Map omitted.");
      return;
    }
  }
  std::string word = padded(method.substr(0, std::min<std::size_t>(method.size(), 8)), 8);
  if (ft::keyword_equal(word, "1")) {
    // The map code of the segment's code set under the switch; otherwise its own correlation.
    if (pipe_switch(PipeSwitch::kAtmosphericPressureTextAndMapCode)) {
      const bool vertical = std::fabs(z.seg.angle_deg) > z.unp.vertical_angle;
      word = padded(ft::view(vertical ? z.unp.vcodes.map_code : z.unp.hcodes.map_code), 8);
    } else {
      word.assign(8, ' ');
    }
  }
  if (ft::keyword_equal(word, "0")) return;

  // The map runs on a copy of the stream and must leave the march as it found
  // it: every context value and the current result record are put back.
  FLUID_STREAM map_stream = stream;
  const PIPE_MAIN_CONTEXT saved = z;
  PIPE_SEGMENT_RESULTS saved_psr{};
  if (z.ref.psr) saved_psr = *z.ref.psr;
  if (pipe_switch(PipeSwitch::kLowResolutionMap)) {
    LOWRES_MAPDRAW(z, map_stream, word, which, title, status);
  } else {
    ft::assign(map_state().title, title);
    HIGHRES_MAPDRAW(z, map_stream, word, which, status);
  }
  z = saved;
  if (z.ref.psr) *z.ref.psr = saved_psr;
}

void HIGHRES_MAPDRAW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream, std::string_view method,
                     std::string_view which, int32_t& status) {
  MAPDRAW_WITH_RESOLUTION(z, map_stream, false, method, which, status);
  if (status == kMapMethodStatus) return;  // said once; the traced pass would say it again
  int32_t traced = 0;
  MAPDRAW_WITH_RESOLUTION(z, map_stream, true, method, which, traced);
  if (traced != 0) status = traced;
}

void MAPDRAW_WITH_RESOLUTION(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream,
                             bool high_resolution, std::string_view method,
                             std::string_view which, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "mapdraw_with_resolution");
  status = 0;
  if (nterm(z) <= 0 && nmain(z) <= 0) return;
  double vsg0 = 0.0, vsl0 = 0.0;
  SlugSnapshot slug{};
  bool evaluate = true;
  MAPDRAW_INIT(z, map_stream, vsg0, vsl0, slug, which, evaluate, status);
  if (status != 0) return;
  char heading[132];
  MAPDRAW_HEADING(z, map_stream, heading, method, which);
  if (!high_resolution) {
    printed_map_pass(z, map_stream, method, evaluate, vsg0, vsl0, ft::view(heading), status);
    if (status == kMapMethodStatus) refuse_method(z, method);
  } else {
    traced_map_pass(z, map_stream, method, evaluate, vsg0, vsl0, ft::view(heading), status);
  }
  z.seg.vsg = vsg0;
  z.seg.vsl = vsl0;
  ZWKSLART_SNAP(z, "restore", slug);
}

void LOWRES_MAPDRAW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream, std::string_view method,
                    std::string_view which, std::string_view title, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "mapdraw");
  status = 0;
  if (nterm(z) <= 0 && nmain(z) <= 0) return;
  const double vsg0 = z.seg.vsg, vsl0 = z.seg.vsl;
  SlugSnapshot slug{};
  ZWKSLART_SNAP(z, "save", slug);
  double p = 0.0, t = 0.0, h = 0.0;
  // A word that names neither end leaves the stream as it was copied.
  if (node_state(z, which, p, t, h)) {
    PIPE_MBAL4(z, map_stream, p, t, h, status);
    if (status != 0) return;
  }
  const bool evaluate = evaluate_flag(z, map_stream);
  char heading[132];
  // No title in the heading of the older map under kSegmentCountRuleAndBlankLine.
  const bool no_title = pipe_switch(PipeSwitch::kSegmentCountRuleAndBlankLine);
  map_heading(z, map_stream, heading, method, which, no_title ? std::string_view{} : title);
  printed_map_pass(z, map_stream, method, evaluate, vsg0, vsl0, ft::view(heading), status);
  if (status == kMapMethodStatus) refuse_method(z, method);
  if (status == 0) {
    z.seg.vsg = vsg0;
    z.seg.vsl = vsl0;
    ZWKSLART_SNAP(z, "restore", slug);
  }
}

std::string_view map_title() { return ft::view(map_state().title); }

}  // namespace pipe_eng
