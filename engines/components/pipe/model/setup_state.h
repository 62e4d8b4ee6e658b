#pragma once
// The configuration the host leaves behind through the set-up entry points:
// the settings block, the pipe switches, the call-trace flag, the report
// units, the host event routines and the twiddle flag. One instance per
// loaded library; every calculation reads it.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng {

// Order of the seven report units.
enum class PipeUnit : int { Nreport = 0, NAUX, ttyv, NPRIM, NSUM, NMAIN, nterm };

struct PipeSetupState {
  HOST_SETTINGS settings;                       // the live settings block
  pipe_logical switches[PIPE_SWITCH_COUNT];     // switch k at [k - 1]
  pipe_logical trace_flag;                      // PIPE_TRACE_FLAG
  int32_t io_units[7];                          // PIPE_IO_UNITS, in PipeUnit order
  pipe_host_routine callbacks[PIPE_CALLBACK_SLOTS];  // HOST_CALLBACK_TABLE
  int32_t twiddle_flag;                         // TWIDDLE_FLAG
  const void* module_handle;                    // PIPE_MODULE_HANDLE
};
PipeSetupState& pipe_setup_state();
// Back to the state at load: built-in settings, switches and trace off,
// units -1, slots empty.
void pipe_setup_state_reset();

// The built-in settings block (columns 1 and 1, flags false, supp defaults).
const HOST_SETTINGS& host_settings_image();

// The stored switch k (1..1000) as the host set it by number; false for any
// other k. Engine routines do not read this: they read pipe_switch(PipeSwitch)
// of settings_env.h, which also honours switches a test binds; this is what
// that accessor and the tests of the set-up entry points look at.
inline bool setup_switch(int k) noexcept {
  if (k < 1 || k > PIPE_SWITCH_COUNT) return false;
  return (pipe_setup_state().switches[k - 1] & 1) != 0;
}
// The stored supp(k), k = 1..200 (0 outside); engine routines read supp(Supp)
// of settings_env.h instead.
inline double setup_supp(int k) noexcept {
  if (k < 1 || k > 200) return 0.0;
  return pipe_setup_state().settings.supp[k - 1];
}
inline int32_t io_unit(PipeUnit u) noexcept {
  return pipe_setup_state().io_units[static_cast<int>(u)];
}
inline pipe_host_routine callback(pipe_callback_slot slot) noexcept {
  return pipe_setup_state().callbacks[slot];
}
inline bool trace_on() noexcept { return (pipe_setup_state().trace_flag & 1) != 0; }

// Call trace of a routine of the pipe component: LOGIN on construction and
// LOGOUT on destruction while the call-trace flag is set. handle is the
// routine's own handle word (module data, initially -1).
class PipeTrace {
 public:
  PipeTrace(int32_t& handle, std::string_view name) noexcept;
  ~PipeTrace();
  PipeTrace(const PipeTrace&) = delete;
  PipeTrace& operator=(const PipeTrace&) = delete;

 private:
  int32_t* handle_;
  std::string_view name_;
  bool active_;
};

// Traces the enclosing routine under its lower-case name.
#define PIPE_TRACE(name)                         \
  static int32_t pipe_trace_handle_ = -1;        \
  ::pipe_eng::PipeTrace pipe_trace_(pipe_trace_handle_, name)

// The set-up entry points (their C twins carry the same names).
void PIPE_SETUP_I(const int32_t* nprim, const int32_t* nmain, const int32_t* nterm,
                const int32_t* nreport, pipe_host_routine pipe_results,
                pipe_host_routine pout1_callback, const HOST_SETTINGS* settings,
                const pipe_logical* trace_flag, const pipe_array_desc* switches,
                const int32_t* twiddle_flag, const void* notice, const int32_t* signed_switch);
void PIPE_SETUP_C(int32_t type, int32_t value);
// Binds routine into the slot named name; status 0, or 1 for no such slot.
void PIPE_BIND_EXT(std::string_view name, pipe_host_routine routine, int32_t& status);
const PIPE_IMAGE_HEADER& pipe_image_header();
// The start-up when the library is loaded: the first call keeps the module
// handle and runs PIPE_SETUP with every argument absent; later calls do
// nothing.
void pipe_library_start();

}  // namespace pipe_eng
