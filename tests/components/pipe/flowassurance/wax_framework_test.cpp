// The wax framework: the deposit profile mapped onto segments, the results
// grid, the annulus volume and the narrowed bore, the inner-wall
// temperature, and the errors of bad wax data.
#include <array>
#include <vector>

#include "engines/components/pipe/model/message_numbers.h"
#include "tests/components/pipe/flowassurance/wax_fixture.h"

namespace pipe_eng::wax_test {
namespace {

struct MeanCase {
  const char* name;
  double a, e;
  double thickness, roughness;
  int32_t index;
};

// Profile 0, 500, 1000, 1500 ft with thickness 0.1 .. 0.4 in and roughness
// 0.01 .. 0.04 in, each holding from its point to the next; the last runs on.
TEST(WaxProfileMean, LengthWeightedOverTheIntervalsSpanned) {
  std::vector<double> x(kWaxProfileSlots, -1e31), t(kWaxProfileSlots, -1e31),
      r(kWaxProfileSlots, -1e31);
  const double xs[] = {0, 500, 1000, 1500}, ts[] = {0.1, 0.2, 0.3, 0.4},
               rs[] = {0.01, 0.02, 0.03, 0.04};
  for (int i = 0; i < 4; ++i) x[i] = xs[i], t[i] = ts[i], r[i] = rs[i];
  const MeanCase cases[] = {
      // Starts on point 3: the interval of that point only.
      {"on a grid point", 1000, 1100, 0.3, 0.03, 3},
      // 100 ft of 0.1, 500 of 0.2, 500 of 0.3, 100 of 0.4 over 1200 ft:
      // (10 + 100 + 150 + 40)/1200 = 0.25; roughness likewise 0.025.
      {"over three intervals", 400, 1600, 0.25, 0.025, 1},
      // Half in interval 2, half in 3: 0.25.
      {"across one point", 950, 1050, 0.25, 0.025, 2},
      {"beyond the last point", 2000, 2100, 0.4, 0.04, 4},
  };
  for (const MeanCase& c : cases) {
    for (int32_t hint : {1, 4, 9999}) {
      const WaxProfileMean m = wax_profile_mean(x, t, r, hint, c.a, c.e);
      EXPECT_NEAR(m.thickness, c.thickness, 1e-12) << c.name << " from " << hint;
      EXPECT_NEAR(m.roughness, c.roughness, 1e-12) << c.name << " from " << hint;
      EXPECT_EQ(m.index, c.index) << c.name << " from " << hint;
    }
  }
}

TEST(WaxProfileMean, BeforeTheFirstPointTakesTheFirstInterval) {
  std::vector<double> x = {200, 500, -1e31}, t = {0.1, 0.2, -1e31}, r = {0.01, 0.02, -1e31};
  // Wholly before 200 ft: 0.1, not 0.1 scaled by the 200 ft to the point.
  WaxProfileMean m = wax_profile_mean(x, t, r, 1, 0.0, 100.0);
  EXPECT_DOUBLE_EQ(m.thickness, 0.1);
  EXPECT_EQ(m.index, 1);
  // Straddling it: 0.1 all the way to 500 ft.
  m = wax_profile_mean(x, t, r, 1, 100.0, 300.0);
  EXPECT_DOUBLE_EQ(m.thickness, 0.1);
  // Straddling point 2: (100 x 0.1 + 100 x 0.2)/200.
  m = wax_profile_mean(x, t, r, 1, 400.0, 600.0);
  EXPECT_NEAR(m.thickness, 0.15, 1e-15);
}

TEST(WaxProfileMean, AFullProfileEndsAtItsLastSlotAndNoProfileGivesNoDeposit) {
  std::vector<double> x(kWaxProfileSlots), t(kWaxProfileSlots), r(kWaxProfileSlots, 0.0);
  for (int i = 0; i < kWaxProfileSlots; ++i) x[i] = 10.0 * i, t[i] = i + 1;
  // The last slot holds from 99990 ft on, with no closing entry after it.
  WaxProfileMean m = wax_profile_mean(x, t, r, 1, 99990.0, 100000.0);
  EXPECT_DOUBLE_EQ(m.thickness, 10000.0);
  EXPECT_EQ(m.index, kWaxProfileSlots);
  std::vector<double> none(kWaxProfileSlots, -1e31);
  m = wax_profile_mean(none, none, none, 1, 0.0, 100.0);
  EXPECT_DOUBLE_EQ(m.thickness, 0.0);
  EXPECT_EQ(m.index, 1);
}

TEST(WaxResultsPosition, FollowsTheMarchAndStopsAtTheLastSlot) {
  std::vector<double> g(PIPE_WAX_POINTS, -1e31);
  // A fresh record: the first segment takes slot 1.
  EXPECT_EQ(wax_results_position(g, 1, 0.0), 1);
  g[0] = 0.0, g[1] = 1e30;
  EXPECT_EQ(wax_results_position(g, 1, 100.0), 2);
  g[1] = 100.0, g[2] = 1e30;
  // A repeated pass from the section start steps back.
  EXPECT_EQ(wax_results_position(g, 2, 0.0), 1);
  EXPECT_EQ(wax_results_position(g, 2, 50.0), 2);
  // Every slot written: a start beyond the last needs slot 10000, which
  // only the closing 1e30 may take.
  for (int i = 0; i < kWaxResultsSlots; ++i) g[i] = i;
  g[kWaxResultsSlots] = 1e30;
  EXPECT_EQ(wax_results_position(g, 9999, 9998.0), 9999);
  EXPECT_EQ(wax_results_position(g, 9999, 9999.5), kWaxResultsSlots + 1);
}

TEST(WaxWallTemperature, FilmAndOverallCoefficients) {
  // 100 - (100 - 40) 2/50 = 97.6 F.
  EXPECT_NEAR(wax_wall_temperature(100.0, 40.0, 2.0, 50.0), 97.6, 1e-12);
  // U >= h: never below the fluid.
  EXPECT_DOUBLE_EQ(wax_wall_temperature(100.0, 40.0, 60.0, 50.0), 100.0);
  // No film coefficient: no division, the wall at the fluid.
  EXPECT_DOUBLE_EQ(wax_wall_temperature(100.0, 40.0, 2.0, 0.0), 100.0);
}

using WaxFramework = WaxFixture;

// 0.3 in of deposit in 6 in pipe over 100 ft: flow diameter 6 - 0.6 = 5.4 in,
// area pi/4 5.4^2/144 = 0.1590431 ft2, volume pi 0.025 (0.5 - 0.025) 100
// = 3.730641 ft3.
TEST_F(WaxFramework, DepositNarrowsTheBoreAndHoldsItsAnnulusVolume) {
  bp_model(250.0);  // wax appears far below the wall: nothing more deposits
  profile({0.0, 1000.0, 2000.0}, {0.1, 0.3, 0.5}, {0.01, 0.02, 0.03});
  ASSERT_EQ(segment(), 0);
  EXPECT_DOUBLE_EQ(results->segment_thickness, 0.3);
  EXPECT_DOUBLE_EQ(z->conduit.d_conduit, 5.4);
  EXPECT_DOUBLE_EQ(z->seg.alt_diameter, 0.45);
  EXPECT_NEAR(z->seg.axid, 0.1590431, 1e-7);
  EXPECT_NEAR(z->seg.ehdft, 0.45, 1e-15);
  EXPECT_NEAR(results->segment_volume, 3.730641, 1e-6);
  EXPECT_DOUBLE_EQ(psr->deposit_thickness, 0.3);
  EXPECT_DOUBLE_EQ(results->minimum_diameter, 5.4);
  EXPECT_DOUBLE_EQ(results->maximum_thickness, 0.3);
  // The model kept the deposit: its volume is the old one, the rate 0, to
  // the 1e-5 by which the BP model's 35.315 ft3/m3 differs from 35.31467.
  EXPECT_NEAR(results->deposit_volume[0], results->segment_volume, 1e-5 * 3.73);
  EXPECT_NEAR(results->segment_volume_rate, 0.0, 1e-5 * 3.73 / 24.0);
  // The results grid: this segment's start, then the closing 1e30.
  EXPECT_EQ(results->grid_count, 1);
  EXPECT_DOUBLE_EQ(results->grid_position[0], 1000.0);
  EXPECT_DOUBLE_EQ(results->grid_position[1], 1e30);
  EXPECT_EQ(data->profile_count, 1);
  // Roughness flag 1 keeps the pipe's own.
  EXPECT_DOUBLE_EQ(z->conduit.ruff, 0.0018);
}

TEST_F(WaxFramework, RoughnessFlagTakesTheDepositsRoughness) {
  bp_model(250.0);
  profile({0.0, 1000.0, 2000.0}, {0.1, 0.3, 0.5}, {0.01, 0.02, 0.03});
  data->roughness_option = 2;
  ASSERT_EQ(segment(), 0);
  EXPECT_DOUBLE_EQ(z->conduit.ruff, 0.02);
  EXPECT_DOUBLE_EQ(psr->roughness, 0.02);
  // An interval marked as having no roughness of its own keeps the pipe's.
  data->profile_roughness[1] = -1.0;
  ASSERT_EQ(segment(), 0);
  EXPECT_DOUBLE_EQ(z->conduit.ruff, 0.0018);
}

TEST_F(WaxFramework, SectionSumsFoldIntoTheTotals) {
  bp_model(250.0);
  profile({0.0}, {0.3});
  PIPE_WAX_SECTION_START(*z);
  ASSERT_EQ(segment(), 0);
  z->hx.cumulative_length += 100.0;
  ASSERT_EQ(segment(), 0);
  EXPECT_EQ(results->grid_count, 2);
  EXPECT_NEAR(results->section_volume, 2 * 3.730641, 2e-6);
  PIPE_WAX_SECTION_END(*z);
  EXPECT_NEAR(results->total_volume, 2 * 3.730641, 2e-6);
  EXPECT_DOUBLE_EQ(results->section_volume, 0.0);
  // A second pass over the section restarts its sums and its grid.
  z->hx.cumulative_length = 1100.0;
  PIPE_WAX_SECTION_START(*z);
  ASSERT_EQ(segment(), 0);
  EXPECT_EQ(results->grid_count, 1);
  EXPECT_DOUBLE_EQ(results->grid_position[1], 1e30);
  EXPECT_NEAR(results->section_volume, 3.730641, 1e-6);
}

TEST_F(WaxFramework, ADepositAtTheRadiusClosesThePipeWithAnError) {
  bp_model();
  for (double t : {3.0, 3.5}) {
    kvo_testing_reset();
    profile({0.0}, {t});
    int32_t st = 0;
    PIPE_WAX_SEGMENT_START(*z, st);
    EXPECT_GT(st, 0) << t;
    std::string item;
    EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kRequiredDataMissing, &item), 1) << t;
    EXPECT_NE(item.find("closes the pipe"), std::string::npos) << item;
    // Nothing negative was left in the bore.
    EXPECT_GT(z->conduit.d_conduit, 0.0) << t;
  }
}

TEST_F(WaxFramework, BadWaxDataAreErrors) {
  profile({0.0}, {0.0});
  // The constructed keyword "****": the console line, then an error.
  ::testing::internal::CaptureStdout();
  EXPECT_GT(segment(), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" Wax_client_model unidentified in wax 1: >****    <"), std::string::npos)
      << out;
  // A time step of 0 would divide the volume rate.
  bp_model();
  data->time_step = 0.0;
  EXPECT_GT(segment(), 0);
  // Wax data without a results record.
  data->time_step = 1.0;
  z->ref.wax_results = nullptr;
  EXPECT_GT(segment(), 0);
}

// Both segment routines of the framework: nothing to do without wax data,
// an error for wax data without a results record, and the grid untouched
// either way.
TEST_F(WaxFramework, SegmentRoutinesNeedBothRecords) {
  bp_model();
  profile({0.0}, {0.0});
  struct Case {
    const char* name;
    bool wax_data, wax_results;
    bool error;
  };
  const std::array<Case, 3> cases{{
      {"no wax records", false, false, false},
      {"no wax data", false, true, false},
      {"wax data without results", true, false, true},
  }};
  for (const Case& c : cases) {
    for (int routine = 0; routine < 2; ++routine) {
      results->grid_count = 0;
      z->ref.wax_data = c.wax_data ? data.get() : nullptr;
      z->ref.wax_results = c.wax_results ? results.get() : nullptr;
      int32_t st = -7;
      if (routine == 0)
        PIPE_WAX_SEGMENT_START(*z, st);
      else
        PIPE_WAX_SEGMENT(*z, stream, st);
      const char* which = routine == 0 ? "segment start" : "segment";
      if (c.error)
        EXPECT_GT(st, 0) << which << ", " << c.name;
      else
        EXPECT_EQ(st, 0) << which << ", " << c.name;
      EXPECT_EQ(results->grid_count, 0) << which << ", " << c.name;
    }
  }
  z->ref.wax_data = data.get();
  z->ref.wax_results = results.get();
}

TEST_F(WaxFramework, TheLastResultsSlotClosesTheGridAndNoFurther) {
  bp_model(250.0);
  profile({0.0}, {0.0});
  for (int i = 0; i < kWaxResultsSlots - 1; ++i) results->grid_position[i] = i;
  results->grid_position[kWaxResultsSlots - 1] = 1e30;
  z->wax.results_index = kWaxResultsSlots - 1;
  z->seg.segmtl = 1.0;
  z->hx.cumulative_length = kWaxResultsSlots;  // starts at 9998 ft: slot 9999
  ASSERT_EQ(segment(), 0);
  EXPECT_EQ(results->grid_count, kWaxResultsSlots);
  EXPECT_DOUBLE_EQ(results->grid_position[kWaxResultsSlots], 1e30);
  z->hx.cumulative_length += 1.0;  // would need slot 10000
  int32_t st = 0;
  PIPE_WAX_SEGMENT_START(*z, st);
  EXPECT_GT(st, 0);
  EXPECT_EQ(results->grid_count, kWaxResultsSlots);
}

}  // namespace
}  // namespace pipe_eng::wax_test
