#include "host/plot.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "host/output_files.h"

extern char** environ;

namespace piperun {

void add_accepted_result(std::vector<pipe_results_type>& results, const pipe_results_type& record) {
  for (std::size_t k = results.size(); k > 0; --k) {
    const pipe_results_type& r = results[k - 1];
    if (r.section_no != record.section_no) break;
    if (r.segment_no == record.segment_no) {
      results.erase(results.begin() + static_cast<std::ptrdiff_t>(k - 1), results.end());
      break;
    }
  }
  results.push_back(record);
}

std::vector<ProfilePoint> profile_points(const std::vector<pipe_results_type>& results,
                                         int geometry_mode) {
  std::vector<ProfilePoint> pts;
  if (results.empty()) return pts;
  // Mode 1 puts the measured depth in the second coordinate, mode 2 the
  // horizontal distance in the first.
  auto pos1 = [&](const pipe_results_type& r) {
    return geometry_mode == 1 ? r.second_coordinate_1 : r.first_coordinate_1;
  };
  auto pos2 = [&](const pipe_results_type& r) {
    return geometry_mode == 1 ? r.second_coordinate_2 : r.first_coordinate_2;
  };
  // A record's ends are upstream (1) and downstream (2) in the direction of
  // the flow. A backward march (direction field -1) runs from the outlet
  // against the flow: it starts at the downstream end of its first segment
  // and reaches the upstream end of each segment in turn.
  pts.reserve(results.size() + 1);
  const pipe_results_type& first = results.front();
  if (first.reversed == -1)
    pts.push_back({pos2(first), first.p2, first.t2});
  else
    pts.push_back({pos1(first), first.p1, first.t1});
  for (const pipe_results_type& r : results) {
    if (r.reversed == -1)
      pts.push_back({pos1(r), r.p1, r.t1});
    else
      pts.push_back({pos2(r), r.p2, r.t2});
  }
  return pts;
}

std::string plot_safe_title(const std::string& name) {
  std::string t;
  for (char c : name) {
    if (t.size() == kTitleLength) {
      t.replace(kTitleLength - 3, 3, "...");
      break;
    }
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::strchr(" ,.:;()+-_/%=", c) != nullptr;
    t.push_back(ok && c != '\0' ? c : ' ');
  }
  return t;
}

bool quoted_path(const std::filesystem::path& p, std::string& out) {
  const std::string s = p.string();
  if (s.find_first_of("\n\r") != std::string::npos) return false;
  out.assign(1, '\'');
  for (char c : s) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  out.push_back('\'');
  return true;
}

namespace {

// The session that run_gnuplot draws through, null when none is open.
GnuplotSession* g_session = nullptr;

// The answer gnuplot gives after picture n: "pipe-run picture n errno".
constexpr char kAnswer[] = "pipe-run picture ";

}  // namespace

GnuplotSession::GnuplotSession() : outer_(g_session) {
  g_session = this;
  why_not_started_ = start();
}

GnuplotSession::~GnuplotSession() {
  stop();
  g_session = outer_;
}

std::string GnuplotSession::start() {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
    return std::string("gnuplot could not be started: ") + std::strerror(errno);
  // gnuplot reads its commands from sv[1] and prints its answers to it.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
  posix_spawn_file_actions_adddup2(&actions, sv[1], 1);
  char arg0[] = "gnuplot";
  char* argv[] = {arg0, nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(sv[1]);
  if (rc != 0) {
    ::close(sv[0]);
    return std::string("gnuplot could not be started: ") + std::strerror(rc);
  }
  fd_ = sv[0];
  pid_ = pid;
  pending_.clear();
  return {};
}

void GnuplotSession::stop() {
  if (fd_ >= 0) {
    ::shutdown(fd_, SHUT_WR);  // the end of its input: gnuplot exits
    ::close(fd_);
    fd_ = -1;
  }
  if (pid_ > 0) {
    // A run that drew nothing (a bad case file) does not wait for gnuplot to
    // finish starting.
    if (count_ == 0) ::kill(pid_, SIGTERM);
    int wstatus = 0;
    while (waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
}

// A process that has ended gives an error on the socket, never a signal.
bool GnuplotSession::send(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string GnuplotSession::render(const std::filesystem::path& gp) {
  if (fd_ < 0) {
    if (!why_not_started_.empty()) return why_not_started_;
    if (std::string why = start(); !why.empty()) return why;
  }
  std::string q;
  if (!quoted_path(gp, q)) return "output path cannot be quoted";
  const std::string n = std::to_string(++count_);
  const std::string answer = kAnswer + n + ' ';
  // Errors of the script leave gnuplot reading on: the error number, read
  // before "reset" clears it, says whether this script had one. "set output"
  // closes the picture's file before the answer; "reset" keeps the terminal.
  const std::string commands = "reset errors\nload " + q +
                               "\nunset multiplot\nset output\nset print '-'\n"
                               "print sprintf('" + answer + "%d', GPVAL_ERRNO)\nreset\n";
  const std::string failed = "gnuplot failed on " + gp.filename().string();
  if (!send(commands)) {
    stop();
    return failed + " (gnuplot ended)";
  }
  for (;;) {
    const std::size_t at = pending_.find(answer);
    const std::size_t eol = at == std::string::npos ? at : pending_.find('\n', at);
    if (eol != std::string::npos) {
      const bool ok = pending_.compare(at + answer.size(), eol - at - answer.size(), "0") == 0;
      pending_.erase(0, eol + 1);
      return ok ? std::string() : failed;
    }
    char buf[512];
    const ssize_t got = ::read(fd_, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      stop();
      return failed + " (gnuplot ended)";
    }
    pending_.append(buf, static_cast<std::size_t>(got));
  }
}

std::string run_gnuplot(const std::filesystem::path& gp) {
  if (g_session) return g_session->render(gp);
  GnuplotSession own;
  return own.render(gp);
}

std::string write_profile_plot(const std::filesystem::path& out_dir, const std::string& title,
                               int geometry_mode, const std::vector<ProfilePoint>& points) {
  if (points.empty()) return "no segment results to plot";
  const std::filesystem::path dir = std::filesystem::absolute(out_dir);
  const std::filesystem::path dat = dir / "profile.dat";
  const std::filesystem::path gp = dir / "profile.gp";
  const std::filesystem::path png = dir / "profile.png";
  {
    std::ostringstream d;
    d << "# position_ft pressure_psia temperature_degF\n" << std::setprecision(10);
    for (const ProfilePoint& p : points)
      d << p.position << ' ' << p.pressure << ' ' << p.temperature << '\n';
    if (std::string why = write_new_file(dir, "profile.dat", d.str()); !why.empty()) return why;
  }
  std::string qdat, qpng;
  if (!quoted_path(dat, qdat) || !quoted_path(png, qpng)) return "output path cannot be quoted";
  {
    const bool well = geometry_mode == 1;
    std::ostringstream s;
    s << "set terminal png size 900,700\n"
      << "set output " << qpng << "\n"
      << "set title '" << plot_safe_title(title) << "'\n"
      << "set grid\n"
      << "set key bottom right\n"
      << "set ylabel '" << (well ? "measured depth, ft" : "horizontal distance, ft") << "'\n"
      << (well ? "set yrange [*:*] reverse\n" : "")
      << "set xlabel 'pressure, psia'\n"
      << "set x2label 'temperature, degF'\n"
      << "set xtics nomirror\n"
      << "set x2tics\n"
      << "plot " << qdat << " using 2:1 with linespoints title 'pressure' axes x1y1, \\\n"
      << "     " << qdat << " using 3:1 with linespoints title 'temperature' axes x2y1\n";
    if (std::string why = write_new_file(dir, "profile.gp", s.str()); !why.empty()) return why;
  }
  return run_gnuplot(gp);
}

std::string write_map_plot(const std::filesystem::path& out_dir, const std::string& stem,
                           const std::string& title, const TracedMap& map) {
  // Log axes take positive values only; the window spans every point drawn.
  double lo_g = 0.0, hi_g = 0.0, lo_l = 0.0, hi_l = 0.0;
  bool any = false;
  auto drawable = [](const MapPoint& p) {
    return p.vsg > 0.0 && p.vsl > 0.0 && std::isfinite(p.vsg) && std::isfinite(p.vsl);
  };
  auto take = [&](const MapPoint& p) {
    if (!drawable(p)) return;
    if (!any) {
      lo_g = hi_g = p.vsg;
      lo_l = hi_l = p.vsl;
      any = true;
    }
    lo_g = std::min(lo_g, p.vsg), hi_g = std::max(hi_g, p.vsg);
    lo_l = std::min(lo_l, p.vsl), hi_l = std::max(hi_l, p.vsl);
  };
  for (const auto& curve : map.curves)
    for (const MapPoint& p : curve) take(p);
  for (const MapPoint& p : map.cross) take(p);
  for (const MapLabel& l : map.labels) take(l.at);
  if (!any) return "the map has no point with positive velocities";
  // The traced boundaries reach the edges of the map's window, so their
  // extent is the window; a map with few points still spans a decade.
  auto widen = [](double& lo, double& hi) {
    if (hi / lo >= 10.0) return;
    const double f = std::sqrt(10.0 * lo / hi);
    lo /= f;
    hi *= f;
  };
  widen(lo_g, hi_g);
  widen(lo_l, hi_l);

  const std::filesystem::path dir = std::filesystem::absolute(out_dir);
  const std::string dat_name = stem + ".dat", gp_name = stem + ".gp";
  // Block 0 the operating point's cross, block 1 the boundaries (a blank
  // line lifts the pen between two curves).
  bool cross = false, boundaries = false;
  {
    std::ostringstream d;
    d << std::setprecision(10) << "# vsg_ft_s vsl_ft_s: the operating point's cross\n";
    for (const MapPoint& p : map.cross)
      if (drawable(p)) d << p.vsg << ' ' << p.vsl << '\n', cross = true;
    d << "\n\n# vsg_ft_s vsl_ft_s: boundaries between regimes\n";
    for (const auto& curve : map.curves) {
      for (const MapPoint& p : curve)
        if (drawable(p)) d << p.vsg << ' ' << p.vsl << '\n', boundaries = true;
      d << '\n';
    }
    if (std::string why = write_new_file(dir, dat_name, d.str()); !why.empty()) return why;
  }
  std::string qdat, qpng;
  if (!quoted_path(dir / dat_name, qdat) || !quoted_path(dir / (stem + ".png"), qpng))
    return "output path cannot be quoted";
  {
    std::ostringstream s;
    s << std::setprecision(10);
    s << "set terminal png size 900,700 noenhanced\n"
      << "set output " << qpng << "\n"
      << "set title '" << plot_safe_title(title) << "'\n"
      << "set logscale xy\n"
      << "set grid\n"
      << "set key below\n"
      << "set bmargin 6\n"
      << "set xlabel 'vsg, superficial gas velocity, ft/s'\n"
      << "set ylabel 'vsl, superficial liquid velocity, ft/s'\n"
      << "set xrange [" << lo_g << ":" << hi_g << "]\n"
      << "set yrange [" << lo_l << ":" << hi_l << "]\n";
    for (const MapLabel& l : map.labels) {
      if (!drawable(l.at)) continue;
      s << "set label '" << plot_safe_title(l.text) << "' at " << l.at.vsg << "," << l.at.vsl
        << " center front\n";
    }
    std::string terms;
    if (boundaries)
      terms += qdat + " index 1 with lines lw 1.5 lc rgb 'blue' title 'regime boundaries'";
    if (cross) {
      if (!terms.empty()) terms += ", \\\n     ";
      terms += qdat + " index 0 with lines lw 2 lc rgb 'red' notitle, \\\n     " + qdat +
               " index 0 every ::0::0 with points pt 7 ps 1.5 lc rgb 'red' "
               "title 'operating point'";
    }
    s << "plot " << (terms.empty() ? std::string("1/0 notitle") : terms) << "\n";
    if (std::string why = write_new_file(dir, gp_name, s.str()); !why.empty()) return why;
  }
  return run_gnuplot(dir / gp_name);
}

}  // namespace piperun
