#pragma once
// A two-phase segment for the flow-step benches and tests: 1 ft/s liquid
// (50 lb/ft3, 2 cP) and 3 ft/s gas (5 lb/ft3, 0.015 cP) in 6 in pipe at 10
// degrees, Beggs and Brill (original) codes, built-in source.
#include <cmath>
#include <numbers>

#include "engines/components/pipe/model/context.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng::two_phase_segment {

inline FLUID_STREAM two_phase_stream() {
  FLUID_STREAM s{};
  s.gas_density = 5.0;
  s.liquid_density = 50.0;
  s.oil_density = 48.0;
  s.water_density = 62.0;
  s.gas_viscosity = 0.015;
  s.liquid_viscosity = 2.0;
  s.oil_viscosity = 2.5;
  s.water_viscosity = 0.8;
  s.ptfrnl = 0.25;
  s.ptstnl = 30.0;
  s.noslip_density = 0.25 * 50.0 + 0.75 * 5.0;
  s.stream_density = s.noslip_density;
  s.water_cut = 30.0;
  s.liquid_rate = 5000.0;
  s.gas_rate_std = 2.0;
  zwk::ftext::assign(s.fluid_model, "BLACKOIL");
  return s;
}

inline void two_phase_context(PIPE_MAIN_CONTEXT& z, double angle_deg = 10.0) {
  using zwk::ftext::assign;
  z.seg.ehdft = 0.5;
  z.seg.alt_diameter = 0.5;
  z.seg.axid = std::numbers::pi / 4.0 * 0.25;
  z.seg.angle_deg = angle_deg;
  z.seg.arad = angle_deg * std::numbers::pi / 180.0;
  z.conduit.ruff = 0.0018;
  z.conduit.d_conduit = 6.0;
  z.seg.vsl = 1.0;
  z.seg.vsg = 3.0;
  z.seg.vso = 0.7;
  z.seg.vsw = 0.3;
  z.seg.pave = 1000.0;
  z.seg.pin = 1005.0;
  z.seg.tave = 150.0;
  z.seg.segmtl = 100.0;
  z.seg.iteration = 1;
  assign(z.corr.loss_code, "BBO");
  assign(z.corr.holdup_code, "BBO");
  assign(z.corr.map_code, "BB");
  assign(z.corr.source, "ZWK");
  assign(z.corr.options, "");
  assign(z.corr.orientation, "VERTICAL");
}

}  // namespace pipe_eng::two_phase_segment
