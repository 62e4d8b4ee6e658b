#include "engines/zwklib/common/file_utils.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engines/zwklib/common/blank_pack.h"
#include "engines/zwklib/common/debug_switches.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_lengths.h"
#include "engines/zwklib/common/unit_io.h"
#include "engines/zwklib/common/unit_reservation.h"
#include "platform/zwkq/zwkq.h"

namespace zwk {
namespace {

int32_t h_copy = 0;
int32_t h_qsfa = 0;
int32_t h_close_sf = 0;
int32_t h_listofa = 0;

// Search handle values of the directory search.
constexpr int32_t kHandleFirst = -1;
constexpr int32_t kHandleLast = -2;
constexpr int32_t kHandleError = -3;

std::string_view rtrim(std::string_view s) { return s.substr(0, ftext::last_nonblank(s)); }

std::string strip(std::string_view s) {
  const std::size_t p = ftext::first_nonblank(s);
  if (p == 0) return {};
  return std::string(rtrim(s.substr(p - 1)));
}

int32_t clamp32(long long v) {
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

void std_line(const fmt::FreeLine& l) { uio::standard_output(l.str()); }

struct Entry {
  std::string name;  // without directory
  int32_t creation = 0, lastwrite = 0, lastaccess = 0, length = 0, attrs = 0;
};

// The directory part of a pattern (up to and including its last '/').
std::string dir_part(const std::string& pattern) {
  const std::size_t k = pattern.rfind('/');
  return k == std::string::npos ? std::string() : pattern.substr(0, k + 1);
}

// Directory search: the entries (sorted by name) of the pattern's directory
// whose names match its last part; at most limit. false when the directory
// cannot be read (handle "error").
bool dir_search(const std::string& pattern, std::vector<Entry>& out, std::size_t limit) {
  out.clear();
  const std::string dir = dir_part(pattern);
  const std::string leaf = pattern.substr(dir.size());
  if (leaf.empty()) return true;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (::fnmatch(leaf.c_str(), n.c_str(), 0) == 0) names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    if (out.size() >= limit) break;
    struct stat st;
    if (::stat((dir + n).c_str(), &st) != 0) continue;
    Entry en;
    en.name = n;
    en.creation = clamp32(st.st_ctime);
    en.lastwrite = clamp32(st.st_mtime);
    en.lastaccess = clamp32(st.st_atime);
    en.length = clamp32(st.st_size);
    if ((st.st_mode & S_IWUSR) == 0) en.attrs |= kAttrReadOnly;
    if (n[0] == '.') en.attrs |= kAttrHidden;
    out.push_back(std::move(en));
  }
  return true;
}

// Applies a new attribute word; only the read-only bit has a Linux meaning.
bool set_attributes(const std::string& path, int32_t attrs) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  mode_t m = st.st_mode & 07777;
  if (attrs & kAttrReadOnly)
    m &= static_cast<mode_t>(~S_IWUSR);
  else
    m |= S_IWUSR;
  return ::chmod(path.c_str(), m) == 0;
}

bool connected_to_unit(const std::string& path) {
  uio::FileInquiry f;
  return uio::inquire_file(path, f) == uio::kOk && f.opened;
}

void qfiledel_core(std::string_view name_in, bool report_failures, bool report_progress,
                   bool literal) {
  const std::string name = strip(name_in);
  const bool by_unit = zwk_switch(ZwkSwitch::kDeleteOnReservedUnit);
  int32_t u = -1;
  if (by_unit) MACOPEN_RESERVE_UNIT(u, "!qfiledel!");
  constexpr int32_t kBatch = 20;
  constexpr std::size_t kWidth = 256;
  for (int pass = 1; pass <= 100; ++pass) {
    std::vector<std::string> list;
    int32_t n = 0;
    const bool wild = name.find_first_of("*?") != std::string::npos;
    if (literal || (!by_unit && !wild)) {
      list.push_back(name);
      n = QFEXISTS(name) ? 1 : 0;
    } else {
      std::string buf(kBatch * kWidth, ' ');
      int32_t st = 0;
      LIST_MATCHING_FILES(name, buf, kWidth, kBatch, n, st);
      for (int32_t i = 0; i < n; ++i)
        list.push_back(std::string(rtrim(std::string_view(buf).substr(i * kWidth, kWidth))));
      if (n == 1 && !QFEXISTS(list[0])) n = 0;
    }
    if (report_progress && zwk_switch(ZwkSwitch::kRetryProgressLines))
      std_line(fmt::FreeLine() << n << " files to delete...");
    if (n < 1) break;
    for (int32_t i = 0; i < n; ++i) {
      const std::string& f = list[static_cast<std::size_t>(i)];
      QSFA(f, "-R");
      if (by_unit) {
        uio::OpenRequest req;
        req.file = f;
        int32_t st = uio::open(u, req);
        std::string expl(120, ' ');
        if (st != uio::kOk) {
          if (report_failures) {
            IOSTAT_MESSAGE(st, expl);
            std_line(fmt::FreeLine() << "QFILEDEL: error opening " << f << " errno=" << st
                                     << " means " << expl);
          }
          continue;
        }
        st = uio::close(u, "DELETE");
        if (st != uio::kOk && report_failures) {
          IOSTAT_MESSAGE(st, expl);
          std_line(fmt::FreeLine() << "QFILEDEL: error closing " << f << " errno=" << st
                                   << " means " << expl);
        }
      } else {
        // A file still connected to a unit is not pulled from under it.
        int32_t deleted = 0;
        int err = EBUSY;
        if (!connected_to_unit(f)) {
          if (::unlink(f.c_str()) == 0)
            deleted = 1;
          else
            err = errno;
        }
        if (deleted < 1) {
          if (report_failures) {
            std_line(fmt::FreeLine() << "QFILEDEL: error deleting file " << f);
            std_line(fmt::FreeLine() << "QFILEDEL: GetLastError value is: " << err << deleted
                                     << n);
          }
          FILE_LAYER_HOOK();
        } else if (report_progress && zwk_switch(ZwkSwitch::kRetryProgressLines)) {
          std_line(fmt::FreeLine() << " deleted " << f);
        }
      }
    }
    if (n < kBatch) break;
  }
  if (by_unit) MACOPEN_RELEASE_UNIT(u);
}

// Path split into directory, base and extension.
struct Split {
  std::string dir, base, ext;
};
Split split_path(std::string_view path) {
  std::string buf(256, ' ');
  ftext::assign(buf, path);
  APPLY_FILE_NAME_CASE(buf);
  const std::size_t L = ftext::last_nonblank(buf);
  const std::string_view b(buf.data(), L);
  const std::size_t slash = b.rfind('/');
  const std::size_t k = slash == std::string_view::npos ? 0 : slash + 1;
  Split r;
  r.dir = std::string(b.substr(0, k));
  const std::size_t dot = b.rfind('.');
  if (dot != std::string_view::npos && dot >= k) {
    r.base = std::string(b.substr(k, dot - k));
    r.ext = std::string(rtrim(std::string_view(buf).substr(dot + 1)));
  } else {
    r.base = std::string(b.substr(k));
  }
  return r;
}

void put_base(const Split& s, std::size_t limit, std::span<char> base, int32_t& base_len) {
  const std::size_t n = std::min({s.base.size(), limit, base.size()});
  ftext::assign(base, std::string_view(s.base).substr(0, n));
  base_len = static_cast<int32_t>(n);
}

}  // namespace

FileUtilsState& file_utils_state() {
  static FileUtilsState s;
  return s;
}
void file_utils_state_reset() { file_utils_state() = FileUtilsState{}; }

// --------------------------------------------------------------- existence

bool QFEXISTS(std::string_view name) {
  const int32_t p = FNBC(name);
  const std::string pattern = strip(name.substr(static_cast<std::size_t>(p - 1)));
  bool found = false;
  Entry first;
  int32_t handle = kHandleFirst;
  int32_t last_result = 0;
  int32_t loop = 0;
  const bool cross_check = zwk_switch(ZwkSwitch::kExistenceCrossCheck);
  if (cross_check) {
    std::vector<Entry> entries;
    if (!dir_search(pattern, entries, 1001)) {
      handle = kHandleError;
    } else {
      loop = static_cast<int32_t>(entries.size());
      found = loop > 0;
      if (found) first = entries[0];
      handle = loop > 1 ? 1 : kHandleLast;
      last_result = 0;  // the step after the last entry yields nothing
    }
  }
  if (zwk_switch(ZwkSwitch::kExistenceAnswersFalse)) return false;
  uio::FileInquiry f;
  const int32_t st = uio::inquire_file(name, f);
  if (!cross_check) return f.exists;
  if (zwk_switch(ZwkSwitch::kExistenceAlwaysReports) || found != f.exists || st != 0) {
    constexpr std::size_t w = 256;
    std::string m1(14 * w, ' ');
    auto put = [](std::string& buf, int i, std::string_view line) {
      ftext::assign(std::span<char>(buf.data() + i * w, w), line);
    };
    put(m1, 0, "QFEXISTS: fileinfoqq information for file " + std::string(rtrim(name)));
    put(m1, 1, first.name);
    put(m1, 2, "qfexists=" + fmt::free_item_logical(found));
    put(m1, 3, "creation=" + fmt::free_item(first.creation));
    put(m1, 4, "lastwrite=" + fmt::free_item(first.lastwrite));
    put(m1, 5, "lastaccess=" + fmt::free_item(first.lastaccess));
    put(m1, 6, "length=" + fmt::free_item(first.length));
    put(m1, 7, "permit=" + fmt::free_item(first.attrs));
    put(m1, 8, "handle=" + fmt::free_item(handle));
    put(m1, 9, "length=" + fmt::free_item(last_result));
    put(m1, 10, "file$error=" + fmt::free_item(kHandleError));
    put(m1, 11, "file$last=" + fmt::free_item(kHandleLast));
    put(m1, 12, "file$first=" + fmt::free_item(kHandleFirst));
    put(m1, 13, "loop=" + fmt::free_item(loop));
    const int32_t n1 = 14;
    USERMSG(m1.data(), &n1, static_cast<int64_t>(w));
    std::string m2(2 * w, ' ');
    put(m2, 0,
        "QFEXISTS: Inquire gives " + fmt::free_item_logical(f.exists) + " ierr=" +
            fmt::free_item(st));
    put(m2, 1, f.full_name);
    const int32_t n2 = 2;
    USERMSG(m2.data(), &n2, static_cast<int64_t>(w));
  }
  return f.exists;
}

int32_t FILE_INFO(std::string_view keyword, std::string_view name) {
  const std::string key(rtrim(keyword));
  int which = -1;
  static constexpr std::string_view kKeys[] = {"length", "creation", "lastwrite", "lastaccess",
                                               "permit"};
  for (int i = 0; i < 5; ++i)
    if (key == kKeys[i]) which = i;
  if (which < 0) return -999;
  std::vector<Entry> entries;
  if (!dir_search(strip(name), entries, 1000) || entries.empty()) return -1;
  const Entry& e = entries.back();
  switch (which) {
    case 0: return e.length;
    case 1: return e.creation;
    case 2: return e.lastwrite;
    case 3: return e.lastaccess;
    default: return e.attrs;
  }
}

void COPY(int32_t in_unit, int32_t out_unit) {
  TraceScope trace(h_copy, "copy");
  int errors = 0;
  for (;;) {
    std::string rec;
    const int32_t st = uio::read_record(in_unit, rec);
    if (st == uio::kEndOfFile) return;
    if (st <= 0) {
      if (rec.size() > 512) rec.resize(512);
      const int32_t n = rec.empty() ? 1 : LENCFQ1(rec);
      std::string out = rec.empty() ? std::string(" ") : rec.substr(0, static_cast<std::size_t>(n));
      if (uio::write_record(out_unit, out) == uio::kOk) continue;
    }
    ++errors;
    if (uio::write_free(out_unit, fmt::FreeLine() << " routine COPY got error " << st
                                                  << " on input.") != uio::kOk ||
        errors >= 11)
      return;
  }
}

// -------------------------------------------------------- names and units

void APPLY_FILE_NAME_CASE(std::span<char> name) {
  if (zwk_switch(ZwkSwitch::kFileNamesUpperCase))
    LTOU(name);
  else if (zwk_switch(ZwkSwitch::kFileNamesLowerCase))
    UTOL(name);
  else
    FILE_LAYER_HOOK();
}

void DEFAULT_INPUT_UNIT(int32_t& unit) { unit = zwk_switch(ZwkSwitch::kDefaultInputUnit0) ? 0 : 5; }
void DEFAULT_OUTPUT_UNIT(int32_t& unit) {
  unit = zwk_switch(ZwkSwitch::kDefaultOutputUnit0) ? 0 : 6;
}
void DEFAULT_OUTPUT_UNIT_B(int32_t& unit) {
  unit = zwk_switch(ZwkSwitch::kDefaultOutputUnitB0) ? 0 : 6;
}

std::string macnewfn(std::string_view dir) {
  std::string d(rtrim(dir));
  if (!d.empty() && d.back() == '/') d.pop_back();
  const std::string stem = (d.empty() && rtrim(dir).empty()) ? "mac" : d + "/mac";
  int32_t* next = file_utils_state().macnewfn_next;
  std::string cand;
  auto letter = [](int32_t c) { return static_cast<char>(c < 'A' ? 'A' : c); };
  enum class Try { kFound, kTaken, kFailed };
  auto attempt = [&](char x, char y, char z) {
    cand = stem + x + y + z + ".tmp";
    if (QFEXISTS(cand)) return Try::kTaken;
    const int fd = ::open(cand.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return Try::kFound;
    }
    return errno == EEXIST ? Try::kTaken : Try::kFailed;
  };
  auto give_up = [&]() {
    next[0] = next[1] = next[2] = 0;
    std::string msg = "MACNEWFN: cannot concoct filename: " + cand;
    if (msg.size() > 200) msg.resize(200);
    BOMBOUT(msg);
  };
  for (int sweep = 0; sweep < 2; ++sweep) {
    if (sweep == 1) next[0] = next[1] = next[2] = 0;
    const char x0 = letter(next[0]), y0 = letter(next[1]), z0 = letter(next[2]);
    for (char x = x0; x <= 'Z'; ++x) {
      if (x == 'Z') zwk_set_switch(ZwkSwitch::kExistenceAlwaysReports, true);
      for (char y = y0; y <= 'Z'; ++y) {
        for (char z = z0; z <= 'Z'; ++z) {
          const Try t = attempt(x, y, z);
          // A directory where nothing can be created has no free name.
          if (t == Try::kFailed) give_up();
          if (t == Try::kTaken) continue;
          if (z + 1 < 'Z') {
            next[0] = x; next[1] = y; next[2] = z + 1;
          } else if (y + 1 <= 'Z') {
            next[0] = x; next[1] = y + 1; next[2] = 'A';
          } else if (x + 1 <= 'Z') {
            next[0] = x + 1; next[1] = 'A'; next[2] = 'A';
          } else {
            next[0] = next[1] = next[2] = 'A';
          }
          if (x == 'Z') zwk_set_switch(ZwkSwitch::kExistenceAlwaysReports, false);
          return cand;
        }
      }
    }
  }
  give_up();
  return cand;
}

void MACNEWFN(std::string_view dir, std::span<char> name) { ftext::assign(name, macnewfn(dir)); }

void GET_CURRENT_DIRECTORY(std::span<char> text) {
  char buf[4096];
  const char* r = ::getcwd(buf, sizeof buf);
  std::string_view cwd = r ? std::string_view(r) : std::string_view();
  ftext::assign(text, cwd.substr(0, std::min<std::size_t>(cwd.size(), 256)));
}

// ------------------------------------------------------ deletion, attributes

void QFILEDEL(bool verbose, std::string_view name) { qfiledel_core(name, verbose, verbose, false); }
void QFILEDEL_LOUD(std::string_view name) { qfiledel_core(name, true, true, false); }
void QFILEDEL_QUIET(std::string_view name) { qfiledel_core(name, false, false, false); }
void QFILEDEL_SILENT(std::string_view name) { qfiledel_core(name, false, false, false); }
void delete_file_literal(std::string_view name) { qfiledel_core(name, false, false, true); }

void QSFA(std::string_view name, std::string_view attributes) {
  TraceScope trace(h_qsfa, "qsfa!");
  if (zwk_switch(ZwkSwitch::kNoAttributeChanges) || zwk_switch(ZwkSwitch::kNoAttributeChangesAlso))
    return;
  std::string a(12, ' ');
  ftext::assign(a, attributes);
  bool add_mode = false;
  int32_t add = 0, remove = 0;
  for (char c : a) {
    c = ftext::to_upper(c);
    int32_t bit = 0;
    switch (c) {
      case '+': add_mode = true; continue;
      case '-': add_mode = false; continue;
      case ' ': continue;
      case 'A': bit = kAttrArchive; break;
      case 'H': bit = kAttrHidden; break;
      case 'R': bit = kAttrReadOnly; break;
      case 'S': bit = kAttrSystem; break;
      default:
        std_line(fmt::FreeLine() << " QSFA: illegal attribute:" << std::string_view(&c, 1));
        FILE_LAYER_HOOK();
        continue;
    }
    (add_mode ? add : remove) |= bit;
  }
  const std::string pattern = strip(name);
  const std::string dir = dir_part(pattern);
  std::vector<Entry> entries;
  if (!dir_search(pattern, entries, SIZE_MAX)) return;
  std::string previous = "zzzzzz.zzz";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.name == previous) break;
    previous = e.name;
    const int32_t bits = (e.attrs | add) & ~remove;
    if (bits == e.attrs && !zwk_switch(ZwkSwitch::kAttributesAlwaysWritten)) continue;
    // The change goes to the file the caller named, in its own directory.
    if (!set_attributes(dir + e.name, bits)) {
      const int err = errno;
      const int32_t handle = i + 1 < entries.size() ? 1 : kHandleLast;
      std_line(fmt::FreeLine() << " QSFA: setfileaccessqq failed on " << pattern << e.name
                               << static_cast<int32_t>(e.name.size()));
      std_line(fmt::FreeLine() << " handle,newattr,length :" << handle << bits
                               << static_cast<int32_t>(e.name.size()));
      const char* word = err == 2    ? "no entry"
                         : err == 12 ? "no memory"
                         : err == 13 ? "access"
                         : err == 22 ? "invalid"
                                     : "unknown";
      std_line(fmt::FreeLine() << " errnum: " << err << word);
      return;
    }
  }
}

void LIST_MATCHING_FILES(std::string_view pattern_in, std::span<char> list, std::size_t width,
                         int32_t max, int32_t& n, int32_t& status) {
  n = 0;
  status = 0;
  const std::string pattern = strip(pattern_in);
  std::string base(256, ' '), dir(256, ' '), ext(256, ' ');
  int32_t blen = 0;
  SPLIT_FILE_NAME(pattern, base, blen, dir, ext);
  const std::string d(rtrim(dir));
  const std::size_t room = width == 0 ? 0 : list.size() / width;
  const int32_t limit = static_cast<int32_t>(std::min<std::size_t>(room, max < 0 ? 0 : max));
  auto put = [&](int32_t i, std::string_view s) {
    ftext::assign(list.subspan(static_cast<std::size_t>(i) * width, width), s);
  };
  std::vector<Entry> entries;
  dir_search(pattern, entries, SIZE_MAX);
  std::string previous = "zzzzzz.zzz";
  for (const Entry& e : entries) {
    if (e.name == previous) break;
    previous = e.name;
    // Every listed name keeps the pattern's directory, whatever its length.
    if (n < limit) put(n++, d + e.name);
  }
  if (n == 0 && limit > 0) {
    put(0, pattern);
    n = 1;
  }
}

void CLOSE_SURPLUS_FILES(bool& closed) {
  TraceScope trace(h_close_sf, "close_sf");
  closed = false;
}

void LISTOFA(int32_t& count) {
  TraceScope trace(h_listofa, "listofa");
  constexpr std::size_t w = 100;
  count = 0;
  std::string batch;
  int32_t lines = 0;
  auto flush = [&]() {
    if (lines > 0) QPRINTM(batch, lines, w);
    batch.clear();
    lines = 0;
  };
  auto gather = [&](std::string_view line) {
    std::string l(w, ' ');
    ftext::assign(l, line);
    batch += l;
    if (++lines == 30) flush();
  };
  for (int32_t u = 1; u <= 499; ++u) {
    uio::UnitInquiry q;
    const int32_t st = uio::inquire_unit(u, q);
    if (st != uio::kOk) {
      gather("LISTOF: Error no." + fmt::I(st, 6) + " inquiring on unit " + fmt::I(u, 4));
    } else if (q.opened) {
      std::string name = q.named ? q.name : std::string("...unset");
      if (name.size() > 70) name = name.substr(name.size() - 71);
      gather(" Unit " + fmt::I(u, 4) + " open on file: " + name);
      ++count;
    }
  }
  flush();
}

// -------------------------------------------------------------- path split

void SPLIT_FILE_NAME(std::string_view path, std::span<char> base, int32_t& base_len,
                     std::span<char> dir, std::span<char> ext) {
  const Split s = split_path(path);
  put_base(s, 128, base, base_len);
  ftext::assign(dir, s.dir);
  ftext::assign(ext, s.ext);
}

void SPLIT_FILE_NAME_N(int32_t mode, int32_t limit, std::string_view path, std::span<char> base,
                       int32_t& base_len, std::span<char> dir, std::span<char> ext) {
  const Split s = split_path(path);
  put_base(s, limit < 0 ? 0 : static_cast<std::size_t>(limit), base, base_len);
  if (mode == 2 || mode == 12) {
    ftext::assign(dir, s.dir);
    ftext::assign(ext, s.ext);
  }
}

void SPLIT_FILE_NAME_8(std::string_view path, std::span<char> base, int32_t& base_len,
                       std::span<char> dir, std::span<char> ext) {
  const Split s = split_path(path);
  put_base(s, 8, base, base_len);
  ftext::assign(dir, s.dir);
  ftext::assign(ext, s.ext);
}

void FILE_BASE_NAME(std::string_view path, std::span<char> base, int32_t& base_len) {
  put_base(split_path(path), 128, base, base_len);
}

void FILE_BASE_NAME_8(std::string_view path, std::span<char> base, int32_t& base_len) {
  put_base(split_path(path), 8, base, base_len);
}

}  // namespace zwk
