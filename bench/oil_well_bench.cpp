// Cost of one whole sector calculation: a vertical 8000 ft oil well of
// 2.441 in tubing with a black-oil fluid (35 API, GOR 600 scf/stb, 30 %
// water), Beggs and Brill, an energy balance with U = 2 Btu/(h ft2 F) and
// an ambient profile from 200 F at the bottom to 80 F at the top, marched
// from 3000 psia and 200 F at 1500 stb/d.
#include <benchmark/benchmark.h>

#include "bench/sector_setup.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/sector_driver.h"
#include "platform/nesfield/nesfield.h"

namespace {

struct OilWell {
  PIPE_SECTOR* sector = nullptr;
  FLUID_STREAM inlet{};
  FLUID_STREAM outlet{};
  int32_t fluid = 0;

  OilWell() {
    nsfd_fluid_desc f;
    nsfd_fluid_desc_init(&f, "BLACKOIL");
    f.api = 35.0;
    f.gas_sg = 0.70;
    f.gor = 600.0;
    f.water_cut = 30.0;
    f.water_sg = 1.05;
    nsfd_register_fluid(&f, &fluid);
    int32_t st = 0;
    const pipe_logical yes = PIPE_TRUE;
    pipe_eng::PIPE_SECTOR_CONSTRUCT_I(sector, st, &yes);
    sector_setup::set_tubing(sector->point, 2.0);
    sector_setup::set_methods(sector->methods, "BBR", 500.0, 1);
    sector->methods.ambient_profile = PIPE_TRUE;
    sector_setup::set_nodes(*sector, {0.0, 0.0, 0.0, 0.0, 0.0},
                            {0.0, 2000.0, 4000.0, 6000.0, 8000.0},
                            {200.0, 170.0, 140.0, 110.0, 80.0});
  }
  ~OilWell() {
    int32_t st = 0;
    pipe_eng::PIPE_SECTOR_DESTROY(sector, st);
  }
  int32_t run() {
    sector_setup::set_inlet(inlet, fluid, "BLACKOIL", 1500.0, "LIQ", 3000.0, 200.0);
    NSFD_RESET_STREAM(&outlet);
    int32_t status = 77;
    pipe_eng::PIPE_SECTOR_A(*sector, inlet, 1, status, outlet);
    return status;
  }
};

void BM_OilWellSector(benchmark::State& state) {
  OilWell well;
  if (well.run() != 0) {
    state.SkipWithError("the oil-well sector did not complete");
    return;
  }
  for (auto _ : state) {
    int32_t status = well.run();
    double p = well.outlet.pressure;
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(p);
  }
  state.counters["outlet_psia"] = well.outlet.pressure;
  state.counters["outlet_degF"] = well.outlet.temperature;
}
BENCHMARK(BM_OilWellSector)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
