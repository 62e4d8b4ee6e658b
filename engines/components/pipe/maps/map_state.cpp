// Classification of one map point and the state the map routines share: the
// window of a traced map and its widening rule, the regime statistics and
// grid of a trace, and the map counter.
#include <algorithm>
#include <cmath>

#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/correlations/taitel_dukler.h"
#include "engines/components/pipe/maps/maps.h"
#include "engines/zwklib/common/fixed_text.h"

namespace pipe_eng {

MapState& map_state() {
  static MapState s;
  return s;
}

void map_state_reset() { map_state() = MapState{}; }

void map_window_edges(double vsg0, double vsl0, double& left, double& top, double& right,
                      double& bottom) noexcept {
  auto cube = [](double r) { return r * r * r; };
  // An operating point outside the default window pushes that edge by the
  // cube of the ratio, so the point always lies well inside. A velocity that
  // is not positive has no logarithm: the default edge stands.
  left = (vsg0 > kMapLeft || !(vsg0 > 0.0)) ? kMapLeft : kMapLeft * cube(vsg0 / kMapLeft);
  right = vsg0 < kMapRight || !std::isfinite(vsg0) ? kMapRight : kMapRight * cube(vsg0 / kMapRight);
  top = vsl0 < kMapTop || !std::isfinite(vsl0) ? kMapTop : kMapTop * cube(vsl0 / kMapTop);
  bottom = (vsl0 > kMapBottom || !(vsl0 > 0.0)) ? kMapBottom : kMapBottom * cube(vsl0 / kMapBottom);
}

void REGION_RESET_STATISTICS() {
  REGIME_STATISTICS& st = map_state().stats;
  st.seen.fill(false);
}

void MAP_FLOW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) { FLOW(z, s, status); }

int32_t map_regime_index(const PIPE_MAIN_CONTEXT& z) noexcept {
  return std::clamp(z.corr.regime, kMapFirstRegime, kMapLastRegime);
}

int32_t classify_map_point(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double x, double y,
                           std::string_view method, bool evaluate) {
  MapState& ms = map_state();
  CALC_LIMITED_VALUES(z, s, ms.limited);
  zwk::ftext::assign(z.plugin_regime_code, "");
  if (!evaluate) return 0;
  const LIMITED_VALUES& lv = ms.limited;
  if (zwk::ftext::is_blank_text(method)) {
    z.seg.vso = y * s.oil_fraction_liquid;
    z.seg.vsw = y * s.water_fraction_liquid;
    z.seg.vsg = x;
    z.seg.vsl = y;
    s.ptfrnl = x + y > 0.0 ? y / (x + y) : 0.0;
    if (s.ptstnl <= 0.0) s.ptstnl = 1.0;
    z.seg.iteration = 0;
    int32_t status = 0;
    MAP_FLOW(z, s, status);
    return status;
  }
  if (zwk::ftext::keyword_equal(method, "TD")) {
    return TAIDUK(z, z.seg.ehdft, z.conduit.ruff, z.seg.arad, lv.rho_g(), lv.rho_l(), x, y,
                  lv.mu_g(), lv.mu_l(), z.seg.floreg, z.corr.regime);
  }
  if (zwk::ftext::keyword_equal(method, "MGA")) {
    return MGAMAP(z, x, y, z.seg.floreg);
  }
  return kMapMethodStatus;
}

}  // namespace pipe_eng
