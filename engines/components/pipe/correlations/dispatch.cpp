#include "engines/components/pipe/correlations/dispatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/aziz.h"
#include "engines/components/pipe/correlations/beggs_brill.h"
#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/dukler_eaton.h"
#include "engines/components/pipe/correlations/duns_ros.h"
#include "engines/components/pipe/correlations/hagedorn_brown.h"
#include "engines/components/pipe/correlations/inhouse_model.h"
#include "engines/components/pipe/correlations/methods_view.h"
#include "engines/components/pipe/correlations/minami_brill.h"
#include "engines/components/pipe/correlations/mukherjee_brill.h"
#include "engines/components/pipe/correlations/oliemans.h"
#include "engines/components/pipe/correlations/orkiszewski.h"
#include "engines/components/pipe/correlations/shippen.h"
#include "engines/components/pipe/correlations/single_phase.h"
#include "engines/components/pipe/correlations/taitel_dukler.h"
#include "engines/components/pipe/correlations/tuning.h"
#include "engines/components/pipe/correlations/usercorr.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;

// The code equals the word padded with blanks.
bool exact(std::string_view code, std::string_view word) noexcept { return field_is(code, word); }
// The first word.size() characters of the code are the word.
bool first(std::string_view code, std::string_view word) noexcept {
  return code.size() >= word.size() && code.substr(0, word.size()) == word;
}

DispatchState g_state;

std::string_view loss_code(const PIPE_MAIN_CONTEXT& z) { return zwk::ftext::view(z.corr.loss_code); }
std::string_view holdup_code(const PIPE_MAIN_CONTEXT& z) { return zwk::ftext::view(z.corr.holdup_code); }
std::string_view map_code(const PIPE_MAIN_CONTEXT& z) { return zwk::ftext::view(z.corr.map_code); }

void unknown_code(std::string_view text, std::string_view code, int32_t& ierr) {
  report_interr(text, zwk::ftext::trimmed(code));
  ierr = kStatusInputError;
}

}  // namespace

DispatchState::DispatchState() noexcept {
  assign(regime_name, "");
  assign(holdup_name, "");
  assign(loss_name, "");
}
DispatchState& dispatch_state() { return g_state; }
void dispatch_state_reset() { g_state = DispatchState{}; }

MapRoute route_map(std::string_view c) noexcept {
  if (exact(c, "DR")) return MapRoute::DunsRos;
  if (exact(c, "TD")) return MapRoute::TaitelDukler;
  if (exact(c, "BB")) return MapRoute::BeggsBrill;
  if (first(c, "TIRA")) return MapRoute::Tira;
  if (first(c, "USER")) return MapRoute::User;
  if (exact(c, "GA")) return MapRoute::Aziz;
  if (exact(c, "ORK")) return MapRoute::Orkiszewski;
  if (exact(c, "NOSLIP")) return MapRoute::NoSlip;
  if (exact(c, "LOCKMAR")) return MapRoute::LockMar;
  if (exact(c, "MB")) return MapRoute::MukherjeeBrill;
  if (exact(c, "MGA")) return MapRoute::Mga;
  return MapRoute::Unknown;
}

HoldupRoute route_holdup(std::string_view c) noexcept {
  if (exact(c, "DR")) return HoldupRoute::DunsRos;
  if (first(c, "ZWK")) return HoldupRoute::Zwk;
  if (exact(c, "DKAGA")) return HoldupRoute::DuklerAga;
  if (exact(c, "EATON")) return HoldupRoute::Eaton;
  if (exact(c, "BRIMIN")) return HoldupRoute::Brimin;
  if (exact(c, "BRIMIN2")) return HoldupRoute::Brimin2;
  if (first(c, "BB")) return HoldupRoute::BeggsBrill;
  if (first(c, "TIRA")) return HoldupRoute::Tira;
  if (first(c, "USER")) return HoldupRoute::User;
  if (exact(c, "GA")) return HoldupRoute::Aziz;
  if (exact(c, "ORK")) return HoldupRoute::Orkiszewski;
  if (first(c, "HB")) return HoldupRoute::HagedornBrown;
  if (exact(c, "NOSLIP")) return HoldupRoute::NoSlip;
  if (exact(c, "LOCKMAR")) return HoldupRoute::LockMar;
  if (exact(c, "MB")) return HoldupRoute::MukherjeeBrill;
  if (first(c, "GRAY")) return HoldupRoute::Gray;
  if (first(c, "SHIPPEN")) return HoldupRoute::Shippen;
  return HoldupRoute::Unknown;
}

LossRoute route_loss(std::string_view c) noexcept {
  if (exact(c, "DR")) return LossRoute::DunsRos;
  if (exact(c, "DKAGAF")) return LossRoute::DuklerAgaFlanigan;
  if (first(c, "BB")) return LossRoute::BeggsBrill;
  if (first(c, "ZWK")) return LossRoute::Zwk;
  if (first(c, "TIRA")) return LossRoute::Tira;
  if (first(c, "USER")) return LossRoute::User;
  if (exact(c, "GA")) return LossRoute::Aziz;
  if (exact(c, "ORK")) return LossRoute::Orkiszewski;
  if (first(c, "HB")) return LossRoute::HagedornBrown;
  if (exact(c, "NOSLIP")) return LossRoute::NoSlip;
  if (exact(c, "LOCKMAR")) return LossRoute::LockMar;
  if (first(c, "OLIEMANS")) return LossRoute::Oliemans;
  if (exact(c, "MB")) return LossRoute::MukherjeeBrill;
  if (first(c, "GRAY")) return LossRoute::Gray;
  return LossRoute::Unknown;
}

double dispatch_diameter(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (pipe_switch(PipeSwitch::kDispatchAltDiameter)) return z.seg.alt_diameter;
  if (pipe_switch(PipeSwitch::kDispatchAreaDiameter)) return 2.0 * std::sqrt(z.seg.axid / kPi);
  return z.seg.ehdft;
}

void REGIME(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
            std::span<char> name, int32_t& ierr) {
  ierr = 0;
  const std::string_view code = map_code(z);
  const double D = dispatch_diameter(z);
  std::span<char> text(z.seg.floreg);
  switch (route_map(code)) {
    case MapRoute::DunsRos:
      assign(name, "DUNS & ROS");
      DRMAP(z, D, lv.rho_l(), lv.vsg(), lv, lv.mu_l(), s.ptstnl, text, ierr);
      return;
    case MapRoute::TaitelDukler:
      assign(name, "TAITEL-DUKLER");
      ierr = TAIDUK(z, D, z.conduit.ruff, z.seg.arad, lv.rho_g(), lv.rho_l(), lv.vsg(), lv.vsl(),
                    lv.mu_g(), lv.mu_l(), text, z.corr.regime);
      return;
    case MapRoute::BeggsBrill:
      assign(name, "BEGGS & BRILL");
      BBMAP(z, D, lv.vsg(), lv.vsl(), text);
      return;
    case MapRoute::Tira: assign(name, "TIRA"); return;
    case MapRoute::User: assign(name, "USER"); return;
    case MapRoute::Aziz:
      assign(name, "AZIZ");
      AZGFMAP(z, lv.rho_g(), lv.rho_l(), s.ptstnl, lv.vsg(), lv.vsl(), text, ierr);
      return;
    case MapRoute::Orkiszewski:
      assign(name, "ORKISZEWSKI");
      ORKMAP(z, D, lv.rho_l(), lv.vsg(), lv.vsl(), s.ptstnl, text, z.corr.regime, ierr);
      return;
    case MapRoute::NoSlip:
      assign(name, "NO-SLIP");
      assign(text, "NO-SLIP");
      return;
    case MapRoute::LockMar:
      assign(name, "Lockhart & Martinelli");
      assign(text, "NONE");
      return;
    case MapRoute::MukherjeeBrill: assign(name, "MB"); return;
    case MapRoute::Mga:
      assign(name, "MGA");
      ierr = MGAMAP(z, lv.vsg(), lv.vsl(), text);
      return;
    case MapRoute::Unknown:
      unknown_code("Invalid map in routine REGIME: ", code, ierr);
      return;
  }
}

void HOLDUP(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
            std::span<char> name, int32_t& ierr) {
  ierr = 0;
  const std::string_view code = holdup_code(z);
  const double D = dispatch_diameter(z);
  double& hl = z.seg.hl;
  z.strat.layer_set = PIPE_FALSE;  // the layer of an earlier holdup is not this one's
  switch (route_holdup(code)) {
    case HoldupRoute::DunsRos:
      assign(name, "DUNS & ROS");
      DRHL(z, zwk::ftext::view(z.seg.floreg), D, lv.rho_l(), s.ptstnl, lv.vsg(), lv, lv.mu_l(), hl,
           ierr);
      break;
    case HoldupRoute::Zwk:
      if (exact(code, "ZWK1")) assign(name, "ZWK-1 CORRELATION");
      else if (exact(code, "ZWK2")) assign(name, "ZWK-2 CORRELATION");
      ierr = BPSHL(z, code, D, z.conduit.ruff, z.seg.arad, lv.rho_g(), lv.rho_l(), lv.vsg(), lv,
                   lv.mu_g(), lv.mu_l(), hl, z.seg.floreg, z.corr.regime);
      break;
    case HoldupRoute::DuklerAga:
      assign(name, "DUKLER (AGA) ");
      DUKHL(z.seg.arad, D, lv.rho_l(), lv.rho_g(), s.ptstnl, lv.vsg(), lv, lv.mu_g(), lv.mu_l(), hl);
      break;
    case HoldupRoute::Eaton:
      assign(name, "EATON ");
      ierr = EATHL(z, z.seg.pave, D, lv.rho_l(), lv.rho_g(), s.ptstnl, lv.vsg(), lv, lv.mu_g(),
                   lv.mu_l(), hl);
      break;
    case HoldupRoute::Brimin:
      assign(name, "BRIMIN ");
      BRIMIN(z, z.seg.pave, D, lv.rho_l(), lv.rho_g(), s.ptstnl, lv.vsg(), lv, lv.mu_g(), lv.mu_l(),
             hl);
      break;
    case HoldupRoute::Brimin2:
      assign(name, "BRIMIN2");
      BRIMIN2(z, D, lv.rho_l(), s.ptstnl, lv.vsg(), lv, hl);
      break;
    case HoldupRoute::BeggsBrill:
      assign(name, exact(code, "BBR") ? "BEGGS & BRILL (REVISED)" : "BEGGS & BRILL (ORIGINAL)");
      BBHL(z, code, zwk::ftext::view(z.seg.floreg), z.seg.arad, D, lv.rho_l(), s.ptstnl, lv.vsg(),
           lv, hl, ierr);
      break;
    case HoldupRoute::Tira: assign(name, "TIRA"); hl = kUnset; break;
    case HoldupRoute::User: assign(name, "USER"); hl = kUnset; break;
    case HoldupRoute::Aziz:
      assign(name, "AZIZGF");
      AZGFHL(z, lv.rho_g(), lv.rho_l(), zwk::ftext::view(z.seg.floreg), D, s.ptstnl, lv.mu_l(),
             lv.vsg(), lv, hl, ierr);
      break;
    case HoldupRoute::Orkiszewski:
      assign(name, "ORKISZEWSKI");
      ORKHL(z, z.seg.arad, lv.rho_g(), lv.rho_l(), zwk::ftext::view(z.seg.floreg), hl, D, lv.mu_l(),
            lv.vsg(), lv, s.water_cut, s.ptstnl, ierr);
      break;
    case HoldupRoute::HagedornBrown:
      if (exact(code, "HBO")) assign(name, "HAGEDORN & BROWN (ORIGINAL)");
      else if (exact(code, "HBR")) assign(name, "HAGEDORN & BROWN (REVISED)");
      HGBRHL(z, lv.rho_l(), z.seg.pave, D, s.ptstnl, lv.vsg(), lv, lv.mu_l(), hl,
             zwk::ftext::view(z.seg.floreg), code, ierr);
      break;
    case HoldupRoute::NoSlip: assign(name, "NO-SLIP"); hl = kUnset; break;
    case HoldupRoute::LockMar: assign(name, "Lockhart & Martinelli"); hl = kUnset; break;
    case HoldupRoute::MukherjeeBrill: assign(name, "MB"); hl = kUnset; break;
    case HoldupRoute::Gray:
      assign(name, "GRAY CORRELATION");
      GRAYHL(s.noslip_density, hl, D, s.ptstnl, lv.vsg(), lv, lv.rho_l(), lv.rho_g(), ierr);
      break;
    case HoldupRoute::Shippen: SHIPPEN1(D, lv.rho_l(), s.ptstnl, lv.vsg(), lv, lv.mu_l(), hl); break;
    case HoldupRoute::Unknown:
      // The previous segment's holdup is not carried on (nor tuned again).
      unknown_code("Invalid flow correlation in routine HOLDUP:", code, ierr);
      return;
  }
  // A refused segment keeps its holdup untouched: clamping and tuning it
  // again would compound the previous segment's tuning.
  if (ierr != 0) return;
  // A correlation that leaves the holdup to its pressure-loss routine.
  if (hl == kUnset) hl = 0.0;
  if (std::isnan(hl)) {
    report_texts(msg::kResultNotANumber,
                 zwk::ftext::trimmed(std::string_view(name.data(), name.size())), "holdup");
    ierr = kStatusInputError;
    return;
  }
  if (hl < 0.0 || hl > 1.0) {
    const double clamped = std::clamp(hl, 0.0, 1.0);
    const std::string line = " Calculated holdup insane: " + zwk::fmt::G(hl, 12, 5) + " Reset to " +
                             zwk::fmt::G(clamped, 12, 5);
    for (int32_t u : {unit_nterm(), unit_nmain()}) {
      if (u <= 0) continue;
      unit_write(u, "");
      unit_write(u, "");
      unit_write(u, " *** Warning ***");
      unit_write(u, "");
      unit_write(u, line);
      unit_write(u, "");
    }
    hl = clamped;
  }
  TUNEHL(z, s, hl);
}

namespace {

// The no-slip rule of the codes "NOSLIP" and "LOCKMAR".
int32_t no_slip(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv, bool lockmar,
                std::span<char> loss_name) {
  if (!lockmar) {
    assign(z.seg.floreg, "GAS");
    z.corr.regime = 19;
  }
  SinglePhaseInput in = single_phase_input(z, s);
  in.rho_l = lv.rho_l();
  in.rho_g = lv.rho_g();
  in.mu_l = lv.mu_l();
  in.mu_g = lv.mu_g();
  SinglePhaseResult r;
  const int32_t st = DPSNGL(z, in, r);
  if (st != 0) return st;
  store_single_phase_result(z, r);
  assign(loss_name, lockmar ? "Lockhart & Martinelli" : "NOSLIP");
  TUNEHL(z, s, z.seg.hl);
  return 0;
}

// The single-phase elevation gradient of the segment: the reference that
// the elevation options compare with when the flow step did not compute one
// before the dispatch.
double no_slip_elevation(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s) noexcept {
  const double vm = z.seg.vsl + z.seg.vsg;
  const double lambda = vm > 0.0 ? z.seg.vsl / vm : s.ptfrnl;
  const double rho_n = s.liquid_density * lambda + s.gas_density * (1.0 - lambda);
  return rho_n * std::sin(z.seg.arad) / kIn2PerFt2;
}

}  // namespace

void DELTAP(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
            std::span<char> regime_name, std::span<char> holdup_name,
            std::span<char> loss_name, int32_t& ierr) {
  ierr = 0;
  z.seg.reynolds = -1.0;
  const std::string_view code = loss_code(z);
  auto& g = z.seg;
  switch (route_loss(code)) {
    case LossRoute::DunsRos:
      DRDP(z, zwk::ftext::view(g.floreg), z.opt.drag_factor, g.pave, g.ehdft, z.conduit.ruff, g.arad,
           s.ptstnl, lv.rho_l(), lv.rho_g(), lv.vsg(), lv, lv.mu_g(), lv.mu_l(), g.reynolds, g.hl,
           g.dpag, g.dpeg, g.dpfg, g.fric, ierr);
      if (ierr != 0) return;
      assign(loss_name, "DUNS & ROS");
      break;
    case LossRoute::DuklerAgaFlanigan:
      assign(loss_name, "DUKLER (AGA) & FLANIGAN ELEV.");
      DUKDP(z.opt.drag_factor, g.arad, g.ehdft, g.pave, z.conduit.ruff, lv.rho_l(), lv.rho_g(),
            lv.vsg(), lv, lv.mu_g(), lv.mu_l(), g.reynolds, g.hl, g.dpag, g.dpeg, g.dpfg, g.fric);
      break;
    case LossRoute::BeggsBrill:
      assign(loss_name, exact(code, "BBR") ? "BEGGS & BRILL (REVISED)" : "BEGGS & BRILL (ORIGINAL)");
      BBDP(z, code, g.arad, g.ehdft, g.pave, z.conduit.ruff, lv.rho_l(), lv.rho_g(), lv.vsg(), lv,
           lv.mu_g(), lv.mu_l(), g.reynolds, g.hl, g.dpag, g.dpeg, g.dpfg, g.fric);
      break;
    case LossRoute::Zwk:
      if (exact(code, "ZWK1")) assign(loss_name, "ZWK-1 CORRELATION");
      else if (exact(code, "ZWK2")) assign(loss_name, "ZWK-2 CORRELATION");
      BPSDP(z, code, zwk::ftext::view(g.floreg), z.opt.drag_factor, g.arad, g.pave, g.ehdft,
            z.conduit.ruff, s.ptstnl, lv.rho_l(), lv.rho_g(), lv.vsg(), lv, lv.mu_g(), lv.mu_l(),
            g.reynolds, g.hl, g.dpag, g.dpeg, g.dpfg, g.fric);
      break;
    case LossRoute::Tira: zwk::BOMBOUT("programmer error: ploss=TIRA in deltap");
    case LossRoute::User:
      USERCORR(z, s, lv, code, loss_name, ierr);
      if (ierr != 0) return;
      assign(regime_name, std::string_view(loss_name.data(), loss_name.size()));
      assign(holdup_name, std::string_view(loss_name.data(), loss_name.size()));
      break;
    case LossRoute::Aziz:
      AZGFDP(z, g.arad, lv.rho_g(), lv.rho_l(), zwk::ftext::view(g.floreg), g.hl, g.pave, g.ehdft,
             z.conduit.ruff, s.ptstnl, lv.mu_g(), lv.mu_l(), lv.vsg(), lv, g.dpag, g.dpeg, g.dpfg,
             g.fric, ierr);
      if (ierr != 0) return;
      assign(loss_name, "AZIZGF");
      break;
    case LossRoute::Orkiszewski:
      ORKDP(z, zwk::ftext::view(g.floreg), g.pave, g.ehdft, z.conduit.ruff, g.arad, s.ptstnl,
            lv.rho_l(), lv.rho_g(), lv.vsg(), lv, lv.mu_g(), lv.mu_l(), g.reynolds, g.fric, g.hl,
            g.dpag, g.dpeg, g.dpfg, ierr);
      if (ierr != 0) return;
      assign(loss_name, "ORKISZEWSKI");
      break;
    case LossRoute::HagedornBrown:
      if (exact(code, "HBO")) assign(loss_name, "HAGEDORN & BROWN (ORIGINAL)");
      else if (exact(code, "HBR")) assign(loss_name, "HAGEDORN & BROWN (REVISED)");
      HGBRDP(z, lv.rho_g(), lv.rho_l(), g.hl, lv, lv.vsg(), lv.mu_l(), lv.mu_g(), g.ehdft,
             z.conduit.ruff, g.arad, g.fric, g.dpag, g.dpeg, g.dpfg, code, zwk::ftext::view(g.floreg),
             g.reynolds, ierr);
      if (ierr != 0) return;
      break;
    case LossRoute::NoSlip:
    case LossRoute::LockMar:
      ierr = no_slip(z, s, lv, route_loss(code) == LossRoute::LockMar, loss_name);
      if (ierr != 0) return;
      break;
    case LossRoute::Oliemans:
      assign(loss_name, "OLIEMAN");
      OLIDP(z, zwk::ftext::view(g.floreg), z.opt.drag_factor, g.arad, g.pave, g.ehdft,
            z.conduit.ruff, s.ptstnl, lv.rho_l(), lv.rho_g(), lv.vsg(), lv, lv.mu_g(), lv.mu_l(),
            g.reynolds, g.hl, g.dpag, g.dpeg, g.dpfg, g.fric);
      break;
    case LossRoute::MukherjeeBrill:
      assign(loss_name, "MB");
      MUKBR(z, s, g.arad, g.ehdft, g.pave, z.strat.mb_vm, lv.rho_g(), lv.rho_l(), lv.mu_g(),
            lv.mu_l(), g.hl, g.dpfg, g.dpeg, g.dpag, g.floreg, z.conduit.ruff, lv, lv.vsg(),
            s.ptstnl, g.fric, z.corr.regime);
      break;
    case LossRoute::Gray:
      if (exact(code, "GRAYM")) assign(loss_name, "GRAY CORRELATION (Modified)");
      else if (exact(code, "GRAYO")) assign(loss_name, "GRAY CORRELATION (Original)");
      GRAYDP(z, code, s.noslip_density, g.dpag, g.dpeg, g.dpfg, g.hl, g.ehdft, z.conduit.ruff,
             lv.rho_l(), lv.rho_g(), lv.mu_l(), lv.mu_g(), s.ptfrnl, s.mass_rate, g.reynolds, g.arad,
             g.fric, lv, lv.vsg(), s.ptstnl, ierr);
      if (ierr != 0) return;
      break;
    case LossRoute::Unknown:
      // The previous segment's gradients are not carried on.
      unknown_code(" Flow correlation invalid in routine DELTAP: ", code, ierr);
      return;
  }
  TUNEFG(z, g.dpfg);
  const double sin_t = std::sin(g.arad);
  if (supp(Supp::kElevationHydrostaticCap) > 0.0) {
    const double cap = supp(Supp::kElevationHydrostaticCap) * sin_t * s.noslip_density / kIn2PerFt2;
    g.dpeg = g.dpeg > 0.0 ? std::min(g.dpeg, cap) : std::max(g.dpeg, cap);
  }
  const bool need_ref =
      pipe_switch(PipeSwitch::kReferenceElevation) || supp(Supp::kElevationFrictionRatioCap) > 0.0;
  const double ref_e = !need_ref ? 0.0
                       : (g.ref_current & 1) ? g.ref_grad[2]
                                             : no_slip_elevation(z, s);
  if (pipe_switch(PipeSwitch::kReferenceElevation)) g.dpeg = ref_e;
  if (supp(Supp::kElevationFrictionRatioCap) > 0.0 &&
      std::fabs(g.dpeg) > supp(Supp::kElevationFrictionRatioCap) * g.dpfg) {
    const double cap = supp(Supp::kElevationFrictionRatioCap) * ref_e;
    g.dpeg = g.dpeg > 0.0 ? std::min(g.dpeg, cap) : std::max(g.dpeg, cap);
  }
  if (g.reynolds < 0.0) {
    const double hl = g.hl;
    const double rho_s = s.liquid_density * hl + s.gas_density * (1.0 - hl);
    const double mu_s = s.liquid_viscosity * hl + s.gas_viscosity * (1.0 - hl);
    if (mu_s > 0.0) g.reynolds = kReynoldsFactor * rho_s * (g.vsl + g.vsg) * g.ehdft / mu_s;
  }
  if (!std::isfinite(g.dpfg) || !std::isfinite(g.dpeg) || !std::isfinite(g.dpag) ||
      !std::isfinite(g.hl)) {
    report_texts(msg::kResultNotANumber,
                 zwk::ftext::trimmed(std::string_view(loss_name.data(), loss_name.size())),
                 "pressure gradient");
    ierr = kStatusInputError;
  }
}

void ZWKFLOW(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv, int32_t& ierr) {
  DispatchState& st = g_state;
  REGIME(z, s, lv, st.regime_name, ierr);
  if (ierr != 0) return;
  HOLDUP(z, s, lv, st.holdup_name, ierr);
  if (ierr != 0) return;
  DELTAP(z, s, lv, st.regime_name, st.holdup_name, st.loss_name, ierr);
  if (ierr != 0) return;
  // The nearly-dry-gas mark goes on the Taitel-Dukler text only now, after
  // the holdup and gradient routines have recognised it.
  if ((z.strat.td_mark & 1) && route_map(map_code(z)) == MapRoute::TaitelDukler &&
      zwk::ftext::view(z.seg.floreg).substr(0, 4) == "T/D ")
    td_mark_text(z.seg.floreg);
  const bool vertical = field_is(zwk::ftext::view(z.corr.orientation), "VERTICAL");
  store_method_names(z, vertical, std::string_view(st.regime_name, 80),
                     std::string_view(st.holdup_name, 80), std::string_view(st.loss_name, 80));
}

}  // namespace pipe_eng
