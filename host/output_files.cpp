#include "host/output_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    fd_ = -1;
  }
}

OutputDir::~OutputDir() {
  if (fd_ >= 0) ::close(fd_);  // closing the directory releases the lock
}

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

std::string write_new_file(const std::filesystem::path& dir, std::string_view name,
                           std::string_view text) {
  const std::string file = (dir / name).string();
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + std::string(name) + " (" + std::strerror(errno) + ")";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      return "cannot write " + std::string(name) + " (" + why + ")";
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return "cannot write " + std::string(name);
  return {};
}

}  // namespace piperun
