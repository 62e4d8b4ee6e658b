// The bridge to the BP wax deposition model ("wax_bp.dll"): deposition on a
// converged segment (thickness, volume, roughness and mass rate at the end of
// the time step) and film method 7, the model's own hydrodynamic and film
// correlations. Everything crosses the boundary in SI by the fixed factors
// below.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engines/components/pipe/flowassurance/wax.h"
#include "engines/components/pipe/heat/heat_access.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/velktar/velktar.h"

namespace pipe_eng {

namespace {

// The model's own conversion factors, exactly as it was calibrated with (and
// the 15-digit pi of constants.h, kPi15, in its volumes and angle).
constexpr double kFt = 0.3048;                 // m per ft
constexpr double kPsi = 6894.8;                // Pa per psi
constexpr double kLb = 0.45359;                // kg per lb
constexpr double kFt3 = 35.315;                // ft3 per m3
constexpr double kDensity = kLb * kFt3;        // kg/m3 per lb/ft3
constexpr double kCp = 0.001;                  // Pa s per cP
constexpr double kTension = 0.001;             // N/m per dyn/cm
constexpr double kConductivity = 1.73073;      // W/(m K) per Btu/(h ft F)
constexpr double kHeatCapacity = 4186.8;       // J/(kg K) per Btu/(lb F)
constexpr double kHtc = 5.6783;                // W/(m2 K) per Btu/(h ft2 F)
constexpr double kKelvin = 273.16;             // K at 0 degC, as the model takes it
constexpr double kInPerMm = 0.03937008;
constexpr double kLbFt3PerKgM3 = 0.0624286;

enum Routine { kReaddcdt = 0, kThermo, kDeposit, kWrapper, kHtposu };
// Looked up under names blank-padded to 14 characters.
constexpr std::array<std::string_view, 5> kNames = {"READDCDT      ", "THERMO        ",
                                                    "DEPOSIT       ", "WAX_BP_WRAPPER",
                                                    "HTPOSU        "};
constexpr std::string_view kLibrary = "wax_bp.dll";

using ReaddcdtFn = void (*)(const char*, const char*, int64_t, int64_t);
using ThermoFn = void (*)(double*, double*, double*, double*, double*, double*, double*,
                          double*, double*, double*);
using DepositFn = void (*)(double*, double*, double*, double*, double*, double*, int32_t*,
                           double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*);
using WrapperFn = void (*)(int32_t*, int32_t*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*);
using HtposuFn = void (*)(int32_t*, double*, double*, double*, double*, double*, double*,
                          double*, double*, double*, double*, double*, double*, double*,
                          double*, double*, double*, double*, double*, double*);

template <class F>
F routine(Routine r) {
  return reinterpret_cast<F>(wax_bp_state().address[r]);
}

double f_to_c(double t_f) noexcept { return (t_f - 32.0) / 1.8; }

// BP option 1 sits in the word after option 2 (the record's own order).
int32_t bp_option_1(const PIPE_WAX_DEPOSITION_DATA& d) noexcept {
  int32_t v = 0;
  static_assert(sizeof d.reserved_3804 == sizeof v);
  std::memcpy(&v, d.reserved_3804, sizeof v);
  return v;
}

// "variables.txt" in the case directory (the sector's), never in the
// process's working directory; as it stands when no directory is given.
std::string variables_path(const PIPE_MAIN_CONTEXT& z) {
  std::string dir;
  if (z.ref.sector)
    dir = std::string(zwk::ftext::trimmed(zwk::ftext::view(z.ref.sector->further.case_directory)));
  if (dir.empty()) return "variables.txt";
  if (dir.back() != '/') dir += '/';
  return dir + "variables.txt";
}

constexpr WaxRegimeClasses kBpClass = {
    6,                              // -1 undefined
    2, 2, 3, 1, 5, 2, 3, 1, 4, 2,   // 0 Sm .. 9 Ss
    2, 2, 3, 1, 3, 5, 5, 7, 6, 7,   // 10 Sw .. 19 G
    6, 7, 2, 2, 6, 2, 1, 1, 1, 6,   // 20 De .. 29 O
    6, 6, 6, 6, 2, 5, 0, 0, 0};     // 30 Ow .. 35 bubbly, 36-38 unused

}  // namespace

WaxBpState& wax_bp_state() {
  static WaxBpState s;
  return s;
}
void wax_bp_state_reset() { wax_bp_state() = WaxBpState{}; }

void PIPE_WAX_BP_LOAD_DLL(int32_t& status) {
  status = 0;
  WaxBpState& s = wax_bp_state();
  if (!s.address[kReaddcdt]) status = wax_bind_plugin(kLibrary, kNames, s.address);
}

void PIPE_WAX_BP_INITIALIZE(PIPE_MAIN_CONTEXT& z, int32_t& status) {
  status = 0;
  WaxBpState& s = wax_bp_state();
  if (!s.first_call) return;
  PIPE_WAX_BP_LOAD_DLL(status);
  if (status != 0) return;
  if (!z.ref.wax_data) {
    wax_error("BP wax model: no wax data to initialise from", status);
    return;
  }
  if (!wax_data_file_ok(*z.ref.wax_data, "BP", status)) return;
  const std::string vars = variables_path(z);
  const char* file = z.ref.wax_data->model_data_file;
  routine<ReaddcdtFn>(kReaddcdt)(file, vars.data(), sizeof z.ref.wax_data->model_data_file,
                                 static_cast<int64_t>(vars.size()));
  s.first_call = false;
}

int32_t bp_wax_class(int32_t regime) noexcept {
  return wax_regime_class(kBpClass, regime);
}

void PIPE_WAX_BP_SEG(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t k, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_bp_seg");
  status = 0;
  if (!z.ref.wax_data || !z.ref.wax_results) return;
  PIPE_WAX_BP_INITIALIZE(z, status);
  if (status != 0) return;
  const PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;
  PIPE_WAX_DEPOSITION_RESULTS& w = *z.ref.wax_results;

  // Wall state.
  double tw_c = f_to_c(z.hx.t_inner_wall);
  double tw_k = tw_c + kKelvin;
  const double t_c = f_to_c(z.seg.tave);
  double p = z.seg.pave * kPsi;
  // Liquid viscosity at the wall, scaled by the absolute temperatures (a
  // Celsius ratio would divide by zero at a wall of 0 degC).
  double mu_w = stream.liquid_viscosity * kCp * (t_c + kKelvin) / tw_k;

  double w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0, w6 = 0, w7 = 0;
  routine<ThermoFn>(kThermo)(&w1, &w2, &w3, &w4, &w5, &tw_k, &p, &w6, &w7, &mu_w);

  // Inputs of the deposition.
  const double* tune = d.wax_tuning;
  double dt = d.time_step * 3600.0;
  const double eps = z.conduit.ruff / 12.0 * kFt;
  const double t_mm = std::max(w.segment_thickness, 0.0) / 12.0 * kFt * 1000.0;
  const double d_m = z.seg.d_flow_ft * kFt;
  const double df_m = z.conduit.d_conduit / 12.0 * kFt;
  const double l_m = z.seg.segmtl * kFt;
  const double v0 = kPi15 * (d_m - t_mm / 1000.0) * (t_mm / 1000.0) * l_m;
  double k_l = stream.liquid_conductivity * kConductivity;
  double cp_l = stream.liquid_heat_capacity * kHeatCapacity;
  const double ta_c = f_to_c(z.hx.t_ambient_avg);
  const double do_m = heat_od_ft(z) * kFt;
  const double u_si = z.heat.u * kHtc;
  // Radial temperature gradient at the wall; a stream without liquid
  // conduction has none to drive the deposit.
  double grad = (k_l > 0.0 && df_m > 0.0) ? (t_c - ta_c) * do_m * u_si / (k_l * df_m) : 0.0;
  int32_t option_2 = d.bp_option;
  double x = option_2 == 2 ? tune[5] : tune[0];
  double max_oil = tune[1], md_mult = tune[5], sr_mult = tune[4];
  double delta = 0.0, b = 0.0;
  routine<DepositFn>(kDeposit)(&w1, &w2, &w3, &w4, &w5, &mu_w, &option_2, &x, &max_oil, &md_mult,
                               &sr_mult, &tw_c, &grad, &w6, &dt, &delta, &b, &k_l, &cp_l);
  if (!std::isfinite(delta) || !std::isfinite(b) || !std::isfinite(w4) || !std::isfinite(w7)) {
    wax_error("BP wax model returned a value that is not a number (thickness increment, growth "
              "rate, deposit density or wax appearance temperature)",
              status);
    return;
  }
  if (t_mm <= 0.0) {
    delta = std::max(delta, 0.0);
    b = std::max(b, 0.0);
  }

  // New deposit, bounded by the radius so no diameter or volume goes negative.
  const double t1_mm = std::max(0.0, t_mm + delta);
  const double t1 = std::min(t1_mm * 0.001, 0.5 * d_m);
  const double v1 = kPi15 * (d_m - t1) * t1 * l_m;
  const double d_free = d_m - 2.0 * t1;
  const int32_t i = k - 1;
  w.thickness[i] = t1 * 12.0 / kFt;
  w.inner_diameter[i] = d_free * 12.0 / kFt;
  w.deposit_volume[i] = v1 * kFt3;
  // Absolute roughness of the deposited wall, in: the pipe's own plus the
  // deposit's share (a clean pipe keeps exactly its roughness).
  const double fr = tune[2];
  w.roughness[i] = (eps + fr * t1) * 12.0 / kFt;

  // Mass rate: the deposit's inner surface over the wall area, times the
  // growth rate and the deposit density.
  const double dv = (v1 - v0) * kFt3;
  const double area_d = delta != 0.0 ? dv * 1728.0 / (delta * 0.001 * 12.0 / kFt)
                                     : kPi15 * w.inner_diameter[i] * z.seg.segmtl * 12.0;
  const double area_w = kPi15 * (z.seg.d_flow_ft * 12.0) * (12.0 * z.seg.segmtl);
  const double m =
      area_w > 0.0
          ? (area_d / area_w) * (0.001 * b / kFt / 24.0) * w4 * kCm3PerFt3 / kIn2PerFt2
          : 0.0;
  w.mass_deposition_rate[i] = m;
  w.segment_mass_rate = m;
  w.segment_deposition_rate = b * kInPerMm / 24.0;  // mm/day to in/h
  w.model_outputs[2] = stream.liquid_conductivity * tune[3];
  w.model_outputs[1] = w4 * kLbFt3PerKgM3;
  w.deposit_temperature = (w7 - kKelvin) * 1.8 + 32.0;
  w.model_outputs[0] = d.maximum_yield;
}

void PIPE_WAX_BP_HFI(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& h, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_bp_hfi");
  status = 0;
  if (!z.ref.wax_data) return;
  // The model's film correlations need its data read first.
  PIPE_WAX_BP_INITIALIZE(z, status);
  if (status != 0) return;
  const PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;

  int32_t cls = bp_wax_class(z.corr.regime);
  int32_t option_1 = bp_option_1(d);
  double f = z.seg.fric;
  double d_m = z.seg.d_flow_ft * kFt;
  double df_m = z.conduit.d_conduit / 12.0 * kFt;
  double theta = z.seg.arad * 180.0 / kPi15;
  double q = 1.0 - stream.liquid_mass_fraction;
  double rho_l = stream.liquid_density * kDensity, rho_g = stream.gas_density * kDensity;
  double mu_l = stream.liquid_viscosity * kCp, mu_g = stream.gas_viscosity * kCp;
  double sigma = stream.ptstnl * kTension;
  double vsl = z.seg.vsl * kFt, vsg = z.seg.vsg * kFt;
  if (cls <= 5) {
    vsl = std::max(vsl, 0.001);
    vsg = std::max(vsg, 0.001);
  }
  double p_avg = z.seg.pave;
  double hl = z.seg.hl;
  double a1 = 0.0, a2 = 0.0;
  routine<WrapperFn>(kWrapper)(&cls, &option_1, &f, &d_m, &theta, &q, &rho_l, &rho_g, &mu_l,
                               &mu_g, &sigma, &vsl, &vsg, &p_avg, &a1, &hl, &a2);

  double mu_gw = mu_g, mu_lw = mu_l;
  const double tw = z.hx.t_inner_wall;
  if (zwk::ftext::keyword_equal(zwk::ftext::view(z.march.fluid_keyword), "VELKTAR") &&
      tw > kUnset) {
    double g[VKTR_PROP_GRADIENTS_COUNT] = {};
    PROP_GRADIENTS(g);
    const double dt = tw - z.seg.tave;
    const double gw = (g[12] * dt + stream.gas_viscosity) * kCp;
    const double lw = (g[20] * dt + stream.liquid_viscosity) * kCp;
    if (gw >= 0.0) mu_gw = gw;
    if (lw >= 0.0) mu_lw = lw;
  }
  double x = z.hx.cumulative_length * kFt;
  double work = 0.0;
  double k_l = stream.liquid_conductivity * kConductivity;
  double k_g = stream.gas_conductivity * kConductivity;
  double m_l = stream.liquid_mass_rate * kLb;
  double m_g = (stream.mass_rate - stream.liquid_mass_rate) * kLb;
  double cp_l = stream.liquid_heat_capacity * kHeatCapacity;
  double h_si = 0.0;
  routine<HtposuFn>(kHtposu)(&cls, &a1, &x, &hl, &work, &df_m, &rho_l, &vsl, &vsg, &k_l, &k_g,
                             &mu_g, &mu_gw, &mu_l, &mu_lw, &m_l, &m_g, &cp_l, &h_si, &a2);
  const double do_m = heat_od_ft(z) * kFt;
  if (!std::isfinite(h_si) || !(do_m > 0.0)) {
    wax_error("BP wax model film coefficient is not a number", status);
    return;
  }
  // At the flow surface in SI, referred to the outer diameter in field units.
  h = h_si * df_m / do_m / kHtc;
}

}  // namespace pipe_eng
