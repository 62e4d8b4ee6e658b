#pragma once
// A converged segment ready for the wax routines: 100 ft of 6 in pipe with a
// 0.5 in wall (7 in outside), oil at 100 F and 1000 psia in 40 F
// surroundings, U = 2 and h = 50 Btu/(h ft2 F), wax data and results records
// attached, and the stand-in plug-ins reachable through the host services.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engines/components/pipe/flowassurance/wax.h"
#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/messages.h"
#include "platform/kvo/testing.h"
#include "platform/zwkq/testing.h"
#include "platform/zwkq/zwkq.h"
#include "tests/plugins/wax/wax_stand_in.h"

namespace pipe_eng::wax_test {

namespace fs = std::filesystem;
inline constexpr double kPi = 3.14159265358979;

// A blank-padded text field.
template <std::size_t N>
void assign_text(char (&field)[N], const std::string& text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// Built plug-ins: under the build directory from ctest's environment, else
// beside this test program's bin/.
inline fs::path plugin_dir(bool partial = false) {
  const char* name = partial ? "plugins-partial" : "plugins";
  if (const char* bin = std::getenv("PIPE_BINARY_DIR")) return fs::path(bin) / "lib" / name;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib" / name;
}

// The recording controls of one stand-in library, opened from the same file
// the engine loads (so the same copy).
struct StandIn {
  void* handle = nullptr;
  wax_stand_in_count_fn count = nullptr;
  wax_stand_in_call_fn call = nullptr;
  wax_stand_in_reset_fn reset = nullptr;
  wax_stand_in_fail_fn fail = nullptr;
  void open(const fs::path& file) {
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << file << ": " << dlerror();
    count = reinterpret_cast<wax_stand_in_count_fn>(dlsym(handle, "wax_stand_in_count"));
    call = reinterpret_cast<wax_stand_in_call_fn>(dlsym(handle, "wax_stand_in_get"));
    reset = reinterpret_cast<wax_stand_in_reset_fn>(dlsym(handle, "wax_stand_in_reset"));
    fail = reinterpret_cast<wax_stand_in_fail_fn>(dlsym(handle, "wax_stand_in_fail"));
    ASSERT_TRUE(count && call && reset && fail);
    reset();
  }
  void close() {
    if (handle) dlclose(handle);
    handle = nullptr;
  }
  // The last call of a routine, or null.
  const wax_stand_in_call* last(std::string_view routine) const {
    for (int32_t i = count() - 1; i >= 0; --i)
      if (routine == call(i)->routine) return call(i);
    return nullptr;
  }
  int32_t calls_of(std::string_view routine) const {
    int32_t n = 0;
    for (int32_t i = 0; i < count(); ++i) n += routine == call(i)->routine;
    return n;
  }
};

class WaxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    dir = fs::temp_directory_path() / ("wax_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    ASSERT_EQ(zwkq_set_plugin_dir(plugin_dir().c_str()), 0);

    section = std::make_unique<PIPE_SECTION>();
    std::memcpy(section.get(), &section_image(), sizeof(PIPE_SECTION));
    section->point.flow_type = 1;
    section->point.tubing_inner_diameter = 6.0;
    section->point.roughness = 0.0018;
    sector = std::make_unique<PIPE_SECTOR>();
    std::memcpy(sector.get(), &sector_image(), sizeof(PIPE_SECTOR));
    sector->point.roughness = 0.0018;
    assign_text(sector->further.case_directory, dir.string());
    psr = std::make_unique<PIPE_SEGMENT_RESULTS>();
    std::memcpy(psr.get(), &segment_results_image(), sizeof(PIPE_SEGMENT_RESULTS));
    data = std::make_unique<PIPE_WAX_DEPOSITION_DATA>();
    std::memcpy(data.get(), &wax_data_image(), sizeof(PIPE_WAX_DEPOSITION_DATA));
    results = std::make_unique<PIPE_WAX_DEPOSITION_RESULTS>();
    std::memcpy(results.get(), &wax_results_image(), sizeof(PIPE_WAX_DEPOSITION_RESULTS));
    data->time_step = 24.0;
    results->total_volume = results->total_volume_rate = 0.0;
    results->minimum_diameter = 1e31;
    results->maximum_thickness = 0.0;

    z = std::make_unique<PIPE_MAIN_CONTEXT>();
    z->ref.section = section.get();
    z->ref.sector = sector.get();
    z->ref.psr = psr.get();
    z->ref.wax_data = data.get();
    z->ref.wax_results = results.get();
    z->conduit.wall_thickness = 0.5;
    z->conduit.d_flow = 6.0;
    z->conduit.d_conduit = 6.0;
    z->conduit.ruff = 0.0018;
    z->conduit.d_tubing_od = 0.0;
    z->seg.d_flow_ft = 0.5;
    z->seg.alt_diameter = 0.5;
    z->hx.d_pipe_in = 6.0;
    z->seg.tave = 100.0;
    z->seg.pave = 1000.0;
    z->hx.t_ambient_avg = 40.0;
    z->heat.u = 2.0;
    z->heat.film = 50.0;
    z->heat.wax_conductivity = 0.15;
    z->seg.segmtl = 100.0;
    z->hx.cumulative_length = 1100.0;  // the segment spans 1000 to 1100 ft
    z->seg.hl = 0.8;
    z->seg.vsl = 2.0;
    z->seg.vsg = 1.0;
    z->seg.fric = 0.02;
    z->seg.arad = 0.1;
    z->seg.angle_deg = 0.1 * 180.0 / kPi;
    z->corr.regime = 16;  // Sp, single phase: BP class 5, Shell class 7

    std::memset(&stream, 0, sizeof stream);
    stream.liquid_density = 50.0;
    stream.gas_density = 5.0;
    stream.liquid_viscosity = 2.0;
    stream.gas_viscosity = 0.015;
    stream.liquid_heat_capacity = 0.5;
    stream.gas_heat_capacity = 0.6;
    stream.liquid_conductivity = 0.08;
    stream.gas_conductivity = 0.02;
    stream.ptstnl = 20.0;
    stream.mass_rate = 10.0;
    stream.liquid_mass_rate = 9.0;
    stream.liquid_mass_fraction = 0.9;
  }
  void TearDown() override {
    bp.close();
    shell.close();
    reset_all();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static void reset_all() {
    pipe_setup_state_reset();
    heat_state_reset();
    wax_bp_state_reset();
    wax_shell_state_reset();
    wax_kaz_state_reset();
    zwk::zwk_messages_state_reset();
    kvo_testing_reset();
    zwkq_testing_reset();
  }
  void keyword(const char* k) { assign_text(data->model_keyword, k); }
  // A BP model whose wax appears at wat_k with the given density and rate.
  void bp_model(double wat_k = 320.0, double density = 900.0, double rate = 1e-5) {
    keyword("BP");
    const fs::path file = dir / "bp_fluid.dat";
    std::ofstream(file) << "WAT " << wat_k << "\nDENSITY " << density << "\nRATE " << rate << "\n";
    assign_text(data->model_data_file, file.string());
    bp.open(plugin_dir() / "libwax_bp.so");
  }
  // A Shell model whose wax appears at wat_f (table 4, entry 1).
  void shell_model(double wat_f = 116.0, double density = 55.0) {
    keyword("SHELL");
    data->wax_density = density;
    data->table_count[1] = 1;
    data->model_tables[60] = 0.05;
    data->model_tables[90] = wat_f;
    shell.open(plugin_dir() / "libwdrs.so");
  }
  // Depth of the profile: one interval per pair, from x[0] on.
  void profile(std::initializer_list<double> x, std::initializer_list<double> t,
               std::initializer_list<double> r = {}) {
    int i = 0;
    for (double v : x) data->profile_position[i++] = v;
    i = 0;
    for (double v : t) data->profile_thickness[i++] = v;
    i = 0;
    for (double v : r) data->profile_roughness[i++] = v;
  }
  int32_t segment() {
    int32_t st = 0;
    PIPE_WAX_SEGMENT_START(*z, st);
    if (st != 0) return st;
    PIPE_WAX_SEGMENT(*z, stream, st);
    return st;
  }
  // Reports of a routine with a message number; the last one's first text
  // item through item.
  static int32_t reports(std::string_view routine, int32_t number, std::string* item = nullptr) {
    int32_t n = 0, c = 0;
    const kvo_testing_report* r = kvo_testing_reports(&n);
    for (int32_t i = 0; i < n; ++i) {
      if (routine != r[i].routine || r[i].number != number) continue;
      ++c;
      if (item) *item = r[i].items.n_texts > 0 ? r[i].items.texts[0] : "";
    }
    return c;
  }

  fs::path dir;
  std::unique_ptr<PIPE_SECTION> section;
  std::unique_ptr<PIPE_SECTOR> sector;
  std::unique_ptr<PIPE_SEGMENT_RESULTS> psr;
  std::unique_ptr<PIPE_WAX_DEPOSITION_DATA> data;
  std::unique_ptr<PIPE_WAX_DEPOSITION_RESULTS> results;
  std::unique_ptr<PIPE_MAIN_CONTEXT> z;
  FLUID_STREAM stream{};
  StandIn bp, shell;
};

}  // namespace pipe_eng::wax_test
