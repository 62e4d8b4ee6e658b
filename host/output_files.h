#pragma once
// The output directory of one pipe-run: held under an exclusive lock for
// the run, cleared of the previous run's outputs, and written only through
// files it creates itself (never through a link planted in it).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace piperun {

// Every file a run writes under --out.
inline constexpr std::string_view kOutputNames[] = {
    "report.txt",  "messages.txt", "errors.txt",  "segments.csv",
    "summary.txt", "profile.png",  "profile.gp",  "profile.dat",
    // wax deposition over time steps (variables.txt is the BP model's own)
    "wax.csv",     "wax.png",      "wax.gp",      "wax.dat",     "variables.txt",
    // The traced flow-regime maps, their pictures, and the gnuplot files
    // the engine writes in their place under its switch 994.
    "maps.map",    "map_1.png",    "map_1.gp",    "map_1.dat",
    "map_2.png",   "map_2.gp",     "map_2.dat",   "map_3.png",
    "map_3.gp",    "map_3.dat",    "all1.gnuplot", "all1.dat",
    "all2.gnuplot", "all2.dat",    "all3.gnuplot", "all3.dat"};
// The map pictures a run draws at most (map_1 to map_3 above): a map at
// node 1, and a map entering and one leaving the other node of the case.
inline constexpr std::size_t kMapPictures = 3;

// The directory the engine is given for the files it names itself (the wax
// model's variables.txt): the working directory, which pipe-run makes the
// locked output directory, so that those files follow no later rename of
// its name and never depend on how long or how spelt --out is.
inline constexpr char kEngineCaseDirectory[] = ".";

class OutputDir {
 public:
  // Creates the directory when needed and locks it; on failure why() says
  // what went wrong and nothing was written.
  explicit OutputDir(const std::filesystem::path& dir);
  ~OutputDir();
  OutputDir(const OutputDir&) = delete;
  OutputDir& operator=(const OutputDir&) = delete;

  const std::string& why() const { return why_; }
  bool ok() const { return why_.empty(); }
  const std::filesystem::path& path() const { return path_; }  // absolute
  int fd() const { return fd_; }

  // Removes what an earlier run left under the names of kOutputNames (a
  // link itself, never its target); false with why() on failure.
  bool clear_previous();

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::string why_;
};

// Creates name in the directory open as dir_fd as a new file and writes
// text into it; a name that exists (a planted link among them) is not
// opened. Empty on success, else why not.
std::string write_new_file(int dir_fd, std::string_view name, std::string_view text);

// The same in the directory dir, opened once for the call: a relative dir
// is taken from the working directory, which pipe-run makes its output
// directory, so "." is that directory whatever its name has become.
std::string write_new_file(const std::filesystem::path& dir, std::string_view name,
                           std::string_view text);

// The whole of the regular file name in the directory open as dir_fd, never
// through a link; false when it cannot be read.
bool read_file_at(int dir_fd, std::string_view name, std::string& text);

// Numbers of a results table that are not finite (NaN, infinity): their
// cells are written empty, and the run's summary says so, per column with
// the first segment that held one and how many more did.
struct NonFiniteColumn {
  std::string column;
  int section = 0, segment = 0;  // the first segment
  int more = 0;                  // further segments of the column
};
// Records a cell of column in the given segment that is not finite.
void note_non_finite(std::vector<NonFiniteColumn>& cells, std::string_view column, int section,
                     int segment);
// The summary's lines for them ("note: ..."), empty when there are none.
std::string non_finite_notes(const std::vector<NonFiniteColumn>& cells, std::string_view table);

}  // namespace piperun
