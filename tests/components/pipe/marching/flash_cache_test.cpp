// The flash-result cache: which flashes it answers, that an answer is the
// stream manager's own to the bit, what it never answers, and that whole
// calculations of the bundled examples come out byte for byte the same with
// the cache and without it.
#include "engines/components/pipe/model/flash_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engines/components/pipe/maps/maps.h"
#include "engines/components/pipe/model/c_entry.h"
#include "engines/components/pipe/model/setup_state.h"
#include "platform/nesfield/nesfield.h"
#include "platform/nesfield/testing.h"
#include "tests/components/pipe/case_run_support.h"

namespace {

using pipe_eng::flash_cache_state;
using pipe_eng::flash_flowing;

constexpr double kUnset = -1e31;

int32_t register_oil(double gor) {
  nsfd_fluid_desc f;
  nsfd_fluid_desc_init(&f, "BLACKOIL");
  f.api = 35.0;
  f.gas_sg = 0.70;
  f.gor = gor;
  f.water_cut = 30.0;
  f.water_sg = 1.05;
  int32_t id = 0;
  nsfd_register_fluid(&f, &id);
  return id;
}

bool same_record(const FLUID_STREAM& a, const FLUID_STREAM& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

int64_t full_flashes() {
  int64_t n = 0;
  nesfield_testing_flash_counts(nullptr, &n);
  return n;
}

class FlashCache : public ::testing::Test {
 protected:
  void SetUp() override {
    nesfield_testing_reset();
    pipe_eng::flash_cache_state_reset();
    fluid = register_oil(600.0);
  }
  void TearDown() override {
    pipe_eng::flash_cache_state_reset();
    nesfield_testing_reset();
  }
  // The march's stream: the fluid at 1500 stb/d, asked at (p, t, h).
  FLUID_STREAM ask(double p, double t, double h) const {
    FLUID_STREAM s;
    NSFD_RESET_STREAM(&s);
    s.fluid_id = fluid;
    std::memcpy(s.fluid_model, "BLACKOIL", 8);
    std::memcpy(s.rate_type, "LIQ ", 4);
    s.rate = 1500.0;
    s.pressure = p;
    s.temperature = t;
    s.enthalpy = h;
    return s;
  }
  // A kept result: the flash at (p, h), as the energy balance asks it.
  FLUID_STREAM kept_at_enthalpy(double p, double h) {
    FLUID_STREAM s = ask(p, kUnset, h);
    int32_t st = 9;
    flash_flowing(s, st, false);
    EXPECT_EQ(st, 0);
    return s;
  }
  int32_t fluid = 0;
};

// The energy balance finds the temperature at an enthalpy, then the segment
// flashes at that temperature: the second flash is answered, with what the
// stream manager itself gives (its own enthalpy at that temperature, not the
// one the first flash was asked at), and only a state step is asked for.
TEST_F(FlashCache, AnswersTheTemperatureFlashAtTheEndOfAnEnthalpyFlash) {
  const FLUID_STREAM first = kept_at_enthalpy(2723.428257, 94.78109307055);
  ASSERT_EQ(flash_cache_state().flashes, 1);
  FLUID_STREAM cached = first, direct = first;
  for (FLUID_STREAM* s : {&cached, &direct}) {
    s->temperature = first.ptmbt;
    s->enthalpy = kUnset;
  }
  int32_t st = 9;
  flash_flowing(cached, st, false);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(flash_cache_state().hits, 1);
  EXPECT_EQ(full_flashes(), 1);
  NSFD_STREAM_FLOWING(&direct, &st);
  EXPECT_TRUE(same_record(cached, direct));
  EXPECT_EQ(cached.enthalpy, direct.enthalpy);
}

// The flash right after the state step (the march's own flash of a state):
// at an enthalpy and at a temperature, answered as the stream manager
// answers it.
TEST_F(FlashCache, AnswersTheFlashOfAResolvedState) {
  const FLUID_STREAM first = kept_at_enthalpy(2688.915362, 94.56878815292);
  const double states[2][2] = {{kUnset, first.ptenth}, {first.ptmbt, kUnset}};
  int64_t hits = 0;
  for (const auto& th : states) {
    FLUID_STREAM cached = first, direct = first;
    int32_t st = 9;
    for (FLUID_STREAM* s : {&cached, &direct}) {
      s->temperature = th[0];
      s->enthalpy = th[1];
      NSFD_STREAM_ST(s, &st);
      ASSERT_EQ(st, 0);
    }
    flash_flowing(cached, st, true);
    EXPECT_EQ(flash_cache_state().hits, ++hits);
    NSFD_STREAM_FLOWING(&direct, &st);
    EXPECT_TRUE(same_record(cached, direct)) << th[0] << " " << th[1];
  }
}

// Every input of the flash is part of the key: a result is never given for
// another fluid, rate, rate type, model text, or a pressure or temperature
// one bit away.
TEST_F(FlashCache, AnswersNothingElse) {
  const int32_t other = register_oil(800.0);
  struct Case {
    const char* what;
    void (*change)(FLUID_STREAM&, int32_t other);
  };
  const Case cases[] = {
      {"fluid", [](FLUID_STREAM& s, int32_t o) { s.fluid_id = o; }},
      {"rate", [](FLUID_STREAM& s, int32_t) { s.rate = std::nextafter(s.rate, 2e3); }},
      {"rate type",
       [](FLUID_STREAM& s, int32_t) {
         std::memcpy(s.rate_type, "MASS", 4);
         s.rate = s.mass_rate;
       }},
      {"model text", [](FLUID_STREAM& s, int32_t) { std::memset(s.fluid_model, ' ', 8); }},
      {"pressure", [](FLUID_STREAM& s, int32_t) { s.pressure = std::nextafter(s.pressure, 0.0); }},
      {"temperature",
       [](FLUID_STREAM& s, int32_t) { s.temperature = std::nextafter(s.temperature, 0.0); }},
  };
  for (const Case& c : cases) {
    pipe_eng::flash_cache_clear();
    const FLUID_STREAM first = kept_at_enthalpy(2000.0, 90.0);
    FLUID_STREAM s = first;
    s.temperature = first.ptmbt;
    s.enthalpy = kUnset;
    c.change(s, other);
    const int64_t hits = flash_cache_state().hits;
    int32_t st = 9;
    flash_flowing(s, st, false);
    EXPECT_EQ(st, 0) << c.what;
    EXPECT_EQ(flash_cache_state().hits, hits) << c.what;
  }
  // The unchanged ask is answered.
  pipe_eng::flash_cache_clear();
  const FLUID_STREAM first = kept_at_enthalpy(2000.0, 90.0);
  FLUID_STREAM s = first;
  s.temperature = first.ptmbt;
  s.enthalpy = kUnset;
  int32_t st = 9;
  flash_flowing(s, st, false);
  EXPECT_EQ(flash_cache_state().hits, 1);
}

// A result with a warning (here a pressure below the correlations' data
// range), a cache switched off and a cleared cache answer nothing.
TEST_F(FlashCache, KeepsNoWarningAndObeysItsSwitch) {
  FLUID_STREAM low = ask(10.0, 150.0, kUnset);
  int32_t st = 9;
  flash_flowing(low, st, false);
  ASSERT_EQ(st, 0);
  ASSERT_NE(low.flash_warning_code, 0);
  flash_flowing(low, st, false);
  EXPECT_EQ(flash_cache_state().hits, 0);

  const FLUID_STREAM first = kept_at_enthalpy(1500.0, 80.0);
  FLUID_STREAM s = first;
  s.temperature = first.ptmbt;
  s.enthalpy = kUnset;
  flash_cache_state().enabled = false;
  FLUID_STREAM off = s;
  flash_flowing(off, st, false);
  EXPECT_EQ(flash_cache_state().hits, 0);
  flash_cache_state().enabled = true;
  pipe_eng::flash_cache_clear();
  FLUID_STREAM cleared = s;
  flash_flowing(cleared, st, false);
  EXPECT_EQ(flash_cache_state().hits, 0);
  EXPECT_TRUE(same_record(off, cleared));
}

// One calculation of a bundled case from a fresh engine and stream manager.
struct Outcome {
  int32_t status = 0;
  std::vector<pipe_results_type> results;
  FLUID_STREAM inlet{}, outlet{};
  int64_t hits = 0, flashes = 0;
};
Outcome run_case(const char* name, bool cache) {
  nesfield_testing_reset();
  pipe_eng::c_entry_state_reset();
  pipe_eng::pipe_setup_state_reset();
  pipe_eng::map_state_reset();
  pipe_eng::flash_cache_state_reset();
  flash_cache_state().enabled = cache;
  Outcome o;
  {
    case_run::CaseRun r(case_run::bundled(PIPE_TEST_SOURCE_DIR, name));
    o.status = r.march();
    o.results = case_run::results();
    o.inlet = r.inlet;
    o.outlet = r.outlet;
  }
  o.hits = flash_cache_state().hits;
  o.flashes = flash_cache_state().flashes;
  pipe_eng::pipe_setup_state_reset();
  pipe_eng::flash_cache_state_reset();
  return o;
}

TEST(FlashCacheExamples, EveryBundledCaseComesOutTheSameWithoutTheCache) {
  const char* cases[] = {"oil_well",     "gas_well",     "gas_well_cullender_smith",
                         "flowline",     "horizontal_oil_well", "waxy_flowline",
                         "waxy_hot_line"};
  int64_t hits = 0;
  for (const char* name : cases) {
    const Outcome with = run_case(name, true);
    const Outcome without = run_case(name, false);
    EXPECT_EQ(without.hits, 0) << name;
    EXPECT_LE(with.status, 0) << name;
    EXPECT_EQ(with.status, without.status) << name;
    ASSERT_EQ(with.results.size(), without.results.size()) << name;
    // The Cullender-Smith case reports no rows (and memcmp takes no null).
    if (!with.results.empty()) {
      EXPECT_EQ(std::memcmp(with.results.data(), without.results.data(),
                            with.results.size() * sizeof(pipe_results_type)),
                0)
          << name;
    }
    EXPECT_TRUE(same_record(with.outlet, without.outlet)) << name;
    EXPECT_TRUE(same_record(with.inlet, without.inlet)) << name;
    // Every answer is a flash the stream manager was not asked for.
    EXPECT_EQ(with.hits + with.flashes, without.flashes) << name;
    hits += with.hits;
  }
  EXPECT_GT(run_case("oil_well", true).hits, 0);
  EXPECT_FALSE(run_case("flowline", true).results.empty());
  EXPECT_GT(hits, 0);
}

}  // namespace
