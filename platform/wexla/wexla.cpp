// Tulsa-library stand-in: one homogeneous no-slip model behind every
// pressure-loss code (see wexla.h for the model and its outputs).
#include "platform/wexla/wexla.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <string_view>

#include "platform/common/standin_support.h"
#include "platform/image_header.h"
#include "platform/wexla/testing.h"

namespace {

constexpr double kGc = 32.174;            // lbm ft / (lbf s^2)
constexpr double kReynoldsFactor = 1488;  // (lb/ft3)(ft/s)(ft)/cP to Reynolds number
constexpr double kLaminarLimit = 2000;
constexpr int kColebrookIterations = 50;

struct CodeIndices {
  const char* code;
  bool prefix;  // "DR", "BB", "HB" stand for every code they begin
  int32_t liquid, gas, two_phase;
};

// Tested in this order, as the engine tests them when it translates the index.
constexpr CodeIndices kCodes[] = {
    {"ORK", false, 1, 2, 3},    {"DR", true, 1, 2, 3},      {"GA", false, 1, 2, 3},
    {"BB", true, 1, 2, 3},      {"DUKLER", false, 1, 2, 3}, {"HB", true, 1, 2, 3},
    {"MB", false, 1, 2, 3},     {"POTCAR", false, 1, 2, 3}, {"BAXTHO", false, 1, 2, 3},
    {"FANBR", false, 1, 2, 3},  {"ANSARI", false, 2, 3, 6}, {"XIAO", false, 2, 3, 8},
    {"ZHANG", false, 1, 2, 3},
};

const CodeIndices* find_code(std::string_view code) noexcept {
  for (const CodeIndices& c : kCodes) {
    const std::string_view name(c.code);
    if (c.prefix ? code.substr(0, name.size()) == name : code == name) return &c;
  }
  return nullptr;
}

struct WexlaState {
  wexla_testing_script script{};
  wexla_testing_inputs last{};
  int64_t calls = 0;
};

WexlaState& state() {
  static WexlaState s;
  return s;
}

double val(const double* p) noexcept { return p ? *p : std::nan(""); }
int32_t ival(const int32_t* p) noexcept { return p ? *p : 0; }

// Darcy friction factor: 64/Re in laminar flow, else Colebrook's equation
// solved by fixed-point iteration on 1/sqrt(f) from the Swamee-Jain value.
double darcy_factor(double re, double rel_rough, bool& converged) noexcept {
  converged = true;
  if (re <= 0.0) return 0.0;
  if (re <= kLaminarLimit) return 64.0 / re;
  const double sj = std::log10(rel_rough / 3.7 + 5.74 / std::pow(re, 0.9));
  double x = 1.0 / std::sqrt(0.25 / (sj * sj));
  for (int i = 0; i < kColebrookIterations; ++i) {
    const double next = -2.0 * std::log10(rel_rough / 3.7 + 2.51 * x / re);
    if (std::abs(next - x) <= 1e-12 * std::abs(next)) return 1.0 / (next * next);
    x = next;
  }
  converged = false;
  return 1.0 / (x * x);
}

void write_word(char* word, int64_t len, std::string_view w) noexcept {
  if (word != nullptr && len > 0) standin::assign(word, static_cast<std::size_t>(len), w);
}

void refuse(const char* why, std::string_view code) noexcept {
  std::fprintf(stderr, "wexla: TULSAI: %s (pressure-loss code \"%.*s\")\n", why,
               static_cast<int>(code.size()), code.data());
  std::fflush(stderr);
}

const platform_image_header kImageHeader = {"wexla", 1, 0, "stand-in"};

}  // namespace

extern "C" {

void TULSAI(double* dpag, const double* angle_deg, const double* diameter, const double* rho_g,
            const double* rho_l, double* /*work6*/, const double* rel_roughness, double* dpeg,
            double* dpfg, const double* water_fraction, const double* mu_g, double* holdup,
            const double* no_slip_liquid, int32_t* /*work14*/, int32_t* not_converged,
            const int32_t* palmer, int32_t* regime_index, const int32_t* triggia,
            const int32_t* eaton, const int32_t* revised_hb, const int32_t* griffith,
            const double* pressure, const double* stream_value, const double* sigma,
            const double* mu_l, const double* v_mix, const double* n_d, const double* n_gv,
            const double* n_l, const double* n_lv, const char* loss_code,
            const int32_t* slug_flag, void* /*work33*/, int32_t* status, char* zhang_word,
            int64_t loss_code_len, int64_t zhang_word_len) {
  WexlaState& s = state();
  ++s.calls;
  const std::string_view code_field =
      (loss_code != nullptr && loss_code_len > 0)
          ? std::string_view(loss_code, static_cast<std::size_t>(loss_code_len))
          : std::string_view();
  const std::string_view code = standin::trimmed(code_field);

  wexla_testing_inputs& in = s.last;
  in = wexla_testing_inputs{};
  in.angle_deg = val(angle_deg);
  in.diameter = val(diameter);
  in.rho_g = val(rho_g);
  in.rho_l = val(rho_l);
  in.rel_roughness = val(rel_roughness);
  in.water_fraction = val(water_fraction);
  in.mu_g = val(mu_g);
  in.no_slip_liquid = val(no_slip_liquid);
  in.pressure = val(pressure);
  in.stream_value = val(stream_value);
  in.sigma = val(sigma);
  in.mu_l = val(mu_l);
  in.v_mix = val(v_mix);
  in.n_d = val(n_d);
  in.n_gv = val(n_gv);
  in.n_l = val(n_l);
  in.n_lv = val(n_lv);
  in.palmer = ival(palmer);
  in.triggia = ival(triggia);
  in.eaton = ival(eaton);
  in.revised_hb = ival(revised_hb);
  in.griffith = ival(griffith);
  in.slug_flag = ival(slug_flag);
  const std::size_t ncode = std::min<std::size_t>(code_field.size(), 8);
  std::memcpy(in.loss_code, code_field.data(), ncode);
  in.loss_code[ncode] = '\0';

  int32_t st = 0, index = -1, unconverged = 1;
  double hl = 0.0, fric = 0.0, elev = 0.0;
  std::string_view word = "N-A";

  const CodeIndices* ci = find_code(code);
  const double lam = in.no_slip_liquid, d = in.diameter, v = in.v_mix;
  bool finite = true;
  for (double x : {in.angle_deg, d, lam, v, in.rel_roughness}) finite = finite && std::isfinite(x);
  if (ci == nullptr) {
    st = WEXLA_BAD_CODE;
    refuse("unknown pressure-loss code", code);
  } else if (!finite || d <= 0.0 || lam < 0.0 || lam > 1.0 || in.rel_roughness < 0.0) {
    st = WEXLA_BAD_INPUT;
    refuse("diameter, no-slip liquid fraction, velocity, angle or roughness unusable", code);
  } else {
    const bool has_liquid = lam > 0.0, has_gas = lam < 1.0;
    const bool liquid_ok = !has_liquid || (std::isfinite(in.rho_l) && in.rho_l > 0.0 &&
                                           std::isfinite(in.mu_l) && in.mu_l > 0.0);
    const bool gas_ok = !has_gas || (std::isfinite(in.rho_g) && in.rho_g > 0.0 &&
                                     std::isfinite(in.mu_g) && in.mu_g > 0.0);
    if (!liquid_ok || !gas_ok) {
      st = WEXLA_BAD_INPUT;
      refuse("density or viscosity of a present phase not positive", code);
    } else {
      const double rho_m = (has_liquid ? in.rho_l * lam : 0.0) +
                           (has_gas ? in.rho_g * (1.0 - lam) : 0.0);
      const double mu_m = (has_liquid ? in.mu_l * lam : 0.0) +
                          (has_gas ? in.mu_g * (1.0 - lam) : 0.0);
      const double re = kReynoldsFactor * rho_m * std::abs(v) * d / mu_m;
      bool converged = true;
      const double f = darcy_factor(re, in.rel_roughness, converged);
      hl = lam;
      elev = rho_m * std::sin(in.angle_deg * std::numbers::pi / 180.0) / 144.0;
      fric = f * rho_m * v * std::abs(v) / (2.0 * kGc * d) / 144.0;
      unconverged = converged ? 0 : 1;
      if (lam >= 1.0) {
        index = ci->liquid;
        word = "LIQ";
      } else if (lam <= 0.0) {
        index = ci->gas;
        word = "GAS";
      } else {
        index = ci->two_phase;
        word = "D-B";
      }
      if (std::string_view(ci->code) != "ZHANG") word = "N-A";
    }
  }

  const wexla_testing_script& sc = s.script;
  if (sc.use_status) st = sc.status;
  if (sc.use_regime) index = sc.regime_index;
  if (sc.use_holdup) hl = sc.holdup;
  if (sc.use_not_converged) unconverged = sc.not_converged;
  if (sc.use_zhang_word) word = std::string_view(sc.zhang_word, 4);

  if (dpag) *dpag = 0.0;
  if (dpeg) *dpeg = elev;
  if (dpfg) *dpfg = fric;
  if (holdup) *holdup = hl;
  if (regime_index) *regime_index = index;
  if (not_converged) *not_converged = unconverged;
  if (status) *status = st;
  write_word(zhang_word, zhang_word_len, word);
}

void* wexla_GetImageHeader(void) { return const_cast<platform_image_header*>(&kImageHeader); }

void wexla_testing_set_script(const wexla_testing_script* script) {
  state().script = script ? *script : wexla_testing_script{};
}

const wexla_testing_inputs* wexla_testing_last_inputs(void) { return &state().last; }

int64_t wexla_testing_call_count(void) { return state().calls; }

void wexla_testing_reset(void) { state() = WexlaState{}; }

}  // extern "C"
