#pragma once
// Slug tracking: the outside routine that follows artificial slugs from
// segment to segment, reached as the plug-in correlation of link number 11.
// The slug state of the context is cleared before every correlation call,
// filled by the call, moved on after an accepted segment and saved and
// restored around trial marches; the host switches this bookkeeping on per
// job and declares the routine's plot columns.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng {

struct SlugTrackingState {
  pipe_logical job_active = PIPE_FALSE;
  pipe_logical header_pending = PIPE_TRUE;
  char phase_text[30];
  char version[10];
  // The argument arrays of the routine, rebuilt on every call.
  int32_t ipar[100];
  double rpar[150];
  char cpar[10][256];
  // Notes given once per job: the state is not kept; the case directory
  // of the error files was refused.
  bool state_note_given = false;
  bool directory_note_given = false;
  // The plot-column descriptor block.
  int32_t plot_block[72];
  SlugTrackingState() noexcept;
};
// The library's slug-tracking state and its reset (to the defaults above).
SlugTrackingState& slug_tracking_state();
void slug_tracking_state_reset();

// Element k (from 1) of the routine's integer and real arrays (reals in the
// routine's own units); k is not checked.
inline int32_t& kslart_i(SlugTrackingState& s, int k) noexcept { return s.ipar[k - 1]; }
inline double& kslart_r(SlugTrackingState& s, int k) noexcept { return s.rpar[k - 1]; }

// When the job flag is set: current flow-pattern index 0, the current slug
// values and growth rate unset, the three texts blank.
void ZWKSLART_INIT_RA(PIPE_MAIN_CONTEXT& z);

// When the job flag is set: which = "save" copies the state into the nine
// reals (segment count, previous three reals and index, current three reals
// and index); any other text copies them back, the integers rounded.
void ZWKSLART_SNAP(PIPE_MAIN_CONTEXT& z, std::string_view which, double (&record)[9]);
// When the job flag is set and the current index is not 0: the current
// state becomes the previous one and the segment count rises by 1.
void ZWKSLART_NEXT(PIPE_MAIN_CONTEXT& z);

// The location line (section, segment, iteration) on the terminal and main
// units before the first diagnostic output of a call, and its re-arming.
void ZWKSLART_HEAD(const PIPE_MAIN_CONTEXT& z);
void ZWKSLART_HEAD_RESET() noexcept;
// "SET" stores value into the header flag; every action returns the flag.
bool ZWKSLART_FLAG(std::string_view action, bool value) noexcept;
// Re-arms the location line at the start of a profile.
void ZWKSLART_START_OF_PROFILE() noexcept;

// The option words of the correlation: returns the mode 0..4 and writes the
// integer positions 5 to 26 they set into s.ipar (flags and counts, no units).
int32_t kslart_options(SlugTrackingState& s, std::string_view options);

// The names of the routine's error files in the case directory; empty
// (with why set) when the directory is blank, a name does not fit its
// 256-character cell, or a name would leave the directory.
struct KslartErrorFiles {
  std::string first, second;
  std::string why;
};
KslartErrorFiles kslart_error_files(std::string_view case_directory);

// The rules of one call of the routine.
// The single-phase text of a segment from its superficial liquid and gas
// velocities (m/s) and water cut (fraction): "Gas." without liquid,
// "liquid." without gas ("Mixed water/oil." with a water cut strictly
// between 0 and 1), "" for two phases or none.
std::string_view kslart_single_phase(double usl, double usg, double wcut) noexcept;
// The number of calls of the routine asked by the setting times
// (Supp::kSlugTrackingCalls): truncated, at most 1e6; 1 below 2 or when not
// finite.
int32_t kslart_call_count(double times) noexcept;
// The text of the routine's diagnostic code: its own text for 0 to 5, else
// "Diagnostic " and the number.
std::string kslart_diagnostic_text(int32_t code);
// The status after the error library reported a diagnostic with reported:
// reported while the status is 0, else the greater of the two.
int32_t kslart_combined_status(int32_t status, int32_t reported) noexcept;
// True when the segment takes the routine's gradients (reals 28 to 30,
// Pa/m) rather than its pressure drops (reals 127 to 130, Pa) over the
// segment length dlseg_m (m): under kSlugTrackingOwnGradients, or when the
// segment has no length (a map call).
bool kslart_takes_gradients(bool gradients_switch, double dlseg_m) noexcept;

struct USERCORR_BLOCK;

// The block's inputs held in place to the routine's ranges (the shared
// plug-in ranges with a smallest gas velocity of 5e-5 m/s; USL and USG left
// as they are when keep_velocities); USHT and USW 1e-6..100 m/s; then the
// oil density the least of the liquid, oil and water densities and the
// water density the greater of the liquid and water densities (kg/m3).
void kslart_clamp_inputs(USERCORR_BLOCK& u, bool keep_velocities) noexcept;

// The slug-tracking correlation of link number 11: one call (or
// Supp::kSlugTrackingCalls calls) of the routine at routine for the segment
// in the block. status is set positive by the routine's fatal flags (2) and
// by its diagnostics of error severity; no results are then written.
void ZWKSLART(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, std::span<char> name,
              int32_t& status);

// The header text and quantity code of plot column k (1..135); empty and -1
// for a k outside (and -1 for a column without a quantity code).
std::string_view kslart_plot_header(int k) noexcept;
int32_t kslart_plot_code(int k) noexcept;

}  // namespace pipe_eng
