// Stream manager: fluid registration, the constant-property fluid model,
// the stream flash and the point conversions between temperature, enthalpy
// and entropy.
#include "platform/nesfield/nesfield.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/standin_support.h"
#include "platform/image_header.h"
#include "platform/morrikan15/blackoil.h"
#include "platform/morrikan15/testing.h"
#include "platform/nesfield/testing.h"

namespace nsfd {

namespace {

using bo::PhasePoint;
using standin::keyword_equal;

constexpr double kUnset = -1e31;
constexpr int32_t kUnsetInt = -17777;
constexpr double kTscR = bo::kTscF + bo::kRankine;
constexpr double kGc = 32.174;

// Unset is the -1e31 image; a NaN is not unset but a bad number.
bool is_unset(double x) { return x <= -1e30; }
double or_default(double x, double d) { return is_unset(x) ? d : x; }

enum class Model { None, Const, BlackOil };

// A constant-property fluid, with its amounts per stock-tank barrel of liquid.
struct ConstFluid {
  bool ideal_gas = false;
  double gas_sg = 0, gor = 0, water_cut = 0;
  double rho_oil = 0, rho_water = 0, rho_gas = 0, gas_z = 1;
  double mu_oil = 0, mu_water = 0, mu_gas = 0;
  double sigma_og = 0, sigma_wg = 0, sigma_ow = 0;
  double cp_oil = 0, cp_gas = 0, cp_water = 0, k_oil = 0, k_gas = 0, k_water = 0;
  double bubble_point = 0;
  // derived
  double q_oil = 0, q_water = 0, gas_scf = 0, m_oil = 0, m_gas = 0, m_water = 0, m_total = 0;
};

struct Report {
  std::string label;
  double value, floor;
  int32_t index1, index2;
};

struct State {
  std::vector<ConstFluid> fluids;
  int32_t out_unit = -1, msg_unit = -1, screen_unit = -1;
  std::vector<Report> reports;
  // Calls of the two flash steps, for the benches and tests that measure
  // how many flashes a calculation asks for.
  int64_t state_steps = 0, full_flashes = 0;
};

State& state() {
  static State s;
  return s;
}

const ConstFluid* const_fluid(int32_t id) {
  const State& st = state();
  if (id <= NSFD_CONST_ID_BASE) return nullptr;
  const auto k = static_cast<std::size_t>(id - NSFD_CONST_ID_BASE - 1);
  return k < st.fluids.size() ? &st.fluids[k] : nullptr;
}

Model model_of(int32_t id) {
  if (const_fluid(id)) return Model::Const;
  if (id > 0 && id <= NSFD_CONST_ID_BASE && bo::fluid_exists(id)) return Model::BlackOil;
  return Model::None;
}

std::string_view model_name(Model m) { return m == Model::Const ? "CONST" : "BLACKOIL"; }

bool derive(ConstFluid& f) {
  const double v[] = {f.gas_sg, f.gor,    f.water_cut, f.rho_oil, f.rho_water, f.gas_z,
                      f.mu_oil, f.mu_water, f.mu_gas,  f.sigma_og, f.sigma_wg, f.sigma_ow,
                      f.cp_oil, f.cp_gas, f.cp_water,  f.k_oil,   f.k_gas,     f.k_water,
                      f.bubble_point};
  for (double x : v)
    if (!std::isfinite(x) || !(x >= 0.0)) return false;
  if (!(f.gas_sg > 0 && f.rho_oil > 0 && f.rho_water > 0 && f.gas_z > 0 && f.mu_oil > 0 &&
        f.mu_water > 0 && f.mu_gas > 0 && f.sigma_og > 0 && f.sigma_wg > 0 && f.sigma_ow > 0 &&
        f.cp_oil > 0 && f.cp_water > 0 && f.k_oil > 0 && f.k_gas > 0 && f.k_water > 0))
    return false;
  if (f.water_cut > 100.0) return false;
  if (!f.ideal_gas && !(std::isfinite(f.rho_gas) && f.rho_gas > 0)) return false;
  if (!(f.cp_gas > 1.05 * bo::kGasRBtu / (bo::kAirMw * f.gas_sg))) return false;
  f.q_water = f.water_cut / 100.0;
  f.q_oil = 1.0 - f.q_water;
  f.gas_scf = f.q_oil * f.gor;
  f.m_oil = f.q_oil * f.rho_oil * bo::kFt3PerBbl;
  f.m_water = f.q_water * f.rho_water * bo::kFt3PerBbl;
  f.m_gas = f.gas_scf * bo::kAirSc * f.gas_sg;
  f.m_total = f.m_oil + f.m_water + f.m_gas;
  return f.m_total > 0.0;
}

int32_t add_const(const ConstFluid& f, int32_t* id) {
  State& st = state();
  st.fluids.push_back(f);
  *id = NSFD_CONST_ID_BASE + static_cast<int32_t>(st.fluids.size());
  return NSFD_OK;
}

static_assert(NSFD_MIN_PRESSURE == bo::kMinPressure && NSFD_MAX_PRESSURE == bo::kMaxPressure &&
              NSFD_MIN_TEMPERATURE == bo::kMinTemperature &&
              NSFD_MAX_TEMPERATURE == bo::kMaxTemperature);

bool in_range(double p, double t) {
  return std::isfinite(p) && std::isfinite(t) && p >= bo::kMinPressure && p <= bo::kMaxPressure &&
         t >= bo::kMinTemperature && t <= bo::kMaxTemperature;
}

// The constant-property model at (P, T): the phases as given, no dissolved
// gas; enthalpy and entropy of the same form as the black-oil model.
void eval_const(const ConstFluid& f, double p, double t_f, PhasePoint& o) {
  o = PhasePoint{};
  o.p = p;
  o.t_f = t_f;
  const double t_r = t_f + bo::kRankine;
  const double mw = bo::kAirMw * f.gas_sg;
  const double r_gas = bo::kGasRBtu / mw;
  o.q_oil = f.q_oil;
  o.q_water = f.q_water;
  o.gas_scf = f.gas_scf;
  o.m_oil = f.m_oil;
  o.m_gas = f.m_gas;
  o.m_water = f.m_water;
  o.m_total = f.m_total;
  if (f.ideal_gas) {
    o.z = f.gas_z;
    o.rho_gas = mw * p / (f.gas_z * bo::kGasR * t_r);
  } else {
    o.rho_gas = f.rho_gas;
    o.z = mw * p / (f.rho_gas * bo::kGasR * t_r);
  }
  o.rho_oil = f.rho_oil;
  o.rho_water = f.rho_water;
  o.v_oil = f.q_oil * bo::kFt3PerBbl;
  o.v_water = f.q_water * bo::kFt3PerBbl;
  o.v_gas = f.m_gas / o.rho_gas;
  o.bo = 1.0;
  o.bw = 1.0;
  o.bg = bo::kPsc / kTscR * o.z * t_r / p;
  o.rs = 0.0;
  o.pb = f.bubble_point;
  o.gas_sg = f.gas_sg;
  o.gas_mw = mw;
  o.oil_sg = f.rho_oil / bo::kWaterSc;
  o.water_sg = f.rho_water / bo::kWaterSc;
  o.rho_gas_sc = bo::kAirSc * f.gas_sg;
  o.mu_oil = f.mu_oil;
  o.mu_water = f.mu_water;
  o.mu_gas = f.mu_gas;
  o.sigma_oil_gas = f.sigma_og;
  o.sigma_water_gas = f.sigma_wg;
  o.sigma_oil_water = f.sigma_ow;
  o.cp_oil = f.cp_oil;
  o.cp_gas = f.cp_gas;
  o.cp_water = f.cp_water;
  o.k_oil = f.k_oil;
  o.k_gas = f.k_gas;
  o.k_water = f.k_water;
  o.kappa = f.cp_gas / (f.cp_gas - r_gas);
  o.c_oil = 1e-5;
  o.c_water = 3e-6;
  const double dt = t_f - bo::kTscF;
  const double lnt = std::log(t_r / kTscR);
  const double dp = (p - bo::kPsc) * 144.0 / bo::kJoule;
  // A gas of fixed density behaves like the liquids (v dP, no pressure term
  // in the entropy); the ideal gas of constant Z has h(T) and -Z R/M ln p.
  double h = f.m_oil * (f.cp_oil * dt + dp / f.rho_oil) +
             f.m_water * (f.cp_water * dt + dp / f.rho_water) + f.m_gas * f.cp_gas * dt;
  double s = f.m_oil * f.cp_oil * lnt + f.m_water * f.cp_water * lnt + f.m_gas * f.cp_gas * lnt;
  if (f.ideal_gas) s -= f.m_gas * f.gas_z * r_gas * std::log(p / bo::kPsc);
  else h += f.m_gas * dp / f.rho_gas;
  o.h = h / f.m_total;
  o.s = s / f.m_total;
}

// Properties of a fluid at (P, T).
int32_t eval(int32_t id, double p, double t_f, bool thermo_only, PhasePoint& o,
             double z_start = 0.0) {
  if (!std::isfinite(p) || !std::isfinite(t_f)) return NSFD_OUT_OF_RANGE;
  if (const ConstFluid* f = const_fluid(id)) {
    if (!in_range(p, t_f)) return NSFD_OUT_OF_RANGE;
    eval_const(*f, p, t_f, o);
    return NSFD_OK;
  }
  if (id < 1 || id > NSFD_CONST_ID_BASE) return NSFD_UNKNOWN_FLUID;
  switch (bo::evaluate(id, p, t_f, thermo_only, &o, z_start)) {
    case bo::kOk: return NSFD_OK;
    case bo::kUnknownFluid: return NSFD_UNKNOWN_FLUID;
    default: return NSFD_OUT_OF_RANGE;
  }
}

double mixture_cp(const PhasePoint& o) {
  return (o.m_oil * o.cp_oil + o.m_water * o.cp_water + o.m_gas * o.cp_gas) / o.m_total;
}

enum class Target { Enthalpy, Entropy };

double value_of(const PhasePoint& o, Target w) { return w == Target::Enthalpy ? o.h : o.s; }

// Temperature at which the enthalpy (or entropy) of the fluid at p equals
// target: both grow with temperature, so a bracketed secant search over the
// correlations' temperature range finds it. guess may be unset.
int32_t solve_temperature(int32_t id, double p, double target, Target w, double guess,
                          double& t_out, PhasePoint& pt, int32_t& fallbacks,
                          double z_start = 0.0) {
  if (!std::isfinite(target) || !std::isfinite(p)) return NSFD_OUT_OF_RANGE;
  const double lo_t = bo::kMinTemperature, hi_t = bo::kMaxTemperature;
  const double tol = 1e-13 * std::max(1.0, std::fabs(target));
  auto f_at = [&](double t, double& f) -> int32_t {
    const int32_t st = eval(id, p, t, true, pt, z_start);
    if (st != NSFD_OK) return st;
    f = value_of(pt, w) - target;
    return NSFD_OK;
  };
  double x0 = (std::isfinite(guess) && guess > lo_t && guess < hi_t) ? guess : 100.0;
  double f0;
  if (int32_t st = f_at(x0, f0)) return st;
  if (std::fabs(f0) <= tol) {
    t_out = x0;
    return NSFD_OK;
  }
  // Bracket bookkeeping: a has f < 0, b has f > 0.
  double a = lo_t, b = hi_t, fa = NAN, fb = NAN;
  bool have_a = false, have_b = false;
  auto note = [&](double x, double f) {
    if (f < 0.0) {
      if (!have_a || x > a) { a = x; fa = f; have_a = true; }
    } else {
      if (!have_b || x < b) { b = x; fb = f; have_b = true; }
    }
  };
  note(x0, f0);
  const double slope0 =
      w == Target::Enthalpy ? mixture_cp(pt) : mixture_cp(pt) / (x0 + bo::kRankine);
  double x1 = std::clamp(x0 - f0 / slope0, lo_t, hi_t);
  double f1;
  for (int iter = 0; iter < 100; ++iter) {
    if (int32_t st = f_at(x1, f1)) return st;
    if (std::fabs(f1) <= tol) {
      t_out = x1;
      return NSFD_OK;
    }
    note(x1, f1);
    if (!have_a && x1 <= lo_t) return NSFD_OUT_OF_RANGE;  // target below the range
    if (!have_b && x1 >= hi_t) return NSFD_OUT_OF_RANGE;  // target above the range
    if (have_a && have_b && b - a <= 1e-11 * std::max(1.0, std::fabs(b))) {
      t_out = std::fabs(fa) < std::fabs(fb) ? a : b;
      return f_at(t_out, f1);
    }
    double x2 = (f1 != f0) ? x1 - f1 * (x1 - x0) / (f1 - f0) : NAN;
    const double lo = have_a ? a : lo_t, hi = have_b ? b : hi_t;
    if (!std::isfinite(x2) || x2 <= lo || x2 >= hi) {
      if (have_a && have_b) {
        // regula falsi step inside the bracket, bisection when it stalls
        x2 = a - fa * (b - a) / (fb - fa);
        if (!(x2 > a && x2 < b) || iter > 20) x2 = 0.5 * (a + b);
        ++fallbacks;
      } else {
        x2 = have_a ? hi_t : lo_t;  // probe the end of the range
      }
    }
    x0 = x1;
    f0 = f1;
    x1 = x2;
  }
  return NSFD_NO_CONVERGENCE;
}

bool record_ok(const FLUID_STREAM* s) {
  return s && s->magic1 == STREAM_MAGIC && s->magic2 == STREAM_MAGIC_2 &&
         std::memcmp(s->end_mark, STREAM_END_MARK, 8) == 0;
}

// Fluid of the stream, checked against its model text.
int32_t stream_fluid(const FLUID_STREAM& s, Model& m) {
  m = model_of(s.fluid_id);
  if (m == Model::None) return NSFD_UNKNOWN_FLUID;
  // The model's own name, blank-padded, as the engine writes it: no text work.
  static constexpr char kConstText[8] = {'C', 'O', 'N', 'S', 'T', ' ', ' ', ' '};
  if (std::memcmp(s.fluid_model, m == Model::Const ? kConstText : "BLACKOIL", 8) == 0)
    return NSFD_OK;
  const std::string_view text = standin::view(s.fluid_model);
  // blank or NUL-filled: the registered model
  const bool blank = standin::is_blank_text(text) || standin::cmptext(text).empty();
  if (!blank && !keyword_equal(text, model_name(m)))
    return NSFD_UNKNOWN_FLUID;
  return NSFD_OK;
}

enum class RateBasis { Mass, Liquid, Gas, Unknown };

// The basis a rate type names. Written as the engine writes it ("MASS",
// "LIQ ", "GAS ") it is taken without text work; any other spelling goes
// through the keyword test.
RateBasis rate_basis(std::string_view rate_type) {
  if (rate_type.size() == 4) {
    if (std::memcmp(rate_type.data(), "MASS", 4) == 0) return RateBasis::Mass;
    if (std::memcmp(rate_type.data(), "LIQ ", 4) == 0) return RateBasis::Liquid;
    if (std::memcmp(rate_type.data(), "GAS ", 4) == 0) return RateBasis::Gas;
  }
  if (keyword_equal(rate_type, "MASS")) return RateBasis::Mass;
  if (keyword_equal(rate_type, "LIQ")) return RateBasis::Liquid;
  if (keyword_equal(rate_type, "GAS")) return RateBasis::Gas;
  return RateBasis::Unknown;
}

// Mass rate (lb/s) of rate in the basis of rate_type for a fluid with the
// amounts of pt.
int32_t mass_rate_of(double rate, std::string_view rate_type, const PhasePoint& pt, double& mdot) {
  if (!std::isfinite(rate) || rate < 0.0) return NSFD_BAD_RATE;
  switch (rate_basis(rate_type)) {
    case RateBasis::Mass: mdot = rate; break;
    case RateBasis::Liquid: mdot = rate * pt.m_total / 86400.0; break;
    case RateBasis::Gas:
      if (!(pt.gas_scf > 0.0)) return NSFD_BAD_RATE;
      mdot = rate * 1e6 / pt.gas_scf * pt.m_total / 86400.0;
      break;
    case RateBasis::Unknown: return NSFD_BAD_RATE;
  }
  return NSFD_OK;
}

double rate_of(double mdot, std::string_view rate_type, const PhasePoint& pt) {
  switch (rate_basis(rate_type)) {
    case RateBasis::Liquid: return mdot * 86400.0 / pt.m_total;
    case RateBasis::Gas: return mdot * 86400.0 / pt.m_total * pt.gas_scf / 1e6;
    default: return mdot;
  }
}

struct Resolved {
  int32_t fluid = 0;
  Model model = Model::None;
  double p = 0, t = 0, h = 0, s = 0, mdot = 0;
  int32_t fallbacks = 0;
  PhasePoint pt;
};

// The state the stream's own fields ask for.
// known_t: the temperature NSFD_STREAM_ST found for exactly this pressure
// and enthalpy (NaN when none).
// z_start: a Z to start the gas density solve from (0: none).
int32_t resolve(const FLUID_STREAM& s, bool full, double guess, Resolved& r,
                double known_t = NAN, double z_start = 0.0) {
  if (int32_t st = stream_fluid(s, r.model)) return st;
  r.fluid = s.fluid_id;
  r.p = s.pressure;
  if (!std::isfinite(r.p) || r.p < bo::kMinPressure || r.p > bo::kMaxPressure)
    return NSFD_OUT_OF_RANGE;
  if (!is_unset(s.temperature)) {
    r.t = s.temperature;
    if (int32_t st = eval(r.fluid, r.p, r.t, !full, r.pt, z_start)) return st;
  } else if (!is_unset(s.enthalpy)) {
    if (!std::isfinite(s.enthalpy)) return NSFD_OUT_OF_RANGE;
    if (std::isfinite(known_t)) {
      r.t = known_t;
    } else if (int32_t st = solve_temperature(r.fluid, r.p, s.enthalpy, Target::Enthalpy, guess,
                                              r.t, r.pt, r.fallbacks, z_start)) {
      return st;
    }
    if (full || std::isfinite(known_t))
      if (int32_t st = eval(r.fluid, r.p, r.t, !full, r.pt, z_start)) return st;
    // the flash is at the caller's enthalpy (the solve meets it to 1e-13)
    r.h = s.enthalpy;
    r.s = r.pt.s;
    return mass_rate_of(s.rate, standin::view(s.rate_type), r.pt, r.mdot);
  } else {
    return NSFD_NO_STATE;
  }
  r.h = r.pt.h;
  r.s = r.pt.s;
  return mass_rate_of(s.rate, standin::view(s.rate_type), r.pt, r.mdot);
}

// Every value a flash fills (inputs and specified fields excepted).
void mark_unset(FLUID_STREAM& s) {
  double* reals[] = {&s.ptmbp, &s.ptmbt, &s.mass_rate, &s.liquid_mass_rate, &s.oil_mass_rate,
                     &s.water_mass_rate, &s.ptfrnl, &s.liquid_mass_fraction, &s.water_cut,
                     &s.water_fraction_liquid, &s.oil_fraction_liquid, &s.liquid_mu_b,
                     &s.oil_mu_b, &s.water_mu_b, &s.ptenth, &s.ptstnl, &s.water_gas_tension,
                     &s.oil_gas_tension, &s.oil_water_tension, &s.gas_density,
                     &s.liquid_density, &s.oil_density, &s.water_density, &s.noslip_density,
                     &s.insitu_density, &s.gas_viscosity, &s.liquid_viscosity,
                     &s.mixture_viscosity, &s.oil_viscosity, &s.water_viscosity,
                     &s.gas_heat_capacity, &s.oil_heat_capacity, &s.water_heat_capacity,
                     &s.liquid_heat_capacity, &s.mixture_heat_capacity, &s.gas_conductivity,
                     &s.oil_conductivity, &s.water_conductivity, &s.liquid_conductivity,
                     &s.mixture_conductivity, &s.oil_fvf, &s.water_fvf, &s.liquid_fvf,
                     &s.solution_gor, &s.bubble_point_pressure, &s.liquid_rate, &s.oil_rate_std,
                     &s.water_rate_std, &s.gas_rate_std, &s.gas_rate_flowing, &s.sonic_velocity,
                     &s.heat_capacity_ratio, &s.gas_specific_gravity, &s.gas_molecular_weight,
                     &s.gas_z_factor, &s.oil_specific_gravity, &s.water_specific_gravity,
                     &s.tulsa_value, &s.gas_reference_density, &s.stream_density};
  for (double* x : reals) *x = kUnset;
  s.dense_phase = 0;
  s.flash_warning_count = 0;
  s.flash_warning_code = 0;
  s.flash_warning_count2 = 0;
  s.resolved_fluid = 0;
}

void fill(FLUID_STREAM& s, const Resolved& r) {
  const PhasePoint& o = r.pt;
  const double n = r.mdot / o.m_total;  // stb of liquid per second
  const double v_liq = o.v_oil + o.v_water;
  const double v_tot = v_liq + o.v_gas;
  const double lam = v_liq / v_tot;
  const double fw = o.v_water / v_liq, fo = 1.0 - fw;
  const double m_liq = o.m_oil + o.m_water;
  s.ptmbp = r.p;
  s.ptmbt = r.t;
  s.ptenth = r.h;
  s.temperature = r.t;
  s.enthalpy = r.h;
  s.mass_rate = r.mdot;
  s.liquid_mass_rate = n * m_liq;
  s.oil_mass_rate = n * o.m_oil;
  s.water_mass_rate = n * o.m_water;
  s.ptfrnl = lam;
  s.liquid_mass_fraction = m_liq / o.m_total;
  s.water_cut = 100.0 * o.q_water;
  s.water_fraction_liquid = fw;
  s.oil_fraction_liquid = fo;
  s.oil_gas_tension = o.sigma_oil_gas;
  s.water_gas_tension = o.sigma_water_gas;
  s.oil_water_tension = o.sigma_oil_water;
  s.ptstnl = fo * o.sigma_oil_gas + fw * o.sigma_water_gas;
  s.gas_density = o.rho_gas;
  s.oil_density = o.rho_oil;
  s.water_density = o.rho_water;
  s.liquid_density = m_liq / v_liq;
  s.noslip_density = o.m_total / v_tot;
  s.insitu_density = s.noslip_density;
  s.stream_density = s.noslip_density;
  s.gas_viscosity = o.mu_gas;
  s.oil_viscosity = o.mu_oil;
  s.water_viscosity = o.mu_water;
  s.liquid_viscosity = fo * o.mu_oil + fw * o.mu_water;
  s.mixture_viscosity = lam * s.liquid_viscosity + (1.0 - lam) * o.mu_gas;
  s.gas_heat_capacity = o.cp_gas;
  s.oil_heat_capacity = o.cp_oil;
  s.water_heat_capacity = o.cp_water;
  s.liquid_heat_capacity = (o.m_oil * o.cp_oil + o.m_water * o.cp_water) / m_liq;
  s.mixture_heat_capacity = mixture_cp(o);
  s.gas_conductivity = o.k_gas;
  s.oil_conductivity = o.k_oil;
  s.water_conductivity = o.k_water;
  s.liquid_conductivity = fo * o.k_oil + fw * o.k_water;
  s.mixture_conductivity = lam * s.liquid_conductivity + (1.0 - lam) * o.k_gas;
  s.oil_fvf = o.bo;
  s.water_fvf = o.bw;
  s.liquid_fvf = v_liq / bo::kFt3PerBbl;
  s.liquid_mu_b = s.liquid_viscosity * s.liquid_fvf;
  s.oil_mu_b = o.mu_oil * o.bo;
  s.water_mu_b = o.mu_water * o.bw;
  s.solution_gor = o.rs;
  s.bubble_point_pressure = o.pb;
  const double q_liq = n * 86400.0;
  s.liquid_rate = q_liq;
  s.oil_rate_std = q_liq * o.q_oil;
  s.water_rate_std = q_liq * o.q_water;
  s.gas_rate_std = q_liq * o.gas_scf / 1e6;
  s.gas_rate_flowing = q_liq * o.v_gas;
  s.heat_capacity_ratio = o.kappa;
  // Wood's equation for the no-slip mixture: 1/(rho c^2) = sum a_i / K_i,
  // with the isentropic bulk modulus kappa p of the gas and 1/c of the liquids.
  const double inv_k = (o.v_gas / v_tot) / (o.kappa * r.p * 144.0) +
                       (o.v_oil / v_tot) * o.c_oil / 144.0 + (o.v_water / v_tot) * o.c_water / 144.0;
  s.sonic_velocity = std::sqrt(kGc / (s.noslip_density * inv_k));
  s.dense_phase = 0;
  s.tulsa_value = r.t;
  s.gas_reference_density = o.rho_gas_sc;
  s.gas_specific_gravity = o.gas_sg;
  s.gas_molecular_weight = o.gas_mw;
  s.gas_z_factor = o.z;
  s.oil_specific_gravity = o.oil_sg;
  s.water_specific_gravity = o.water_sg;
  s.flash_warning_count = o.limited;
  s.flash_warning_code = o.outside;
  s.flash_warning_count2 = o.fallbacks + r.fallbacks;
  s.resolved_fluid = r.fluid;
  const double z_state[2] = {r.p, r.t};
  std::memcpy(s.reserved_176, z_state, sizeof z_state);
}

// The Z of the record's last full flash, as the start of the gas density
// solve at a state near the one it was flashed at (pressure within 10 %,
// temperature within 20 F when known); 0 otherwise. The state of that Z is
// kept in the stream manager's own bytes of the record. It only saves
// iterations: the solve converges to the same tolerance from any start.
double z_start(const FLUID_STREAM& s) {
  if (s.resolved_fluid != s.fluid_id || !(s.gas_z_factor > 0.0)) return 0.0;
  double z_state[2];
  std::memcpy(z_state, s.reserved_176, sizeof z_state);
  if (!(std::fabs(s.pressure - z_state[0]) <= 0.1 * std::fabs(s.pressure))) return 0.0;
  if (!is_unset(s.temperature) && !(std::fabs(s.temperature - z_state[1]) <= 20.0)) return 0.0;
  return s.gas_z_factor;
}

// Start of a pressure-enthalpy solve: the temperature of the record's last
// flash (the march flashes one record at neighbouring states; after
// NSFD_STREAM_ST it is the very answer). It only saves iterations: the
// solve converges to the same tolerance from any start.
double start_guess(const FLUID_STREAM& s) {
  if (s.resolved_fluid == s.fluid_id && std::isfinite(s.ptmbt) && s.ptmbt > -1e30) return s.ptmbt;
  return NAN;
}

int32_t flash_full(FLUID_STREAM& s) {
  ++state().full_flashes;
  if (!record_ok(&s)) return NSFD_BAD_RECORD;
  // A pressure-enthalpy state that NSFD_STREAM_ST has just resolved.
  const bool resolved = is_unset(s.temperature) && s.resolved_fluid == s.fluid_id &&
                        s.ptmbp == s.pressure && s.ptenth == s.enthalpy &&
                        std::isfinite(s.ptmbt) && s.ptmbt >= bo::kMinTemperature &&
                        s.ptmbt <= bo::kMaxTemperature;
  Resolved r;
  const int32_t st = resolve(s, true, start_guess(s), r, resolved ? s.ptmbt : NAN, z_start(s));
  if (st != NSFD_OK) {
    mark_unset(s);
    return st;
  }
  if (r.model == Model::BlackOil) bo::set_current_fluid(r.fluid);
  fill(s, r);
  return NSFD_OK;
}

int32_t flash_state(FLUID_STREAM& s) {
  ++state().state_steps;
  if (!record_ok(&s)) return NSFD_BAD_RECORD;
  Resolved r;
  const int32_t st = resolve(s, false, start_guess(s), r, NAN, z_start(s));
  if (st != NSFD_OK) {
    mark_unset(s);
    return st;
  }
  if (r.model == Model::BlackOil) bo::set_current_fluid(r.fluid);
  s.ptmbp = r.p;
  s.ptmbt = r.t;
  s.ptenth = r.h;
  s.mass_rate = r.mdot;
  s.resolved_fluid = r.fluid;
  return NSFD_OK;
}

void reset_stream(FLUID_STREAM& s) {
  std::memset(&s, 0, sizeof s);
  s.magic1 = STREAM_MAGIC;
  s.magic2 = STREAM_MAGIC_2;
  s.rate = s.pressure = s.temperature = s.enthalpy = kUnset;
  std::memset(s.rate_type, ' ', sizeof s.rate_type);
  std::memset(s.fluid_model, ' ', sizeof s.fluid_model);
  std::memset(s.spec_rate_type, ' ', sizeof s.spec_rate_type);
  std::memset(s.spec_fluid_model, ' ', sizeof s.spec_fluid_model);
  s.fluid_id = kUnsetInt;
  s.spec_fluid_id = kUnsetInt;
  s.spec_rate = s.spec_temperature = s.spec_enthalpy = kUnset;
  mark_unset(s);
  std::memcpy(s.end_mark, STREAM_END_MARK, 8);
}

// Mixes two constant-property fluids by mass.
int32_t mix_const(int32_t id1, double m1, int32_t id2, double m2, int32_t& mixed) {
  const ConstFluid* a = const_fluid(id1);
  const ConstFluid* b = const_fluid(id2);
  if (!a || !b || a->ideal_gas != b->ideal_gas) return NSFD_MIX_FAILED;
  const ConstFluid* fl[2] = {a, b};
  const double mass[2] = {m1, m2};
  double vo = 0, mo = 0, vw = 0, mw = 0, scf = 0, mg = 0, vg_given = 0;
  double muo = 0, muw = 0, mug = 0, sog = 0, swg = 0, sow = 0, cpo = 0, cpg = 0, cpw = 0, ko = 0,
         kg = 0, kw = 0, pb = 0, zmol = 0;
  for (int k = 0; k < 2; ++k) {
    const ConstFluid& f = *fl[k];
    const double n = mass[k] / f.m_total;
    const double o = n * f.m_oil, w = n * f.m_water, g = n * f.m_gas;
    vo += n * f.q_oil;
    mo += o;
    vw += n * f.q_water;
    mw += w;
    scf += n * f.gas_scf;
    mg += g;
    if (!f.ideal_gas) vg_given += g / f.rho_gas;
    zmol += n * f.gas_scf * f.gas_z;
    muo += o * f.mu_oil;
    cpo += o * f.cp_oil;
    ko += o * f.k_oil;
    muw += w * f.mu_water;
    cpw += w * f.cp_water;
    kw += w * f.k_water;
    mug += g * f.mu_gas;
    cpg += g * f.cp_gas;
    kg += g * f.k_gas;
    sog += (o + w) * f.sigma_og;
    swg += (o + w) * f.sigma_wg;
    sow += (o + w) * f.sigma_ow;
    pb += n * f.q_oil * f.bubble_point;
  }
  ConstFluid f = m1 >= m2 ? *a : *b;
  if (vo > 0) {
    f.rho_oil = mo / (vo * bo::kFt3PerBbl);
    f.gor = scf / vo;
    f.mu_oil = muo / mo;
    f.cp_oil = cpo / mo;
    f.k_oil = ko / mo;
    f.bubble_point = pb / vo;
  } else {
    f.gor = 0;
  }
  if (vw > 0) {
    f.rho_water = mw / (vw * bo::kFt3PerBbl);
    f.mu_water = muw / mw;
    f.cp_water = cpw / mw;
    f.k_water = kw / mw;
  }
  if (scf > 0) {
    f.gas_sg = mg / (scf * bo::kAirSc);
    f.gas_z = zmol / scf;
    if (!f.ideal_gas) f.rho_gas = mg / vg_given;
    f.mu_gas = mug / mg;
    f.cp_gas = cpg / mg;
    f.k_gas = kg / mg;
  }
  f.water_cut = 100.0 * vw / (vo + vw);
  f.sigma_og = sog / (mo + mw);
  f.sigma_wg = swg / (mo + mw);
  f.sigma_ow = sow / (mo + mw);
  if (!derive(f)) return NSFD_MIX_FAILED;
  return add_const(f, &mixed);
}

int32_t mix_streams(const FLUID_STREAM& s1, const FLUID_STREAM& s2, std::string_view rate_type,
                    FLUID_STREAM& out) {
  if (!record_ok(&s1) || !record_ok(&s2)) return NSFD_BAD_RECORD;
  Resolved r1, r2;
  if (int32_t st = resolve(s1, false, NAN, r1)) return st;
  if (int32_t st = resolve(s2, false, NAN, r2)) return st;
  if (!(keyword_equal(rate_type, "MASS") || keyword_equal(rate_type, "LIQ") ||
        keyword_equal(rate_type, "GAS")))
    return NSFD_BAD_RATE;
  int32_t mixed = r1.fluid;
  if (r2.fluid != r1.fluid && r2.mdot > 0.0) {
    if (r1.mdot <= 0.0) {
      mixed = r2.fluid;
    } else if (r1.model != r2.model) {
      return NSFD_MIX_FAILED;
    } else if (r1.model == Model::BlackOil) {
      const int32_t ids[2] = {r1.fluid, r2.fluid};
      const double masses[2] = {r1.mdot, r2.mdot};
      if (bo::mix_by_mass(ids, masses, 2, &mixed) != bo::kOk) return NSFD_MIX_FAILED;
    } else {
      if (int32_t st = mix_const(r1.fluid, r1.mdot, r2.fluid, r2.mdot, mixed)) return st;
    }
  }
  const double mdot = r1.mdot + r2.mdot;
  const double h = mdot > 0.0 ? (r1.mdot * r1.h + r2.mdot * r2.h) / mdot : r1.h;
  const Model m = model_of(mixed);
  PhasePoint pt;
  if (int32_t st = eval(mixed, r1.p, r1.t, true, pt)) return st;
  const double rate = rate_of(mdot, rate_type, pt);
  reset_stream(out);
  out.rate = rate;
  out.pressure = r1.p;
  out.temperature = kUnset;
  out.enthalpy = h;
  standin::assign(out.rate_type, rate_type);
  standin::assign(out.fluid_model, model_name(m));
  out.fluid_id = mixed;
  if (int32_t st = flash_full(out)) return st;
  out.spec_rate = rate;
  out.spec_temperature = out.ptmbt;
  out.spec_enthalpy = h;
  standin::assign(out.spec_rate_type, rate_type);
  out.spec_fluid_id = mixed;
  standin::assign(out.spec_fluid_model, model_name(m));
  return NSFD_OK;
}

int32_t register_fluid(const nsfd_fluid_desc& sp, int32_t& id) {
  const std::string_view model = standin::view(sp.model);
  if (keyword_equal(model, "BLACKOIL")) {
    bo::BlackOilSpec b;
    b.api = or_default(sp.api, b.api);
    b.gas_sg = or_default(sp.gas_sg, b.gas_sg);
    b.water_sg = or_default(sp.water_sg, b.water_sg);
    b.gor = or_default(sp.gor, 0.0);
    b.water_cut = or_default(sp.water_cut, 0.0);
    b.pb_cal = is_unset(sp.pb_cal) ? bo::kUnset : sp.pb_cal;
    b.t_cal = is_unset(sp.t_cal) ? bo::kUnset : sp.t_cal;
    if (!is_unset(b.pb_cal) && is_unset(b.t_cal)) return NSFD_BAD_SPEC;
    b.y_co2 = or_default(sp.y_co2, 0.0);
    b.model = sp.bomodel;
    b.cp_oil = or_default(sp.cp_oil, b.cp_oil);
    b.cp_gas = or_default(sp.cp_gas, b.cp_gas);
    b.cp_water = or_default(sp.cp_water, b.cp_water);
    b.k_oil = or_default(sp.k_oil, b.k_oil);
    b.k_gas = or_default(sp.k_gas, b.k_gas);
    b.k_water = or_default(sp.k_water, b.k_water);
    b.sigma_oil_water = or_default(sp.oil_water_tension, b.sigma_oil_water);
    return bo::register_fluid(b, &id) == bo::kOk ? NSFD_OK : NSFD_BAD_SPEC;
  }
  if (keyword_equal(model, "CONST")) {
    ConstFluid f;
    f.ideal_gas = (sp.ideal_gas & 1) != 0;
    f.gas_sg = or_default(sp.gas_sg, 0.65);
    f.gor = or_default(sp.gor, 0.0);
    f.water_cut = or_default(sp.water_cut, 0.0);
    f.rho_oil = or_default(sp.oil_density, 53.0);
    f.rho_water = or_default(sp.water_density, 62.4);
    f.rho_gas = is_unset(sp.gas_density) ? NAN : sp.gas_density;
    f.gas_z = or_default(sp.gas_z, 1.0);
    f.mu_oil = or_default(sp.oil_viscosity, 1.0);
    f.mu_water = or_default(sp.water_viscosity, 1.0);
    f.mu_gas = or_default(sp.gas_viscosity, 0.015);
    f.sigma_og = or_default(sp.oil_gas_tension, 20.0);
    f.sigma_wg = or_default(sp.water_gas_tension, 60.0);
    f.sigma_ow = or_default(sp.oil_water_tension, 30.0);
    f.cp_oil = or_default(sp.cp_oil, 0.5);
    f.cp_gas = or_default(sp.cp_gas, 0.53);
    f.cp_water = or_default(sp.cp_water, 1.0);
    f.k_oil = or_default(sp.k_oil, 0.08);
    f.k_gas = or_default(sp.k_gas, 0.02);
    f.k_water = or_default(sp.k_water, 0.35);
    f.bubble_point = or_default(sp.bubble_point, bo::kPsc);
    if (!derive(f)) return NSFD_BAD_SPEC;
    return add_const(f, &id);
  }
  return NSFD_BAD_SPEC;
}

const platform_image_header kImageHeader = {"nesfield", 1, 0, "stand-in"};

bool point_args(const int32_t* fluid, const double* p, const double* x) {
  return fluid && p && x;
}

// Enthalpy and entropy at (P, T).
int32_t at_pt(const int32_t* fluid, const double* p, const double* t, double& h, double& s) {
  if (!point_args(fluid, p, t)) return NSFD_OUT_OF_RANGE;
  PhasePoint pt;
  const int32_t st = eval(*fluid, *p, *t, true, pt);
  if (st != NSFD_OK) return st;
  h = pt.h;
  s = pt.s;
  return NSFD_OK;
}

// Temperature and the other function at (P, target).
int32_t at_target(const int32_t* fluid, const double* p, const double* x, Target w, double& t,
                  double& other) {
  if (!point_args(fluid, p, x)) return NSFD_OUT_OF_RANGE;
  if (model_of(*fluid) == Model::None) return NSFD_UNKNOWN_FLUID;
  if (!std::isfinite(*p) || *p < bo::kMinPressure || *p > bo::kMaxPressure)
    return NSFD_OUT_OF_RANGE;
  PhasePoint pt;
  int32_t fallbacks = 0;
  const int32_t st = solve_temperature(*fluid, *p, *x, w, NAN, t, pt, fallbacks);
  if (st != NSFD_OK) return st;
  other = w == Target::Enthalpy ? pt.s : pt.h;
  return NSFD_OK;
}

void put(double* out, double v, int32_t st) {
  if (out) *out = st == NSFD_OK ? v : kUnset;
}
void put_status(int32_t* status, int32_t st) {
  if (status) *status = st;
}

// The body of the two-result property entries: solve(a, b) gives the status
// and both values; each output asked for gets its value, or the unset value
// when the status is not OK.
template <class Solve>
void two_results(double* a, double* b, int32_t* status, Solve solve) {
  double av = 0, bv = 0;
  int32_t st = standin::kFatalStatus;
  standin::c_entry_guard(&st, [&] { st = solve(av, bv); });
  put(a, av, st);
  put(b, bv, st);
  put_status(status, st);
}

}  // namespace
}  // namespace nsfd

extern "C" {

void nsfd_fluid_desc_init(nsfd_fluid_desc* desc, const char* model) {
  if (!desc) return;
  constexpr double u = -1e31;
  *desc = nsfd_fluid_desc{};
  std::memset(desc->model, ' ', sizeof desc->model);
  if (model) {
    const std::size_t n = std::min(std::strlen(model), sizeof desc->model);
    std::memcpy(desc->model, model, n);
  }
  desc->bomodel = 2;
  desc->ideal_gas = 0;
  double* reals[] = {&desc->gas_sg,       &desc->gor,           &desc->water_cut,
                     &desc->cp_oil,       &desc->cp_gas,        &desc->cp_water,
                     &desc->k_oil,        &desc->k_gas,         &desc->k_water,
                     &desc->oil_water_tension, &desc->api,      &desc->water_sg,
                     &desc->pb_cal,       &desc->t_cal,         &desc->y_co2,
                     &desc->oil_density,  &desc->water_density, &desc->gas_density,
                     &desc->gas_z,        &desc->oil_viscosity, &desc->water_viscosity,
                     &desc->gas_viscosity, &desc->oil_gas_tension, &desc->water_gas_tension,
                     &desc->bubble_point};
  for (double* x : reals) *x = u;
}

int32_t nsfd_register_fluid(const nsfd_fluid_desc* desc, int32_t* fluid_id) {
  int32_t st = NSFD_BAD_SPEC;
  int32_t id = 0;
  standin::c_entry_guard(&st, [&] {
    if (!desc || !fluid_id) return;
    st = nsfd::register_fluid(*desc, id);
  });
  if (st != NSFD_OK) id = 0;
  if (fluid_id) *fluid_id = id;
  return st;
}

void NSFD_SETUP(const int32_t* output_unit, const int32_t* message_unit,
                const int32_t* screen_unit) {
  nsfd::State& st = nsfd::state();
  st.out_unit = output_unit ? *output_unit : -1;
  st.msg_unit = message_unit ? *message_unit : -1;
  st.screen_unit = screen_unit ? *screen_unit : -1;
}

void NSFD_STREAM_ST(FLUID_STREAM* stream, int32_t* status) {
  int32_t st = NSFD_BAD_RECORD;
  standin::c_entry_guard(&st, [&] {
    if (stream) st = nsfd::flash_state(*stream);
  });
  nsfd::put_status(status, st);
}

void NSFD_STREAM_FLOWING(FLUID_STREAM* stream, int32_t* status) {
  int32_t st = NSFD_BAD_RECORD;
  standin::c_entry_guard(&st, [&] {
    if (stream) st = nsfd::flash_full(*stream);
  });
  nsfd::put_status(status, st);
}

void NSFD_RESET_STREAM(FLUID_STREAM* stream) {
  if (stream) nsfd::reset_stream(*stream);
}

void NSFD_MIX_2A(const FLUID_STREAM* first, const FLUID_STREAM* second, const char* rate_type,
                 FLUID_STREAM* out, int32_t* status, int64_t rate_type_len) {
  int32_t st = NSFD_BAD_RECORD;
  standin::c_entry_guard(&st, [&] {
    if (!first || !second || !out) return;
    const FLUID_STREAM a = *first, b = *second;  // out may be either input
    const std::string_view rt =
        rate_type && rate_type_len > 0
            ? std::string_view(rate_type, static_cast<std::size_t>(rate_type_len))
            : std::string_view();
    st = nsfd::mix_streams(a, b, rt, *out);
    if (st != NSFD_OK && nsfd::record_ok(out)) nsfd::mark_unset(*out);
  });
  nsfd::put_status(status, st);
}

// The one-result forms are the two-result forms with the other result not
// asked for (a null output is left alone).
void NSFD_GPTFH(const int32_t* fluid, const double* p, const double* t, double* h,
                int32_t* status) {
  NSFD_GPTFHS(fluid, p, t, h, nullptr, status);
}

void NSFD_GPTFS(const int32_t* fluid, const double* p, const double* t, double* s,
                int32_t* status) {
  NSFD_GPTFHS(fluid, p, t, nullptr, s, status);
}

void NSFD_GPTFHS(const int32_t* fluid, const double* p, const double* t, double* h, double* s,
                 int32_t* status) {
  nsfd::two_results(h, s, status,
                    [&](double& hv, double& sv) { return nsfd::at_pt(fluid, p, t, hv, sv); });
}

void NSFD_GPHFT(const int32_t* fluid, const double* p, const double* h, double* t,
                int32_t* status) {
  NSFD_GPHFTS(fluid, p, h, t, nullptr, status);
}

void NSFD_GPHFTS(const int32_t* fluid, const double* p, const double* h, double* t, double* s,
                 int32_t* status) {
  nsfd::two_results(t, s, status, [&](double& tv, double& sv) {
    return nsfd::at_target(fluid, p, h, nsfd::Target::Enthalpy, tv, sv);
  });
}

void NSFD_GPSFT(const int32_t* fluid, const double* p, const double* s, double* t,
                int32_t* status) {
  NSFD_GPSFTH(fluid, p, s, t, nullptr, status);
}

void NSFD_GPSFTH(const int32_t* fluid, const double* p, const double* s, double* t, double* h,
                 int32_t* status) {
  nsfd::two_results(t, h, status, [&](double& tv, double& hv) {
    return nsfd::at_target(fluid, p, s, nsfd::Target::Entropy, tv, hv);
  });
}

void NSFD_MBALTAV(double* value, const double* floor, const char* label, const int32_t* index1,
                  const int32_t* index2, int64_t label_len) {
  standin::c_entry_guard([&] {
    if (!value || !floor || !std::isfinite(*floor)) return;
    if (*value >= *floor) return;
    nsfd::State& st = nsfd::state();
    std::string text;
    if (label && label_len > 0)
      text.assign(standin::trimmed(std::string_view(label, static_cast<std::size_t>(label_len))));
    st.reports.push_back({text, *value, *floor, index1 ? *index1 : 0, index2 ? *index2 : 0});
    if (st.msg_unit > 0)
      std::fprintf(stderr, " %s: %g below its floor %g; the floor is used\n", text.c_str(), *value,
                   *floor);
    *value = *floor;
  });
}

void* nesfield_GetImageHeader(void) {
  return const_cast<platform_image_header*>(&nsfd::kImageHeader);
}

void nesfield_testing_reset(void) {
  nsfd::State& st = nsfd::state();
  st.fluids.clear();
  st.reports.clear();
  st.out_unit = st.msg_unit = st.screen_unit = -1;
  st.state_steps = st.full_flashes = 0;
  morrikan15_testing_reset();
}

void nesfield_testing_flash_counts(int64_t* state_steps, int64_t* full_flashes) {
  const nsfd::State& st = nsfd::state();
  if (state_steps) *state_steps = st.state_steps;
  if (full_flashes) *full_flashes = st.full_flashes;
}

void nesfield_testing_reset_flash_counts(void) {
  nsfd::state().state_steps = nsfd::state().full_flashes = 0;
}

int32_t nesfield_testing_report_count(void) {
  return static_cast<int32_t>(nsfd::state().reports.size());
}

int32_t nesfield_testing_report(int32_t k, char* label, int64_t label_len, double* value,
                                double* floor, int32_t* index1, int32_t* index2) {
  const auto& r = nsfd::state().reports;
  if (k < 1 || static_cast<std::size_t>(k) > r.size()) return 1;
  const nsfd::Report& e = r[static_cast<std::size_t>(k - 1)];
  if (label && label_len > 0) standin::assign(label, static_cast<std::size_t>(label_len), e.label);
  if (value) *value = e.value;
  if (floor) *floor = e.floor;
  if (index1) *index1 = e.index1;
  if (index2) *index2 = e.index2;
  return 0;
}

}  // extern "C"
