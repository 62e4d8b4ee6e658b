// Whole sectors marched through the sector driver, against hand-worked and
// analytic values, and the invariants of the march.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/zwklib/common/unit_io.h"

#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using march_test::colebrook;
using march_test::kPi;
using march_test::SectorMarch;

// An incompressible liquid flowing up 1000 ft of vertical tubing: the
// elevation drop is rho L / 144 and the friction drop the Darcy-Weisbach
// drop with the Colebrook factor of Re = 1488 rho v D / mu.
TEST_F(SectorMarch, IncompressibleLiquidUpAVerticalWell) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  const double m = 10.0;
  feed(fluid, m, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double a = flow_area_ft2();
  const double d = sector->point.tubing_inner_diameter / 12.0;
  const double v = m / (50.0 * a);
  const double re = 1488.0 * 50.0 * v * d / 2.0;
  const double f = colebrook(re, sector->point.roughness / sector->point.tubing_inner_diameter);
  const double friction = f * 50.0 * v * v / (2.0 * 32.174 * d) * 1000.0 / 144.0;
  const double elevation = 50.0 * 1000.0 / 144.0;
  EXPECT_NEAR(elevation, 347.222, 1e-3);  // worked by hand
  // Tolerance: the Colebrook factor to 0.5 % between forms (friction is
  // about 5 % of the total here).
  EXPECT_NEAR(2000.0 - outlet.pressure, elevation + friction, 0.005 * friction + 0.05);
  EXPECT_NEAR(totals.dp_sums[1], elevation, 0.05);
  EXPECT_NEAR(totals.dp_sums[3], friction, 0.005 * friction + 0.01);
}

// The sector's friction, elevation and acceleration sums make up the whole
// pressure change.
TEST_F(SectorMarch, DropsSumToThePressureChange) {
  const int32_t fluid = march_test::const_gas_with_liquid(2000.0);
  nodes({0.0, 3000.0, 6000.0}, {0.0, 200.0, -100.0}, 100.0);
  feed(fluid, 5.0, 1500.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double sum = totals.dp_sums[0] + totals.dp_sums[1] + totals.dp_sums[3];
  EXPECT_GT(1500.0 - outlet.pressure, 10.0);
  EXPECT_NEAR(1500.0 - outlet.pressure, sum, 1e-6 * 1500.0);
}

// An isothermal ideal gas in a horizontal pipe: with a constant viscosity the
// friction factor is constant and p1^2 - p2^2 = f G^2 z R T L / (gc D M) in
// lbf/ft2; the march converges to it as the segments get shorter.
TEST_F(SectorMarch, IsothermalGasFollowsTheIntegratedForm) {
  const double sg = 0.65;
  const int32_t fluid = march_test::const_gas_with_liquid(1e9, sg);  // practically dry
  const double length = 20000.0;
  nodes({0.0, length}, {0.0, 0.0}, 60.0);
  const double m = 1.0;
  const double p1 = 1000.0;
  feed(fluid, m, p1, 60.0);
  const double a = flow_area_ft2();
  const double d = sector->point.tubing_inner_diameter / 12.0;
  const double g_flux = m / a;
  FLUID_STREAM s = march_test::flashed(fluid, p1, 60.0, m);
  const double mu_lb_ft_s = s.gas_viscosity / 1488.0;
  const double re = g_flux * d / mu_lb_ft_s;
  const double f = colebrook(re, sector->point.roughness / sector->point.tubing_inner_diameter);
  const double mw = 28.96 * sg;
  const double t_r = 60.0 + 459.67;
  const double p1_psf = p1 * 144.0;
  const double p2_psf =
      std::sqrt(p1_psf * p1_psf - f * g_flux * g_flux * 1545.35 * t_r * length / (32.174 * d * mw));
  const double p2 = p2_psf / 144.0;
  ASSERT_GT(p1 - p2, 40.0);

  double errors[3];
  const double lengths[3] = {10000.0, 2000.0, 250.0};
  for (int k = 0; k < 3; ++k) {
    sector->methods.maximum_segment_length = lengths[k];
    feed(fluid, m, p1, 60.0);
    ASSERT_EQ(run(), 0);
    errors[k] = std::fabs(outlet.pressure - p2);
  }
  // The finest march within 0.3 % of the drop (the acceleration term that
  // the integrated form leaves out is far smaller), and refinement does not
  // move away from the analytic value.
  EXPECT_LT(errors[2], 0.003 * (p1 - p2));
  EXPECT_LE(errors[2], errors[0] + 1e-6);
  EXPECT_LE(errors[1], errors[0] + 1e-6);
}

// Forward from the inlet, then backward from the outlet pressure found: the
// backward march returns to the inlet pressure.
TEST_F(SectorMarch, ForwardThenBackwardReturnsToTheInletPressure) {
  const int32_t fluid = march_test::const_gas_with_liquid(1500.0);
  nodes({0.0, 2000.0, 5000.0}, {0.0, 300.0, 100.0}, 100.0);
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double p_out = outlet.pressure;
  ASSERT_LT(p_out, 1150.0);
  feed(fluid, 4.0, 1200.0, 100.0);
  NSFD_RESET_STREAM(&outlet);
  outlet = inlet;
  ASSERT_EQ(run(&p_out), 0);
  // Each segment solve settles to 0.1 psi; the round trip is far closer.
  EXPECT_NEAR(inlet.pressure, 1200.0, 0.05);
}

// Without heat exchange and on level ground the outlet enthalpy is the inlet
// enthalpy; up a vertical well it is less by g dz / J.
TEST_F(SectorMarch, AdiabaticPipeKeepsEnthalpy) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  sector->methods.enthalpy_option = 1;  // energy balance with the given U
  sector->point.given_u = 0.0;
  nodes({0.0, 3000.0}, {0.0, 0.0}, 60.0);
  feed(fluid, 5.0, 1500.0, 150.0);
  ASSERT_EQ(run(), 0);
  FLUID_STREAM in = march_test::flashed(fluid, 1500.0, 150.0, 5.0);
  EXPECT_NEAR(outlet.enthalpy, in.enthalpy, 1e-4);

  nodes({0.0, 0.0}, {0.0, 1000.0}, 60.0);
  feed(fluid, 5.0, 1500.0, 150.0);
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(outlet.enthalpy, in.enthalpy - 1000.0 * 32.18 / 25039.0, 1e-3);
}

// A given U: the temperature approaches ambient as
// T = Ta + (Tin - Ta) exp(-U pi D x / (m cp)), D the outer diameter.
TEST_F(SectorMarch, GivenCoefficientGivesTheExponentialApproach) {
  const double cp = 0.5;
  const int32_t fluid = march_test::const_liquid(50.0, 0.5, cp);
  sector->methods.enthalpy_option = 1;
  const double u = 2.0;
  sector->point.given_u = u;
  const double length = 5000.0;
  nodes({0.0, length}, {0.0, 0.0}, 60.0);
  const double m = 4.0;
  feed(fluid, m, 1500.0, 160.0);
  ASSERT_EQ(run(), 0);
  const double d_out = (sector->point.tubing_inner_diameter + 2.0 * sector->point.wall_thickness) / 12.0;
  const double expected = 60.0 + 100.0 * std::exp(-u * kPi * d_out * length / (m * cp * 3600.0));
  // Tolerance: the pressure work of the 16 psi friction drop warms the
  // liquid by at most dp 144 / (rho J cp) = 0.12 F here.
  EXPECT_NEAR(outlet.temperature, expected, 0.15);
  EXPECT_LT(outlet.temperature, 130.0);
}

TEST_F(SectorMarch, TwoIdenticalCallsGiveIdenticalResults) {
  const int32_t fluid = march_test::const_gas_with_liquid(1500.0);
  nodes({0.0, 2000.0, 5000.0}, {0.0, 300.0, 100.0}, 100.0);
  zwk::ftext::assign(sector->further.segment_control_key, "ON");
  sector->further.substep_tolerance = 1e-3;
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double p1 = outlet.pressure, t1 = outlet.temperature;
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(outlet.pressure, p1);
  EXPECT_EQ(outlet.temperature, t1);
}

TEST_F(SectorMarch, StepDoublingAgreesWithSingleSolves) {
  const int32_t fluid = march_test::const_gas_with_liquid(1500.0);
  nodes({0.0, 4000.0}, {0.0, 400.0}, 100.0);
  sector->methods.maximum_segment_length = 50.0;
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double p_off = outlet.pressure;
  sector->methods.maximum_segment_length = 1000.0;
  zwk::ftext::assign(sector->further.segment_control_key, "ON");
  sector->further.substep_tolerance = 1e-5;
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(outlet.pressure, p_off, 0.002 * (1200.0 - p_off));
}

}  // namespace

namespace {

// The sub-step controller at work: its log rows on the printed output, and
// the same profile from a second identical call (the kept step starts
// afresh).
TEST_F(SectorMarch, SubStepLogAndFreshStartPerCalculation) {
  const int32_t fluid = march_test::const_gas_with_liquid(1500.0);
  nodes({0.0, 4000.0}, {0.0, 400.0}, 100.0);
  sector->methods.maximum_segment_length = 2000.0;
  zwk::ftext::assign(sector->further.segment_control_key, "ON");
  sector->further.substep_tolerance = 1e-5;
  print_to(pipe_eng::PipeUnit::NPRIM, 43, "aslc_log.txt");
  set_switch(275);
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double first = outlet.pressure;
  set_switch(275, false);
  const std::string text = printed(pipe_eng::PipeUnit::NPRIM, 43, "aslc_log.txt");
  EXPECT_GT(march_test::count(text, " aslc to"), 2u) << text;  // more sub-steps than the two segments
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(outlet.pressure, first);
}

}  // namespace

namespace {

// The half mode of the sub-step controller (no half steps, growth from the
// tolerance test alone) gives the profile of single solves.
TEST_F(SectorMarch, HalfModeAgreesWithSingleSolves) {
  const int32_t fluid = march_test::const_gas_with_liquid(1500.0);
  nodes({0.0, 4000.0}, {0.0, 400.0}, 100.0);
  sector->methods.maximum_segment_length = 50.0;
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double p_off = outlet.pressure;
  sector->methods.maximum_segment_length = 1000.0;
  zwk::ftext::assign(sector->further.segment_control_key, "HALF");
  sector->methods.tolerance[0] = {2.0, 1e31, 1.0};  // sub-steps of at most 2 psi
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(outlet.pressure, p_off, 0.002 * (1200.0 - p_off));
}

}  // namespace

namespace {

// The same round trip with sub-step control: the backward march's sub-steps
// start from a rising estimate and still return to the inlet pressure.
TEST_F(SectorMarch, ForwardThenBackwardWithSubSteps) {
  const int32_t fluid = march_test::const_gas_with_liquid(1500.0);
  nodes({0.0, 2000.0, 5000.0}, {0.0, 300.0, 100.0}, 100.0);
  zwk::ftext::assign(sector->further.segment_control_key, "ON");
  sector->further.substep_tolerance = 1e-5;
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double p_out = outlet.pressure;
  feed(fluid, 4.0, 1200.0, 100.0);
  outlet = inlet;
  ASSERT_EQ(run(&p_out), 0);
  EXPECT_NEAR(inlet.pressure, 1200.0, 0.5);
}

}  // namespace

namespace {

// An outlet pressure met by iterating on the inlet pressure (energy balance
// on): the sector sums are those of the final march alone and make up its
// pressure change.
TEST_F(SectorMarch, IterationSumsDescribeTheFinalMarch) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  sector->methods.enthalpy_option = 1;
  sector->point.given_u = 0.0;
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 10.0, 2000.0, 100.0);
  outlet = inlet;
  const double p_out = 1000.0;
  ASSERT_EQ(run(&p_out), 0);
  EXPECT_NEAR(outlet.pressure, 1000.0, 1.0);
  const double sum = totals.dp_sums[0] + totals.dp_sums[1] + totals.dp_sums[3];
  EXPECT_NEAR(inlet.pressure - outlet.pressure, sum, 0.01);
}

}  // namespace

namespace {

// The other updates of the outlet estimate (substitution, secant, regula
// falsi) settle on the same profile as the damped update, within the
// iteration tolerance of 0.1 psi per segment.
TEST_F(SectorMarch, EstimateUpdatesAgree) {
  const int32_t fluid = march_test::const_gas_with_liquid(1500.0);
  nodes({0.0, 2000.0, 5000.0}, {0.0, 300.0, 100.0}, 100.0);
  feed(fluid, 4.0, 1200.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double p_default = outlet.pressure;
  for (int k : {230, 124, 772}) {
    set_switch(k);
    feed(fluid, 4.0, 1200.0, 100.0);
    ASSERT_EQ(run(), 0) << k;
    EXPECT_NEAR(outlet.pressure, p_default, 0.5) << k;
    set_switch(k, false);
  }
}

}  // namespace

namespace {

std::vector<pipe_results_type> g_host_records;
extern "C" void keep_host_record(FLUID_STREAM*, pipe_results_type* r) {
  g_host_records.push_back(*r);
}

// Three sections marched through the driver, every position from the march
// itself: nodes at horizontal distances 0, 1000, 3000, 4000 ft and
// elevations 0, 100, 50, 200 ft. The host records' segment ends follow on
// from one another, each segment lies on its section's line, its length is
// the distance between its ends, the section ends fall on the nodes and the
// last end on the outlet node. Tolerance 1e-6 ft.
TEST_F(SectorMarch, PositionsAccumulateAcrossSections) {
  g_host_records.clear();
  pipe_eng::pipe_setup_state().callbacks[PIPE_SLOT_PIPE_RESULTS] =
      reinterpret_cast<pipe_host_routine>(&keep_host_record);
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  const std::vector<double> x = {0.0, 1000.0, 3000.0, 4000.0}, e = {0.0, 100.0, 50.0, 200.0};
  nodes(x, e, 100.0);
  feed(fluid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  ASSERT_GE(g_host_records.size(), 3u);
  const pipe_results_type* prev = nullptr;
  std::vector<int> per_section(3, 0);
  for (const pipe_results_type& r : g_host_records) {
    ASSERT_GE(r.section_no, 1);
    ASSERT_LE(r.section_no, 3);
    const int k = r.section_no;  // section k runs from node k to node k + 1
    ++per_section[k - 1];
    const double dx = x[k] - x[k - 1], de = e[k] - e[k - 1];
    if (prev) {
      EXPECT_NEAR(r.first_coordinate_1, prev->first_coordinate_2, 1e-6);
      EXPECT_NEAR(r.second_coordinate_1, prev->second_coordinate_2, 1e-6);
    } else {
      EXPECT_NEAR(r.first_coordinate_1, 0.0, 1e-6);
      EXPECT_NEAR(r.second_coordinate_1, 0.0, 1e-6);
    }
    const double sx = r.first_coordinate_2 - r.first_coordinate_1;
    const double se = r.second_coordinate_2 - r.second_coordinate_1;
    EXPECT_NEAR(sx * de, se * dx, 1e-6 * std::hypot(dx, de)) << "on the line of section " << k;
    EXPECT_NEAR(std::hypot(sx, se), r.segment_length, 1e-6);
    EXPECT_NEAR(r.inclination, std::atan2(de, dx) * 180.0 / kPi, 1e-6);
    if (r.segment_no == r.segment_count) {
      EXPECT_NEAR(r.first_coordinate_2, x[k], 1e-6) << "end of section " << k;
      EXPECT_NEAR(r.second_coordinate_2, e[k], 1e-6) << "end of section " << k;
    }
    prev = &r;
  }
  for (int n : per_section) EXPECT_GT(n, 0);
  EXPECT_NEAR(prev->first_coordinate_2, 4000.0, 1e-6);
  EXPECT_NEAR(prev->second_coordinate_2, 200.0, 1e-6);
}

// The results array of a real march keeps every segment of every section:
// three sections of three segments leave nine records, numbered by section
// and segment, their outlet pressures falling along the flow.
TEST_F(SectorMarch, ResultsArrayKeepsEverySectionOfTheMarch) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 250.0, 500.0, 750.0}, {0.0, 0.0, 0.0, 0.0}, 100.0);  // 250 ft: 3 segments
  feed(fluid, 10.0, 2000.0, 100.0);
  keep_results(2);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(totals.record_count, 9);
  ASSERT_EQ(pipe_eng::array_count(sector->results), 9);
  pipe_eng::ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
  double p = 2000.0;
  for (int64_t k = 1; k <= 9; ++k) {
    ASSERT_NE(a(k), nullptr) << k;
    EXPECT_EQ(a(k)->section_number, (k - 1) / 3 + 1) << k;
    EXPECT_EQ(a(k)->segment_number, (k - 1) % 3 + 1) << k;
    EXPECT_LT(a(k)->pout, p) << k;
    p = a(k)->pout;
  }
  EXPECT_DOUBLE_EQ(a(9)->pout, outlet.pressure);
  free_results();
}

}  // namespace

namespace {

// Layer temperatures that do not settle (an impossible U tolerance) are a
// warning, not an error: the march ends normally, every segment carries the
// mark "U" and the warning is written once for each section.
TEST_F(SectorMarch, UnsettledLayerIterationWarnsOncePerSectionAndMarksTheSegments) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 1000.0, 2000.0}, {0.0, 0.0, 0.0}, 50.0);
  sector->methods.maximum_segment_length = 500.0;
  sector->methods.enthalpy_option = 2;
  // No given coefficient: a given 0 would mean no heat transfer at all.
  sector->point.given_u = PIPE_UNSET_REAL;
  const pipe_logical no_coats = PIPE_FALSE;
  if (!sector->dhtd) pipe_eng::PIPE_DHTD_CONSTRUCT_I(sector, nullptr, nullptr, &no_coats);
  ASSERT_NE(sector->dhtd, nullptr);
  sector->dhtd->wall_conductivity = 26.0;
  sector->dhtd->ambient_medium = 1;
  sector->dhtd->ambient_velocity = 1.0;
  sector->dhtd->model_year = 2;
  pipe_eng::pipe_setup_state().settings.supp[93 - 1] = -1.0;
  print_to(pipe_eng::PipeUnit::NMAIN, 44, "layer_warning.txt");
  keep_results(2);
  feed(fluid, 10.0, 1000.0, 150.0);
  const int32_t status = run();
  const std::string text = printed(pipe_eng::PipeUnit::NMAIN, 44, "layer_warning.txt");
  EXPECT_EQ(status, 0);
  EXPECT_LT(outlet.temperature, 150.0);
  EXPECT_EQ(march_test::count(text, "did not converge"), 2u) << text;
  pipe_eng::ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
  ASSERT_GE(totals.record_count, 4);
  for (int64_t k = 1; k <= totals.record_count; ++k) EXPECT_EQ(a(k)->march_marks[1], 'U') << k;
  free_results();
}

}  // namespace

namespace {

// A liquid line that runs out of pressure ends at the minimum-pressure
// termination whatever its inlet pressure, also when its last pressures
// land between the march's own limit (0.147 psia) and the stream manager's
// lowest pressure (1 psia), where the stream manager refuses the flash.
TEST_F(SectorMarch, RunningOutOfPressureIsTheTerminationWhereverTheLastPressureLands) {
  const int32_t fluid = march_test::const_liquid(62.4, 1.0);
  nodes({0.0, 40000.0}, {0.0, 0.0}, 60.0);
  sector->methods.maximum_segment_length = 1000.0;
  // About 0.0153 psi/ft of friction (10 lb/s of water, Re 93000, f 0.019):
  // 40 to 60 psia run out within the first 4000 ft, the half-psia steps put
  // the last pressures all over the 0 to 1 psia band.
  march_test::ErrorText<200> text;
  auto run_from = [&](double p) {
    feed(fluid, 10.0, p, 60.0);
    pipe_eng::SectorOptional opt;
    text.attach(opt);
    return run_with(opt);
  };
  for (double p = 40.0; p <= 60.0; p += 0.5) {
    const int32_t status = run_from(p);
    const std::string message = text.full();
    EXPECT_EQ(status, -1) << "inlet " << p << " psia: " << message;
    EXPECT_NE(message.find("Calculated pressure is too low"), std::string::npos)
        << "inlet " << p << " psia: " << message;
  }
  // A line whose outlet comes near the band (inlets of 28 to 34 psia for
  // about 30.6 psi of friction): every run ends completed or at the
  // termination, never as an error.
  nodes({0.0, 2000.0}, {0.0, 0.0}, 60.0);
  for (double p = 28.0; p <= 34.0; p += 0.05) {
    const int32_t status = run_from(p);
    const std::string message = text.full();
    EXPECT_LE(status, 0) << "inlet " << p << " psia: " << message;
    if (status == -1) {
      EXPECT_NE(message.find("Calculated pressure is too low"), std::string::npos)
          << "inlet " << p << " psia: " << message;
    }
  }
}

}  // namespace

namespace {

// Switch 97 keeps the acceleration drop from the step before; the first
// step of a march has none, so an incompressible liquid (no acceleration
// at all) ends where it ends without the switch.
TEST_F(SectorMarch, Switch97MarchesWithTheAccelerationOfTheStepBefore) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  const double without = outlet.pressure;
  set_switch(97);
  feed(fluid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  // Tolerance: a liquid of constant density has no acceleration drop; the
  // two marches differ only in the round-off of the segment iteration.
  EXPECT_NEAR(outlet.pressure, without, 1e-6 * 2000.0);
  EXPECT_NEAR(totals.dp_sums[1], 50.0 * 1000.0 / 144.0, 0.05);  // rho L / 144
  EXPECT_DOUBLE_EQ(totals.dp_sums[0], 0.0);  // the acceleration sum
}

}  // namespace

namespace {

// A shut-in well: at zero rate the column is static, its gradient the
// hydrostatic one with no friction and no acceleration. 1000 ft of a
// 50 lb/ft3 liquid: 50 x 1000 / 144 = 347.222 psi.
TEST_F(SectorMarch, ShutInColumnIsHydrostatic) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  feed(fluid, 0.0, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  // Tolerance: the segment pressure iteration's absolute test (0.1 psi a
  // segment, ten segments at most).
  EXPECT_NEAR(2000.0 - outlet.pressure, 347.222, 0.05);
  EXPECT_NEAR(totals.dp_sums[1], 347.222, 0.05);
  EXPECT_DOUBLE_EQ(totals.dp_sums[3], 0.0);  // friction
  EXPECT_DOUBLE_EQ(totals.dp_sums[0], 0.0);  // acceleration

  // Gas and liquid at rest take the same path through a two-phase
  // correlation: no flow pattern, no friction.
  const int32_t wet_gas = march_test::const_gas_with_liquid(2000.0);
  sector_setup::set_methods(sector->methods, "BBR", 100.0, 0);
  feed(wet_gas, 0.0, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  EXPECT_GT(totals.dp_sums[1], 0.0);
  EXPECT_LT(totals.dp_sums[1], 347.222);
  EXPECT_DOUBLE_EQ(totals.dp_sums[3], 0.0);
}

// An erosion method the engine does not know marches like any other: no
// erosional velocity (1e20) on every segment, and one note on the message
// file for the whole calculation, however many sections.
TEST_F(SectorMarch, UnknownErosionMethodIsNotedOnceAndGivesNoVelocity) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 1000.0, 2000.0}, {0.0, 0.0, 0.0}, 50.0);
  zwk::ftext::assign(sector->methods.erosion_method, "Api2");
  print_to(pipe_eng::PipeUnit::NMAIN, 44, "erosion_note.txt");
  keep_results(2);
  feed(fluid, 10.0, 1000.0, 50.0);
  const int32_t status = run();
  const std::string text = printed(pipe_eng::PipeUnit::NMAIN, 44, "erosion_note.txt");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(march_test::count(text, "Erosion method \"Api2\""), 1u) << text;
  pipe_eng::ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
  ASSERT_GE(totals.record_count, 3);
  for (int64_t k = 2; k <= totals.record_count; ++k) EXPECT_EQ(a(k)->erosional_velocity, 1e20) << k;
  free_results();
}

}  // namespace
