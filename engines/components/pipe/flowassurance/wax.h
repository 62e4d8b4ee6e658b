#pragma once
// Wax deposition along the march: the framework that maps the deposit
// profile of the previous time step onto each segment and keeps the volume
// bookkeeping, and the bridges to the wax-model plug-ins that deposit on a
// converged segment and may replace the inside-film coefficient.
//
// Field units on the engine side (ft, in where marked, F, psia, lb/ft3,
// Btu/(h ft2 F)); the BP plug-in works in SI, the Shell plug-in in field
// units. Every routine runs only when the context holds wax data; a results
// record must then be attached as well.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Status of PIPE_WAX_SEGMENT after a Shell failure (the framework's own
// code for a Shell status of 1000 or more).
inline constexpr int32_t kWaxShellFailed = 2;
// Shell segment status of a failure: this base plus the plug-in's or the
// loader's status, so the framework's test of 1000 or more sees it.
inline constexpr int32_t kShellFailureBase = 1000;

// Slots of the two grids: the results grid holds 9999 segment starts and its
// closing 1e30; the data profile holds 10000 points.
inline constexpr int32_t kWaxResultsSlots = 9999;
inline constexpr int32_t kWaxProfileSlots = PIPE_WAX_POINTS;
inline constexpr double kWaxGridEnd = 1.0e30;

// Reports a wax failure (message 1971, the text as its item) and sets a
// positive status.
void wax_error(std::string_view text, int32_t& status);
// Reports a failure or refusal the plug-in itself gave (message 1135, its
// code and the text as items); no status changes.
void wax_plugin_error(int32_t code, std::string_view text);

// ---- Data files ------------------------------------------------------------

// Largest wax data file accepted, bytes. A model's data file is a fluid's
// wax characterisation, a text of some kilobytes to a few megabytes; 64 MiB
// is far beyond any of them while it keeps a wrong name (a log, an image, a
// device) from being read whole by a plug-in.
inline constexpr int64_t kWaxDataFileLimit = int64_t{64} << 20;
// Longest first line read for a version check, characters.
inline constexpr std::size_t kWaxFirstLineLimit = 256;
// The model's data file (the data record's name, trailing blanks dropped)
// before the engine or a plug-in reads it: a name given, without a NUL, of
// a regular file that can be opened for reading and holds at most
// kWaxDataFileLimit bytes. The type is checked before the file is opened
// and again on what was opened, which is opened without waiting (a FIFO
// never blocks the run). first_line, when given, gets the file's first line,
// at most kWaxFirstLineLimit characters, without its line end. false after
// a report naming the model and the file (message 1971), status set.
bool wax_data_file_ok(const PIPE_WAX_DEPOSITION_DATA& data, std::string_view model,
                      int32_t& status, std::string* first_line = nullptr);

// ---- Plug-in loading ----------------------------------------------------

// Loads the library through the host services and binds every routine, in
// order, stopping at the first failure. All addresses are set, or all are
// left null (never a partial set). Returns 0 or the loader's status, after
// reporting which library or routine was missing.
// handle, when given, gets the library's handle on success (0 otherwise).
int32_t wax_bind_plugin(std::string_view library, std::span<const std::string_view> routines,
                        std::span<void*> addresses, int64_t* handle = nullptr);

// ---- Framework ----------------------------------------------------------

// Section sums to 0 (at every pass over a section).
void PIPE_WAX_SECTION_START(PIPE_MAIN_CONTEXT& z);
// Section sums into the totals, then to 0 (once after the section).
void PIPE_WAX_SECTION_END(PIPE_MAIN_CONTEXT& z);
// Maps the deposit profile onto the segment [cumulative length - segmtl,
// cumulative length]: mean thickness narrows the effective inner diameter
// (SET_EHD), mean roughness may replace the wall roughness, the segment start
// goes into the results grid. Idempotent per segment. status: 0, or positive
// (reported) when the results grid is full or the deposit closes the pipe.
void PIPE_WAX_SEGMENT_START(PIPE_MAIN_CONTEXT& z, int32_t& status);
// After the segment converged: inner-wall temperature, the deposit volume
// present, the model's deposition, the volume and rate sums. status: 0, or
// positive (reported) for a failure of the model or of the data.
void PIPE_WAX_SEGMENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);

// Kernels of the segment start, on plain arrays (1-based indices in and out).
struct WaxProfileMean {
  int32_t index = 1;      // last grid point at or before the start (1 before the first)
  double thickness = 0.0;  // length-weighted mean over the segment, in
  double roughness = 0.0;  // length-weighted mean, in
};
// The profile's points run from 1 to the first entry that is unset (-1e30 or
// less), smaller than the one before it, or the last slot; each interval's
// value holds from its point to the next, the first also before point 1 and
// the last beyond the end. A profile without points gives zeros.
WaxProfileMean wax_profile_mean(std::span<const double> position, std::span<const double> thickness,
                                std::span<const double> roughness, int32_t hint, double start_ft,
                                double end_ft) noexcept;
// Results index of a segment starting at start_ft: the first grid point at or
// after it, searched from the hint; an unset entry or 1e30 ends the written
// grid. May return kWaxResultsSlots + 1 (the grid is full).
int32_t wax_results_position(std::span<const double> grid, int32_t hint, double start_ft) noexcept;
// Deposit annulus between D and D - 2t over L (ft3), t and D in ft:
// pi t (D - t) L. With bore_t_ft the bore factor is D - bore_t_ft instead.
double wax_annulus_volume(double t_ft, double d_ft, double length_ft) noexcept;
double wax_annulus_volume(double t_ft, double d_ft, double length_ft, double bore_t_ft) noexcept;
// Inner-wall temperature from the fluid, ambient, U and h (both referred to
// the outer diameter): T - (T - Ta) U/h, not below T when U >= h.
double wax_wall_temperature(double t_fluid, double t_ambient, double u, double h) noexcept;

// The flow class a wax model's table gives regime n (-1..38): the table's
// entry n + 1, 0 outside that range. Each model has a table of its own.
using WaxRegimeClasses = int32_t[40];
constexpr int32_t wax_regime_class(const WaxRegimeClasses& table, int32_t regime) noexcept {
  return regime < -1 || regime > 38 ? 0 : table[regime + 1];
}

// ---- BP bridge ("wax_bp.dll") ---------------------------------------------

// BP_WAX_REGIME_MAP: BP flow class of regime n (-1..38); 0 outside.
int32_t bp_wax_class(int32_t regime) noexcept;
// Deposition on the segment at results index k. status 0 or the loader's.
void PIPE_WAX_BP_SEG(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t k, int32_t& status);
// Film method 7: h (Btu/(h ft2 F), referred to the outer diameter) from the
// model's own correlations; unchanged on failure.
void PIPE_WAX_BP_HFI(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& h, int32_t& status);
// Loads "wax_bp.dll" and binds its five routines while READDCDT is not
// bound. status 0 or the loader's.
void PIPE_WAX_BP_LOAD_DLL(int32_t& status);
// The first call's steps: loads the plug-in if needed and lets it read the
// context's data file and "variables.txt" (the first call of a run only).
// status 0 or the loader's; the first-call flag stays set on a failure.
void PIPE_WAX_BP_INITIALIZE(PIPE_MAIN_CONTEXT& z, int32_t& status);
struct WaxBpState {
  void* address[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  bool first_call = true;  // the model has not read its data yet
};
WaxBpState& wax_bp_state();
void wax_bp_state_reset();

// ---- Shell bridge ("wdrs.dll") ----------------------------------------------

// SHELL_WAX_REGIME_MAP: Shell flow class of regime n (-1..38); 0 outside.
int32_t shell_wax_class(int32_t regime) noexcept;
// Option code t handed to the model, from the data record's code (1 or more:
// the logicals are written back from it) or from its three logicals.
int32_t shell_option_code(PIPE_WAX_DEPOSITION_DATA& data) noexcept;
// Host entry: loads and initialises the model from the data record.
void PIPE_WAX_SHELL_INITIALIZE(PIPE_WAX_DEPOSITION_DATA& data, PIPE_WAX_DEPOSITION_RESULTS& results,
                               int32_t& status);
// Host entry: the model's next time-step size (hours), cut to the interval
// to the next report. d_in the inside diameter, in.
void PIPE_WAX_SHELL_TIMESTEP_SIZE(double interval, double& size, double& value_1, double& value_2,
                                  double d_in, int32_t report_unit, int32_t& status);
// Deposition on the segment at results index k; old_volume ft3. status 0, or
// kShellFailureBase plus the failure's status.
void PIPE_WAX_SHELL_SEG(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t k, double old_volume,
                        int32_t& status);
// Film method 6 on a Shell section: the model's film coefficient replaces h.
void PIPE_WAX_SHELL_HFI(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& h, int32_t& status);
// The segment routine of both: mode "end " deposits at results index k
// (volume the old deposit volume, ft3), mode "calc" only gives the film
// coefficient (Btu/(h ft2 F), outer diameter) and sends volume 1. Any other
// mode is an error. Initialises the model first when the host did not.
// status 0, or kShellFailureBase plus the failure's own status.
void PIPE_WAX_SHELL_SEG_INTERNAL(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t k,
                                 std::string_view mode, double volume, double& film,
                                 int32_t& status);
// Loads "wdrs.dll" and binds its four routines unless all are bound.
// status 0 or the loader's.
void PIPE_WAX_SHELL_LOAD_DLL(int32_t& status);
struct WaxShellState {
  void* address[4] = {nullptr, nullptr, nullptr, nullptr};  // WDRSA, WDRTS, WDRERR, WDRINA
  bool initialised = false;
  double tables[120];
  double real_parameters[8];
  int32_t integer_parameters[10];
  double clock = 0.0;
  double real_block[35];
  int32_t integer_block[3];
  char message[64];
  WaxShellState() noexcept;
};
WaxShellState& wax_shell_state();
void wax_shell_state_reset();

// ---- KAZ library interface ("kazsolids2torvean.dll") --------------------

// Status of a KAZ segment whose model call reported a failure.
inline constexpr int32_t kKazModelFailed = 2;

enum KazRoutine : int {
  kKazSegment = 0, kKazInitialize, kKazInquireParam, kKazControlParam, kKazInquireSwitch,
  kKazControlSwitch, kKazNusselt
};
struct WaxKazState {
  int64_t handle = 0;  // set only when all seven routines are bound
  void* address[7] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  bool kazs_initialised = false;
};
WaxKazState& wax_kaz_state();
void wax_kaz_state_reset();

// Loads the library and its seven routines while the handle is null; all or
// none are kept. status 0 or the loader's.
void PIPE_WAX_KAZM_LOAD_DLL(int32_t& status);
// The lines of a KAZ refusal or model failure, each a free-format record:
// on the console, as the model's users know them, and on the message unit
// (when it is open and not the console); with a plug-in status, also one
// report of the error library (message 1135, the status and the lines
// joined), so that a host that opens no console still learns why the wax
// calculation stopped.
void kaz_report(std::initializer_list<std::string_view> records, const int32_t* plugin_status);
// Keyword wrappers: the plug-in routine of the same name; on its refusal the
// lines of kaz_report and the plug-in's status. A routine not bound is an
// error.
void PIPE_WAX_INQUIRE_1_SWITCH(std::string_view keyword, int32_t& value, int32_t& status);
void PIPE_WAX_INQUIRE_1_PARAM(std::string_view keyword, double& value, int32_t& status);
void PIPE_WAX_CONTROL_1_SWITCH(std::string_view keyword, int32_t value, int32_t& status);
// value in engine units, sent in SI by the quantity code (-1: as it is); a
// value below -1e6 is not given and is not sent.
void PIPE_WAX_CONTROL_1_PARAM(std::string_view keyword, double value, int32_t code,
                              int32_t& status);
// Range of a control keyword in the plug-in's units; -1e31, 1e31 for one the
// table does not know. code gets the quantity code of the bounds (-1: none).
void PIPE_WAX_KAZM_LIMITS(std::string_view keyword, double& lower, double& upper,
                          int32_t* code = nullptr);

// The single-component model: host initialisation, then the deposition on
// the segment at results index k. kKazTestAnswers runs the built-in test
// answers.
void PIPE_WAX_KAZS_INITIALIZE(PIPE_WAX_DEPOSITION_DATA& data, int32_t& status);
void PIPE_WAX_KAZS_SEG(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t k, int32_t& status);
// The single-component model's loading: none under kKazTestAnswers, else the
// library's (PIPE_WAX_KAZM_LOAD_DLL). status 0 or the loader's.
void PIPE_WAX_KAZS_LOAD_DLL(int32_t& status);
// The built-in test versions of the plug-in's two routines (kKazTestAnswers):
// the initialisation says so on the console (unless kKazTestQuiet) and gives
// status 0; the segment, in the plug-in's older 21-argument layout whose
// other arguments it does not read, answers from the wall temperature t_k
// (K): rate max(0, 360 - t_k) 1e-9 m/s, wax appearance 360 K, deposit
// density 750 kg/m3, conductivity 0, yield stress 0, status 0, "boo".
void KAZ_WAX_INITIALIZE(int32_t& status);
void KAZ_WAX_SEGMENT(const void* a1, const void* a2, double t_k, const void* a4, const void* a5,
                     const void* a6, const void* a7, const void* a8, const void* a9,
                     const void* a10, const void* a11, const void* a12, const void* a13,
                     const void* a14, double& rate, double& wat, double& density,
                     double& conductivity, double& yield, int32_t& status,
                     std::span<char> message);
// The multi-component model: the data file's version checked, the library
// loaded and initialised; the deposition on the segment at k.
void PIPE_WAX_KAZM_INITIALIZE(PIPE_WAX_DEPOSITION_DATA& data, int32_t& status);
void PIPE_WAX_KAZM_SEG(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t k, int32_t& status);
// The plug-in's own film coefficient: its "NUSSELT" routine with the
// segment's state in SI, form A (film method 101 to 200, less 100) or form
// B (201 to 300, less 200). The coefficient at the flow surface, referred
// to the outer diameter, replaces the context's inside-film coefficient and
// its Nusselt number the film Nusselt number; any other method sets the
// coefficient to 0. status 0, the loader's, or positive for a result that
// is not a number.
void PIPE_WAX_KAZM_HFI(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
// True when the first line of a KAZ data file contains "1.1" or "1.2"
// anywhere.
bool kaz_version_ok(std::string_view first_line) noexcept;

}  // namespace pipe_eng
