// Cost of whole calculations of the bundled example cases, run as a host
// runs them (the case file read by pipe-run's reader, the C records, one
// pipe_sector_c call per calculation), without the host's files and
// pictures:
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
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/case_file.h"
#include "platform/nesfield/nesfield.h"
#include "platform/nesfield/testing.h"
#include "platform/zwkq/zwkq.h"

namespace {

namespace fs = std::filesystem;
using piperun::CaseData;

int64_t g_segments = 0;
extern "C" void count_result(FLUID_STREAM*, pipe_results_type*) { ++g_segments; }

void put_text(char* dst, std::size_t n, const std::string& src) {
  std::memset(dst, ' ', n);
  std::memcpy(dst, src.data(), std::min(n, src.size()));
}

CaseData bundled(const char* name) {
  return piperun::read_case(std::string(PIPE_BENCH_SOURCE_DIR) + "/examples/" + name + ".json");
}

// The records of one case and its calculation, as pipe-run builds them.
struct CaseRun {
  CaseData c;
  pipe_c_data_type d{};
  pipe_detailed_heat_transfer_data_type heat{};
  std::vector<PIPE_DHTD_COAT> coats;
  std::vector<double> arg3, arg4, ambient;
  FLUID_STREAM inlet_given{}, inlet{}, outlet{};
  int32_t map_counter = 1;
  fs::path dir;

  explicit CaseRun(CaseData data) : c(std::move(data)) {
    char tmpl[] = "/tmp/pipe-bench-XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
    nsfd_fluid_desc f;
    nsfd_fluid_desc_init(&f, c.fluid.model.c_str());
    f.gas_sg = c.fluid.gas_sg;
    f.gor = c.fluid.gor;
    f.water_cut = c.fluid.water_cut;
    f.api = c.fluid.api;
    f.water_sg = c.fluid.water_sg;
    int32_t fluid = 0;
    nsfd_register_fluid(&f, &fluid);
    NSFD_RESET_STREAM(&inlet_given);
    inlet_given.rate = inlet_given.spec_rate = c.rate;
    put_text(inlet_given.rate_type, 4, c.rate_type);
    put_text(inlet_given.spec_rate_type, 4, c.rate_type);
    inlet_given.fluid_id = inlet_given.spec_fluid_id = fluid;
    put_text(inlet_given.fluid_model, 8, c.fluid.model);
    put_text(inlet_given.spec_fluid_model, 8, c.fluid.model);
    inlet_given.pressure = c.inlet_pressure;
    inlet_given.temperature = inlet_given.spec_temperature = c.inlet_temperature;
    inlet_given.enthalpy = inlet_given.spec_enthalpy = PIPE_UNSET_REAL;

    d.magic[0] = PIPE_RECORD_MAGIC_1;
    d.magic[1] = PIPE_RECORD_MAGIC_2;
    std::memcpy(d.end_mark, PIPE_END_MARK, 8);
    int32_t st = 0;
    PIPE_C_DATA_CHECK(&d, 1, &st);
    d.tubing_inner_diameter = c.inner_diameter;
    d.wall_thickness = c.wall_thickness;
    d.roughness = c.roughness;
    d.given_u = c.heat.u;
    d.tubing_outer_diameter = c.outer_diameter;
    d.casing_inner_diameter = c.flow_type == 1 ? PIPE_UNSET_REAL : c.casing_inner_diameter;
    d.flow_type = c.flow_type;
    d.minimum_segments = c.minimum_segments;
    d.maximum_segment_length = c.maximum_segment_length;
    put_text(d.vertical_name, 12, c.vertical);
    put_text(d.horizontal_name, 12, c.horizontal);
    d.threshold_angle = c.threshold_angle;
    d.vertical_holdup_tuning = c.vertical_holdup_tuning;
    d.vertical_friction_tuning = c.vertical_friction_tuning;
    d.horizontal_holdup_tuning = c.horizontal_holdup_tuning;
    d.horizontal_friction_tuning = c.horizontal_friction_tuning;
    d.enthalpy_option = c.enthalpy_option;
    d.ambient_profile = c.ambient_profile ? PIPE_TRUE : PIPE_FALSE;
    d.geometry_mode = c.geometry_mode;
    d.node_count = static_cast<int32_t>(c.nodes.size());
    d.direction = c.direction;
    d.outlet_pressure = c.outlet_pressure ? *c.outlet_pressure : 0.0;
    d.state = PIPE_TRUE;
    for (const piperun::Node& n : c.nodes) {
      arg3.push_back(n.b);
      arg4.push_back(n.a);
      ambient.push_back(n.ambient);
    }
    if (c.heat.detailed) {
      heat.magic[0] = PIPE_RECORD_MAGIC_1;
      heat.magic[1] = PIPE_RECORD_MAGIC_2;
      std::memcpy(heat.end_mark, PIPE_END_MARK, 8);
      pipe_detailed_heat_transfer_data_check(&heat, 1, &st);
      heat.wall_conductivity = c.heat.wall_conductivity;
      heat.earth_conductivity = c.heat.earth_conductivity;
      heat.burial_depth = c.heat.burial_depth;
      heat.ambient_velocity = c.heat.ambient_velocity;
      heat.ambient_medium = c.heat.ambient_medium;
      for (const piperun::Coat& k : c.heat.coats) {
        PIPE_DHTD_COAT coat;
        std::memset(&coat, 0, sizeof coat);
        put_text(coat.name, sizeof coat.name, k.name);
        coat.thickness = k.thickness;
        coat.conductivity = k.conductivity;
        coat.film_coefficient = k.film_coefficient;
        coat.reference_diameter = k.reference_diameter;
        coat.annulus_parameter = k.annulus_parameter.value_or(1000.0);
        coats.push_back(coat);
      }
      heat.coats_in_use = static_cast<int32_t>(coats.size());
    }
    if (c.maps[0]) {
      // The map file goes to this run's own directory.
      const std::string& key = c.maps[0]->method;
      const std::string& title = c.maps[0]->title;
      const std::string where = dir.string(), base = "maps";
      const int32_t number = 1;
      pipe_sector_c_maps(key.data(), title.data(), "", "", nullptr, where.data(), base.data(),
                         &number, &map_counter, &st, static_cast<int64_t>(key.size()),
                         static_cast<int64_t>(title.size()), 0, 0,
                         static_cast<int64_t>(where.size()), static_cast<int64_t>(base.size()));
    }
  }
  ~CaseRun() {
    int32_t st = 0;
    pipe_c_data_cleanup(&d, &st);
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }

  int32_t march() {
    int32_t st = 0;
    inlet = inlet_given;
    g_segments = 0;
    pipe_sector_c(&d, &inlet, arg3.data(), arg4.data(), ambient.data(), nullptr, nullptr,
                  c.heat.detailed ? &heat : nullptr, coats.empty() ? nullptr : coats.data(),
                  reinterpret_cast<pipe_host_routine>(&count_result), nullptr, &outlet, &st);
    return st;
  }
};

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
  const double segments = static_cast<double>(g_segments > 0 ? g_segments : 1);
  for (auto _ : state) {
    int32_t st = run();
    benchmark::DoNotOptimize(st);
  }
  state.counters["segments"] = static_cast<double>(g_segments);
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
