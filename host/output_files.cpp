/*
 * Holds an output directory locked through one open descriptor, and creates, reads and removes
 * files relative to a directory descriptor. The order matters: construct OutputDir, check ok(),
 * call clear_previous, then write, because write_new_file refuses a name that still exists.
 * Failures come back as text or false. The last two functions collect table cells that are not
 * finite and word them as notes.
 */
#include "host/output_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace piperun {

OutputDir::OutputDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  path_ = std::filesystem::absolute(dir, ec);
  if (ec) {
    why_ = "cannot create the output directory " + dir.string();
    return;
  }
  // The lock lives as long as this open directory does. O_CLOEXEC keeps the descriptor out of
  // programs started by exec, which could otherwise hold the lock after the destructor's close.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    why_ = "cannot create the output directory " + dir.string() + " (" + std::strerror(errno) +
           ")";
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    why_ = errno == EWOULDBLOCK
               ? "the output directory " + dir.string() + " is in use by another pipe-run"
               : "cannot lock the output directory " + dir.string() + " (" +
                     std::strerror(errno) + ")";
    ::close(fd_);
    // Keeps the destructor from closing the same descriptor number twice.
    fd_ = -1;
  }
}

OutputDir::~OutputDir() {
  if (fd_ >= 0) ::close(fd_);  // closing the directory releases the lock
}

// Needs the open descriptor, so ok() must hold first. It stops at the first name it cannot remove,
// with earlier names already gone, and the text in why_ then makes ok() false.
bool OutputDir::clear_previous() {
  for (std::string_view name : kOutputNames) {
    const std::string n(name);
    if (::unlinkat(fd_, n.c_str(), 0) != 0 && errno != ENOENT) {
      why_ = "cannot remove the earlier " + n + " from the output directory (" +
             std::strerror(errno) + ")";
      return false;
    }
  }
  return true;
}

std::string write_new_file(int dir_fd, std::string_view name, std::string_view text) {
  const std::string n(name);
  const int fd =
      ::openat(dir_fd, n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + n + " (" + std::strerror(errno) + ")";
  std::size_t done = 0;
  // write may take only part: if 60 of 100 bytes go out, the next turn sends the other 40. A
  // result of 0 counts as failure, so the loop cannot spin.
  while (done < text.size()) {
    const ssize_t k = ::write(fd, text.data() + done, text.size() - done);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      // The error text is taken before close, which may change errno.
      const std::string why = k < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return "cannot write " + n + " (" + why + ")";
    }
    done += static_cast<std::size_t>(k);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) return "cannot write " + n + " (" + std::strerror(errno) + ")";
  return {};
}

std::string write_new_file(const std::filesystem::path& dir, std::string_view name,
                           std::string_view text) {
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0)
    return "cannot create " + std::string(name) + " (" + std::strerror(errno) + ")";
  std::string why = write_new_file(dir_fd, name, text);
  ::close(dir_fd);
  return why;
}

bool read_file_at(int dir_fd, std::string_view name, std::string& text) {
  text.clear();
  const std::string n(name);
  const int fd = ::openat(dir_fd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Checks the file actually opened, not whatever the name refers to by now.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  char buf[65536];
  for (;;) {
    const ssize_t k = ::read(fd, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      ::close(fd);
      return false;
    }
    if (k == 0) break;
    text.append(buf, static_cast<std::size_t>(k));
  }
  ::close(fd);
  return true;
}

// Three calls for one column keep the first call's place and leave more at 2, so calls must come
// in segment order.
void note_non_finite(std::vector<NonFiniteColumn>& cells, std::string_view column, int section,
                     int segment) {
  for (NonFiniteColumn& c : cells) {
    if (c.column != column) continue;
    ++c.more;
    return;
  }
  cells.push_back({std::string(column), section, segment, 0});
}

std::string non_finite_notes(const std::vector<NonFiniteColumn>& cells, std::string_view table) {
  std::string out;
  for (const NonFiniteColumn& c : cells) {
    out += "note: " + std::string(table) + ": " + c.column + " is not a finite number in section " +
           std::to_string(c.section) + " segment " + std::to_string(c.segment);
    if (c.more > 0)
      out += " and " + std::to_string(c.more) + " more segment" + (c.more > 1 ? "s" : "");
    out += "; the cell is left empty\n";
  }
  return out;
}

}  // namespace piperun
