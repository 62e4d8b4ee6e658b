// The flow-regime map driver: whether a node's map is drawn, the map method,
// the map stream flashed at the node, the printed pass and the traced pass,
// and the march state put back afterwards.
#include <cmath>
#include <string>

#include "engines/components/pipe/maps/maps.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

using namespace march_detail;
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

// Evaluate flag: false when switch 612 fixes a single-phase regime for the
// whole map.
bool evaluate_flag(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s) {
  if (!sw(612)) return true;  // 612: single-phase maps without evaluation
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

}  // namespace

void MAP(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, std::string_view which,
         std::string_view method, std::string_view title, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "map");
  status = 0;
  if (sw(453) || unit_of(z, kUnitNreport) <= 0) return;  // 453: no maps
  if (!sw(377)) {  // 377: draw maps of single-phase fluids too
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
    // 22: the map code of the segment's code set; otherwise its own correlation.
    if (sw(22)) {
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
  if (sw(993)) {  // 993: the older printed map only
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
  if (high_resolution) {
    // The traced map with its boundary lines and plot files is not part of
    // this build: say so once and leave everything as it is.
    if (!map_state().traced_note_given) {
      line(nmain(z), " The traced (high-resolution) flow-regime map is not available in this "
                     "build: only the printed map is drawn.");
      map_state().traced_note_given = true;
    }
    return;
  }
  const double vsg0 = z.seg.vsg, vsl0 = z.seg.vsl;
  const ContextSlug slug = z.slug;
  double p = 0.0, t = 0.0, h = 0.0;
  if (!node_state(z, which, p, t, h))
    zwk::BOMBOUT("WHICH is unrecognised in pipe\\highres_mapdraw: " +
                 std::string(ft::trimmed(which)));
  PIPE_MBAL4(z, map_stream, p, t, h, status);
  if (status != 0) return;
  const bool evaluate = evaluate_flag(z, map_stream);
  char heading[132];
  MAPDRAW_HEADING(z, map_stream, heading, method, which);
  printed_map_pass(z, map_stream, method, evaluate, vsg0, vsl0, ft::view(heading), status);
  if (status == kMapMethodStatus) refuse_method(z, method);
  z.seg.vsg = vsg0;
  z.seg.vsl = vsl0;
  z.slug = slug;
}

void LOWRES_MAPDRAW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream, std::string_view method,
                    std::string_view which, std::string_view title, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "mapdraw");
  status = 0;
  if (nterm(z) <= 0 && nmain(z) <= 0) return;
  const double vsg0 = z.seg.vsg, vsl0 = z.seg.vsl;
  const ContextSlug slug = z.slug;
  double p = 0.0, t = 0.0, h = 0.0;
  // A word that names neither end leaves the stream as it was copied.
  if (node_state(z, which, p, t, h)) {
    PIPE_MBAL4(z, map_stream, p, t, h, status);
    if (status != 0) return;
  }
  const bool evaluate = evaluate_flag(z, map_stream);
  char heading[132];
  // 986: no title in the heading of the older map.
  map_heading(z, map_stream, heading, method, which, sw(986) ? std::string_view{} : title);
  printed_map_pass(z, map_stream, method, evaluate, vsg0, vsl0, ft::view(heading), status);
  if (status == kMapMethodStatus) refuse_method(z, method);
  if (status == 0) {
    z.seg.vsg = vsg0;
    z.seg.vsl = vsl0;
    z.slug = slug;
  }
}

std::string_view map_title() { return ft::view(map_state().title); }

}  // namespace pipe_eng
