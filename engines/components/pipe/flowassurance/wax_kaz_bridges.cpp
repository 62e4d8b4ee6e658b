// The KAZ wax bridges: the single-component model, which sees the flow as
// one homogeneous phase (with the built-in test answers of kKazTestAnswers),
// and the multi-component model, which gets the phases apart and a longer
// list of tuning controls. Both send every argument in SI by its quantity
// code and turn the deposition rate into the thickness, bore, volume and
// roughness at the end of the time step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "engines/components/pipe/flowassurance/wax.h"
#include "engines/components/pipe/heat/heat_access.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/entry_guard.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using units::UNITCONV_P2WSSI;
using units::UNITCONV_WSSI2P;

constexpr int32_t kConsole = 6;
constexpr double kNoWaxDensity = 55.0000001;  // the record's "no density given"
constexpr int32_t kSinglePhaseRegime = 16;

using SegmentFn = void (*)(int32_t*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*,
                           int32_t*, char*, int64_t);
using InitializeFn = void (*)(int32_t*, const char*, int64_t);
// NUSSELT: regime, forms A and B, 19 inputs, then hA, hB, NuA, NuB.
using NusseltFn = void (*)(int32_t*, int32_t*, int32_t*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*);

void console(std::string_view text) {
  zwk::fmt::FreeLine l;
  l << text;
  zwk::uio::write_record(kConsole, l.str());
}
std::string record(std::string_view text, int32_t n) {
  zwk::fmt::FreeLine l;
  l << text << n;
  return l.str();
}

// The 30 arguments of KAZ_WAXM_SEGMENT (SI).
struct KazArgs {
  int32_t regime = kSinglePhaseRegime;
  double in[22] = {};  // arguments 2 to 23
  double rate = kUnset, wat = kUnset, deposit_density = 0.0,
         deposit_conductivity = 0.0, yield = kUnset;
  int32_t status = 0;
  char message[256];
  KazArgs() noexcept { std::memset(message, ' ', sizeof message); }
  double& at(int position) { return in[position - 2]; }  // by argument number
};

// The wax conductivity (Btu/(h ft F)): the section's detailed data, else
// asked of the plug-in once and kept in the detailed data for later
// segments. status the inquiry's.
double wax_conductivity(PIPE_MAIN_CONTEXT& z, int32_t& status) {
  status = 0;
  double k = z.ref.dhtd ? z.ref.dhtd->wax_conductivity : z.heat.wax_conductivity;
  if (k > kUnsetBound) return k;
  double si = kUnset;
  PIPE_WAX_INQUIRE_1_PARAM("WAXCOND", si, status);
  k = si > kUnsetBound ? UNITCONV_WSSI2P(si, 10) : kUnset;
  if (status == 0) {
    if (z.ref.dhtd) z.ref.dhtd->wax_conductivity = k;
    z.heat.wax_conductivity = k;
  }
  return k;
}

// Arguments 2 to 5, 14 to 21 and 23, the same for both models.
void common_arguments(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double k_wax, KazArgs& a) {
  const PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;
  const double df_ft = z.conduit.d_conduit / 12.0;
  a.at(2) = UNITCONV_P2WSSI(z.seg.pave, 102);
  a.at(3) = UNITCONV_P2WSSI(z.seg.tave, 708);
  a.at(4) = UNITCONV_P2WSSI(z.hx.t_inner_wall, 708);
  a.at(5) = UNITCONV_P2WSSI(z.hx.t_deposit_wall, 708);
  a.at(14) = UNITCONV_P2WSSI(z.seg.ref_grad[1] + z.seg.ref_grad[2], 25);
  a.at(15) = UNITCONV_P2WSSI(z.seg.dpag + z.seg.dpeg + z.seg.dpfg, 25);
  a.at(16) = df_ft > 0.0 ? heat_entrance_distance(z) / df_ft : 0.0;
  a.at(17) = UNITCONV_P2WSSI(z.conduit.d_conduit, 11);
  a.at(18) = z.seg.angle_deg;
  a.at(19) = UNITCONV_P2WSSI(z.ref.wax_results->segment_thickness, 11);
  a.at(20) = k_wax > kUnsetBound ? UNITCONV_P2WSSI(k_wax, 10) : kUnset;
  a.at(21) = UNITCONV_P2WSSI(d.wax_density, 16);
  a.at(23) = UNITCONV_P2WSSI(s.ptstnl, 49);
  a.deposit_density = a.at(21);
  a.deposit_conductivity = a.at(20);
}

// The controls both models send first: the liquid's density and viscosity,
// the film Nusselt number, the friction factor, full wetting, the two
// mechanism switches, then the tuning values. status the first refusal's.
void first_controls(PIPE_MAIN_CONTEXT& z, double rho, double mu, int32_t& status) {
  const PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;
  const double* tune = d.wax_tuning;
  const double sr_mult = tune[4], md_mult = tune[5], max_oil = tune[1];
  status = 0;
  PIPE_WAX_CONTROL_1_PARAM("LIQDENS", rho, 16, status);
  if (status == 0) PIPE_WAX_CONTROL_1_PARAM("LIQVISC", mu, 33, status);
  if (status == 0) PIPE_WAX_CONTROL_1_PARAM("NUSSELT", z.hx.film_nu, -1, status);
  if (status == 0) PIPE_WAX_CONTROL_1_PARAM("FRICTION", z.seg.fric, -1, status);
  if (status == 0) PIPE_WAX_CONTROL_1_PARAM("WETTING", 1.0, -1, status);
  auto mechanism = [&](double mult, std::string_view sw, int32_t on) {
    if (status != 0 || mult == 0.0 || !(std::abs(mult) <= 1000.0)) return;
    int32_t v = 0;
    PIPE_WAX_INQUIRE_1_SWITCH(sw, v, status);
    if (status == 0 && v == 0) PIPE_WAX_CONTROL_1_SWITCH(sw, on, status);
  };
  mechanism(md_mult, "MOLECDIFF", 1);
  mechanism(sr_mult, "REDUCTION", 3);
  if (status == 0) PIPE_WAX_CONTROL_1_PARAM("SRMULT", sr_mult, -1, status);
  if (status == 0) PIPE_WAX_CONTROL_1_PARAM("MDMULT", md_mult, -1, status);
  if (status == 0) PIPE_WAX_CONTROL_1_PARAM("MAXOIL", max_oil, -1, status);
  if (status == 0) PIPE_WAX_CONTROL_1_PARAM("MAXYIELD", d.maximum_yield, 102, status);
}

// KAZ_WAXM_SEGMENT; a model failure is reported with the model's message
// (kaz_report) and gives status 2, its outputs are kept all the same.
void model_call(KazArgs& a, std::string_view head, int32_t& status) {
  status = 0;
  auto f = reinterpret_cast<SegmentFn>(wax_kaz_state().address[kKazSegment]);
  if (!f) {
    wax_error("KAZ wax plug-in routine KAZ_WAXM_SEGMENT is not loaded", status);
    return;
  }
  double* x = a.in;
  f(&a.regime, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5], &x[6], &x[7], &x[8], &x[9], &x[10],
    &x[11], &x[12], &x[13], &x[14], &x[15], &x[16], &x[17], &x[18], &x[19], &x[20], &x[21],
    &a.rate, &a.wat, &a.deposit_density, &a.deposit_conductivity, &a.yield, &a.status,
    a.message, sizeof a.message);
  if (a.status != 0) {
    zwk::fmt::FreeLine why;
    why << zwk::ftext::trimmed(std::string_view(a.message, sizeof a.message));
    kaz_report({record(head, a.status), why.str()}, &a.status);
    status = kKazModelFailed;
  }
}

// Results of the step from the returned rate (m/s) and deposit density
// (kg/m3); the same density goes into the results and the mass rate.
void store_results(PIPE_MAIN_CONTEXT& z, int32_t k, const KazArgs& a, int32_t& status) {
  PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;
  PIPE_WAX_DEPOSITION_RESULTS& w = *z.ref.wax_results;
  if (!std::isfinite(a.rate) || !std::isfinite(a.deposit_density)) {
    int32_t e = 0;
    wax_error("KAZ wax model returned a deposition rate or deposit density that is not a number",
              e);
    if (status == 0) status = e;
    return;
  }
  const double r = a.rate, rho_d = a.deposit_density;
  w.segment_deposition_rate = UNITCONV_WSSI2P(r, 11) * 3600.0;  // in/h
  w.deposit_temperature = UNITCONV_WSSI2P(a.wat, 708);
  w.model_outputs[0] = UNITCONV_WSSI2P(a.yield, 102);
  w.model_outputs[1] = UNITCONV_WSSI2P(rho_d, 16);
  w.model_outputs[2] = UNITCONV_WSSI2P(a.deposit_conductivity, 10);
  const double m = r * 3600.0 * 24.0 / 0.3048 / 24.0 * rho_d * kCm3PerFt3 / kIn2PerFt2;
  const int32_t i = k - 1;
  w.mass_deposition_rate[i] = m;
  w.segment_mass_rate = m;
  const double d_pipe = z.conduit.d_flow;
  // The deposit cannot grow past the pipe's radius.
  const double t1 = std::min(
      std::max(0.0, d.model_time_step / 3600.0 * w.segment_deposition_rate + w.segment_thickness),
      0.5 * d_pipe);
  w.thickness[i] = t1;
  w.inner_diameter[i] = d_pipe - 2.0 * t1;
  // The bore factor takes the deposit the step started from, the thickness
  // factor the new one.
  w.deposit_volume[i] =
      wax_annulus_volume(t1 / 12.0, d_pipe / 12.0, z.seg.segmtl, w.segment_thickness / 12.0);
  const double rough = d.wax_roughness;
  const double own = z.ref.sector ? z.ref.sector->point.roughness : z.conduit.ruff;
  w.roughness[i] = (t1 > 0.0 && rough >= 0.0) ? std::min(rough, t1) : own;
  d.roughness_option = 2;
}

bool time_step_ok(const PIPE_WAX_DEPOSITION_DATA& d, int32_t& status) {
  if (d.model_time_step > 0.0 && std::isfinite(d.model_time_step)) return true;
  wax_error("KAZ wax model: the time step in seconds must be above 0", status);
  return false;
}

// The wax data of a KAZ segment call, null when there is nothing to
// deposit: the march has no wax records, or their time step is refused
// (status says so).
PIPE_WAX_DEPOSITION_DATA* kaz_segment_data(PIPE_MAIN_CONTEXT& z, int32_t& status) {
  status = 0;
  if (!z.ref.wax_data || !z.ref.wax_results) return nullptr;
  PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;
  if (!time_step_ok(d, status)) return nullptr;
  return &d;
}

double insitu(double vs, double fraction) { return fraction > 0.0 ? vs / fraction : 0.0; }

// The model's own initialisation with its data file; its status checked.
void model_initialise(PIPE_WAX_DEPOSITION_DATA& d, int32_t& status) {
  auto f = reinterpret_cast<InitializeFn>(wax_kaz_state().address[kKazInitialize]);
  if (!f) {
    wax_error("KAZ wax plug-in routine KAZ_WAXM_INITIALIZE is not loaded", status);
    return;
  }
  int32_t st = 0;
  f(&st, d.model_data_file, sizeof d.model_data_file);
  if (st != 0)
    wax_error("KAZ wax model could not initialise from " +
                  std::string(zwk::ftext::trimmed(zwk::ftext::view(d.model_data_file))) +
                  " (status " + std::to_string(st) + ")",
              status);
}

std::string data_file(const PIPE_WAX_DEPOSITION_DATA& d) {
  return std::string(zwk::ftext::trimmed(zwk::ftext::view(d.model_data_file)));
}

}  // namespace

bool kaz_version_ok(std::string_view line) noexcept {
  return line.find("1.1") != std::string_view::npos || line.find("1.2") != std::string_view::npos;
}

void PIPE_WAX_KAZS_LOAD_DLL(int32_t& status) {
  status = 0;
  if (!pipe_switch(PipeSwitch::kKazTestAnswers)) PIPE_WAX_KAZM_LOAD_DLL(status);
}

void KAZ_WAX_INITIALIZE(int32_t& status) {
  if (!pipe_switch(PipeSwitch::kKazTestQuiet)) console(" test ver of kaz_wax_initialize called...");
  status = 0;
}

void KAZ_WAX_SEGMENT(const void*, const void*, double t_k, const void*, const void*, const void*,
                     const void*, const void*, const void*, const void*, const void*, const void*,
                     const void*, const void*, double& rate, double& wat, double& density,
                     double& conductivity, double& yield, int32_t& status,
                     std::span<char> message) {
  rate = std::max(0.0, 360.0 - t_k) * 1.0e-9;
  wat = 360.0;
  density = 750.0;
  conductivity = 0.0;
  yield = 0.0;
  status = 0;
  zwk::ftext::assign(message, "boo");
  if (!pipe_switch(PipeSwitch::kKazTestQuiet)) console(" test ver of kaz_wax_segment called...");
}

void PIPE_WAX_KAZS_INITIALIZE(PIPE_WAX_DEPOSITION_DATA& d, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_kazs_initialize");
  status = 0;
  WaxKazState& s = wax_kaz_state();
  s.kazs_initialised = false;
  const bool test_mode = pipe_switch(PipeSwitch::kKazTestAnswers);
  PIPE_WAX_KAZS_LOAD_DLL(status);
  if (status != 0) return;
  // The file is read by the component count check (kKazComponentCount) and
  // by the plug-in; the built-in test answers read nothing.
  const bool count_check = pipe_switch(PipeSwitch::kKazComponentCount);
  if ((count_check || !test_mode) && !wax_data_file_ok(d, "KAZS", status)) return;
  if (count_check) {
    std::ifstream in(data_file(d));
    if (!in) {
      wax_error("KAZ data file " + data_file(d) + " cannot be read", status);
      return;
    }
    std::string line;
    for (int n = 0; n < 100 && std::getline(in, line); ++n) {
      if (line.find("Number of Components") == std::string::npos) continue;
      int64_t count = 0;
      zwk::fmt::read_I(std::string_view(line).substr(0, 4), count);
      if (count > 100) {
        // The stream closes with the scope before the job ends.
        in.close();
        const std::string text = std::to_string(count) + " components in " + data_file(d);
        EMAN_DATA_C(text.data(), static_cast<int64_t>(text.size()));
        const int32_t m = msg::kTooManyComponents;
        TORV_ERR_JOB_ABORT(&m, &status);
        if (status == 0) status = msg::kTooManyComponents;
        return;
      }
      break;
    }
  }
  if (test_mode) {
    KAZ_WAX_INITIALIZE(status);
  } else {
    model_initialise(d, status);
    if (status != 0) return;
  }
  s.kazs_initialised = true;
}

void PIPE_WAX_KAZS_SEG(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& st, int32_t k, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_kazs_seg");
  PIPE_WAX_DEPOSITION_DATA* const data = kaz_segment_data(z, status);
  if (!data) return;
  PIPE_WAX_DEPOSITION_DATA& d = *data;
  const bool test_mode = pipe_switch(PipeSwitch::kKazTestAnswers);
  // The model must have read its data; in test mode the plug-in is asked
  // only for an unset wax conductivity, and then loaded first.
  if (!test_mode && !wax_kaz_state().kazs_initialised) {
    wax_error("KAZS wax model used before its initialisation (PIPE_WAX_KAZS_INITIALIZE)", status);
    return;
  }
  const double k_given = z.ref.dhtd ? z.ref.dhtd->wax_conductivity : z.heat.wax_conductivity;
  if (test_mode && !(k_given > kUnsetBound)) {
    PIPE_WAX_KAZM_LOAD_DLL(status);
    if (status != 0) return;
  }
  const double k_wax = wax_conductivity(z, status);
  if (status != 0) return;

  KazArgs a;
  common_arguments(z, st, k_wax, a);
  a.regime = kSinglePhaseRegime;
  a.at(6) = a.at(7) = UNITCONV_P2WSSI(z.seg.vm, 31);
  a.at(8) = UNITCONV_P2WSSI(st.noslip_density, 16);
  a.at(9) = UNITCONV_P2WSSI(st.mixture_viscosity, 33);
  a.at(10) = a.at(11) = UNITCONV_P2WSSI(st.mixture_heat_capacity, 9);
  a.at(12) = a.at(13) = UNITCONV_P2WSSI(st.mixture_conductivity, 10);
  a.at(22) = 1.0;

  if (test_mode) {
    // The older layout's other arguments are not read by the test answers.
    KAZ_WAX_SEGMENT(nullptr, nullptr, a.at(4), nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, a.rate, a.wat,
                    a.deposit_density, a.deposit_conductivity, a.yield, a.status,
                    std::span<char>(a.message, sizeof a.message));
  } else {
    first_controls(z, st.noslip_density, st.mixture_viscosity, status);
    if (status == 0)
      PIPE_WAX_CONTROL_1_PARAM("WAXROUGH", d.wax_roughness, 11, status);
    if (status != 0) return;
    model_call(a, " non-zero status from kaz-wax-segment:", status);
  }
  store_results(z, k, a, status);
}

void PIPE_WAX_KAZM_INITIALIZE(PIPE_WAX_DEPOSITION_DATA& d, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_kazm_initialize");
  status = 0;
  // The plug-in reads the file whatever kKazComponentCount, which skips the
  // version check here, says.
  const bool version_check = !pipe_switch(PipeSwitch::kKazComponentCount);
  std::string first;
  if (!wax_data_file_ok(d, "KAZM", status, version_check ? &first : nullptr)) return;
  if (version_check && !kaz_version_ok(first)) {
    const std::string text = data_file(d) + ": first line \"" + first.substr(0, 80) + "\"";
    EMAN_DATA_C(text.data(), static_cast<int64_t>(text.size()));
    const int32_t m = msg::kDataFileVersion;
    TORV_ERR_JOB_ABORT(&m, &status);
    if (status == 0) status = msg::kDataFileVersion;
    return;
  }
  PIPE_WAX_KAZM_LOAD_DLL(status);
  if (status != 0) return;
  model_initialise(d, status);
}

void PIPE_WAX_KAZM_SEG(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& st, int32_t k, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_kazm_seg");
  PIPE_WAX_DEPOSITION_DATA* const data = kaz_segment_data(z, status);
  if (!data) return;
  PIPE_WAX_DEPOSITION_DATA& d = *data;
  if (!wax_kaz_state().address[kKazSegment]) {
    PIPE_WAX_KAZM_LOAD_DLL(status);
    if (status != 0) return;
  }
  int32_t inquiry = 0;
  const double k_wax = wax_conductivity(z, inquiry);  // a refusal goes on with -1e31

  KazArgs a;
  common_arguments(z, st, k_wax, a);
  const double hl = z.seg.hl;
  a.regime = z.corr.regime;
  const double v_l = z.hx.v_liquid_insitu > kUnsetBound ? z.hx.v_liquid_insitu : insitu(z.seg.vsl, hl);
  const double v_g = z.hx.v_gas_insitu > kUnsetBound ? z.hx.v_gas_insitu : insitu(z.seg.vsg, 1.0 - hl);
  a.at(6) = UNITCONV_P2WSSI(v_l, 31);
  a.at(7) = UNITCONV_P2WSSI(v_g, 31);
  a.at(8) = UNITCONV_P2WSSI(st.gas_density, 16);
  a.at(9) = UNITCONV_P2WSSI(st.gas_viscosity, 33);
  a.at(10) = UNITCONV_P2WSSI(st.liquid_heat_capacity, 9);
  a.at(11) = UNITCONV_P2WSSI(st.gas_heat_capacity, 9);
  a.at(12) = UNITCONV_P2WSSI(st.liquid_conductivity, 10);
  a.at(13) = UNITCONV_P2WSSI(st.gas_conductivity, 10);
  a.at(22) = hl;

  {
    static int32_t control_handle = -1;
    PipeTrace control_trace(control_handle, "kaz_waxm_control");
    const double* tune = d.wax_tuning;
    first_controls(z, st.liquid_density, st.liquid_viscosity, status);
    struct Control {
      const char* keyword;
      double value;
      int32_t code;
    };
    const Control more[] = {{"COEFFT2R", tune[6], -1}, {"COEFFS2Y", tune[7], -1},
                            {"COEFFSF", tune[8], -1},  {"COEFFTF", tune[9], -1},
                            {"WAXTRANS", tune[10], 67}, {"COEFF2P", d.coeff2p, -1},
                            {"WAXROUGH", d.wax_roughness, 11}};
    for (const Control& c : more)
      if (status == 0) PIPE_WAX_CONTROL_1_PARAM(c.keyword, c.value, c.code, status);
    if (status == 0 && d.wax_density != kNoWaxDensity)
      PIPE_WAX_CONTROL_1_PARAM("WAXDENS", d.wax_density, 16, status);
  }
  if (status != 0) {
    // The refusal itself went to the error library with the control.
    kaz_report({record("Validation Error: wax calculation not performed", status)}, nullptr);
    return;
  }
  {
    static int32_t segment_handle = -1;
    PipeTrace segment_trace(segment_handle, "kaz_waxm_segment");
    model_call(a, " non-zero status from kaz_waxm_segment:", status);
  }
  store_results(z, k, a, status);
}

void PIPE_WAX_KAZM_HFI(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& st, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_kazm_hfi");
  PIPE_WAX_KAZM_LOAD_DLL(status);
  if (status != 0) return;
  auto f = reinterpret_cast<NusseltFn>(wax_kaz_state().address[kKazNusselt]);
  if (!f) {
    wax_error("KAZ wax plug-in routine NUSSELT is not loaded", status);
    return;
  }
  // Film methods 101 to 200 name the plug-in's single-phase form A, 201 to
  // 300 its two-phase form B; -999 asks for neither.
  const int32_t m = z.hx.film_method;
  int32_t regime = z.corr.regime;
  int32_t method_a = (m >= 101 && m <= 200) ? m - 100 : -999;
  int32_t method_b = (m >= 201 && m <= 300) ? m - 200 : -999;
  const double hl = z.seg.hl;
  const double v_l = z.hx.v_liquid_insitu > kUnsetBound ? z.hx.v_liquid_insitu : insitu(z.seg.vsl, hl);
  const double v_g = z.hx.v_gas_insitu > kUnsetBound ? z.hx.v_gas_insitu : insitu(z.seg.vsg, 1.0 - hl);
  double x[23] = {UNITCONV_P2WSSI(z.conduit.d_conduit, 11),
                  UNITCONV_P2WSSI(heat_entrance_distance(z), 12),
                  z.seg.angle_deg,
                  UNITCONV_P2WSSI(z.seg.pave, 102),
                  UNITCONV_P2WSSI(v_l, 31),
                  UNITCONV_P2WSSI(st.liquid_viscosity, 33),
                  UNITCONV_P2WSSI(st.liquid_density, 16),
                  UNITCONV_P2WSSI(st.liquid_heat_capacity, 9),
                  UNITCONV_P2WSSI(st.liquid_conductivity, 10),
                  UNITCONV_P2WSSI(v_g, 31),
                  UNITCONV_P2WSSI(st.gas_viscosity, 33),
                  UNITCONV_P2WSSI(st.gas_density, 16),
                  UNITCONV_P2WSSI(st.gas_heat_capacity, 9),
                  UNITCONV_P2WSSI(st.gas_conductivity, 10),
                  UNITCONV_P2WSSI(st.ptstnl, 49),
                  UNITCONV_P2WSSI(z.seg.ref_grad[1], 25),
                  UNITCONV_P2WSSI(z.seg.dpfg, 25),
                  hl,
                  z.seg.fric,
                  kUnset, kUnset, kUnset, kUnset};
  f(&regime, &method_a, &method_b, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5], &x[6], &x[7], &x[8],
    &x[9], &x[10], &x[11], &x[12], &x[13], &x[14], &x[15], &x[16], &x[17], &x[18], &x[19],
    &x[20], &x[21], &x[22]);
  const bool a = method_a != -999, b = method_b != -999;
  if (!a && !b) {
    z.heat.film = 0.0;
    return;
  }
  const double h_si = a ? x[19] : x[20], nu = a ? x[21] : x[22];
  const double d_out_ft = heat_od_ft(z);
  if (!std::isfinite(h_si) || !std::isfinite(nu) || !(d_out_ft > 0.0)) {
    wax_error("KAZ wax model film coefficient is not a number", status);
    return;
  }
  // At the flow surface in SI, referred to the outer diameter in field units.
  z.heat.film = UNITCONV_WSSI2P(h_si * (z.conduit.d_conduit / 12.0) / d_out_ft, 14);
  z.hx.film_nu = nu;
}

}  // namespace pipe_eng

extern "C" {

PIPE_API void PIPE_WAX_KAZS_INITIALIZE(PIPE_WAX_DEPOSITION_DATA* data, const void* /*unused*/,
                                       int32_t* status) {
  pipe_eng::guarded_entry(data, status, [&] { pipe_eng::PIPE_WAX_KAZS_INITIALIZE(*data, *status); });
}

PIPE_API void PIPE_WAX_KAZM_INITIALIZE(PIPE_WAX_DEPOSITION_DATA* data, const void* /*unused*/,
                                       int32_t* status) {
  pipe_eng::guarded_entry(data, status, [&] { pipe_eng::PIPE_WAX_KAZM_INITIALIZE(*data, *status); });
}

}  // extern "C"
