/*
 * Calls externally supplied flow-correlation routines, whose argument lists and calling
 * conventions differ, from one common block of inputs and results. Each adapter brings the block
 * into the form its routine expects (4-byte reals, 2-byte integers, text lengths in the right
 * place), calls through a cast pointer and puts the results back, where needed in the engine's
 * signs and regime numbers. Some adapters also report a non-zero status and dump the arguments;
 * they then clear the status, so a failure has to travel on in the caller's status argument. Work
 * arrays, dump counters and debug units live in one shared state record that outlasts the single
 * call.
 */
#include "engines/components/pipe/correlations/fx_adapters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/regime_table.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/macopen.h"
#include "engines/zwklib/common/numeric.h"
#include "engines/zwklib/common/text_lengths.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;

// One record serves all adapters, so the dump limits count over the whole run of segments and not
// per segment, until the reset replaces it.
FxAdapterState g_fx;

// The position is the routine's own regime index and the entry the engine's regime number: index 4
// gives 2. Index 0 gives -1, the same answer as an index outside the table.
constexpr int32_t kKslartMap[12] = {-1, 9, 10, 11, 2, 12, 13, 14, 4, 15, 16, 34};
// Here index 0 is a real regime (9), unlike in the table above; only an index outside 0 to 8 gives
// -1.
constexpr int32_t kTiraMap[9] = {9, 10, 2, 3, 4, 30, 19, 29, 32};
// Read at k + 1, because the oil-water codes start at -1: code -1 takes the first name and code 2
// the last.
constexpr const char* kOilWaterNames[4] = {"Undefined", "Smooth", "Wavy", "Dispersed"};

// A linking convention other than these two words means the routine is not called. The adapters
// that test this then return or go on with what the block already holds.
bool may_call(const USERCORR_BLOCK& u) noexcept {
  const std::string_view conv = zwk::ftext::trimmed(std::string_view(u.LINKCONV, 8));
  return conv == "Compaq" || conv == "Intel";
}
// Matters where a routine takes texts among other arguments: Intel style puts the text lengths at
// the end of the list, Compaq style puts each one directly after its text.
bool intel(const USERCORR_BLOCK& u) noexcept {
  return zwk::ftext::trimmed(std::string_view(u.LINKCONV, 8)) == "Intel";
}

// The answer reaches the external routine, as part of the entry status in FX_TYPE4 and as the iacc
// argument in FX_TYPE7 and FX_TYPE8.
bool accel_by_correlation(const PIPE_MAIN_CONTEXT& z) noexcept {
  return field_is(zwk::ftext::view(z.corr.accel_method), "CORR");
}

// The unit of a dump: the printed-output unit when positive, else the main one.
int32_t dump_unit() noexcept { return unit_nprim() > 0 ? unit_nprim() : unit_nmain(); }

void poutb_elu(int32_t unit, int32_t lines) {
  using Routine = void (*)(int32_t*, int32_t*);
  // Without a registered host routine nothing happens. The addresses passed are those of the local
  // parameters, so the host cannot change the caller's values.
  if (pipe_host_routine r = callback(PIPE_SLOT_POUTB_ELU)) reinterpret_cast<Routine>(r)(&unit, &lines);
}

// Label and value pairs, four to a line, each value G20.12; returns the
// number of lines written. A trailing group of further values (without
// labels) may follow the last label.
int32_t write_pairs(int32_t unit, std::initializer_list<std::pair<const char*, double>> pairs,
                    std::initializer_list<double> tail = {}) {
  std::string line;
  int32_t lines = 0, n = 0;
  const std::size_t count = pairs.size();
  std::size_t k = 0;
  for (const auto& [label, value] : pairs) {
    line += label;
    line += zwk::fmt::G(value, 20, 12);
    // The tail goes on the line of the last label and adds no line to the count. The 34 pairs of
    // FX_TYPE7 give 9 lines, and the ninth holds two pairs and the two tail values.
    if (++k == count)
      for (double t : tail) line += zwk::fmt::G(t, 20, 12);
    // The second condition writes out a last line with fewer than four pairs, which would
    // otherwise be lost.
    if (++n == 4 || k == count) {
      unit_write(unit, line);
      line.clear();
      n = 0;
      ++lines;
    }
  }
  return lines;
}

// Reports a routine's status with its message as items (message number by
// the caller's rule).
void report_status(int32_t istat, const char (&msg)[150], int32_t number) {
  // The items are handed over first, status and then text, so that they are in place when the
  // numbered message is issued.
  EMAN_DATA_I(&istat);
  EMAN_DATA_C(msg, 150);
  TORV_ERR_NB(&number);
}

// After an adapter's own report the status is cleared so that it is not
// reported again; a failed call stays a failure of the segment.
void cleared_after_report(USERCORR_BLOCK& u, int32_t& status) {
  // The test has to come before the clearing, since it reads ISTAT. The maximum keeps a more
  // severe status: 0 becomes 2, while 5 stays 5.
  if (plugin_status_failed(u.ISTAT)) status = std::max<int32_t>(status, 2);
  u.ISTAT = 0;
}

// The 4-byte copy of an output real: preset (the routine must write it).
float preset_r4() noexcept { return static_cast<float>(kPluginPreset); }
// The preset may lose digits as a 4-byte real, so the comparison is made in that precision and the
// full 8-byte preset is returned. Later tests against kPluginPreset then still recognise an output
// the routine did not write.
double widened(float f) noexcept { return f == preset_r4() ? kPluginPreset : static_cast<double>(f); }

}  // namespace

// Text fields start as blanks and not as zero bytes, because they are exchanged as fixed-length,
// blank-padded text without a terminator.
FxAdapterState::FxAdapterState() noexcept {
  std::fill(std::begin(type5_results), std::end(type5_results), 0.0);
  std::memset(type5_options, ' ', sizeof type5_options);
  std::memset(tu_codes, ' ', sizeof tu_codes);
  std::memset(tu_text, ' ', sizeof tu_text);
  std::fill(std::begin(type11_reals), std::end(type11_reals), 0.0f);
}
FxAdapterState& fx_adapter_state() { return g_fx; }
// Replacing the whole record also puts the dump counters back to their initial values, so dumps
// stopped by the limit can appear again.
void fx_adapter_state_reset() { g_fx = FxAdapterState{}; }

int32_t KSLART_REGIME_MAP(int32_t index) noexcept {
  return (index >= 0 && index <= 11) ? kKslartMap[index] : -1;
}
int32_t TIRA_REGIME_MAP(int32_t index) noexcept {
  return (index >= 0 && index <= 8) ? kTiraMap[index] : -1;
}

// Overwrites the block itself, so whatever reads these inputs after the call sees the limited
// values, not the original ones.
void clamp_plugin_inputs(USERCORR_BLOCK& u, const PluginInputRanges& r) noexcept {
  if (r.velocities) {
    u.USG = std::clamp(u.USG, r.usg_min, 300.0);
    // Uses the USG limited one line earlier, so the order matters. The factor keeps the liquid
    // share USL / (USL + USG) at or below 9998/9999: with USG = 0.001, USL ends at 9.998 at most.
    u.USL = std::min(std::clamp(u.USL, 1e-6, 100.0), 9998.0 * u.USG);
  }
  u.ROL = std::clamp(u.ROL, 100.0, 15000.0);
  if (r.oil_water_densities)
    for (double* d : {&u.ROH, &u.ROW}) *d = std::clamp(*d, 100.0, 15000.0);
  u.ROG = std::clamp(u.ROG, 0.001, 1000.0);
  // The positive lower limits also apply to a phase that is absent: a viscosity of 0 goes in as
  // 1e-6. Only the roughness EPS may stay 0.
  for (double* v : {&u.VISL, &u.VISH, &u.VISW}) *v = std::clamp(*v, 1e-6, 10.0);
  u.VISG = std::clamp(u.VISG, 1e-7, 0.01);
  for (double* t : {&u.SIGMA, &u.SIGHG, &u.SIGWG}) *t = std::clamp(*t, 0.001, 0.1);
  u.DIAM = std::clamp(u.DIAM, 1e-4, 10.0);
  // Keeps the angle just short of vertical, where its cosine would vanish: 90 goes in as 89.99.
  u.FI = std::clamp(u.FI, -89.99, 89.99);
  u.EPS = std::clamp(u.EPS, 0.0, 0.1);
}

void FX_TYPE2(USERCORR_BLOCK& u, void* routine) {
  PIPE_TRACE("fx_type2");
  // Leaves before any preset is made, so DP and H keep the values they had on entry.
  if (!may_call(u)) return;
  using zwk::DOUBLE_TO_REAL_CLAMPED;
  // The routine works in 4-byte reals and gets local copies, so it cannot alter the inputs in the
  // block; id, ii, ISTAT and MSG are passed directly.
  float r[12];
  const double in[12] = {u.RFIRST, u.USL, u.USG,  u.ROL, u.ROG, u.VISL,
                         u.VISG,   u.EPS, u.SIGMA, u.DIAM, u.FI, u.P};
  for (int k = 0; k < 12; ++k) r[k] = DOUBLE_TO_REAL_CLAMPED(in[k]);
  float dp = preset_r4(), h = preset_r4();
  reinterpret_cast<FxType2Fn>(routine)(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7],
                                       &r[8], &r[9], &r[10], &r[11], &dp, &h, &u.id, &u.ii,
                                       &u.ISTAT, u.MSG, 150);
  u.DP = widened(dp);
  u.H = widened(h);
}

void FX_TYPE3(USERCORR_BLOCK& u, void* routine) {
  PIPE_TRACE("fx_type3");
  if (!may_call(u)) return;
  // The routine works on the block's own 8-byte values, so its results need no copying back, and a
  // change it makes to an input stays in the block.
  reinterpret_cast<FxType3Fn>(routine)(&u.RFIRST, &u.USL, &u.USG, &u.ROL, &u.ROG, &u.VISL, &u.VISG,
                                       &u.EPS, &u.SIGMA, &u.DIAM, &u.FI, &u.P, &u.DP, &u.H, &u.id,
                                       &u.ii, &u.ISTAT, u.MSG, 150);
}

void FX_TYPE4(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, int32_t& status) {
  PIPE_TRACE("fx_type4");
  if (!may_call(u)) return;
  const bool preset = pipe_switch(PipeSwitch::kPluginStatusPreset);
  const bool corr = accel_by_correlation(z);
  // The entry status tells the routine which options are on: -9997 for both, -9998 for the
  // acceleration choice alone, -9999 for the switch alone; with neither, ISTAT goes in as it
  // stands. A routine that leaves the value untouched returns a non-zero status, which is reported
  // below.
  if (preset && corr) u.ISTAT = -9997;
  else if (corr) u.ISTAT = -9998;
  else if (preset) u.ISTAT = -9999;
  // This interface has 2-byte integers. The routine sees only these copies, so all three must be
  // copied back after the call.
  int16_t id = to_i2(u.id), ii = to_i2(u.ii), st = to_i2(u.ISTAT);
  reinterpret_cast<FxType4Fn>(routine)(&u.RFIRST, &u.USL, &u.USG, &u.ROL, &u.ROG, &u.VISL, &u.VISG,
                                       &u.EPS, &u.SIGMA, &u.DIAM, &u.FI, &u.P, &u.DP, &u.H, &id,
                                       &ii, &u.fricgrad, &u.elevgrad, &u.accgrad, &st, u.MSG, 150);
  u.id = id;
  u.ii = ii;
  u.ISTAT = st;
  // Only writes a line to standard output; the value stays in the block and the processing goes
  // on.
  if (u.fricgrad < -1e20) {
    zwk::fmt::FreeLine l;
    l << " insane friction gradient from (tira?)";
    zwk::uio::standard_output(l.str());
  }
  // With the switch on, nothing is reported or cleared here, and ISTAT stays in the block for the
  // caller.
  if (!pipe_switch(PipeSwitch::kPluginReportsHere)) {
    // A message text alone is enough for a report, even when the status is 0.
    if (u.ISTAT != 0 || !zwk::ftext::is_blank_text(std::string_view(u.MSG, 150))) {
      report_status(u.ISTAT, u.MSG, plugin_message_number(u.ISTAT));
      // The limit applies to the argument dump only; the status report above is issued each time.
      if (!pipe_switch(PipeSwitch::kNoPluginDumps) && !(z.quiet & 1) &&
          g_fx.type4_dumps < kMaxPluginDumps) {
        ++g_fx.type4_dumps;
        const int32_t unit = dump_unit();
        const int32_t n = write_pairs(
            unit, {{"      USL = ", u.USL},        {"      USG = ", u.USG},
                   {"      ROL = ", u.ROL},        {"      ROG = ", u.ROG},
                   {"     VISL = ", u.VISL},       {"     VISG = ", u.VISG},
                   {"      EPS = ", u.EPS},        {"    SIGMA = ", u.SIGMA},
                   {"     DIAM = ", u.DIAM},       {"       FI = ", u.FI},
                   {"        P = ", u.P},          {"       DP = ", u.DP},
                   {"        H = ", u.H},          {" fricgrad = ", u.fricgrad},
                   {" elevgrad = ", u.elevgrad},   {"  accgrad = ", u.accgrad},
                   {"       u%ii = ", double(u.ii)}, {"       u%id = ", double(u.id)}});
        poutb_elu(unit, n);
      }
      cleared_after_report(u, status);
    }
  }
  set_plugin_regime_text(z, "", u.id);
}

void FX_TYPE5(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine) {
  PIPE_TRACE("fx_type5");
  // Done before the test of the linking convention, so the block is limited even when no call
  // follows.
  clamp_plugin_inputs(u, {kType5MinGasVelocity, true, true});
  double parameter = z.unp.plugin_value <= kUnset ? 0.0 : z.unp.plugin_value;
  // The default holds only while the option field is blank. Otherwise all 40 characters are
  // replaced, trailing blanks included, so a short option text is not completed from the default.
  // The option field must be at least 40 characters wide.
  assign(g_fx.type5_options, "12114001212000000000");
  const std::string_view text = zwk::ftext::view(z.unp.plugin_option);
  if (!zwk::ftext::is_blank_text(text)) std::memcpy(g_fx.type5_options, text.data(), 40);
  if (!may_call(u)) return;
  int32_t one_a = 1, one_b = 1;
  double zero = 0.0;
  double* r = g_fx.type5_results;
  reinterpret_cast<FxType5Fn>(routine)(&one_a, &one_b, r, &u.USL, &u.USG, &u.ROL, &u.ROG, &u.VISL,
                                       &u.VISG, &u.SIGMA, &u.DIAM, &u.FI, &u.EPS, &u.WCUT, &u.ROW,
                                       &u.VISW, &parameter, &zero, g_fx.type5_options, 40);
  // The argument list has no status or message, so these fields are set to a clean result and
  // nothing from an earlier routine remains.
  u.RFIRST = 0.0;
  u.ii = 0;
  u.ISTAT = 0;
  std::memset(u.MSG, ' ', sizeof u.MSG);
  u.H = r[0];
  u.fricgrad = r[1];
  u.elevgrad = r[2];
  u.accgrad = r[3];
  u.DP = r[2] + r[1] + r[3];
  // The regime index arrives as a real, so 3.9999 is rounded to 4 and maps to 2. The range test
  // comes before the conversion, because converting a NaN or a huge value to an integer is
  // undefined; such values give -1.
  const double k = std::round(r[54]);
  u.id = KSLART_REGIME_MAP(std::isfinite(k) && std::fabs(k) < 1e6 ? static_cast<int32_t>(k) : -1);
}

void FX_TYPE6(USERCORR_BLOCK& u, void* routine) {
  PIPE_TRACE("fx_type6");
  if (!may_call(u)) return;
  // Takes 2-byte integers like FX_TYPE4, but without a special entry status and without a report:
  // the returned ISTAT is left in the block.
  int16_t id = to_i2(u.id), ii = to_i2(u.ii), st = to_i2(u.ISTAT);
  reinterpret_cast<FxType6Fn>(routine)(&u.RFIRST, &u.USHT, &u.USW, &u.USG, &u.ROH, &u.ROW, &u.ROG,
                                       &u.VISH, &u.VISW, &u.VISG, &u.EPS, &u.SIGMA, &u.SIGHG,
                                       &u.SIGWG, &u.DIAM, &u.FI, &u.P, &u.DP, &u.H, &id, &ii,
                                       &u.fricgrad, &u.elevgrad, &u.accgrad, &st, u.MSG, 150);
  u.id = id;
  u.ii = ii;
  u.ISTAT = st;
}

namespace {

// The external library's results in the engine's conventions: its
// gradients are positive along the flow; the regime index maps to the
// engine's numbers.
void library_results(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u) {
  // The signs are turned first, because the elevation part is not returned and comes out as the
  // remainder of the turned values. DP = -5, friction -3 and acceleration -0.5 become 5, 3 and
  // 0.5, leaving 1.5 for elevation.
  u.DP = -u.DP;
  u.fricgrad = -u.fricgrad;
  u.accgrad = -u.accgrad;
  u.elevgrad = u.DP - u.fricgrad - u.accgrad;
  u.id = TIRA_REGIME_MAP(u.id);
  set_plugin_regime_text(z, "Tira ", u.id);
}

// The debug dump unit of a library adapter: the dump file is opened once
// and shared by both adapters, so that they never hold it open twice.
int32_t debug_unit(int kind) {
  // Kind 0 belongs to FX_TYPE7 and kind 1 to FX_TYPE8. A positive unit is kept; after a failed
  // opening the value stays -1 and the next call tries again.
  int32_t& unit = g_fx.lib_unit[kind];
  if (unit <= 0) {
    if (g_fx.dump_file_unit <= 0) {
      int32_t u = -1, ierr = 0;
      zwk::MACOPEN(u, "tira3.dmp", "U??F", 0, ierr);
      g_fx.dump_file_unit = ierr == 0 ? u : -1;
    }
    unit = g_fx.dump_file_unit;
  }
  return unit;
}

// Writes only full lines and returns the unfinished rest, which the caller must write: 19 values
// give three lines and a rest of four.
std::string five_per_line(std::initializer_list<double> values, int32_t unit) {
  std::string line;
  int n = 0;
  for (double v : values) {
    line += zwk::fmt::G(v, 20, 12);
    if (++n == 5) {
      unit_write(unit, line);
      line.clear();
      n = 0;
    }
  }
  return line;
}

}  // namespace

void FX_TYPE7(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, int32_t& status) {
  PIPE_TRACE("fx_type7");
  // Fixed arguments of the library call. LINKCONV is not tested in this adapter, so the routine
  // pointer must be callable whatever the convention field says.
  double xdrop1 = 1.0, fwinv = 0.5, duoilw = 0.0;
  int32_t iduoilw = 0, ivoidf = 1, iviscl = 0, iwater = 0;
  int32_t iacc = accel_by_correlation(z) ? 1 : 0;
  // An entry the routine does not set then counts as 0, which is named "Smooth" below, and not as
  // a value left from the previous segment.
  for (int32_t& k : g_fx.idwh) k = 0;
  double row = u.ROW;
  // The cap works on a local copy; the water density in the block stays as it was.
  if (supp(Supp::kAdapterWaterDensityCapOn) > 0.0)
    row = std::min(u.ROW, supp(Supp::kXiaoMinimumVelocityAndWaterDensityCap));
  double* tau = g_fx.tau7;
  // In the two library adapters this switch turns on the debug lines; in FX_TYPE4 it changes the
  // entry status.
  if (pipe_switch(PipeSwitch::kPluginStatusPreset)) {
    const int32_t unit = debug_unit(0);
    ++g_fx.lib_calls[0];
    unit_write(unit_nmain(), "ic: " + zwk::fmt::I(g_fx.lib_calls[0], 5));
    if (unit > 0) {
      unit_write(unit, "");
      unit_write(unit, "i" + zwk::fmt::I(g_fx.lib_calls[0], 5));
      std::string rest = five_per_line({u.USG, u.USHT, u.USW, xdrop1, u.ROG, u.ROH, row, u.VISG,
                                        u.VISH, u.VISW, fwinv, u.P, u.SIGHG, u.SIGWH, u.SIGWG,
                                        u.DIAM, u.FI, u.EPS, duoilw},
                                       unit);
      if (!rest.empty()) unit_write(unit, rest);
      std::string ints;
      for (int32_t v : {iduoilw, ivoidf, iviscl, iwater, iacc}) ints += zwk::fmt::I(v, 5);
      unit_write(unit, ints);
    }
  }
  reinterpret_cast<FxType7Fn>(routine)(
      &u.USG, &u.USHT, &u.USW, &xdrop1, &u.ROG, &u.ROH, &row, &u.VISG, &u.VISH, &u.VISW, &fwinv,
      &u.P, &u.SIGHG, &u.SIGWH, &u.SIGWG, &u.DIAM, &u.FI, &u.EPS, &iduoilw, &duoilw, &ivoidf,
      &iviscl, &iwater, &iacc, &u.H, &u.WAT, &u.DP, &u.fricgrad, &u.accgrad, &tau[0], &tau[1],
      &tau[2], &u.id, g_fx.idwh, u.MSG, 150, &u.ISTAT, u.LIBTEXT, 12);
  if (!pipe_switch(PipeSwitch::kPluginReportsHere) && u.ISTAT != 0) {
    // Statuses 1 to 3 have message numbers of their own, so 2 gives the base plus 2; other
    // non-zero values share one number.
    report_status(u.ISTAT, u.MSG,
                  (u.ISTAT >= 1 && u.ISTAT <= 3) ? msg::kPluginStatusBase + u.ISTAT
                                                 : msg::kPluginOtherStatus);
    if (!pipe_switch(PipeSwitch::kNoPluginDumps) && !(z.quiet & 1) &&
        g_fx.lib_dumps[0] < kMaxPluginDumps) {
      ++g_fx.lib_dumps[0];
      const int32_t unit = dump_unit();
      // From now on the debug lines of this adapter go to this unit too, since debug_unit keeps a
      // unit that is already positive.
      g_fx.lib_unit[0] = unit;
      const int32_t n = write_pairs(
          unit,
          {{"USG,      = ", u.USG},      {"USHT,     = ", u.USHT},     {"USW,      = ", u.USW},
           {"XDROP1,   = ", xdrop1},     {"ROG,      = ", u.ROG},      {"ROH,      = ", u.ROH},
           {"ROW,      = ", row},        {"VISG,     = ", u.VISG},     {"VISH,     = ", u.VISH},
           {"VISW,     = ", u.VISW},     {"FWINV,    = ", fwinv},      {"PT,       = ", u.P},
           {"SIGHG,    = ", u.SIGHG},    {"SIGWH,    = ", u.SIGWH},    {"SIGWG,    = ", u.SIGWG},
           {"DIAM,     = ", u.DIAM},     {"PHI1,     = ", u.FI},       {"EPSABS,   = ", u.EPS},
           {"IDUOILW,  = ", double(iduoilw)}, {"DUOILW,   = ", duoilw},
           {"IVOIDF,   = ", double(ivoidf)},  {"IVISCL,   = ", double(iviscl)},
           {"IWATER,   = ", double(iwater)},  {"IACC,     = ", double(iacc)},
           {"HT,       = ", u.H},        {"WAT,      = ", u.WAT},      {"DPZ,      = ", u.DP},
           {"DPZF,     = ", u.fricgrad}, {"DPZACC,   = ", u.accgrad},  {"TAUG,     = ", tau[0]},
           {"TAUO,     = ", tau[1]},     {"TAUW,     = ", tau[2]},     {"IDGL,     = ", double(u.id)},
           {"IDWH,     = ", double(g_fx.idwh[0])}},
          {double(g_fx.idwh[1]), double(g_fx.idwh[2])});
      poutb_elu(unit, n);
    }
    cleared_after_report(u, status);
  }
  // Turns a value out of 100 into a fraction, 40 into 0.4. The preset is left alone so that it can
  // still be recognised as not written.
  if (u.WAT != kPluginPreset) u.WAT /= 100.0;
  // Comes after the dump, which therefore shows the library's own signs and regime index. It also
  // sets the regime text, to which the oil-water name is added below.
  library_results(z, u);
  z.seg.plugin_flag_1 = PIPE_TRUE;
  z.seg.plugin_flag_2 = PIPE_FALSE;
  // The product is positive only when both liquids flow. The highest of the three codes decides:
  // 0, 2 and 1 give 2, so "Dispersed" is added and the second flag is set.
  if (u.USHT * u.USW > 0.0) {
    const int32_t k = std::clamp(std::max({g_fx.idwh[0], g_fx.idwh[1], g_fx.idwh[2]}), -1, 2);
    zwk::QCONCAT_2(z.plugin_regime_text, std::string(", ") + kOilWaterNames[k + 1], 0);
    z.seg.plugin_flag_2 = k == 2 ? PIPE_TRUE : PIPE_FALSE;
  }
}

void FX_TYPE8(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, int32_t& status) {
  PIPE_TRACE("fx_type8");
  int32_t iwater = 0;
  int32_t iacc = accel_by_correlation(z) ? 1 : 0;
  double* tau = g_fx.tau8;
  // Used before and after the call. The lead value tells the two lists apart: the call number
  // before, -1 after. In the first list the result fields still hold their entry values.
  auto debug_list = [&](int32_t unit, double lead) {
    std::string rest = five_per_line({lead, u.USG, u.USL, u.ROG, u.ROL, u.VISG, u.VISL, u.P,
                                      u.SIGMA, u.DIAM, u.FI, u.EPS, double(iwater), double(iacc),
                                      u.H, u.DP, u.fricgrad, u.accgrad, tau[0], tau[1],
                                      double(u.id)},
                                     unit);
    if (!rest.empty()) unit_write(unit, rest);
  };
  const bool debug = pipe_switch(PipeSwitch::kPluginStatusPreset);
  int32_t dunit = -1;
  if (debug) {
    dunit = debug_unit(1);
    ++g_fx.lib_calls[1];
    unit_write(unit_nmain(), "ic: " + zwk::fmt::I(g_fx.lib_calls[1], 5));
    if (dunit > 0) debug_list(dunit, double(g_fx.lib_calls[1]));
  }
  reinterpret_cast<FxType8Fn>(routine)(&u.USG, &u.USL, &u.ROG, &u.ROL, &u.VISG, &u.VISL, &u.P,
                                       &u.SIGMA, &u.DIAM, &u.FI, &u.EPS, &iwater, &iacc, &u.H,
                                       &u.DP, &u.fricgrad, &u.accgrad, &tau[0], &tau[1], &u.id,
                                       u.MSG, 150, &u.ISTAT, u.LIBTEXT, 12);
  if (debug && dunit > 0) debug_list(dunit, -1.0);
  if (!pipe_switch(PipeSwitch::kPluginReportsHere) && u.ISTAT != 0) {
    report_status(u.ISTAT, u.MSG, plugin_message_number(u.ISTAT));
    if (!pipe_switch(PipeSwitch::kNoPluginDumps) && !(z.quiet & 1) &&
        g_fx.lib_dumps[1] < kMaxPluginDumps) {
      ++g_fx.lib_dumps[1];
      const int32_t unit = dump_unit();
      g_fx.lib_unit[1] = unit;
      // The labels USHT, ROH, VISH and SIGHG carry the values USL, ROL, VISL and SIGMA here,
      // because this routine treats the liquid as one phase.
      const int32_t n = write_pairs(
          unit, {{"USG,       = ", u.USG},      {"USHT,      = ", u.USL},
                 {"ROG,       = ", u.ROG},      {"ROH,       = ", u.ROL},
                 {"VISG,      = ", u.VISG},     {"VISH,      = ", u.VISL},
                 {"PT,        = ", u.P},        {"SIGHG,     = ", u.SIGMA},
                 {"DIAM,      = ", u.DIAM},     {"PHI1,      = ", u.FI},
                 {"EPSABS,    = ", u.EPS},      {"IWATER,    = ", double(iwater)},
                 {"IACC,      = ", double(iacc)}, {"HT,        = ", u.H},
                 {"DPZ,       = ", u.DP},       {"DPZF,      = ", u.fricgrad},
                 {"DPZACC,    = ", u.accgrad},  {"TAUG,      = ", tau[0]},
                 {"TAUO,      = ", tau[1]},     {"IDGL,      = ", double(u.id)}});
      poutb_elu(unit, n);
    }
    cleared_after_report(u, status);
  }
  library_results(z, u);
}

namespace {

struct TuGasLiquid {
  const char* code;
  int32_t number;
};
// Maps the three-letter gas-liquid code to the engine's regime number; a code not listed gives -1,
// like "N-A".
constexpr TuGasLiquid kTuGasLiquid[] = {{"N-A", -1}, {"GAS", 19}, {"LIQ", 18}, {"WTR", 32},
                                        {"OIL", 29}, {"STR", 1},  {"ANN", 2},  {"D-B", 15},
                                        {"BUB", 35}, {"INT", 7}};
struct TuLiquidLiquid {
  const char* code;
  const char* text;
  bool dispersed;
};
// The texts begin with a comma because they are appended to the gas-liquid regime text. The last
// column decides the second plugin flag.
constexpr TuLiquidLiquid kTuLiquidLiquid[] = {
    {"N-A", " ", false},
    {"SOW", ", Stratified", false},
    {"SLF", ", Stratified liquu%id film in slug flow", false},
    {"O/W", ", Oil in Water", true},
    {"W/O", ", Water in oil", true},
    {"WTR", ", all Water", false},
    {"OIL", ", all Oil", false},
    {"EMU", ", Emulsion", true},
};

}  // namespace

void FX_TYPE21(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, int32_t& /*status*/) {
  PIPE_TRACE("fx_type21");
  // The status is cleared before the call and not reported here, so what the routine returns stays
  // in the block for the caller.
  u.ISTAT = 0;
  int32_t emulsion = zwk::ftext::view(z.corr.options).find("+EMUL") != std::string_view::npos;
  char* gl = g_fx.tu_codes[0];
  char* ll = g_fx.tu_codes[1];
  // Blank codes match no table row, so when no call is made the regime becomes -1 and the text ",
  // unknown".
  std::memset(g_fx.tu_codes, ' ', sizeof g_fx.tu_codes);
  // Both calls pass the same data and differ in where the two code lengths of 3 stand: before the
  // end of the list only in the Compaq form, directly after each code.
  if (intel(u)) {
    reinterpret_cast<FxType21IntelFn>(routine)(
        &u.USG, &u.USHT, &u.USW, &u.ROG, &u.ROH, &u.ROW, &u.VISG, &u.VISH, &u.VISW, &u.P, &u.SIGHG,
        &u.SIGWH, &u.SIGWG, &u.DIAM, &u.FI, &u.EPS, &emulsion, &u.VISL, &u.H, &u.WAT, &u.DP,
        &u.fricgrad, &u.elevgrad, &u.accgrad, gl, ll, &u.ii, &u.ISTAT, u.EXTRA, 3, 3);
  } else if (may_call(u)) {
    reinterpret_cast<FxType21CompaqFn>(routine)(
        &u.USG, &u.USHT, &u.USW, &u.ROG, &u.ROH, &u.ROW, &u.VISG, &u.VISH, &u.VISW, &u.P, &u.SIGHG,
        &u.SIGWH, &u.SIGWG, &u.DIAM, &u.FI, &u.EPS, &emulsion, &u.VISL, &u.H, &u.WAT, &u.DP,
        &u.fricgrad, &u.elevgrad, &u.accgrad, gl, 3, ll, 3, &u.ii, &u.ISTAT, u.EXTRA);
  }
  const std::string_view gl_code(gl, 3), ll_code(ll, 3);
  u.id = -1;
  for (const TuGasLiquid& r : kTuGasLiquid)
    if (field_is(gl_code, r.code)) u.id = r.number;
  set_plugin_regime_text(z, "TU ", u.id);
  const TuLiquidLiquid* row = nullptr;
  for (const TuLiquidLiquid& r : kTuLiquidLiquid)
    if (field_is(ll_code, r.code)) row = &r;
  // An unlisted code is named as unknown, while the listed "N-A" adds only a blank.
  assign(g_fx.tu_text, row ? row->text : ", unknown");
  zwk::QCONCAT(z.plugin_regime_text, std::string_view(g_fx.tu_text, 60), 0);
  z.seg.plugin_flag_1 = PIPE_TRUE;
  z.seg.plugin_flag_2 = (row && row->dispersed) ? PIPE_TRUE : PIPE_FALSE;
  // Copies the 100 extra values only when a results record is attached.
  if (PIPE_SEGMENT_RESULTS* r = z.ref.psr) std::copy(u.EXTRA, u.EXTRA + 100, r->external);
}

void FX_TYPE11(const USERCORR_BLOCK& u, void* routine, int32_t* ipar, double* rpar, char* cpar) {
  PIPE_TRACE("fx_type11");
  if (!may_call(u)) return;
  // The routine works on 4-byte reals, so rpar must hold 150 values, and cpar 256 characters. All
  // 150 are copied back, so even an untouched value returns in 4-byte precision: 0.1 comes back as
  // about 0.1000000015.
  for (int k = 0; k < 150; ++k) g_fx.type11_reals[k] = static_cast<float>(rpar[k]);
  reinterpret_cast<FxType11Fn>(routine)(ipar, g_fx.type11_reals, cpar, 256);
  for (int k = 0; k < 150; ++k) rpar[k] = g_fx.type11_reals[k];
}

namespace {
// The text buffers passed in must be at least this long, since the routine learns their size from
// these lengths alone.
constexpr int64_t kText40 = 40, kText80 = 80;
}  // namespace

void FX_DESCRIPTN(const USERCORR_BLOCK& u, void* routine, char* text40, char* text80, void* a,
                  void* b) {
  PIPE_TRACE("fx_descriptn");
  if (!may_call(u)) return;
  if (intel(u))
    reinterpret_cast<FxDescriptnIntelFn>(routine)(text40, text80, a, b, kText40, kText80);
  else
    reinterpret_cast<FxDescriptnCompaqFn>(routine)(text40, kText40, text80, kText80, a, b);
}

void FX_DESCRIPTN_2(const USERCORR_BLOCK& u, void* routine, char* text40, void* a, char* text80,
                    void* b, void* c) {
  PIPE_TRACE("fx_descriptn_2");
  if (!may_call(u)) return;
  if (intel(u))
    reinterpret_cast<FxDescriptn2IntelFn>(routine)(text40, a, text80, b, c, kText40, kText80);
  else
    reinterpret_cast<FxDescriptn2CompaqFn>(routine)(text40, kText40, a, text80, kText80, b, c);
}

void FX_DESCRIPTN_3(const USERCORR_BLOCK& u, void* routine, char* text80, void* a) {
  PIPE_TRACE("fx_descriptn_3");
  if (!may_call(u)) return;
  if (intel(u)) reinterpret_cast<FxDescriptn3IntelFn>(routine)(text80, a, kText80);
  else reinterpret_cast<FxDescriptn3CompaqFn>(routine)(text80, kText80, a);
}

void FX_STUB1C(const USERCORR_BLOCK& u, void* routine, char* text80) {
  PIPE_TRACE("fx_stub1c");
  if (!may_call(u)) return;
  // With a single text as the only argument, its length comes last in both conventions, so no
  // distinction is needed.
  reinterpret_cast<FxStub1cFn>(routine)(text80, kText80);
}

void FX_STUB0S(const USERCORR_BLOCK& u, void* routine) {
  PIPE_TRACE("fx_stub0s");
  if (!may_call(u)) return;
  reinterpret_cast<FxStub0sFn>(routine)();
}

}  // namespace pipe_eng
