// pipe-run CASE.json [--out DIR]: the stand-in host of the pipe-flow engine.
// Reads a case file, registers its fluid with the stream manager, builds the
// C records, calls pipe_sector_c and writes, under DIR only:
//   report.txt      the engine's printed output (its output unit)
//   messages.txt    the engine's message unit
//   errors.txt      the error library's reports
//   segments.csv    one row per segment result the engine handed out
//   summary.txt     the status, the inlet and outlet states
//   wax.csv, wax.png  with wax data: after the clean-pipe march, the deposit
//                   profile of each time step (with wax.gp and wax.dat)
//   profile.png     pressure and temperature along the path (with its
//                   gnuplot script profile.gp and data profile.dat)
//   maps.map        the traced flow-regime maps the case asks for, and
//   map_1.png ...   each drawn as a picture (with map_1.gp, map_1.dat)
// Exit status: 0 a completed calculation (also one ended by a physical
// limit), 1 an engine error, 2 bad arguments or a bad case file.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/case_file.h"
#include "host/case_records.h"
#include "host/map_file.h"
#include "host/output_files.h"
#include "host/plot.h"
#include "host/run_steps.h"
#include "host/wax_steps.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"
#include "platform/wendrake/wendrake.h"
#include "platform/zwkq/zwkq.h"

namespace {

using piperun::CaseData;
using piperun::CaseError;
using piperun::assign_text;

std::vector<pipe_results_type> g_results;
// Values of each reported segment that only the engine's segment record
// carries (the flat record has no room for them); that record reaches the
// host just before the flat one.
struct SegmentExtras {
  double ambient_film = PIPE_UNSET_REAL;
  double erosional_velocity = PIPE_UNSET_REAL;
  double corrosion_rate = PIPE_UNSET_REAL;
  double slug_length = PIPE_UNSET_REAL;
  // The artificial slug of a slug-tracking case (m).
  double tracked_slug_length = PIPE_UNSET_REAL;
};
std::vector<SegmentExtras> g_extras;
SegmentExtras g_pending;

// The two correlation sets of a section as the engine resolved them, and
// the angles that choose between them, from the section record that comes
// with each segment.
struct SectionSets {
  CORRELATION_SET vertical{}, horizontal{};
  double threshold = 45.0;               // degrees
  double downhill = PIPE_UNSET_REAL;     // degrees; unset: the threshold both ways
};
std::map<int32_t, SectionSets> g_section_sets;
SectionSets g_pending_sets;

// The traced maps go to <case directory>/<base name>.map, in the output
// directory like every file the engine names itself.
constexpr const char* kMapCaseDirectory = piperun::kEngineCaseDirectory;
constexpr char kMapFileName[] = "maps.map";

extern "C" void on_results(FLUID_STREAM*, pipe_results_type* record) {
  if (!record) return;
  piperun::add_accepted_result(g_results, *record);
  // The rows of a repeated pass that the filter dropped go with their extras.
  g_extras.resize(g_results.size() - 1);
  g_extras.push_back(g_pending);
  g_pending = SegmentExtras{};
  g_section_sets[record->section_no] = g_pending_sets;
}

extern "C" void on_segment(int32_t*, PIPE_SECTION* section, FLUID_STREAM*,
                           PIPE_SEGMENT_RESULTS* r, const char*, int64_t) {
  if (section)
    g_pending_sets = SectionSets{section->methods.vertical, section->methods.horizontal,
                                 section->methods.threshold_angle,
                                 section->methods.downhill_threshold_angle};
  g_pending = r ? SegmentExtras{r->heat.outside_values[PIPE_HEAT_AMBIENT_FILM], r->erosional_velocity,
                                r->corrosion_rate, r->slug.mean_slug_length,
                                r->slug_tracking.slug_length}
                : SegmentExtras{};
}

std::string text_of(const char* p, std::size_t n);

// The plug-in correlation of the case: the library is loaded from the path
// the case file gives (never searched for) and the routine's address goes
// into every "USER" correlation set of the sector when its calculation
// starts, as a host does.
struct LoadedPlugin {
  void* handle = nullptr;
  void* routine = nullptr;
  piperun::PluginData data;
  bool slug_tracking = false;  // link number 11
  std::string case_directory;  // where the slug-tracking routine writes its error files
};
LoadedPlugin g_plugin;
extern "C" void on_sector_start(PIPE_SECTOR* sector, int32_t* /*direction*/) {
  if (!sector || !g_plugin.routine) return;
  for (CORRELATION_SET* set : {&sector->methods.vertical, &sector->methods.horizontal}) {
    if (std::strncmp(set->pressure_loss_code, "USER", 4) != 0) continue;
    set->plugin_routine = g_plugin.routine;
    set->link_type = g_plugin.data.link_type;
    assign_text(set->option_string, sizeof set->option_string, g_plugin.data.options);
    assign_text(set->display_name, sizeof set->display_name, g_plugin.data.display_name);
    assign_text(set->initial_regime, sizeof set->initial_regime, g_plugin.data.initial_regime);
  }
  if (g_plugin.slug_tracking)
    assign_text(sector->further.case_directory, sizeof sector->further.case_directory,
                g_plugin.case_directory);
}

void load_plugin(const piperun::PluginData& d) {
  g_plugin.data = d;
  g_plugin.handle = dlopen(d.library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!g_plugin.handle) {
    const char* why = dlerror();
    throw CaseError("plugin.library: cannot be loaded (" + std::string(why ? why : "?") + ")");
  }
  g_plugin.routine = dlsym(g_plugin.handle, d.routine.c_str());
  if (!g_plugin.routine) throw CaseError("plugin.routine: \"" + d.routine + "\" is not in the library");
  int32_t st = 0;
  const char name[] = "PRPROF_SECTOR_START";
  PIPE_BIND_EXTERNAL(name, reinterpret_cast<pipe_host_routine>(&on_sector_start), &st,
                     static_cast<int64_t>(sizeof name - 1));
  if (st != 0) throw CaseError("plugin: the engine refused the sector-start routine");
  if (d.link_type % 1000 == 11) {
    g_plugin.slug_tracking = true;
    const pipe_logical on = PIPE_TRUE;
    PIPE_ZWKSLART_START_OF_JOB(&on);
  }
}
constexpr const char* kUsage =
    "usage: pipe-run CASE.json [--out DIR]\n"
    "  runs the case file CASE.json and writes its results under DIR (default out):\n"
    "  summary.txt, segments.csv, profile.png, report.txt, messages.txt, errors.txt\n"
    "  (and with wax data wax.csv and wax.png, the deposit after each time step)\n"
    "  exit status: 0 completed (also when ended by a physical limit), 1 engine error,\n"
    "  2 bad arguments or a bad case file\n"
    "  the case file's blocks and keys, correlation names and wax data files are\n"
    "  described in docs/case-file.md\n";

int usage(const char* what) {
  std::cerr << "pipe-run: " << what << "\n" << kUsage;
  return 2;
}

// The names the engine accepts, as it lists them.
std::string accepted_names() {
  std::string list;
  for (int32_t row = 1;; ++row) {
    char name[32];
    int32_t st = 0;
    pipe_correlation_name(row, name, sizeof name, &st);
    if (st != 0) break;
    list += (list.empty() ? "" : ", ") + text_of(name, sizeof name);
  }
  return list;
}

// A correlation name the engine cannot resolve is refused before the run,
// with the names it accepts.
void check_correlation_name(const std::string& name, const std::string& field) {
  PIPE_SECTOR* probe = nullptr;
  int32_t status = 0;
  PIPE_SECTOR_CONSTRUCT(&probe, &status, nullptr, name.data(), nullptr, nullptr, nullptr,
                        nullptr, static_cast<int64_t>(name.size()), 0);
  int32_t st = 0;
  if (probe) PIPE_SECTOR_DESTROY(&probe, &st);
  if (status != 0)
    throw CaseError(field + ": \"" + name + "\" is not a correlation name (accepted: " +
                    accepted_names() + ", an abbreviation of one taking the first that matches, "
                    "or a name beginning with USER for the plug-in)");
}

// Given codes over those a set's name resolved to, checked as the engine
// checks a set's codes.
void put_codes(const std::optional<piperun::CodeSet>& given, CORRELATION_SET& set,
               const std::string& field) {
  if (!given) return;
  for (auto [code, into] : {std::pair{&given->pressure_loss, set.pressure_loss_code},
                            std::pair{&given->holdup, set.holdup_code},
                            std::pair{&given->map, set.map_code},
                            std::pair{&given->source, set.source_code}})
    if (*code) assign_text(into, 12, **code);
  int32_t st = 0;
  const char header[] = "pipe-run";
  PIPE_FCVAL(set.pressure_loss_code, set.holdup_code, set.map_code, set.source_code, header, &st,
             12, 12, 12, 12, static_cast<int64_t>(sizeof header - 1));
  if (st != 0)
    throw CaseError(field + ": the engine refuses the codes (pressure loss \"" +
                    text_of(set.pressure_loss_code, 12) + "\", holdup \"" +
                    text_of(set.holdup_code, 12) + "\", map \"" + text_of(set.map_code, 12) +
                    "\", source \"" + text_of(set.source_code, 12) + "\")");
}

// The methods record of the case, made by the engine's sector routine from
// the case's correlation names, with the options the sector data record has
// no field for; handed to the engine for the sector it builds.
void give_methods(const CaseData& c) {
  const piperun::EngineOptions& e = c.engine;
  if (!e.methods_given()) return;
  PIPE_SECTOR* probe = nullptr;
  int32_t status = 0;
  PIPE_SECTOR_CONSTRUCT(&probe, &status, nullptr, c.vertical.data(), c.horizontal.data(),
                        nullptr, nullptr, nullptr, static_cast<int64_t>(c.vertical.size()),
                        static_cast<int64_t>(c.horizontal.size()));
  if (!probe || status != 0) {
    int32_t st = 0;
    if (probe) PIPE_SECTOR_DESTROY(&probe, &st);
    throw CaseError("correlations: the engine could not make a sector from the names");
  }
  PIPE_METHODS_DATA m = probe->methods;
  int32_t st = 0;
  PIPE_SECTOR_DESTROY(&probe, &st);
  put_codes(e.vertical_codes, m.vertical, "correlations.vertical_codes");
  put_codes(e.horizontal_codes, m.horizontal, "correlations.horizontal_codes");
  if (e.single_phase_method)
    assign_text(m.single_phase_method, sizeof m.single_phase_method, *e.single_phase_method);
  if (e.pipeline_efficiency) m.pipeline_efficiency = *e.pipeline_efficiency;
  if (e.aga_drag_factor) m.aga_drag_factor = *e.aga_drag_factor;
  for (std::size_t k = 0; k < e.tolerances.size() && k < 3; ++k)
    m.tolerance[k] = PIPE_TOLERANCE_GROUP{e.tolerances[k].absolute, e.tolerances[k].relative,
                                          e.tolerances[k].mode};
  if (e.slug_statistics) m.slug_statistics = *e.slug_statistics ? PIPE_TRUE : PIPE_FALSE;
  if (e.slug_size_correlation)
    assign_text(m.slug_size_corr, sizeof m.slug_size_corr, *e.slug_size_correlation);
  if (e.erosion_method) assign_text(m.erosion_method, sizeof m.erosion_method, *e.erosion_method);
  if (e.erosional_constant) m.erosional_constant = *e.erosional_constant;
  if (e.corrosion_method)
    assign_text(m.corrosion_method, sizeof m.corrosion_method, *e.corrosion_method);
  if (e.water_ph) m.water_ph = *e.water_ph;
  pipe_sector_c_methods(&m, &status);
  if (status != 0) throw CaseError("methods: the engine refused the methods record");
}

// A value the engine did not compute is an empty field, not -1e31 (nor an
// unset marker of the other sign).
std::string csv_value(double v) {
  if (!(v > -1e30) || !(v < 1e19)) return "";
  std::ostringstream o;
  o << std::setprecision(10) << v;
  return o.str();
}

// stopped: the march ended in the last segment by a termination check.
// Cells that would hold a number that is not finite are left empty and
// listed in cells.
std::string csv_text(int geometry_mode, bool stopped,
                     std::vector<piperun::NonFiniteColumn>& cells) {
  std::ostringstream csv;
  const char* a = geometry_mode == 1 ? "md_ft" : "distance_ft";
  const char* b = geometry_mode == 1 ? "tvd_ft" : "elevation_ft";
  csv << "section,segment," << a << "," << b
      << ",length_ft,angle_deg,pressure_psia,temperature_degF,holdup,regime,flow_regime,"
         "dpdl_friction_psi_ft,dpdl_elevation_psi_ft,dpdl_acceleration_psi_ft,"
         "dpdl_total_psi_ft,mixture_velocity_ft_s,u_btu_hr_ft2_F,film_btu_hr_ft2_F,"
         "ambient_film_btu_hr_ft2_F,erosional_velocity_ft_s,corrosion_rate_mpy,slug_length_ft,"
         "noslip_holdup,note"
      << (g_plugin.slug_tracking ? ",tracked_slug_length_m" : "") << "\n";
  csv << std::setprecision(10);
  for (std::size_t k = 0; k < g_results.size(); ++k) {
    const pipe_results_type& r = g_results[k];
    const SegmentExtras x = k < g_extras.size() ? g_extras[k] : SegmentExtras{};
    // A number of the row; "optional" ones are empty also when unset or
    // beyond the table's range (csv_value).
    auto cell = [&](std::string_view column, double v, bool optional = false) {
      if (!std::isfinite(v)) {
        piperun::note_non_finite(cells, column, r.section_no, r.segment_no);
        return std::string();
      }
      if (optional) return csv_value(v);
      std::ostringstream o;
      o << std::setprecision(10) << v;
      return o.str();
    };
    // The downstream end of the segment in the direction of the flow.
    const double pa = geometry_mode == 1 ? r.second_coordinate_2 : r.first_coordinate_2;
    const double pb = geometry_mode == 1 ? r.first_coordinate_2 : r.second_coordinate_2;
    std::string regime(r.floreg, strnlen(r.floreg, sizeof r.floreg));
    for (char& ch : regime)
      if (ch == ',' || ch == '"') ch = ' ';
    while (!regime.empty() && regime.back() == ' ') regime.pop_back();
    csv << r.section_no << ',' << r.segment_no << ',' << cell(a, pa) << ',' << cell(b, pb) << ','
        << cell("length_ft", r.segment_length) << ',' << cell("angle_deg", r.inclination) << ','
        << cell("pressure_psia", r.p2) << ',' << cell("temperature_degF", r.t2) << ','
        << cell("holdup", r.hl) << ',' << r.regime << ',' << regime << ','
        << cell("dpdl_friction_psi_ft", r.dpfg) << ',' << cell("dpdl_elevation_psi_ft", r.dpeg)
        << ',' << cell("dpdl_acceleration_psi_ft", r.dpag) << ','
        << cell("dpdl_total_psi_ft", r.total_gradient) << ','
        << cell("mixture_velocity_ft_s", r.vm) << ',' << cell("u_btu_hr_ft2_F", r.u, true) << ','
        << cell("film_btu_hr_ft2_F", r.film_coefficient, true) << ','
        << cell("ambient_film_btu_hr_ft2_F", x.ambient_film, true) << ','
        << cell("erosional_velocity_ft_s", x.erosional_velocity, true) << ','
        << cell("corrosion_rate_mpy", x.corrosion_rate, true) << ','
        << cell("slug_length_ft", x.slug_length, true) << ','
        << cell("noslip_holdup", r.vsl + r.vsg > 0.0 ? r.vsl / (r.vsl + r.vsg) : 0.0) << ','
        << (stopped && &r == &g_results.back() ? "march stopped" : "");
    if (g_plugin.slug_tracking)
      csv << ',' << cell("tracked_slug_length_m", x.tracked_slug_length, true);
    csv << '\n';
  }
  return csv.str();
}

// A position that is zero up to rounding (the end of a 10,000 ft well at
// -1e-13 ft) is zero, in the tables, the summary and the plot alike: a
// coordinate within 1e-10 of the path's largest one, far below any length
// the engine resolves.
void zero_rounding_positions(std::vector<pipe_results_type>& results) {
  double scale = 0.0;
  auto coordinates = [](pipe_results_type& r) {
    return std::array<double*, 4>{&r.first_coordinate_1, &r.second_coordinate_1,
                                  &r.first_coordinate_2, &r.second_coordinate_2};
  };
  for (pipe_results_type& r : results)
    for (double* x : coordinates(r))
      if (std::isfinite(*x)) scale = std::max(scale, std::fabs(*x));
  for (pipe_results_type& r : results)
    for (double* x : coordinates(r))
      if (std::fabs(*x) <= 1e-10 * scale) *x = 0.0;
}

// A blank-padded text of the engine, without its blanks.
std::string text_of(const char* p, std::size_t n) {
  std::string t(p, strnlen(p, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Which way the fluid goes, node 1 to the last node: up or down a well by
// its vertical depths (along one that stays level), along a line.
std::string flow_text(const CaseData& c) {
  const piperun::Node& a = c.nodes.front();
  const piperun::Node& b = c.nodes.back();
  std::ostringstream o;
  o << std::setprecision(8);
  const std::string last = "node " + std::to_string(c.nodes.size());
  if (c.geometry_mode == 1)
    o << "flow: " << (b.b < a.b ? "up" : b.b > a.b ? "down" : "along") << " the well, from node 1 (md "
      << a.a << " ft, tvd " << a.b << " ft) to " << last << " (md " << b.a << " ft, tvd " << b.b
      << " ft)\n";
  else
    o << "flow: along the line, from node 1 (distance " << a.a << " ft, elevation " << a.b
      << " ft) to " << last << " (distance " << b.a << " ft, elevation " << b.b << " ft)\n";
  return o.str();
}

// The correlation set whose codes a segment of the given inclination
// (degrees, positive up) is marched with, by the engine's own rule.
bool vertical_set(const SectionSets& s, double inclination) {
  return (pipe_uses_vertical_set(inclination, s.threshold, s.downhill) & 1) != 0;
}

// The correlation sets each section's segments used, as the engine
// resolved them: the case's name with its map, holdup, pressure-loss and source
// codes, or, for a set the case gave by its codes, "codes" before them (the
// name no longer says what is marched); and what a Tulsa-source code runs in
// this build.
std::string correlations_text(const CaseData& c, const std::vector<pipe_results_type>& results) {
  std::map<int32_t, std::vector<bool>> used;  // per section: vertical, horizontal
  for (const pipe_results_type& r : results) {
    const auto at = g_section_sets.find(r.section_no);
    if (at == g_section_sets.end()) continue;
    std::vector<bool>& u = used[r.section_no];
    u.resize(2);
    u[vertical_set(at->second, r.inclination) ? 0 : 1] = true;
  }
  if (used.empty()) return {};
  bool tulsa = false;
  std::ostringstream o;
  o << "correlations (name: map, holdup, pressure loss, source codes):\n";
  for (const auto& [section, u] : used) {
    const SectionSets& s = g_section_sets[section];
    o << "  section " << section << ":";
    const char* sep = " ";
    for (int k = 0; k < 2; ++k) {
      if (!u[k]) continue;
      const CORRELATION_SET& set = k == 0 ? s.vertical : s.horizontal;
      const std::string source = text_of(set.source_code, sizeof set.source_code);
      tulsa = tulsa || source == "TULSA";
      const bool by_codes =
          (k == 0 ? c.engine.vertical_codes : c.engine.horizontal_codes).has_value();
      o << sep << (k == 0 ? "vertical" : "horizontal")
        << (by_codes ? ": codes " : " " + (k == 0 ? c.vertical : c.horizontal) + ": ")
        << text_of(set.map_code, sizeof set.map_code) << ", "
        << text_of(set.holdup_code, sizeof set.holdup_code) << ", "
        << text_of(set.pressure_loss_code, sizeof set.pressure_loss_code) << ", " << source;
      sep = "; ";
    }
    o << "\n";
  }
  if (tulsa)
    o << "  source TULSA: this build's Tulsa library is a stand-in that solves every code with "
         "one homogeneous no-slip model (holdup the no-slip liquid fraction, no acceleration)\n";
  return o.str();
}

// The engine's switch that marches a dry-gas well by the Cullender-Smith
// method, which gives the far-end pressure without segments.
constexpr int kCullenderSmithSwitch = 749;

// The summary's first lines: the case, the status, which way the fluid
// goes and what was given and found, and the inlet and outlet states. The
// inlet is the state the rows start from, with the inlet stream beside it
// where the two differ.
std::string summary_head(const CaseData& c, int32_t status, const FLUID_STREAM& inlet,
                         const FLUID_STREAM& outlet) {
  std::ostringstream sum;
  sum << std::setprecision(8);
  auto state = [](double p, double t) {
    std::ostringstream o;
    o << std::setprecision(8) << "pressure " << p << " psia, temperature " << t << " degF";
    return o.str();
  };
  sum << "case: " << c.name << "\n";
  sum << "status: " << status << " (" << piperun::status_meaning(status) << ")\n";
  sum << flow_text(c);
  if (c.outlet_pressure)
    sum << "outlet pressure given: " << *c.outlet_pressure << " psia; the inlet pressure "
        << (status > 0 ? "was not found (the rows and the inlet are those of the last march the "
                         "engine reported)"
                       : "was found by the engine")
        << "\n";
  const bool cullender_smith =
      std::find(c.switches.begin(), c.switches.end(), kCullenderSmithSwitch) != c.switches.end();
  sum << "segments reported: " << g_results.size()
      << (cullender_smith && g_results.empty()
              ? " (the Cullender-Smith method, switch 749, gives the far-end pressure only)"
              : "")
      << "\n";
  const std::string stream = state(inlet.pressure, inlet.temperature);
  if (g_results.empty()) {
    sum << "inlet:  " << stream << "\n";
  } else {
    // The upstream end of the segment the flow enters first: the first row
    // of a march along the flow, the last of one against it.
    const pipe_results_type& r =
        g_results.front().reversed == -1 ? g_results.back() : g_results.front();
    const std::string start = state(r.p1, r.t1);
    sum << "inlet:  " << start << " (where the rows start)\n";
    if (start != stream)
      sum << "inlet stream: " << stream
          << (c.outlet_pressure ? " (the case's, the first guess of the search)\n"
                                : " (the case's; the first segment starts from the state above)\n");
  }
  const bool stopped = piperun::march_stopped(status, !g_results.empty());
  if (status == 0 || (status == -1 && g_results.empty()))
    sum << "outlet: " << state(outlet.pressure, outlet.temperature) << "\n";
  if (stopped) {
    // The outlet was not reached: the march ended where its last segment,
    // marked in the tables, ends.
    const pipe_results_type& r = g_results.back();
    const bool back = r.reversed == -1;
    sum << "stopped: " << state(back ? r.p1 : r.p2, back ? r.t1 : r.t2) << " at the end of section "
        << r.section_no << " segment " << r.segment_no << " (the outlet was not reached)\n";
  }
  if (status == -1)
    sum << "the termination line of the march is in messages.txt and report.txt\n";
  return sum.str();
}

bool maps_asked(const CaseData& c) {
  for (const auto& m : c.maps)
    if (m && m->method != "0") return true;
  return false;
}

// The output directory as the picture code is given it: the working
// directory, so that gnuplot, which opens files by name, writes there too.
const std::filesystem::path kHere = ".";

// A line of the summary about a picture: known once gnuplot has answered
// for it (a plain line when no picture stands behind it).
struct PictureLine {
  std::string drawn;      // the line when the picture was drawn
  std::string not_drawn;  // its start when not, before "(why)"
  std::string why;        // why not, known before gnuplot was asked
  std::optional<piperun::QueuedPicture> picture;
  std::string text() const {
    const std::string failed = picture ? piperun::picture_answer(*picture) : why;
    return failed.empty() ? drawn : not_drawn + "(" + failed + ")\n";
  }
};

PictureLine plain_line(std::string text) { return {std::move(text), {}, {}, std::nullopt}; }

// The picture whose files write_files wrote (or why not), handed to
// gnuplot without waiting for it to be drawn.
PictureLine queue_picture(std::string drawn, std::string not_drawn, const std::string& write_why,
                          const std::filesystem::path& script) {
  PictureLine line{std::move(drawn), std::move(not_drawn), write_why, std::nullopt};
  if (write_why.empty()) line.picture = piperun::queue_gnuplot(script);
  return line;
}

// Each map of maps.map to be drawn as map_<k>.png; the summary's lines.
std::vector<PictureLine> draw_maps(int out_fd) {
  std::string text;
  if (!piperun::read_file_at(out_fd, kMapFileName, text))
    return {plain_line("maps: no pictures (the engine wrote no " + std::string(kMapFileName) +
                       ")\n")};
  std::string why;
  std::vector<piperun::TracedMap> maps = piperun::parse_map_file(text, why);
  if (!why.empty())
    return {plain_line("maps: no pictures (" + std::string(kMapFileName) + " " + why + ")\n")};
  // Each map's method and side of its node stand in its printed heading.
  std::string report;
  if (piperun::read_file_at(out_fd, "report.txt", report)) piperun::name_maps(maps, report);
  std::vector<PictureLine> said;
  for (std::size_t k = 0; k < maps.size() && k < piperun::kMapPictures; ++k) {
    const std::string stem = "map_" + std::to_string(k + 1);
    const std::string title =
        "Flow-regime map " + std::to_string(k + 1) + ", " + maps[k].case_label;
    said.push_back(queue_picture("map: " + stem + ".png\n", "map: " + stem + " not drawn ",
                                 piperun::write_map_files(kHere, stem, title, maps[k]),
                                 kHere / (stem + ".gp")));
  }
  if (maps.size() > piperun::kMapPictures)
    said.push_back(plain_line("maps: " + std::to_string(maps.size() - piperun::kMapPictures) +
                              " more in " + kMapFileName + " not drawn\n"));
  return said;
}

// The error library's stream of a run, closed on every way out of it.
struct ErrorStream {
  FILE* file = nullptr;
  ErrorStream() = default;
  ErrorStream(const ErrorStream&) = delete;
  ErrorStream& operator=(const ErrorStream&) = delete;
  ~ErrorStream() { engine_reports(); }
  // The error library's reports so far, read back through the file this
  // run created (never by its name); the stream is closed.
  std::string engine_reports() {
    std::string text;
    if (!file) return text;
    kvo_set_message_stream(nullptr);
    std::rewind(file);
    char buf[4096];
    for (std::size_t k; (k = std::fread(buf, 1, sizeof buf, file)) > 0;) text.append(buf, k);
    std::fclose(file);
    file = nullptr;
    return text;
  }
};

// ------------------------------------------------------------- the run
// A run in its steps: read the case, lock the output directory, march,
// write the tables, draw the pictures, report. Each step says how it ended
// by its return value; the exit status is piperun::run_exit_status.

// The case file, its correlation names checked against the engine's and
// its methods handed to the engine. A bad case throws CaseError.
CaseData read_checked_case(const std::string& case_path) {
  CaseData c = piperun::read_case(case_path);
  check_correlation_name(c.vertical, "correlations.vertical");
  check_correlation_name(c.horizontal, "correlations.horizontal");
  give_methods(c);
  return c;
}

// The output directory made this run's, cleared of what an earlier run left
// there (so that no old plot stands beside new results), the plug-in loaded
// and the directory made the working directory. 0, or the exit status 2
// with its message on standard error.
int enter_output_directory(const CaseData& c, piperun::OutputDir& out) {
  int exit_status = 0;
  if (out.ok()) out.clear_previous();
  if (!out.ok()) {
    std::cerr << "pipe-run: " << out.why() << "\n";
    exit_status = 2;
  } else {
    // The plug-in library is loaded from its path as given, before the
    // working directory changes. Its slug-tracking error files go to the
    // working directory, named so that the engine sees a directory by name.
    if (c.plugin) {
      g_plugin.case_directory = "/proc/self/cwd";
      load_plugin(*c.plugin);
    }
    // Every output goes into the locked directory, whatever becomes of its
    // name during the run: the host's files are created relative to its
    // descriptor, and the engine and gnuplot, which open files by name,
    // work in it (the working directory) and are given bare names. Bare
    // names also fit the engine's 80-character file names whatever --out is.
    if (fchdir(out.fd()) != 0) {
      std::cerr << "pipe-run: cannot enter the output directory " << out.path() << "\n";
      exit_status = 2;
    }
  }
  return exit_status;
}

// The engine's output and message files by name, the error library's
// stream into errors.txt, and the case's notes on standard error.
void start_engine_outputs(const CaseData& c, int out_fd, ErrorStream& errors) {
  setenv("pipe_component_create_output_file", "report.txt", 1);
  setenv("pipe_component_create_message_file", "messages.txt", 1);
  const int fd =
      openat(out_fd, "errors.txt", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) errors.file = fdopen(fd, "w+");
  if (errors.file) kvo_set_message_stream(errors.file);
  for (const std::string& note : c.notes) std::cerr << "pipe-run: note: " << note << "\n";
}

// What the march hands on to the outputs.
struct MarchOutcome {
  int32_t status = 0;       // the engine's: 0, -1 a physical limit, positive an error
  FLUID_STREAM inlet{};     // the clean pipe's inlet stream
  FLUID_STREAM outlet{};
  std::string wax_summary;  // the wax steps' lines of the summary
};

// The case's records built and marched; with wax data, the wax time steps
// after the clean-pipe march, whose rows (g_results) the tables keep. 0, or
// the exit status 1 when the engine refused the records (message on
// standard error).
int march_case(const CaseData& c, piperun::CaseRecords& records, int out_fd, MarchOutcome& m) {
  piperun::use_build_plugins();
  int exit_status = 0;
  if (const std::string why = piperun::build_case_records(c, kMapCaseDirectory, records);
      !why.empty()) {
    std::cerr << "pipe-run: " << why << "\n";
    exit_status = 1;
  } else {
    pipe_c_data_type& d = records.data;
    m.inlet = records.inlet;
    NSFD_RESET_STREAM(&m.outlet);
    auto march = [&](FLUID_STREAM& out) {
      g_results.clear();
      g_extras.clear();
      g_section_sets.clear();
      g_pending = SegmentExtras{};
      return records.march(m.inlet, out, reinterpret_cast<pipe_host_routine>(&on_results),
                           reinterpret_cast<pipe_host_routine>(&on_segment));
    };
    m.status = march(m.outlet);
    if (piperun::wax_steps_follow(c.wax.has_value(), m.status)) {
      // Later steps march the sector the first call built, with the wax
      // records attached; the segment table and plot stay the clean pipe's.
      d.state = PIPE_FALSE;
      const std::vector<pipe_results_type> clean = g_results;
      const std::vector<SegmentExtras> clean_extras = g_extras;
      const FLUID_STREAM clean_inlet = m.inlet;
      const int32_t wax_status = piperun::run_wax_steps(c, d, march, out_fd, m.wax_summary);
      m.status = piperun::status_after_wax(m.status, wax_status);
      g_results = clean;
      g_extras = clean_extras;
      m.inlet = clean_inlet;
    }
  }
  return exit_status;
}

// What the tables leave for the report.
struct TableOutcome {
  std::string engine_reports;  // the error library's reports of the run
  std::vector<std::string> write_failures;
  std::vector<piperun::NonFiniteColumn> non_finite;  // cells of segments.csv left empty
};

// The rows' positions cleaned of rounding, the error library's stream
// closed and read back, and segments.csv written.
TableOutcome write_tables(const CaseData& c, int32_t status, int out_fd, ErrorStream& errors) {
  TableOutcome t;
  zero_rounding_positions(g_results);
  t.engine_reports = errors.engine_reports();
  if (std::string why = piperun::write_new_file(
          out_fd, "segments.csv", csv_text(c.geometry_mode, status == -1, t.non_finite));
      !why.empty())
    t.write_failures.push_back(why);
  return t;
}

// The summary's table of the rows, empty when there are none.
std::string rows_text(const CaseData& c, int32_t status) {
  std::ostringstream sum;
  const bool stopped = piperun::march_stopped(status, !g_results.empty());
  if (!g_results.empty()) {
    const bool depth = c.geometry_mode == 1;
    sum << "\n" << std::setw(4) << "sec" << std::setw(5) << "seg" << std::setw(12)
        << (depth ? "md ft" : "dist ft") << std::setw(12) << (depth ? "tvd ft" : "elev ft")
        << std::setw(12) << "p psia" << std::setw(10) << "t degF" << std::setw(8) << "holdup"
        << "  regime\n";
    sum << std::fixed;
    for (const pipe_results_type& r : g_results) {
      const double pa = depth ? r.second_coordinate_2 : r.first_coordinate_2;
      const double pb = depth ? r.first_coordinate_2 : r.second_coordinate_2;
      sum << std::setw(4) << r.section_no << std::setw(5) << r.segment_no << std::setprecision(1)
          << std::setw(12) << pa << std::setw(12) << pb << std::setw(12) << r.p2
          << std::setw(10) << r.t2 << std::setprecision(3) << std::setw(8) << r.hl << "  "
          << std::string(r.floreg, strnlen(r.floreg, sizeof r.floreg))
          << (stopped && &r == &g_results.back() ? "  <- the march stopped in this segment" : "")
          << "\n";
    }
  }
  return sum.str();
}

// The pictures handed to gnuplot: the profile when there are rows, the
// traced maps when the case asks for them. gnuplot draws each picture while
// the next one is written; the summary takes every picture's own answer.
std::vector<PictureLine> draw_pictures(const CaseData& c, int out_fd) {
  std::vector<PictureLine> picture_lines;
  if (!g_results.empty())
    picture_lines.push_back(queue_picture(
        "plot: profile.png\n", "plot: not drawn ",
        piperun::write_profile_files(kHere, c.name, c.geometry_mode,
                                     piperun::profile_points(g_results, c.geometry_mode)),
        kHere / "profile.gp"));
  if (maps_asked(c))
    for (PictureLine& line : draw_maps(out_fd)) picture_lines.push_back(std::move(line));
  return picture_lines;
}

// The summary completed and written to summary.txt and standard output; a
// failed run and every file that could not be written said on standard
// error. The exit status of the run.
int report(const CaseData& c, const MarchOutcome& m, TableOutcome& t, const std::string& head,
           const std::vector<PictureLine>& picture_lines, int out_fd) {
  std::ostringstream sum;
  sum << head;
  for (const PictureLine& line : picture_lines) sum << line.text();
  for (const std::string& note : c.notes) sum << "note: " << note << "\n";
  sum << piperun::non_finite_notes(t.non_finite, "segments.csv");
  if (!m.wax_summary.empty()) sum << "\n" << m.wax_summary;
  if (!t.engine_reports.empty()) sum << "engine reports:\n" << t.engine_reports;
  if (std::string why = piperun::write_new_file(out_fd, "summary.txt", sum.str()); !why.empty())
    t.write_failures.push_back(why);
  std::cout << sum.str();
  // A failed run says why on standard error too.
  if (m.status > 0) std::cerr << "pipe-run: the engine ended with status " << m.status << "\n"
                              << t.engine_reports;
  for (const std::string& why : t.write_failures) std::cerr << "pipe-run: " << why << "\n";
  return piperun::run_exit_status(m.status, !t.write_failures.empty());
}

// The steps of a run inside its locked output directory.
int run_in_output_directory(const CaseData& c, const piperun::OutputDir& out) {
  // One gnuplot for every picture of the run, started as soon as it can
  // work in the output directory (it opens its files by name there), so
  // that it is ready when the march ends.
  piperun::GnuplotSession pictures;
  ErrorStream errors;
  start_engine_outputs(c, out.fd(), errors);
  piperun::CaseRecords records;
  MarchOutcome m;
  int exit_status = march_case(c, records, out.fd(), m);
  if (exit_status == 0) {
    TableOutcome t = write_tables(c, m.status, out.fd(), errors);
    const std::string head = summary_head(c, m.status, m.inlet, m.outlet) +
                             correlations_text(c, g_results) + rows_text(c, m.status);
    const std::vector<PictureLine> picture_lines = draw_pictures(c, out.fd());
    exit_status = report(c, m, t, head, picture_lines, out.fd());
  }
  return exit_status;
}

int run(const std::string& case_path, const std::filesystem::path& out_arg) {
  const CaseData c = read_checked_case(case_path);
  // The directory is this run's alone until it ends.
  piperun::OutputDir out(out_arg);
  int exit_status = enter_output_directory(c, out);
  if (exit_status == 0) exit_status = run_in_output_directory(c, out);
  return exit_status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string case_path;
  std::filesystem::path out_dir = "out";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--out") {
      if (i + 1 >= argc) return usage("--out needs a directory");
      out_dir = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return usage(("unknown option " + a).c_str());
    } else if (case_path.empty()) {
      case_path = a;
    } else {
      return usage("only one case file");
    }
  }
  if (case_path.empty()) return usage("no case file");
  try {
    return run(case_path, out_dir);
  } catch (const CaseError& e) {
    std::cerr << "pipe-run: bad case file: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "pipe-run: " << e.what() << "\n";
    return 2;
  }
}
