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

// The one gnuplot process of a run. It is started without a shell, with a
// socket for its standard input and output; each picture's script is loaded
// in turn, then the process closes the picture's file, resets every setting
// but the terminal (each script sets its own) and answers with the error
// state of that script. While a session is open, run_gnuplot draws through
// it; a process that ended is started again for the next picture.
class GnuplotSession {
 public:
  GnuplotSession();   // starts gnuplot at once, so that it is ready by the first picture
  ~GnuplotSession();  // ends its input and waits for it to exit
  GnuplotSession(const GnuplotSession&) = delete;
  GnuplotSession& operator=(const GnuplotSession&) = delete;

  // Runs the script. Empty on success, else why not.
  std::string render(const std::filesystem::path& script);

 private:
  std::string start();
  void stop();
  bool send(const std::string& text);

  int fd_ = -1;    // our end of the socket
  int pid_ = -1;   // the process, -1 when none runs
  int count_ = 0;  // the pictures asked for so far
  std::string why_not_started_;
  std::string pending_;  // what gnuplot wrote after the last answer
  GnuplotSession* outer_ = nullptr;  // the session open before this one
};

// Runs gnuplot on the script: through the open session, else through a
// process of its own. Empty on success, else why not.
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
