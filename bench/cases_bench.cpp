// Cost of whole calculations of the bundled example cases, run as a host
// runs them (case_run_support.h):
//   OilWell81        the oil well as shipped, cut into 20 segments per
//                    section (80 segments, 81 points)
//   OilWellBackward  the same well marched backward from its wellhead
//                    (enthalpy option 0 and an outlet pressure of 659 psia)
//   GasWellSearch    the gas well as shipped: the inlet-pressure search that
//                    meets its outlet pressure
//   FlowlineMapTrace the flowline as shipped, with its flow-regime map
//   WaxTimeStep      one time step of the waxy flowline from a clean pipe
// Each prints the stream manager's full flashes and state steps per
// reported segment of one calculation besides its time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/nesfield/testing.h"
#include "platform/zwkq/zwkq.h"
#include "tests/components/pipe/case_run_support.h"

namespace {

namespace fs = std::filesystem;
using case_run::CaseData;
using case_run::CaseRun;
using case_run::put_text;

CaseData bundled(const char* name) { return case_run::bundled(PIPE_BENCH_SOURCE_DIR, name); }

// The counts of one calculation, then its time over the benchmark's runs.
template <typename Run>
void measure(benchmark::State& state, Run&& run) {
  nesfield_testing_reset_flash_counts();
  if (run() > 0) {
    state.SkipWithError("the calculation did not complete");
    return;
  }
  int64_t steps = 0, flashes = 0;
  nesfield_testing_flash_counts(&steps, &flashes);
  const int64_t n = static_cast<int64_t>(case_run::results().size());
  const double segments = static_cast<double>(n > 0 ? n : 1);
  for (auto _ : state) {
    int32_t st = run();
    benchmark::DoNotOptimize(st);
  }
  state.counters["segments"] = static_cast<double>(n);
  state.counters["flashes_per_seg"] = static_cast<double>(flashes) / segments;
  state.counters["steps_per_seg"] = static_cast<double>(steps) / segments;
}

void BM_OilWell81(benchmark::State& state) {
  CaseData c = bundled("oil_well");
  c.minimum_segments = 20;
  CaseRun r(std::move(c));
  measure(state, [&] { return r.march(); });
  state.counters["outlet_psia"] = r.outlet.pressure;
}
BENCHMARK(BM_OilWell81)->Unit(benchmark::kMillisecond);

void BM_OilWellBackward(benchmark::State& state) {
  CaseData c = bundled("oil_well");
  c.minimum_segments = 20;
  c.enthalpy_option = 0;
  c.outlet_pressure = 659.0;
  CaseRun r(std::move(c));
  measure(state, [&] { return r.march(); });
  state.counters["inlet_psia"] = r.inlet.pressure;
}
BENCHMARK(BM_OilWellBackward)->Unit(benchmark::kMillisecond);

void BM_GasWellSearch(benchmark::State& state) {
  CaseRun r(bundled("gas_well"));
  measure(state, [&] { return r.march(); });
  state.counters["inlet_psia"] = r.inlet.pressure;
}
BENCHMARK(BM_GasWellSearch)->Unit(benchmark::kMillisecond);

void BM_FlowlineMapTrace(benchmark::State& state) {
  CaseRun r(bundled("flowline"));
  measure(state, [&] { return r.march(); });
  state.counters["outlet_psia"] = r.outlet.pressure;
}
BENCHMARK(BM_FlowlineMapTrace)->Unit(benchmark::kMillisecond);

// The step marches the sector of the clean-pipe calculation with the wax
// records attached and no deposit at its start, as pipe-run's first step.
void BM_WaxTimeStep(benchmark::State& state) {
  // The wax model's plug-in from the build's lib/plugins beside bin/, as
  // pipe-run finds it.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !std::getenv("ZWKQ_PLUGIN_DIR"))
    zwkq_set_plugin_dir((exe.parent_path().parent_path() / "lib" / "plugins").c_str());
  CaseRun r(bundled("waxy_flowline"));
  if (r.march() > 0 || !r.d.kept_sector) {
    state.SkipWithError("the clean-pipe calculation did not complete");
    return;
  }
  r.d.state = PIPE_FALSE;
  PIPE_WAX_DEPOSITION_DATA* data = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS* results = nullptr;
  int32_t st = 0;
  PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(&data, &st);
  PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(&results, &st);
  const piperun::WaxData& w = *r.c.wax;
  put_text(data->model_keyword, sizeof data->model_keyword, w.model);
  data->time_step = w.time_step_h;
  data->model_time_step = w.time_step_h * 3600.0;
  data->wax_density = w.wax_density;
  data->roughness_option = w.roughness_option;
  data->model_parameters_3808[2] = 0.0;
  data->model_parameters_3808[3] = 1.0;
  put_text(data->model_data_file, sizeof data->model_data_file, w.data_file);
  PIPE_SECTOR* sector = r.d.kept_sector;
  put_text(sector->further.case_directory, sizeof sector->further.case_directory,
           r.dir.string());
  sector->wax_data = data;
  sector->wax_results = results;
  measure(state, [&] {
    data->profile_position[0] = 0.0;
    data->profile_thickness[0] = 0.0;
    data->profile_roughness[0] = -1.0;
    data->profile_position[1] = 1e30;
    results->total_volume = results->total_volume_rate = 0.0;
    results->minimum_diameter = 1e31;
    results->maximum_thickness = 0.0;
    return r.march();
  });
  state.counters["outlet_psia"] = r.outlet.pressure;
  sector->wax_data = nullptr;
  sector->wax_results = nullptr;
  PIPE_WAX_DEPOSITION_DATA_DESTROY(&data, &st);
  PIPE_WAX_DEPOSITION_RESULTS_DESTROY(&results, &st);
}
BENCHMARK(BM_WaxTimeStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
