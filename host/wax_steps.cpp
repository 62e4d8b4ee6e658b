// pipe-run's time-step loop of wax deposition: the records, the model's
// initialisation, the steps, and their CSV and plots.
#include "host/wax_steps.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>

#include "host/output_files.h"
#include "host/plot.h"

namespace piperun {

namespace {

void assign(char* dst, std::size_t n, const std::string& src) {
  std::memset(dst, ' ', n);
  std::memcpy(dst, src.data(), std::min(n, src.size()));
}

// The thickness along the line after each step, one curve per step, by
// gnuplot (no shell). data holds one block per step. gnuplot works in the
// output directory, as pipe-run does, and is given the files by name.
std::string plot_steps(int out_fd, const std::string& data, int steps) {
  if (std::string why = write_new_file(out_fd, "wax.dat", data); !why.empty()) return why;
  std::ostringstream s;
  s << "set terminal png size 900,500\nset output 'wax.png'\n"
    << "set title 'wax deposit thickness after each time step'\nset grid\n"
    << "set key top right\nset xlabel 'distance, ft'\nset ylabel 'deposit thickness, in'\n"
    << "plot for [i=0:" << steps - 1 << "] 'wax.dat'"
    << " index i using 1:2 with steps title sprintf('after step %d', i + 1)\n";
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
  PIPE_WAX_DEPOSITION_DATA* data = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS* results = nullptr;
  int32_t st = 0;
  PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(&data, &st);
  PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(&results, &st);
  assign(data->model_keyword, sizeof data->model_keyword, w.model);
  data->time_step = w.time_step_h;
  data->model_time_step = w.time_step_h * 3600.0;
  data->wax_density = w.wax_density;
  data->roughness_option = w.roughness_option;
  // The BP model's deposit roughness and conductivity factors: a smooth
  // deposit conducting as the liquid does.
  data->model_parameters_3808[2] = 0.0;
  data->model_parameters_3808[3] = 1.0;
  assign(data->model_data_file, sizeof data->model_data_file, w.data_file);
  for (std::size_t i = 0; i < w.shell_table.size(); ++i) {
    data->model_tables[60 + i] = w.shell_table[i].first;
    data->model_tables[90 + i] = w.shell_table[i].second;
  }
  data->table_count[1] = static_cast<int32_t>(w.shell_table.size());
  // No deposit before the first step.
  data->profile_position[0] = 0.0;
  data->profile_thickness[0] = 0.0;
  data->profile_roughness[0] = -1.0;
  data->profile_position[1] = 1e30;
  results->total_volume = results->total_volume_rate = 0.0;
  results->minimum_diameter = 1e31;
  results->maximum_thickness = 0.0;
  // The model's own files go to the output directory, the working
  // directory, as every output does.
  assign(sector->further.case_directory, sizeof sector->further.case_directory,
         kEngineCaseDirectory);
  sector->wax_data = data;
  sector->wax_results = results;

  int32_t status = 0;
  if (w.model == "SHELL") PIPE_WAX_SHELL_INITIALIZE(data, results, &status);
  if (w.model == "KAZS") PIPE_WAX_KAZS_INITIALIZE(data, nullptr, &status);
  if (w.model == "KAZM") PIPE_WAX_KAZM_INITIALIZE(data, nullptr, &status);
  if (status != 0) sum_init_failed(summary, w.model, status);

  std::ostringstream csv, dat;
  csv << "step,time_h,segment,position_ft,thickness_in,flow_diameter_in,deposit_volume_ft3,"
         "growth_rate_in_h,roughness_in\n"
      << std::setprecision(10);
  dat << std::setprecision(10);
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
    dat << "# step " << step << ": position_ft thickness_in\n";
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
      dat << results->grid_position[k] << ' ' << results->thickness[k] << '\n';
    }
    dat << "\n\n";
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
    const std::string why = plot_steps(out_fd, dat.str(), done);
    sum << (why.empty() ? "plot: wax.png\n" : "wax plot not drawn (" + why + ")\n");
  }
  summary += sum.str();
  sector->wax_data = nullptr;
  sector->wax_results = nullptr;
  PIPE_WAX_DEPOSITION_DATA_DESTROY(&data, &st);
  PIPE_WAX_DEPOSITION_RESULTS_DESTROY(&results, &st);
  return status;
}

}  // namespace piperun
