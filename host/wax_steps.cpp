// pipe-run's time-step loop of wax deposition: the records, the model's
// initialisation, the steps, and their CSV and plots.
#include "host/wax_steps.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>

#include "host/case_records.h"
#include "host/output_files.h"
#include "host/plot.h"

namespace piperun {

namespace {

// One step's deposit for the picture: each segment start with its
// thickness (ft, in), the segment's middle for its marker, then the end of
// the line with the last thickness, so that the last segment is drawn as
// the others are.
struct StepCurve {
  double time_h = 0.0;
  std::vector<std::pair<double, double>> rows;
};

// The thickness along the line after each step, by gnuplot (no shell): one
// colour and marker per step, the time of each in the key, the distance
// axis from the line's start to its end (ft). gnuplot works in the output
// directory, as pipe-run does, and is given the files by name.
std::string plot_steps(int out_fd, const std::vector<StepCurve>& steps, double line_end) {
  std::ostringstream d;
  d << std::setprecision(10);
  double deepest = 0.0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto& rows = steps[i].rows;
    d << "# step " << i + 1 << ": position_ft thickness_in segment_middle_ft\n";
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const double next = k + 1 < rows.size() ? rows[k + 1].first : line_end;
      d << rows[k].first << ' ' << rows[k].second << ' ' << 0.5 * (rows[k].first + next) << '\n';
      deepest = std::max(deepest, rows[k].second);
    }
    if (!rows.empty()) d << line_end << ' ' << rows.back().second << ' ' << line_end << '\n';
    d << "\n\n";
  }
  if (std::string why = write_new_file(out_fd, "wax.dat", d.str()); !why.empty()) return why;
  const std::string qdat = "'wax.dat'", qpng = "'wax.png'";
  std::ostringstream s;
  s << std::setprecision(10) << terminal_line(1000, 560) << "set output " << qpng << "\n"
    << "set title 'wax deposit thickness after each time step'\nset grid\n"
    << "set key outside right top Left reverse title 'after'\n"
    << "set xlabel 'distance along the pipe, ft'\nset ylabel 'deposit thickness, in'\n"
    << "set xrange [0:" << line_end << "]\n"
    << "set yrange [0:" << (deepest > 0.0 ? "*" : "0.01") << "]\n"
    << "plot ";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].rows.empty()) continue;
    const std::string style = " lc " + rgb(curve_colour(i)) + " lw 1.5";
    const std::string marker = " pt " + std::to_string(curve_point_type(i)) + " ps 1.2";
    std::ostringstream name;
    name << std::setprecision(6) << steps[i].time_h << " h (step " << i + 1 << ")";
    s << (i ? ", \\\n     " : "") << qdat << " index " << i << " using 1:2 with steps" << style
      << " notitle, \\\n     " << qdat << " index " << i << " using 3:2 every ::0::"
      << steps[i].rows.size() - 1 << " with points" << style << marker << " notitle, \\\n     "
      << "NaN with linespoints" << style << marker << " title '" << name.str() << "'";
  }
  s << "\n";
  if (std::string why = write_new_file(out_fd, "wax.gp", s.str()); !why.empty()) return why;
  return run_gnuplot("wax.gp");
}

void sum_init_failed(std::string& summary, const std::string& model, int32_t status) {
  summary += "wax: the " + model + " model could not be initialised (status " +
             std::to_string(status) + "), no steps run\n";
}

}  // namespace

int32_t run_wax_steps(const CaseData& c, pipe_c_data_type& d,
                      const std::function<int32_t(FLUID_STREAM&)>& march,
                      int out_fd, std::string& summary) {
  const WaxData& w = *c.wax;
  PIPE_SECTOR* sector = d.kept_sector;
  if (!sector) {
    summary += "wax: no sector was built, no steps run\n";
    return 1;
  }
  // The model's own files go to the output directory, the working
  // directory, as every output does.
  const WaxRecords wax(w, *sector, kEngineCaseDirectory);
  PIPE_WAX_DEPOSITION_DATA* data = wax.data;
  PIPE_WAX_DEPOSITION_RESULTS* results = wax.results;

  int32_t status = 0;
  if (w.model == "SHELL") PIPE_WAX_SHELL_INITIALIZE(data, results, &status);
  if (w.model == "KAZS") PIPE_WAX_KAZS_INITIALIZE(data, nullptr, &status);
  if (w.model == "KAZM") PIPE_WAX_KAZM_INITIALIZE(data, nullptr, &status);
  if (status != 0) sum_init_failed(summary, w.model, status);

  std::ostringstream csv;
  csv << "step,time_h,segment,position_ft,thickness_in,flow_diameter_in,deposit_volume_ft3,"
         "growth_rate_in_h,roughness_in\n"
      << std::setprecision(10);
  std::vector<StepCurve> curves;
  double line_end = 0.0;
  std::ostringstream sum;
  sum << std::setprecision(8);
  int done = 0;
  for (int step = 1; status == 0 && step <= w.steps; ++step) {
    FLUID_STREAM outlet;
    std::memset(&outlet, 0, sizeof outlet);
    status = march(outlet);
    if (status > 0) {
      sum << "wax step " << step << ": engine error (status " << status << ")\n";
      break;
    }
    StepCurve& curve = curves.emplace_back();
    curve.time_h = step * w.time_step_h;
    // The line ends where the march's measured length ends.
    if (sector->kept_sector_results)
      line_end = std::max(line_end, sector->kept_sector_results->measured_length);
    // The deposit at the step's end is the grid's; the record's running
    // totals still hold the deposit the step started from.
    double thickest = 0.0, volume = 0.0;
    for (int32_t k = 0; k < results->grid_count; ++k) {
      thickest = std::max(thickest, results->thickness[k]);
      volume += results->deposit_volume[k];
      csv << step << ',' << step * w.time_step_h << ',' << k + 1 << ','
          << results->grid_position[k] << ',' << results->thickness[k] << ','
          << results->inner_diameter[k] << ',' << results->deposit_volume[k] << ','
          << results->deposition_rate[k] << ',' << results->roughness[k] << '\n';
      curve.rows.emplace_back(results->grid_position[k], results->thickness[k]);
      line_end = std::max(line_end, results->grid_position[k]);
    }
    sum << "wax step " << step << " (" << step * w.time_step_h << " h): outlet pressure "
        << outlet.pressure << " psia; deposit at the step's end: largest thickness " << thickest
        << " in, volume " << volume << " ft3\n";
    ++done;
    status = status < 0 ? 0 : status;
    wax_next_step(*results, *data);
  }
  if (std::string why = write_new_file(out_fd, "wax.csv", csv.str()); !why.empty())
    sum << "wax.csv not written (" << why << ")\n";
  if (done > 0) {
    const std::string why = plot_steps(out_fd, curves, line_end);
    sum << (why.empty() ? "plot: wax.png\n" : "wax plot not drawn (" + why + ")\n");
  }
  summary += sum.str();
  return status;
}

}  // namespace piperun
