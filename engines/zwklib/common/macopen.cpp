#include "engines/zwklib/common/macopen.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engines/zwklib/common/blank_pack.h"
#include "engines/zwklib/common/file_utils.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_lengths.h"
#include "engines/zwklib/common/unit_io.h"
#include "engines/zwklib/common/unit_reservation.h"
#include "platform/zwkq/zwkq.h"

namespace zwk {
namespace {

int32_t h_macopen = 0;
int32_t h_macclose = 0;
int32_t h_macopen2 = 0;

constexpr int kMaxAttempts = 101;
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
// The letters of an open code, as counted and after the defaults.
struct Letters {
  char l[4] = {0, 0, 0, 0};
  bool fifth = false;   // a fifth letter was counted
  char scanned4 = 0;    // letter 4 as scanned (0 when missing)
};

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

// The open keywords of letters 1 to 3 (with recl not 0); 0 or the error.
struct Words {
  std::string status, form, access, action, share;
};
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

void MACOPEN1(int32_t& unit, std::string_view name_in, std::string_view code, int32_t recl,
              int32_t& ierr) {
  MacopenState& s = macopen_state();
  Letters L = scan_code(code);
  Words w;
  std::string received;
  std::string fname;
  int attempts = 0;
  bool fatal = true;

  bool made_temp = false;
  bool flag_set = false;

  auto fail = [&]() {
    if (made_temp) {
      // The temporary file made for this open is not left behind.
      ::unlink(fname.c_str());
      if (flag_set) s.named_scratch.erase(unit);
    }
    if (!fatal) return;
    std::string expl(100, ' ');
    if (ierr >= -1009 && ierr <= -1001)
      ftext::assign(expl, error_text(ierr));
    else
      IOSTAT_MESSAGE(ierr, expl);
    int32_t open_files = 0;
    LISTOFA(open_files);
    std::string cwd(256, ' ');
    GET_CURRENT_DIRECTORY(cwd);
    HostLines h(150);
    h.add(expl);
    h.add(" File name     = " + fname);
    h.add(" Unit          = " + fmt::free_item(unit));
    h.add(" Record length = " + fmt::free_item(recl));
    h.add(" STATUS used   = " + w.status);
    h.add(" FORM   used   = " + w.form);
    h.add(" ACCESS used   = " + w.access);
    h.add(" Flags         = " + std::string(code));
    h.add(" Our directory = " + std::string(rtrim(cwd)));
    if (attempts >= 2) h.add(" Fix count     = " + fmt::free_item(attempts));
    h.add(" # open files  = " + fmt::free_item(open_files));
    h.add(" Error number  = " + fmt::free_item(ierr));
    h.add(" Explanation   = " + std::string(rtrim(expl)));
    if (ierr == 30 || ierr == 607 || ierr == 47)
      h.add(" ... Perhaps you do not have Write Permission in the current directory?");
    h.send();
    BOMBOUT("MACOPEN1: fatal error, program halted.");
  };

  // 1. letters
  if (L.fifth) {
    ierr = kMacTooManyFlags;
    FILE_LAYER_HOOK();
    fatal = L.scanned4 != 'N';
    fname = std::string(rtrim(name_in));
    return fail();
  }
  fatal = L.l[3] != 'N';
  ++s.open_count;
  if (L.l[0] == 'S') ++s.scratch_count;

  // 3. the name, left-justified and in the file-name case
  std::string buf(kNameWidth, ' ');
  ftext::assign(buf, rtrim(name_in));
  int32_t n = 0;
  LJCS(buf, n);
  APPLY_FILE_NAME_CASE(buf);
  received = std::string(rtrim(buf));
  // A path ends at a NUL; what follows it is no part of the name.
  if (const std::size_t nul = received.find('\0'); nul != std::string::npos)
    received = std::string(rtrim(received.substr(0, nul)));
  fname = received;
  bool changed = false;

  // 4. working-directory prefix for relative names
  const std::string wd(rtrim(s.work_dir));
  if (!wd.empty() && !fname.empty() && L.l[0] != 'S' && fname[0] != '/') {
    fname = wd + fname;
    changed = true;
  }

  // 5. named temporary file for a scratch open. The flag of a unit that is
  // still open stays as it is: that open is refused below, and the flag
  // belongs to the file the unit has.
  uio::UnitInquiry busy;
  (void)uio::inquire_unit(unit, busy);
  const bool unit_busy = busy.opened && !busy.preconnected;
  if (!unit_busy) s.named_scratch.erase(unit);
  if (L.l[0] == 'S' && (received == "*" || zwk_switch(15))) {
    fname = macnewfn(wd);
    L.l[0] = 'U';
    made_temp = true;
    if (!unit_busy) {
      s.named_scratch.insert(unit);
      flag_set = true;
    }
    changed = true;
  }

  // 6.
  if (zwk_switch(24)) {
    if (changed)
      std_line(fmt::FreeLine() << " MACOPEN1: " << received << " becomes " << fname);
    else
      std_line(fmt::FreeLine() << " MACOPEN1: fname " << fname << " stands.");
  }

  // 7.
  if ((L.l[2] == 'D' || L.l[2] == 'F') && recl == 0) {
    ierr = kMacZeroRecl;
    return fail();
  }
  // 8. ("*" is judged as the caller wrote it, before any directory prefix.)
  if (L.l[0] != 'S') {
    if (!made_temp && (received.empty() || received == "*")) {
      ierr = kMacNoFileName;
      return fail();
    }
  } else if (!fname.empty()) {
    BOMBOUT(" MACOPEN1: pseudo-scratch not implimented yet...");
  }
  // 9.
  if (int32_t e = words_of(L, w); e != 0) {
    ierr = e;
    return fail();
  }
  // 10. a new file replaces an old one of the same name (that name only)
  if (L.l[0] == 'C' || L.l[0] == 'V' || L.l[0] == 'F') {
    if (!zwk_switch(42)) {
      delete_file_literal(fname);
    } else if (QFEXISTS(fname)) {
      uio::OpenRequest del;
      del.file = fname;
      int32_t st = uio::open(unit, del);
      if (st != uio::kOk) {
        std_line(fmt::FreeLine() << "MACOPEN1: ierr=" << st << " opening " << fname
                                 << " for deletion");
      } else if ((st = uio::close(unit, "DELETE")) != uio::kOk) {
        std_line(fmt::FreeLine() << "MACOPEN1: ierr=" << st << " closing " << fname
                                 << " with delete");
      }
    }
  }

  // 11. the open, with its retries
  uio::OpenRequest req;
  req.file = L.l[0] == 'S' ? std::string() : fname;
  req.status = w.status;
  req.form = w.form;
  req.access = w.access;
  req.action = w.action;
  req.share = w.share;
  req.recl = (L.l[2] == 'D' || L.l[2] == 'F') ? recl : 0;
  for (attempts = 1;; ++attempts) {
    ierr = uio::open(unit, req);
    if (ierr >= -1009 && ierr <= -1001)
      std_line(fmt::FreeLine() << " MACOPEN1: error number " << ierr
                               << " returned from OPERATING SYSTEM, not from MACOPEN1...");
    if (attempts >= kMaxAttempts) {
      if (zwk_switch(22) && ierr == 30)
        std_line(fmt::FreeLine()
                 << "received last error 30, please check this directory, you have a real problem!");
      if (ierr == 0) return;
      return fail();
    }
    if (ierr == 6417) {
      bool closed = false;
      CLOSE_SURPLUS_FILES(closed);
      if (closed) continue;
      return fail();
    }
    if (ierr == uio::kOpenFailure) {
      if (zwk_switch(22))
        std_line(fmt::FreeLine() << "30 error opening " << "\"" << req.file << "\""
                                 << ", count = " << attempts);
      if (s.named_scratch.count(unit) == 0) {
        if (zwk_switch(22)) std_line(fmt::FreeLine() << "waiting for 10 seconds...");
        WAIT_SECONDS(10);
        if (zwk_switch(22)) std_line(fmt::FreeLine() << "trying again");
      } else {
        if (zwk_switch(22)) std_line(fmt::FreeLine() << "named scratch file");
        // The empty file made for the failed name is ours to remove.
        ::unlink(req.file.c_str());
        fname = macnewfn(wd);
        req.file = fname;
        if (zwk_switch(22))
          std_line(fmt::FreeLine() << "changed it to " << "\"" << fname << "\""
                                   << ", trying again");
      }
      continue;
    }
    if (ierr == 0) return;
    return fail();
  }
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
  if (rtrim(platform) != "POWERSTN" || zwk_switch(46)) {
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
  if (zwk_switch(43)) USERMSG1("MACOPEN: filename is:" + buf);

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
  if (zwk_switch(23))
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
    if (zwk_switch(23))
      std_line(fmt::FreeLine() << " MACCLOSE: unit already negative: " << unit);
    status = 0;
    skip_close = true;
  } else if (zwk_switch(14) || zwk_switch(23)) {
    uio::UnitInquiry q;
    const int32_t st = uio::inquire_unit(unit, q);
    fname = q.named ? q.name : std::string("...not named.");
    if (fname.size() > 128) fname.resize(128);
    ustate = q.opened ? "was open" : "was closed";
    if (zwk_switch(14) && !q.opened) {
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
  if (zwk_switch(23))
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
