// The sector's results array carries each segment's own flow-assurance
// values: element by element the same as the record the result callback
// saw for that segment.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "engines/components/pipe/flowassurance/flow_assurance.h"
#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using namespace pipe_eng;

struct Seen {
  double erosional_velocity, slug_length, plugin_code;
  int32_t section, segment;
};
std::vector<Seen> g_seen;

extern "C" void seen_segment(int32_t*, PIPE_SECTION*, FLUID_STREAM*, PIPE_SEGMENT_RESULTS* r,
                             const char*, int64_t) {
  if (r)
    g_seen.push_back({r->erosional_velocity, r->slug.mean_slug_length, r->slug_plugin[8],
                      r->section_number, r->segment_number});
}

class ResultsArray : public march_test::SectorMarch {
 protected:
  void SetUp() override {
    SectorMarch::SetUp();
    flow_assurance_state_reset();
    g_seen.clear();
    pipe_setup_state().callbacks[PIPE_SLOT_POUT1_CALLBACK] =
        reinterpret_cast<pipe_host_routine>(&seen_segment);
  }
  void TearDown() override {
    // The results array is the caller's to release.
    if (array_allocated(sector->results)) {
      ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
      int32_t st = 0;
      for (int64_t i = 0; i < array_count(sector->results); ++i)
        PIPE_SEGMENT_RESULTS_DESTROY(a(a.lower() + i), st);
      array_free(sector->results);
    }
    flow_assurance_state_reset();
    SectorMarch::TearDown();
  }
};

// A gas-liquid flowline over a hill: the mixture density, and so the API
// erosional velocity, changes from segment to segment.
TEST_F(ResultsArray, ElementsMatchTheCallbackRows) {
  int32_t st = 0;
  PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(sector->results, st);
  ASSERT_EQ(st, 0);
  zwk::ftext::assign(sector->methods.slug_size_corr, "NORRISO");
  const int32_t fluid = march_test::const_gas_with_liquid(500.0);
  nodes({0.0, 2000.0, 4000.0}, {0.0, 100.0, 0.0}, 80.0);
  sector->methods.maximum_segment_length = 500.0;
  feed(fluid, 5.0, 800.0, 80.0);
  ASSERT_EQ(run(), 0);
  ASSERT_GT(g_seen.size(), 4u);
  // A section marched again with more segments repeats its rows: the last
  // row of each segment is the one the array keeps.
  std::map<std::pair<int32_t, int32_t>, Seen> last_row;
  for (const Seen& x : g_seen) last_row[{x.section, x.segment}] = x;
  ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
  ASSERT_EQ(array_count(sector->results), static_cast<int64_t>(last_row.size()));
  bool varies = false;
  double first = 0.0;
  for (int64_t i = 0; i < array_count(sector->results); ++i) {
    const PIPE_SEGMENT_RESULTS* r = a(a.lower() + i);
    ASSERT_NE(r, nullptr);
    const auto it = last_row.find({r->section_number, r->segment_number});
    ASSERT_NE(it, last_row.end()) << i;
    EXPECT_EQ(r->erosional_velocity, it->second.erosional_velocity) << i;
    EXPECT_EQ(r->slug.mean_slug_length, it->second.slug_length) << i;
    EXPECT_EQ(r->slug_plugin[8], it->second.plugin_code) << i;
    EXPECT_LT(r->erosional_velocity, 1e20) << i;
    if (i == 0) first = r->erosional_velocity;
    if (r->erosional_velocity != first) varies = true;
  }
  EXPECT_TRUE(varies);
}

// An unknown slug-length key is an error of the calculation before any
// segment, never a stop of the process.
TEST_F(ResultsArray, UnknownSlugKeyIsAnError) {
  zwk::ftext::assign(sector->methods.slug_size_corr, "LONGEST");
  const int32_t fluid = march_test::const_gas_with_liquid(500.0);
  nodes({0.0, 2000.0}, {0.0, 0.0}, 80.0);
  feed(fluid, 5.0, 800.0, 80.0);
  EXPECT_GT(run(), 0);
  EXPECT_TRUE(g_seen.empty());
}

}  // namespace
