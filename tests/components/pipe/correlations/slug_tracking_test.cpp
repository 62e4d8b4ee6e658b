// Slug tracking through the stand-in routine loaded from the build tree:
// the option words, the clamps, the calls and their diagnostics, the error
// files, the slug state across segments and trial marches, and the plot
// headers.
#include "engines/components/pipe/correlations/slug_tracking.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/correlations/fx_adapters.h"
#include "engines/components/pipe/correlations/usercorr.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/setup_state.h"
#include "tests/components/pipe/correlations/corr_fixture.h"
#include "tests/components/pipe/correlations/flow_fixture.h"
#include "tests/plugins/slugtrack.h"

namespace pipe_eng {
namespace {

namespace fs = std::filesystem;
using testing::CorrTest;
using zwk::ftext::assign;

struct Stand {
  void* handle = dlopen(SLUGTRACK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  template <class F>
  F get(const char* n) const {
    return reinterpret_cast<F>(dlsym(handle, n));
  }
};
Stand& stand() {
  static Stand s;
  return s;
}
void reset_stand() { stand().get<void (*)()>("slugtrack_reset")(); }
void script_stand(const slugtrack_script& s) {
  stand().get<void (*)(const slugtrack_script*)>("slugtrack_script_set")(&s);
}
int32_t stand_calls() { return stand().get<int32_t (*)()>("slugtrack_calls")(); }
int32_t ipar(int k) { return stand().get<const int32_t* (*)()>("slugtrack_ipar")()[k - 1]; }
float rpar(int k) { return stand().get<const float* (*)()>("slugtrack_rpar")()[k - 1]; }
std::string cpar(int k) {
  const char* c = stand().get<const char* (*)()>("slugtrack_cpar")() + 256 * (k - 1);
  return std::string(zwk::ftext::trimmed(std::string_view(c, 256)));
}
std::string trimmed(std::string_view f) { return std::string(zwk::ftext::trimmed(f)); }

class SlugTrackingTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    ASSERT_NE(stand().handle, nullptr) << dlerror();
    reset_stand();
    slug_tracking_state_reset();
    fx_adapter_state_reset();
    testing::two_phase_context(z);
    s = testing::two_phase_stream();
    s.oil_gas_tension = 25.0;
    s.water_gas_tension = 60.0;
    CALC_LIMITED_VALUES(z, s, lv);
    set = CORRELATION_SET{};
    set.plugin_routine = stand().get<void*>("I_KSLART");
    set.link_type = 11;
    assign(set.display_name, "Slug tracker");
    z.ref.corr_set = &set;
    psr.reset(new PIPE_SEGMENT_RESULTS(segment_results_image()));
    z.ref.psr = psr.get();
    sector.reset(new PIPE_SECTOR{});
    dir = fs::temp_directory_path() / ("slug-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    assign(sector->further.case_directory, dir.string());
    z.ref.sector = sector.get();
    start_job(true);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    slug_tracking_state_reset();
    CorrTest::TearDown();
  }
  void start_job(bool on) {
    const pipe_logical f = on ? PIPE_TRUE : PIPE_FALSE;
    PIPE_ZWKSLART_START_OF_JOB(&f);
  }
  void options(const char* o) { assign(set.option_string, o); }
  int32_t run() {
    ZWKSLART_INIT_RA(z);
    int32_t status = 0;
    USERCORR(z, s, lv, "USER", name, status);
    return status;
  }
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s;
  LIMITED_VALUES lv;
  CORRELATION_SET set;
  std::unique_ptr<PIPE_SEGMENT_RESULTS> psr;
  std::unique_ptr<PIPE_SECTOR> sector;
  fs::path dir;
  char name[80];
};

TEST_F(SlugTrackingTest, OptionWordsToIntegerPositions) {
  struct Case {
    const char* options;
    int mode;
    std::vector<std::pair<int, int32_t>> positions;
  } cases[] = {
      {"", 0, {{5, 0}, {6, 20}, {7, -1}, {26, -1}}},
      {"SLUG", 1, {{5, 1}}},
      {"SLUG DP", 2, {{5, 2}}},
      {"SLUG DP 3PHASE", 3, {{5, 2}, {22, 1}}},
      {"+DISP", 4, {{23, 1}}},
      {"WOD", 4, {{23, 1}}},
      {"ISW= 4 1011", 0, {{7, 1}, {8, 0}, {9, 1}, {10, 1}, {11, -1}}},
      {"ISW= 4 1a", 0, {{7, 1}, {8, -999}}},
      {"SLUG ISW=1011", 1, {{7, 1}, {8, 0}, {9, 1}, {10, 1}}},
      {"ISW= x 1234567890123456789012345", 0, {{7, 1}, {26, 0}, {31, 5}}},
  };
  for (const Case& c : cases) {
    SlugTrackingState st;
    EXPECT_EQ(kslart_options(st, c.options), c.mode) << c.options;
    for (auto [k, v] : c.positions) EXPECT_EQ(kslart_i(st, k), v) << c.options << " @" << k;
  }
  // Through a call, positions 27 to 31 are set again after the switch word.
  options("ISW= x 1234567890123456789012345");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(ipar(26), 0);
  EXPECT_EQ(ipar(27), 10);
  EXPECT_EQ(ipar(31), 0);
  // The built-in switch set.
  set_switch(173);
  SlugTrackingState st;
  kslart_options(st, "");
  EXPECT_EQ(kslart_i(st, 7), 1);
  EXPECT_EQ(kslart_i(st, 11), 4);
  EXPECT_EQ(kslart_i(st, 24), 1);
}

TEST_F(SlugTrackingTest, ClampsAndSinglePhase) {
  // USL 50 m/s, USG 0.001 m/s: USL is passed as 9998 * 0.001 = 9.998.
  z.seg.vsl = 50.0 * 3.2808399;
  z.seg.vsg = 0.001 * 3.2808399;
  // Liquid 800, oil 900, water 1000 kg/m3.
  lv.v[5] = 800 * 0.0624286;
  lv.v[6] = 900 * 0.0624286;
  lv.v[7] = 1000 * 0.0624286;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(rpar(1), 9.998, 1e-5);
  EXPECT_NEAR(rpar(3), 800.0, 1e-3);
  EXPECT_NEAR(rpar(83), 1000.0, 1e-3);
  EXPECT_EQ(ipar(1), 100);
  EXPECT_EQ(ipar(4), 256);
  // Gas only: holdup 0, regime text "Gas.", code "G".
  z.seg.vsl = 0.0;
  z.seg.vsg = 2.0 * 3.2808399;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z.seg.hl, 0.0);
  EXPECT_EQ(trimmed(zwk::ftext::view(z.plugin_regime_text)), "Gas.");
  EXPECT_EQ(std::string(z.plugin_regime_code, 2), "G ");
  EXPECT_EQ(trimmed(std::string_view(name, 80)), "Stand-in slug tracker Version 0.1 Two phase");
}

TEST_F(SlugTrackingTest, ResultsOfACall) {
  options("SLUG");
  ASSERT_EQ(run(), 0);
  // Friction 226.21 Pa/m over the segment: 226.21 / (6895 * 3.2808) psi/ft.
  EXPECT_NEAR(z.seg.dpfg, 226.21 / (6895.0 * 3.2808), 1e-6);
  EXPECT_EQ(z.seg.dpeg, 0.0);
  EXPECT_NEAR(z.seg.hl, 0.35, 1e-7);
  EXPECT_NEAR(z.seg.hl_water, 0.1, 1e-7);
  EXPECT_EQ(z.slug.cur_index, 7);
  EXPECT_EQ(z.corr.regime, 14);
  EXPECT_EQ(trimmed(zwk::ftext::view(z.seg.floreg)), "Intermittent slug");
  EXPECT_EQ(trimmed(std::string_view(name, 80)),
            "Stand-in slug tracker Version 0.1 Two phase with Artificial Slugs");
  EXPECT_EQ(std::string(z.slug.text2, 12), "twelve chars");
  EXPECT_NEAR(psr->slug_tracking.slug_length, 1.0, 1e-7);
  EXPECT_EQ(psr->slug_tracking.flow_pattern, 7);
  EXPECT_EQ(psr->slug_tracking.mode, 1);
  EXPECT_TRUE(z.seg.plugin_flag_2 & 1);  // no "stratified" in the regime text
  // A segment without length takes the routine's gradients.
  z.seg.segmtl = 0.0;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z.seg.dpfg, 226.21 / (6895.0 * 3.2808), 1e-6);
}

TEST_F(SlugTrackingTest, CallCountFromSetting) {
  set_supp(82, 0.4);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(stand_calls(), 1);
  set_supp(82, 3.7);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(stand_calls(), 4);
}

TEST_F(SlugTrackingTest, SnapshotRounding) {
  double r[9] = {};
  z.slug.segment_count = 2;
  ZWKSLART_SNAP(z, "save", r);
  EXPECT_EQ(r[0], 2.0);
  r[0] = 2.5;
  r[4] = -1.5;
  ZWKSLART_SNAP(z, "restore", r);
  EXPECT_EQ(z.slug.segment_count, 3);
  EXPECT_EQ(z.slug.prev_index, -2);
  // Without the job flag nothing is saved or restored.
  start_job(false);
  double untouched[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  ZWKSLART_SNAP(z, "save", untouched);
  EXPECT_EQ(untouched[0], 7.0);
  ZWKSLART_SNAP(z, "restore", untouched);
  EXPECT_EQ(z.slug.segment_count, 3);
}

TEST_F(SlugTrackingTest, StateAcrossSegmentsAndTrialMarches) {
  // The section's initial state: a previous slug of 5 m.
  z.slug.prev[0] = 5.0;
  z.slug.prev_index = 7;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(rpar(24), 5.0f, 0);
  EXPECT_EQ(ipar(41), 1);
  EXPECT_EQ(ipar(42), 7);
  EXPECT_NEAR(z.slug.cur[0], 6.0, 1e-6);
  ZWKSLART_NEXT(z);  // segment 1 accepted
  // A trial march over segment 2 that is rejected.
  double store[9];
  ZWKSLART_SNAP(z, "save", store);
  ASSERT_EQ(run(), 0);
  ZWKSLART_NEXT(z);
  EXPECT_NEAR(z.slug.prev[0], 7.0, 1e-6);
  ZWKSLART_SNAP(z, "restore", store);
  EXPECT_NEAR(z.slug.prev[0], 6.0, 1e-6);
  EXPECT_EQ(z.slug.segment_count, 2);
  // Segments 2 and 3 for real.
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(ipar(41), 2);
  EXPECT_NEAR(rpar(24), 6.0f, 0);
  ZWKSLART_NEXT(z);
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(rpar(24), 7.0f, 0);
  EXPECT_NEAR(z.slug.cur[0], 8.0, 1e-6);
  EXPECT_NEAR(psr->slug_tracking.slug_length, 8.0, 1e-6);
  // Index 0 from the routine: the state does not move on.
  slugtrack_script sc{};
  sc.flow_index = -1;  // anything the map does not have
  script_stand(sc);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z.corr.regime, -1);
}

TEST_F(SlugTrackingTest, WithoutTheJobFlagTheStateIsNotKept) {
  start_job(false);
  z.slug.prev[0] = 5.0;
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(run(), 0);
  ZWKSLART_NEXT(z);
  EXPECT_EQ(z.slug.prev[0], 5.0);
  int notes = 0;
  for (const std::string& l : lines_on(nmain)) notes += l.find("not kept") != std::string::npos;
  EXPECT_EQ(notes, 1);
}

TEST_F(SlugTrackingTest, DiagnosticsAboveSeverityOneAreReported) {
  slugtrack_script sc{};
  sc.n_diagnostics = 7;
  for (int k = 0; k < 7; ++k) {
    sc.codes[k] = k;  // codes 0..5 have texts, 6 is "Diagnostic 6"
    sc.severities[k] = k + 1;
  }
  script_stand(sc);
  z.slug.cur[0] = -5.0;
  EXPECT_EQ(run(), 1);  // severities 3 and above are errors
  std::vector<std::string> module;
  for (const auto& r : reports())
    if (std::string(r.routine) == "TORV_ERR_MODULE") {
      module.emplace_back(r.text);
      EXPECT_EQ(r.number, 10);  // the one message of the routine's diagnostics
    }
  ASSERT_EQ(module.size(), 6u);
  EXPECT_NE(module[0].find("flat film approximation"), std::string::npos);
  EXPECT_NE(module[5].find("Diagnostic 6"), std::string::npos);
  // The results of the call are not used.
  EXPECT_EQ(psr->slug_tracking.slug_length, kUnset);
}

TEST_F(SlugTrackingTest, FatalFlagGivesStatusTwoAndNoResults) {
  slugtrack_script sc{};
  sc.fatal = 1;
  script_stand(sc);
  z.seg.hl = 0.77;
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(z.seg.hl, 0.77);
  EXPECT_EQ(psr->slug_tracking.slug_length, kUnset);
  bool line = false;
  for (const std::string& l : lines_on(nmain)) line |= l.find("Fatal error from I_KSLART") != std::string::npos;
  EXPECT_TRUE(line);
}

TEST_F(SlugTrackingTest, ErrorFilesOnlyInTheCaseDirectory) {
  // A decoy outside the case directory, which the routine names instead of
  // its first file after the call.
  const fs::path decoy = dir.parent_path() / ("decoy-" + std::to_string(::getpid()));
  std::ofstream(decoy) << "keep me\n";
  slugtrack_script sc{};
  sc.write_files = 1;
  sc.n_diagnostics = 1;
  sc.codes[0] = 3;
  sc.severities[0] = 2;  // a warning, with the listing asked for
  std::snprintf(sc.rewrite_first, sizeof sc.rewrite_first, "%s", decoy.c_str());
  script_stand(sc);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(cpar(1), (dir / "kslart.er1").string());
  EXPECT_EQ(cpar(2), (dir / "kslart.er2").string());
  EXPECT_FALSE(fs::exists(dir / "kslart.er1"));
  EXPECT_FALSE(fs::exists(dir / "kslart.er2"));
  EXPECT_TRUE(fs::exists(decoy));
  fs::remove(decoy);
  // A blank directory: refused with a message, no names handed over.
  assign(sector->further.case_directory, "");
  kvo_testing_reset();
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1971));
  EXPECT_EQ(cpar(1), "");
  // Names that do not fit their 256 characters.
  const KslartErrorFiles f = kslart_error_files("/" + std::string(260, 'a'));
  EXPECT_TRUE(f.first.empty());
  EXPECT_FALSE(f.why.empty());
  const KslartErrorFiles g = kslart_error_files("/tmp/case/");
  EXPECT_EQ(g.first, "/tmp/case/kslart.er1");
}

// A recording SHC3 of the host.
struct Column {
  std::string header;
  int32_t code;
  int32_t block13, block35;
};
std::vector<Column>& columns() {
  static std::vector<Column> v;
  return v;
}
extern "C" void record_shc3(int32_t* status, const char* header, int32_t* code, int32_t* block,
                            int64_t len) {
  (void)status;
  columns().push_back({std::string(header, static_cast<std::size_t>(len)), *code, block[12], block[34]});
}

TEST_F(SlugTrackingTest, PlotHeaders) {
  columns().clear();
  pipe_setup_state().callbacks[PIPE_SLOT_SHC3] = nullptr;
  slug_tracking_state().header_pending = PIPE_FALSE;
  PIPE_ZWKSLART_INITIALIZE_PLOT_HEADERS();
  EXPECT_TRUE(columns().empty());
  EXPECT_TRUE(slug_tracking_state().header_pending & 1);
  pipe_setup_state().callbacks[PIPE_SLOT_SHC3] = reinterpret_cast<pipe_host_routine>(&record_shc3);
  PIPE_ZWKSLART_INITIALIZE_PLOT_HEADERS();
  pipe_setup_state().callbacks[PIPE_SLOT_SHC3] = nullptr;
  ASSERT_EQ(columns().size(), 135u);
  const auto& c = columns();
  EXPECT_EQ(c[0].header, " superficial liquid velocity ");
  EXPECT_EQ(c[0].code, 31);
  for (int k = 11; k <= 20; ++k) EXPECT_EQ(c[k - 1].header, " CNSTNT(i)");
  for (int k = 117; k <= 126; ++k) EXPECT_EQ(c[k - 1].header, " unused ");
  EXPECT_EQ(c[63].header, " actual gas velocity  ");
  EXPECT_EQ(c[64].header, " relative interface hydraulic roughness  ");
  EXPECT_EQ(c[97].header, " initial/terminal value for HLS in THREEP");
  EXPECT_EQ(c[81].header, " WRONG (slug growth rate) ");
  EXPECT_EQ(c[81].code, 12);
  EXPECT_EQ(c[134].header, " Slug growth rate ");
  EXPECT_EQ(c[134].code, -1);
  EXPECT_EQ(c[8].code, 58);
  EXPECT_EQ(c[126].code, 57);
  EXPECT_EQ(c[29].code, 25);
  EXPECT_EQ(c[0].block13, 2);
  EXPECT_EQ(c[0].block35, 4);
  for (const Column& col : c) EXPECT_EQ(col.header[0], ' ');
}

}  // namespace
}  // namespace pipe_eng
