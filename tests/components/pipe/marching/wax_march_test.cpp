// Wax deposition along whole marches, stepped in time as a host does it:
// each step's results become the next step's deposit profile. A bare line
// whose liquid cools below the wax appearance temperature waxes, an
// insulated warm one does not; the deposit never recedes under the stand-in
// model, and a narrower bore costs more pressure at the next step.
#include <algorithm>
#include <vector>

#include "host/wax_steps.h"
#include "tests/components/pipe/flowassurance/wax_fixture.h"
#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using march_test::SectorMarch;
namespace wt = pipe_eng::wax_test;

class WaxMarch : public SectorMarch {
 protected:
  void SetUp() override {
    SectorMarch::SetUp();
    pipe_eng::wax_bp_state_reset();
    ASSERT_EQ(zwkq_set_plugin_dir(wt::plugin_dir().c_str()), 0);
    dir = wt::fs::temp_directory_path() /
          ("wax_march_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    wt::fs::create_directories(dir);
    // Wax appears at 320 K = 116.3 F.
    std::ofstream(dir / "fluid.dat") << "WAT 320\nDENSITY 900\nRATE 1e-5\n";
    int32_t st = 0;
    pipe_eng::PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(data, st);
    pipe_eng::PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(results, st);
    wt::assign_text(data->model_keyword, "BP");
    wt::assign_text(data->model_data_file, (dir / "fluid.dat").string());
    wt::assign_text(sector->further.case_directory, dir.string());
    data->time_step = 24.0;
    data->wax_tuning[2] = 0.0;  // smooth deposit
    data->wax_tuning[3] = 1.0;
    piperun::wax_no_deposit(*results, *data);
    sector->wax_data = data;
    sector->wax_results = results;
    sector->methods.maximum_segment_length = 250.0;
    sector->methods.enthalpy_option = 1;  // the energy balance with the given U
    nodes({0.0, 1000.0, 2000.0, 3000.0}, {0.0, 0.0, 0.0, 0.0}, 40.0);
    fluid = march_test::const_liquid(50.0, 2.0, 0.5);
  }
  void TearDown() override {
    sector->wax_data = nullptr;
    sector->wax_results = nullptr;
    int32_t st = 0;
    pipe_eng::PIPE_WAX_DEPOSITION_DATA_DESTROY(data, st);
    pipe_eng::PIPE_WAX_DEPOSITION_RESULTS_DESTROY(results, st);
    pipe_eng::wax_bp_state_reset();
    std::error_code ec;
    wt::fs::remove_all(dir, ec);
    SectorMarch::TearDown();
  }
  struct Step {
    double outlet_pressure;
    double volume;                  // deposit present at the step's start, ft3
    std::vector<double> position;   // segment starts, ft
    std::vector<double> thickness;  // per segment, in
    // Thickness of the segment that holds x.
    double at(double x) const {
      std::size_t k = 0;
      while (k + 1 < position.size() && position[k + 1] <= x) ++k;
      return thickness[k];
    }
  };
  // steps marches of the line at inlet temperature t_in, U given.
  std::vector<Step> march(double t_in, double u, int steps) {
    sector->point.given_u = u;
    std::vector<Step> out;
    for (int n = 0; n < steps; ++n) {
      feed(fluid, 10.0, 1000.0, t_in);
      EXPECT_EQ(run(), 0) << "step " << n + 1;
      Step s{outlet.pressure, results->total_volume, {}, {}};
      for (int k = 0; k < results->grid_count; ++k) {
        s.position.push_back(results->grid_position[k]);
        s.thickness.push_back(results->thickness[k]);
      }
      out.push_back(s);
      piperun::wax_next_step(*results, *data);
    }
    return out;
  }
  wt::fs::path dir;
  PIPE_WAX_DEPOSITION_DATA* data = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS* results = nullptr;
  int32_t fluid = 0;
};

TEST_F(WaxMarch, ABareColdLineWaxesAndLosesMorePressureEachStep) {
  const std::vector<Step> s = march(140.0, 4.0, 3);
  ASSERT_EQ(s.size(), 3u);
  ASSERT_GE(s[0].thickness.size(), 12u);  // 3000 ft in at most 250 ft segments
  EXPECT_GT(*std::max_element(s[0].thickness.begin(), s[0].thickness.end()), 0.0);
  for (std::size_t n = 1; n < s.size(); ++n) {
    for (double x = 10.0; x < 3000.0; x += 100.0)
      EXPECT_GE(s[n].at(x), s[n - 1].at(x)) << "step " << n + 1 << " at " << x << " ft";
    // The liquid's properties do not depend on temperature: only the
    // narrower bore changes the drop.
    EXPECT_LT(s[n].outlet_pressure, s[n - 1].outlet_pressure) << "step " << n + 1;
  }
  // The march's bookkeeping closes the grid and sums the volume present.
  EXPECT_EQ(results->grid_position[results->grid_count], 1e30);
  EXPECT_EQ(s[0].volume, 0.0);
  EXPECT_GT(s[1].volume, 0.0);
  EXPECT_GT(s[2].volume, s[1].volume);
}

// The Shell model on the same bare line (the stand-in's wax appears at the
// table's 116.3 F, as the BP one's 320 K): it initialises itself on the first
// segment, since this host does not, and waxes the line the same way.
TEST_F(WaxMarch, TheShellModelWaxesTheBareLineToo) {
  pipe_eng::wax_shell_state_reset();
  wt::assign_text(data->model_keyword, "SHELL");
  data->wax_density = 55.0;
  data->table_count[1] = 1;
  data->model_tables[60] = 0.05;
  data->model_tables[90] = 116.3;
  const std::vector<Step> s = march(140.0, 4.0, 2);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_GT(*std::max_element(s[0].thickness.begin(), s[0].thickness.end()), 0.0);
  for (double x = 10.0; x < 3000.0; x += 100.0) EXPECT_GE(s[1].at(x), s[0].at(x)) << x;
  EXPECT_LT(s[1].outlet_pressure, s[0].outlet_pressure);
  EXPECT_EQ(results->option_code, 1);  // no code, no logicals: u = 1 gives 1
  pipe_eng::wax_shell_state_reset();
}

TEST_F(WaxMarch, AnInsulatedWarmLineStaysClean) {
  const std::vector<Step> s = march(160.0, 0.05, 2);
  for (const Step& step : s)
    for (double t : step.thickness) EXPECT_EQ(t, 0.0);
  EXPECT_DOUBLE_EQ(s[1].outlet_pressure, s[0].outlet_pressure);
}

// The explicit gradient march maps the deposit onto its segments too: a
// 0.2 in layer along the whole line narrows the 2.441 in bore to 2.041 in,
// and the friction of the same liquid rises by about (2.441/2.041)^4.8 = 2.4
// (turbulent friction at a fixed mass rate), so the drop along the level
// line must grow by well over half.
TEST_F(WaxMarch, TheExplicitMarchSeesTheDeposit) {
  set_switch(129);  // the explicit gradient march
  sector->point.given_u = 4.0;
  feed(fluid, 10.0, 1000.0, 160.0);
  sector->wax_data = nullptr;
  sector->wax_results = nullptr;
  ASSERT_EQ(run(), 0);
  const double clean_drop = 1000.0 - outlet.pressure;
  sector->wax_data = data;
  sector->wax_results = results;
  data->profile_thickness[0] = 0.2;
  feed(fluid, 10.0, 1000.0, 160.0);
  ASSERT_EQ(run(), 0);
  const double waxed_drop = 1000.0 - outlet.pressure;
  // Every segment's grid entry starts where the segment starts: from 0,
  // rising, ending below the line's 3000 ft.
  ASSERT_GT(results->grid_count, 1);
  EXPECT_EQ(results->grid_position[0], 0.0);
  for (int k = 1; k < results->grid_count; ++k)
    EXPECT_GT(results->grid_position[k], results->grid_position[k - 1]) << k;
  EXPECT_LT(results->grid_position[results->grid_count - 1], 3000.0);
  // The same layer over the second half of the line only (from 1500 ft):
  // about half the extra drop.
  data->profile_thickness[0] = 0.0;
  data->profile_position[1] = 1500.0;
  data->profile_thickness[1] = 0.2;
  data->profile_roughness[1] = -1.0;
  data->profile_position[2] = 1e30;
  feed(fluid, 10.0, 1000.0, 160.0);
  ASSERT_EQ(run(), 0);
  const double half_drop = 1000.0 - outlet.pressure;
  set_switch(129, false);
  ASSERT_GT(clean_drop, 0.0);
  EXPECT_GT(waxed_drop, 1.5 * clean_drop);
  const double half_extra = (half_drop - clean_drop) / (waxed_drop - clean_drop);
  EXPECT_NEAR(half_extra, 0.5, 0.1);  // segment ends straddle 1500 ft by a step at most
}


}  // namespace
