#pragma once
// Whole-sector calculations through the sector driver with constant-property
// fluids, for the analytic and invariant checks of the march.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engines/components/pipe/flowassurance/slug_state.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/model/array_view.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/sector_driver.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/testing.h"
#include "platform/nesfield/nesfield.h"
#include "platform/nesfield/testing.h"
#include "platform/zwkq/testing.h"
#include "tests/components/pipe/colebrook_reference.h"
#include "tests/components/pipe/model/sector_setup_support.h"

namespace march_test {

constexpr double kPi = 3.14159265358979;

// How often what stands in text.
inline std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// An error-text buffer of N characters for a sector call.
template <std::size_t N>
struct ErrorText {
  char c[N];
  // Blank-fills the buffer and hands it to the call's options.
  void attach(pipe_eng::SectorOptional& opt) {
    std::memset(c, ' ', N);
    opt.error_text = c;
    opt.error_text_len = N;
  }
  std::string full() const { return std::string(c, N); }
  std::string trimmed() const { return std::string(zwk::ftext::trimmed(std::string_view(c, N))); }
};

class SectorMarch : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    int32_t st = 0;
    const pipe_logical yes = PIPE_TRUE;
    pipe_eng::PIPE_SECTOR_CONSTRUCT_I(sector, st, &yes);
    ASSERT_EQ(st, 0);
    sector_setup::set_tubing(sector->point, 0.0);
    sector_setup::set_methods(sector->methods, "NOSLIP", 100.0, 0);
    NSFD_RESET_STREAM(&inlet);
    NSFD_RESET_STREAM(&outlet);
  }
  void TearDown() override {
    int32_t st = 0;
    pipe_eng::PIPE_SECTOR_DESTROY(sector, st);
    reset_all();
  }
  static void reset_all() {
    pipe_eng::pipe_setup_state_reset();
    pipe_eng::correlation_names_state_reset();
    pipe_eng::results_state_reset();
    pipe_eng::slug_state_reset();
    pipe_eng::section_march_state_reset();
    zwk::zwk_messages_state_reset();
    kvo_testing_reset();
    zwkq_testing_reset();
    nesfield_testing_reset();
  }
  static void set_switch(int k, bool on = true) {
    pipe_eng::pipe_setup_state().switches[k - 1] = on ? PIPE_TRUE : PIPE_FALSE;
  }
  // Nodes by horizontal distance and elevation, one ambient temperature.
  void nodes(const std::vector<double>& x, const std::vector<double>& z, double t_amb) {
    sector_setup::set_nodes(*sector, x, z, t_amb);
  }
  // The inlet stream: mass rate in lb/s at (p, t).
  void feed(int32_t fluid, double mass_rate, double p, double t) {
    sector_setup::set_inlet(inlet, fluid, "CONST", mass_rate, "MASS", p, t);
  }
  // The options of a call that keeps both result records.
  pipe_eng::SectorOptional options(const double* outlet_pressure = nullptr) {
    pipe_eng::SectorOptional opt;
    opt.outlet_pressure = outlet_pressure;
    opt.sector_results = &totals;
    opt.segment_results = &last;
    return opt;
  }
  int32_t run_with(const pipe_eng::SectorOptional& opt) {
    int32_t status = 77;
    pipe_eng::PIPE_SECTOR_A(*sector, inlet, 1, status, outlet, opt);
    return status;
  }
  int32_t run(const double* outlet_pressure = nullptr) { return run_with(options(outlet_pressure)); }
  // Room for n records in the sector's results array: the march keeps its
  // segment records there.
  void keep_results(int32_t n) {
    int32_t st = 0;
    pipe_eng::PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(sector->results, st, &n);
  }
  // Destroys every record of the results array and frees it.
  void free_results() {
    int32_t st = 0;
    pipe_eng::ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
    for (int64_t k = a.lower(); k <= a.upper(); ++k) pipe_eng::PIPE_SEGMENT_RESULTS_DESTROY(a(k), st);
    pipe_eng::array_free(sector->results);
  }
  // The engine's output slot written to file name (under the temporary
  // directory) on the given unit, until printed() ends it.
  static void print_to(pipe_eng::PipeUnit slot, int32_t unit, const std::string& name) {
    zwk::uio::OpenRequest req;
    req.file = ::testing::TempDir() + name;
    req.status = "REPLACE";
    ASSERT_EQ(zwk::uio::open(unit, req), 0);
    pipe_eng::pipe_setup_state().io_units[static_cast<int>(slot)] = unit;
  }
  // Ends print_to: the slot emptied, the unit closed; what was written.
  static std::string printed(pipe_eng::PipeUnit slot, int32_t unit, const std::string& name) {
    pipe_eng::pipe_setup_state().io_units[static_cast<int>(slot)] = -1;
    zwk::uio::close(unit);
    std::ifstream in(::testing::TempDir() + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  double flow_area_ft2() const {
    const double d = sector->point.tubing_inner_diameter / 12.0;
    return kPi * d * d / 4.0;
  }
  PIPE_SECTOR* sector = nullptr;
  FLUID_STREAM inlet{};
  FLUID_STREAM outlet{};
  PIPE_SECTOR_RESULTS totals{};
  PIPE_SEGMENT_RESULTS last{};
};

using pipe_test::colebrook;

}  // namespace march_test
