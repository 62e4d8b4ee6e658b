// The wax deposition framework: before a segment is solved, the deposit of
// the previous time step is mapped onto it (a narrower bore, a rougher
// wall); after it converged, the chosen wax model deposits on it, and the
// deposit volumes and their rates are summed per segment, section and march.
// Also the shared loading of the wax plug-ins through the host services.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "engines/components/pipe/flowassurance/wax.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

constexpr int32_t kConsole = 6;

bool unset_value(double x) noexcept { return !(x > kUnsetBound); }  // a NaN too

std::string number_text(double v) {
  zwk::fmt::FreeLine l;
  l << v;
  return std::string(zwk::ftext::trimmed(l.str()));
}

// Number of usable points of the data profile (see wax_profile_mean).
int32_t profile_points(std::span<const double> x) noexcept {
  const int32_t n = static_cast<int32_t>(std::min<std::size_t>(x.size(), kWaxProfileSlots));
  int32_t i = 0;
  while (i < n && !unset_value(x[i]) && x[i] < kWaxGridEnd && (i == 0 || x[i] >= x[i - 1])) ++i;
  return i;
}

}  // namespace

void wax_error(std::string_view text, int32_t& status) {
  EMAN_DATA_C(text.data(), static_cast<int64_t>(text.size()));
  const int32_t n = msg::kRequiredDataMissing;
  TORV_ERR_JOB_ABORT(&n, &status);
  if (status == 0) status = msg::kRequiredDataMissing;
}

bool wax_data_file_ok(const PIPE_WAX_DEPOSITION_DATA& d, std::string_view model,
                      int32_t& status, std::string* first_line) {
  const std::string_view field(d.model_data_file, sizeof d.model_data_file);
  const std::string name(zwk::ftext::trimmed(field));
  const std::string head = std::string(model) + " wax model: data file ";
  auto refuse = [&](const std::string& why) {
    wax_error(head + why, status);
    return false;
  };
  if (name.empty()) return refuse("not given");
  // The name ends at a NUL; text after it would name another file than the
  // one opened (NULs and blanks as padding are fine).
  const std::string_view raw = field.substr(0, zwk::ftext::last_nonblank(field));
  const std::size_t nul = raw.find('\0');
  if (nul != std::string_view::npos &&
      raw.find_first_not_of(std::string_view("\0 ", 2), nul) != std::string_view::npos)
    return refuse("name \"" + name + "\" is followed by a NUL character and more text");
  const std::string named = "\"" + name + "\" ";
  auto kind = [](mode_t m) -> std::string {
    if (S_ISDIR(m)) return "a directory";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
  };
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0)
    return refuse(named + "cannot be read (" + std::strerror(errno) + ")");
  if (!S_ISREG(st.st_mode)) return refuse(named + "is " + kind(st.st_mode) + ", not a file");
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(named + "cannot be read (" + std::strerror(errno) + ")");
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = named + "cannot be read (" + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    why = named + "is " + kind(st.st_mode) + ", not a file";
  } else if (st.st_size > kWaxDataFileLimit) {
    why = named + "holds " + std::to_string(st.st_size) + " bytes, more than the " +
          std::to_string(kWaxDataFileLimit) + " a wax data file may hold";
  } else if (first_line) {
    first_line->clear();
    char buf[kWaxFirstLineLimit];
    while (first_line->size() < kWaxFirstLineLimit) {
      const ssize_t k = ::read(fd, buf, kWaxFirstLineLimit - first_line->size());
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) why = named + "cannot be read (" + std::strerror(errno) + ")";
      if (k <= 0) break;
      const std::string_view got(buf, static_cast<std::size_t>(k));
      const std::size_t end = got.find('\n');
      first_line->append(got.substr(0, end));
      if (end != std::string_view::npos) break;
    }
    if (!first_line->empty() && first_line->back() == '\r') first_line->pop_back();
  }
  ::close(fd);
  if (!why.empty()) return refuse(why);
  return true;
}

void wax_plugin_error(int32_t code, std::string_view text) {
  EMAN_DATA_I(&code);
  EMAN_DATA_C(text.data(), static_cast<int64_t>(text.size()));
  const int32_t n = msg::kWaxPluginError;
  ERRNUM(&n);
}

int32_t wax_bind_plugin(std::string_view library, std::span<const std::string_view> routines,
                        std::span<void*> addresses, int64_t* handle_out) {
  const int32_t reserved = 0;
  int64_t handle = 0;
  if (handle_out) *handle_out = 0;
  int32_t st = 0;
  ZWKQ_LOADLIBRARY(library.data(), &reserved, &handle, &st, static_cast<int64_t>(library.size()));
  std::string missing;
  if (st == 0) {
    for (std::size_t r = 0; r < routines.size() && r < addresses.size(); ++r) {
      void* a = nullptr;
      ZWKQ_GETPROCADDRESS(&handle, routines[r].data(), &reserved, &a, &st,
                          static_cast<int64_t>(routines[r].size()));
      // A loader that reports success with a null address has not bound it.
      if (st == 0 && a == nullptr) st = ZWKQ_LOAD_NOT_FOUND;
      if (st != 0) {
        missing = "routine " + std::string(zwk::ftext::trimmed(routines[r])) + " of ";
        break;
      }
      addresses[r] = a;
    }
  }
  if (st == 0) {
    if (handle_out) *handle_out = handle;
    return 0;
  }
  // The routines are bound together or not at all; the handle is not kept,
  // so the next call loads again.
  std::fill(addresses.begin(), addresses.end(), nullptr);
  std::string text = "wax plug-in: " + missing + "library " + std::string(library) +
                     " could not be loaded (loader status " + std::to_string(st) + ")";
  int32_t ignored = 0;
  wax_error(text, ignored);
  return st;
}

WaxProfileMean wax_profile_mean(std::span<const double> x, std::span<const double> t,
                                std::span<const double> r, int32_t hint, double a,
                                double e) noexcept {
  WaxProfileMean out;
  const int32_t n = std::min<int32_t>(profile_points(x), static_cast<int32_t>(std::min(t.size(), r.size())));
  if (n == 0) return out;
  // X(j), 1-based; beyond the last point the interval runs on for ever.
  auto X = [&](int32_t j) { return j > n ? kWaxGridEnd : x[j - 1]; };
  int32_t i = std::clamp(hint, 0, n);
  while (i >= 1 && X(i) > a) --i;
  while (i < n && X(i + 1) <= a) ++i;
  i = std::max(i, 1);
  out.index = i;
  const double length = e - a;
  if (!(length > 0.0)) {
    out.thickness = t[i - 1];
    out.roughness = r[i - 1];
    return out;
  }
  // Integral of the step profile over [a, e]: before X(1) the first
  // interval's value holds, so a segment wholly before the first point takes
  // that value and not one scaled by its distance to the point.
  double s_t = 0.0, s_r = 0.0;
  for (int32_t j = i; j <= n; ++j) {
    const double from = j == 1 ? a : std::max(a, X(j));
    const double to = std::min(e, X(j + 1));
    if (to > from) {
      s_t += t[j - 1] * (to - from);
      s_r += r[j - 1] * (to - from);
    }
    if (!(e > X(j + 1))) break;
  }
  out.thickness = s_t / length;
  out.roughness = s_r / length;
  return out;
}

int32_t wax_results_position(std::span<const double> g, int32_t hint, double a) noexcept {
  const int32_t slots = static_cast<int32_t>(std::min<std::size_t>(g.size(), kWaxResultsSlots));
  if (slots < 1) return kWaxResultsSlots + 1;
  auto G = [&](int32_t k) { return g[k - 1]; };
  int32_t k = std::clamp(hint, 0, slots);
  while (k >= 1 && G(k) >= a) --k;
  // Forward to the first point at or after a; an unset entry ends what has
  // been written (a fresh results record has no 1e30 yet).
  while (a > G(std::max(k, 1)) && !unset_value(G(std::max(k, 1)))) {
    if (k >= slots) return kWaxResultsSlots + 1;
    ++k;
  }
  return std::max(k, 1);
}

double wax_annulus_volume(double t_ft, double d_ft, double length_ft, double bore_t_ft) noexcept {
  // The 15-digit pi, so that the framework's and the bridges' volumes of one
  // annulus agree to the last digit.
  return kPi15 * t_ft * (d_ft - bore_t_ft) * length_ft;
}

double wax_annulus_volume(double t_ft, double d_ft, double length_ft) noexcept {
  return wax_annulus_volume(t_ft, d_ft, length_ft, t_ft);
}

double wax_wall_temperature(double t, double ta, double u, double h) noexcept {
  // No film coefficient: no heat crosses the film, the wall is at the fluid.
  if (!(h > 0.0)) return t;
  double tw = t - (t - ta) * u / h;
  if (u >= h) tw = std::max(tw, t);
  return tw;
}

namespace {

// Whether a segment call has wax records to work on: not without wax data
// (nothing to do), nor with data but no results record (an error in
// status).
bool wax_segment_records(const PIPE_MAIN_CONTEXT& z, int32_t& status) {
  status = 0;
  if (!z.ref.wax_data) return false;
  if (!z.ref.wax_results) {
    wax_error("wax data without a wax results record", status);
    return false;
  }
  return true;
}

}  // namespace

void PIPE_WAX_SECTION_START(PIPE_MAIN_CONTEXT& z) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_section_start");
  if (!z.ref.wax_data || !z.ref.wax_results) return;
  z.ref.wax_results->section_volume = 0.0;
  z.ref.wax_results->section_volume_rate = 0.0;
}

void PIPE_WAX_SECTION_END(PIPE_MAIN_CONTEXT& z) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_section_end");
  if (!z.ref.wax_data || !z.ref.wax_results) return;
  PIPE_WAX_DEPOSITION_RESULTS& w = *z.ref.wax_results;
  w.total_volume += w.section_volume;
  w.total_volume_rate += w.section_volume_rate;
  w.section_volume = 0.0;
  w.section_volume_rate = 0.0;
}

void PIPE_WAX_SEGMENT_START(PIPE_MAIN_CONTEXT& z, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_segment_start");
  if (!wax_segment_records(z, status)) return;
  PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;
  PIPE_WAX_DEPOSITION_RESULTS& w = *z.ref.wax_results;
  const double length = z.seg.segmtl;
  const double e = z.hx.cumulative_length;
  const double a = e - length;

  const WaxProfileMean mean =
      wax_profile_mean(d.profile_position, d.profile_thickness, d.profile_roughness,
                       z.wax.profile_index, a, e);
  z.wax.profile_index = mean.index;

  const int32_t k = wax_results_position(w.grid_position, z.wax.results_index, a);
  if (k > kWaxResultsSlots) {
    wax_error("wax results grid full: more than 9999 segments in one march", status);
    return;
  }
  z.wax.results_index = k;
  w.grid_position[k - 1] = a;
  w.grid_count = k;
  d.profile_count = k;
  w.grid_position[k] = kWaxGridEnd;

  const double t_mean = mean.thickness;
  w.segment_thickness = t_mean;
  if (z.ref.psr) z.ref.psr->deposit_thickness = t_mean;

  const double d_pipe = z.conduit.d_flow;
  const double d_eff = d_pipe - std::max(2.0 * t_mean, 0.0);
  // A deposit as thick as the radius leaves no bore: refuse it rather than
  // march a negative diameter, flow area or volume.
  if (!(d_eff > 0.0)) {
    wax_error("wax deposit of " + number_text(t_mean) + " in closes the pipe of inner diameter " +
                  number_text(d_pipe) + " in at " + number_text(a) + " ft",
              status);
    return;
  }
  z.conduit.d_conduit = d_eff;
  z.seg.alt_diameter = d_eff / 12.0;
  w.maximum_thickness = std::max(w.maximum_thickness, t_mean);
  w.minimum_diameter = std::min(w.minimum_diameter, d_eff);
  SET_EHD(z);

  const PIPE_SECTOR* sector = z.ref.sector;
  const double own = sector ? sector->point.roughness
                            : (z.ref.section ? z.ref.section->point.roughness : z.conduit.ruff);
  z.conduit.ruff = own;
  const double r_first = d.profile_roughness[mean.index - 1];
  if (d.roughness_option != 1 && t_mean > 0.0 && r_first >= 0.0) z.conduit.ruff = mean.roughness;
  if (z.ref.psr) z.ref.psr->roughness = z.conduit.ruff;
}

void PIPE_WAX_SEGMENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_wax_segment");
  if (!wax_segment_records(z, status)) return;
  PIPE_WAX_DEPOSITION_DATA& d = *z.ref.wax_data;
  PIPE_WAX_DEPOSITION_RESULTS& w = *z.ref.wax_results;
  const int32_t k = z.wax.results_index;
  if (k < 1 || k > kWaxResultsSlots) {
    wax_error("wax results index outside the grid", status);
    return;
  }
  // The volume rate divides by the time step.
  if (!(d.time_step > 0.0) || !std::isfinite(d.time_step)) {
    wax_error("wax time step of " + number_text(d.time_step) + " h: it must be above 0", status);
    return;
  }

  z.hx.t_inner_wall =
      wax_wall_temperature(z.seg.tave, z.hx.t_ambient_avg, z.heat.u, z.heat.film);
  const double t_ft = std::max(w.segment_thickness, 0.0) / 12.0;
  const double v0 = wax_annulus_volume(t_ft, z.seg.d_flow_ft, z.seg.segmtl);

  const std::string_view keyword = zwk::ftext::trimmed(std::string_view(d.model_keyword, 8));
  if (keyword == "SHELL") {
    int32_t shell = 0;
    PIPE_WAX_SHELL_SEG(z, stream, k, v0, shell);
    if (shell >= kShellFailureBase) {
      status = kWaxShellFailed;
      return;
    }
  } else if (keyword == "BP") {
    PIPE_WAX_BP_SEG(z, stream, k, status);
    if (status != 0) return;
  } else if (keyword == "KAZS" || keyword == "KAZM") {
    if (keyword == "KAZS")
      PIPE_WAX_KAZS_SEG(z, stream, k, status);
    else
      PIPE_WAX_KAZM_SEG(z, stream, k, status);
    // The bookkeeping follows whatever the model did; its failure (already
    // on the console) is reported as the segment's.
    if (status != 0) {
      int32_t ignored = 0;
      wax_error("wax model " + std::string(keyword) + " failed on the segment at " +
                    number_text(z.hx.cumulative_length - z.seg.segmtl) + " ft (status " +
                    std::to_string(status) + ")",
                ignored);
    }
  } else {
    zwk::fmt::FreeLine l;
    l << " Wax_client_model unidentified in wax 1: >" << std::string_view(d.model_keyword, 8)
      << "<";
    zwk::uio::write_record(kConsole, l.str());
    // Wax data with no model to run would leave the previous step's
    // volumes standing as this step's: an error, not a skipped segment.
    wax_error("wax model keyword \"" + std::string(std::string_view(d.model_keyword, 8)) +
                  "\": expected \"SHELL\", \"BP\", \"KAZS\" or \"KAZM\"",
              status);
    return;
  }

  const double t_mean = w.segment_thickness;
  if (pipe_switch(PipeSwitch::kWaxRecedingMirrored) && v0 > 0.0) {
    const double df = z.conduit.d_conduit;
    w.inner_diameter[k - 1] = df + std::abs(df - w.inner_diameter[k - 1]);
    w.thickness[k - 1] = t_mean - std::abs(t_mean - w.thickness[k - 1]);
    w.deposit_volume[k - 1] = v0 - std::abs(v0 - w.deposit_volume[k - 1]);
    w.mass_deposition_rate[k - 1] = -w.mass_deposition_rate[k - 1];
  }
  w.segment_volume = v0;
  w.segment_volume_rate = (w.deposit_volume[k - 1] - v0) / d.time_step;
  w.section_volume += w.segment_volume;
  w.section_volume_rate += w.segment_volume_rate;
  w.deposition_rate[k - 1] = w.segment_deposition_rate;
}

}  // namespace pipe_eng
