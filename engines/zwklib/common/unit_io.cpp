#include "engines/zwklib/common/unit_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "engines/zwklib/common/fixed_text.h"

namespace zwk::uio {
namespace {

struct Unit {
  std::FILE* fp = nullptr;
  bool named = false;
  std::string path;  // as opened
  std::string full;  // absolute
  bool has_id = false;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string status, form, access, action, share;
  int32_t recl = 0;
  bool scratch = false;
  bool preconnected = false;
  bool last_write = false;  // the last transfer was a write
  bool last_read = false;
};

Unit standard_unit(int32_t n) {
  Unit u;
  u.fp = n == 0 ? stderr : (n == 5 ? stdin : stdout);
  u.status = "OLD";
  u.form = "FORMATTED";
  u.access = "SEQUENTIAL";
  u.action = n == 5 ? "READ" : "WRITE";
  u.share = "DENYNONE";
  u.preconnected = true;
  return u;
}

bool is_standard_number(int32_t n) { return n == 0 || n == 5 || n == 6; }

struct State {
  std::map<int32_t, Unit> units;
  int refuse_open = 0;    // system error of the next open, 0 none
  int refuse_unlink = 0;  // system error of the next deletion, 0 none
  State() { connect_standard(); }
  void connect_standard() {
    for (int32_t n : {0, 5, 6})
      if (units.find(n) == units.end()) units.emplace(n, standard_unit(n));
  }
};

State& state() {
  static State s;
  return s;
}

std::string upper_trim(std::string_view s) {
  std::string r(ftext::stripped(s));
  for (char& c : r) c = ftext::to_upper(c);
  return r;
}

std::string trim_name(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && ftext::is_blank(s[b])) ++b;
  while (e > b && ftext::is_blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

bool one_of(const std::string& v, std::initializer_list<const char*> set) {
  for (const char* s : set)
    if (v == s) return true;
  return false;
}

bool is_directory(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The unit connected to the file of this identity, or -1.
int32_t unit_of(dev_t dev, ino_t ino) {
  for (const auto& [n, u] : state().units)
    if (u.has_id && u.dev == dev && u.ino == ino) return n;
  return -1;
}

std::string absolute_name(const std::string& name) {
  char* r = ::realpath(name.c_str(), nullptr);
  if (r) {
    std::string s(r);
    std::free(r);
    return s;
  }
  if (!name.empty() && name[0] == '/') return name;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd)) return std::string(cwd) + "/" + name;
  return name;
}

int anonymous_scratch() {
  const char* env = std::getenv("TMPDIR");
  std::string dir = (env && env[0] == '/' && is_directory(env)) ? env : "/tmp";
#ifdef O_TMPFILE
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::string tmpl = dir + "/zwkscratchXXXXXX";
  int fd2 = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd2 >= 0) ::unlink(tmpl.c_str());
  return fd2;
}

// Sequential writing ends the file after the last record written.
void end_file_here(Unit& u) {
  if (!u.last_write || u.preconnected || u.access != "SEQUENTIAL") return;
  std::fflush(u.fp);
  const long pos = std::ftell(u.fp);
  if (pos >= 0) {
    if (::ftruncate(::fileno(u.fp), static_cast<off_t>(pos)) != 0) {
      // A file that cannot be cut keeps its old tail; nothing is lost.
    }
  }
}

int32_t find(int32_t unit, Unit*& out) {
  if (unit < 0) return kInvalidUnit;
  auto it = state().units.find(unit);
  if (it == state().units.end()) return kUnitNotConnected;
  out = &it->second;
  return kOk;
}

}  // namespace

int32_t status_from_errno(int err) noexcept {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case EACCES:
    case EPERM:
      return kPermissionDenied;
    case EROFS:
      return kReadOnlyFileSystem;
    case EEXIST:
      return kFileExists;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOSPC:
    case EDQUOT:
      return kNoSpace;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case EINVAL:
      return kNameError;
    // Conditions that may pass if the open is tried again a little later.
    case EINTR:
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
    case ENOMEM:
    case ESTALE:
    case EIO:
      return kOpenFailure;
    default:
      return kAccessNotAllowed;
  }
}

int32_t open(int32_t unit, const OpenRequest& req) {
  if (unit < 0) return kInvalidUnit;
  const std::string status = upper_trim(req.status);
  const std::string form = upper_trim(req.form);
  const std::string access = upper_trim(req.access);
  const std::string action = upper_trim(req.action);
  if (!one_of(status, {"OLD", "NEW", "SCRATCH", "UNKNOWN", "REPLACE"}) ||
      !one_of(form, {"FORMATTED", "UNFORMATTED", "BINARY"}) ||
      !one_of(access, {"SEQUENTIAL", "DIRECT", "APPEND"}) ||
      !one_of(action, {"READ", "WRITE", "READWRITE"}))
    return kBadSpecifier;
  if (access == "DIRECT" && req.recl <= 0) return kBadSpecifier;

  State& st = state();
  auto it = st.units.find(unit);
  if (it != st.units.end() && !it->second.preconnected) return kUnitBusy;

  Unit u;
  u.status = status;
  u.form = form;
  u.access = access;
  u.action = action;
  u.share = upper_trim(req.share);
  u.recl = access == "DIRECT" ? req.recl : 0;
  int fd = -1;
  const std::string name = trim_name(req.file);
  if (status == "SCRATCH") {
    if (!name.empty() || action == "READ") return kBadSpecifier;
    fd = anonymous_scratch();
    if (fd < 0) return status_from_errno(errno);
    u.scratch = true;
  } else {
    if (name.empty() || name.find('\0') != std::string::npos) return kNameError;
    struct stat before;
    const bool exists = ::stat(name.c_str(), &before) == 0;
    if (exists) {
      if (S_ISDIR(before.st_mode)) return kNameError;
      if (unit_of(before.st_dev, before.st_ino) >= 0) return kFileOnOtherUnit;
      if (status == "NEW") return kFileExists;
    }
    int flags = O_CLOEXEC;
    flags |= action == "READ" ? O_RDONLY : (action == "WRITE" ? O_WRONLY : O_RDWR);
    if (status == "NEW") flags |= O_CREAT | O_EXCL;
    if (status == "UNKNOWN" && action != "READ") flags |= O_CREAT;
    if (status == "REPLACE") flags |= O_CREAT | O_TRUNC;
    if (access == "APPEND") flags |= O_APPEND;
    if (const int err = std::exchange(st.refuse_open, 0); err != 0) return status_from_errno(err);
    fd = ::open(name.c_str(), flags, 0666);
    if (fd < 0) return status_from_errno(errno);
    struct stat after;
    if (::fstat(fd, &after) != 0 || S_ISDIR(after.st_mode)) {
      ::close(fd);
      return kNameError;
    }
    if (unit_of(after.st_dev, after.st_ino) >= 0) {
      ::close(fd);
      return kFileOnOtherUnit;
    }
    u.named = true;
    u.path = name;
    u.full = absolute_name(name);
    u.has_id = true;
    u.dev = after.st_dev;
    u.ino = after.st_ino;
  }
  const char* mode = "r+";
  if (action == "READ") mode = "r";
  else if (action == "WRITE") mode = access == "APPEND" ? "a" : "w";
  else if (access == "APPEND") mode = "a+";
  u.fp = ::fdopen(fd, mode);
  if (!u.fp) {
    const int err = errno;
    ::close(fd);
    return status_from_errno(err);
  }
  st.units.erase(unit);
  st.units.emplace(unit, std::move(u));
  return kOk;
}

int32_t close(int32_t unit, std::string_view close_status) {
  if (unit < 0) return kInvalidUnit;
  const std::string cs = upper_trim(close_status);
  if (!cs.empty() && cs != "KEEP" && cs != "DELETE") return kBadSpecifier;
  State& st = state();
  auto it = st.units.find(unit);
  if (it == st.units.end()) return kOk;
  Unit& u = it->second;
  if (u.preconnected) {
    std::fflush(u.fp);
    return kOk;
  }
  int32_t result = kOk;
  end_file_here(u);
  if (std::fclose(u.fp) != 0) result = kCloseError;
  if (cs == "DELETE" && u.named) {
    // Delete the file this unit had, not whatever now bears its name.
    struct stat now;
    if (::stat(u.path.c_str(), &now) == 0 && now.st_dev == u.dev && now.st_ino == u.ino) {
      if (std::exchange(st.refuse_unlink, 0) != 0 || ::unlink(u.path.c_str()) != 0)
        result = kCloseError;
    }
  }
  st.units.erase(it);
  if (is_standard_number(unit)) st.units.emplace(unit, standard_unit(unit));
  return result;
}

int32_t inquire_unit(int32_t unit, UnitInquiry& out) {
  out = UnitInquiry{};
  if (unit < 0) return kOk;
  auto it = state().units.find(unit);
  if (it == state().units.end()) return kOk;
  const Unit& u = it->second;
  out.opened = true;
  out.named = u.named;
  out.name = u.named ? u.full : std::string();
  out.status = u.status;
  out.form = u.form;
  out.access = u.access;
  out.action = u.action;
  out.share = u.share;
  out.recl = u.recl;
  out.scratch = u.scratch;
  out.preconnected = u.preconnected;
  return kOk;
}

int32_t inquire_file(std::string_view name_in, FileInquiry& out) {
  out = FileInquiry{};
  const std::string name = trim_name(name_in);
  if (name.empty() || name.find('\0') != std::string::npos) return kOk;
  struct stat st;
  if (::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return kOk;
  out.exists = true;
  out.full_name = absolute_name(name);
  const int32_t n = unit_of(st.st_dev, st.st_ino);
  if (n >= 0) {
    out.opened = true;
    out.unit = n;
  }
  return kOk;
}

int32_t write_record(int32_t unit, std::string_view record) {
  Unit* u = nullptr;
  if (int32_t s = find(unit, u); s != kOk) return s;
  if (u->form != "FORMATTED") return kFormMismatch;
  if (u->access == "DIRECT") return kAccessNotAllowed;
  if (u->action == "READ") return kWriteReadOnly;
  if (u->last_read) std::fseek(u->fp, 0, SEEK_CUR);
  u->last_read = false;
  u->last_write = true;
  if ((!record.empty() && std::fwrite(record.data(), 1, record.size(), u->fp) != record.size()) ||
      std::fputc('\n', u->fp) == EOF) {
    const int err = errno;
    std::clearerr(u->fp);
    return err == ENOSPC || err == EDQUOT ? kNoSpace : kWriteError;
  }
  return kOk;
}

int32_t write_free(int32_t unit, const fmt::FreeLine& line) { return write_record(unit, line.str()); }

int32_t read_record(int32_t unit, std::string& record) {
  record.clear();
  Unit* u = nullptr;
  if (int32_t s = find(unit, u); s != kOk) return s;
  if (u->form != "FORMATTED") return kFormMismatch;
  if (u->access == "DIRECT" || u->action == "WRITE") return kAccessNotAllowed;
  if (u->last_write) {
    end_file_here(*u);
    std::fseek(u->fp, 0, SEEK_CUR);
  }
  u->last_write = false;
  u->last_read = true;
  bool any = false;
  for (;;) {
    const int c = std::fgetc(u->fp);
    if (c == EOF) {
      if (std::ferror(u->fp)) {
        std::clearerr(u->fp);
        return kReadError;
      }
      std::clearerr(u->fp);  // a later read sees the end again
      return any ? kOk : kEndOfFile;
    }
    any = true;
    if (c == '\n') return kOk;
    record.push_back(static_cast<char>(c));
  }
}

int32_t flush(int32_t unit) {
  Unit* u = nullptr;
  if (int32_t s = find(unit, u); s != kOk) return s;
  return std::fflush(u->fp) == 0 ? kOk : kWriteError;
}

void standard_output(std::string_view text, bool line_end) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  if (line_end) std::fputc('\n', stdout);
  std::fflush(stdout);
}

void unit_io_state_reset() {
  State& st = state();
  for (auto& [n, u] : st.units) {
    if (u.preconnected) {
      std::fflush(u.fp);
      continue;
    }
    end_file_here(u);
    std::fclose(u.fp);
  }
  st.units.clear();
  st.connect_standard();
  st.refuse_open = 0;
  st.refuse_unlink = 0;
}

void unit_io_testing_refuse(SystemCall call, int err) noexcept {
  (call == SystemCall::kOpen ? state().refuse_open : state().refuse_unlink) = err;
}

}  // namespace zwk::uio
