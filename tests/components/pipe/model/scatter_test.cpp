// Flow areas and hydraulic diameters, the point-data checks and the stream
// flash of the input unpacking.
#include "engines/components/pipe/model/scatter.h"

#include <cmath>
#include <memory>

#include "driver_test_support.h"
#include "platform/nesfield/nesfield.h"

namespace {

using pipe_eng::PIPE_MAIN_CONTEXT;
using Unpacking = driver_test::DriverTest;

struct EhdCase {
  const char* name;
  int32_t flow_type;
  double tubing_id, tubing_od, casing_id, deposit, inner_string;
  double given_area, given_hd, given_perimeter;
  double area, hd, perimeter;  // expected; perimeter -1 when untouched
};

// Hand-worked with pi = 3.14159265358979.
const EhdCase kEhd[] = {
    {"tube", 1, 2.441, 0, 0, 0, 0, 0, 0, 0, 0.0324984725, 0.2034166667, -1},
    {"tube with inner string", 1, 3.0, 0, 0, 0, 1.0, 0, 0, 0, 0.0436332313, 2.0 / 12, -1},
    {"inner string wider than tube", 1, 3.0, 0, 0, 0, 4.0, 0, 0, 0, 0.000976838966, 0.0025, -1},
    {"annulus by diameters", 2, 2.441, 2.875, 6.0, 0, 0, 0, 0, 0, 0.1512675499, 0.2604166667,
     2.3234695667},
    {"annulus by area and diameter", 2, 2.441, 2.875, 6.0, 0, 0, 0.05, 0.1, 0, 0.05, 0.1, 2.0},
    {"annulus by area and perimeter", 2, 2.441, 2.875, 6.0, 0, 0, 0.05, 0, 1.5, 0.05,
     0.1333333333, 1.5},
    {"tubing and annulus", 3, 2.441, 2.875, 6.0, 0, 0, 0, 0, 0, 0.1837660224, 0.2481210675, -1},
    {"tube closed by deposit", 1, 2.0, 0, 0, 1.25, 0, 0, 0, 0, 0.0, 0.0, -1},
    {"annulus closed by deposit despite given area", 2, 2.441, 2.875, 6.0, 1.6, 0, 0.05, 0.1, 0,
     0.0, 0.0, -1},
};

class SetEhd : public driver_test::DriverTest, public ::testing::WithParamInterface<EhdCase> {};

TEST_P(SetEhd, AreaHydraulicDiameterAndPerimeter) {
  const EhdCase& c = GetParam();
  auto z = std::make_unique<PIPE_MAIN_CONTEXT>();
  PIPE_SECTION section = pipe_eng::section_image();
  PIPE_SEGMENT_RESULTS* psr = pipe_eng::record_new(pipe_eng::segment_results_image());
  z->ref.section = &section;
  z->ref.psr = psr;
  psr->wetted_perimeter = -1.0;
  PIPE_POINT_DATA& p = section.point;
  p.flow_type = c.flow_type;
  p.tubing_inner_diameter = c.tubing_id;
  p.tubing_outer_diameter = c.tubing_od;
  p.casing_inner_diameter = c.casing_id;
  p.deposit_thickness = c.deposit;
  p.inner_string_outer_diameter = c.inner_string;
  p.annulus_flow_area = c.given_area;
  p.hydraulic_diameter = c.given_hd;
  p.wetted_perimeter = c.given_perimeter;
  p.wall_thickness = 0.2;
  p.roughness = 0.0006;
  int32_t status = -5;
  pipe_eng::SCATTER_POINT_DATA(*z, p, status);
  EXPECT_NEAR(z->seg.axid, c.area, 1e-9) << c.name;
  EXPECT_NEAR(z->seg.ehdft, c.hd, 1e-9) << c.name;
  EXPECT_NEAR(psr->wetted_perimeter, c.perimeter, 1e-9) << c.name;
  if (c.area > 0) {
    EXPECT_EQ(status, 0) << c.name;
  } else {
    EXPECT_NE(status, 0) << c.name;
    EXPECT_EQ(count_reports("TORV_ERR_JOB_ABORT", 1112), 1) << c.name;
  }
  pipe_eng::record_free(psr);
}

INSTANTIATE_TEST_SUITE_P(Table, SetEhd, ::testing::ValuesIn(kEhd));

TEST_F(Unpacking, PointDataDiametersAndErrors) {
  auto z = std::make_unique<PIPE_MAIN_CONTEXT>();
  PIPE_SECTION section = pipe_eng::section_image();
  z->ref.section = &section;
  PIPE_POINT_DATA& p = section.point;
  p.flow_type = 1;
  p.tubing_inner_diameter = 3.0;
  p.deposit_thickness = 0.25;
  p.wall_thickness = 0.25;
  int32_t status = 0;
  pipe_eng::SCATTER_POINT_DATA(*z, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(z->conduit.d_flow, 3.0);
  EXPECT_DOUBLE_EQ(z->conduit.d_conduit, 2.5);
  EXPECT_DOUBLE_EQ(z->seg.alt_diameter, 2.5 / 12);
  EXPECT_DOUBLE_EQ(z->conduit.d_tubing_od, 0.0);
  EXPECT_DOUBLE_EQ(z->unp.outside_diameter_in, 3.5);

  // Tubing outer diameter equal to the casing: 1111, not 1112.
  p.flow_type = 2;
  p.tubing_outer_diameter = 6.0;
  p.casing_inner_diameter = 6.0;
  p.deposit_thickness = 0;
  pipe_eng::SCATTER_POINT_DATA(*z, p, status);
  EXPECT_EQ(status, KVO_STATUS_JOB_ABORT);
  EXPECT_EQ(count_reports("TORV_ERR_JOB_ABORT", 1111), 1);
  EXPECT_EQ(count_reports("TORV_ERR_JOB_ABORT", 1112), 0);

  p.flow_type = 7;
  pipe_eng::SCATTER_POINT_DATA(*z, p, status);
  EXPECT_EQ(count_reports("TORV_ERR_JOB_ABORT", 1144), 1);

  p.flow_type = 1;
  p.tubing_inner_diameter = 0.0005;
  pipe_eng::SCATTER_POINT_DATA(*z, p, status);
  EXPECT_EQ(count_reports("TORV_ERR_JOB_ABORT", 1110), 1);
}

TEST_F(Unpacking, EnthalpyOptionUnsetGivesStatusTwo) {
  auto z = std::make_unique<PIPE_MAIN_CONTEXT>();
  PIPE_METHODS_DATA m = pipe_eng::methods_image();
  // Codes the keyword check accepts.
  for (CORRELATION_SET* s : {&m.vertical, &m.horizontal}) {
    zwk::ftext::assign(s->pressure_loss_code, "BB");
    zwk::ftext::assign(s->holdup_code, "BB");
    zwk::ftext::assign(s->map_code, "BB");
    zwk::ftext::assign(s->source_code, "ZWK");
  }
  m.enthalpy_option = -17777;
  int32_t status = 0;
  pipe_eng::SCATTER_METHODS_DATA(*z, m, status);
  EXPECT_EQ(status, 2);
  m.enthalpy_option = 1;
  pipe_eng::SCATTER_METHODS_DATA(*z, m, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(z->march.enthalpy_flag, PIPE_TRUE);
}

class Mbal4 : public driver_test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    nsfd_fluid_desc desc;
    nsfd_fluid_desc_init(&desc, "CONST");
    desc.oil_density = 53.0;
    desc.gas_density = 5.0;
    desc.gor = 0.0;
    ASSERT_EQ(nsfd_register_fluid(&desc, &fluid_), 0);
    z_ = std::make_unique<PIPE_MAIN_CONTEXT>();
    z_->march.ratei = 1000.0;
    zwk::ftext::assign(z_->march.rate_type, "LIQ");
    zwk::ftext::assign(z_->march.fluid_keyword, "CONST");
    z_->march.fluid_id = fluid_;
    NSFD_RESET_STREAM(&stream_);
  }
  int32_t fluid_ = 0;
  std::unique_ptr<PIPE_MAIN_CONTEXT> z_;
  FLUID_STREAM stream_;
};

TEST_F(Mbal4, FillsUndefinedTemperatureAndEnthalpy) {
  double p = 1000.0, t = 150.0, h = -1e31;
  int32_t status = -3;
  pipe_eng::PIPE_MBAL4(*z_, stream_, p, t, h, status);
  ASSERT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(stream_.pressure, 1000.0);
  EXPECT_GT(h, -1e30);
  EXPECT_DOUBLE_EQ(stream_.rate, 1000.0);
}

TEST_F(Mbal4, StreamManagerFailureIsTheStatus) {
  // An unknown fluid fails the state resolution; the status says so.
  z_->march.fluid_id = 424242;
  double p = 1000.0, t = 150.0, h = -1e31;
  int32_t status = 0;
  pipe_eng::PIPE_MBAL4(*z_, stream_, p, t, h, status);
  EXPECT_NE(status, 0);
  EXPECT_LE(h, -1e30);
  // A pressure the flash refuses fails too.
  z_->march.fluid_id = fluid_;
  double bad_p = std::nan("");
  status = 0;
  pipe_eng::PIPE_MBAL4(*z_, stream_, bad_p, t, h, status);
  EXPECT_NE(status, 0);
}

}  // namespace

namespace {

// The flash of the march in both directions against the stream manager's
// point routine at the same state, on a black oil with gas out of solution:
// (P, T) gives the enthalpy that NSFD_GPTFH gives there, and with the
// enthalpy flag (P, H) returns the temperature back (to 1e-6 F; the flash
// solves the enthalpy to 1e-13) with the enthalpy untouched.
TEST_F(Mbal4, BothDirectionsAgreeWithThePointRoutine) {
  nsfd_fluid_desc desc;
  nsfd_fluid_desc_init(&desc, "BLACKOIL");
  desc.gor = 500.0;
  desc.api = 35.0;
  desc.gas_sg = 0.7;
  int32_t oil = 0;
  ASSERT_EQ(nsfd_register_fluid(&desc, &oil), 0);
  z_->march.fluid_id = oil;
  zwk::ftext::assign(z_->march.fluid_keyword, "BLACKOIL");
  for (const double t_f : {80.0, 150.0, 220.0}) {
    double p = 800.0, t = t_f, h = -1e31, h_point = 0.0;
    int32_t status = -3, rc = -3;
    z_->march.enthalpy_flag = PIPE_FALSE;
    pipe_eng::PIPE_MBAL4(*z_, stream_, p, t, h, status);
    ASSERT_EQ(status, 0);
    NSFD_GPTFH(&oil, &p, &t, &h_point, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_NEAR(h, h_point, 1e-9 * std::fabs(h_point) + 1e-9) << t_f;
    EXPECT_NEAR(stream_.ptenth, h_point, 1e-9 * std::fabs(h_point) + 1e-9) << t_f;

    z_->march.enthalpy_flag = PIPE_TRUE;
    double t_back = -1e31, h_given = h_point;
    pipe_eng::PIPE_MBAL4(*z_, stream_, p, t_back, h_given, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(t_back, t_f, 1e-6) << t_f;
    EXPECT_NEAR(stream_.ptmbt, t_f, 1e-6) << t_f;
    EXPECT_DOUBLE_EQ(h_given, h_point);
  }
}

}  // namespace
