// Black-oil fluids: the fluid table, the evaluation of a fluid at (P, T) and
// the Fortran-style entry points of the manager.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/common/standin_support.h"
#include "platform/image_header.h"
#include "platform/morrikan15/blackoil.h"
#include "platform/morrikan15/morrikan15.h"
#include "platform/morrikan15/testing.h"

namespace bo {

namespace {

constexpr double kTscR = kTscF + kRankine;
constexpr double kLn10 = 2.302585092994046;
// Standing's temperature term 10^(-0.00091 T) gives, at a fixed solution
// gas-oil ratio, d ln p / dT = 0.00091 ln 10 per degF; by Clausius-Clapeyron
// the heat of solution of the gas is L = (R/M) T^2 d ln p / dT (T in degR),
// so that the enthalpy model and the solution-gas correlation agree.
constexpr double kSolutionSlope = 0.00091 * kLn10;
// Floor of the Vasquez-Beggs numerator (1/psi x psia); see the correlation.
constexpr double kMinCompressibilityCoeff = 5e-4;
constexpr double kMaxDeadOilViscosity = 1e6;   // cP
constexpr double kWaterCompressibility = 3e-6;  // 1/psi
// Mixed fluids are kept until this many newer unmarked mixtures exist.
constexpr std::size_t kMaxTemporary = 512;

struct Fluid {
  BlackOilSpec desc;
  bool in_use = false;
  bool temporary = false;
  bool precious = false;
  uint64_t serial = 0;
  // derived once
  double oil_sg = 0, rho_sto = 0, rho_wsc = 0, salinity = 0, gas_mw = 0;
  double pb_factor = 1.0;  // pressure multiplier of the bubble-point calibration
  // the correlations' terms of the fluid alone
  double ratio_term = 0;    // Standing (gor/gg)^0.83
  double gravity_term = 0;  // Standing (gg/go)^0.5
  double api_term = 0;      // Beggs-Robinson 10^(3.0324 - 0.02023 API)
  PseudoCritical pc{};
  double q_oil = 0, q_water = 0, gas_scf = 0;  // per stb of liquid
  double m_sto = 0, m_gas = 0, m_water = 0, m_total = 0;
  double r_gas = 0;  // R/M, Btu/(lb R)
};

struct State {
  std::vector<Fluid> fluids;
  int32_t current = 0;
  uint64_t serial = 0;
};

State& state() {
  static State s;
  return s;
}

bool finite(double x) { return std::isfinite(x); }
bool unset(double x) { return x <= -1e30; }

Fluid* lookup(int32_t id) {
  State& st = state();
  if (id < 1 || static_cast<std::size_t>(id) > st.fluids.size()) return nullptr;
  Fluid& f = st.fluids[static_cast<std::size_t>(id - 1)];
  return f.in_use ? &f : nullptr;
}

bool valid_spec(const BlackOilSpec& s) {
  const double v[] = {s.api,    s.gas_sg,  s.water_sg, s.gor,   s.water_cut, s.y_co2,
                      s.cp_oil, s.cp_gas,  s.cp_water, s.k_oil, s.k_gas,     s.k_water,
                      s.sigma_oil_water};
  for (double x : v)
    if (!finite(x)) return false;
  if (!(s.api > 0.0 && s.api <= 100.0)) return false;
  if (!(s.gas_sg >= 0.5 && s.gas_sg <= 2.0)) return false;
  if (!(s.water_sg >= 0.9 && s.water_sg <= 1.5)) return false;
  if (!(s.gor >= 0.0 && s.gor <= 1e7)) return false;
  if (!(s.water_cut >= 0.0 && s.water_cut <= 100.0)) return false;
  if (!(s.y_co2 >= 0.0 && s.y_co2 <= 0.9)) return false;
  if (!(s.cp_oil > 0 && s.cp_water > 0 && s.k_oil > 0 && s.k_gas > 0 && s.k_water > 0 &&
        s.sigma_oil_water > 0))
    return false;
  // cv = cp - R/M must stay positive for the heat-capacity ratio.
  if (!(s.cp_gas > 1.05 * kGasRBtu / (kAirMw * s.gas_sg))) return false;
  if (!unset(s.pb_cal)) {
    if (!finite(s.pb_cal) || !finite(s.t_cal) || !(s.pb_cal >= kMinPressure) ||
        !(s.pb_cal <= kMaxPressure) || !(s.t_cal >= kMinTemperature) ||
        !(s.t_cal <= kMaxTemperature))
      return false;
  }
  return true;
}

// Fills the derived values; false when the calibration cannot be met.
bool derive(Fluid& f) {
  const BlackOilSpec& s = f.desc;
  f.oil_sg = 141.5 / (131.5 + s.api);
  f.rho_sto = kWaterSc * f.oil_sg;
  f.rho_wsc = kWaterSc * s.water_sg;
  f.salinity = mccain_salinity_from_density(f.rho_wsc);
  f.gas_mw = kAirMw * s.gas_sg;
  f.r_gas = kGasRBtu / f.gas_mw;
  f.pc = sutton_pseudo_critical(s.gas_sg, s.y_co2);
  f.q_water = s.water_cut / 100.0;
  f.q_oil = 1.0 - f.q_water;
  f.gas_scf = f.q_oil * s.gor;
  f.m_sto = f.q_oil * f.rho_sto * kFt3PerBbl;
  f.m_gas = f.gas_scf * kAirSc * s.gas_sg;
  f.m_water = f.q_water * f.rho_wsc * kFt3PerBbl;
  f.m_total = f.m_sto + f.m_gas + f.m_water;
  f.ratio_term = standing_ratio_term(s.gor, s.gas_sg);
  f.gravity_term = std::sqrt(s.gas_sg / f.oil_sg);
  f.api_term = beggs_robinson_api_term(s.api);
  if (!unset(s.pb_cal)) {
    const double pb = standing_bubble_point(s.gor, s.gas_sg, s.api, s.t_cal);
    if (!(pb > 0.0)) return false;
    f.pb_factor = pb / s.pb_cal;
  }
  return f.m_total > 0.0;
}

int32_t add_fluid(const Fluid& proto, bool temporary, int32_t* id) {
  State& st = state();
  Fluid f = proto;
  f.in_use = true;
  f.temporary = temporary;
  f.precious = false;
  f.serial = ++st.serial;
  if (temporary) {
    std::size_t n = 0, oldest = 0;
    uint64_t oldest_serial = UINT64_MAX;
    for (std::size_t i = 0; i < st.fluids.size(); ++i) {
      const Fluid& g = st.fluids[i];
      if (g.in_use && g.temporary && !g.precious) {
        ++n;
        if (g.serial < oldest_serial) {
          oldest_serial = g.serial;
          oldest = i;
        }
      }
    }
    if (n >= kMaxTemporary) {
      st.fluids[oldest] = f;
      *id = static_cast<int32_t>(oldest + 1);
      return kOk;
    }
  }
  st.fluids.push_back(f);
  *id = static_cast<int32_t>(st.fluids.size());
  return kOk;
}

}  // namespace

int32_t register_fluid(const BlackOilSpec& desc, int32_t* id) {
  if (!id) return kBadArgument;
  *id = 0;
  if (!valid_spec(desc)) return kBadArgument;
  Fluid f;
  f.desc = desc;
  if (!derive(f)) return kBadArgument;
  return add_fluid(f, false, id);
}

bool fluid_exists(int32_t id) { return lookup(id) != nullptr; }

const BlackOilSpec* fluid_spec(int32_t id) {
  const Fluid* f = lookup(id);
  return f ? &f->desc : nullptr;
}

int32_t evaluate(int32_t id, double p, double t_f, bool thermo_only, PhasePoint* out,
                 double z_start) {
  const Fluid* fp = lookup(id);
  if (!fp) return kUnknownFluid;
  if (!out || !finite(p) || !finite(t_f)) return kBadArgument;
  if (p < kMinPressure || p > kMaxPressure || t_f < kMinTemperature || t_f > kMaxTemperature)
    return kOutOfRange;
  const Fluid& f = *fp;
  const BlackOilSpec& s = f.desc;
  PhasePoint& o = *out;
  o = PhasePoint{};
  o.p = p;
  o.t_f = t_f;
  const double t_r = t_f + kRankine;

  // Phase split: the oil dissolves gas up to Standing's solution ratio.
  // Standing's temperature term serves the solution ratio and the bubble point.
  const double t_term = standing_temperature_term(s.api, t_f);
  const double rs_sat = standing_solution_gor_of(p * f.pb_factor, s.gas_sg, t_term);
  const bool saturated = rs_sat < s.gor;
  const double rs = saturated ? rs_sat : s.gor;
  o.rs = rs;
  o.q_oil = f.q_oil;
  o.q_water = f.q_water;
  o.gas_scf = f.gas_scf;
  const double m_dissolved = f.q_oil * rs * kAirSc * s.gas_sg;
  const double m_free = f.m_gas - m_dissolved;
  o.m_oil = f.m_sto + m_dissolved;
  o.m_gas = std::max(m_free, 0.0);
  o.m_water = f.m_water;
  o.m_total = f.m_total;

  o.cp_oil = s.cp_oil;
  o.cp_gas = s.cp_gas;
  o.cp_water = s.cp_water;
  o.k_oil = s.k_oil;
  o.k_gas = s.k_gas;
  o.k_water = s.k_water;
  o.kappa = s.cp_gas / (s.cp_gas - f.r_gas);
  o.gas_sg = s.gas_sg;
  o.gas_mw = f.gas_mw;
  o.oil_sg = f.oil_sg;
  o.water_sg = s.water_sg;
  o.rho_gas_sc = kAirSc * s.gas_sg;
  if (p < kDataMinPressure || p > kDataMaxPressure) o.outside |= 1;
  if (t_f < kDataMinTemperature || t_f > kDataMaxTemperature) o.outside |= 2;

  // The gas at (P, T), present or not (a fluid without gas needs it only
  // for the properties of the absent phase).
  GasState g{1.0, 0.0, 0.0, 0};
  if (f.m_gas > 0.0 || !thermo_only) {
    g = dak_gas_state(t_r / f.pc.tpc_r, p / f.pc.ppc_psia, z_start);
    if (m_free > 0.0) o.fallbacks += g.fallback;  // warn only for a gas that is there
  }

  // Enthalpy and entropy from the standard state (60 degF, 14.7 psia, each
  // component as a stock-tank phase): liquids with constant heat capacity and
  // their stock-tank volume; the gas as the Dranchuk-Abou-Kassem real gas;
  // dissolved gas at the chemical potential of the free gas, lower in
  // enthalpy by the heat of solution.
  const double dt = t_f - kTscF;
  const double lnt = std::log(t_r / kTscR);
  const double dp = (p - kPsc) * 144.0 / kJoule;  // psi to Btu per ft3
  double h = f.m_sto * (s.cp_oil * dt + dp / f.rho_sto) +
             f.m_water * (s.cp_water * dt + dp / f.rho_wsc) + f.m_gas * s.cp_gas * dt;
  double en = f.m_sto * s.cp_oil * lnt + f.m_water * s.cp_water * lnt;
  if (f.m_gas > 0.0) {
    const double h_res = g.h_res_rt * f.r_gas * t_r;
    const double s_res = g.s_res_r * f.r_gas;
    const double heat_solution = f.r_gas * kSolutionSlope * t_r * t_r;
    const double s_ig = s.cp_gas * lnt - f.r_gas * std::log(p / kPsc);
    h += o.m_gas * h_res - m_dissolved * heat_solution;
    en += f.m_gas * (s_ig + s_res) - m_dissolved * (h_res + heat_solution) / t_r;
  }
  o.h = h / f.m_total;
  o.s = en / f.m_total;
  if (thermo_only) return kOk;

  o.z = g.z;
  o.rho_gas = kAirMw * s.gas_sg * p / (g.z * kGasR * t_r);
  o.bg = kPsc / kTscR * g.z * t_r / p;
  o.v_gas = f.q_oil * (s.gor - rs) * o.bg;
  const double pb_raw = standing_bubble_point_of(f.ratio_term, t_term) / f.pb_factor;
  o.pb = std::max(pb_raw, kPsc);

  // Oil: Standing below the bubble point, Vasquez-Beggs above it.
  // co p, the exponent of the undersaturated volume: Bo = Bob (pb/p)^(co p)
  double coeff = vasquez_beggs_compressibility(rs, s.gas_sg, s.api, t_f, p) * p;
  const bool coeff_floored = coeff < kMinCompressibilityCoeff;
  coeff = std::max(coeff, kMinCompressibilityCoeff);
  // ln(p/pb) of the undersaturated oil: its volume and its viscosity.
  const bool compressed = !saturated && p > o.pb;
  const double ln_p_pb = compressed ? std::log(p / o.pb) : 0.0;
  if (saturated) {
    o.bo = standing_oil_fvf_of(rs, f.gravity_term, t_f);
  } else {
    // Undersaturated: compressed from the bubble point, which for an oil
    // with too little gas to reach atmospheric pressure is taken there.
    const double bob = standing_oil_fvf_of(s.gor, f.gravity_term, t_f);
    o.bo = compressed ? bob * std::exp(-coeff * ln_p_pb) : bob;
    if (coeff_floored && p > o.pb && f.q_oil > 0.0) ++o.limited;
  }
  o.rho_oil = (f.rho_sto * kFt3PerBbl + rs * kAirSc * s.gas_sg) / (kFt3PerBbl * o.bo);
  o.v_oil = f.q_oil * o.bo * kFt3PerBbl;
  o.c_oil = coeff / p;

  // Water: McCain.
  o.bw = mccain_water_fvf(p, t_f);
  o.rho_water = f.rho_wsc / o.bw;
  o.v_water = f.q_water * o.bw * kFt3PerBbl;
  o.c_water = kWaterCompressibility;

  // Viscosities.
  double mu_dead = beggs_robinson_dead_oil_viscosity_of(f.api_term, t_f);
  if (!(mu_dead <= kMaxDeadOilViscosity)) {
    mu_dead = kMaxDeadOilViscosity;
    if (f.q_oil > 0.0) ++o.limited;
  }
  const double mu_sat = beggs_robinson_live_oil_viscosity(mu_dead, rs);
  o.mu_oil = compressed ? vasquez_beggs_undersaturated_viscosity_of(mu_sat, p, ln_p_pb) : mu_sat;
  o.mu_gas = lee_gonzalez_eakin_viscosity(f.gas_mw, t_r, o.rho_gas);
  o.mu_water = mccain_water_viscosity(p, t_f, f.salinity);

  // Surface tensions.
  o.sigma_oil_gas = baker_swerdloff_oil_gas_tension(s.api, t_f, p);
  o.sigma_water_gas = hough_gas_water_tension(p, t_f);
  o.sigma_oil_water = s.sigma_oil_water;
  return kOk;
}

int32_t mix_by_mass(const int32_t* ids, const double* masses, int32_t count, int32_t* mixed) {
  if (!ids || !masses || !mixed || count < 1) return kBadArgument;
  *mixed = 0;
  int32_t first = 0, largest = 0;
  double largest_mass = -1.0;
  bool all_same = true;
  for (int32_t k = 0; k < count; ++k) {
    if (!finite(masses[k]) || masses[k] < 0.0) return kBadArgument;
    if (!lookup(ids[k])) return kUnknownFluid;
    if (masses[k] > 0.0) {
      if (first == 0) first = ids[k];
      else if (ids[k] != first) all_same = false;
      if (masses[k] > largest_mass) {
        largest_mass = masses[k];
        largest = ids[k];
      }
    }
  }
  if (first == 0) return kBadArgument;
  if (all_same) {
    *mixed = first;
    return kOk;
  }
  // Sum the stock-tank components of every fluid.
  double vo = 0, mo = 0, scf = 0, mg = 0, vw = 0, mw = 0, co2 = 0, factor = 0;
  double cpo = 0, cpg = 0, cpw = 0, ko = 0, kg = 0, kw = 0, sow = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (!(masses[k] > 0.0)) continue;
    const Fluid& f = *lookup(ids[k]);
    const double n = masses[k] / f.m_total;  // stb of liquid
    const double moil = n * f.m_sto, mgas = n * f.m_gas, mwat = n * f.m_water;
    vo += n * f.q_oil;
    mo += moil;
    scf += n * f.gas_scf;
    mg += mgas;
    vw += n * f.q_water;
    mw += mwat;
    co2 += n * f.gas_scf * f.desc.y_co2;
    factor += n * f.q_oil * f.pb_factor;
    cpo += moil * f.desc.cp_oil;
    ko += moil * f.desc.k_oil;
    cpg += mgas * f.desc.cp_gas;
    kg += mgas * f.desc.k_gas;
    cpw += mwat * f.desc.cp_water;
    kw += mwat * f.desc.k_water;
    sow += (moil + mwat) * f.desc.sigma_oil_water;
  }
  const Fluid& big = *lookup(largest);
  Fluid f;
  f.desc = big.desc;
  BlackOilSpec& s = f.desc;
  s.pb_cal = kUnset;
  s.t_cal = kUnset;
  if (vo > 0.0) {
    const double oil_sg = mo / (vo * kFt3PerBbl * kWaterSc);
    s.api = 141.5 / oil_sg - 131.5;
    s.gor = scf / vo;
    s.cp_oil = cpo / mo;
    s.k_oil = ko / mo;
  } else {
    s.gor = 0.0;
  }
  if (scf > 0.0) {
    s.gas_sg = mg / (scf * kAirSc);
    s.y_co2 = co2 / scf;
    s.cp_gas = cpg / mg;
    s.k_gas = kg / mg;
  }
  if (vw > 0.0) {
    s.water_sg = mw / (vw * kFt3PerBbl * kWaterSc);
    s.cp_water = cpw / mw;
    s.k_water = kw / mw;
  }
  s.water_cut = 100.0 * vw / (vo + vw);
  s.sigma_oil_water = sow / (mo + mw);
  if (!valid_spec(s) || !derive(f)) return kBadArgument;
  f.pb_factor = vo > 0.0 ? factor / vo : 1.0;
  return add_fluid(f, true, mixed);
}

bool mark_precious(int32_t id) {
  Fluid* f = lookup(id);
  if (!f) return false;
  f->precious = true;
  return true;
}

void set_current_fluid(int32_t id) { state().current = id; }
int32_t current_fluid() { return state().current; }

void reset_fluids() {
  State& st = state();
  st.fluids.clear();
  st.current = 0;
  st.serial = 0;
}

}  // namespace bo

// ---------------------------------------------------------------------------
// Entry points.

namespace {

const platform_image_header kImageHeader = {"morrikan15", 1, 0, "stand-in"};

bool finite3(const double* a, const double* b, const double* c) {
  return a && b && c && std::isfinite(*a) && std::isfinite(*b) && std::isfinite(*c);
}

std::string_view text(const char* s, int64_t len) {
  if (!s || len <= 0) return {};
  return standin::cmptext(std::string_view(s, static_cast<std::size_t>(len)));
}

}  // namespace

extern "C" {

void BO8_GASZ(const double* gas_sg, const double* t_f, const double* p, double* z) {
  if (!z) return;
  *z = bo::kUnset;
  standin::c_entry_guard([&] {
    if (!finite3(gas_sg, t_f, p)) return;
    if (!(*gas_sg >= 0.5 && *gas_sg <= 2.0) || *p < 0.0 || *p > bo::kMaxPressure ||
        *t_f < bo::kMinTemperature - 100.0 || *t_f > bo::kMaxTemperature)
      return;
    if (*p == 0.0) {
      *z = 1.0;
      return;
    }
    const bo::PseudoCritical pc = bo::sutton_pseudo_critical(*gas_sg, 0.0);
    *z = bo::dak_z((*t_f + bo::kRankine) / pc.tpc_r, *p / pc.ppc_psia);
  });
}

void BO8_GASVIS(const double* gas_sg, const double* t_r, const double* density,
                const double* factor, double* viscosity) {
  if (!viscosity) return;
  *viscosity = bo::kUnset;
  standin::c_entry_guard([&] {
    if (!finite3(gas_sg, t_r, density) || !factor || !std::isfinite(*factor)) return;
    if (!(*gas_sg >= 0.5 && *gas_sg <= 2.0) || !(*t_r > 300.0) || *t_r > 1500.0 ||
        *density < 0.0 || *density > 60.0 || !(*factor > 0.0))
      return;
    *viscosity = *factor * bo::lee_gonzalez_eakin_viscosity(bo::kAirMw * *gas_sg, *t_r, *density);
  });
}

void BO_GET_I4(const char* name, int32_t* value, int32_t* status, int64_t name_len) {
  int32_t st = 1;
  standin::c_entry_guard(&st, [&] {
    const bo::BlackOilSpec* s = bo::fluid_spec(bo::current_fluid());
    if (!s) {
      st = 2;
      return;
    }
    if (standin::keyword_equal(text(name, name_len), "BOMODEL")) {
      if (value) *value = s->model;
      st = 0;
      return;
    }
    st = 1;
  });
  if (st != 0 && value) *value = -17777;
  if (status) *status = st;
}

void BO_GET_R8(const char* name, double* value, int32_t* status, int64_t name_len) {
  int32_t st = 1;
  double v = bo::kUnset;
  standin::c_entry_guard(&st, [&] {
    const bo::BlackOilSpec* s = bo::fluid_spec(bo::current_fluid());
    if (!s) {
      st = 2;
      return;
    }
    const std::string_view n = text(name, name_len);
    struct Entry {
      const char* key;
      double val;
    };
    const Entry table[] = {{"YCO2", s->y_co2},   {"API", s->api}, {"GASSG", s->gas_sg},
                           {"WATSG", s->water_sg}, {"GOR", s->gor}, {"WCUT", s->water_cut},
                           {"PB", s->pb_cal}};
    st = 1;
    for (const Entry& e : table) {
      if (standin::keyword_equal(n, e.key)) {
        v = e.val;
        st = 0;
        break;
      }
    }
  });
  if (value) *value = st == 0 ? v : bo::kUnset;
  if (status) *status = st;
}

void BO_SAVE(const int32_t* fluid, int32_t* status) {
  int32_t st = 1;
  standin::c_entry_guard(&st, [&] {
    if (!fluid) return;
    if (!bo::fluid_exists(*fluid)) {
      st = 2;
      return;
    }
    bo::set_current_fluid(*fluid);
    st = 0;
  });
  if (status) *status = st;
}

void BO_MARK_PRECIOUS(const int32_t* fluid, int32_t* status) {
  int32_t st = 1;
  standin::c_entry_guard(&st, [&] {
    if (!fluid) return;
    st = bo::mark_precious(*fluid) ? 0 : 2;
  });
  if (status) *status = st;
}

void BO_MIX_8(const int32_t* fluids, const double* amounts, const char* basis, const int32_t* count,
              int32_t* mixed, int32_t* status, int64_t basis_len) {
  int32_t st = 1;
  int32_t out = 0;
  standin::c_entry_guard(&st, [&] {
    if (!fluids || !amounts || !count || *count < 1) return;
    if (!standin::keyword_equal(text(basis, basis_len), "MASS")) return;
    st = bo::mix_by_mass(fluids, amounts, *count, &out);
  });
  if (mixed) *mixed = st == 0 ? out : 0;
  if (status) *status = st;
}

void* morrikan15_GetImageHeader(void) { return const_cast<platform_image_header*>(&kImageHeader); }

void morrikan15_testing_reset(void) { bo::reset_fluids(); }

}  // extern "C"
