/*
 * Turns engine text into fixed-width, blank-padded buffers and passes them to the host or to a
 * print file, and ends jobs by calling the host's job end and then throwing FatalEnd. Switches,
 * trace flag, report units and console settings live in one process-wide state object that the
 * routines here consult on each call, so a change takes effect at the next call. BOMBOUT leads to
 * BOMBOUT3, which reports first, then closes the units, and only then ends the job. ZWKDBSET and
 * TraceScope bracket work with LOGIN and LOGOUT while tracing is on.
 */
#include "engines/zwklib/common/messages.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engines/zwklib/common/debug_switches.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/nul_text.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/zwkq/zwkq.h"

namespace zwk {
namespace {

// Trace handle words of the traced routines (the host's to use).
int32_t h_bpsini = 0;
int32_t h_zwkdbset = 0;
// One handle serves USERMSG1, USERMSG_C1 to USERMSG_C5 and USERMSG1_COMMON, since they all go
// through usermsg_lines and so trace under the name usermsg1.
int32_t h_usermsg1 = 0;
int32_t h_usermsg2 = 0;

constexpr std::size_t kMsgWidth = 256;
constexpr std::string_view kPrintTag = "Halvox\\4.5\\grelt\\win\\dll\\Qprintm";

// The result is a view into s, not a copy, so it must not outlive the text it was cut from.
std::string_view rtrim(std::string_view s) { return s.substr(0, ftext::last_nonblank(s)); }

// Hands lines 1..count of the five-line buffer to the host.
void usermsg_lines(std::initializer_list<const std::string_view*> lines) {
  TraceScope trace(h_usermsg1, "usermsg1");
  // There is room for five lines and no bound check in the loop, so callers must not pass more
  // than five pointers.
  std::array<char, 5 * kMsgWidth> buf;
  buf.fill(' ');
  int32_t count = 0;
  int32_t i = 0;
  for (const std::string_view* l : lines) {
    if (l) {
      ftext::assign(std::span<char>(buf.data() + i * kMsgWidth, kMsgWidth), *l);
      count = i + 1;
    }
    ++i;
  }
  USERMSG(buf.data(), &count, static_cast<int64_t>(kMsgWidth));
}

// Call-stack listing on the standard error, returning to the caller.
void traceback(std::string_view label) {
  // The listing below bypasses stdio, so buffered standard output is flushed first to keep the two
  // in order.
  std::fflush(stdout);
  std::string head = "Traceback: ";
  head += label;
  head += '\n';
  if (::write(STDERR_FILENO, head.data(), head.size()) < 0) return;
  void* frames[64];
  // At most 64 frames are listed; deeper callers are left out. The symbols go straight to the
  // descriptor, which spares the heap allocation of backtrace_symbols at a moment when the job is
  // already failing.
  const int n = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, n, STDERR_FILENO);
}

// Status records of IOSTAT_MESSAGE: "msg " and the text, or nothing.
bool iostat_defined(int32_t n) {
  // Inclusive first and last numbers of each run. A number between runs, such as 52, has no text
  // of its own.
  static constexpr std::array<std::array<int32_t, 2>, 23> kRanges = {{
      {1, 1},     {8, 11},    {17, 33},   {35, 48},   {51, 51},   {53, 53},
      {55, 55},   {57, 68},   {70, 79},   {95, 95},   {120, 120}, {138, 140},
      {144, 153}, {180, 180}, {201, 201}, {256, 257}, {264, 266}, {268, 268},
      {279, 279}, {298, 300}, {540, 575}, {577, 578}, {580, 594},
  }};
  for (const auto& r : kRanges)
    if (n >= r[0] && n <= r[1]) return true;
  // Of the numbers from 599 to 759 only 658 is undefined.
  return (n >= 599 && n <= 657) || (n >= 659 && n <= 759);
}

// Meant for numbers that iostat_defined accepts; the catch-all texts at the end would otherwise
// describe numbers that have none.
std::string_view iostat_text(int32_t n) {
  switch (n) {
    case 9: return "Permission to access file denied";
    case 10: return "Cannot overwrite existing file";
    case 28: return "Close of the file failed";
    case 29: return "File not found";
    case 30: return "Open failure";
    case 31: return "Unit is not connected to a file";
    case 32: return "Invalid logical unit number";
    case 33: return "Unit is already connected to a file";
    case 38: return "System error while writing";
    case 39: return "System error while reading";
    case 43: return "File name specification error";
    case 45: return "Invalid or conflicting open keywords";
    case 47: return "Write to READONLY file";
    case 256: return "Formatted transfer on a unit not opened formatted";
    case 599: return "File already connected to a different unit";
    case 600: return "Access not allowed";
    case 601: return "File already exists";
    case 602: return "File not found";
    case 603: return "Too many open files";
    case 604: return "Too many units connected";
    case 607: return "File read-only or locked against writing";
    case 608: return "No space left on device";
    default: break;
  }
  // The bounds are tested in ascending order, so each test covers only what the previous ones let
  // through: 120 passes the first and stops at the second, 580 stops at the third, and 700 reaches
  // the last text.
  if (n <= 79) return "Input/output error";
  if (n <= 300) return "Syntax or format error in formatted input";
  if (n <= 598) return "Arithmetic fault or invalid argument of an intrinsic operation";
  return "File system or memory allocation error";
}

}  // namespace

ZwkMessagesState& zwk_messages_state() {
  // Built on first use, so it is ready even for a caller that runs during static initialisation of
  // another source.
  static ZwkMessagesState s;
  return s;
}
// Assigning over the object keeps its address, so references already taken stay valid. The wait
// hook and the report units return to their defaults along with the switches.
void zwk_messages_state_reset() { zwk_messages_state() = ZwkMessagesState{}; }

bool zwk_switch(int k) noexcept {
  // The range test comes first, so the array is not indexed with a bad k.
  return k >= 1 && k <= 100 && zwk_messages_state().debug_switches[k];
}

void zwk_set_switch(int k, bool on) noexcept {
  if (k >= 1 && k <= 100) zwk_messages_state().debug_switches[k] = on;
}

bool zwk_switch(ZwkSwitch s) noexcept { return zwk_switch(static_cast<int>(s)); }
void zwk_set_switch(ZwkSwitch s, bool on) noexcept { zwk_set_switch(static_cast<int>(s), on); }

// ---------------------------------------------------------------- fatal end

void BOMBOUT(std::string_view message) { BOMBOUT3("ZWKLIB/qwin/Bombout", message, 1); }

void BOMBOUT3(std::string_view tag, std::string_view message, int32_t code) {
  std::array<char, 80> tagbuf;
  std::array<char, 512> msg1;
  std::array<char, 512> msg2;
  tagbuf.fill(' ');
  msg1.fill(' ');
  msg2.fill(' ');
  if (zwk_switch(ZwkSwitch::kFatalToMessageUnitOnly)) {
    ftext::assign(msg2, message);
    QPRINTM(std::string_view(msg2.data(), msg2.size()), 1, msg2.size());
  } else {
    F2C(message, msg1);
    F2C(tag, tagbuf);
    if (zwk_switch(ZwkSwitch::kFatalTraceback)) traceback("ZWKLIB/BESPOKE/BOMBOUT3");
    const int32_t one = 1;
    USERMSG3(tagbuf.data(), msg1.data(), &one, static_cast<int64_t>(tagbuf.size()),
             static_cast<int64_t>(msg1.size()));
  }
  // Units are closed before the host's job end because that call may not return. Results are
  // ignored so that one failing unit does not keep the others open.
  for (int32_t u = 1; u <= 99; ++u) (void)uio::close(u);
  const int32_t c = code;
  ZWKQ_WIN_END(&c);
  // The host's job end may return; the engine must not go on regardless.
  throw FatalEnd(rtrim(tag), rtrim(message), code);
}

// Unlike BOMBOUT3 this sends no message and closes no units before the host call.
void END_JOB() {
  const int32_t c = 0;
  ZWKQ_WIN_END(&c);
  throw FatalEnd("END_JOB", "job ended", 0);
}

// ----------------------------------------------------------------- messages

void USERMSG1(std::string_view line) { usermsg_lines({&line}); }
void USERMSG_C1(std::string_view line) { usermsg_lines({&line}); }
void USERMSG_C2(std::string_view l1, const std::string_view* l2) { usermsg_lines({&l1, l2}); }
void USERMSG_C3(std::string_view l1, const std::string_view* l2, const std::string_view* l3) {
  usermsg_lines({&l1, l2, l3});
}
void USERMSG_C4(std::string_view l1, const std::string_view* l2, const std::string_view* l3,
                const std::string_view* l4) {
  usermsg_lines({&l1, l2, l3, l4});
}
void USERMSG_C5(std::string_view l1, const std::string_view* l2, const std::string_view* l3,
                const std::string_view* l4, const std::string_view* l5) {
  usermsg_lines({&l1, l2, l3, l4, l5});
}
void USERMSG1_COMMON(std::string_view l1, const std::string_view* l2, const std::string_view* l3,
                     const std::string_view* l4, const std::string_view* l5) {
  usermsg_lines({&l1, l2, l3, l4, l5});
}

void USERMSG2(std::string_view tag, std::string_view message) {
  TraceScope trace(h_usermsg2, "usermsg2");
  std::array<char, kMsgWidth> line;
  ftext::assign(line, message);
  const int32_t one = 1;
  USERMSG3(tag.data(), line.data(), &one, static_cast<int64_t>(tag.size()),
           static_cast<int64_t>(line.size()));
}

void QPRINTM(std::string_view block, int32_t count, std::size_t line_width) {
  // A width of 0 is raised to 1 so that the buffer is never empty and the line offsets advance.
  if (line_width == 0) line_width = 1;
  // A negative count becomes 0 here; cast directly it would turn into a huge size.
  const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  // The caller's lines, each exactly line_width wide.
  std::string lines(std::max<std::size_t>(n, 1) * line_width, ' ');
  for (std::size_t i = 0; i < n && i * line_width < block.size(); ++i)
    ftext::assign(std::span<char>(lines.data() + i * line_width, line_width),
                  block.substr(i * line_width, line_width));

  std::array<char, 128> value;
  value.fill(' ');
  int32_t status = 0;
  // The variable is read again on each call. The status is not needed, because an absent variable
  // leaves value blank and file then comes out empty.
  GET_ENVIRONMENT_STRING("ZWKLIB_PRINT", value, status);
  const std::string file(ftext::stripped(std::string_view(value.data(), value.size())));
  auto to_host = [&] {
    USERMSG3(kPrintTag.data(), lines.data(), &count, static_cast<int64_t>(kPrintTag.size()),
             static_cast<int64_t>(line_width));
  };
  if (file.empty()) {
    to_host();
    return;
  }
  int32_t unit = -1;
  // The search runs downwards from 99 and stops above 9, which keeps it off the low numbers such
  // as the default report units 5 and 6.
  for (int32_t u = 99; u >= 10; --u) {
    uio::UnitInquiry q;
    if (uio::inquire_unit(u, q) == uio::kOk && !q.opened) {
      unit = u;
      break;
    }
  }
  if (unit < 0) return;
  uio::OpenRequest req;
  req.file = file;
  // The file is opened and closed within each call, so appending is what keeps the lines of
  // earlier calls.
  req.access = "APPEND";
  req.action = "WRITE";
  if (uio::open(unit, req) != uio::kOk) {
    // A log that cannot be opened must not swallow the lines (they may be
    // the last words of a fatal end): the host gets them instead.
    to_host();
    return;
  }
  // A count of zero or less still leaves one empty record in the file.
  if (n == 0) {
    (void)uio::write_record(unit, "");
  } else {
    for (std::size_t i = 0; i < n; ++i)
      (void)uio::write_record(unit,
                              rtrim(std::string_view(lines).substr(i * line_width, line_width)));
  }
  (void)uio::close(unit);
}

// ------------------------------------------------------ console and progress

namespace {
void progress(std::string_view text, bool trim) {
  const ZwkMessagesState& s = zwk_messages_state();
  // The terminal unit only acts as a gate here; the text itself goes to standard output, whatever
  // that unit's number.
  if (s.standard_units[1] <= 0 || !s.console_progress_on) return;
  uio::standard_output(trim ? rtrim(text) : text, false);
}
}  // namespace

void CONSOLE_PROGRESS_WRITE_TRIM(std::string_view text) { progress(text, true); }
void CONSOLE_PROGRESS_WRITE(std::string_view text) { progress(text, false); }
void CONSOLE_PROGRESS_WRITE_TRIM_2(std::string_view text) { progress(text, true); }
void CONSOLE_PROGRESS_WRITE_2(std::string_view text) { progress(text, false); }
void SET_CONSOLE_PROGRESS(bool flag) { zwk_messages_state().console_progress_on = flag; }

void CREATE_CONSOLE_WINDOW(int32_t columns, int32_t rows) {
  ZwkMessagesState& s = zwk_messages_state();
  s.console_columns = static_cast<int16_t>(columns);
  s.console_rows = static_cast<int16_t>(rows);
}
void CREATE_DEFAULT_CONSOLE() { CREATE_CONSOLE_WINDOW(100, 30); }
void FREE_CONSOLE_WINDOW() {}

void GET_ENVIRONMENT_STRING(std::string_view name, std::span<char> value, int32_t& status) {
  const std::string key(ftext::stripped(name));
  // A blank name is not looked up at all and is reported like an absent variable.
  const char* v = key.empty() ? nullptr : std::getenv(key.c_str());
  if (v == nullptr || *v == '\0') {
    ftext::assign(value, "");
    status = 1;
    return;
  }
  ftext::assign(value, v);
  status = 0;
}

// -------------------------------------------------------- set-up, switches

void BPSINI(int32_t u1, int32_t u2, int32_t u3, int32_t u4, int32_t u5) {
  TraceScope trace(h_bpsini, "bpsini");
  int32_t* u = zwk_messages_state().standard_units;
  u[0] = u1;
  u[1] = u2;
  u[2] = u3;
  u[3] = u4;
  u[4] = u5;
}

void ZWKDBSET(int32_t k) {
  ZwkMessagesState& s = zwk_messages_state();
  // The flag is sampled once so that LOGIN and LOGOUT stay paired. As it changes only after
  // LOGOUT, the call that turns tracing on is not traced itself, while the one that turns it off
  // is.
  const bool traced = s.trace_flag;
  if (traced) LOGIN(&h_zwkdbset, "zwkdbset", 8);
  // Numbers outside 1..100 (either sign) name no switch and change nothing.
  if (k > 0 && k <= 100) s.debug_switches[k] = true;
  // The lower bound is tested before k is negated, so even the most negative integer, which has no
  // positive counterpart, is handled.
  if (k < 0 && k >= -100) s.debug_switches[-k] = false;
  if (traced) LOGOUT(&h_zwkdbset, "zwkdbset", 8);
  constexpr int kTrace = static_cast<int>(ZwkSwitch::kTraceWithSwitches);
  // Only this routine ties the trace flag to its switch; setting the same switch through
  // zwk_set_switch leaves the flag as it was.
  if (k == kTrace) s.trace_flag = true;
  if (k == -kTrace) s.trace_flag = false;
}

void WAIT_SECONDS(int32_t seconds) {
  // The hook receives the number as given, zero and negative values included; the real sleep skips
  // those.
  if (auto hook = zwk_messages_state().wait_hook) {
    hook(seconds);
    return;
  }
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

void IOSTAT_MESSAGE(int32_t status, std::span<char> text) {
  // Three outcomes: 30 gives "Open failure", 52 lies in the range but is undefined and gives the
  // capitalised text, and 0, 760 or -1001 give the lower-case one.
  if (status >= 1 && status <= 759) {
    if (iostat_defined(status)) {
      // The record is "msg " and 96 characters of text.
      std::array<char, 96> t;
      ftext::assign(t, iostat_text(status));
      ftext::assign(text, std::string_view(t.data(), t.size()));
    } else {
      ftext::assign(text, " Unknown DEC error.");
    }
    return;
  }
  ftext::assign(text, " unknown DEC error.");
}

// -------------------------------------------------------------------- trace

TraceScope::TraceScope(int32_t& handle, std::string_view name) noexcept
    : handle_(&handle), name_(name), active_(zwk_messages_state().trace_flag) {
  // active_ keeps the flag's value from construction, so LOGOUT matches LOGIN even if tracing is
  // switched within the scope. name_ is a view, so the name must outlive the scope; the callers
  // here pass literals.
  if (active_) LOGIN(handle_, name_.data(), static_cast<int64_t>(name_.size()));
}
TraceScope::~TraceScope() {
  // This runs on exception unwinding too, so a traced routine left by a throw still logs out.
  if (active_) LOGOUT(handle_, name_.data(), static_cast<int64_t>(name_.size()));
}

void terminal_line(std::string_view line) {
  const int32_t u = zwk_messages_state().standard_units[1];
  if (u < 0) return;
  // The flush is attempted only after a successful write, so a unit that is not open is passed
  // over quietly.
  if (uio::write_record(u, line) == uio::kOk) (void)uio::flush(u);
}

}  // namespace zwk
