// pipe_sector_c: first-call set-up, the kept sector and its rebuild, the
// checks of the host's values, against a stand-in section march.
#include "engines/components/pipe/model/c_entry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver_test_support.h"
#include "engines/components/pipe/model/sector_driver.h"
#include "platform/nesfield/nesfield.h"
#include "tests/components/pipe/model/sector_setup_support.h"

namespace {
int g_calls = 0;
}

namespace {
void march_double(pipe_eng::PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, pipe_logical& marched,
                  pipe_logical& stop, int32_t& status) {
  (void)status;
  ++g_calls;
  marched = PIPE_TRUE;
  stop = PIPE_FALSE;
  stream.pressure -= 100.0;
  z.seg.pout = stream.pressure;
  z.seg.tout = stream.temperature;
  z.seg.hout = stream.enthalpy;
}
}  // namespace

namespace {

class CEntry : public driver_test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    pipe_eng::sector_driver_state().section_march = &march_double;
    pipe_eng::c_entry_state_reset();
    for (const char* v : {"pipe_component_create_console", "pipe_component_create_screen_file",
                          "pipe_component_create_output_file",
                          "pipe_component_create_message_file"})
      unsetenv(v);
    g_calls = 0;
    nsfd_fluid_desc desc;
    nsfd_fluid_desc_init(&desc, "CONST");
    desc.oil_density = 53.0;
    desc.gas_density = 5.0;
    ASSERT_EQ(nsfd_register_fluid(&desc, &fluid_), 0);
    data_ = std::make_unique<pipe_c_data_type>(pipe_eng::c_data_image());
    fill(*data_);
    sector_setup::set_inlet(inlet_, fluid_, "CONST", 1000.0, "LIQ", 2000.0, 150.0);
  }
  void TearDown() override {
    for (pipe_c_data_type* d : cleanup_) {
      int32_t st = 0;
      pipe_c_data_cleanup(d, &st);
    }
    pipe_eng::sector_driver_state_reset();
    DriverTest::TearDown();
  }
  // 2 7/8 in tubing in a 6 in casing, one segment of at most 500 ft a section.
  static void fill(pipe_c_data_type& d) {
    sector_setup::set_c_line(d, 2.441, 0.217, 1, 500.0);
    d.tubing_outer_diameter = 2.875;
    d.casing_inner_diameter = 6.0;
  }
  int32_t call(pipe_c_data_type& d) {
    cleanup_.push_back(&d);
    int32_t status = 55;
    pipe_sector_c(&d, &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, &outlet_, &status);
    return status;
  }
  int32_t fluid_ = 0;
  std::unique_ptr<pipe_c_data_type> data_;
  FLUID_STREAM inlet_{}, outlet_{};
  double elevation_[3] = {0.0, 0.0, 0.0};
  double distance_[3] = {0.0, 1000.0, 2000.0};
  double ambient_[3] = {100.0, 90.0, 80.0};
  std::vector<pipe_c_data_type*> cleanup_;
};

double kept_ambient(const pipe_c_data_type& d, int k) {
  return pipe_eng::ArrayView<double>(d.kept_sector->ambient)(k);
}

TEST_F(CEntry, RebuildTable) {
  pipe_c_data_type& d = *data_;
  // A new record is built.
  EXPECT_EQ(call(d), 0);
  ASSERT_NE(d.kept_sector, nullptr);
  EXPECT_EQ(d.self_address, &d);
  EXPECT_EQ(d.state, 0);
  EXPECT_EQ(g_calls, 2);
  EXPECT_NEAR(outlet_.pressure, 1800.0, 1e-9);
  PIPE_SECTOR* first = d.kept_sector;

  // Even state: the kept sector is used as it is; changed nodes are not read.
  ambient_[0] = 55.0;
  EXPECT_EQ(call(d), 0);
  EXPECT_EQ(d.kept_sector, first);
  EXPECT_DOUBLE_EQ(kept_ambient(d, 1), 100.0);

  // Odd state: rebuilt from the node arrays.
  d.state = PIPE_TRUE;
  EXPECT_EQ(call(d), 0);
  EXPECT_EQ(d.state, 0);
  EXPECT_DOUBLE_EQ(kept_ambient(d, 1), 55.0);

  // A byte copy at a new address is rebuilt there; the original keeps its
  // own sector.
  PIPE_SECTOR* original = d.kept_sector;
  auto copy = std::make_unique<pipe_c_data_type>();
  std::memcpy(copy.get(), &d, sizeof d);
  ambient_[0] = 44.0;
  EXPECT_EQ(call(*copy), 0);
  EXPECT_NE(copy->kept_sector, original);
  EXPECT_EQ(copy->self_address, copy.get());
  EXPECT_EQ(d.kept_sector, original);
  EXPECT_DOUBLE_EQ(kept_ambient(*copy, 1), 44.0);
  EXPECT_DOUBLE_EQ(kept_ambient(d, 1), 55.0);
  int32_t st = 0;
  pipe_c_data_cleanup(copy.get(), &st);
  cleanup_.pop_back();
}

TEST_F(CEntry, OptionWordsFollowTheCorrelationName) {
  pipe_c_data_type& d = *data_;
  zwk::ftext::assign(d.vertical_name, "TBB");
  zwk::ftext::assign(d.horizontal_name, "tbb");
  call(d);
  ASSERT_NE(d.kept_sector, nullptr);
  EXPECT_EQ(driver_test::trimmed(d.kept_sector->methods.vertical.option_string), "PALMER");
  EXPECT_EQ(driver_test::trimmed(d.kept_sector->methods.horizontal.option_string), "GRIFFITH");
}

TEST_F(CEntry, HostValuesAreCheckedAndNamed) {
  struct Case {
    const char* field;
    void (*spoil)(pipe_c_data_type&);
  };
  const Case cases[] = {
      {"node_count", [](pipe_c_data_type& d) { d.node_count = 1; }},
      {"node_count", [](pipe_c_data_type& d) { d.node_count = PIPE_UNSET_INT; }},
      {"tubing_inner_diameter", [](pipe_c_data_type& d) { d.tubing_inner_diameter = PIPE_UNSET_REAL; }},
      {"tubing_inner_diameter", [](pipe_c_data_type& d) { d.tubing_inner_diameter = -2.0; }},
      {"maximum_segment_length", [](pipe_c_data_type& d) { d.maximum_segment_length = 0.0; }},
      {"flow_type", [](pipe_c_data_type& d) { d.flow_type = 9; }},
      {"geometry_mode", [](pipe_c_data_type& d) { d.geometry_mode = 0; }},
      {"enthalpy_option", [](pipe_c_data_type& d) { d.enthalpy_option = PIPE_UNSET_INT; }},
      {"casing_inner_diameter", [](pipe_c_data_type& d) {
         d.flow_type = 2;
         d.casing_inner_diameter = PIPE_UNSET_REAL;
       }},
      {"given_u", [](pipe_c_data_type& d) { d.given_u = -1.0; }},
      {"given_u", [](pipe_c_data_type& d) { d.given_u = std::nan(""); }},
      {"vertical_holdup_tuning", [](pipe_c_data_type& d) { d.vertical_holdup_tuning = -0.5; }},
      {"horizontal_friction_tuning",
       [](pipe_c_data_type& d) { d.horizontal_friction_tuning = -1.0; }},
      {"outlet_pressure", [](pipe_c_data_type& d) { d.outlet_pressure = std::nan(""); }},
      {"minimum_segments", [](pipe_c_data_type& d) { d.minimum_segments = 2147483647; }},
  };
  for (const Case& c : cases) {
    kvo_testing_reset();
    auto d = std::make_unique<pipe_c_data_type>(pipe_eng::c_data_image());
    fill(*d);
    c.spoil(*d);
    EXPECT_EQ(call(*d), 1) << c.field;
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u) << c.field;
    EXPECT_NE(std::string(r[0].text).find(c.field), std::string::npos) << r[0].text;
    EXPECT_EQ(d->state & 1, 1) << "the next call rebuilds again";
    cleanup_.pop_back();
    int32_t st = 0;
    pipe_c_data_cleanup(d.get(), &st);
  }
  EXPECT_EQ(g_calls, 0);
  // NaN and missing node arrays are refused as well.
  elevation_[1] = std::nan("");
  EXPECT_EQ(call(*data_), 1);
  elevation_[1] = 0.0;
  int32_t status = 0;
  pipe_sector_c(data_.get(), &inlet_, elevation_, nullptr, ambient_, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, &outlet_, &status);
  EXPECT_EQ(status, 1);
}

TEST_F(CEntry, DamagedHeatTransferRecordsAreRefusedNamingTheField) {
  struct Case {
    const char* field;
    void (*spoil)(pipe_detailed_heat_transfer_data_type&, PIPE_DHTD_COAT&);
  };
  using H = pipe_detailed_heat_transfer_data_type;
  using C = PIPE_DHTD_COAT;
  const Case cases[] = {
      {"coat 1 thickness", [](H&, C& c) { c.thickness = std::nan(""); }},
      {"coat 1 conductivity", [](H&, C& c) { c.conductivity = 0.0; }},
      {"coat 1 conductivity", [](H&, C& c) { c.conductivity = -0.1; }},
      {"ambient_medium", [](H& h, C&) { h.ambient_medium = PIPE_UNSET_INT; }},
      {"ambient_medium", [](H& h, C&) { h.ambient_medium = 7; }},
      {"wall_conductivity", [](H& h, C&) { h.wall_conductivity = std::nan(""); }},
      {"burial_depth", [](H& h, C&) { h.burial_depth = std::nan(""); }},
      {"ambient_velocity", [](H& h, C&) { h.ambient_velocity = std::nan(""); }},
      {"earth_conductivity", [](H& h, C&) { h.earth_conductivity = 0.0; }},
      // A pipe buried at a finite depth with its ground's conductivity unset.
      {"earth_conductivity (a buried pipe",
       [](H& h, C&) {
         h.burial_depth = 36.0;
         h.earth_conductivity = PIPE_UNSET_REAL;
       }},
      {"earth_conductivity (a buried pipe",
       [](H& h, C&) {
         h.burial_depth = 0.0;
         h.earth_conductivity = PIPE_UNSET_REAL;
       }},
  };
  for (const Case& c : cases) {
    kvo_testing_reset();
    auto d = std::make_unique<pipe_c_data_type>(pipe_eng::c_data_image());
    fill(*d);
    d->enthalpy_option = 2;
    H h = pipe_eng::dhtd_image();
    C coat = pipe_eng::coat_image();
    coat.thickness = 1.0;
    coat.conductivity = 0.02;
    h.coats_in_use = 1;
    c.spoil(h, coat);
    cleanup_.push_back(d.get());
    int32_t status = 55;
    pipe_sector_c(d.get(), &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, &h, &coat,
                  nullptr, nullptr, &outlet_, &status);
    EXPECT_EQ(status, 1) << c.field;
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u) << c.field;
    EXPECT_NE(std::string(r[0].text).find(c.field), std::string::npos) << r[0].text;
    cleanup_.pop_back();
    int32_t st = 0;
    pipe_c_data_cleanup(d.get(), &st);
  }
  EXPECT_EQ(g_calls, 0);
}

// An earth conductivity is needed only where a ground conducts: the default
// image (infinitely deep, 1e31 or 1e21), a finite depth with the image's
// conductivity, and an exposed or infinitely deep pipe with it unset pass.
TEST_F(CEntry, EarthConductivityIsNeededOnlyAtAFiniteDepth) {
  struct Case {
    double depth, conductivity;
  };
  const Case cases[] = {{PIPE_NONE_REAL, PIPE_NONE_REAL}, {PIPE_NONE_REAL, 1.0e21},
                        {36.0, PIPE_NONE_REAL},        {36.0, 1.0e21},
                        {PIPE_UNSET_REAL, PIPE_UNSET_REAL}, {PIPE_NONE_REAL, PIPE_UNSET_REAL},
                        {PIPE_INFINITE_DEPTH_IN, PIPE_UNSET_REAL}};
  for (const Case& c : cases) {
    kvo_testing_reset();
    auto d = std::make_unique<pipe_c_data_type>(pipe_eng::c_data_image());
    fill(*d);
    d->enthalpy_option = 2;
    pipe_detailed_heat_transfer_data_type h = pipe_eng::dhtd_image();
    h.burial_depth = c.depth;
    h.earth_conductivity = c.conductivity;
    cleanup_.push_back(d.get());
    int32_t status = 55;
    pipe_sector_c(d.get(), &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, &h, nullptr,
                  nullptr, nullptr, &outlet_, &status);
    EXPECT_EQ(status, 0) << c.depth << " in, " << c.conductivity;
    EXPECT_EQ(count_reports("KVO_COMPONENTIZE_COCKUP"), 0) << c.depth << " in, " << c.conductivity;
    cleanup_.pop_back();
    int32_t st = 0;
    pipe_c_data_cleanup(d.get(), &st);
  }
}

// Coats in use kept in the record's own array (none passed beside it) are
// the coats of the calculation, not dropped; damaged ones are refused.
TEST_F(CEntry, CoatsInTheRecordsOwnArrayAreUsed) {
  pipe_c_data_type& d = *data_;
  d.enthalpy_option = 2;
  pipe_detailed_heat_transfer_data_type h = pipe_eng::dhtd_image();
  PIPE_DHTD_COAT own[2] = {pipe_eng::coat_image(), pipe_eng::coat_image()};
  own[0].thickness = own[1].thickness = 1.0;
  own[0].conductivity = 0.1;
  own[1].conductivity = 0.05;
  pipe_eng::array_refer(h.coats, own, 2, sizeof(PIPE_DHTD_COAT));
  h.coats_in_use = 2;
  cleanup_.push_back(&d);
  int32_t status = 55;
  pipe_sector_c(&d, &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, &h, nullptr,
                nullptr, nullptr, &outlet_, &status);
  EXPECT_EQ(status, 0);
  ASSERT_NE(d.kept_sector, nullptr);
  ASSERT_NE(d.kept_sector->dhtd, nullptr);
  pipe_eng::ArrayView<PIPE_DHTD_COAT> kept(d.kept_sector->dhtd->coats);
  ASSERT_EQ(kept.size(), 2);
  EXPECT_EQ(kept(kept.lower() + 1).conductivity, 0.05);
  own[1].conductivity = std::nan("");
  d.state = PIPE_TRUE;
  kvo_testing_reset();
  pipe_sector_c(&d, &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, &h, nullptr,
                nullptr, nullptr, &outlet_, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count_reports("KVO_COMPONENTIZE_COCKUP"), 1);
}

TEST_F(CEntry, AnUnknownCorrelationNameIsAValidationError) {
  for (const char* name : {"XYZ", "1", "*"}) {
    kvo_testing_reset();
    auto d = std::make_unique<pipe_c_data_type>(pipe_eng::c_data_image());
    fill(*d);
    zwk::ftext::assign(d->vertical_name, name);
    EXPECT_EQ(call(*d), 2) << name;
    EXPECT_EQ(count_reports("ERRNUM", 1119), 1) << name;
    cleanup_.pop_back();
    int32_t st = 0;
    pipe_c_data_cleanup(d.get(), &st);
  }
  EXPECT_EQ(g_calls, 0);
}

TEST_F(CEntry, FirstCallLeavesUnsetUnitsAndBadRecordIsRefused) {
  const int32_t seven = 7;
  PIPE_SETUP(&seven, &seven, &seven, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr);
  EXPECT_EQ(call(*data_), 0);
  EXPECT_EQ(pipe_eng::io_unit(pipe_eng::PipeUnit::NPRIM), -1);
  EXPECT_EQ(pipe_eng::io_unit(pipe_eng::PipeUnit::NMAIN), -1);
  EXPECT_EQ(pipe_eng::io_unit(pipe_eng::PipeUnit::nterm), -1);

  auto bad = std::make_unique<pipe_c_data_type>(pipe_eng::c_data_image());
  fill(*bad);
  bad->magic[0] = 1;
  EXPECT_EQ(call(*bad), 1);
  EXPECT_EQ(outlet_.pressure, -1e31);  // the default image of the stream
  cleanup_.pop_back();
}

TEST_F(CEntry, OutputFileThatCannotBeOpenedIsReportedAndTheCallGoesOn) {
  setenv("pipe_component_create_output_file", "/nonexistent-dir/report.txt", 1);
  EXPECT_EQ(call(*data_), 0);
  unsetenv("pipe_component_create_output_file");
  EXPECT_EQ(pipe_eng::io_unit(pipe_eng::PipeUnit::NPRIM), -1);
  bool told = false;
  for (const auto& r : reports())
    told = told || std::string(r.text).find("/nonexistent-dir/report.txt") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(CEntry, OutletPressureChoosesTheIteration) {
  data_->outlet_pressure = 1500.0;  // 2 sections of 100 psi each: inlet 1700
  EXPECT_EQ(call(*data_), 0);
  EXPECT_GT(g_calls, 2);
  EXPECT_NEAR(inlet_.pressure, 1700.0, 1700.0 * 1e-5);
}

}  // namespace
