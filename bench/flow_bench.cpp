// Cost of the flow step of one two-phase segment with a fixed flashed
// stream (Beggs and Brill, each pipeline correlation and each vertical-well
// correlation), of the Taitel-Dukler map alone, and of the Colebrook-White
// friction factor.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "bench/two_phase_segment.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/correlations/taitel_dukler.h"
#include "engines/components/pipe/model/context.h"
#include "engines/zwklib/common/fixed_text.h"

namespace {

using pipe_eng::PIPE_MAIN_CONTEXT;

// The two-phase segment of the flow-step tests, with the Beggs and Brill
// (revised) codes in place of the original ones.
void segment(PIPE_MAIN_CONTEXT& z) {
  pipe_eng::two_phase_segment::two_phase_context(z);
  zwk::ftext::assign(z.corr.loss_code, "BBR");
  zwk::ftext::assign(z.corr.holdup_code, "BBR");
}

// The loss, holdup and map codes of the segment.
void set_codes(PIPE_MAIN_CONTEXT& z, const char* loss, const char* holdup, const char* map) {
  zwk::ftext::assign(z.corr.loss_code, loss);
  zwk::ftext::assign(z.corr.holdup_code, holdup);
  zwk::ftext::assign(z.corr.map_code, map);
}

// Times the flow step of the segment; label names the case where given.
void time_flow(benchmark::State& state, PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s,
               const std::string& label = "") {
  int32_t ierr = 0;
  for (auto _ : state) {
    pipe_eng::FLOW(z, s, ierr);
    benchmark::DoNotOptimize(z.seg.dpfg);
    benchmark::DoNotOptimize(ierr);
  }
  if (!label.empty()) state.SetLabel(label);
  if (ierr != 0) state.SkipWithError("flow step failed");
}

void BM_FlowBeggsBrill(benchmark::State& state) {
  pipe_eng::corr_env_reset();
  PIPE_MAIN_CONTEXT z;
  segment(z);
  const FLUID_STREAM s = pipe_eng::two_phase_segment::two_phase_stream();
  time_flow(state, z, s);
}
BENCHMARK(BM_FlowBeggsBrill);

// The codes of the vertical-well correlation names, in the same segment
// turned upright.
struct VerticalCodes {
  const char *name, *loss, *holdup, *map;
};
constexpr VerticalCodes kVertical[] = {
    {"DR", "DR", "DR", "DR"},          {"ORK", "ORK", "ORK", "ORK"},
    {"HBO", "HBO", "HBO", "ORK"},      {"HBR", "HBR", "HBR", "ORK"},
    {"GRAYM", "GRAYM", "GRAY", "DR"},  {"GRAYO", "GRAYO", "GRAY", "DR"},
    {"GA", "GA", "GA", "GA"}};

void BM_FlowVertical(benchmark::State& state) {
  pipe_eng::corr_env_reset();
  const VerticalCodes& c = kVertical[state.range(0)];
  PIPE_MAIN_CONTEXT z;
  pipe_eng::two_phase_segment::two_phase_context(z, 90.0);
  set_codes(z, c.loss, c.holdup, c.map);
  FLUID_STREAM s = pipe_eng::two_phase_segment::two_phase_stream();
  s.mass_rate = 10.0;
  time_flow(state, z, s, c.name);
}
BENCHMARK(BM_FlowVertical)->DenseRange(0, std::size(kVertical) - 1);

void BM_MoodyTurb(benchmark::State& state) {
  pipe_eng::corr_env_reset();
  double re = 1e5, e = 1e-4, f = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(re);
    MOODY_TURB(&re, &e, &f);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_MoodyTurb);

// One two-phase segment, horizontal, through the flow step with each
// pipeline correlation (loss, holdup and map codes).
struct PipelineCodes {
  const char *loss, *holdup, *map;
};
constexpr PipelineCodes kPipeline[] = {
    {"DKAGAF", "DKAGA", "TD"},  {"DKAGAF", "EATON", "TD"},    {"MB", "MB", "MB"},
    {"OLIEMANS", "BRIMIN", "TD"}, {"OLIEMANS", "BRIMIN2", "MGA"}, {"DKAGAF", "SHIPPEN", "MGA"},
    {"ZWK1", "ZWK1", "TD"},     {"ZWK2", "ZWK2", "TD"}};

void BM_FlowPipeline(benchmark::State& state) {
  pipe_eng::corr_env_reset();
  pipe_eng::fxy_root_state_reset();
  const PipelineCodes& c = kPipeline[state.range(0)];
  PIPE_MAIN_CONTEXT z;
  pipe_eng::two_phase_segment::two_phase_context(z, 0.0);
  set_codes(z, c.loss, c.holdup, c.map);
  const FLUID_STREAM s = pipe_eng::two_phase_segment::two_phase_stream();
  time_flow(state, z, s, std::string(c.loss) + "/" + c.holdup + "/" + c.map);
}
BENCHMARK(BM_FlowPipeline)->DenseRange(0, std::size(kPipeline) - 1);

// The Taitel-Dukler map alone, as the map drawing calls it per grid point:
// from a fresh root, and from the root kept by the previous call.
void BM_TaiDuk(benchmark::State& state) {
  pipe_eng::corr_env_reset();
  pipe_eng::fxy_root_state_reset();
  const bool kept = state.range(0) != 0;
  PIPE_MAIN_CONTEXT z;
  char text[30];
  int32_t n = 0;
  for (auto _ : state) {
    if (!kept) pipe_eng::fxy_root_state_reset();
    pipe_eng::TAIDUK(z, 0.5, 0.0018, 0.0, 5.0, 50.0, 3.0, 1.0, 0.015, 2.0, text, n);
    benchmark::DoNotOptimize(n);
  }
  state.SetLabel(kept ? "kept root" : "fresh root");
}
BENCHMARK(BM_TaiDuk)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
