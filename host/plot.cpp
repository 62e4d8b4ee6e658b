#include "host/plot.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <map>
#include <sstream>
#include <utility>

#include "host/output_files.h"
#include "host/plot_steps.h"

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
  // The other coordinate: true vertical depth in a well, elevation in a line.
  auto level1 = [&](const pipe_results_type& r) {
    return geometry_mode == 1 ? r.first_coordinate_1 : r.second_coordinate_1;
  };
  auto level2 = [&](const pipe_results_type& r) {
    return geometry_mode == 1 ? r.first_coordinate_2 : r.second_coordinate_2;
  };
  auto regime = [](const pipe_results_type& r) {
    std::string t(r.floreg, strnlen(r.floreg, sizeof r.floreg));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  pts.reserve(results.size() + 1);
  const pipe_results_type& first = results.front();
  if (first.reversed == -1)
    pts.push_back({pos2(first), first.p2, first.t2, level2(first), first.hl, regime(first)});
  else
    pts.push_back({pos1(first), first.p1, first.t1, level1(first), first.hl, regime(first)});
  for (std::size_t k = 0; k < results.size(); ++k) {
    const pipe_results_type& r = results[k];
    // The segment that leaves this point, or the last one at the end.
    const pipe_results_type& next = results[std::min(k + 1, results.size() - 1)];
    if (r.reversed == -1)
      pts.push_back({pos1(r), r.p1, r.t1, level1(r), next.hl, regime(next)});
    else
      pts.push_back({pos2(r), r.p2, r.t2, level2(r), next.hl, regime(next)});
  }
  return pts;
}

void shown_range(double span, double& lo, double& hi) {
  if (hi - lo >= span) return;
  const double mid = 0.5 * (lo + hi);
  lo = mid - 0.5 * span;
  hi = mid + 0.5 * span;
}

std::string terminal_line(int width, int height) {
  return "set terminal png size " + std::to_string(width) + "," + std::to_string(height) +
         " noenhanced butt font 'Nimbus Sans,11'\n";
}

std::string rgb(unsigned colour) {
  std::ostringstream o;
  o << "rgb '#" << std::hex << std::setw(6) << std::setfill('0') << colour << "'";
  return o.str();
}

unsigned curve_colour(std::size_t k) {
  static constexpr unsigned kColours[kCurveStyles] = {
      0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,  // 0 blue .. 4 purple
      0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};  // 5 brown .. 9 cyan
  return kColours[k % kCurveStyles];
}

int curve_point_type(std::size_t k) {
  // Open square, circle, triangle, inverted triangle, diamond, pentagon,
  // then plus, cross, star and a filled circle.
  static constexpr int kTypes[kCurveStyles] = {4, 6, 8, 10, 12, 14, 1, 2, 3, 7};
  return kTypes[k % kCurveStyles];
}

std::string plot_safe_title(const std::string& name) {
  std::string t;
  for (char c : name) {
    if (t.size() == kTitleLength) {
      t.replace(kTitleLength - 3, 3, "...");
      break;
    }
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::strchr(" ,.:;()+-_/%=&", c) != nullptr;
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
  // The terminal and its font are set up while the engine marches, not
  // when the first picture is asked for; each script sets its own again.
  send(terminal_line(64, 64));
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

bool GnuplotSession::send_picture(const Sent& picture) {
  std::string q;
  if (!quoted_path(picture.script, q)) return false;
  // Errors of the script leave gnuplot reading on: the error number, read
  // before "reset" clears it, says whether this script had one. "set output"
  // closes the picture's file before the answer; "reset" keeps the terminal.
  return send("reset errors\nload " + q +
              "\nunset multiplot\nset output\nset print '-'\n"
              "print sprintf('" + kAnswer + std::to_string(picture.number) +
              " %d', GPVAL_ERRNO)\nreset\n");
}

int GnuplotSession::submit(const std::filesystem::path& gp) {
  const int n = ++count_;
  const std::string failed = "gnuplot failed on " + gp.filename().string();
  std::string q;
  if (!quoted_path(gp, q)) {
    answers_.emplace_back(n, "output path cannot be quoted");
    return n;
  }
  if (fd_ < 0) {
    std::string why = why_not_started_.empty() ? start() : why_not_started_;
    if (!why.empty()) {
      answers_.emplace_back(n, why);
      return n;
    }
  }
  unanswered_.push_back({n, gp});
  if (!send_picture(unanswered_.back())) ended();
  return n;
}

void GnuplotSession::take_answers() {
  for (std::size_t eol; (eol = pending_.find('\n')) != std::string::npos;
       pending_.erase(0, eol + 1)) {
    const std::string line = pending_.substr(0, eol);
    if (line.rfind(kAnswer, 0) != 0) continue;
    std::istringstream in(line.substr(sizeof kAnswer - 1));
    int n = 0, error = 1;
    if (!(in >> n >> error)) continue;
    auto it = std::find_if(unanswered_.begin(), unanswered_.end(),
                           [n](const Sent& s) { return s.number == n; });
    if (it == unanswered_.end()) continue;
    answers_.emplace_back(n, error == 0 ? std::string()
                                        : "gnuplot failed on " + it->script.filename().string());
    unanswered_.erase(it);
  }
}

void GnuplotSession::ended() {
  // What it answered before it ended still counts.
  for (char buf[512];;) {
    const ssize_t got = fd_ < 0 ? 0 : ::read(fd_, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending_.append(buf, static_cast<std::size_t>(got));
  }
  take_answers();
  stop();
  pending_.clear();
  if (unanswered_.empty()) return;
  // The first picture without an answer is the one the process ended on;
  // the later ones go to a new process.
  answers_.emplace_back(unanswered_.front().number,
                        "gnuplot failed on " + unanswered_.front().script.filename().string() +
                            " (gnuplot ended)");
  std::vector<Sent> again(unanswered_.begin() + 1, unanswered_.end());
  unanswered_.clear();
  if (again.empty()) return;
  if (std::string why = start(); !why.empty()) {
    for (const Sent& s : again) answers_.emplace_back(s.number, why);
    return;
  }
  for (const Sent& s : again) {
    unanswered_.push_back(s);
    if (!send_picture(s)) {
      ended();
      return;
    }
  }
}

std::string GnuplotSession::answer(int picture) {
  for (;;) {
    auto it = std::find_if(answers_.begin(), answers_.end(),
                           [picture](const auto& a) { return a.first == picture; });
    if (it != answers_.end()) {
      std::string why = std::move(it->second);
      answers_.erase(it);
      return why;
    }
    if (fd_ < 0) return "gnuplot failed (no answer for picture " + std::to_string(picture) + ")";
    char buf[512];
    const ssize_t got = ::read(fd_, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended();
      continue;
    }
    pending_.append(buf, static_cast<std::size_t>(got));
    take_answers();
  }
}

QueuedPicture queue_gnuplot(const std::filesystem::path& gp) {
  if (g_session) return {g_session, g_session->submit(gp), {}};
  GnuplotSession own;
  return {nullptr, 0, own.render(gp)};
}

std::string picture_answer(const QueuedPicture& picture) {
  return picture.session ? picture.session->answer(picture.number) : picture.answer;
}

std::string run_gnuplot(const std::filesystem::path& gp) {
  return picture_answer(queue_gnuplot(gp));
}

namespace {

// A map picture's size (pixels) and where its axes stand (fractions of it).
constexpr int kMapWidth = 900, kMapHeight = 700;
constexpr double kMapLeft = 0.10, kMapRight = 0.97, kMapBottom = 0.17, kMapTop = 0.87;


// Key entries (no data) naming each regime's colour, how many and the
// length of the longest name; the colour of each point's segment goes into
// colours.
struct RegimeKeys {
  std::string terms;
  std::size_t count = 0, longest = 0;
};
RegimeKeys regime_keys(const std::vector<ProfilePoint>& points, std::vector<unsigned>& colours) {
  std::vector<std::string> seen;
  RegimeKeys keys;
  for (const ProfilePoint& p : points) {
    auto at = std::find(seen.begin(), seen.end(), p.regime);
    if (at == seen.end()) {
      seen.push_back(p.regime);
      at = seen.end() - 1;
      const std::string name =
          plot_safe_title(p.regime.empty() ? "(no regime)" : p.regime.substr(0, 24));
      keys.longest = std::max(keys.longest, name.size());
      ++keys.count;
      keys.terms += ", \\\n     NaN with lines lw 3 lc " + rgb(curve_colour(seen.size() - 1)) +
              " title '" + name + "'";
    }
    colours.push_back(curve_colour(static_cast<std::size_t>(at - seen.begin())));
  }
  return keys;
}

// A key's entries in the picture's font: the sample line and the gaps
// before the text, and the width of a character at most (a capital; the
// few wider letters are made up for by the narrow ones and the blanks).
constexpr double kKeySamplePx = 56.0, kKeyCharPx = 10.0, kKeyEdgePx = 8.0;

// Where a key's left edge stands (a fraction of the picture's width): at
// wanted, or as far left of it as its columns of entries of up to longest
// characters need to end inside the picture.
double key_left(double wanted, int width_px, std::size_t longest, std::size_t columns = 1) {
  const double key_px =
      static_cast<double>(columns) * (kKeySamplePx + kKeyCharPx * static_cast<double>(longest));
  return std::min(wanted, (width_px - kKeyEdgePx - key_px) / width_px);
}

// An axis from `from` to `to` (to below from runs it backward).
std::string range(const char* axis, double from, double to) {
  std::ostringstream o;
  o << std::setprecision(10) << "set " << axis << " [" << from << ":" << to << "]\n";
  return o.str();
}

}  // namespace

std::string write_profile_files(const std::filesystem::path& out_dir, const std::string& title,
                                int geometry_mode, const std::vector<ProfilePoint>& points) {
  if (points.empty()) return "no segment results to plot";
  const std::filesystem::path& dir = out_dir;
  const std::filesystem::path dat = dir / "profile.dat";
  const std::filesystem::path png = dir / "profile.png";
  std::vector<unsigned> colours;
  const RegimeKeys regimes = regime_keys(points, colours);
  {
    std::ostringstream d;
    d << "# position_ft pressure_psia temperature_degF level_ft holdup next_position_ft "
         "regime_colour\n"
      << std::setprecision(10);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const ProfilePoint& p = points[k];
      const double next = points[std::min(k + 1, points.size() - 1)].position;
      d << p.position << ' ' << p.pressure << ' ' << p.temperature << ' ' << p.level << ' '
        << p.holdup << ' ' << next << ' ' << colours[k] << '\n';
    }
    if (std::string why = write_new_file(dir, "profile.dat", d.str()); !why.empty()) return why;
  }
  std::string q, qpng;
  if (!quoted_path(dat, q) || !quoted_path(png, qpng)) return "output path cannot be quoted";
  auto span = [&](double ProfilePoint::*field, double least, double& lo, double& hi) {
    lo = hi = points.front().*field;
    for (const ProfilePoint& p : points) lo = std::min(lo, p.*field), hi = std::max(hi, p.*field);
    shown_range(least, lo, hi);
  };
  double x0, x1, p0, p1, t0, t1, z0, z1;
  span(&ProfilePoint::position, 1.0, x0, x1);
  span(&ProfilePoint::pressure, kPressureSpan, p0, p1);
  span(&ProfilePoint::temperature, kTemperatureSpan, t0, t1);
  span(&ProfilePoint::level, kElevationSpan, z0, z1);
  const std::string pressure = q + " using " + (geometry_mode == 1 ? "2:1" : "1:2") +
                               " with linespoints pt 7 ps 0.6 lc " + rgb(curve_colour(0)) +
                               " title 'pressure'";
  const std::string temperature = q + " using " + (geometry_mode == 1 ? "3:1" : "1:3") +
                                  " with linespoints pt 5 ps 0.6 lc " +
                                  rgb(curve_colour(3)) + " title 'temperature'";
  std::ostringstream s;
  s << std::setprecision(10);
  if (geometry_mode == 1) {
    // A well: depth downward, pressure and temperature on the left, holdup
    // on the right, both keys under their panels, the holdup key in columns
    // of four entries moved left as far as they need.
    const double holdup_key =
        key_left(0.67, 900, std::max<std::size_t>(regimes.longest, 6), (1 + regimes.count + 3) / 4);
    s << terminal_line(900, 680) << "set output " << qpng << "\n"
      << "set multiplot title '" << plot_safe_title(title) << "'\n"
      << "set grid\nset tmargin at screen 0.84\nset bmargin at screen 0.22\n"
      << range("yrange", x1, x0) << "set ylabel 'measured depth, ft'\n"
      << "set lmargin at screen 0.09\nset rmargin at screen 0.60\n"
      << "set xlabel 'pressure, psia'\nset x2label 'temperature, degF'\n"
      << "set xtics nomirror\nset x2tics\n" << range("xrange", p0, p1)
      << range("x2range", t0, t1) << "set key at screen 0.09,0.11 left top horizontal Left reverse\n"
      << "plot " << pressure << " axes x1y1, \\\n     " << temperature << " axes x2y1\n"
      << "unset x2tics\nunset x2label\nset xtics mirror\n"
      << "set lmargin at screen 0.67\nset rmargin at screen 0.96\n"
      << "set format y ''\nunset ylabel\n" << range("xrange", 0.0, 1.05)
      << "set xlabel 'liquid holdup, by flow regime'\n"
      << "set key at screen " << holdup_key << ",0.11 left top vertical maxrows 4 Left reverse\n"
      << "plot " << q << " using 5:1 with fsteps lc rgb 'black' title 'holdup', \\\n     " << q
      << " using 5:1:(0):(column(6) - column(1)):7 with vectors nohead lw 3 lc rgb variable "
         "notitle"
      << regimes.terms << "\n";
  } else {
    // A line along its distance: three panels on one distance axis, their
    // keys to the right of them; the axes end left of the widest key entry.
    const double key = key_left(0.82, 960, std::max<std::size_t>(regimes.longest, 14));
    s << terminal_line(960, 800) << "set output " << qpng << "\n"
      << "set multiplot title '" << plot_safe_title(title) << "'\n"
      << "set grid\nset lmargin at screen 0.09\nset rmargin at screen " << key - 0.06 << "\n"
      << range("xrange", x0, x1) << "set format x ''\n"
      << "set tmargin at screen 0.91\nset bmargin at screen 0.63\n"
      << "set ylabel 'pressure, psia'\nset y2label 'temperature, degF'\n"
      << "set ytics nomirror\nset y2tics\n" << range("yrange", p0, p1) << range("y2range", t0, t1)
      << "set key at screen " << key << ",0.91 left top Left reverse\n"
      << "plot " << pressure << " axes x1y1, \\\n     " << temperature << " axes x1y2\n"
      << "unset y2tics\nunset y2label\nset ytics mirror\n"
      << "set tmargin at screen 0.60\nset bmargin at screen 0.36\n"
      << "set ylabel 'liquid holdup'\n" << range("yrange", 0.0, 1.05)
      << "set key at screen " << key << ",0.60 left top Left reverse title 'by flow regime'\n"
      << "plot " << q << " using 1:5 with steps lc rgb 'black' title 'holdup', \\\n     " << q
      << " using 1:5:(column(6) - column(1)):(0):7 with vectors nohead lw 3 lc rgb variable "
         "notitle"
      << regimes.terms << "\n"
      << "set tmargin at screen 0.33\nset bmargin at screen 0.08\n"
      << "set format x '% h'\nset xlabel 'horizontal distance, ft'\n"
      << "set ylabel 'elevation, ft'\n" << range("yrange", z0, z1)
      << "set key at screen " << key << ",0.33 left top Left reverse notitle\n"
      << "plot " << q << " using 1:4 with lines lw 2 lc " << rgb(curve_colour(5))
      << " title 'elevation'\n";
  }
  s << "unset multiplot\n";
  return write_new_file(dir, "profile.gp", s.str());
}

std::string write_profile_plot(const std::filesystem::path& out_dir, const std::string& title,
                               int geometry_mode, const std::vector<ProfilePoint>& points) {
  if (std::string why = write_profile_files(out_dir, title, geometry_mode, points); !why.empty())
    return why;
  return run_gnuplot(out_dir / "profile.gp");
}

namespace plot_steps {

bool drawable(const MapPoint& p) noexcept {
  return p.vsg > 0.0 && p.vsl > 0.0 && std::isfinite(p.vsg) && std::isfinite(p.vsl);
}

std::optional<MapAxes> map_axes(const MapFrame& f) noexcept {
  const int w = f.width / kCell, h = f.height / kCell;
  if (w <= 0 || h <= 0 || !(f.hi_g > f.lo_g) || !(f.hi_l > f.lo_l) || !(f.lo_g > 0.0) ||
      !(f.lo_l > 0.0))
    return std::nullopt;
  return MapAxes{w, h, std::log10(f.hi_g / f.lo_g) / w, std::log10(f.hi_l / f.lo_l) / h, f.lo_g,
                 f.lo_l};
}

bool to_cell(const MapAxes& a, const MapPoint& p, double& u, double& v) noexcept {
  if (!drawable(p)) return false;
  u = std::log10(p.vsg / a.lo_g) / a.du;
  v = std::log10(p.vsl / a.lo_l) / a.dv;
  return true;
}

MapPoint to_point(const MapAxes& a, double u, double v) noexcept {
  return MapPoint{a.lo_g * std::pow(10.0, u * a.du), a.lo_l * std::pow(10.0, v * a.dv)};
}

HalfBox label_half_box(std::size_t chars, double char_px, double line_px) noexcept {
  return HalfBox{
      static_cast<int>(std::ceil((0.5 * char_px * static_cast<double>(chars) + 2.0) / kCell)),
      static_cast<int>(std::ceil((0.5 * line_px + 1.0) / kCell))};
}

Box label_box(int cu, int cv, HalfBox half) noexcept {
  return {cu - half.hw, cv - half.hh, cu + half.hw, cv + half.hh};
}

bool box_in_axes(const Box& b, int w, int h) noexcept {
  return b[0] >= 0 && b[2] <= w && b[1] >= 0 && b[3] <= h;
}

bool boxes_overlap(const Box& a, const Box& b) noexcept {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

Box marker_box(double u, double v) noexcept {
  const int r = 9 / kCell + 1;
  return {static_cast<int>(u) - r, static_cast<int>(v) - r, static_cast<int>(u) + r,
          static_cast<int>(v) + r};
}

int segment_steps(double pu, double pv, double u, double v) noexcept {
  return 1 + static_cast<int>(std::max(std::fabs(u - pu), std::fabs(v - pv)) * 2.0);
}

CellArrow arrow_cells(double u, double v, int cu, int cv, HalfBox half, int w, int h) noexcept {
  CellArrow a;
  a.to_u = std::clamp(u, 0.5, w - 0.5);
  a.to_v = std::clamp(v, 0.5, h - 0.5);
  a.from_u = std::clamp(a.to_u, double(cu - half.hw), double(cu + half.hw));
  a.from_v = std::clamp(a.to_v, double(cv - half.hh), double(cv + half.hh));
  return a;
}

}  // namespace plot_steps

namespace {

using namespace plot_steps;

// The map's axes in cells, each marked with the region it belongs to (0 on
// a boundary, -1 not yet reached).
struct CellGrid {
  int w = 0, h = 0;
  std::vector<int> region;
  int& at(int u, int v) { return region[static_cast<std::size_t>(v) * w + u]; }
};

// Counts of the cells of one kind over every rectangle from the origin, so
// that a box is checked in four look-ups.
struct CellSums {
  int w = 0, h = 0;
  std::vector<int> sum;  // (w + 1) x (h + 1)
  template <class Kind>
  CellSums(CellGrid& g, Kind kind)
      : w(g.w), h(g.h), sum(static_cast<std::size_t>(w + 1) * (h + 1)) {
    for (int v = 0; v < h; ++v)
      for (int u = 0; u < w; ++u)
        sum[(v + 1) * (w + 1) + u + 1] = (kind(g.at(u, v)) ? 1 : 0) + sum[v * (w + 1) + u + 1] +
                                         sum[(v + 1) * (w + 1) + u] - sum[v * (w + 1) + u];
  }
  // Cells of the kind in the box.
  int count(const Box& b) const {
    return sum[b[3] * (w + 1) + b[2]] - sum[b[1] * (w + 1) + b[2]] - sum[b[3] * (w + 1) + b[0]] +
           sum[b[1] * (w + 1) + b[0]];
  }
};

// The grid with the boundaries drawn three cells wide (no name may touch
// them); every other cell unreached.
CellGrid boundary_grid(const TracedMap& map, const MapAxes& a) {
  const int w = a.w, h = a.h;
  CellGrid grid{w, h, std::vector<int>(static_cast<std::size_t>(w) * h, -1)};
  auto mark = [&](double u, double v) {
    const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
    for (int y = iv - 1; y <= iv + 1; ++y)
      for (int x = iu - 1; x <= iu + 1; ++x)
        if (x >= 0 && x < w && y >= 0 && y < h) grid.at(x, y) = 0;
  };
  for (const auto& curve : map.curves) {
    bool have = false;
    double pu = 0.0, pv = 0.0;
    for (const MapPoint& p : curve) {
      double u, v;
      if (!to_cell(a, p, u, v)) {
        have = false;
        continue;
      }
      if (have) {
        const int n = segment_steps(pu, pv, u, v);
        if (n < 100000)
          for (int k = 0; k <= n; ++k) mark(pu + (u - pu) * k / n, pv + (v - pv) * k / n);
      }
      pu = u, pv = v, have = true;
    }
  }
  return grid;
}

// Numbers the regions from 1: cells reached from one another without
// crossing a boundary.
void number_regions(CellGrid& grid) {
  const int w = grid.w, h = grid.h;
  int regions = 0;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (grid.at(x0, y0) != -1) continue;
      const int id = ++regions;
      std::vector<std::pair<int, int>> todo{{x0, y0}};
      grid.at(x0, y0) = id;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
        for (int i = 0; i < 4; ++i) {
          if (nx[i] < 0 || nx[i] >= w || ny[i] < 0 || ny[i] >= h) continue;
          if (grid.at(nx[i], ny[i]) != -1) continue;
          grid.at(nx[i], ny[i]) = id;
          todo.push_back({nx[i], ny[i]});
        }
      }
    }
}

// A centre found for a name: its squared distance from the label's point
// (0 on the point's own cell, -1 when none was found) and its cell.
struct Spot {
  double distance = -1.0;
  int cu = 0, cv = 0;
};

// The nearest centre to (u, v) whose whole box lies in the cells counted by
// sums, inside the axes and clear of the boxes taken.
Spot nearest_spot(const CellSums& sums, double u, double v, HalfBox half,
                  const std::vector<Box>& taken) {
  const int w = sums.w, h = sums.h;
  const int area = (2 * half.hw) * (2 * half.hh);
  Spot best;
  auto consider = [&](int cu, int cv) {
    const Box b = label_box(cu, cv, half);
    if (!box_in_axes(b, w, h)) return;
    const double d = (cu - u) * (cu - u) + (cv - v) * (cv - v);
    if (best.distance >= 0.0 && d >= best.distance) return;
    if (sums.count(b) != area) return;
    for (const Box& t : taken)
      if (boxes_overlap(b, t)) return;
    best = Spot{d, cu, cv};
  };
  // The cell of the label's point itself counts as no distance.
  consider(static_cast<int>(std::lround(u)), static_cast<int>(std::lround(v)));
  if (best.distance >= 0.0) {
    best.distance = 0.0;
    return best;
  }
  for (int cv = half.hh; cv <= h - half.hh; ++cv)
    for (int cu = half.hw; cu <= w - half.hw; ++cu) consider(cu, cv);
  return best;
}

// The grid's regions and what the names placed so far have taken.
struct LabelRoom {
  CellGrid grid;
  CellSums open;                     // the cells of any region
  std::map<int, CellSums> own_sums;  // per region, made when first asked
  std::vector<Box> taken;            // boxes no later name may overlap
};

// Where a name goes: inside its own region, else anywhere in a region with
// an arrow to its point; none when there is no room at all. A placed name
// takes its box.
std::optional<PlacedLabel> place_label(const MapLabel& l, const MapAxes& a, const MapFrame& f,
                                       LabelRoom& room) {
  double u, v;
  if (!to_cell(a, l.at, u, v)) return std::nullopt;
  // A point outside the axes starts from the nearest cell inside them.
  const int su = std::clamp(static_cast<int>(u), 0, a.w - 1);
  const int sv = std::clamp(static_cast<int>(v), 0, a.h - 1);
  const int id = room.grid.at(su, sv);
  const HalfBox half = label_half_box(plot_safe_title(l.text).size(), f.char_px, f.line_px);
  Spot spot;
  if (id > 0) {
    auto it = room.own_sums.find(id);
    if (it == room.own_sums.end())
      it = room.own_sums.emplace(id, CellSums(room.grid, [id](int r) { return r == id; })).first;
    spot = nearest_spot(it->second, u, v, half, room.taken);
  }
  const bool own = spot.distance >= 0.0;
  if (!own) spot = nearest_spot(room.open, u, v, half, room.taken);
  if (spot.distance < 0.0) return std::nullopt;
  // The engine's own point where it fits, so that its value stays exact.
  PlacedLabel p;
  p.at = spot.distance == 0.0 ? l.at : to_point(a, spot.cu, spot.cv);
  if (!own) {
    // The arrow runs from the edge of the name to the region's point,
    // held inside the axes.
    p.pointer = true;
    const CellArrow arrow = arrow_cells(u, v, spot.cu, spot.cv, half, a.w, a.h);
    p.to = to_point(a, arrow.to_u, arrow.to_v);
    p.from = to_point(a, arrow.from_u, arrow.from_v);
  }
  room.taken.push_back(label_box(spot.cu, spot.cv, half));
  return p;
}

}  // namespace

std::vector<std::optional<PlacedLabel>> place_map_labels(const TracedMap& map,
                                                         const MapFrame& f) {
  std::vector<std::optional<PlacedLabel>> placed(map.labels.size());
  const std::optional<MapAxes> axes = map_axes(f);
  if (!axes) return placed;
  CellGrid grid = boundary_grid(map, *axes);
  number_regions(grid);
  CellSums open(grid, [](int r) { return r > 0; });
  LabelRoom room{std::move(grid), std::move(open), {}, {}};
  // The operating point's marker is taken first.
  double u, v;
  if (!map.cross.empty() && to_cell(*axes, map.cross.front(), u, v))
    room.taken.push_back(marker_box(u, v));
  for (std::size_t k = 0; k < map.labels.size(); ++k)
    placed[k] = place_label(map.labels[k], *axes, f, room);
  return placed;
}

std::string write_map_files(const std::filesystem::path& out_dir, const std::string& stem,
                            const std::string& title, const TracedMap& map) {
  // Log axes take positive values only; the window spans every point drawn.
  double lo_g = 0.0, hi_g = 0.0, lo_l = 0.0, hi_l = 0.0;
  bool any = false;
  using plot_steps::drawable;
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

  const std::filesystem::path& dir = out_dir;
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
    // The axes at fixed places, so that the names can be placed in pixels.
    MapFrame frame;
    frame.lo_g = lo_g, frame.hi_g = hi_g, frame.lo_l = lo_l, frame.hi_l = hi_l;
    frame.width = static_cast<int>(std::lround((kMapRight - kMapLeft) * kMapWidth));
    frame.height = static_cast<int>(std::lround((kMapTop - kMapBottom) * kMapHeight));
    s << terminal_line(kMapWidth, kMapHeight) << "set output " << qpng << "\n"
      << "set title '" << plot_safe_title(title) << "'";
    if (!map.heading.empty()) s << " . \"\\n\" . '" << plot_safe_title(map.heading) << "'";
    s << "\nset logscale xy\n"
      << "set grid\n"
      << "set key at screen 0.5,0.035 center bottom horizontal\n"
      << "set lmargin at screen " << kMapLeft << "\nset rmargin at screen " << kMapRight << "\n"
      << "set bmargin at screen " << kMapBottom << "\nset tmargin at screen " << kMapTop << "\n"
      << "set xlabel 'vsg, superficial gas velocity, ft/s'\n"
      << "set ylabel 'vsl, superficial liquid velocity, ft/s'\n"
      << "set xrange [" << lo_g << ":" << hi_g << "]\n"
      << "set yrange [" << lo_l << ":" << hi_l << "]\n";
    const std::vector<std::optional<PlacedLabel>> at = place_map_labels(map, frame);
    std::string unnamed;
    for (std::size_t k = 0; k < map.labels.size(); ++k) {
      const std::string text = plot_safe_title(map.labels[k].text);
      if (!at[k]) {
        if (drawable(map.labels[k].at)) unnamed += (unnamed.empty() ? "" : ", ") + text;
        continue;
      }
      s << "set label '" << text << "' at " << at[k]->at.vsg << "," << at[k]->at.vsl
        << " center front\n";
      if (at[k]->pointer)
        s << "set arrow from " << at[k]->from.vsg << "," << at[k]->from.vsl << " to "
          << at[k]->to.vsg << "," << at[k]->to.vsl << " head size screen 0.01,20 lc rgb 'black' front\n";
    }
    if (!unnamed.empty())
      s << "set label 'not named for want of room: " << unnamed
        << "' at screen 0.5,0.012 center\n";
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
    return write_new_file(dir, gp_name, s.str());
  }
}

std::string write_map_plot(const std::filesystem::path& out_dir, const std::string& stem,
                           const std::string& title, const TracedMap& map) {
  if (std::string why = write_map_files(out_dir, stem, title, map); !why.empty()) return why;
  return run_gnuplot(out_dir / (stem + ".gp"));
}

}  // namespace piperun
