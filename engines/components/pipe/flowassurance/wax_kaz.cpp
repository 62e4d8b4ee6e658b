// What the two KAZ wax bridges share: loading "kazsolids2torvean.dll" with
// its seven routines, and the wrappers around its keyword-driven parameter
// and switch routines, with their console lines and the table of admissible
// ranges quoted when the plug-in refuses a value.
#include <algorithm>
#include <array>
#include <string>

#include "engines/components/pipe/flowassurance/wax.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/components/pipe/model/unset.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"

namespace pipe_eng {

namespace {

constexpr std::string_view kLibrary = "kazsolids2torvean.dll";
// The position of a name is its index in the state's address table: the binder fills the slots in
// this order and bound() looks up both the name and the address with the same index, so reordering
// this list alone would call the wrong routine.
constexpr std::array<std::string_view, 7> kNames = {
    "KAZ_WAXM_SEGMENT",     "KAZ_WAXM_INITIALIZE",  "WAX_INQUIRE_1_PARAM", "WAX_CONTROL_1_PARAM",
    "WAX_INQUIRE_1_SWITCH", "WAX_CONTROL_1_SWITCH", "NUSSELT"};
constexpr int32_t kConsole = 6;
constexpr double kNotGiven = -1.0e6;

using SwitchFn = void (*)(const char*, int32_t, int32_t*, int32_t*);
using ParamFn = void (*)(const char*, int32_t, double*, int32_t*);

// One row of the range table. The bounds are kept in the plug-in's units and are only quoted in
// messages; nothing here tests a value against them, the plug-in itself accepts or refuses.
struct Limit {
  std::string_view keyword;
  double lower, upper;  // plug-in units
  int32_t code;         // quantity code of the bounds, -1 none
};
// PIPE_WAX_KAZM_LIMITS, as tabled (DIFFUSION's lower bound lies above its
// upper one).
constexpr Limit kLimits[29] = {
    {"MDMULT", -1000, 1000, -1},   {"SRMULT", -1000, 1000, -1},  {"MAXYIELD", 1, 5000, 102},
    {"MAXOIL", 0, 1, -1},          {"WAXROUGH", 1e-10, 0.01, 11}, {"COEFFT2R", -5, 5, -1},
    {"COEFFS2Y", -5, 5, -1},       {"COEFFSF", -5, 5, -1},        {"COEFFTF", -5, 5, -1},
    {"WAXTRANS", 0, 30, 67},       {"COEFF2P", 0, 5, -1},         {"SDMULT", -1000, 1000, -1},
    {"IDMULT", -1000, 1000, -1},   {"ASPECT", 1e-10, 50, -1},     {"SHIFTWAT", -30, 30, -1},
    {"DIFFUSION", -1e-14, -1e-7, -1}, {"DCDR", -1000, 1000, -1},  {"WAXDENS", 600, 1200, 16},
    {"WETTING", 0, 1, -1},         {"SHEARRATE", 0, 50000, -1},   {"FRICTION", 1e-10, 100, -1},
    {"NUSSELT", 1, 40000, -1},     {"LIQDENS", 400, 1200, 16},    {"LIQVISC", 1e-8, 10, 33},
    {"PDMULT", -1000, 1000, -1},   {"PARTDENS", 600, 1200, 16},   {"STICKPROB", 0, 1, -1},
    {"PARTDIAM", 1e-8, 0.01, 11},  {"WAXCOND", 0, 10, 10}};

std::string record(std::string_view text) {
  zwk::fmt::FreeLine l;
  l << text;
  return l.str();
}

// The bound routine, or null after reporting that it is missing.
template <class F>
F bound(KazRoutine r, int32_t& status) {
  // A failed load sets every address to null, so a null slot is caught here before it can be
  // called.
  void* a = wax_kaz_state().address[r];
  if (!a) {
    // wax_error leaves a nonzero status, so the wrapper that gets the null pointer can simply
    // return.
    wax_error("KAZ wax plug-in routine " + std::string(kNames[r]) +
                  " is not loaded: the model was not initialised",
              status);
    return nullptr;
  }
  return reinterpret_cast<F>(a);
}

// Keywords are passed as pointer and length, since a string_view need not end in a NUL.
int32_t length_of(std::string_view k) { return static_cast<int32_t>(k.size()); }

}  // namespace

WaxKazState& wax_kaz_state() {
  static WaxKazState s;
  return s;
}
void wax_kaz_state_reset() { wax_kaz_state() = WaxKazState{}; }

// Writes the records one by one as lines, then hands them on as a single text if a plug-in status
// is given; with a null pointer only the lines are written. The records "  a   b" and "c" become
// the text "a b; c".
void kaz_report(std::initializer_list<std::string_view> records, const int32_t* plugin_status) {
  const int32_t nmain = io_unit(PipeUnit::NMAIN);
  std::string joined;
  for (std::string_view r : records) {
    zwk::uio::write_record(kConsole, r);
    // Skipped when the main unit is the console itself, which would show the line twice.
    if (nmain > 0 && nmain != kConsole) zwk::uio::write_record(nmain, r);
    // One line of text: the records' fields with single blanks between,
    // the records with "; ".
    const char* separator = "; ";
    for (std::size_t i = 0; i < r.size();) {
      const std::size_t b = r.find_first_not_of(' ', i);
      if (b == std::string_view::npos) break;
      // The last word has no blank after it; the find then gives npos, and the minimum cuts it to
      // the record's end so that the loop stops.
      const std::size_t e = std::min(r.find(' ', b), r.size());
      if (!joined.empty()) joined += separator;
      separator = " ";
      joined.append(r.substr(b, e - b));
      i = e;
    }
  }
  if (plugin_status) wax_plugin_error(*plugin_status, joined);
}

void PIPE_WAX_KAZM_LOAD_DLL(int32_t& status) {
  status = 0;
  WaxKazState& s = wax_kaz_state();
  // The handle is stored only once all the routines are bound, so nonzero means a complete table.
  // After a failure it stays zero and the next call tries again.
  if (s.handle != 0) return;
  status = wax_bind_plugin(kLibrary, kNames, s.address, &s.handle);
}

// The keyword must match exactly once its blanks are trimmed. An unknown one gives kUnset, kNone
// and code -1, so a caller that checks the code does not convert these markers.
void PIPE_WAX_KAZM_LIMITS(std::string_view keyword, double& lower, double& upper, int32_t* code) {
  const std::string_view k = zwk::ftext::trimmed(keyword);
  lower = kUnset;
  upper = kNone;
  if (code) *code = -1;
  for (const Limit& l : kLimits) {
    if (l.keyword != k) continue;
    lower = l.lower;
    upper = l.upper;
    if (code) *code = l.code;
    return;
  }
}

// If the plug-in refuses the keyword, value becomes zero and status keeps the plug-in's code. If
// the routine is not bound, value stays as the caller had it.
void PIPE_WAX_INQUIRE_1_SWITCH(std::string_view keyword, int32_t& value, int32_t& status) {
  status = 0;
  auto f = bound<SwitchFn>(kKazInquireSwitch, status);
  if (!f) return;
  f(keyword.data(), length_of(keyword), &value, &status);
  if (status == 0) return;
  kaz_report({record("Error in WAX_INQUIRE_1_SWITCH routine"),
              record("The keyword " + std::string(keyword) + " value is reset to zero")},
             &status);
  value = 0;
}

void PIPE_WAX_INQUIRE_1_PARAM(std::string_view keyword, double& value, int32_t& status) {
  status = 0;
  auto f = bound<ParamFn>(kKazInquireParam, status);
  if (!f) return;
  f(keyword.data(), length_of(keyword), &value, &status);
  if (status == 0) return;
  kaz_report({record("Error in WAX_INQUIRE_1_PARAM routine"),
              record("The keyword " + std::string(keyword) + " value is reset to undefined")},
             &status);
  // Set after the call, so whatever the plug-in may have written on failure does not reach the
  // caller.
  value = kUnset;
}

// The value is a copy, so a write by the plug-in through its pointer is not seen by the caller.
void PIPE_WAX_CONTROL_1_SWITCH(std::string_view keyword, int32_t value, int32_t& status) {
  status = 0;
  auto f = bound<SwitchFn>(kKazControlSwitch, status);
  if (!f) return;
  f(keyword.data(), length_of(keyword), &value, &status);
  if (status == 0) return;
  kaz_report({record("Error in WAX_CONTROL_1_SWITCH routine"),
              record("The swicth " + std::string(keyword) + " value was not properly updated")},
             &status);
}

void PIPE_WAX_CONTROL_1_PARAM(std::string_view keyword, double value, int32_t code,
                              int32_t& status) {
  // A value this low stands for "not given": the model keeps its own.
  if (value < kNotGiven) return;
  // A value that is not given returns before this line and leaves the caller's status as it was.
  // The test is strict: -1.0e7 is skipped, while -1.0e6 itself is sent on.
  status = 0;
  auto f = bound<ParamFn>(kKazControlParam, status);
  if (!f) return;
  // Code -1 marks a quantity without a unit, which goes over unchanged.
  double si = code == -1 ? value : units::UNITCONV_P2WSSI(value, code);
  f(keyword.data(), length_of(keyword), &si, &status);
  if (status == 0) return;
  double lower = 0.0, upper = 0.0;
  int32_t bounds_code = -1;
  PIPE_WAX_KAZM_LIMITS(keyword, lower, upper, &bounds_code);
  // The bounds are converted with the table's own code, not the caller's. MDMULT has code -1, so
  // its limits are quoted as tabled, -1000 and 1000.
  if (bounds_code != -1) {
    lower = units::UNITCONV_WSSI2P(lower, bounds_code);
    upper = units::UNITCONV_WSSI2P(upper, bounds_code);
  }
  // Quotes the value as the caller gave it, not the converted one, to keep it in the units the
  // user knows. The plug-in's status is passed back unchanged.
  kaz_report({record("Validation Error in WAX_CONTROL_1_PARAM routine"),
              record("The current value of " + std::string(keyword) + " is " +
                     zwk::fmt::G(value, 10, 3) + " and it is out of range"),
              record("The minimum & maximum values are: " + zwk::fmt::G(lower, 10, 3) +
                     " and " + zwk::fmt::G(upper, 10, 3))},
             &status);
}

}  // namespace pipe_eng
