#include "engines/components/pipe/correlations/tulsa.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/methods_view.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/text_lengths.h"
#include "platform/kvo/kvo.h"
#include "platform/wexla/wexla.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;

bool prefix(std::string_view code, std::string_view p) noexcept {
  return code.size() >= p.size() && code.compare(0, p.size(), p) == 0;
}

// One row of the regime translation: the code, whether it matches as a
// two-letter prefix, the texts and numbers of k = 1.. and the text outside.
struct RegimeRow {
  const char* code;
  bool is_prefix;
  const char* unconverged;  // text replacing a regime text when not converged
  const char* out_of_range;
  struct Entry {
    const char* text;
    int32_t number;
  } entries[8];
};

constexpr RegimeRow kRegimeRows[] = {
    {"ORK", false, "ORK UNCONVERGED!", "ORK ERROR",
     {{"ORK LIQUID", 18}, {"ORK GAS", 19}, {"ORK BUBBLE", 4}, {"ORK SLUG", 3}, {"ORK MIST", 17},
      {"ORK TRANSITION", 6}}},
    {"DR", true, "DR UNCONVERGED!", "DR ERROR",
     {{"DR LIQUID", 18}, {"DR GAS", 19}, {"DR BUBBLE", 4}, {"DR SLUG", 3}, {"DR MIST", 17},
      {"DR TRANSITION", 6}}},
    {"GA", false, nullptr, "GA ERROR",
     {{"GA LIQUID", 18}, {"GA GAS", 19}, {"GA BUBBLE", 4}, {"GA SLUG", 3}, {"GA MIST", 17},
      {"GA TRANSITION", 6}}},
    {"BB", true, nullptr, "BB ERROR",
     {{"BB LIQUID", 18}, {"BB GAS", 19}, {"BB DISTRIBUTED", 8}, {"BB INTERMITTENT", 7},
      {"BB SEGREGATED", 5}, {"BB TRANSITION", 6}}},
    {"DUKLER", false, nullptr, "DUKLER ERROR",
     {{"DUKLER LIQUID", 18}, {"DUKLER GAS", 19}, {"DUKLER 2-PHASE", 22}}},
    {"HB", true, nullptr, "HB ERROR",
     {{"HB LIQUID", 18}, {"HB GAS", 19}, {"HB BUBBLE", 4}, {"HB SLUG", 3}}},
    {"MB", false, "MB UNCONVERGED!", "MB ERROR",
     {{"MB LIQUID", 18}, {"MB GAS", 19}, {"MB BUBBLE", 4}, {"MB SLUG", 3}, {"MB MIST", 17},
      {"MB STRATIFIED", 1}}},
    {"POTCAR", false, nullptr, "POTCAR ERROR",
     {{"POTCAR LIQUID", 18}, {"POTCAR GAS", 19}, {"POTCAR 2-PHASE", 22}}},
    {"BAXTHO", false, nullptr, "BAXTHO ERROR",
     {{"BAXTHO LIQUID", 18}, {"BAXTHO GAS", 19}, {"BAXTHO 2-PHASE", 22}}},
    {"FANBR", false, nullptr, "FANBR ERROR",
     {{"FANBR LIQUID", 18}, {"FANBR GAS", 19}, {"FANBR 2-PHASE", 22}}},
    {"ANSARI", false, nullptr, "ANSARI ERROR",
     {{"ANSARI ERROR", -1}, {"ANSARI LIQUID", 18}, {"ANSARI GAS", 19}, {"ANSARI BUBBLY", 4},
      {"ANSARI SLUG", 3}, {"ANSARI DISP BUB", 15}, {"ANSARI ANNULAR", 2}}},
    {"XIAO", false, nullptr, "XIAO ERROR",
     {{"XIAO NOT AVAIL", -1}, {"XIAO LIQUID", 18}, {"XIAO GAS", 19}, {"XIAO STRATSMOOTH", 9},
      {"XIAO STRAT WAVY", 10}, {"XIAO ANNULAR", 2}, {"XIAO INTERMITT", 7}, {"XIAO DISP BUB", 15}}},
};

struct ZhangRow {
  const char* word;
  const char* text;
  int32_t number;
};
constexpr ZhangRow kZhangRows[] = {
    {"N-A", "ZHANG not avail", -1},    {"LIQ", "ZHANG liquid", 18},
    {"GAS", "ZHANG gas", 19},          {"STR", "ZHANG stratified", 1},
    {"ANN", "ZHANG annular", 2},       {"D-B", "ZHANG dispersed bubble", 15},
    {"BUB", "ZHANG bubbly", 35},       {"INT", "ZHANG intermittent", 7},
};

bool row_matches(const RegimeRow& r, std::string_view code) noexcept {
  return r.is_prefix ? prefix(code, r.code) : field_is(code, r.code);
}

struct NameRow {
  const char* code;
  bool is_prefix;
  const char* name;
};
// Tested in this order; "HBR" is tested before the other "HB" codes.
constexpr NameRow kNameRows[] = {
    {"ORK", false, "Orkiszewski"},       {"DR", true, "Duns & Ros"},
    {"GA", false, "Aziz Govier & Fogarasi"}, {"BB", true, "Beggs and Brill"},
    {"DUKLER", false, "Dukler"},         {"HBR", false, "Hagedorn & Brown Revised"},
    {"HB", true, "Hagedorn & Brown"},    {"MB", false, "Mukherjee & Brill"},
    {"POTCAR", false, "PotCar"},         {"BAXTHO", false, "BaxTho"},
    {"FANBR", false, "FanBr"},           {"ANSARI", false, "Ansari"},
    {"XIAO", false, "Xiao"},             {"ZHANG", false, "Zhang"},
};

// Module state of the wrapper: the upper-cased option text, the method
// names of the last call and the library's work area.
struct TulsaState {
  char options[100];
  char names[3][40];
  unsigned char work33[40];
  TulsaState() noexcept {
    std::memset(options, ' ', sizeof options);
    std::memset(names, ' ', sizeof names);
    std::memset(work33, 0, sizeof work33);
  }
};
TulsaState g_tulsa;

// The option text of the correlation set in use (the context's copy without
// a reference).
std::string_view set_options(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (const CORRELATION_SET* c = z.ref.corr_set)
    return std::string_view(c->option_string, sizeof c->option_string);
  return zwk::ftext::view(z.corr.options);
}

void warn(std::string_view text) {
  II_WARN_NMB(text.data(), " ", " ", static_cast<int64_t>(text.size()), 1, 1);
}

}  // namespace

TulsaFlags tulsa_flags(std::string_view code, std::string_view opt) noexcept {
  TulsaFlags f;
  if (field_is(code, "ORK")) {
    if (field_is(opt, "-TRIGGIA")) f.triggia = 0;
  } else if (field_is(code, "GA")) {
    if (field_is(opt, "NOSLUG") || field_is(opt, "-SLUG")) f.slug = PIPE_FALSE;
  } else if (field_is(code, "BBO")) {
    f.palmer = (field_is(opt, "PALMER") || field_is(opt, "+PALMER")) ? 1 : 0;
    f.zero_roughness = true;
  } else if (prefix(code, "BB")) {
    if (field_is(opt, "-PALMER")) f.palmer = 0;
  } else if (field_is(code, "DUKLER")) {
    if (field_is(opt, "-EATON")) f.eaton = 0;
  } else if (field_is(code, "HBO")) {
    f.revised_hb = 0;
    f.griffith = (field_is(opt, "GRIFFITH") || field_is(opt, "+GRIFFITH")) ? 1 : 0;
  } else if (prefix(code, "HB")) {
    f.revised_hb = 1;
    f.griffith = field_is(opt, "-GRIFFITH") ? 0 : 1;
  }
  return f;
}

TulsaRegime tulsa_regime(std::string_view code, int32_t k, bool not_converged,
                         std::string_view zhang_word) noexcept {
  for (const RegimeRow& r : kRegimeRows) {
    if (!row_matches(r, code)) continue;
    int n = 0;
    while (n < 8 && r.entries[n].text) ++n;
    if (k < 1 || k > n) return {true, r.out_of_range, -1};
    const auto& e = r.entries[k - 1];
    return {true, (not_converged && r.unconverged) ? r.unconverged : e.text, e.number};
  }
  if (field_is(code, "ZHANG")) {
    for (const ZhangRow& r : kZhangRows)
      if (field_is(zhang_word, r.word)) return {true, r.text, r.number};
    return {true, "ZHANG error", -1};
  }
  return {};
}

std::string_view tulsa_method_name(std::string_view code) noexcept {
  for (const NameRow& r : kNameRows)
    if (r.is_prefix ? prefix(code, r.code) : field_is(code, r.code)) return r.name;
  return {};
}

void TULSA_PIPE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
                int32_t& ierr) {
  PIPE_TRACE("tulsa_pipe");
  auto& g = z.seg;
  const std::string_view code = zwk::ftext::view(z.corr.loss_code);

  // Step 1: diameter, dimensionless numbers, water fraction, roughness.
  const double D = pipe_switch(PipeSwitch::kTulsaAltDiameter) ? g.alt_diameter : g.ehdft;
  const double sigma = s.ptstnl, rho_l = s.liquid_density, mu_l = s.liquid_viscosity;
  double ngv = 0.0, nlv = 0.0, nd = 0.0, nl = 0.0;
  if (sigma > 0.0 && rho_l > 0.0) {
    const double q = std::pow(rho_l / sigma, 0.25);
    ngv = 1.938 * lv.vsg() * q;
    nlv = 1.938 * lv.vsl() * q;
    nd = 120.872 * D * std::sqrt(rho_l / sigma);
    nl = 0.15726 * mu_l * std::pow(1.0 / (rho_l * sigma * sigma * sigma), 0.25);
  }
  const double water_fraction = s.water_cut / 100.0;
  std::memcpy(g_tulsa.options, set_options(z).data(), sizeof g_tulsa.options);
  zwk::LTOU(g_tulsa.options);
  const TulsaFlags f = tulsa_flags(code, zwk::ftext::view(g_tulsa.options));
  const double rel_rough = f.zero_roughness ? 0.0 : z.conduit.ruff / (12.0 * D);
  g.hl = 0.0;
  int32_t regime_index = -1, not_converged = -1;

  // Step 3: the mixture velocity, with a floor for "XIAO".
  double vm = g.vm;
  if (field_is(code, "XIAO") && !pipe_switch(PipeSwitch::kXiaoNoMinimumVelocity))
    vm = std::max(vm, supp(Supp::kXiaoMinimumVelocityAndWaterDensityCap));

  // Step 4: caps of the velocity numbers.
  if (!field_is(code, "ZHANG")) {
    if (nlv > 100.0) {
      const double cap = 100.0;
      EMAN_DATA_D3(&s.liquid_rate, &nlv, &cap);
      TORV_ERR_NB(&msg::kLiquidNumberCapped);
      nlv = cap;
    }
    if (ngv > 1000.0) {
      const double cap = 1000.0;
      EMAN_DATA_D3(&s.gas_rate_std, &ngv, &cap);
      TORV_ERR_NB(&msg::kGasNumberCapped);
      ngv = cap;
    }
  }

  // Step 5: one call. The gradients and the holdup come back into locals so
  // that a failed call leaves nothing of its own in the context.
  double dpag = 0.0, dpeg = 0.0, dpfg = 0.0, hl = 0.0, work6 = 0.0;
  int32_t work14 = 0, status = 0;
  double angle = g.angle_deg;
  double rho_g = s.gas_density, mu_g = s.gas_viscosity, frnl = s.ptfrnl;
  double p = lv.pave(), value768 = s.tulsa_value;
  char loss[8];
  std::memcpy(loss, z.corr.loss_code, 8);
  char zhang[4] = {' ', ' ', ' ', ' '};
  double d_in = D, rr = rel_rough, wf = water_fraction, sg = sigma, rl = rho_l, ml = mu_l;
  TULSAI(&dpag, &angle, &d_in, &rho_g, &rl, &work6, &rr, &dpeg, &dpfg, &wf, &mu_g, &hl, &frnl,
         &work14, &not_converged, &f.palmer, &regime_index, &f.triggia, &f.eaton, &f.revised_hb,
         &f.griffith, &p, &value768, &sg, &ml, &vm, &nd, &ngv, &nl, &nlv, loss, &f.slug,
         g_tulsa.work33, &status, zhang, 8, 4);

  // Step 6: errors.
  if (status > 0) {
    warn("Tulsa code returned errors - check TULSA.ERR");
    g.dpag = g.dpeg = g.dpfg = kUnset;
    ierr = 1;
    return;
  }
  g.dpag = dpag;
  g.dpeg = dpeg;
  g.dpfg = dpfg;
  g.hl = hl;
  // Step 7: warnings, reported for "ZHANG" only.
  if (status < 0 && field_is(code, "ZHANG"))
    warn("Tulsa code returned warnings - check TULSA.ERR");
  // Step 8: the holdup clamp.
  if (!pipe_switch(PipeSwitch::kTulsaHoldupNotClamped)) g.hl = std::clamp(g.hl, 0.0, 1.0);

  // Step 9: regime text and number.
  z.corr.regime = -1;
  const TulsaRegime r = tulsa_regime(code, regime_index, not_converged != 0,
                                     std::string_view(zhang, 4));
  if (r.matched) {
    assign(g.floreg, r.text);
    z.corr.regime = r.number;
  }

  // Step 10: method names.
  const std::string_view name = tulsa_method_name(code);
  if (!name.empty())
    for (auto& t : g_tulsa.names) assign(t, name);
  const bool vertical = field_is(zwk::ftext::view(z.corr.orientation), "VERTICAL");
  store_method_names(z, vertical, std::string_view(g_tulsa.names[0], 40),
                     std::string_view(g_tulsa.names[1], 40), std::string_view(g_tulsa.names[2], 40));

  // Step 11: the slip-weighted Reynolds number.
  const double rho_s = s.liquid_density * g.hl + s.gas_density * (1.0 - g.hl);
  const double mu_s = s.liquid_viscosity * g.hl + s.gas_viscosity * (1.0 - g.hl);
  if (mu_s > 0.0) g.reynolds = kReynoldsFactor * rho_s * (g.vsl + g.vsg) * D / mu_s;
}

}  // namespace pipe_eng
