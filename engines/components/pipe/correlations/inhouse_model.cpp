// The in-house mechanistic model: two-pass stratified holdup, the Duns and
// Ros film roughness and the gas-core gradient over the film.
#include "engines/components/pipe/correlations/inhouse_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/dukler_eaton.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/correlations/oliemans.h"
#include "engines/components/pipe/correlations/taitel_dukler.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

bool key_is(const PIPE_MAIN_CONTEXT& z, std::string_view key) {
  return field_is(zwk::ftext::view(z.extra.key), key);
}

// Which variant a code names; anything else is a programming error.
bool is_zwk1(std::string_view code, const char* fatal_text) {
  if (field_is(code, "ZWK1")) return true;
  if (field_is(code, "ZWK2")) return false;
  zwk::BOMBOUT(fatal_text);
}

}  // namespace

int32_t bpshl_level(PIPE_MAIN_CONTEXT& z, bool zwk1, double X, double Y, double& h) {
  double F = 0.0;
  DecimalSearch d{};
  const int32_t st = stratified_level(z, X, Y, zwk1, 3, h, F, d);
  if (st != 0) return st;
  if (d.failed != 0) {
    // 51: name the stage of the decimal search that failed
    if (pipe_switch(PipeSwitch::kSlugGroupsDebug)) {
      static constexpr const char* kStage[4] = {
          "Sub bpshl - 0.9 test failed, fnmax, fnmin", "Sub bpshl - 1st Sub. IDIV>11 hmax, hmin",
          "Sub bpshl - 2nd Sub. IDIV>11 hmax, hmin", "Sub bpshl - 3rd Sub. IDIV>11 hmax, hmin"};
      zwk::fmt::FreeLine line;
      line << kStage[std::min(d.failed, 4) - 1];
      if (d.failed == 1) line << d.f_b << d.f_a;
      else line << d.b << d.a;
      unit_write(unit_nterm(), line.str());
    }
    td_out_of_range_note(d);
  }
  if (pipe_switch(PipeSwitch::kInhouseLevelDebug)) td_level_line(" bpshl : ", X, Y, h, F);
  return 0;
}

int32_t BPSHL(PIPE_MAIN_CONTEXT& z, std::string_view code, double D, double roughness, double theta,
              double rho_g, double rho_l, double vsg, const LIMITED_VALUES& lv, double mu_g,
              double mu_l, double& hl, std::span<char> /*text*/, int32_t& /*n*/) {
  const bool zwk1 = is_zwk1(code, " ZHLDUP illegal in routine BPSHL.");
  const double vsl = lv.vsl();
  if (const std::string_view fault = td_property_fault(D, rho_g, rho_l, mu_g, mu_l, vsg, vsl);
      !fault.empty() || !(vsg > 0.0)) {
    report_texts(msg::kInputOutOfRange, "BPSHL",
                 fault.empty() ? "gas superficial velocity" : fault);
    return kStatusInputError;
  }
  ContextStrat& st = z.strat;
  // Superficial gradients, first with the smooth-pipe factors of the map.
  double dps_l = td_superficial_gradient(rho_l, vsl, mu_l, D);
  double dps_g = td_superficial_gradient(rho_g, vsg, mu_g, D);
  double X = kUnset, Y = kUnset, fl = kUnset, fg = kUnset, re_l = kUnset, re_g = kUnset;
  double h_liquid = kUnset, h = 0.0;
  int passes = 0;
  const double c3 = correlation_constant(z, 3);
  for (int pass = 1; pass <= 2; ++pass) {
    passes = pass;
    X = std::sqrt(dps_l / dps_g);
    Y = std::max(zwk1 ? -5.0 : -3.8, (rho_l - rho_g) * kGravityRounded * std::sin(-theta) / dps_g);
    if (X < 0.001) {
      // Nearly dry gas: the level fit of a thin film, in one pass.
      hl = 1.24 * std::pow(X, 1.058);
      chord_into_layer(z, hl, D);
      h_liquid = st.h_liquid;
      break;
    }
    const int32_t status = bpshl_level(z, zwk1, X, Y, h);
    if (status != 0) return status;
    h_liquid = h * D;
    st.h_liquid = h_liquid;
    const double delta = 2.0 * std::acos(1.0 - 2.0 * h);
    hl = c3 * (delta - std::sin(delta)) / 6.283185;
    if (pass == 2) break;
    // Friction of the film and the gas zone at the first-pass level; the
    // layer perimeters are those of this pass.
    const double e = roughness / (12.0 * D);
    st.sl = delta * D / 2.0;
    const double al = (delta - std::sin(delta)) * D * D / 8.0;
    st.sg = kPi * D - st.sl;
    st.si = D * std::sin(delta / 2.0);
    st.layer_set = PIPE_TRUE;
    re_l = kReynoldsFactor * (vsl / hl) * (4.0 * al / st.sl) * rho_l / mu_l;
    // supp(77): the film factor's method; 0 means 3, or 1 under switch 39
    int32_t method = static_cast<int32_t>(supp(Supp::kInhouseFilmMoodyMethod));
    if (method == 0) method = pipe_switch(PipeSwitch::kInhouseFilmMoodyMethod1) ? 1 : 3;
    MOODY4(z, method, re_l, e, fl);
    re_g = kReynoldsFactor * (vsg / (1.0 - hl)) * (4.0 * (kPi * D * D / 4.0 - al) / (st.sg + st.si)) *
           rho_g / mu_g;
    MOODY(z, re_g, e, fg);
    dps_l = fl * rho_l * vsl * vsl / (2.0 * D);
    dps_g = fg * rho_g * vsg * vsg / (2.0 * D);
  }
  if (key_is(z, "ZWK-5")) {
    const double v[11] = {static_cast<double>(passes), dps_l, dps_g, fl, fg, hl, h_liquid, X, Y,
                          re_g, re_l};
    std::copy(std::begin(v), std::end(v), z.extra.values);
  }
  return 0;
}

void DRRUF(PIPE_MAIN_CONTEXT& z, std::string_view code, double vsg, const LIMITED_VALUES& lv,
           double hl, double D, double roughness, double rho_g, double rho_l, double v_core,
           double sigma, double mu_l, double& k1, double& k2) {
  const bool zwk1 = is_zwk1(code, " ZPLOSS illegal in routine DRRUF.");
  const double vl = lv.vsl() / hl, vg = vsg / (1.0 - hl);
  double c = 1.0, ex = 2.0, v = std::fabs(vg - vl);
  if (zwk1) {
    c = correlation_constant(z, 2);
    ex = correlation_constant(z, 4);
    v = v_core;
  } else if (pipe_switch(PipeSwitch::kInhouseMilderFilmLaw)) {
    c = 0.14;
    ex = 1.0;
  }
  // 347: no floor under the wall roughness
  const double wall =
      (pipe_switch(PipeSwitch::kInhouseNoRoughnessFloor) ? roughness : std::max(roughness, 1e-8)) /
      12.0;
  const double vp = std::pow(std::max(v, 1e-5), ex);
  double k = wall, k_new = wall, we = 0.0, nw = 0.0;
  int it = 0;
  bool converged = false;
  for (it = 1; it <= 20; ++it) {
    we = 454.0 * rho_g * v * v * k / sigma;
    const double mu = mu_l / kReynoldsFactor;
    nw = we * 454.0 * mu * mu / (rho_l * sigma * k);
    double kd = nw <= 0.005 ? c * 0.0749 * sigma / (vp * rho_g * D)
                            : c * 0.3713 * sigma * std::pow(nw, 0.302) / (vp * rho_g * D);
    kd = std::max(kd, wall / D);
    k_new = kd * D;
    if (std::fabs(k - k_new) / k_new <= 1e-4) {
      converged = true;
      break;
    }
    if (it < 20) k = k_new;
  }
  if (!converged) {
    it = 20;
    const int32_t u = unit_nterm();
    if (u > 0) {
      const std::string pad(10, ' ');
      unit_write(u, pad + "DUNS & ROS MIST FLOW ROUGHNESS CALC. FAILED" + " IN SUBROUTINE RUFDR");
      unit_write(u, pad + "PIDFT = " + zwk::fmt::F(D, 10, 3));
      unit_write(u, pad + "RUFF, RUFDR1, RUFDR2  =" + zwk::fmt::G(roughness, 10, 3) +
                        zwk::fmt::G(k, 10, 3) + zwk::fmt::G(k_new, 10, 3));
    }
  }
  k1 = k_new;
  k2 = k_new;
  // 30: name the routine on the terminal
  if (pipe_switch(PipeSwitch::kVerticalMethodDebug))
    unit_write(unit_nterm(), "Sub. drruf - fdflag=" + std::string(zwk::ftext::view(z.extra.key)));
  if (key_is(z, "ZWK-2")) {
    const double vals[10] = {c, ex, vl, vg, vg - vl, we, nw, 12.0 * k_new, static_cast<double>(it), 0.0};
    std::copy(std::begin(vals), std::end(vals), z.extra.values);
  }
}

void BPSDP(PIPE_MAIN_CONTEXT& z, std::string_view code, std::string_view /*text*/,
           double /*drag_factor*/, double theta, double /*P*/, double D, double roughness,
           double sigma, double rho_l, double rho_g, double vsg, const LIMITED_VALUES& lv,
           double mu_g, double mu_l, double& re, double hl, double& dpag, double& dpeg, double& dpfg,
           double& f) {
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  ContextStrat& st = z.strat;
  // The layer must be this holdup's: a holdup routine that leaves none (a
  // Beggs and Brill holdup, say) gets the layer of its holdup computed here.
  if (!(st.layer_set & 1)) chord_into_layer(z, std::clamp(hl, 0.0, 1.0), D);
  const GasCore c = gas_core(D, hl, lambda, rho_l, rho_g, vsl, vsg);
  re = kReynoldsFactor * c.v * c.d * c.rho / (mu_l * c.c + mu_g * (1.0 - c.c));
  double k = 0.0, k2 = 0.0;
  DRRUF(z, code, vsg, lv, hl, D, roughness, rho_g, rho_l, c.v, sigma, mu_l, k, k2);
  // The film roughness is at most a quarter of the film.
  k = std::min(k, std::max(st.h_liquid, 0.0) / 4.0);
  const double wet = st.si + st.sg;
  const double e_core = wet > 0.0 ? (k * st.si + roughness / 12.0 * st.sg) / (wet * c.d)
                                  : roughness / 12.0 / c.d;  // a full pipe has no layer
  const double fc = core_friction_factor(z, re, e_core);
  dpfg = fc * c.rho * c.v * c.v / (kPsiFromRhoV2 * c.d);
  dpeg = core_elevation_gradient(theta, hl, rho_l, rho_g);
  dpag = 0.0;
  f = core_reported_factor(z, fc, D, hl, lambda, vm, rho_l, rho_g, mu_l, mu_g, roughness / (12.0 * D));
  if (key_is(z, "ZWK-2")) z.extra.values[9] = 12.0 * e_core * c.d;
}

}  // namespace pipe_eng
