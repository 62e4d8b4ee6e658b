#include "engines/zwklib/common/macopen.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engines/zwklib/common/blank_pack.h"
#include "engines/zwklib/common/debug_switches.h"
#include "engines/zwklib/common/file_utils.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/macopen_steps.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_lengths.h"
#include "engines/zwklib/common/unit_io.h"
#include "engines/zwklib/common/unit_reservation.h"
#include "platform/zwkq/zwkq.h"

namespace zwk {
namespace macopen_steps {

Letters scan_code(std::string_view code) {
  Letters r;
  const int32_t n = code.empty() ? 0 : LENCFQ1(code);
  int counted = 0;
  for (int32_t i = 0; i < n && i < static_cast<int32_t>(code.size()); ++i) {
    const char c = code[static_cast<std::size_t>(i)];
    if (c != '?' && (c < 'A' || c > 'Z')) continue;
    if (counted == 4) {
      r.fifth = true;
      break;
    }
    r.l[counted++] = c;
  }
  r.scanned4 = r.l[3];
  static constexpr char kDefault[4] = {'U', 'F', 'S', 'N'};
  for (int i = 0; i < 4; ++i)
    if (r.l[i] == 0 || r.l[i] == '?') r.l[i] = kDefault[i];
  return r;
}

int32_t words_of(const Letters& L, Words& w) {
  w.action = "READWRITE";
  w.share = "DENYWR";
  switch (L.l[0]) {
    case 'O': w.status = "OLD"; break;
    case 'N': w.status = "NEW"; break;
    case 'S': w.status = "SCRATCH"; break;
    case 'U': w.status = "UNKNOWN"; break;
    case 'A': w.status = "UNKNOWN"; break;
    case 'R':
      w.status = "OLD";
      w.action = "READ";
      w.share = "DENYNONE";
      break;
    case 'C': case 'F': case 'V': w.status = "NEW"; break;
    default: return kMacBadStatusFlag;
  }
  switch (L.l[1]) {
    case 'F': w.form = "FORMATTED"; break;
    case 'U': w.form = "UNFORMATTED"; break;
    case 'B': w.form = "BINARY"; break;
    default: return kMacBadFormFlag;
  }
  switch (L.l[2]) {
    case 'S': w.access = "SEQUENTIAL"; break;
    case 'D': w.access = "DIRECT"; break;
    default: return kMacBadAccessFlag;
  }
  if (L.l[0] == 'A') w.access = "APPEND";
  return 0;
}

std::string with_work_dir(std::string_view wd, std::string_view name, char letter1) {
  // Only "/" begins an absolute name on this system.
  if (wd.empty() || name.empty() || letter1 == 'S' || name[0] == '/') return std::string(name);
  return std::string(wd) + std::string(name);
}

OpenCheck check_open_arguments(const Letters& L, int32_t recl, std::string_view received,
                               std::string_view fname, bool made_temp) noexcept {
  if ((L.l[2] == 'D' || L.l[2] == 'F') && recl == 0) return OpenCheck::kZeroRecl;
  // ("*" is judged as the caller wrote it, before any directory prefix.)
  if (L.l[0] != 'S') {
    if (!made_temp && (received.empty() || received == "*")) return OpenCheck::kNoFileName;
  } else if (!fname.empty()) {
    return OpenCheck::kPseudoScratch;
  }
  return OpenCheck::kOk;
}

OpenAttempt open_attempt_outcome(int attempt, int32_t ierr, bool named_scratch) noexcept {
  if (attempt >= kMaxAttempts) {
    if (ierr == 0) return OpenAttempt::kOpened;
    return ierr == uio::kOpenFailure ? OpenAttempt::kLastFailedBusy : OpenAttempt::kFailed;
  }
  if (ierr == kTooManyOpenFiles) return OpenAttempt::kCloseSurplus;
  if (ierr == uio::kOpenFailure)
    return named_scratch ? OpenAttempt::kRetryWithNewName : OpenAttempt::kRetryAfterWait;
  return ierr == 0 ? OpenAttempt::kOpened : OpenAttempt::kFailed;
}

}  // namespace macopen_steps

namespace {

using namespace macopen_steps;

int32_t h_macopen = 0;
int32_t h_macclose = 0;
int32_t h_macopen2 = 0;

constexpr std::size_t kNameWidth = 1024;

std::string_view rtrim(std::string_view s) { return s.substr(0, ftext::last_nonblank(s)); }

std::string_view error_text(int32_t e) {
  switch (e) {
    case kMacTooManyFlags: return "too many flags";
    case kMacBadStatusFlag: return "1st flag (status) unrecognised";
    case kMacBadFormFlag: return "2nd flag (form)   unrecognised";
    case kMacBadAccessFlag: return "3rd flag (access) unrecognised";
    case kMacNoFileName: return "filename not specified, and should be";
    case kMacZeroRecl: return "reclen is zero, and shouldn't be";
    default: return "";
  }
}
// May a request with this code share the unit n that already has the file?
// Only when it would open the file the same way: not anew, and with the same
// form, access and action.
bool same_open_mode(std::string_view code, int32_t recl, int32_t n) {
  const Letters L = scan_code(code);
  if (L.fifth) return false;
  Words w;
  if ((L.l[2] == 'D' && recl == 0) || words_of(L, w) != 0) return false;
  if (L.l[0] != 'O' && L.l[0] != 'U' && L.l[0] != 'A' && L.l[0] != 'R') return false;
  uio::UnitInquiry q;
  if (uio::inquire_unit(n, q) != uio::kOk || !q.opened) return false;
  if (q.form != w.form || q.access != w.access || q.action != w.action) return false;
  return w.access != "DIRECT" || q.recl == recl;
}

std::string i_col(int32_t v, int w) { return fmt::I(v, w); }

void std_line(const fmt::FreeLine& l) { uio::standard_output(l.str()); }

}  // namespace

void RUNTIME_PLATFORM_NAME(std::span<char> text) { ftext::assign(text, "Intel"); }

// ---------------------------------------------------------- opening engine

namespace {

// The working state of one MACOPEN1 call, rebuilt on every call.
struct OpenCall {
  std::string_view code;  // the caller's letter code, as given
  Letters L;
  Words w;
  std::string received;  // the name as prepared, before any prefix or temporary name
  std::string fname;     // the name the open uses
  std::string wd;        // the working directory, without trailing blanks
  int attempts = 0;
  bool fatal = true;       // a failure ends the job (letter 4 not N)
  bool made_temp = false;  // fname is a temporary file made for this open
  bool flag_set = false;   // this call marked the unit as a named temporary file
};

// Steps 1 and 2: the letters and the counters; false with ierr on a fifth
// letter.
bool macopen1_letters(OpenCall& c, MacopenState& s, std::string_view name_in, int32_t& ierr) {
  bool ok = true;
  if (c.L.fifth) {
    ierr = kMacTooManyFlags;
    FILE_LAYER_HOOK();
    // The fourth letter as scanned decides; a '?' there is fatal.
    c.fatal = c.L.scanned4 != 'N';
    c.fname = std::string(rtrim(name_in));
    ok = false;
  } else {
    c.fatal = c.L.l[3] != 'N';
    ++s.open_count;
    if (c.L.l[0] == 'S') ++s.scratch_count;
  }
  return ok;
}

// Steps 3 to 6: the name, left-justified and in the file-name case, with the
// working directory before a relative one, or a fresh temporary name for a
// scratch open that asks for one; under kOpenedNameLine what became of it.
void macopen1_name(OpenCall& c, MacopenState& s, int32_t unit, std::string_view name_in) {
  std::string buf(kNameWidth, ' ');
  ftext::assign(buf, rtrim(name_in));
  int32_t n = 0;
  LJCS(buf, n);
  APPLY_FILE_NAME_CASE(buf);
  c.received = std::string(rtrim(buf));
  // A path ends at a NUL; what follows it is no part of the name.
  if (const std::size_t nul = c.received.find('\0'); nul != std::string::npos)
    c.received = std::string(rtrim(c.received.substr(0, nul)));

  c.wd = std::string(rtrim(s.work_dir));
  c.fname = with_work_dir(c.wd, c.received, c.L.l[0]);
  bool changed = c.fname.size() != c.received.size();

  // The flag of a unit that is still open stays as it is: that open is
  // refused later, and the flag belongs to the file the unit has.
  uio::UnitInquiry busy;
  (void)uio::inquire_unit(unit, busy);
  const bool unit_busy = busy.opened && !busy.preconnected;
  if (!unit_busy) s.named_scratch.erase(unit);
  if (c.L.l[0] == 'S' && (c.received == "*" || zwk_switch(ZwkSwitch::kScratchAsNamedFile))) {
    c.fname = macnewfn(c.wd);
    c.L.l[0] = 'U';
    c.made_temp = true;
    if (!unit_busy) {
      s.named_scratch.insert(unit);
      c.flag_set = true;
    }
    changed = true;
  }

  if (zwk_switch(ZwkSwitch::kOpenedNameLine)) {
    if (changed)
      std_line(fmt::FreeLine() << " MACOPEN1: " << c.received << " becomes " << c.fname);
    else
      std_line(fmt::FreeLine() << " MACOPEN1: fname " << c.fname << " stands.");
  }
}

// Steps 7 to 9: the argument checks and the open keywords; false with ierr
// when one is refused. A scratch open with a file name stops the run.
bool macopen1_arguments(OpenCall& c, int32_t recl, int32_t& ierr) {
  bool ok = true;
  switch (check_open_arguments(c.L, recl, c.received, c.fname, c.made_temp)) {
    case OpenCheck::kZeroRecl:
      ierr = kMacZeroRecl;
      ok = false;
      break;
    case OpenCheck::kNoFileName:
      ierr = kMacNoFileName;
      ok = false;
      break;
    case OpenCheck::kPseudoScratch:
      BOMBOUT(" MACOPEN1: pseudo-scratch not implimented yet...");
      break;
    case OpenCheck::kOk:
      break;
  }
  if (ok) {
    if (int32_t e = words_of(c.L, c.w); e != 0) {
      ierr = e;
      ok = false;
    }
  }
  return ok;
}

// Step 10: a new file replaces an old one of the same name (that name only).
void macopen1_delete_first(const OpenCall& c, int32_t& unit) {
  if (c.L.l[0] != 'C' && c.L.l[0] != 'V' && c.L.l[0] != 'F') return;
  if (!zwk_switch(ZwkSwitch::kDeleteByOpenClose)) {
    delete_file_literal(c.fname);
  } else if (QFEXISTS(c.fname)) {
    uio::OpenRequest del;
    del.file = c.fname;
    int32_t st = uio::open(unit, del);
    if (st != uio::kOk) {
      std_line(fmt::FreeLine() << "MACOPEN1: ierr=" << st << " opening " << c.fname
                               << " for deletion");
    } else if ((st = uio::close(unit, "DELETE")) != uio::kOk) {
      std_line(fmt::FreeLine() << "MACOPEN1: ierr=" << st << " closing " << c.fname
                               << " with delete");
    }
  }
}

// Step 11: the open, with its retries; true when it opened, else false with
// the last attempt's status in ierr.
bool macopen1_open(OpenCall& c, MacopenState& s, int32_t& unit, int32_t recl, int32_t& ierr) {
  uio::OpenRequest req;
  req.file = c.L.l[0] == 'S' ? std::string() : c.fname;
  req.status = c.w.status;
  req.form = c.w.form;
  req.access = c.w.access;
  req.action = c.w.action;
  req.share = c.w.share;
  req.recl = (c.L.l[2] == 'D' || c.L.l[2] == 'F') ? recl : 0;
  std::optional<bool> opened;  // set when the attempts end
  c.attempts = 0;
  while (!opened) {
    ++c.attempts;
    ierr = uio::open(unit, req);
    if (letter_code_error(ierr))
      std_line(fmt::FreeLine() << " MACOPEN1: error number " << ierr
                               << " returned from OPERATING SYSTEM, not from MACOPEN1...");
    const OpenAttempt next =
        open_attempt_outcome(c.attempts, ierr, s.named_scratch.count(unit) != 0);
    switch (next) {
      case OpenAttempt::kOpened:
        opened = true;
        break;
      case OpenAttempt::kFailed:
        opened = false;
        break;
      case OpenAttempt::kLastFailedBusy:
        if (zwk_switch(ZwkSwitch::kRetryProgressLines))
          std_line(fmt::FreeLine() << "received last error 30, please check this directory, "
                                      "you have a real problem!");
        opened = false;
        break;
      case OpenAttempt::kCloseSurplus: {
        bool closed = false;
        CLOSE_SURPLUS_FILES(closed);
        if (!closed) opened = false;
        break;
      }
      case OpenAttempt::kRetryAfterWait:
      case OpenAttempt::kRetryWithNewName:
        if (zwk_switch(ZwkSwitch::kRetryProgressLines))
          std_line(fmt::FreeLine() << "30 error opening " << "\"" << req.file << "\""
                                   << ", count = " << c.attempts);
        if (next == OpenAttempt::kRetryAfterWait) {
          if (zwk_switch(ZwkSwitch::kRetryProgressLines))
            std_line(fmt::FreeLine() << "waiting for 10 seconds...");
          WAIT_SECONDS(10);
          if (zwk_switch(ZwkSwitch::kRetryProgressLines))
            std_line(fmt::FreeLine() << "trying again");
        } else {
          if (zwk_switch(ZwkSwitch::kRetryProgressLines))
            std_line(fmt::FreeLine() << "named scratch file");
          // The empty file made for the failed name is ours to remove.
          ::unlink(req.file.c_str());
          c.fname = macnewfn(c.wd);
          req.file = c.fname;
          if (zwk_switch(ZwkSwitch::kRetryProgressLines))
            std_line(fmt::FreeLine() << "changed it to " << "\"" << c.fname << "\""
                                     << ", trying again");
        }
        break;
    }
  }
  return *opened;
}

// Step 12: a failed open. The temporary file made for it is not left
// behind; with letter 4 N the caller gets ierr, else the host gets the full
// report and the job ends.
void macopen1_failure(const OpenCall& c, MacopenState& s, int32_t unit, int32_t recl,
                      int32_t ierr) {
  if (c.made_temp) {
    ::unlink(c.fname.c_str());
    if (c.flag_set) s.named_scratch.erase(unit);
  }
  if (!c.fatal) return;
  std::string expl(100, ' ');
  if (letter_code_error(ierr))
    ftext::assign(expl, error_text(ierr));
  else
    IOSTAT_MESSAGE(ierr, expl);
  int32_t open_files = 0;
  LISTOFA(open_files);
  std::string cwd(256, ' ');
  GET_CURRENT_DIRECTORY(cwd);
  HostLines h(150);
  h.add(expl);
  h.add(" File name     = " + c.fname);
  h.add(" Unit          = " + fmt::free_item(unit));
  h.add(" Record length = " + fmt::free_item(recl));
  h.add(" STATUS used   = " + c.w.status);
  h.add(" FORM   used   = " + c.w.form);
  h.add(" ACCESS used   = " + c.w.access);
  h.add(" Flags         = " + std::string(c.code));
  h.add(" Our directory = " + std::string(rtrim(cwd)));
  if (c.attempts >= 2) h.add(" Fix count     = " + fmt::free_item(c.attempts));
  h.add(" # open files  = " + fmt::free_item(open_files));
  h.add(" Error number  = " + fmt::free_item(ierr));
  h.add(" Explanation   = " + std::string(rtrim(expl)));
  if (permission_hint(ierr))
    h.add(" ... Perhaps you do not have Write Permission in the current directory?");
  h.send();
  BOMBOUT("MACOPEN1: fatal error, program halted.");
}

}  // namespace

void MACOPEN1(int32_t& unit, std::string_view name_in, std::string_view code, int32_t recl,
              int32_t& ierr) {
  MacopenState& s = macopen_state();
  OpenCall c;
  c.code = code;
  c.L = scan_code(code);
  bool ok = macopen1_letters(c, s, name_in, ierr);
  if (ok) {
    macopen1_name(c, s, unit, name_in);
    ok = macopen1_arguments(c, recl, ierr);
  }
  if (ok) {
    macopen1_delete_first(c, unit);
    ok = macopen1_open(c, s, unit, recl, ierr);
  }
  if (!ok) macopen1_failure(c, s, unit, recl, ierr);
}

// ------------------------------------------------------- reservation layer

void MACOPEN2(int32_t& unit, std::string_view name_in, std::string_view code, int32_t recl,
              int32_t& ierr) {
  MacopenState& s = macopen_state();
  std::string name(rtrim(name_in.substr(0, std::min(name_in.size(), kNameWidth))));
  TraceScope trace(h_macopen2, "macopen2");
  int32_t u = unit;

  std::string platform(12, ' ');
  RUNTIME_PLATFORM_NAME(platform);
  if (rtrim(platform) != "POWERSTN" || zwk_switch(ZwkSwitch::kOpenCheckEverywhere)) {
    ierr = -6666;
    uio::FileInquiry f;
    ierr = uio::inquire_file(name, f);
    if (ierr != uio::kOk) {
      HostLines h(140);
      h.add("MACOPEN2: file " + name);
      h.add(", bad status from INQUIRE:" + i_col(ierr, 5));
      h.send();
    } else if (f.opened && f.unit == u) {
      if (!(in_unit_table(u) && s.reserved[static_cast<std::size_t>(u)]))
        MACOPEN_RESERVE_THIS_UNIT(u, name);
    } else if (f.opened) {
      if (u < 0 && same_open_mode(code, recl, f.unit)) {
        unit = f.unit;
        ierr = 0;
        return;
      }
      // Another unit has the file: it is not handed to an opener that wants
      // it another way; the open below then fails with the I/O layer's
      // status for a file connected elsewhere.
      uio::UnitInquiry q;
      (void)uio::inquire_unit(f.unit, q);
      HostLines h(140);
      h.add("MACOPEN2: file " + name);
      h.add(" already open on different unit: " + i_col(f.unit, 5));
      h.add(" as name: " + (q.named ? q.name : std::string(" * none * ")));
      h.send();
    }
  }

  if (u < 0) {
    MACOPEN_RESERVE_UNIT(u, name);
  } else {
    uio::UnitInquiry q;
    (void)uio::inquire_unit(u, q);
    HostLines h(140);
    h.add("MACOPEN2: unit " + i_col(u, 3) + " is not negative on call.");
    if (q.opened)
      h.add("It is currently connected to file: " + (q.named ? q.name : std::string("...unnamed.")));
    if (in_unit_table(u) && s.reserved[static_cast<std::size_t>(u)])
      h.add(" It was previously connected to " + s.owner[static_cast<std::size_t>(u)]);
    h.send();
    MACOPEN_RESERVE_THIS_UNIT(u, name);
  }

  MACOPEN1(u, name, code, recl, ierr);

  if (ierr != 0) {
    int32_t v = u;
    MACOPEN_RELEASE_UNIT(v);  // the caller's unit stays as it was
  } else {
    unit = u;
  }
}

// ---------------------------------------------------------------- front end

namespace {
void macopen_impl(int32_t& unit, std::string_view name, std::string_view code, int32_t recl,
                  int32_t& ierr) {
  MacopenState& s = macopen_state();
  TraceScope trace(h_macopen, "macopen");
  std::string buf(kNameWidth, ' ');
  ftext::assign(buf, rtrim(name));
  APPLY_FILE_NAME_CASE(buf);
  if (zwk_switch(ZwkSwitch::kOpenNameMessage)) USERMSG1("MACOPEN: filename is:" + buf);

  if (s.one_shot_unit > -1000 && s.one_shot_unit == unit) {
    MACOPEN1(unit, buf, code, recl, ierr);
  } else if (s.unit_handling) {
    MACOPEN2(unit, buf, code, recl, ierr);
  } else if (unit < 0) {
    MACOPEN2(unit, buf, code, recl, ierr);
    if (ierr == 0 && in_unit_table(unit)) s.from_macopen[static_cast<std::size_t>(unit)] = true;
  } else {
    MACOPEN1(unit, buf, code, recl, ierr);
  }
  s.one_shot_unit = -1000;
  if (zwk_switch(ZwkSwitch::kOpenCloseLines))
    terminal_line(
        (fmt::FreeLine() << " MACOPEN: unit= " << unit << " fnam=" << buf << " ierr=" << ierr)
            .str());
}
}  // namespace

void MACOPEN(int32_t& unit, std::string_view name, std::string_view code, int32_t recl,
             int32_t& ierr) {
  macopen_impl(unit, name, code, recl, ierr);
}
void MACOPEN_INMOD(int32_t& unit, std::string_view name, std::string_view code, int32_t recl,
                   int32_t& ierr) {
  macopen_impl(unit, name, code, recl, ierr);
}

namespace {
void macclose_impl(int32_t& unit, std::string_view code, int32_t& ierr) {
  MacopenState& s = macopen_state();
  enum class Cs { kNone, kDelete, kKeep } cs = Cs::kNone;
  bool fatal = true;
  int32_t status = 0;
  bool closed = false;
  std::string fname = "... was not obtained.";
  std::string ustate = "...was not tested.";
  std::optional<TraceScope> trace;

  auto cs_word = [&]() -> std::string_view {
    return cs == Cs::kDelete ? "DELETE" : (cs == Cs::kKeep ? "KEEP" : "NONE");
  };
  auto report = [&]() {
    HostLines h(80);
    h.add(" MACCLOSE: Taking fatal error action.");
    h.add(" Error number  = " + i_col(status, 5));
    h.add(" Unit          = " + i_col(unit, 5));
    h.add(" Unit's state  = " + ustate);
    h.add(" STATUS used   = " + std::string(cs_word()));
    // A long name runs on over further lines under the first.
    constexpr std::size_t kRoom = 80 - 17;
    std::string_view rest = fname;
    h.add(" File name     = " + std::string(rest.substr(0, kRoom)));
    rest.remove_prefix(std::min(rest.size(), kRoom));
    while (!rest.empty() && h.count() < 19) {
      h.add(std::string(17, ' ') + std::string(rest.substr(0, kRoom)));
      rest.remove_prefix(std::min(rest.size(), kRoom));
    }
    h.add(" Flags         = " + std::string(code));
    h.send();
    BOMBOUT(" MACCLOSE: fatal error action, program stopped.");
  };

  if (code.size() < 4) {
    status = kMacTooManyFlags;
    report();
  }
  switch (code[0]) {
    case '?': case 'N': cs = Cs::kNone; break;
    case 'D': cs = Cs::kDelete; break;
    case 'K': cs = Cs::kKeep; break;
    default:
      status = kMacBadStatusFlag;
      report();
  }
  fatal = code[3] != 'N';
  trace.emplace(h_macclose, "macclose");

  bool skip_close = false;
  if (unit < 0 && s.unit_handling) {
    if (cs == Cs::kDelete) {
      HostLines h(80);
      h.add(" MACCLOSE: cannot close -ve unit " + i_col(unit, 3) + " with stat=DELETE");
      h.send();
    }
    if (zwk_switch(ZwkSwitch::kOpenCloseLines))
      std_line(fmt::FreeLine() << " MACCLOSE: unit already negative: " << unit);
    status = 0;
    skip_close = true;
  } else if (zwk_switch(ZwkSwitch::kInquireBeforeClose) || zwk_switch(ZwkSwitch::kOpenCloseLines)) {
    uio::UnitInquiry q;
    const int32_t st = uio::inquire_unit(unit, q);
    fname = q.named ? q.name : std::string("...not named.");
    if (fname.size() > 128) fname.resize(128);
    ustate = q.opened ? "was open" : "was closed";
    if (zwk_switch(ZwkSwitch::kInquireBeforeClose) && !q.opened) {
      status = st;
      skip_close = true;
    }
  }

  if (!skip_close) {
    if (cs == Cs::kNone && s.named_scratch.count(unit) != 0) cs = Cs::kDelete;
    status = uio::close(unit, cs == Cs::kDelete ? "DELETE" : (cs == Cs::kKeep ? "KEEP" : ""));
    closed = true;
    if (status <= 0) s.named_scratch.erase(unit);
  }
  if (status != 0 && fatal && !(unit < 0 && s.unit_handling)) report();
  ierr = status;
  if (closed && ((in_unit_table(unit) && s.from_macopen[static_cast<std::size_t>(unit)]) ||
                 s.unit_handling)) {
    if (in_unit_table(unit)) s.from_macopen[static_cast<std::size_t>(unit)] = false;
    MACOPEN_RELEASE_UNIT(unit);
  }
  if (zwk_switch(ZwkSwitch::kOpenCloseLines))
    std_line(fmt::FreeLine() << " MACCLOSE: unit= " << unit << " fnam=" << fname
                             << " ierr=" << status);
}
}  // namespace

void MACCLOSE3(int32_t& unit, std::string_view code, int32_t& ierr) {
  macclose_impl(unit, code, ierr);
}

void MACCLOSE(int32_t& unit) {
  int32_t ierr = 0;
  macclose_impl(unit, "N??F", ierr);
}

// ----------------------------------------------------------------- set-up

void MACOPEN_SETUP(int32_t mode, int32_t& ierr) {
  TraceScope trace(h_macopen, "macopen");
  MacopenState& s = macopen_state();
  ierr = 0;
  switch (mode) {
    case 0: s.unit_handling = false; break;
    case 1: s.unit_handling = true; break;
    case 6: DEFAULT_OUTPUT_UNIT(s.one_shot_unit); break;
    default: ierr = 1;
  }
}
void MACOPEN_SETUP_INMOD(int32_t mode, int32_t& ierr) { MACOPEN_SETUP(mode, ierr); }

void MACOPEN_WD(std::string_view dir) {
  TraceScope trace(h_macopen, "macopen");
  std::string wd(kNameWidth, ' ');
  ftext::assign(wd, dir);
  macopen_state().work_dir = std::string(rtrim(wd));
}

void MACOPEN_STATS(int32_t kind, int32_t& value) {
  TraceScope trace(h_macopen, "macopen");
  const MacopenState& s = macopen_state();
  value = kind == 1 ? s.scratch_count : (kind == 2 ? s.open_count : -999);
}

bool MACOPEN_UNH_ENABLED() { return macopen_state().unit_handling; }

}  // namespace zwk
