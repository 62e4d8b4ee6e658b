#pragma once
// The pictures of pipe-run, drawn by gnuplot beside the other outputs: the
// profile (pressure, temperature, holdup and flow regime along the path; a
// line's elevation below it, a well's depth downward), the traced
// flow-regime maps, and the gnuplot process they share.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/map_file.h"

namespace piperun {

// One point of the profile: position along the path (measured depth in a
// well, horizontal distance in a line, ft), pressure (psia), temperature
// (degF), level (true vertical depth in a well, elevation in a line, ft),
// and the holdup (-) and flow regime of the segment that leaves the point in
// march order (the last point repeats its segment's, so that a drawing by
// steps ends at the end of the path).
struct ProfilePoint {
  double position;
  double pressure;
  double temperature;
  double level = 0.0;
  double holdup = 0.0;
  std::string regime;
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
// state of that script. Pictures may be handed over before the answers of
// the earlier ones are read (gnuplot draws while the caller goes on), each
// answer is still read for its own picture. While a session is open,
// run_gnuplot draws through it; a process that ended is started again for
// the pictures after the one it ended on.
class GnuplotSession {
 public:
  GnuplotSession();   // starts gnuplot at once, so that it is ready by the first picture
  ~GnuplotSession();  // ends its input and waits for it to exit
  GnuplotSession(const GnuplotSession&) = delete;
  GnuplotSession& operator=(const GnuplotSession&) = delete;

  // Hands the script to gnuplot; the picture's number for answer().
  int submit(const std::filesystem::path& script);
  // The answer of a submitted picture, waiting for it: empty on success,
  // else why not.
  std::string answer(int picture);
  // Runs the script. Empty on success, else why not.
  std::string render(const std::filesystem::path& script) { return answer(submit(script)); }

 private:
  struct Sent {
    int number;
    std::filesystem::path script;
  };
  std::string start();
  void stop();
  bool send(const std::string& text);
  bool send_picture(const Sent& picture);
  void take_answers();  // the complete answers in pending_ into answers_
  void ended();         // the process ended: its picture fails, the later ones go again

  int fd_ = -1;    // our end of the socket
  int pid_ = -1;   // the process, -1 when none runs
  int count_ = 0;  // the pictures asked for so far
  std::string why_not_started_;
  std::string pending_;         // what gnuplot wrote after the last answer read
  std::vector<Sent> unanswered_;  // sent, in order, no answer yet
  std::vector<std::pair<int, std::string>> answers_;  // answered, not yet asked for
  GnuplotSession* outer_ = nullptr;  // the session open before this one
};

// A picture handed to gnuplot, its answer read by picture_answer: through
// the open session, else drawn at once by a process of its own.
struct QueuedPicture {
  GnuplotSession* session = nullptr;
  int number = 0;
  std::string answer;  // the answer when there was no session
};
QueuedPicture queue_gnuplot(const std::filesystem::path& script);
std::string picture_answer(const QueuedPicture& picture);

// Runs gnuplot on the script: through the open session, else through a
// process of its own. Empty on success, else why not.
std::string run_gnuplot(const std::filesystem::path& script);

// The least span of an axis (in its unit) and the range [lo, hi] it shows
// for values from lo to hi: the values' own range when wider, else that
// span centred on them, so that a change of a fraction of a degree is not
// stretched across the axis.
inline constexpr double kTemperatureSpan = 10.0;  // degF
inline constexpr double kPressureSpan = 10.0;     // psi
inline constexpr double kElevationSpan = 20.0;    // ft
void shown_range(double span, double& lo, double& hi);

// The terminal line every picture's script starts with: a PNG of the size
// (pixels), its texts as written (no markup), one plain font.
std::string terminal_line(int width, int height);

// A colour (0xRRGGBB) as gnuplot names it: rgb '#rrggbb'.
std::string rgb(unsigned colour);

// Colour (0xRRGGBB) and gnuplot point type of the k-th curve of a picture:
// ten apart, then again from the first.
inline constexpr std::size_t kCurveStyles = 10;
unsigned curve_colour(std::size_t k);
int curve_point_type(std::size_t k);

// Writes profile.dat and profile.gp under out_dir and runs gnuplot on the
// script (no shell). A line (geometry mode 2) is drawn along its distance:
// pressure and temperature, then holdup coloured by flow regime, then the
// elevation, one panel under the other. A well keeps its depth downward:
// pressure and temperature beside holdup by flow regime. Keys stand outside
// the panels. Returns an empty string on success, else why no plot was
// drawn.
std::string write_profile_plot(const std::filesystem::path& out_dir, const std::string& title,
                               int geometry_mode, const std::vector<ProfilePoint>& points);
// The files of that picture (profile.dat, profile.gp) without drawing it.
std::string write_profile_files(const std::filesystem::path& out_dir, const std::string& title,
                                int geometry_mode, const std::vector<ProfilePoint>& points);

// The window of a map picture (ft/s), the size of its axes in pixels and
// of its text, for placing the regime names.
struct MapFrame {
  double lo_g = 0.1, hi_g = 100.0, lo_l = 0.01, hi_l = 10.0;
  int width = 783, height = 504;
  double char_px = 7.4, line_px = 15.0;
};

// A regime name's centre; pointer when the name stands outside its region,
// with an arrow from the edge of the name to the region's point.
struct PlacedLabel {
  MapPoint at;
  bool pointer = false;
  MapPoint from, to;
};

// Where each regime name of the map is centred (in the order of
// map.labels): the nearest place to the engine's label point where the
// whole text lies inside the axes and inside the region of that point,
// clear of every boundary, of the operating point and of the names placed
// before it. A region with no room for its name gets the nearest such place
// between other boundaries and an arrow; none when there is none at all.
std::vector<std::optional<PlacedLabel>> place_map_labels(const TracedMap& map,
                                                         const MapFrame& frame);

// Writes <stem>.dat and <stem>.gp under out_dir and renders <stem>.png
// with gnuplot (no shell): the map's boundaries as lines, its regime names
// at their points and the operating point marked, on log-log axes of the
// superficial velocities (ft/s). The title names the map's heading on a
// second line; the regime names stand where place_map_labels puts them,
// and those without room are named under the axes. The title and the
// regime names pass through plot_safe_title. Empty on success, else why no
// picture was drawn.
std::string write_map_plot(const std::filesystem::path& out_dir, const std::string& stem,
                           const std::string& title, const TracedMap& map);
// The files of that picture (<stem>.dat, <stem>.gp) without drawing it.
std::string write_map_files(const std::filesystem::path& out_dir, const std::string& stem,
                            const std::string& title, const TracedMap& map);

}  // namespace piperun
