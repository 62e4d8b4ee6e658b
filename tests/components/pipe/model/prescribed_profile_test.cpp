// Prescribed-profile look-ups, positions and the march output table.
#include "engines/components/pipe/model/prescribed_profile.h"

#include <memory>
#include <vector>

#include "driver_test_support.h"
#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/model/sector_setup_support.h"

namespace {

using pipe_eng::PIPE_MAIN_CONTEXT;
using Profile = driver_test::DriverTest;

struct Table {
  pipe_array_desc d{};
  explicit Table(const std::vector<std::pair<double, double>>& pts) {
    const int32_t n = static_cast<int32_t>(pts.size());
    pipe_eng::PIPE_MARCH_MODE_GROW(d, &n);
    pipe_eng::ArrayView<MARCH_MODE_POINT> v(d);
    for (int32_t k = 0; k < n; ++k) {
      v(k + 1).position = pts[k].first;
      v(k + 1).pressure = pts[k].second;
    }
  }
  ~Table() { pipe_eng::array_free(d); }
};

struct LookupCase {
  const char* name;
  std::vector<std::pair<double, double>> points;  // position, pressure
  double x;
  int64_t index;
  double pressure;
};

TEST_F(Profile, LookupTable) {
  const std::vector<LookupCase> cases = {
      {"one point", {{500, 1200}}, 3000, 1, 1200},
      {"ascending inside", {{0, 1000}, {100, 900}, {200, 700}, {300, 600}}, 150, 2, 800},
      {"ascending exact hit", {{0, 1000}, {100, 900}, {200, 700}, {300, 600}}, 200, 3, 700},
      {"ascending first end", {{0, 1000}, {100, 900}, {200, 700}, {300, 600}}, 0, 1, 1000},
      {"ascending last end", {{0, 1000}, {100, 900}, {200, 700}, {300, 600}}, 300, 3, 600},
      {"below the table", {{0, 1000}, {100, 900}, {200, 700}}, -50, 1, 1050},
      {"above the table", {{0, 1000}, {100, 900}, {200, 700}}, 250, 2, 600},
      {"descending inside", {{300, 600}, {200, 700}, {100, 900}, {0, 1000}}, 150, 2, 800},
      {"descending exact hit", {{300, 600}, {200, 700}, {100, 900}, {0, 1000}}, 100, 3, 900},
      {"equal neighbours", {{0, 1000}, {100, 900}, {100, 800}, {200, 700}}, 100, 2, 900},
  };
  for (const LookupCase& c : cases) {
    Table t(c.points);
    EXPECT_EQ(pipe_eng::MM_FIND_ELEMENT(t.d, c.x), c.index) << c.name;
    EXPECT_NEAR(pipe_eng::mm_profile_value(t.d, c.x, &MARCH_MODE_POINT::pressure), c.pressure,
                1e-9)
        << c.name;
  }
  EXPECT_EQ(count_reports("KVO_NTRPL8", KVO_MSG_NTRPL8_SAME_X), 0);
}

TEST_F(Profile, PositionsMirroredInBackwardMarch) {
  auto z = std::make_unique<PIPE_MAIN_CONTEXT>();
  PIPE_SEGMENT_RESULTS* psr = pipe_eng::record_new(pipe_eng::segment_results_image());
  double extent[2] = {900.0, 1000.0};
  z->ref.psr = psr;
  z->ref.well_extent = extent;
  psr->sector.measured_length = 600.0;  // to the end of the current section
  z->seg.section_length = 200.0;
  z->seg.segmtl = 50.0;
  z->ctl.loop[1] = 100.0;  // marched so far in the section
  z->march.direction = 1;
  double a = 0, b = 0;
  pipe_eng::MM_GET_POSITIONS(*z, a, b);
  EXPECT_DOUBLE_EQ(a, 500.0);
  EXPECT_DOUBLE_EQ(b, 550.0);
  z->march.direction = -1;
  pipe_eng::MM_GET_POSITIONS(*z, a, b);
  EXPECT_DOUBLE_EQ(a, 500.0);
  EXPECT_DOUBLE_EQ(b, 450.0);

  // The pressure of a backward march comes from the mirrored positions.
  Table t({{0, 2000}, {1000, 1000}});
  z->march.pamm = &t.d;
  int32_t status = 0;
  pipe_eng::PIPE_MARCH_MODE_GET_PRESSURE(*z, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(z->seg.pin, 1500.0, 1e-9);
  EXPECT_NEAR(z->seg.pout, 1550.0, 1e-9);
  EXPECT_NEAR(z->seg.pave, 1525.0, 1e-9);
  pipe_eng::record_free(psr);
}

// The prescribed temperature and rate of a segment from 500 to 550 ft of a
// profile 0 ft (200 F, 10 lb/s) to 1000 ft (100 F, 20 lb/s): by the straight
// line tin = 150 F, tout = 145 F, tave = 147.5 F, and pin = 1500, pout =
// 1450 psia; the enthalpies are the fluid's at (p, t): for a constant
// liquid of cp 0.5 Btu/(lb F) and 50 lb/ft3, h = cp T + p/rho, so they
// differ by 0.5 x 5 + 50 x 144 / (50 x 778.169) = 2.5 + 0.185050 Btu/lb. "PQt" keeps the march rate; "Pqt" takes
// the mean of the profile's rates at the two ends, (15 + 15.5) / 2 = 15.25.
TEST_F(Profile, TemperatureEnthalpyAndRateFromTheProfile) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0, 0.5);
  auto z = std::make_unique<PIPE_MAIN_CONTEXT>();
  PIPE_SEGMENT_RESULTS* psr = pipe_eng::record_new(pipe_eng::segment_results_image());
  z->ref.psr = psr;
  psr->sector.measured_length = 600.0;
  z->seg.section_length = 200.0;
  z->seg.segmtl = 50.0;
  z->ctl.loop[1] = 100.0;
  z->march.direction = 1;
  z->march.fluid_id = fluid;
  z->march.ratei = 10.0;
  Table t({{0, 2000}, {1000, 1000}});
  pipe_eng::ArrayView<MARCH_MODE_POINT> v(t.d);
  v(1).temperature = 200.0;
  v(2).temperature = 100.0;
  v(1).rate = 10.0;
  v(2).rate = 20.0;
  v(1).fluid_id = v(2).fluid_id = fluid;
  v(1).direction = v(2).direction = 1;
  v(1).enthalpy = v(2).enthalpy = 0.0;
  z->march.pamm = &t.d;
  zwk::ftext::assign(z->march.march_mode, "PQt");
  FLUID_STREAM s;
  NSFD_RESET_STREAM(&s);
  int32_t status = 0;
  pipe_eng::PIPE_MARCH_MODE_GET_PRESSURE(*z, status);
  pipe_eng::PIPE_MARCH_MODE_GET_THQC(*z, s, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(z->seg.tin, 150.0, 1e-9);
  EXPECT_NEAR(z->seg.tout, 145.0, 1e-9);
  EXPECT_NEAR(z->seg.tave, 147.5, 1e-9);
  EXPECT_NEAR(z->seg.hin - z->seg.hout, 2.5 + 0.185050, 1e-6);
  EXPECT_NEAR(z->seg.have, 0.5 * (z->seg.hin + z->seg.hout), 1e-12);
  EXPECT_EQ(z->march.ratei, 10.0);
  zwk::ftext::assign(z->march.march_mode, "Pqt");
  sector_setup::set_inlet(s, fluid, "CONST", 10.0, "MASS", 1500.0, 150.0);
  pipe_eng::PIPE_MARCH_MODE_GET_THQC(*z, s, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(z->march.ratei, 15.25, 1e-9);
  pipe_eng::record_free(psr);
}

TEST_F(Profile, UnallocatedProfileAbortsTheJob) {
  auto z = std::make_unique<PIPE_MAIN_CONTEXT>();
  int32_t status = 0;
  pipe_eng::PIPE_MARCH_MODE_GET_PRESSURE(*z, status);
  EXPECT_EQ(status, KVO_STATUS_JOB_ABORT);
  EXPECT_EQ(count_reports("TORV_ERR_JOB_ABORT", 1971), 1);
}

TEST_F(Profile, GrowCreatesResizesAndMarksUnused) {
  pipe_array_desc d{};
  pipe_eng::PIPE_MARCH_MODE_GROW(d);
  ASSERT_EQ(pipe_eng::array_count(d), 10);
  pipe_eng::ArrayView<MARCH_MODE_POINT> v(d);
  v(1).pressure = 123.0;
  pipe_eng::PIPE_MARCH_MODE_GROW(d);
  ASSERT_EQ(pipe_eng::array_count(d), 20);
  pipe_eng::ArrayView<MARCH_MODE_POINT> w(d);
  EXPECT_DOUBLE_EQ(w(1).pressure, 123.0);
  EXPECT_DOUBLE_EQ(w(20).position, 1e31);
  // An empty array grows to a usable size instead of staying empty.
  const int32_t zero = 0;
  pipe_eng::PIPE_MARCH_MODE_GROW(d, &zero);
  EXPECT_EQ(pipe_eng::array_count(d), 0);
  pipe_eng::PIPE_MARCH_MODE_GROW(d);
  EXPECT_EQ(pipe_eng::array_count(d), 10);
  pipe_eng::array_free(d);
}

TEST_F(Profile, EndOfSegmentRecordsUpstreamValues) {
  auto z = std::make_unique<PIPE_MAIN_CONTEXT>();
  PIPE_SEGMENT_RESULTS* psr = pipe_eng::record_new(pipe_eng::segment_results_image());
  double extent[2] = {1000.0, 1000.0};
  z->ref.psr = psr;
  z->ref.well_extent = extent;
  pipe_array_desc out{};
  const int32_t two = 2;
  pipe_eng::PIPE_MARCH_MODE_GROW(out, &two);
  z->march.march_out = &out;
  z->march.direction = -1;
  z->march.march_points = 1;
  psr->sector.measured_length = 1000.0;
  psr->segment_number = 2;
  z->seg.section_length = 1000.0;
  z->seg.segmtl = 100.0;
  z->seg.pin = 500;
  z->seg.pout = 600;
  EXPECT_DOUBLE_EQ(pipe_eng::PIPE_MARCH_MODE_END_OF_SEGMENT(*z), 100.0);
  pipe_eng::ArrayView<MARCH_MODE_POINT> v(out);
  // Index 3 grew the array; the point takes the outlet values of a backward
  // march and the position nearer the sector inlet.
  ASSERT_GE(pipe_eng::array_count(out), 3);
  EXPECT_DOUBLE_EQ(v(3).position, 900.0);
  EXPECT_DOUBLE_EQ(v(3).pressure, 600.0);
  EXPECT_EQ(v(3).direction, -1);
  EXPECT_DOUBLE_EQ(v(4).position, 1e31);
  pipe_eng::array_free(out);
  pipe_eng::record_free(psr);
}

}  // namespace
