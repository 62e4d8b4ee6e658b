// Cost of whole calculations of the bundled example cases, run as pipe-run
// runs them (its case-file reader and record building, host/case_records.h):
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

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/case_records.h"
#include "host/wax_steps.h"
#include "platform/nesfield/testing.h"

namespace {

namespace fs = std::filesystem;
using piperun::CaseData;

std::vector<pipe_results_type> g_results;
extern "C" void keep_result(FLUID_STREAM*, pipe_results_type* r) {
  if (r) g_results.push_back(*r);
}

// One bundled case with its records; its map and wax model files go to a
// directory of its own, removed after the engine's sector is freed.
struct BenchCase {
  struct Dir {
    fs::path path;
    ~Dir() {
      std::error_code ec;
      if (!path.empty()) fs::remove_all(path, ec);
    }
  } dir;
  CaseData c;
  piperun::CaseRecords records;
  FLUID_STREAM inlet{}, outlet{};

  BenchCase(const char* name, void (*edit)(CaseData&) = nullptr)
      : c(piperun::read_case(std::string(PIPE_BENCH_SOURCE_DIR "/examples/") + name + ".json")) {
    char tmpl[] = "/tmp/pipe-bench-XXXXXX";
    if (mkdtemp(tmpl)) dir.path = tmpl;
    if (edit) edit(c);
    piperun::build_case_records(c, dir.path.string(), records);
  }
  int32_t march() {
    g_results.clear();
    return records.march(inlet, outlet, reinterpret_cast<pipe_host_routine>(&keep_result),
                         nullptr);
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
  const int64_t n = static_cast<int64_t>(g_results.size());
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
  BenchCase r("oil_well", [](CaseData& c) { c.minimum_segments = 20; });
  measure(state, [&] { return r.march(); });
  state.counters["outlet_psia"] = r.outlet.pressure;
}
BENCHMARK(BM_OilWell81)->Unit(benchmark::kMillisecond);

void BM_OilWellBackward(benchmark::State& state) {
  BenchCase r("oil_well", [](CaseData& c) {
    c.minimum_segments = 20;
    c.enthalpy_option = 0;
    c.outlet_pressure = 659.0;
  });
  measure(state, [&] { return r.march(); });
  state.counters["inlet_psia"] = r.inlet.pressure;
}
BENCHMARK(BM_OilWellBackward)->Unit(benchmark::kMillisecond);

void BM_GasWellSearch(benchmark::State& state) {
  BenchCase r("gas_well");
  measure(state, [&] { return r.march(); });
  state.counters["inlet_psia"] = r.inlet.pressure;
}
BENCHMARK(BM_GasWellSearch)->Unit(benchmark::kMillisecond);

void BM_FlowlineMapTrace(benchmark::State& state) {
  BenchCase r("flowline");
  measure(state, [&] { return r.march(); });
  state.counters["outlet_psia"] = r.outlet.pressure;
}
BENCHMARK(BM_FlowlineMapTrace)->Unit(benchmark::kMillisecond);

// The step marches the sector of the clean-pipe calculation with the wax
// records attached and no deposit at its start, as pipe-run's first step.
void BM_WaxTimeStep(benchmark::State& state) {
  // The wax model's plug-in from the build's lib/plugins beside bin/, as
  // pipe-run finds it.
  piperun::use_build_plugins();
  BenchCase r("waxy_flowline");
  if (r.march() > 0 || !r.records.data.kept_sector) {
    state.SkipWithError("the clean-pipe calculation did not complete");
    return;
  }
  r.records.data.state = PIPE_FALSE;
  const piperun::WaxRecords wax(*r.c.wax, *r.records.data.kept_sector, r.dir.path.string());
  measure(state, [&] {
    piperun::wax_no_deposit(*wax.results, *wax.data);
    return r.march();
  });
  state.counters["outlet_psia"] = r.outlet.pressure;
}
BENCHMARK(BM_WaxTimeStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
