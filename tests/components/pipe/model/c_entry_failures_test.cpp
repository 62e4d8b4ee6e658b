// pipe_sector_c with the engine's own march: every failure of a calculation
// names its cause through the error library (the host's error text) and, for
// the march's own failures, on the message unit; values no calculation can
// take are refused with status 1 naming the field.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "driver_test_support.h"
#include "engines/components/pipe/model/c_entry.h"
#include "engines/components/pipe/model/sector_driver.h"
#include "platform/nesfield/nesfield.h"
#include "platform/wendrake/wendrake.h"
#include "tests/components/pipe/model/sector_setup_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A horizontal well of 2000 ft in two sections, open to a 60 ft layer over
// its length (the bundled horizontal oil well), or a plain flowline.
class CEntryFailures : public driver_test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    pipe_eng::sector_driver_state_reset();
    pipe_eng::c_entry_state_reset();
    for (const char* v : {"pipe_component_create_console", "pipe_component_create_screen_file",
                          "pipe_component_create_output_file",
                          "pipe_component_create_message_file"})
      unsetenv(v);
    nsfd_fluid_desc desc;
    nsfd_fluid_desc_init(&desc, "BLACKOIL");
    desc.api = 35.0;
    desc.gas_sg = 0.7;
    desc.gor = 300.0;
    desc.water_cut = 10.0;
    ASSERT_EQ(nsfd_register_fluid(&desc, &fluid_), 0);
    data_ = std::make_unique<pipe_c_data_type>(pipe_eng::c_data_image());
    fill(*data_);
    sector_setup::set_inlet(inlet_, fluid_, "BLACKOIL", 50.0, "LIQ", 2300.0, 180.0);
    wendrake_completion_init(&completion_, 2500.0);
    zwk::ftext::assign(completion_.inflow_model, "SSOIL");
    zwk::ftext::assign(completion_.skin_model, "UNUSED");
    completion_.given_skin = 1.0;
    completion_.kx = 200.0;
    completion_.kz = 10.0;
    completion_.thickness = 60.0;
    completion_.drainage_radius = 1500.0;
    completion_.interval_start = 0.0;
    completion_.interval_end = 2000.0;
  }
  void TearDown() override {
    int32_t st = 0;
    pipe_c_data_cleanup(data_.get(), &st);
    pipe_eng::sector_driver_state_reset();
    DriverTest::TearDown();
  }
  // A 4 in bore, at least 4 segments of at most 100 ft a section.
  static void fill(pipe_c_data_type& d) { sector_setup::set_c_line(d, 4.0, 0.25, 4, 100.0); }
  int32_t call(bool with_completion = false) {
    int32_t status = 55;
    pipe_sector_c(data_.get(), &inlet_, elevation_, distance_, ambient_, nullptr,
                  with_completion ? &completion_ : nullptr, nullptr, nullptr, nullptr, nullptr,
                  &outlet_, &status);
    return status;
  }
  // The text of every report joined, one a line.
  static std::string report_texts() {
    std::string all;
    for (const auto& r : reports()) all += std::string(r.line) + "\n";
    return all;
  }

 public:
  int32_t fluid_ = 0;
  std::unique_ptr<pipe_c_data_type> data_;
  FLUID_STREAM inlet_{}, outlet_{};
  WELL_COMPLETION completion_{};
  double elevation_[3] = {0.0, 0.0, 0.0};
  double distance_[3] = {0.0, 1000.0, 2000.0};
  double ambient_[3] = {180.0, 180.0, 180.0};
};

TEST_F(CEntryFailures, TheFixtureRuns) {
  EXPECT_EQ(call(true), 0) << report_texts();
  EXPECT_EQ(call(false), 0) << report_texts();
}

// A calculation the stream manager's refusal ends says which state was
// refused and its values, in the error library's report (the host's error
// text) and on the message unit; values that are no numbers are refused
// before the march, naming the field.
TEST_F(CEntryFailures, EveryFailureNamesItsCause) {
  struct Case {
    const char* what;
    void (*spoil)(CEntryFailures&);
    bool completion;
    int32_t status;
    std::vector<std::string> said;  // in the report and (a march's) on the message unit
  };
  const Case cases[] = {
      {"layer pressure above the stream manager's range",
       [](CEntryFailures& f) { f.completion_.layer_pressure = 30000.0; }, true, NSFD_OUT_OF_RANGE,
       {"layer state of the completion", "pressure 30000 psia"}},
      {"completion interval of 5e-324 ft",
       [](CEntryFailures& f) { f.completion_.interval_end = 5e-324; }, true, NSFD_BAD_RATE,
       {"inflow of the completion segment", "rate inf"}},
      {"first node 1e7 ft up", [](CEntryFailures& f) { f.elevation_[0] = 1e7; }, false,
       NSFD_OUT_OF_RANGE, {"stream manager refused", "outside the range", "pressure 2"}},
      {"ambient temperature of 1e6 degF", [](CEntryFailures& f) { f.ambient_[1] = 1e6; }, false,
       NSFD_OUT_OF_RANGE, {"stream manager refused", "outside the range", "temperature"}},
      {"NaN layer pressure", [](CEntryFailures& f) { f.completion_.layer_pressure = kNaN; }, true,
       1, {"completion layer_pressure"}},
  };
  const std::string messages = ::testing::TempDir() + "c_entry_failures_messages.txt";
  for (const Case& c : cases) {
    TearDown();
    std::remove(messages.c_str());
    setenv("pipe_component_create_message_file", messages.c_str(), 1);
    SetUp();
    setenv("pipe_component_create_message_file", messages.c_str(), 1);
    c.spoil(*this);
    EXPECT_EQ(call(c.completion), c.status) << c.what << "\n" << report_texts();
    unsetenv("pipe_component_create_message_file");
    const std::string said = report_texts();
    std::string unit;
    {
      zwk::uio::flush(pipe_eng::io_unit(pipe_eng::PipeUnit::NMAIN));
      std::ifstream in(messages);
      std::stringstream ss;
      ss << in.rdbuf();
      unit = ss.str();
    }
    for (const std::string& part : c.said) {
      EXPECT_NE(said.find(part), std::string::npos) << c.what << ": " << part << "\n" << said;
      if (c.status != 1) {
        EXPECT_NE(unit.find(part), std::string::npos) << c.what << ": " << part << "\n" << unit;
      }
    }
  }
  std::remove(messages.c_str());
}

// A missing stream and a record whose self address was made to name itself
// are refused with status 1 and a report that says so; nothing the forged
// record names is marched or freed.
TEST_F(CEntryFailures, MissingStreamsAndForgedRecordsAreNamed) {
  int32_t status = 55;
  pipe_sector_c(data_.get(), nullptr, elevation_, distance_, ambient_, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, &outlet_, &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(report_texts().find("inlet stream (argument 2) is missing"), std::string::npos)
      << report_texts();
  kvo_testing_reset();
  pipe_sector_c(data_.get(), &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(report_texts().find("outlet stream (argument 12) is missing"), std::string::npos)
      << report_texts();

  ASSERT_EQ(call(), 0) << report_texts();
  ASSERT_NE(data_->kept_sector, nullptr);
  // A byte copy whose self address is forged to name the copy, so that it
  // would march (and free) the original's sector, and a record that claims
  // a built sector it has not got.
  auto forged = std::make_unique<pipe_c_data_type>(*data_);
  forged->self_address = forged.get();
  auto empty = std::make_unique<pipe_c_data_type>(*data_);
  empty->self_address = empty.get();
  empty->kept_sector = nullptr;
  empty->state = 0;
  for (pipe_c_data_type* d : {forged.get(), empty.get()}) {
    kvo_testing_reset();
    status = 55;
    pipe_sector_c(d, &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, &outlet_, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(report_texts().find("kept_sector is not the sector built for it"),
              std::string::npos)
        << report_texts();
  }
  // The forged copy's clean-up lets the original's sector go; the original
  // still marches on it.
  int32_t st = 0;
  pipe_c_data_cleanup(forged.get(), &st);
  EXPECT_EQ(forged->kept_sector, nullptr);
  EXPECT_EQ(call(), 0) << report_texts();
}

// Choices the calculation has no method for are refused before the march
// with status 1 naming the field, never ended by the fatal stop (99).
TEST_F(CEntryFailures, ChoicesWithoutAMethodAreRefusedNamingTheField) {
  using H = pipe_detailed_heat_transfer_data_type;
  struct Case {
    const char* field;
    void (*spoil)(H&, pipe_c_data_type&);
  };
  const Case cases[] = {
      {"film_method_1", [](H& h, pipe_c_data_type&) { h.film_method_1 = 8; }},
      {"film_method_2", [](H& h, pipe_c_data_type&) { h.film_method_2 = 123; }},
      {"film_method_2", [](H& h, pipe_c_data_type&) { h.film_method_2 = -1; }},
      {"model_year", [](H& h, pipe_c_data_type&) { h.model_year = 4; }},
      {"model_year", [](H& h, pipe_c_data_type&) { h.model_year = 0; }},
      {"film_method_2 (7 needs the BP wax model)",
       [](H& h, pipe_c_data_type&) { h.film_method_2 = 7; }},
      {"film_method_1 (7 needs the BP wax model)",
       [](H& h, pipe_c_data_type&) { h.film_method_1 = 7; }},
      {"vertical_name \"USER1\"",
       [](H&, pipe_c_data_type& d) { zwk::ftext::assign(d.vertical_name, "USER1"); }},
      {"horizontal_name \"USER\"",
       [](H&, pipe_c_data_type& d) { zwk::ftext::assign(d.horizontal_name, "USER"); }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    data_->enthalpy_option = 2;
    H h = pipe_eng::dhtd_image();
    c.spoil(h, *data_);
    int32_t status = 55;
    pipe_sector_c(data_.get(), &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, &h,
                  nullptr, nullptr, nullptr, &outlet_, &status);
    EXPECT_EQ(status, 1) << c.field << "\n" << report_texts();
    EXPECT_NE(report_texts().find(c.field), std::string::npos) << report_texts();
  }
}

// A damaged heat-transfer record is refused naming the field, never marched
// adiabatic; the record's default image (burial depth 1e31 in and earth
// conductivity 1e21: not set) keeps its meaning and runs.
TEST_F(CEntryFailures, DamagedHeatTransferValuesAreRefusedAndTheImageRuns) {
  using H = pipe_detailed_heat_transfer_data_type;
  struct Case {
    const char* field;
    void (*spoil)(H&);
  };
  const Case cases[] = {
      {"earth_conductivity", [](H& h) { h.earth_conductivity = kInf; }},
      {"burial_depth", [](H& h) { h.burial_depth = kInf; }},
      {"film_laminar_limit", [](H& h) { h.film_laminar_limit = kInf; }},
      {"film_turbulent_limit", [](H& h) { h.film_turbulent_limit = kNaN; }},
      {"water_properties (density)", [](H& h) { h.water_properties[0] = 0.0; }},
      {"water_properties (conductivity)", [](H& h) { h.water_properties[3] = kNaN; }},
      {"air_properties (viscosity)", [](H& h) { h.air_properties[1] = 0.0; }},
      {"wax_conductivity", [](H& h) { h.wax_conductivity = kNaN; }},
      {"reference_diameter", [](H& h) { h.reference_diameter = kNaN; }},
      {"buried_film_factor", [](H& h) { h.buried_film_factor = kNaN; }},
      {"earth_density", [](H& h) { h.earth_density = kNaN; }},
  };
  auto run_with = [&](const H& record) {
    int32_t status = 55;
    H h = record;
    pipe_sector_c(data_.get(), &inlet_, elevation_, distance_, ambient_, nullptr, nullptr, &h,
                  nullptr, nullptr, nullptr, &outlet_, &status);
    return status;
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    data_->enthalpy_option = 2;
    H h = pipe_eng::dhtd_image();
    PIPE_DHTD_SET_DEFAULT(&h);
    c.spoil(h);
    EXPECT_EQ(run_with(h), 1) << c.field << "\n" << report_texts();
    EXPECT_NE(report_texts().find("heat-transfer data " + std::string(c.field)),
              std::string::npos)
        << report_texts();
  }
  for (const bool set_default : {false, true}) {
    TearDown();
    SetUp();
    data_->enthalpy_option = 2;
    H h = pipe_eng::dhtd_image();
    if (set_default) PIPE_DHTD_SET_DEFAULT(&h);
    EXPECT_EQ(run_with(h), 0) << report_texts();
    // Oil at 180 degF in water at 180 degF: no heat is lost or gained
    // beyond the small friction heating.
    EXPECT_NEAR(outlet_.temperature, 180.0, 1.0);
  }
}

// What pipe-run refuses in a case is refused at the C entry too: a negative
// rate, a measured-depth step shorter than its vertical step beyond the
// rounding of a survey; and names that hold a NUL or a line end.
TEST_F(CEntryFailures, InputPipeRunRefusesIsRefusedHereToo) {
  inlet_.spec_rate = inlet_.rate = -50.0;
  EXPECT_EQ(call(), 1);
  EXPECT_NE(report_texts().find("inlet stream rate"), std::string::npos) << report_texts();

  // Depth mode: nodes at 0, 1000 and 2000 ft measured depth; a vertical
  // step 2 ft longer than its 1000 ft is within rounding (1 ft or 0.1 %),
  // one of 1002.5 ft is not.
  for (const double tvd : {1001.0, 1002.5}) {
    TearDown();
    SetUp();
    data_->geometry_mode = 1;
    double tvds[3] = {0.0, tvd, 2000.0};
    double mds[3] = {0.0, 1000.0, 2000.0};
    int32_t status = 55;
    pipe_sector_c(data_.get(), &inlet_, tvds, mds, ambient_, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, &outlet_, &status);
    if (tvd == 1001.0) {
      EXPECT_NE(status, 1) << report_texts();
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(report_texts().find("node 2 changes more than the measured depth"),
                std::string::npos)
          << report_texts();
    }
  }

  for (const char* field : {"vertical_name", "horizontal_name"}) {
    TearDown();
    SetUp();
    char* name = std::string(field) == "vertical_name" ? data_->vertical_name
                                                       : data_->horizontal_name;
    std::memset(name, 0, 12);
    EXPECT_EQ(call(), 1) << field;
    EXPECT_NE(report_texts().find(std::string(field) + " (a NUL"), std::string::npos)
        << report_texts();
  }

  // A title with a line end would put records of its own into the map file.
  const std::string title = "Map\n*POINT 1, 2";
  int32_t status = 55;
  pipe_sector_c_maps("1", title.data(), " ", " ", nullptr, "/tmp", "case", nullptr, nullptr,
                     &status, 1, static_cast<int64_t>(title.size()), 1, 1, 4, 4);
  EXPECT_EQ(status, 1);
  EXPECT_NE(report_texts().find("title1 holds a line end"), std::string::npos) << report_texts();
}

}  // namespace
