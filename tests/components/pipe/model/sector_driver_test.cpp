// The sector driver against a stand-in section march (in place of DOPNODE,
// with its interface) with a fixed pressure
// drop: segment counts, mode choice, host events, the inlet-pressure
// iteration and the copy-out.
#include "engines/components/pipe/model/sector_driver.h"

#include <cmath>
#include <string>
#include <vector>

#include "driver_test_support.h"
#include "engines/components/pipe/marching/well_models.h"
#include "engines/components/pipe/model/march_services.h"
#include "engines/components/pipe/model/results_output.h"
#include "platform/nesfield/nesfield.h"
#include "tests/components/pipe/model/sector_setup_support.h"

namespace {

// What the stand-in march does and saw.
struct MarchDouble {
  double drop = 1234.0;          // psi per sector, shared out over the sections
  double fixed_outlet = -1.0;    // above 0: every section ends at this pressure
  int32_t fail_on_call = 0;      // call number that returns fail_status
  int32_t fail_status = 0;
  bool fail_when_printing = false;  // -1 on a march that is not quiet
  bool runs_out = false;  // a march whose pressure falls below 0 ends at the limit (-1, pout 0)
  int calls = 0;
  std::vector<int32_t> directions;
  std::vector<bool> quiet;
  std::vector<double> start_pressures;
  std::vector<int32_t> segment_counts;
};
MarchDouble g_march;
std::vector<std::string> g_events;

}  // namespace

namespace {

void march_double(pipe_eng::PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, pipe_logical& marched,
                  pipe_logical& stop, int32_t& status) {
  MarchDouble& m = g_march;
  ++m.calls;
  g_events.push_back("DOPNODE");
  marched = PIPE_TRUE;
  stop = PIPE_FALSE;
  m.directions.push_back(z.march.direction);
  m.quiet.push_back((z.quiet & 1) != 0);
  m.start_pressures.push_back(stream.pressure);
  m.segment_counts.push_back(z.ctl.segment_count);
  const int32_t sections = z.ref.sector->node_count - 1;
  const double p0 = stream.pressure;
  const double p1 = m.fixed_outlet > 0 ? m.fixed_outlet : p0 - m.drop / sections;
  const int32_t n = z.ctl.segment_count;
  for (int32_t k = 1; k <= n; ++k) {
    z.seg.segment_no = k;
    z.ref.psr->segment_number = k;
    z.seg.pin = p0 + (p1 - p0) * (k - 1) / n;
    z.seg.pout = p0 + (p1 - p0) * k / n;
    int32_t st = 0;
    pipe_eng::POPULATE_PSR(z, stream, "segment", st);
  }
  z.seg.tout = stream.temperature;
  z.seg.hout = stream.enthalpy;
  stream.pressure = p1;
  if (m.runs_out && p1 < 0.0) {
    z.seg.pout = 0.0;
    zwk::ftext::assign(z.message, " **** Calculated pressure is too low");
    status = -1;
  }
  if (m.fail_on_call == m.calls) status = m.fail_status;
  if (m.fail_when_printing && !(z.quiet & 1)) {
    zwk::ftext::assign(z.message, " **** Calculated pressure is too low");
    status = -1;
  }
}



}  // namespace

namespace {

using pipe_eng::section_segment_count;

extern "C" {
void ev_sector_start(PIPE_SECTOR*, int32_t* d) {
  g_events.push_back("PRPROF_SECTOR_START " + std::to_string(*d));
}
void ev_section(PIPE_SECTION* s, double*, double*, int32_t*) {
  g_events.push_back("PRPROF_SECTION " + std::to_string(s->start_node) + "-" +
                     std::to_string(s->end_node));
}
void ev_sum_ln(char* label, FLUID_STREAM*, PIPE_SEGMENT_RESULTS*, PIPE_SECTOR*, int64_t n) {
  g_events.push_back("PR_SUM_LN " + pipe_test::text(label, static_cast<std::size_t>(n)));
}
void ev_sum(char*, FLUID_STREAM*, PIPE_SEGMENT_RESULTS*, PIPE_SECTOR*, int64_t) {
  g_events.push_back("PR_SUM");
}
void ev_sglv5(char* text, int32_t*, PIPE_SECTION*, FLUID_STREAM*, PIPE_SEGMENT_RESULTS*,
              int64_t n) {
  g_events.push_back("DO_SGLV5 " + std::string(text, static_cast<std::size_t>(n)));
}
void ev_label(char*, int64_t) { g_events.push_back("PR_LABEL"); }
}

class Driver : public driver_test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    pipe_eng::sector_driver_state().section_march = &march_double;
    g_march = MarchDouble{};
    g_events.clear();
    nsfd_fluid_desc desc;
    nsfd_fluid_desc_init(&desc, "CONST");
    desc.oil_density = 53.0;
    desc.gas_density = 5.0;
    ASSERT_EQ(nsfd_register_fluid(&desc, &fluid_), 0);
    int32_t st = 0;
    const pipe_logical yes = PIPE_TRUE;
    pipe_eng::PIPE_SECTOR_CONSTRUCT_I(sector_, st, &yes);
    ASSERT_EQ(st, 0);
    pipe_eng::PIPE_DHTD_DESTRUCT_I(sector_->dhtd);
    sector_->point.tubing_inner_diameter = 2.441;
    sector_->point.deposit_thickness = 0.0;
    sector_->methods.minimum_segments = 1;
    sector_->methods.maximum_segment_length = 100.0;
    sector_->methods.end_segments = PIPE_FALSE;
    nodes({0.0, 300.0}, {0.0, 0.0});
    sector_setup::set_inlet(inlet_, fluid_, "CONST", 1000.0, "LIQ", 3000.0, 150.0);
    NSFD_RESET_STREAM(&outlet_);
  }
  void TearDown() override {
    int32_t st = 0;
    pipe_eng::PIPE_SECTOR_DESTROY(sector_, st);
    pipe_eng::sector_driver_state_reset();
    DriverTest::TearDown();
  }
  // Geometry mode 2 nodes with ambient temperatures of 100 F.
  void nodes(const std::vector<double>& x, const std::vector<double>& z) {
    sector_setup::set_nodes(*sector_, x, z, 100.0);
  }
  int32_t run(const pipe_eng::SectorOptional& opt = {}, int32_t direction = 1) {
    int32_t status = 77;
    pipe_eng::PIPE_SECTOR_A(*sector_, inlet_, direction, status, outlet_, opt);
    return status;
  }
  int32_t fluid_ = 0;
  PIPE_SECTOR* sector_ = nullptr;
  FLUID_STREAM inlet_{};
  FLUID_STREAM outlet_{};
};

TEST(SegmentCount, Table) {
  driver_test::DriverTest::SetUpTestSuite();
  struct Case {
    double L;
    int32_t m;
    double s;
    bool ends;
    bool sw986;
    int32_t n;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {200, 1, 100, false, false, 3}, {200, 1, 100, false, true, 2},
      {250, 1, 100, false, false, 3}, {250, 1, 100, false, true, 3},
      {200, 1, 100, true, false, 2},  {2.5, 1, 100, true, false, 1},
      {200, 4, 100, false, false, 4}, {0, 1, 100, false, false, 1},
      {500, 1, 1e31, false, false, 1}, {200, 1, 0, false, false, 0},
      {200, 1, -5, false, false, 0},  {200, 1, -1e31, false, false, 0},
      {200, 1, nan, false, false, 0}, {nan, 1, 100, false, false, 0},
      {INFINITY, 1, 100, false, false, 0}, {1e12, 1, 1e-3, false, false, 0},
  };
  for (const Case& c : cases) {
    pipe_eng::pipe_setup_state_reset();
    if (c.sw986) pipe_eng::pipe_setup_state().switches[985] = PIPE_TRUE;
    EXPECT_EQ(section_segment_count(c.L, c.m, c.s, c.ends), c.n)
        << "L=" << c.L << " m=" << c.m << " s=" << c.s << " ends=" << c.ends
        << " 986=" << c.sw986;
  }
  pipe_eng::pipe_setup_state_reset();
}

TEST_F(Driver, ForwardMarchCountsSegmentsAndFlashesTheOutlet) {
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(g_march.calls, 1);
  EXPECT_EQ(g_march.segment_counts[0], 4);  // 300 ft of 100 ft segments
  EXPECT_EQ(g_march.directions[0], 1);
  EXPECT_NEAR(outlet_.pressure, 3000.0 - 1234.0, 1e-9);
  EXPECT_DOUBLE_EQ(inlet_.pressure, 3000.0);
}

TEST_F(Driver, ModeChoiceByOutletPressureAndEnthalpyOption) {
  const double p_out = 1000.0;
  pipe_eng::SectorOptional opt;
  opt.outlet_pressure = &p_out;

  sector_->methods.enthalpy_option = 0;
  g_march.drop = -1234.0;  // against the flow the pressure rises
  EXPECT_EQ(run(opt), 0);
  ASSERT_EQ(g_march.calls, 1) << "backward: one march";
  EXPECT_EQ(g_march.directions[0], -1);
  EXPECT_DOUBLE_EQ(g_march.start_pressures[0], 1000.0);
  EXPECT_NEAR(inlet_.pressure, 2234.0, 1e-9);
  EXPECT_NEAR(outlet_.pressure, 1000.0, 1e-9);

  for (int option : {1, 2}) {
    g_march = MarchDouble{};
    sector_->methods.enthalpy_option = option;
    inlet_.pressure = 3000.0;
    EXPECT_EQ(run(opt), 0) << option;
    EXPECT_GT(g_march.calls, 2) << "iteration: several marches, option " << option;
    for (int32_t d : g_march.directions) EXPECT_EQ(d, 1);
  }

  g_march = MarchDouble{};
  const double zero = 0.0;
  opt.outlet_pressure = &zero;
  EXPECT_EQ(run(opt), 0);
  EXPECT_EQ(g_march.calls, 1) << "an outlet pressure of 0 marches forward";
}

TEST_F(Driver, EventOrderAndQuietRun) {
  nodes({0.0, 100.0, 200.0}, {0.0, 0.0, 0.0});
  pipe_eng::PIPE_SECTOR_APLAB_CONSTRUCT(*sector_, 3);
  pipe_eng::sector_set_label(*sector_, 2, "MIDDLE");
  auto& cb = pipe_eng::pipe_setup_state().callbacks;
  cb[PIPE_SLOT_PRPROF_SECTOR_START] = reinterpret_cast<pipe_host_routine>(&ev_sector_start);
  cb[PIPE_SLOT_PRPROF_SECTION] = reinterpret_cast<pipe_host_routine>(&ev_section);
  cb[PIPE_SLOT_PR_SUM_LN] = reinterpret_cast<pipe_host_routine>(&ev_sum_ln);
  cb[PIPE_SLOT_PR_SUM] = reinterpret_cast<pipe_host_routine>(&ev_sum);
  cb[PIPE_SLOT_DO_SGLV5] = reinterpret_cast<pipe_host_routine>(&ev_sglv5);
  cb[PIPE_SLOT_PR_LABEL] = reinterpret_cast<pipe_host_routine>(&ev_label);
  EXPECT_EQ(run(), 0);
  const std::vector<std::string> expected = {
      "PRPROF_SECTOR_START 1", "PRPROF_SECTION 1-2", "DOPNODE", "PR_SUM_LN MIDDLE",
      "PRPROF_SECTION 2-3",    "DOPNODE",            "PR_SUM",  "DO_SGLV5 sector end",
      "PR_LABEL"};
  EXPECT_EQ(g_events, expected);

  g_events.clear();
  pipe_eng::pipe_setup_state().settings.quiet_run = PIPE_TRUE;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"DOPNODE", "DOPNODE"}));
}

TEST_F(Driver, IterationFindsTheInletPressure) {
  sector_->methods.enthalpy_option = 1;
  const double goal = 1000.0;
  pipe_eng::SectorOptional opt;
  opt.outlet_pressure = &goal;
  EXPECT_EQ(run(opt), 0);
  EXPECT_NEAR(inlet_.pressure, 2234.0, 2234.0 * 1e-5);
  EXPECT_NEAR(outlet_.pressure, 1000.0, 1000.0 * 2e-5);
  // The trials are quiet, the last march is the printing one.
  ASSERT_GE(g_march.quiet.size(), 2u);
  EXPECT_TRUE(g_march.quiet.front());
  EXPECT_FALSE(g_march.quiet.back());
  EXPECT_DOUBLE_EQ(g_march.start_pressures[0], 3000.0);
  EXPECT_DOUBLE_EQ(g_march.start_pressures[1], 1500.0);  // half, as the outlet was too high
  EXPECT_NEAR(g_march.start_pressures.back(), inlet_.pressure, 1e-9);
}

TEST_F(Driver, IterationWithUnreachableGoalIsAnError) {
  sector_->methods.enthalpy_option = 1;
  g_march.fixed_outlet = 5000.0;  // never changes with the inlet pressure
  const double goal = 1000.0;
  const int32_t max_iter = 6;
  char text[120];
  pipe_eng::SectorOptional opt;
  opt.outlet_pressure = &goal;
  opt.maximum_iterations = &max_iter;
  opt.error_text = text;
  opt.error_text_len = sizeof text;
  const int32_t status = run(opt);
  EXPECT_GT(status, 0);
  EXPECT_EQ(g_march.calls, max_iter + 1);
  EXPECT_TRUE(driver_test::trimmed(text).find("not met") != std::string::npos)
      << driver_test::trimmed(text);
  EXPECT_DOUBLE_EQ(inlet_.pressure, 3000.0);  // no pressure that was never marched
}

// The march at the pressure found stopped at a physical limit: the outlet
// pressure asked for was not met, an error that says so and what the march
// reached, as for a goal the sector cannot reach.
TEST_F(Driver, IterationWhosePrintingMarchStopsIsNotASuccess) {
  sector_->methods.enthalpy_option = 1;
  g_march.fail_when_printing = true;
  const double goal = 1000.0;
  char text[256];
  pipe_eng::SectorOptional opt;
  opt.outlet_pressure = &goal;
  opt.error_text = text;
  opt.error_text_len = sizeof text;
  EXPECT_EQ(run(opt), 2);
  const std::string said = driver_test::trimmed(text);
  EXPECT_NE(said.find("outlet pressure of 1000 psia was not met"), std::string::npos) << said;
  EXPECT_NE(said.find("stopped at"), std::string::npos) << said;
}

TEST_F(Driver, IterationWithQuietRunEndsAfterConvergedTrial) {
  sector_->methods.enthalpy_option = 1;
  pipe_eng::pipe_setup_state().settings.quiet_run = PIPE_TRUE;
  const double goal = 3000.0 - 1234.0;
  pipe_eng::SectorOptional opt;
  opt.outlet_pressure = &goal;
  EXPECT_EQ(run(opt), 0);
  EXPECT_EQ(g_march.calls, 1);
  EXPECT_DOUBLE_EQ(inlet_.pressure, 3000.0);
}

TEST_F(Driver, ResultsArrayHoldsOnlyTheLastMarch) {
  sector_->methods.enthalpy_option = 1;
  int32_t st = 0;
  const int32_t two = 2;
  pipe_eng::PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(sector_->results, st, &two);
  const double goal = 1000.0;
  pipe_eng::SectorOptional opt;
  opt.outlet_pressure = &goal;
  PIPE_SECTOR_RESULTS totals = pipe_eng::sector_results_image();
  opt.sector_results = &totals;
  EXPECT_EQ(run(opt), 0);
  EXPECT_GT(g_march.calls, 2);
  EXPECT_EQ(pipe_eng::array_count(sector_->results), 4);
  EXPECT_EQ(totals.record_count, 4);
  pipe_eng::ArrayView<PIPE_SEGMENT_RESULTS*> a(sector_->results);
  ASSERT_NE(a(1), nullptr);
  EXPECT_EQ(a(1)->sector.record_count, 4);
  EXPECT_NEAR(a(4)->pout, 1000.0, 0.1);
  for (int64_t k = 1; k <= 4; ++k) pipe_eng::PIPE_SEGMENT_RESULTS_DESTROY(a(k), st);
  pipe_eng::array_free(sector_->results);
}

TEST_F(Driver, CopiedOutSectionDoesNotReferToTheFreedHeatTransferRecord) {
  ASSERT_EQ(sector_->dhtd, nullptr);
  PIPE_SECTION section = pipe_eng::section_image();
  pipe_eng::SectorOptional opt;
  opt.section = &section;
  EXPECT_EQ(run(opt), 0);
  EXPECT_EQ(sector_->dhtd, nullptr);
  EXPECT_EQ(section.dhtd, nullptr);
  EXPECT_DOUBLE_EQ(section.length, 300.0);
}

TEST_F(Driver, PrescribedProfileArgumentErrorsStopTheCalculation) {
  const double rate = 1000.0;
  double rate_out = 0;
  char mode_out[8];
  pipe_array_desc profile{};
  pipe_array_desc out{};
  pipe_eng::SectorOptional opt;
  opt.rate = &rate;  // only one of the six
  EXPECT_EQ(run(opt), 2);
  EXPECT_EQ(g_march.calls, 0);
  EXPECT_EQ(count_reports("KVO_COMPONENTIZE_COCKUP"), 1);

  opt.march_mode = "PQt     ";
  opt.rate_out = &rate_out;
  opt.march_mode_out = mode_out;
  opt.profile = &profile;  // never allocated
  opt.march_output = &out;
  EXPECT_EQ(run(opt), 2);
  EXPECT_EQ(g_march.calls, 0);
  pipe_eng::array_free(out);
}

TEST_F(Driver, InletWithoutSpecifiedRateIsRefused) {
  inlet_.spec_rate = -1e31;
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(g_march.calls, 0);
}

TEST_F(Driver, PrescribedProfileArgumentsRunOnMassRateAndGiveTheMarchOutput) {
  int32_t st = 0;
  NSFD_STREAM_FLOWING(&inlet_, &st);  // the mass rate of the inlet
  ASSERT_EQ(st, 0);
  const double rate = 1000.0;
  double rate_out = 0;
  char mode_out[8];
  pipe_array_desc profile{};
  pipe_array_desc out{};
  pipe_eng::SectorOptional opt;
  opt.rate = &rate;
  opt.march_mode = "PQT     ";
  opt.rate_out = &rate_out;
  opt.march_mode_out = mode_out;
  opt.profile = &profile;
  opt.march_output = &out;
  EXPECT_EQ(run(opt), 0);
  EXPECT_EQ(g_march.calls, 1);
  EXPECT_EQ(std::string(mode_out, 3), "PQT");
  // One output point per segment marched; the outlet is back on the
  // inlet's rate type.
  EXPECT_EQ(pipe_eng::array_count(out), 4);
  EXPECT_EQ(std::string(outlet_.rate_type, 3), "LIQ");
  EXPECT_NEAR(rate_out, 1000.0, 1e-6);
  EXPECT_EQ(count_reports("KVO_COMPONENTIZE_COCKUP"), 0);
  pipe_eng::array_free(out);
}

TEST_F(Driver, CEntryWithShortMarchModeTexts) {
  int32_t st = 0;
  NSFD_STREAM_FLOWING(&inlet_, &st);
  const int32_t direction = 1;
  const double rate = 1000.0;
  double rate_out = 0;
  char mode_out[3];
  pipe_array_desc profile{};
  pipe_array_desc out{};
  int32_t status = 77;
  ::PIPE_SECTOR_A(sector_, &inlet_, &direction, &status, &outlet_, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr, nullptr, &rate, "PQT", &rate_out, mode_out,
                  &profile, &out, 0, 3, 3);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(mode_out, 3), "PQT");
  pipe_eng::array_free(out);
  status = 77;
  ::PIPE_SECTOR_A(nullptr, &inlet_, &direction, &status, &outlet_, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(status, 1);
}

TEST_F(Driver, BadDirectionAndTooFewNodes) {
  EXPECT_EQ(run({}, 0), KVO_STATUS_JOB_ABORT);
  EXPECT_EQ(count_reports("TORV_ERR_JOB_ABORT", 1146), 1);
  nodes({0.0}, {0.0});
  EXPECT_GT(run(), 0);
  EXPECT_EQ(g_march.calls, 0);
}

}  // namespace

// The kept per-section counts belong to the sections in the order they are
// marched: element 1 is the first section marched, in a backward march the
// one at the outlet end.
TEST_F(Driver, KeptSegmentCountsGoByTheOrderOfTheMarch) {
  nodes({0.0, 300.0, 600.0, 900.0}, {0.0, 0.0, 0.0, 0.0});
  pipe_eng::array_allocate(sector_->min_segments, 3, 4);
  pipe_eng::ArrayView<int32_t> kept(sector_->min_segments);
  kept(1) = 7;
  kept(2) = 1;
  kept(3) = 1;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(g_march.segment_counts, (std::vector<int32_t>{7, 4, 4}));

  g_march = MarchDouble{};
  g_march.drop = -1234.0;
  sector_->methods.enthalpy_option = 0;
  const double p_out = 1000.0;
  pipe_eng::SectorOptional opt;
  opt.outlet_pressure = &p_out;
  EXPECT_EQ(run(opt), 0);
  ASSERT_EQ(g_march.directions.size(), 3u);
  EXPECT_EQ(g_march.directions[0], -1);
  EXPECT_EQ(g_march.segment_counts, (std::vector<int32_t>{7, 4, 4}));
  pipe_eng::array_free(sector_->min_segments);
}

// A trial that runs out of pressure ends at the physical limit with its
// outlet at 0: the search takes it as a low side and goes higher.
TEST_F(Driver, IterationTrialThatRunsOutOfPressureSendsTheSearchHigher) {
  sector_->methods.enthalpy_option = 1;
  g_march.runs_out = true;
  inlet_.pressure = 1000.0;  // the first trial ends at -234 psia
  const double goal = 1000.0;
  pipe_eng::SectorOptional opt;
  opt.outlet_pressure = &goal;
  EXPECT_EQ(run(opt), 0);
  EXPECT_NEAR(inlet_.pressure, 2234.0, 2234.0 * 1e-5);
  ASSERT_GE(g_march.start_pressures.size(), 2u);
  EXPECT_DOUBLE_EQ(g_march.start_pressures[1], 2000.0);
}

// Under switch 749 the march is the Cullender-Smith integration over the
// whole well: its length is the sector's total measured length, the sum
// over the sections when the host gave no totals, and its height the rise
// from the first node to the last. A gas fluid of 1e6 scf/stb at 5 stb/d
// gives 5 MMscf/d of 0.65 gravity; the expected outlet is the method itself
// with the hand-summed length, to the last bit.
class CullenderSmithSector : public Driver {
 protected:
  void SetUp() override {
    Driver::SetUp();
    nsfd_fluid_desc desc;
    nsfd_fluid_desc_init(&desc, "CONST");
    desc.oil_density = 53.0;
    desc.ideal_gas = PIPE_TRUE;
    desc.gas_sg = 0.65;
    desc.gor = 1.0e6;
    ASSERT_EQ(nsfd_register_fluid(&desc, &gas_), 0);
    sector_setup::set_inlet(inlet_, gas_, "CONST", 5.0, "LIQ", 3000.0, 160.0);
    sector_->point.roughness = 0.0006;
    set_switch(749, true);
  }
  // The method over length L and height H from the first node's ambient
  // temperature to the last one's.
  double method(double L, double H) {
    pipe_eng::PIPE_MAIN_CONTEXT z;
    return pipe_eng::CULSMTHGASCORR_Q(z, 3000.0, 5.0, 0.65, 100.0, 160.0, 2.441, L, H, 0.0006);
  }
  int32_t gas_ = 0;
};

TEST_F(CullenderSmithSector, WellLengthIsTheSumOverTheSections) {
  // Geometry mode 2: sections of 500 (300 across, 400 up), 1200 (up) and
  // 1300 ft (1200 across, 500 up): 3000 ft along the pipe, 2100 ft of rise;
  // the straight line from end to end is 2580.7 ft.
  sector_setup::set_nodes(*sector_, {0.0, 300.0, 300.0, 1500.0}, {0.0, 400.0, 1600.0, 2100.0},
                          std::vector<double>{160.0, 140.0, 120.0, 100.0});
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(g_march.calls, 0);  // no segment march
  ASSERT_NEAR(outlet_.gas_rate_std, 5.0, 1e-12);
  ASSERT_NEAR(outlet_.gas_specific_gravity, 0.65, 1e-15);
  const double p3000 = method(3000.0, 2100.0);
  ASSERT_GT(p3000, 0.0);
  ASSERT_GT(std::fabs(p3000 - method(2580.7, 2100.0)), 1.0);
  EXPECT_EQ(outlet_.pressure, p3000);
  EXPECT_EQ(outlet_.temperature, 100.0);  // the last node's ambient

  // Geometry mode 1, from the bottom (md 3000, tvd 2100 ft) to the surface:
  // sections of 1200, 1300 and 500 ft measured, 3000 ft in all, 2100 ft of
  // rise; the depths alone would give 2100.
  const std::vector<double> md{3000.0, 1800.0, 500.0, 0.0}, tvd{2100.0, 1600.0, 400.0, 0.0};
  sector_->geometry_mode = 1;
  for (pipe_array_desc* a : {&sector_->md, &sector_->tvd}) {
    pipe_eng::array_free(*a);
    pipe_eng::array_allocate(*a, 4, 8);
  }
  for (int k = 0; k < 4; ++k) {
    pipe_eng::ArrayView<double>(sector_->md)(k + 1) = md[k];
    pipe_eng::ArrayView<double>(sector_->tvd)(k + 1) = tvd[k];
  }
  int32_t st = 0;
  pipe_eng::PIPE_CONV_TVD(tvd.data(), md.data(), static_cast<double*>(sector_->horizontal.base),
                          static_cast<double*>(sector_->elevation.base), 4, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(outlet_.pressure, p3000);

  // Totals the host set stand for the well: 4000 ft measured, 2500 ft deep.
  sector_->total_measured_length = 4000.0;
  sector_->total_vertical_depth = 2500.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(outlet_.pressure, method(4000.0, 2500.0));
  for (pipe_array_desc* a : {&sector_->md, &sector_->tvd}) pipe_eng::array_free(*a);
}
