#pragma once
// Messages to the host, the fatal end, the support library's debug switches
// and its call trace. Only this layer calls the host's message routines.
#include <cstdint>
#include <span>
#include <string_view>

namespace zwk {

struct ZwkMessagesState {
  bool debug_switches[101] = {};  // switches 1..100; [0] unused
  bool trace_flag = false;
  // Report units replaced together by BPSINI; the second is the terminal
  // unit on which the file layer writes its diagnostics.
  int32_t standard_units[5] = {5, 6, 6, -1, -1};
  bool console_progress_on = true;
  // The console size last asked for (columns, rows).
  int16_t console_columns = 0;
  int16_t console_rows = 0;
  // The pause of WAIT_SECONDS; null means a real sleep. Tests put a
  // recorder here so that retries take no time.
  void (*wait_hook)(int32_t seconds) = nullptr;
};
ZwkMessagesState& zwk_messages_state();
void zwk_messages_state_reset();

// True when library switch k (1..100) is set, by the number the host sets it
// with; any other k is false. Library routines read their switches by name
// (zwk_switch(ZwkSwitch), debug_switches.h); this is for ZWKDBSET's own
// bookkeeping and the tests of it.
bool zwk_switch(int k) noexcept;
// Sets or clears switch k without tracing (k outside 1..100: ignored).
void zwk_set_switch(int k, bool on) noexcept;

// The fatal end: tells the host and unwinds by throwing zwk::FatalEnd, also
// when the host's job-end routine returns.
[[noreturn]] void BOMBOUT(std::string_view message);
[[noreturn]] void BOMBOUT3(std::string_view tag, std::string_view message, int32_t code);
// The host's job end with code 0; unwinds the same way.
[[noreturn]] void END_JOB();

// One line to the host (cut or blank-padded to 256 characters).
void USERMSG1(std::string_view line);
void USERMSG_C1(std::string_view line);
// Up to five lines; the absent ones are null and follow the given ones.
void USERMSG_C2(std::string_view l1, const std::string_view* l2);
void USERMSG_C3(std::string_view l1, const std::string_view* l2, const std::string_view* l3);
void USERMSG_C4(std::string_view l1, const std::string_view* l2, const std::string_view* l3,
                const std::string_view* l4);
void USERMSG_C5(std::string_view l1, const std::string_view* l2, const std::string_view* l3,
                const std::string_view* l4, const std::string_view* l5);
void USERMSG1_COMMON(std::string_view l1, const std::string_view* l2, const std::string_view* l3,
                     const std::string_view* l4, const std::string_view* l5);
// The message as one 256-character line under the caller's tag.
void USERMSG2(std::string_view tag, std::string_view message);

// Lines to the host, or appended to the file named by "ZWKLIB_PRINT".
// block holds count lines of line_width characters each.
void QPRINTM(std::string_view block, int32_t count, std::size_t line_width);

// Progress marks on the standard output, without a line end, while the
// terminal unit is positive and console progress is on.
void CONSOLE_PROGRESS_WRITE_TRIM(std::string_view text);
void CONSOLE_PROGRESS_WRITE(std::string_view text);
void CONSOLE_PROGRESS_WRITE_TRIM_2(std::string_view text);
void CONSOLE_PROGRESS_WRITE_2(std::string_view text);
void SET_CONSOLE_PROGRESS(bool flag);

// Console allocation is a Windows facility: on Linux the process keeps the
// standard streams it was started with; only the size asked for is kept.
void CREATE_CONSOLE_WINDOW(int32_t columns, int32_t rows);
void CREATE_DEFAULT_CONSOLE();
void FREE_CONSOLE_WINDOW();

// value := the variable's text (blank-padded), status 0; absent or empty:
// value blank, status 1.
void GET_ENVIRONMENT_STRING(std::string_view name, std::span<char> value, int32_t& status);

void BPSINI(int32_t u1, int32_t u2, int32_t u3, int32_t u4, int32_t u5);
// k > 0 sets switch k, k < 0 clears switch -k; 33 also drives the trace flag.
void ZWKDBSET(int32_t k);

void WAIT_SECONDS(int32_t seconds);

// The text of an I/O status number, cut or blank-padded to text's width.
void IOSTAT_MESSAGE(int32_t status, std::span<char> text);

// Call trace of a support-library routine: LOGIN on construction and LOGOUT
// on destruction, only while the trace flag is set. handle is the routine's
// own handle word (module data).
class TraceScope {
 public:
  TraceScope(int32_t& handle, std::string_view name) noexcept;
  ~TraceScope();
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

 private:
  int32_t* handle_;
  std::string_view name_;
  bool active_;
};

// A line on the terminal unit (the second standard unit), flushed; nothing
// when that unit is negative or not open.
void terminal_line(std::string_view line);

}  // namespace zwk
