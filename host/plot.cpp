#include "host/plot.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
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

// Runs gnuplot on the script, started without a shell. Empty on success,
// else why not.
std::string run_gnuplot(const std::filesystem::path& gp) {
  const std::string gp_s = gp.string();
  char arg0[] = "gnuplot";
  std::vector<char> arg1(gp_s.begin(), gp_s.end());
  arg1.push_back('\0');
  char* argv[] = {arg0, arg1.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "gnuplot", nullptr, nullptr, argv, environ);
  if (rc != 0) return std::string("gnuplot could not be started: ") + std::strerror(rc);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0)
    if (errno != EINTR) return "gnuplot could not be waited for";
  if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
    return "gnuplot failed on " + gp.filename().string();
  return {};
}

std::string write_profile_plot(const std::filesystem::path& out_dir, const std::string& title,
                               int geometry_mode, const std::vector<ProfilePoint>& points) {
  if (points.empty()) return "no segment results to plot";
  const std::filesystem::path& dir = out_dir;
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
