/*
 * Calculates the holdup and the friction, elevation and acceleration gradients of one pipe
 * segment. FLOW resets the segment's state, decides between single phase and multiphase, runs the
 * matching method, then limits and weights the gradients and checks that they are finite. Results
 * travel in z.seg, where ref_grad[1] and ref_grad[2] hold the friction and elevation references;
 * whichever path runs must set both before the limits and the weight use them. Bounded copies of
 * velocities and properties go to the multiphase methods in a LIMITED_VALUES. A nonzero ierr from
 * a method ends the call before the later steps.
 */
#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/correlations/flow_steps.h"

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

// Outlives a call: it keeps the name of the last single-phase method and the two NONE texts until
// flow_state_reset or a later single-phase step replaces them.
FlowState g_flow;

bool text_is(std::string_view field, std::string_view word) { return field_is(field, word); }

bool contains(std::string_view field, std::string_view word) {
  return field.find(word) != std::string_view::npos;
}

// The multiphase dispatch by source.
void dispatch(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv, int32_t& ierr) {
  switch (flow_step::flow_route(zwk::ftext::view(z.corr.source), zwk::ftext::view(z.corr.loss_code),
                                z.seg.angle_deg)) {
    case flow_step::FlowRoute::tulsa:
      TULSA_PIPE(z, s, lv, ierr);
      break;
    case flow_step::FlowRoute::builtin_noslip:
      // The codes are changed in the context itself, not in a copy. While loss_code reads NOSLIP,
      // flow_route no longer sees ANSARI and returns the plain built-in route at any angle.
      assign(z.corr.loss_code, "NOSLIP");
      assign(z.corr.holdup_code, "NOSLIP");
      assign(z.corr.map_code, "NOSLIP");
      ZWKFLOW(z, s, lv, ierr);
      break;
    case flow_step::FlowRoute::builtin:
      ZWKFLOW(z, s, lv, ierr);
      break;
    case flow_step::FlowRoute::unknown_source:
      zwk::BOMBOUT(" ZSOURCE not set in routine FLOW.");
  }
}

// Acceleration and holdup are tested along with the other two gradients, since a bad value in any
// of them would spoil the segment.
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
  // The floors keep velocities above zero, so a method can divide by them or take logarithms when
  // a phase is absent. The order of v is fixed: velocities, densities, viscosities, pressure;
  // FLOW_DUMP and the emulsion step index it directly.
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
  // For an all-gas stream the liquid properties may be meaningless, so they are raised to at least
  // 1.01 times the gas value: gas density 5 and liquid density 0 give a liquid density of 5.05. An
  // all-liquid stream is treated the other way, with the gas held to 0.99 of the liquid. Between
  // the two nothing is changed.
  if (s.ptfrnl <= 0.0) {
    for (int i : {5, 6, 7}) lv.v[i] = std::max(lv.v[i], 1.01 * lv.v[4]);
    for (int i : {9, 10, 11}) lv.v[i] = std::max(lv.v[i], 1.01 * lv.v[8]);
  } else if (s.ptfrnl >= 1.0) {
    lv.v[4] = std::min(lv.v[4], 0.99 * lv.v[5]);
    lv.v[8] = std::min(lv.v[8], 0.99 * lv.v[9]);
  }
}

// Later tests override earlier ones: the liquid fraction decides first, a dense phase can then
// make the segment single phase, and a forcing switch or option can finally make it multiphase.
void SINGLE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, bool& blend, double& frnl) {
  const double vt = z.seg.vsl + z.seg.vsg;
  // Without flow the phase split of the stream itself decides.
  frnl = vt > 0.0 ? z.seg.vsl / vt : s.ptfrnl;
  const double f = band_factor(z);
  const double xlfmin = z.opt.xlfmin, xlfmax = z.opt.xlfmax;
  blend = false;
  // With xlfmin 0.01, xlfmax 0.99 and f 0.5, the segment is gas below 0.005 and liquid above
  // 0.995. From 0.005 to 0.01 and from 0.99 to 0.995 it is multiphase with blending, and in
  // between multiphase without.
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
      // Starting from zero means that a call which leaves p alone cannot trigger the dense phase,
      // since the test below requires a positive value.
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
      // +S forces unconditionally. The other options look at the stream's own liquid fraction, not
      // at frnl from the velocities: +G acts below xlfmin, +L above xlfmax, and +OW or +WO above
      // xlfmax when the water cut lies between 0.01 and 99.99, so that both liquids are present.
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
      // Blending would pull the result back toward the single-phase one, so a forced segment goes
      // without it.
      blend = false;
    }
  }
}

// A blank title prints the full state, any other title a short line with the gradients. The total
// comes from the caller and may differ from the sum of the printed parts: the limit steps pass the
// total from before the clamp.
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

namespace flow_step {

FlowRoute flow_route(std::string_view source, std::string_view loss_code,
                     double angle_deg) noexcept {
  if (text_is(source, "TULSA")) return FlowRoute::tulsa;
  if (!text_is(source, "ZWK")) return FlowRoute::unknown_source;
  // Under source ZWK, ANSARI at 10 degrees or in downward flow runs as no-slip, and from 15
  // degrees up it goes to the Tulsa library. Source TULSA was returned above, so there the angle
  // plays no part.
  if (text_is(loss_code, "ANSARI"))
    return angle_deg < 15.0 ? FlowRoute::builtin_noslip : FlowRoute::tulsa;
  if (text_is(loss_code, "XIAO") || text_is(loss_code, "ZHANG")) return FlowRoute::tulsa;
  return FlowRoute::builtin;
}

bool emulsion_shown(double mu_l, double mu_o, double mu_w) noexcept {
  // The margin of one percent keeps rounding from passing as an emulsion. With oil at 10 and water
  // at 1, a liquid viscosity of 10.05 does not count (9.95), but 12 does (11.88).
  return 0.99 * mu_l > std::max(mu_o, mu_w);
}

EmulsionTreatment emulsion_treatment(std::string_view word) noexcept {
  if (text_is(word, "EMULSION")) return EmulsionTreatment::emulsion;
  if (text_is(word, "3PHASE")) return EmulsionTreatment::three_phase;
  if (text_is(word, "HYBRID")) return EmulsionTreatment::hybrid;
  return EmulsionTreatment::illegal;
}

BlendSide blend_side(double frnl, double xlfmin, double xlfmax) noexcept {
  // The comparisons are strict while SINGLE includes the end points in its blend range; a fraction
  // exactly on a limit gives none and leaves the multiphase result whole.
  if (frnl < xlfmin) return BlendSide::toward_gas;
  if (frnl > xlfmax) return BlendSide::toward_liquid;
  return BlendSide::none;
}

// Weight of the multiphase result: 0 at the gas limit f * xlfmin, 1 at xlfmin. With xlfmin 0.01, f
// 0.5 and frnl 0.0075 it is 0.0025 / 0.005 = 0.5. When blending is on, frnl lies between the two
// limits, so the divisor is positive.
double gas_blend_weight(double frnl, double f, double xlfmin) noexcept {
  const double gl = f * xlfmin;
  return (frnl - gl) / (xlfmin - gl);
}

// Weight of the reference, the opposite sense to the gas side: 0 at xlfmax, 1 at the liquid limit.
// m is the width of the band; with xlfmax 0.99 and f 0.5 it is 0.005, and frnl 0.9925 gives 0.5.
double liquid_blend_weight(double frnl, double f, double xlfmax) noexcept {
  const double m = 1.0 - (1.0 - xlfmax) * f - xlfmax;
  return (frnl - xlfmax) / m;
}

double blended_from_reference(double value, double ref, double w) noexcept {
  return ref + w * (value - ref);
}

double blended_toward_reference(double value, double ref, double w) noexcept {
  return value + w * (ref - value);
}

// A negative friction gets the reference 0. The friction band then shrinks to zero, and the limit
// step moves the negative part into the elevation gradient unless its switch prevents that.
double own_friction_reference(double dpfg) noexcept { return std::max(dpfg, 0.0); }

double slip_elevation_gradient(double hl, double rho_l, double rho_g, double sin_theta) noexcept {
  // The division turns lb/ft2 per foot into psi/ft. Holdup 0.5 with densities 50 and 2 gives 26
  // lb/ft3, about 0.18 psi/ft in a vertical pipe.
  return (hl * rho_l + (1.0 - hl) * rho_g) * sin_theta / kIn2PerFt2;
}

double limited_friction(double dpfg, double ref_f, const GradientLimits& lim) noexcept {
  // With limits 0.5 and 2 and a reference of 0.1 the band is 0.05 to 0.2, so 0.3 becomes 0.2.
  return std::min(lim.friction_upper * ref_f, std::max(lim.friction_lower * ref_f, dpfg));
}

double limited_elevation(double dpeg, double ref_e, const GradientLimits& lim) noexcept {
  // In downward flow the reference is negative and the band turns over: for -0.4 with limits 0.5
  // and 2 it runs from -0.8 to -0.2, hence the exchanged min and max. A zero reference would leave
  // a band of no width, so the value passes unchanged.
  if (ref_e > 0.0)
    return std::min(lim.elevation_upper * ref_e, std::max(lim.elevation_lower * ref_e, dpeg));
  if (ref_e < 0.0)
    return std::max(lim.elevation_upper * ref_e, std::min(dpeg, lim.elevation_lower * ref_e));
  return dpeg;
}

double kept_total_rest(double total, double clamped, double dpag) noexcept {
  return total - clamped - dpag;
}

bool elevation_weight_set(double w) noexcept { return w > kUnset; }

double weighted_elevation(double dpeg, double ref_e, double w) noexcept {
  // A weight of 1 keeps the result and 0 takes the reference. The weight is not bounded here, so
  // 1.5 goes beyond the result.
  return w * dpeg + (1.0 - w) * ref_e;
}

}  // namespace flow_step

namespace {

using namespace flow_step;

// What one call of the flow step carries from step to step: the bounded
// inputs, the debug switch, the single-phase decision's blend flag and
// no-slip liquid fraction, and the total gradient the debug lines show.
struct FlowCall {
  LIMITED_VALUES lv;
  bool dump = false;
  bool blend = false;
  double frnl = 0.0;
  double total = 0.0;
};

// The start of every call: the reference flag, the unset regime, the
// twiddle, the slug-tracking results and the bounded inputs.
void flow_start(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, FlowCall& c) {
  auto& g = z.seg;
  // The switch can turn the reference on but does not turn it off again; the option stays set in
  // the context.
  if (pipe_switch(PipeSwitch::kSinglePhaseReference)) z.opt.sp_reference = PIPE_TRUE;
  z.corr.regime = -1;
  assign(g.floreg, "!! unset !!");
  g.ref_current = PIPE_FALSE;
  // Runs before the bounded values are taken, so that changes it makes to the context reach them.
  if (twiddle_on()) TWIDDLE(&z);
  ZWKSLART_INIT_RA(z);
  CALC_LIMITED_VALUES(z, s, c.lv);
  c.dump = pipe_switch(PipeSwitch::kFlowDump);
}

// Single or multiphase: decided over the first ten iterations; later ones
// keep the previous decision and do not blend.
void flow_phase_decision(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, FlowCall& c) {
  auto& g = z.seg;
  c.blend = false;
  c.frnl = 0.0;
  // After the tenth iteration a segment near a limit can no longer change sides through SINGLE,
  // which lets the outer iteration settle.
  if (g.iteration <= 10) SINGLE(z, s, c.blend, c.frnl);
  // Without flow there is no flow pattern: the column stands, whatever its
  // phases, and the single-phase step gives its hydrostatic gradient.
  if (!(g.vsl + g.vsg > 0.0)) g.multiphase = PIPE_FALSE;
}

// The single-phase gradient and its method names; the result is its own
// reference.
int32_t flow_single_phase(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, FlowCall& c) {
  auto& g = z.seg;
  const int32_t ierr = DPSNGLI(z, s, g_flow.sp_name);
  if (ierr == 0) {
    // The reference equals the result, so the later limits have something to compare with and the
    // elevation weight changes nothing.
    g.ref_grad[1] = g.dpfg;
    g.ref_grad[2] = g.dpeg;
    g.ref_current = PIPE_TRUE;
    assign(g_flow.none_1, "NONE");
    assign(g_flow.none_2, "NONE");
    c.total = g.dpfg + g.dpag + g.dpeg;
    if (c.dump) FLOW_DUMP(z, s, c.lv, c.total, " ");
    if (pipe_switch(PipeSwitch::kMethodNamesInResults)) {
      const bool vertical = text_is(zwk::ftext::view(z.corr.orientation), "VERTICAL");
      store_method_names(z, vertical, "NONE", "NONE", std::string_view(g_flow.sp_name, 80));
    }
  }
  return ierr;
}

// The multiphase dispatch with the emulsion treatment the liquid viscosity
// asks for.
int32_t flow_dispatch_emulsion(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, LIMITED_VALUES& lv) {
  int32_t ierr = 0;
  if (!emulsion_shown(lv.mu_l(), lv.mu_o(), lv.mu_w())) {
    dispatch(z, s, lv, ierr);
    return ierr;
  }
  switch (emulsion_treatment(emulsion_option(z))) {
    case EmulsionTreatment::emulsion:
      // Oil and water both take the liquid viscosity, so a method that treats the two liquids
      // apart still works with the emulsion value.
      lv.v[10] = lv.v[9];
      lv.v[11] = lv.v[9];
      dispatch(z, s, lv, ierr);
      break;
    case EmulsionTreatment::three_phase:
      dispatch(z, s, lv, ierr);
      break;
    case EmulsionTreatment::hybrid:
      // The flags must be cleared first, or values left from an earlier call could start the
      // second run. The first run uses separate oil and water viscosities; if it succeeds and
      // leaves both flags set, a second run with the emulsion viscosity replaces its results.
      z.seg.plugin_flag_1 = PIPE_FALSE;
      z.seg.plugin_flag_2 = PIPE_FALSE;
      dispatch(z, s, lv, ierr);
      if (ierr == 0 && (z.seg.plugin_flag_1 & 1) && (z.seg.plugin_flag_2 & 1)) {
        lv.v[10] = lv.v[9];
        lv.v[11] = lv.v[9];
        dispatch(z, s, lv, ierr);
      }
      break;
    case EmulsionTreatment::illegal:
      zwk::BOMBOUT("illegal value for emulsion_3phase_option.");
  }
  return ierr;
}

// Near the single-phase limits the multiphase result moves linearly toward
// the single-phase reference.
void flow_blend(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const FlowCall& c) {
  // Friction and elevation alone are mixed; holdup and acceleration stay those of the multiphase
  // method. At the outer edge of either band the two gradients equal the references, so they meet
  // the single-phase result without a jump.
  auto& g = z.seg;
  const double ref_f = g.ref_grad[1], ref_e = g.ref_grad[2];
  const double f = band_factor(z);
  switch (blend_side(c.frnl, z.opt.xlfmin, z.opt.xlfmax)) {
    case BlendSide::toward_gas: {
      const double w = gas_blend_weight(c.frnl, f, z.opt.xlfmin);
      g.dpfg = blended_from_reference(g.dpfg, ref_f, w);
      g.dpeg = blended_from_reference(g.dpeg, ref_e, w);
      if (c.dump) FLOW_DUMP(z, s, c.lv, c.total, "frnl < xlfmin");
      break;
    }
    case BlendSide::toward_liquid: {
      const double w = liquid_blend_weight(c.frnl, f, z.opt.xlfmax);
      g.dpfg = blended_toward_reference(g.dpfg, ref_f, w);
      g.dpeg = blended_toward_reference(g.dpeg, ref_e, w);
      if (c.dump) FLOW_DUMP(z, s, c.lv, c.total, "frnl > z%xlfmax");
      break;
    }
    case BlendSide::none:
      break;
  }
}

// The multiphase gradient: the single-phase reference where one is asked
// for or blending needs it, the dispatch, the blending and, without a
// single-phase reference, the references from the result itself.
int32_t flow_multiphase(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, FlowCall& c) {
  auto& g = z.seg;
  const bool sp_ref = (z.opt.sp_reference & 1) != 0;
  int32_t ierr = 0;
  if (sp_ref || c.blend) {
    // A local name leaves g_flow.sp_name to the segments that are really single phase.
    char name[80];
    ierr = DPSNGLI(z, s, name);
    if (ierr == 0) {
      // The references must be saved here because the dispatch below writes its own results into
      // the same dpfg and dpeg.
      g.ref_grad[1] = g.dpfg;
      g.ref_grad[2] = g.dpeg;
      g.ref_current = PIPE_TRUE;
    }
  }
  if (ierr == 0) ierr = flow_dispatch_emulsion(z, s, c.lv);
  if (ierr == 0) {
    c.total = g.dpfg + g.dpag + g.dpeg;
    if (c.dump) FLOW_DUMP(z, s, c.lv, c.total, " ");
    if (c.blend && !pipe_switch(PipeSwitch::kNoBlending)) flow_blend(z, s, c);
    // A blended segment keeps the single-phase references. Otherwise the result becomes its own
    // reference, and ref_current stays false to show that no single-phase calculation stands
    // behind it.
    if (!sp_ref && !c.blend) {
      g.ref_grad[2] = g.dpeg;
      g.ref_grad[1] = own_friction_reference(g.dpfg);
    }
  }
  return ierr;
}

// The two elevation terms of the results: slip density and stream density.
void flow_elevation_terms(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s) {
  auto& g = z.seg;
  const double sin_t = std::sin(g.arad);
  // Needs the final holdup, so it runs after the method. Places 3 and 0 are separate from the
  // references in 1 and 2, which the limits still need.
  g.ref_grad[3] = slip_elevation_gradient(g.hl, s.liquid_density, s.gas_density, sin_t);
  g.ref_grad[0] = s.stream_density * sin_t / kIn2PerFt2;
}

// The friction and elevation parts held in their bands around the
// references; a clamped part hands its difference to the other one unless
// its switch keeps the other as it is.
void flow_limit_gradients(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const FlowCall& c) {
  auto& g = z.seg;
  const double ref_f = g.ref_grad[1], ref_e = g.ref_grad[2];
  const double* l = z.opt.gradient_limits;
  const GradientLimits lim{l[0], l[1], l[2], l[3]};
  // Friction is limited first. With friction 0.3, elevation 0.1, no acceleration and a friction
  // ceiling of 0.2, friction becomes 0.2 and elevation 0.2, which keeps the total at 0.4. The
  // elevation test below then sees the raised value.
  const double cf = limited_friction(g.dpfg, ref_f, lim);
  if (cf != g.dpfg) {
    const double t = g.dpfg + g.dpeg + g.dpag;
    g.dpfg = cf;
    if (!pipe_switch(PipeSwitch::kFrictionLimitKeepsElevation))
      g.dpeg = kept_total_rest(t, cf, g.dpag);
    if (c.dump) FLOW_DUMP(z, s, c.lv, t, "dpfg limited");
  }
  const double ce = limited_elevation(g.dpeg, ref_e, lim);
  if (ce != g.dpeg) {
    const double t = g.dpeg + g.dpfg + g.dpag;
    g.dpeg = ce;
    if (!pipe_switch(PipeSwitch::kElevationLimitKeepsFriction))
      g.dpfg = kept_total_rest(t, ce, g.dpag);
    // Friction may have left its band by taking up the elevation difference, so it is limited once
    // more, and here the total can change. Continuing the numbers above with an elevation ceiling
    // of 0.16, friction would rise to 0.24, returns to 0.2, and the total ends at 0.36.
    g.dpfg = limited_friction(g.dpfg, ref_f, lim);
    if (c.dump) FLOW_DUMP(z, s, c.lv, t, "dpeg limited");
  }
}

// The section's elevation weight between the result and its reference.
void flow_weight_elevation(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const FlowCall& c) {
  auto& g = z.seg;
  const double w = z.corr.elevation_weight;
  if (elevation_weight_set(w)) {
    // Runs after the limits, so the weighted value is not held in the elevation band again, and
    // friction does not take up the difference.
    g.dpeg = weighted_elevation(g.dpeg, g.ref_grad[2], w);
    if (c.dump) FLOW_DUMP(z, s, c.lv, g.dpfg + g.dpeg + g.dpag, "flippered");
  }
}

}  // namespace

void FLOW(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, int32_t& ierr) {
  ierr = 0;
  FlowCall c;
  flow_start(z, s, c);
  flow_phase_decision(z, s, c);
  // Logical fields are tested by their lowest bit, here as elsewhere in the file.
  ierr = (z.seg.multiphase & 1) ? flow_multiphase(z, s, c) : flow_single_phase(z, s, c);
  if (ierr != 0) return;
  flow_elevation_terms(z, s);
  if (!pipe_switch(PipeSwitch::kNoGradientLimits)) flow_limit_gradients(z, s, c);
  flow_weight_elevation(z, s, c);
  // Comes last so that it covers the limits and the weight as well. The values stay in z.seg, and
  // the caller has to go by ierr.
  if (!finite_result(z)) {
    report_texts(msg::kResultNotANumber, "FLOW", "holdup or pressure gradient");
    ierr = kStatusInputError;
  }
}

}  // namespace pipe_eng
