// The bridge to the Shell wax deposition model ("wdrs.dll"): its
// initialisation from the data record's tables and options, the deposition
// on a converged segment, film method 6, and the model's time-step size. The
// model takes field units, in two blocks kept for the run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engines/components/pipe/flowassurance/wax.h"
#include "engines/components/pipe/heat/heat_access.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/entry_guard.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

// Initialisation binds four plug-in routines, copies the usable table points and parameters into
// one state shared by the whole process, and marks it ready once WDRINA accepts them. A segment
// call then fills the real and integer blocks in that state, runs WDRSA on them and reads the
// answers from the same positions. Mode "calc" hands back only a film coefficient, while mode "end
// " writes the results at position k. A segment call initialises the model itself when needed, but
// the time-step query refuses to run before that. Segment failures are returned with
// kShellFailureBase added.
enum Routine { kWdrsa = 0, kWdrts, kWdrerr, kWdrina };
// The names stand in the order of Routine, because routine() uses the enumerator as the index into
// the addresses bound from this list.
constexpr std::array<std::string_view, 4> kNames = {"WDRSA", "WDRTS", "WDRERR", "WDRINA"};
constexpr std::string_view kLibrary = "wdrs.dll";
constexpr int32_t kConsole = 6;
// Also the distance between neighbouring columns in the flat tables, so it enters the index
// arithmetic and is passed to the model in ip[5] and ip[7].
constexpr int32_t kTableSlots = 30;
constexpr double kTableUnset = kUnsetTableValue;
constexpr double kAbsoluteZeroF = -459.67;
// These values go to the model as they are, in ib[2].
constexpr int32_t kModeEnd = 2, kModeCalc = 3;

using WdrsaFn = void (*)(double*, int32_t*);
using WdrtsFn = void (*)(double*, double*, double*, double*, double*, int32_t*);
using WdrerrFn = void (*)(int32_t*, char*, int64_t);
using WdrinaFn = void (*)(double*, double*, double*, int32_t*);

// Makes no check for a null address, so callers must have passed all_bound() or a successful load
// first.
template <class F>
F routine(Routine r) {
  return reinterpret_cast<F>(wax_shell_state().address[r]);
}

int32_t nmain_unit(const PIPE_MAIN_CONTEXT& z) { return context_unit(z, kUnitNmain); }

void free_line(int32_t unit, std::string_view head, std::string_view text) {
  if (unit <= 0) return;
  zwk::fmt::FreeLine l;
  l << head << text;
  zwk::uio::write_record(unit, l.str());
}

// The model's message for a status, into the module's 64-character text.
std::string_view model_message(int32_t code) {
  // The returned view points into the shared buffer, which the next call overwrites; callers
  // therefore copy it into a string before doing anything else.
  WaxShellState& s = wax_shell_state();
  std::memset(s.message, ' ', sizeof s.message);
  routine<WdrerrFn>(kWdrerr)(&code, s.message, sizeof s.message);
  return std::string_view(s.message, sizeof s.message);
}

int32_t count_of(const PIPE_WAX_DEPOSITION_DATA& d, int which) { return d.table_count[which]; }

// Entries run in regime order starting at -1, so the position is the regime plus one: regime 12 is
// the fourteenth entry and gives class 5.
constexpr WaxRegimeClasses kShellClass = {
    7,                              // -1 undefined
    1, 1, 5, 3, 7, 1, 5, 3, 7, 1,   // 0 Sm .. 9 Ss
    2, 2, 5, 3, 5, 7, 7, 6, 7, 7,   // 10 Sw .. 19 G
    7, 6, 2, 2, 7, 4, 3, 3, 3, 7,   // 20 De .. 29 O
    7, 7, 7, 7, 1, 7, 0, 0, 0};     // 30 Ow .. 35 bubbly, 36-38 unused

// The segment's real block for the model: its state, the deposit and the
// fluid in field units, lengths in ft (the bore d_pipe_in in in, the outer
// diameter d_out_ft in ft), velocities also per hour; the deposit volume
// (ft3) in position 9 for mode "end ".
void fill_segment_block(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& st,
                        const PIPE_WAX_DEPOSITION_DATA& d, const PIPE_WAX_DEPOSITION_RESULTS& w,
                        int32_t mode, double volume, double d_pipe_in, double d_out_ft,
                        double* r) {
  const double df_ft = z.conduit.d_conduit / 12.0;
  // Superficial velocity, density and viscosity of one phase on the conduit bore; a viscosity of
  // zero or below gives 0 instead of a division by zero.
  auto reynolds = [&](double v, double rho, double mu) {
    return mu > 0.0 ? df_ft * v * rho * kReynoldsFactor / mu : 0.0;
  };
  r[0] = z.seg.tave;
  r[1] = z.seg.pave;
  r[2] = z.hx.t_inner_wall;
  r[3] = 100.0;
  r[4] = z.hx.t_ambient_avg;
  r[5] = df_ft;
  r[6] = w.segment_thickness / 12.0;
  r[7] = z.seg.segmtl;
  r[8] = mode == kModeEnd ? volume : 1.0;
  r[9] = d.time_step;
  // Positions 10, 11 and 19 are read back after a deposit call as wax appearance temperature, mass
  // rate and roughness, so these are only starting values.
  r[10] = kUnset;
  r[11] = 0.0;
  r[12] = r[13] = r[14] = r[15] = 1.0;
  // Moves the film coefficient from the outer diameter to the flow bore by the ratio of diameters:
  // 50 on a 6 in outside becomes 60 on a 5 in bore. The caller applies the inverse ratio to what
  // comes back.
  r[16] = d_pipe_in > 0.0 ? z.heat.film * (d_out_ft * 12.0) / d_pipe_in : 0.0;
  // The sector's own roughness goes before the conduit's; both are in inches and are sent in ft.
  r[17] = d_out_ft;
  r[18] = (z.ref.sector ? z.ref.sector->point.roughness : z.conduit.ruff) / 12.0;
  r[19] = 1.0;
  r[20] = z.seg.hl;
  r[21] = st.gas_conductivity;
  r[22] = st.liquid_conductivity;
  r[23] = st.gas_viscosity;
  r[24] = st.liquid_viscosity;
  r[25] = reynolds(z.seg.vsg, st.gas_density, st.gas_viscosity);
  r[26] = reynolds(z.seg.vsl, st.liquid_density, st.liquid_viscosity);
  r[27] = st.gas_density;
  r[28] = st.liquid_density;
  r[29] = st.ptstnl;
  r[30] = z.seg.angle_deg;
  r[31] = z.seg.vsg * 3600.0;
  r[32] = z.seg.vsl * 3600.0;
  r[33] = st.gas_heat_capacity;
  r[34] = st.liquid_heat_capacity;
}

// One absent routine makes the whole set count as unbound, so a partial binding leads to a new
// load instead of a null call.
bool all_bound() {
  for (void* a : wax_shell_state().address)
    if (!a) return false;
  return true;
}

}  // namespace

// The position k counts from 1 and matters only in mode "end ", as does volume. The film argument
// is written only by a successful "calc", so a failed call leaves the caller's value alone.
void PIPE_WAX_SHELL_SEG_INTERNAL(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& st, int32_t k,
                                 std::string_view mode_text, double volume, double& film,
                                 int32_t& status) {
  status = 0;
  WaxShellState& s = wax_shell_state();
  // The comparison is exact, including the trailing blank: "end" without it is refused.
  const int32_t mode = mode_text == "end " ? kModeEnd : mode_text == "calc" ? kModeCalc : 0;
  if (mode == 0) {
    wax_error("Shell wax segment mode \"" + std::string(mode_text) +
                  "\" is neither \"end \" (deposit) nor \"calc\" (film coefficient)",
              status);
    status += kShellFailureBase;
    return;
  }
  if (!z.ref.wax_data || !z.ref.wax_results) {
    constexpr std::string_view text = "wax_shell: structures not allocated for init call";
    KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
    status = kShellFailureBase + 1;
    return;
  }
  // A failed initialisation leaves the flag false, so the next segment tries again rather than
  // running on half-set tables.
  if (!all_bound() || !s.initialised) {
    int32_t init = 0;
    PIPE_WAX_SHELL_INITIALIZE(*z.ref.wax_data, *z.ref.wax_results, init);
    if (init != 0) {
      status = kShellFailureBase + init;
      return;
    }
  }
  const PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;
  PIPE_WAX_DEPOSITION_RESULTS& w = *z.ref.wax_results;
  const double d_pipe_in = z.conduit.d_flow;
  const double d_out_ft = heat_od_ft(z);
  fill_segment_block(z, st, d, w, mode, volume, d_pipe_in, d_out_ft, s.real_block);
  double* r = s.real_block;
  int32_t* ib = s.integer_block;
  ib[0] = shell_wax_class(z.corr.regime);
  // The model reports through this position, and success is a negative value. The 0 set here
  // therefore counts as a failure if the model leaves it untouched.
  ib[1] = 0;
  ib[2] = mode;
  routine<WdrsaFn>(kWdrsa)(r, ib);
  if (ib[1] >= 0) {
    const int32_t code = ib[1];
    const std::string text(model_message(code));
    free_line(nmain_unit(z), "WAX seg: ", text);
    wax_plugin_error(code, text);
    status = kShellFailureBase + code;
    return;
  }
  // Inverse of the ratio applied in position 16: 60 on a 5 in bore goes back to 50 on a 6 in
  // outside.
  const double film_out = r[16] * d_pipe_in / (d_out_ft * 12.0);
  if (mode == kModeCalc) {
    if (!std::isfinite(film_out)) {
      wax_error("Shell wax model film coefficient is not a number", status);
      status += kShellFailureBase;
      return;
    }
    film = film_out;
    return;
  }
  // Tested before the first result is written, so a bad answer leaves the old profile whole. Bore
  // and thickness are absent from the test because a NaN there has its own replacement below.
  if (!std::isfinite(r[8]) || !std::isfinite(r[10]) || !std::isfinite(r[11]) ||
      !std::isfinite(r[19])) {
    int32_t e = 0;
    wax_error("Shell wax model returned a value that is not a number (deposit volume, wax "
              "appearance temperature, mass rate or roughness)",
              e);
    status = kShellFailureBase + e;
    return;
  }
  // The density divides the mass rate below; written as a negation, the test also refuses NaN.
  if (!(d.wax_density > 0.0)) {
    int32_t e = 0;
    wax_error("Shell wax model: the wax density must be above 0 lb/ft3", e);
    status = kShellFailureBase + e;
    return;
  }
  const int32_t i = k - 1;
  // The model works in ft and the results are kept in inches. A NaN bore falls back to the
  // conduit's present bore, and a NaN thickness to the deposit the step started from.
  w.inner_diameter[i] = std::isnan(r[5]) ? z.conduit.d_conduit : r[5] * 12.0;
  w.thickness[i] = std::isnan(r[6]) ? w.segment_thickness : r[6] * 12.0;
  w.roughness[i] = r[19] * 12.0;
  w.deposit_volume[i] = r[8];
  w.mass_deposition_rate[i] = r[11];
  w.spare_profile[i] = z.heat.u;  // the segment's overall coefficient
  w.deposit_temperature = r[10];
  w.segment_mass_rate = r[11];
  // Mass to pounds, then to volume by the density, then from cubic feet to cubic inches: a rate of
  // 1.0e6 at 50 lb/ft3 gives 2.204634 / 50 * 1728, about 76.2.
  w.segment_deposition_rate = r[11] / 1.0e6 * 2.204634 / d.wax_density * 12.0 * 12.0 * 12.0;
  // A film coefficient that is not finite does not fail a deposit step; the earlier value simply
  // stays.
  w.spare_640112[0] = std::isfinite(film_out) ? film_out : w.spare_640112[0];
  w.model_outputs[0] = d.maximum_yield;
  w.model_outputs[1] = d.wax_density;
  w.model_outputs[2] = z.heat.wax_conductivity;
}

WaxShellState::WaxShellState() noexcept {
  std::fill(std::begin(tables), std::end(tables), kTableUnset);
  std::fill(std::begin(real_parameters), std::end(real_parameters), 0.0);
  std::fill(std::begin(integer_parameters), std::end(integer_parameters), 0);
  std::fill(std::begin(real_block), std::end(real_block), 0.0);
  std::fill(std::begin(integer_block), std::end(integer_block), 0);
  std::memset(message, ' ', sizeof message);
}

// One instance serves every caller in the process, so a second initialisation replaces the tables
// and clock of the first.
WaxShellState& wax_shell_state() {
  static WaxShellState s;
  return s;
}
// Assigns into the existing object, so references already taken from wax_shell_state() stay valid
// and see the reset values.
void wax_shell_state_reset() { wax_shell_state() = WaxShellState{}; }

int32_t shell_wax_class(int32_t regime) noexcept {
  return wax_regime_class(kShellClass, regime);
}

// A code of 1 or more wins and overwrites the three flags in the record. Below 1 the flags decide,
// and the record is left unchanged.
int32_t shell_option_code(PIPE_WAX_DEPOSITION_DATA& d) noexcept {
  // Only the lowest bit decides, so any odd value counts as true.
  auto on = [](pipe_logical f) { return (f & 1) != 0; };
  auto logical = [](bool b) { return b ? PIPE_TRUE : PIPE_FALSE; };
  int32_t t = d.option_code;
  if (t >= 1) {
    // The three logicals follow from the code (they are not its inverse
    // below: codes 1 to 8 read back as 5, 6, 7, 8, 1, 2, 3, 4).
    d.model_flags[2] = logical(t == 1 || t >= 6);
    d.model_flags[0] = logical(t == 2 || t == 3 || t == 6 || t == 7);
    d.model_flags[1] = logical(t == 2 || t == 4 || t == 6 || t == 8);
    return t;
  }
  // The sum runs from 1 to 8, so entry 0 of the table is never picked. With only flag 0 on it is 1
  // + 2 = 3, which gives code 7.
  const int32_t u = (on(d.model_flags[2]) ? 5 : 1) + (on(d.model_flags[0]) ? 2 : 0) +
                    (on(d.model_flags[1]) ? 1 : 0);
  constexpr int32_t kFromLogicals[9] = {0, 1, 8, 7, 6, 5, 4, 3, 2};
  return kFromLogicals[u];
}

void PIPE_WAX_SHELL_LOAD_DLL(int32_t& status) {
  status = 0;
  if (!all_bound()) status = wax_bind_plugin(kLibrary, kNames, wax_shell_state().address);
}

void PIPE_WAX_SHELL_INITIALIZE(PIPE_WAX_DEPOSITION_DATA& d, PIPE_WAX_DEPOSITION_RESULTS& w,
                               int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_shell_initialize");
  status = 0;
  WaxShellState& s = wax_shell_state();
  // Cleared before anything can fail, so each early return leaves the model marked as not ready.
  s.initialised = false;
  PIPE_WAX_SHELL_LOAD_DLL(status);
  if (status != 0) return;
  // The tables hold 30 entries each: a larger count would read past them.
  for (int c = 0; c < 3; ++c) {
    if (count_of(d, c) < 0 || count_of(d, c) > kTableSlots) {
      wax_error("Shell wax table count " + std::to_string(c + 1) + " is " +
                    std::to_string(count_of(d, c)) + ": it must be 0 to 30",
                status);
      return;
    }
  }
  // Wipes the points of an earlier initialisation, which would otherwise survive beyond a shorter
  // new table.
  std::fill(std::begin(s.tables), std::end(s.tables), kTableUnset);
  const double* t = d.model_tables;
  for (int pair = 0; pair < 2; ++pair) {
    const int32_t n = count_of(d, pair);
    // Each pair takes 60 places, 30 values and then their 30 temperatures: in the second pair,
    // entry 2 has its value at 62 and its temperature at 92.
    const int base = pair * 2 * kTableSlots;
    for (int i = 0; i < n; ++i) {
      const double value = t[base + i], temperature = t[base + kTableSlots + i];
      // A point is copied whole or not at all. A rejected one leaves an unset gap at its index;
      // later points do not move up.
      if (value > 0.0 && temperature > kAbsoluteZeroF) {
        s.tables[base + i] = value;
        s.tables[base + kTableSlots + i] = temperature;
      }
    }
  }
  // The eleven arrays but the third: unset entries take the array's first.
  double* arrays = d.model_tables + 4 * kTableSlots;
  const int32_t n3 = count_of(d, 2);
  for (int a = 0; a < 11; ++a) {
    if (a == 2) continue;
    double* col = arrays + a * kTableSlots;
    // With a count of 0 or 1 nothing is filled, and if the first entry is itself unset the others
    // stay unset too.
    for (int i = 1; i < n3; ++i)
      if (col[i] <= kTableUnset) col[i] = col[0];
  }
  // A negative start time becomes 0. WDRTS later receives this same clock by address, so it must
  // live in the shared state.
  s.clock = pipe_switch(PipeSwitch::kShellClockAtZero) ? 0.0 : std::max(0.0, d.start_time);
  double* rp = s.real_parameters;
  rp[0] = d.wax_density;
  rp[1] = 0.015;
  rp[2] = s.clock;
  rp[3] = d.shell_parameters[0];
  rp[4] = d.shell_parameters[1];
  rp[5] = d.shell_reals[0];
  rp[6] = d.shell_parameters[2];
  // A multiplier at or below the unset mark is replaced by 1.0.
  rp[7] = d.shell_reals[1] <= kUnset ? 1.0 : d.shell_reals[1];
  const int32_t option = shell_option_code(d);
  w.option_code = option;
  int32_t* ip = s.integer_parameters;
  ip[0] = 1;
  ip[1] = d.roughness_option;
  ip[2] = 3;
  ip[3] = 1;
  ip[4] = d.shell_integer_1;
  ip[5] = kTableSlots;
  ip[6] = d.shell_integer_2;
  ip[7] = kTableSlots;
  ip[8] = option;
  // Doubles as the answer: -1 still here after the call means success, any other negative number
  // is a warning, and 0 or more is an error.
  ip[9] = -1;
  routine<WdrinaFn>(kWdrina)(s.tables, arrays, rp, ip);
  if (ip[9] != -1) {
    int32_t code = ip[9];
    const std::string text(model_message(code));
    EMAN_DATA_I(&code);
    EMAN_DATA_C(text.data(), static_cast<int64_t>(text.size()));
    // A warning is reported and then falls through, so the model still ends up marked as
    // initialised.
    if (code < 0) {
      const int32_t n = msg::kWaxPluginWarning;
      TORV_ERR_NB(&n);
    } else {
      const int32_t n = msg::kWaxPluginError;
      TORV_ERR_JOB_ABORT(&n, &status);
      // Should the abort routine come back with status 0, this keeps the caller from taking the
      // failure for success.
      if (status == 0) status = msg::kWaxPluginError;
      return;
    }
  }
  s.initialised = true;
}

// The two values and size go to the model by address. The returned size is cut to interval, the
// time left to the next report.
void PIPE_WAX_SHELL_TIMESTEP_SIZE(double interval, double& size, double& value_1,
                                  double& value_2, double d_in, int32_t report_unit,
                                  int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_shell_timestep_size");
  status = 0;
  WaxShellState& s = wax_shell_state();
  // The model's clock and tables exist only after its initialisation.
  if (!all_bound() || !s.initialised) {
    wax_error("Shell wax model: time-step size asked before the model was initialised", status);
    return;
  }
  double d_ft = d_in / 12.0;
  int32_t st = 0;
  routine<WdrtsFn>(kWdrts)(&value_1, &value_2, &d_ft, &s.clock, &size, &st);
  // Codes -1 to -6 pass silently. Anything below -6 is only noted on the report unit and the size
  // is still used, while 0 or more is a failure.
  if (st >= 0 || st < -6) {
    const std::string text(model_message(st));
    free_line(report_unit, "WAX ts: ", text);
    if (st >= 0) {
      free_line(kConsole, "WAX ts: ", text);
      wax_plugin_error(st, text);
      status = kShellFailureBase + st;
      return;
    }
  }
  if (!std::isfinite(size)) {
    wax_error("Shell wax model time-step size is not a number", status);
    return;
  }
  // The step must not run past the next report: a size of 10 with an interval of 4 becomes 4.
  if (size > interval) {
    if (pipe_switch(PipeSwitch::kShellStepCutNote)) {
      zwk::fmt::FreeLine l;
      l << " wdrts returns tssize bigger than " << "interval to next report! tssize=" << size
        << " nri=" << interval;
      zwk::uio::write_record(kConsole, l.str());
    }
    size = interval;
  }
}

void PIPE_WAX_SHELL_SEG(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t k, double old_volume,
                        int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_shell_seg");
  // Only a placeholder for the shared routine's film argument, which mode "end " does not write.
  double film = 0.0;
  PIPE_WAX_SHELL_SEG_INTERNAL(z, stream, k, "end ", old_volume, film, status);
}

void PIPE_WAX_SHELL_HFI(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& h, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_shell_hfi");
  // Must come before the segment call, which copies this temperature into the model's block; the
  // changed value stays in the context afterwards.
  z.hx.t_inner_wall = z.hx.t_ambient_avg * supp(Supp::kShellInnerWallFactor);
  double film = h;
  // Position 0 is acceptable here because "calc" returns before the results are indexed with k -
  // 1.
  PIPE_WAX_SHELL_SEG_INTERNAL(z, stream, 0, "calc", 1.0, film, status);
  if (status == 0) h = film;
}

}  // namespace pipe_eng

extern "C" {

PIPE_API void PIPE_WAX_SHELL_INITIALIZE(PIPE_WAX_DEPOSITION_DATA* data,
                                        PIPE_WAX_DEPOSITION_RESULTS* results, int32_t* status) {
  // The condition covers both pointers that the lambda dereferences; status is handed over
  // separately.
  pipe_eng::guarded_entry(data && results, status,
                          [&] { pipe_eng::PIPE_WAX_SHELL_INITIALIZE(*data, *results, *status); });
}

PIPE_API void PIPE_WAX_SHELL_TIMESTEP_SIZE(const double* interval, double* size, double* value_1,
                                           double* value_2, const double* d_in,
                                           const int32_t* report_unit, int32_t* status) {
  // All six pointers are tested together because the lambda turns each into a value or a reference
  // at once.
  pipe_eng::guarded_entry(interval && size && value_1 && value_2 && d_in && report_unit, status,
                          [&] {
                            pipe_eng::PIPE_WAX_SHELL_TIMESTEP_SIZE(*interval, *size, *value_1,
                                                                   *value_2, *d_in, *report_unit,
                                                                   *status);
                          });
}

}  // extern "C"
