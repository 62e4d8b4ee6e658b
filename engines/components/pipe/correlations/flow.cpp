#include "engines/components/pipe/correlations/flow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/dispatch.h"
#include "engines/components/pipe/correlations/methods_view.h"
#include "engines/components/pipe/correlations/single_phase.h"
#include "engines/components/pipe/correlations/slug_tracking.h"
#include "engines/components/pipe/correlations/tulsa.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "platform/kvo/kvo.h"
#include "platform/velktar/velktar.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;

FlowState g_flow;

bool text_is(std::string_view field, std::string_view word) { return field_is(field, word); }

bool contains(std::string_view field, std::string_view word) {
  return field.find(word) != std::string_view::npos;
}

// The multiphase dispatch by source.
void dispatch(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv, int32_t& ierr) {
  const std::string_view source = zwk::ftext::view(z.corr.source);
  auto tulsa = [&] { TULSA_PIPE(z, s, lv, ierr); };
  if (text_is(source, "TULSA")) {
    tulsa();
    return;
  }
  if (!text_is(source, "ZWK")) zwk::BOMBOUT(" ZSOURCE not set in routine FLOW.");
  const std::string_view loss = zwk::ftext::view(z.corr.loss_code);
  if (text_is(loss, "ANSARI")) {
    if (z.seg.angle_deg < 15.0) {
      assign(z.corr.loss_code, "NOSLIP");
      assign(z.corr.holdup_code, "NOSLIP");
      assign(z.corr.map_code, "NOSLIP");
      ZWKFLOW(z, s, lv, ierr);
    } else {
      tulsa();
    }
    return;
  }
  if (text_is(loss, "XIAO") || text_is(loss, "ZHANG")) {
    tulsa();
    return;
  }
  ZWKFLOW(z, s, lv, ierr);
}

bool finite_result(const PIPE_MAIN_CONTEXT& z) {
  return std::isfinite(z.seg.dpfg) && std::isfinite(z.seg.dpeg) && std::isfinite(z.seg.dpag) &&
         std::isfinite(z.seg.hl);
}

}  // namespace

FlowState::FlowState() noexcept {
  assign(sp_name, "");
  assign(none_1, "NONE");
  assign(none_2, "NONE");
}
FlowState& flow_state() { return g_flow; }
void flow_state_reset() { g_flow = FlowState{}; }

void CALC_LIMITED_VALUES(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, LIMITED_VALUES& lv) {
  lv.v[0] = std::max(z.seg.vsl, 1e-5);
  lv.v[1] = std::max(z.seg.vsg, 1e-5);
  lv.v[2] = std::max(z.seg.vso, 1e-5);
  lv.v[3] = std::max(z.seg.vsw, 1e-5);
  lv.v[4] = s.gas_density;
  lv.v[5] = s.liquid_density;
  lv.v[6] = s.oil_density;
  lv.v[7] = s.water_density;
  lv.v[8] = s.gas_viscosity;
  lv.v[9] = s.liquid_viscosity;
  lv.v[10] = s.oil_viscosity;
  lv.v[11] = s.water_viscosity;
  lv.v[12] = std::max(z.seg.pave, 0.1);
  if (s.ptfrnl <= 0.0) {
    for (int i : {5, 6, 7}) lv.v[i] = std::max(lv.v[i], 1.01 * lv.v[4]);
    for (int i : {9, 10, 11}) lv.v[i] = std::max(lv.v[i], 1.01 * lv.v[8]);
  } else if (s.ptfrnl >= 1.0) {
    lv.v[4] = std::min(lv.v[4], 0.99 * lv.v[5]);
    lv.v[8] = std::min(lv.v[8], 0.99 * lv.v[9]);
  }
}

void SINGLE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, bool& blend, double& frnl) {
  const double vt = z.seg.vsl + z.seg.vsg;
  // Without flow the phase split of the stream itself decides.
  frnl = vt > 0.0 ? z.seg.vsl / vt : s.ptfrnl;
  const double f = band_factor(z);
  const double xlfmin = z.opt.xlfmin, xlfmax = z.opt.xlfmax;
  blend = false;
  if (frnl > 1.0 - (1.0 - xlfmax) * f) {
    assign(z.seg.floreg, "LIQUID");
    z.corr.regime = 18;
    z.seg.multiphase = PIPE_FALSE;
  } else if (frnl < f * xlfmin) {
    assign(z.seg.floreg, "GAS");
    z.corr.regime = 19;
    z.seg.multiphase = PIPE_FALSE;
  } else {
    z.seg.multiphase = PIPE_TRUE;
    blend = frnl <= xlfmin || frnl >= xlfmax;
  }
  if (!pipe_switch(PipeSwitch::kNoDensePhaseTest)) {
    if (s.dense_phase & 1) {
      z.seg.multiphase = PIPE_FALSE;
      assign(z.seg.floreg, "Dense Phase?");
      z.corr.regime = 20;
    } else if (text_is(std::string_view(s.fluid_model, 8), "VELKTAR")) {
      const int32_t selector = 1;
      double p = 0.0;
      VKTR_GET_COMP_REAL(&s.fluid_id, &selector, &p);
      if (p > 0.0 && p < z.seg.pave) {
        z.seg.multiphase = PIPE_FALSE;
        assign(z.seg.floreg, "Dense Phase");
        z.corr.regime = 20;
      }
    }
  }
  if (!pipe_switch(PipeSwitch::kNoForcedMultiphase)) {
    bool force = pipe_switch(PipeSwitch::kForceMultiphase);
    const std::string_view opt = zwk::ftext::view(z.corr.options);
    if (!force && !field_blank(opt)) {
      if (contains(opt, "+S")) {
        force = true;
      } else if (s.ptfrnl < xlfmin) {
        force = contains(opt, "+G");
      } else if (s.ptfrnl > xlfmax) {
        if (contains(opt, "+L")) force = true;
        else if (contains(opt, "+OW") || contains(opt, "+WO"))
          force = s.water_cut > 0.01 && s.water_cut < 99.99;
      }
    }
    if (force) {
      z.seg.multiphase = PIPE_TRUE;
      blend = false;
    }
  }
}

void FLOW_DUMP(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
               double total, std::string_view title) {
  const int32_t u = unit_nprim();
  if (u <= 0) return;
  std::string line;
  auto pair = [&](std::string_view label, double v) {
    line += label;
    line += '=';
    line += zwk::fmt::G(v, 23, 16);
    line += ' ';
  };
  const auto& g = z.seg;
  if (zwk::ftext::trimmed(title).empty()) {
    pair("hl", g.hl);
    pair("dpfg", g.dpfg);
    pair("dpeg", g.dpeg);
    pair("dpag", g.dpag);
    pair("dptg", total);
    pair("lvsl", lv.v[0]);
    pair("lvsg", lv.v[1]);
    pair("ldl", lv.v[5]);
    pair("ldg", lv.v[4]);
    pair("lvisl", lv.v[9]);
    pair("lvisg", lv.v[8]);
    pair("pave", g.pave);
    pair("tave", g.tave);
    pair("have", g.have);
    pair("s%ptmbp", s.ptmbp);
    pair("s%ptmbt", s.ptmbt);
    pair("s%ptenth", s.ptenth);
    pair("s%ptfrnl", s.ptfrnl);
    pair("s%ptstnl", s.ptstnl);
    pair("ehdft", g.ehdft);
    pair("arad", g.arad);
    pair("axid", g.axid);
    pair("ruff", z.conduit.ruff);
    line += "floreg=";
    line += zwk::fmt::A(std::string_view(g.floreg, 30), 23);
    line += ' ';
  } else {
    line += title;
    line += ' ';
    pair("dpfg", g.dpfg);
    pair("dpeg", g.dpeg);
    pair("dpag", g.dpag);
    pair("dptg", total);
  }
  unit_write(u, line);
}

void FLOW(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, int32_t& ierr) {
  auto& g = z.seg;
  if (pipe_switch(PipeSwitch::kSinglePhaseReference)) z.opt.sp_reference = PIPE_TRUE;
  ierr = 0;
  z.corr.regime = -1;
  assign(g.floreg, "!! unset !!");
  g.ref_current = PIPE_FALSE;
  if (twiddle_on()) TWIDDLE(&z);
  ZWKSLART_INIT_RA(z);
  LIMITED_VALUES lv;
  CALC_LIMITED_VALUES(z, s, lv);
  const bool dump = pipe_switch(PipeSwitch::kFlowDump);

  bool blend = false;
  double frnl = 0.0;
  if (g.iteration <= 10) SINGLE(z, s, blend, frnl);
  // Without flow there is no flow pattern: the column stands, whatever its
  // phases, and the single-phase step gives its hydrostatic gradient.
  if (!(g.vsl + g.vsg > 0.0)) g.multiphase = PIPE_FALSE;

  double total = 0.0;
  double& ref_f = g.ref_grad[1];
  double& ref_e = g.ref_grad[2];
  const bool sp_ref = (z.opt.sp_reference & 1) != 0;
  if (!(g.multiphase & 1)) {
    // Single-phase path.
    ierr = DPSNGLI(z, s, g_flow.sp_name);
    if (ierr != 0) return;
    ref_f = g.dpfg;
    ref_e = g.dpeg;
    g.ref_current = PIPE_TRUE;
    assign(g_flow.none_1, "NONE");
    assign(g_flow.none_2, "NONE");
    total = g.dpfg + g.dpag + g.dpeg;
    if (dump) FLOW_DUMP(z, s, lv, total, " ");
    if (pipe_switch(PipeSwitch::kMethodNamesInResults)) {
      const bool vertical = text_is(zwk::ftext::view(z.corr.orientation), "VERTICAL");
      store_method_names(z, vertical, "NONE", "NONE", std::string_view(g_flow.sp_name, 80));
    }
  } else {
    if (sp_ref || blend) {
      char name[80];
      ierr = DPSNGLI(z, s, name);
      if (ierr != 0) return;
      ref_f = g.dpfg;
      ref_e = g.dpeg;
      g.ref_current = PIPE_TRUE;
    }
    // Emulsion: a liquid viscosity above both phase viscosities.
    if (0.99 * lv.mu_l() > std::max(lv.mu_o(), lv.mu_w())) {
      const std::string_view word = emulsion_option(z);
      if (text_is(word, "EMULSION")) {
        lv.v[10] = lv.v[9];
        lv.v[11] = lv.v[9];
        dispatch(z, s, lv, ierr);
      } else if (text_is(word, "3PHASE")) {
        dispatch(z, s, lv, ierr);
      } else if (text_is(word, "HYBRID")) {
        g.plugin_flag_1 = PIPE_FALSE;
        g.plugin_flag_2 = PIPE_FALSE;
        dispatch(z, s, lv, ierr);
        if (ierr == 0 && (g.plugin_flag_1 & 1) && (g.plugin_flag_2 & 1)) {
          lv.v[10] = lv.v[9];
          lv.v[11] = lv.v[9];
          dispatch(z, s, lv, ierr);
        }
      } else {
        zwk::BOMBOUT("illegal value for emulsion_3phase_option.");
      }
    } else {
      dispatch(z, s, lv, ierr);
    }
    if (ierr != 0) return;
    total = g.dpfg + g.dpag + g.dpeg;
    if (dump) FLOW_DUMP(z, s, lv, total, " ");
    if (blend && !pipe_switch(PipeSwitch::kNoBlending)) {
      const double f = band_factor(z);
      const double xlfmin = z.opt.xlfmin, xlfmax = z.opt.xlfmax;
      if (frnl < xlfmin) {
        const double gl = f * xlfmin;
        const double w = (frnl - gl) / (xlfmin - gl);
        g.dpfg = ref_f + w * (g.dpfg - ref_f);
        g.dpeg = ref_e + w * (g.dpeg - ref_e);
        if (dump) FLOW_DUMP(z, s, lv, total, "frnl < xlfmin");
      } else if (frnl > xlfmax) {
        const double m = 1.0 - (1.0 - xlfmax) * f - xlfmax;
        const double w = (frnl - xlfmax) / m;
        g.dpfg = g.dpfg + w * (ref_f - g.dpfg);
        g.dpeg = g.dpeg + w * (ref_e - g.dpeg);
        if (dump) FLOW_DUMP(z, s, lv, total, "frnl > z%xlfmax");
      }
    }
    if (!sp_ref && !blend) {
      ref_e = g.dpeg;
      ref_f = std::max(g.dpfg, 0.0);
    }
  }

  // Elevation terms for the results.
  const double sin_t = std::sin(g.arad);
  g.ref_grad[3] = (g.hl * s.liquid_density + (1.0 - g.hl) * s.gas_density) * sin_t / kIn2PerFt2;
  g.ref_grad[0] = s.stream_density * sin_t / kIn2PerFt2;

  // Limiting of the friction and elevation parts against the references.
  if (!pipe_switch(PipeSwitch::kNoGradientLimits)) {
    const double* lim = z.opt.gradient_limits;
    const double ffu = lim[0], ffl = lim[1], feu = lim[2], fel = lim[3];
    auto clamp_f = [&](double v) { return std::min(ffu * ref_f, std::max(ffl * ref_f, v)); };
    const double cf = clamp_f(g.dpfg);
    if (cf != g.dpfg) {
      const double t = g.dpfg + g.dpeg + g.dpag;
      g.dpfg = cf;
      if (!pipe_switch(PipeSwitch::kFrictionLimitKeepsElevation)) g.dpeg = t - cf - g.dpag;
      if (dump) FLOW_DUMP(z, s, lv, t, "dpfg limited");
    }
    double ce = g.dpeg;
    if (ref_e > 0.0) ce = std::min(feu * ref_e, std::max(fel * ref_e, g.dpeg));
    else if (ref_e < 0.0) ce = std::max(feu * ref_e, std::min(g.dpeg, fel * ref_e));
    if (ce != g.dpeg) {
      const double t = g.dpeg + g.dpfg + g.dpag;
      g.dpeg = ce;
      if (!pipe_switch(PipeSwitch::kElevationLimitKeepsFriction)) g.dpfg = t - ce - g.dpag;
      g.dpfg = clamp_f(g.dpfg);
      if (dump) FLOW_DUMP(z, s, lv, t, "dpeg limited");
    }
  }

  // Elevation weight of the section.
  const double w = z.corr.elevation_weight;
  if (w > kUnset) {
    g.dpeg = w * g.dpeg + (1.0 - w) * ref_e;
    if (dump) FLOW_DUMP(z, s, lv, g.dpfg + g.dpeg + g.dpag, "flippered");
  }

  if (!finite_result(z)) {
    report_texts(msg::kResultNotANumber, "FLOW", "holdup or pressure gradient");
    ierr = kStatusInputError;
  }
}

}  // namespace pipe_eng
