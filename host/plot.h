#pragma once
// The profile plot of pipe-run: pressure and temperature against measured
// depth (wells) or horizontal distance (lines), drawn by gnuplot into
// profile.png beside the other outputs.
#include <filesystem>
#include <string>
#include <vector>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/map_file.h"

namespace piperun {

// One point of the profile: position along the path, pressure, temperature.
struct ProfilePoint {
  double position;
  double pressure;
  double temperature;
};

// Adds a result record handed out by the march to the results of the run.
// A section the march rejected and marches again with more segments
// ("Trying again with NSEG=") hands out its segments anew: a record whose
// segment number the section's trailing rows already hold drops those rows
// from that one on, so that only accepted segments remain.
void add_accepted_result(std::vector<pipe_results_type>& results, const pipe_results_type& record);

// The profile of the segment results in march order, starting where the
// march started: the inlet end of the first segment, or its outlet end in a
// backward march from a given outlet pressure.
std::vector<ProfilePoint> profile_points(const std::vector<pipe_results_type>& results,
                                         int geometry_mode);

// Characters of a case name that may stand in the plot's title: letters,
// digits, blanks and plain punctuation. Everything else becomes a blank, so
// no text of the case file can reach gnuplot as anything but a title. A name
// longer than kTitleLength characters is cut there and ends in "...".
inline constexpr std::size_t kTitleLength = 120;
std::string plot_safe_title(const std::string& name);

// A path inside single quotes of a gnuplot script, where only the quote
// itself needs doubling. false for a path with a line end, which cannot be
// written safely.
bool quoted_path(const std::filesystem::path& p, std::string& out);

// Runs gnuplot on the script (no shell). Empty on success, else why not.
std::string run_gnuplot(const std::filesystem::path& script);

// Writes profile.dat and profile.gp under out_dir and runs gnuplot on the
// script (no shell). Returns an empty string on success, else why no plot
// was drawn.
std::string write_profile_plot(const std::filesystem::path& out_dir, const std::string& title,
                               int geometry_mode, const std::vector<ProfilePoint>& points);

// Writes <stem>.dat and <stem>.gp under out_dir and renders <stem>.png
// with gnuplot (no shell): the map's boundaries as lines, its regime names
// at their points and the operating point marked, on log-log axes of the
// superficial velocities (ft/s). The title and the regime names pass
// through plot_safe_title. Empty on success, else why no picture was drawn.
std::string write_map_plot(const std::filesystem::path& out_dir, const std::string& stem,
                           const std::string& title, const TracedMap& map);

}  // namespace piperun
