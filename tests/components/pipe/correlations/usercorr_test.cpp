// The plug-in correlation layer and its adapters, through test plug-ins
// loaded from the build tree with dlopen as a host loads them: what reaches
// each kind of routine in SI units, what comes back converted, the status
// handling and the regime texts.
#include "engines/components/pipe/correlations/usercorr.h"

#include <dlfcn.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engines/components/pipe/correlations/fx_adapters.h"
#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/model/records.h"
#include "engines/zwklib/common/fatal.h"
#include "tests/components/pipe/correlations/corr_fixture.h"
#include "tests/components/pipe/correlations/flow_fixture.h"
#include "tests/plugins/plugin_record.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;
using zwk::ftext::assign;

// One loaded test plug-in with its recording controls.
struct Plugin {
  // Null when dlopen failed. The three function pointers then stay null too, so a test has to
  // check the handle before using any of them.
  void* handle = nullptr;
  const plugin_record* (*last)() = nullptr;
  void (*script)(const plugin_script*) = nullptr;
  void (*reset)() = nullptr;
  explicit Plugin(const char* path, const char* prefix) {
    // RTLD_NOW resolves the plug-in's symbols at load, so an unresolved function shows up as a
    // null handle here and not in the middle of a test. RTLD_LOCAL keeps the plug-ins' symbols out
    // of the global scope; lookups go through the handle.
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    const std::string p(prefix);
    // The control functions are found by prefix: "testcorr" gives testcorr_last, testcorr_script
    // and testcorr_reset.
    last = reinterpret_cast<const plugin_record* (*)()>(dlsym(handle, (p + "_last").c_str()));
    script = reinterpret_cast<void (*)(const plugin_script*)>(dlsym(handle, (p + "_script").c_str()));
    reset = reinterpret_cast<void (*)()>(dlsym(handle, (p + "_reset").c_str()));
  }
  // Gives null for a name the plug-in does not export; callers assert on that before the address
  // is used.
  void* routine(const char* name) const { return dlsym(handle, name); }
};

// Loaded on first use and then kept for the whole process, as are lib() and tu() below. What a
// plug-in has recorded therefore outlives a test, which is why tests reset it.
Plugin& corr() {
  static Plugin p(TESTCORR_LIBRARY, "testcorr");
  return p;
}
Plugin& lib() {
  static Plugin p(STEADYLIB_LIBRARY, "steadylib");
  return p;
}
Plugin& tu() {
  static Plugin p(TUPLUGIN_LIBRARY, "tuplugin");
  return p;
}

std::string trimmed(std::string_view f) { return std::string(zwk::ftext::trimmed(f)); }

// About 22621.1 Pa/m per psi/ft. The length factor here is 3.2808, while velocities and diameters
// go by 3.2808399. Using one for the other shifts a gradient by about 1.2e-5 of its value, far
// outside the 1e-12 tolerances below.
constexpr double kPaMPerPsiFt = 6895.0 * 3.2808;  // the layer's gradient conversion

// Holds one complete call environment. A test picks a routine with use(), fills sc and hands it
// over with script(), adjusts the segment, then calls run() and looks at both the plug-in's record
// and z.
class UsercorrTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    // A fatal failure in SetUp skips the test body, so no test runs with a plug-in that did not
    // load.
    ASSERT_TRUE(corr().handle && lib().handle && tu().handle) << dlerror();
    for (Plugin* p : {&corr(), &lib(), &tu()}) p->reset();
    // The adapters keep state between calls, such as the count behind the limit of twenty dumps a
    // job. Without this reset, KindFourReportsOnceAndDumpsTwentyTimesAJob would depend on which
    // tests ran before it.
    fx_adapter_state_reset();
    testing::two_phase_context(z);
    s = testing::two_phase_stream();
    s.oil_gas_tension = 25.0;
    s.water_gas_tension = 60.0;
    s.oil_water_tension = 20.0;
    // Runs after the tensions are set and only once. A test that changes z.seg later does not
    // recompute lv, and one that needs another limited value writes lv.v itself.
    CALC_LIMITED_VALUES(z, s, lv);
    set = CORRELATION_SET{};
    assign(set.display_name, "Test plug-in");
    assign(set.initial_regime, "PLUG");
    assign(set.option_string, "");
    // z refers to the fixture's own set, so what use() or a test writes into set is seen by the
    // next run().
    z.ref.corr_set = &set;
    psr.reset(new PIPE_SEGMENT_RESULTS(segment_results_image()));
    z.ref.psr = psr.get();
  }
  // The ASSERT returns from this helper only, not from the calling test; link_type then keeps its
  // earlier value.
  void use(Plugin& p, const char* routine, int32_t link) {
    set.plugin_routine = p.routine(routine);
    ASSERT_NE(set.plugin_routine, nullptr) << routine;
    set.link_type = link;
  }
  // One call of the layer. In these tests status 0 means the results were taken, perhaps with a
  // warning, and 2 means they were rejected.
  int32_t run() {
    int32_t status = 0;
    USERCORR(z, s, lv, "USER", name, status);
    return status;
  }
  // Starts zeroed and keeps its fields from one run to the next within a test. Tests set only what
  // changes and call script() again after each change.
  plugin_script sc{};
  void script(Plugin& p) { p.script(&sc); }
  std::string regime_text() { return trimmed(zwk::ftext::view(z.seg.floreg)); }
  std::string plugin_text() { return trimmed(zwk::ftext::view(z.plugin_regime_text)); }

  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s;
  LIMITED_VALUES lv;
  CORRELATION_SET set;
  std::unique_ptr<PIPE_SEGMENT_RESULTS> psr;
  // A fixed-width text padded with blanks, without a terminating zero, so it has to be read with
  // its length of 80.
  char name[80];
};

TEST(UsercorrBlock, DefaultImage) {
  const USERCORR_BLOCK b = usercorr_block_image();
  // Unset reals hold -1e31 and unset integers -17777. These differ from the -1e30 and -99 that the
  // routines find in their result arguments.
  EXPECT_EQ(b.USL, -1e31);
  EXPECT_EQ(b.H, -1e31);
  EXPECT_EQ(b.EXTRA[99], -1e31);
  EXPECT_EQ(b.id, -17777);
  EXPECT_EQ(b.ISTAT, -17777);
  EXPECT_EQ(b.MSG[0], '\x01');
  EXPECT_EQ(b.MSG[149], ' ');
  // Neither "Compaq" nor "Intel", so an adapter given a fresh block calls no routine until the
  // convention is filled in.
  EXPECT_EQ(std::string(b.LINKCONV, 8), "unset!!!");
  EXPECT_EQ(b.padding[0] + b.padding[1], 0);
}

// What each kind of routine is passed, in argument order, in SI units.
// Hand conversions of the fixture's segment: velocities 1, 3, 0.7 and
// 0.3 ft/s / 3.2808399 (about 0.3048, 0.9144, 0.21336, 0.09144 m/s); densities
// 50, 5, 48, 62 lb/ft3 / 0.0624286; viscosities 2, 0.015, 2.5, 0.8 cP / 1000;
// roughness 0.0018 in * 0.0254 = 4.572e-5 m; diameter 0.5 ft / 3.2808399;
// inclination 10 degrees; 1000 psia / 14.7 * 1e5 Pa; surface tensions
// 30, 25, 60 dyn/cm / 1000; water cut 0.3.
TEST_F(UsercorrTest, ArgumentsOfEveryKindInSI) {
  const double m = 3.2808399;  // ft per m as the layer takes it
  const double usl = 1 / m, usg = 3 / m, usht = 0.7 / m, usw = 0.3 / m;
  const double rol = 50 / 0.0624286, rog = 5 / 0.0624286, roh = 48 / 0.0624286,
               row = 62 / 0.0624286;
  const double visl = 2e-3, visg = 1.5e-5, vish = 2.5e-3, visw = 8e-4;
  const double eps = 4.572e-5, diam = 0.5 / m, fi = 10.0, p = 1000.0 / 14.7 * 1e5;
  // What a routine finds in a real result argument before writing to it; -99 plays the same part
  // for the integers. Kinds 2 and 3 have three such reals, kinds 4 and 6 one, kind 5 none.
  const double sigma = 0.030, sighg = 0.025, sigwg = 0.060, pre = -1e30;
  // Links 2 and 1002 share one routine and one expected list, as do 4 and 1004: for these kinds
  // both conventions must deliver the same arguments.
  struct Case {
    const char* routine;
    int32_t link;
    std::vector<double> reals;
    std::vector<int64_t> ints;
    bool single;  // passed as 4-byte reals
  } cases[] = {
      {"corr_type2", 2, {pre, usl, usg, rol, rog, visl, visg, eps, sigma, diam, fi, p, pre, pre},
       {-99, -99, -99}, true},
      {"corr_type2", 1002, {pre, usl, usg, rol, rog, visl, visg, eps, sigma, diam, fi, p, pre, pre},
       {-99, -99, -99}, true},
      {"corr_type3", 3, {pre, usl, usg, rol, rog, visl, visg, eps, sigma, diam, fi, p, pre, pre},
       {-99, -99, -99}, false},
      {"corr_type4", 4, {pre, usl, usg, rol, rog, visl, visg, eps, sigma, diam, fi, p},
       {-99, -99, -99}, false},
      {"corr_type4", 1004, {pre, usl, usg, rol, rog, visl, visg, eps, sigma, diam, fi, p},
       {-99, -99, -99}, false},
      {"corr_type5", 5, {usl, usg, rol, rog, visl, visg, sigma, diam, fi, eps, 0.3, row, visw, 0, 0},
       {1, 1}, false},
      {"corr_type6", 6, {pre, usht, usw, usg, roh, row, rog, vish, visw, visg, eps, sigma, sighg,
                         sigwg, diam, fi, p},
       {-99, -99, -99}, false},
  };
  for (const Case& c : cases) {
    use(corr(), c.routine, c.link);
    // Replaced as a whole so that nothing scripted for the previous kind carries over.
    sc = plugin_script{};
    sc.h = 0.5;
    // Kind 5 returns its results in an array whose first element is the holdup; the other kinds
    // use h. Setting both lets one script serve every case.
    sc.n_results = 1;
    sc.results[0] = 0.5;
    script(corr());
    run();
    const plugin_record& r = *corr().last();
    // Fatal checks, since the loops below index the record by the expected counts.
    ASSERT_EQ(std::string(r.routine), c.routine) << c.link;
    ASSERT_EQ(r.n_reals, static_cast<int>(c.reals.size())) << c.link;
    for (std::size_t k = 0; k < c.reals.size(); ++k) {
      // Kind 2 gets 4-byte reals. Rounding to float moves a value by up to about 6e-8 of its size,
      // so the expected value must be rounded the same way to meet the 1e-12 tolerance.
      const double want = c.single ? static_cast<double>(static_cast<float>(c.reals[k])) : c.reals[k];
      // The tolerance is relative because the values run from about 1e-5 to 7e6. For an expected 0
      // it is 0, so the match must be exact.
      EXPECT_NEAR(r.reals[k], want, 1e-12 * std::fabs(want)) << c.routine << " real " << k;
    }
    ASSERT_EQ(r.n_ints, static_cast<int>(c.ints.size())) << c.link;
    for (std::size_t k = 0; k < c.ints.size(); ++k) EXPECT_EQ(r.ints[k], c.ints[k]) << c.routine;
    // Kind 5 is passed a 40-character option text, the other kinds a 150-character message buffer.
    EXPECT_EQ(r.lens[0], c.link == 5 ? 40 : 150) << c.routine;
    if (c.link == 5) {
      // Twenty digits padded with blanks to 40. An option set in z.unp.plugin_option replaces this
      // text whole, as KindFiveResultsAndOptionText shows.
      EXPECT_STREQ(r.text, "12114001212000000000                    ");
    }
  }
}

TEST_F(UsercorrTest, VelocitiesInclinationAndPressureAreBounded) {
  use(corr(), "corr_type3", 3);
  sc.h = 0.5;
  script(corr());
  z.seg.vsl = 400.0;  // ft/s: 121.9 m/s, passed as 100
  z.seg.vsg = -1.0;
  z.seg.arad = 1.6;   // rad: 91.7 degrees, passed as 90
  z.seg.pave = 14.7;  // exactly 100000 Pa
  run();
  const plugin_record& r = *corr().last();
  // Indices follow the kind 3 list in ArgumentsOfEveryKindInSI, where 0 is the preset holdup. The
  // comparison is exact because a bounded value is replaced by the limit itself.
  EXPECT_EQ(r.reals[1], 100.0);
  EXPECT_EQ(r.reals[2], 0.0);
  EXPECT_EQ(r.reals[10], 90.0);
  EXPECT_EQ(r.reals[11], 100000.0);
}

TEST_F(UsercorrTest, FourByteCopiesAreClamped) {
  use(corr(), "corr_type2", 2);
  sc.h = 0.5;
  script(corr());
  // 1e40 lies above the largest float, about 3.4e38, and has to arrive as FLT_MAX, not as
  // infinity.
  z.seg.pave = 1e40 / 1e5 * 14.7;  // P = 1e40 Pa
  // A plain conversion would round 1e-45 up to the smallest denormal float, about 1.4e-45. The
  // expected 0 shows that such tiny values are flushed.
  lv.v[8] = 1e-42;                 // cP: 1e-45 Pa s
  run();
  const plugin_record& r = *corr().last();
  EXPECT_EQ(r.reals[11], static_cast<double>(FLT_MAX));
  EXPECT_EQ(r.reals[6], 0.0);
}

TEST_F(UsercorrTest, TotalGradientOfKindsTwoAndThree) {
  // Vertical pipe, DP = -1 psi/ft in Pa/m, H = 0: total -1 psi/ft,
  // elevation sin(90) * rho_G / 144 = 5 / 144, friction the rest.
  z.seg.arad = std::numbers::pi / 2.0;
  use(corr(), "corr_type3", 3);
  // These kinds return only a total, so the layer works out the parts: -1 - 0.0347 - 0 leaves a
  // friction of about -1.0347 psi/ft. It stays negative because no mending switch is set.
  sc.dp = -kPaMPerPsiFt;
  sc.h = 0.0;
  sc.id = 3;
  script(corr());
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z.seg.dpeg, 5.0 / 144.0, 1e-12);
  EXPECT_NEAR(z.seg.dpfg + z.seg.dpeg + z.seg.dpag, -1.0, 1e-12);
  EXPECT_EQ(z.seg.dpag, 0.0);
  EXPECT_EQ(z.corr.regime, 3);
  EXPECT_EQ(trimmed(std::string_view(name, 80)), "Test plug-in");
  EXPECT_EQ(regime_text(), "Slug");
  // Mixture velocity, Reynolds number (H = 0: gas properties) and the
  // friction factor: 1488 * 5 * 4 * 0.5 / 0.015 and
  // dpfg / (5 * 16 / (64.348 * 0.5) / 144).
  EXPECT_EQ(z.seg.vm, 4.0);
  EXPECT_NEAR(z.seg.reynolds, 1488.0 * 5.0 * 4.0 * 0.5 / 0.015, 1e-6);
  // The divisor is about 0.01727, so the factor comes out near -59.9: it keeps the sign of the
  // friction gradient.
  EXPECT_NEAR(z.seg.fric, z.seg.dpfg / (5.0 * 16.0 / (64.348 * 0.5) / 144.0), 1e-12);
}

TEST_F(UsercorrTest, GradientPartsOfKindSix) {
  use(corr(), "corr_type6", 6);
  // Kind 6 returns the three parts separately and they keep their sign, unlike the library routine
  // of link 7, whose gradients are reversed.
  sc.fric = 0.10 * kPaMPerPsiFt;
  sc.elev = 0.02 * kPaMPerPsiFt;
  sc.acc = 0.001 * kPaMPerPsiFt;
  sc.h = 0.6;
  sc.id = 3;
  sc.istat = -3;  // as a 16-bit value, sign-extended: a warning
  script(corr());
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z.seg.dpfg, 0.10, 1e-12);
  EXPECT_NEAR(z.seg.dpeg, 0.02, 1e-12);
  EXPECT_NEAR(z.seg.dpag, 0.001, 1e-12);
  EXPECT_EQ(z.seg.hl, 0.6);
  EXPECT_EQ(z.corr.regime, 3);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1910));
  EXPECT_EQ(z.mch.plugin_warning, -3);
  // Kind 6 never writes a water holdup: it reads as unset.
  EXPECT_EQ(z.seg.hl_water, kUnset);
}

// The descriptive adapters under both conventions: the plug-in routine
// written for one argument order receives its texts, their lengths (40,
// 80) and the very addresses of its other arguments, and its texts reach
// the caller.
TEST(FxAdapters, DescriptiveRoutinesInBothArgumentOrders) {
  // These tests run without the fixture, so they check the handle and reset the plug-in
  // themselves.
  Plugin& p = corr();
  ASSERT_NE(p.handle, nullptr);
  USERCORR_BLOCK u = usercorr_block_image();
  char t40[40], t80[80];
  double a = 1, b = 2, c = 3;
  // The plug-in records the pointers it receives as integers, so equal numbers prove that the
  // caller's own variables were passed and not copies.
  auto addr = [](const void* v) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(v)); };
  struct Case {
    const char* routine;
    const char* conv;
    std::function<void(void*)> call;
    std::vector<int64_t> addresses, lens;
    bool text40;
  };
  // The desc routines come in pairs, one for each argument order. stub_1c and stub_0s serve both
  // conventions, since with one text or no argument at all the order cannot differ.
  const std::vector<Case> cases = {
      {"desc_compaq", "Compaq", [&](void* r) { FX_DESCRIPTN(u, r, t40, t80, &a, &b); },
       {addr(&a), addr(&b)}, {40, 80}, true},
      {"desc_intel", "Intel", [&](void* r) { FX_DESCRIPTN(u, r, t40, t80, &a, &b); },
       {addr(&a), addr(&b)}, {40, 80}, true},
      {"desc2_compaq", "Compaq", [&](void* r) { FX_DESCRIPTN_2(u, r, t40, &a, t80, &b, &c); },
       {addr(&a), addr(&b), addr(&c)}, {40, 80}, true},
      {"desc2_intel", "Intel", [&](void* r) { FX_DESCRIPTN_2(u, r, t40, &a, t80, &b, &c); },
       {addr(&a), addr(&b), addr(&c)}, {40, 80}, true},
      {"desc3_compaq", "Compaq", [&](void* r) { FX_DESCRIPTN_3(u, r, t80, &a); }, {addr(&a)},
       {80}, false},
      {"desc3_intel", "Intel", [&](void* r) { FX_DESCRIPTN_3(u, r, t80, &a); }, {addr(&a)},
       {80}, false},
      {"stub_1c", "Compaq", [&](void* r) { FX_STUB1C(u, r, t80); }, {}, {80}, false},
      {"stub_1c", "Intel", [&](void* r) { FX_STUB1C(u, r, t80); }, {}, {80}, false},
      {"stub_0s", "Compaq", [&](void* r) { FX_STUB0S(u, r); }, {}, {}, false},
      {"stub_0s", "Intel", [&](void* r) { FX_STUB0S(u, r); }, {}, {}, false},
  };
  for (const Case& k : cases) {
    void* r = p.routine(k.routine);
    ASSERT_NE(r, nullptr) << k.routine;
    assign(std::span<char>(u.LINKCONV, 8), k.conv);
    // Filled anew for each case; otherwise a text left by the previous case could pass for one
    // written by this call.
    std::memset(t40, '?', sizeof t40);
    std::memset(t80, '?', sizeof t80);
    // Clears the call count, so that the 1 checked below belongs to this case alone.
    p.reset();
    k.call(r);
    const plugin_record& rec = *p.last();
    ASSERT_EQ(rec.calls, 1) << k.routine << " " << k.conv;
    EXPECT_STREQ(rec.routine, k.routine);
    ASSERT_EQ(rec.n_ints, static_cast<int>(k.addresses.size())) << k.routine;
    for (std::size_t i = 0; i < k.addresses.size(); ++i)
      EXPECT_EQ(rec.ints[i], k.addresses[i]) << k.routine << " argument " << i;
    ASSERT_EQ(rec.n_lens, static_cast<int>(k.lens.size())) << k.routine;
    for (std::size_t i = 0; i < k.lens.size(); ++i) EXPECT_EQ(rec.lens[i], k.lens[i]) << k.routine;
    if (k.text40) {
      EXPECT_EQ(trimmed(std::string_view(t40, 40)), "NAME") << k.routine;
    }
    if (!k.lens.empty()) {
      EXPECT_EQ(trimmed(std::string_view(t80, 80)), "DESCRIPTION") << k.routine;
    }
  }
  // Any other convention word: the routine is not called.
  assign(std::span<char>(u.LINKCONV, 8), "unset!!!");
  p.reset();
  FX_DESCRIPTN(u, p.routine("desc_intel"), t40, t80, &a, &b);
  FX_STUB0S(u, p.routine("stub_0s"));
  EXPECT_EQ(p.last()->calls, 0);
}

TEST(FxAdapters, SixteenBitCopies) {
  // The 16-bit copy wraps and does not clamp: 70000 - 65536 = 4464, and 65535 becomes -1. The
  // presets -99 and -9997 fit and pass unchanged.
  EXPECT_EQ(to_i2(70000), 4464);
  EXPECT_EQ(to_i2(-99), -99);
  EXPECT_EQ(to_i2(65535), -1);
  EXPECT_EQ(static_cast<int32_t>(to_i2(-9997)), -9997);
}

TEST_F(UsercorrTest, StatusSigns) {
  use(corr(), "corr_type3", 3);
  sc.dp = 0.1 * kPaMPerPsiFt;
  sc.h = 0.4;
  std::strcpy(sc.msg, "tolerance loosened");
  struct Case {
    int32_t istat, status;
    bool used;
  } cases[] = {{-3, 0, true}, {55, 0, true}, {2, 2, false}, {7, 2, false}};
  // A negative status is a warning and 55 is reported as an error, yet both let the results
  // through; 2 and 7 reject them. The 0.99 put into hl before each run shows whether the scripted
  // 0.4 was taken.
  for (const Case& c : cases) {
    kvo_testing_reset();
    sc.istat = c.istat;
    script(corr());
    z.seg.hl = 0.99;
    EXPECT_EQ(run(), c.status) << c.istat;
    EXPECT_EQ(z.seg.hl == 0.4, c.used) << c.istat;
    EXPECT_TRUE(reported("TORV_ERR_NB", c.istat < 0 ? 1910 : 1905)) << c.istat;
  }
  // The first message line names the initial regime text and the status.
  const auto r = reports();
  // The list was cleared at the start of the last case, so the final report belongs to status 7.
  ASSERT_FALSE(r.empty());
  EXPECT_STREQ(r.back().items.texts[1], " PLUG error no.    7:");
  // Switch 355 reports every call as a non-critical error.
  set_switch(355);
  // Even a clean status 0 is now reported under 1905, while the call still returns 0 and its
  // results stand.
  sc.istat = 0;
  script(corr());
  kvo_testing_reset();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1905));
}

TEST_F(UsercorrTest, KindFourReportsOnceAndDumpsTwentyTimesAJob) {
  use(corr(), "corr_type4", 4);
  sc.istat = 1;
  std::strcpy(sc.msg, "no solution");
  script(corr());
  for (int k = 0; k < 21; ++k) EXPECT_EQ(run(), 2);
  int n1901 = 0;
  for (const auto& r : reports()) n1901 += r.number == 1901;
  EXPECT_EQ(n1901, 21);
  EXPECT_FALSE(reported("TORV_ERR_NB", 1905));  // reported by the adapter only
  // Each dump is five lines, so twenty of them make 100. The 21st call still reports 1901 but adds
  // no dump.
  EXPECT_EQ(lines_on(nprim).size(), 20u * 5u);
  EXPECT_EQ(lines_on(nprim)[0].substr(0, 12), "      USL = ");
  // Status 0 with a message: message 1900, the results are used.
  kvo_testing_reset();
  sc.istat = 0;
  sc.h = 0.3;
  script(corr());
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1900));
  EXPECT_EQ(z.seg.hl, 0.3);
  // The status preset under switch 842 with acceleration by the correlation.
  set_switch(842);
  assign(z.corr.accel_method, "CORR");
  run();
  // The record keeps what the routine was passed: the third integer is now -9997 where
  // ArgumentsOfEveryKindInSI finds -99.
  EXPECT_EQ(corr().last()->ints[2], -9997);
}

TEST_F(UsercorrTest, KindFiveResultsAndOptionText) {
  use(corr(), "corr_type5", 5);
  sc.n_results = 200;  // more than the 70 the interface names
  sc.results[0] = 0.35;
  sc.results[1] = 0.1 * kPaMPerPsiFt;
  sc.results[2] = 0.05 * kPaMPerPsiFt;
  sc.results[3] = 0.0;
  sc.results[54] = 2.5;  // index 3 after rounding: regime 11
  script(corr());
  // 50 m/s is well under the 100 m/s bound seen with kind 3, yet it arrives as 9.998: kind 5 has a
  // tighter velocity limit of its own.
  z.seg.vsl = 50.0 * 3.2808399;  // 50 m/s
  z.seg.vsg = 0.001 * 3.2808399;
  z.unp.plugin_value = 7.5;
  assign(z.unp.plugin_option, "ABC");
  ASSERT_EQ(run(), 0);
  const plugin_record& r = *corr().last();
  EXPECT_NEAR(r.reals[0], 9.998, 1e-9);
  // The same argument is 0 in ArgumentsOfEveryKindInSI; it carries z.unp.plugin_value.
  EXPECT_EQ(r.reals[13], 7.5);
  EXPECT_STREQ(r.text, "ABC                                     ");
  EXPECT_EQ(z.corr.regime, 11);
  EXPECT_NEAR(z.seg.dpfg, 0.1, 1e-12);
  EXPECT_EQ(z.seg.hl, 0.35);
  // Rounds to index 0, which has no regime, so the number becomes -1.
  sc.results[54] = -0.4;
  script(corr());
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z.corr.regime, -1);
}

TEST(FxAdapters, RegimeMapsOutsideTheirRange) {
  // The two maps start at different indices: this one accepts 1 to 11, TIRA_REGIME_MAP 0 to 8.
  // Index 0 is therefore undefined here but valid there.
  EXPECT_EQ(KSLART_REGIME_MAP(0), -1);
  EXPECT_EQ(KSLART_REGIME_MAP(11), 34);
  EXPECT_EQ(KSLART_REGIME_MAP(12), -1);
  EXPECT_EQ(KSLART_REGIME_MAP(-1), -1);
  EXPECT_EQ(TIRA_REGIME_MAP(0), 9);
  EXPECT_EQ(TIRA_REGIME_MAP(8), 32);
  EXPECT_EQ(TIRA_REGIME_MAP(9), -1);
  EXPECT_EQ(TIRA_REGIME_MAP(-3), -1);
}

TEST_F(UsercorrTest, LibraryThreePhaseSignsWaterAndOilWaterRegime) {
  use(lib(), "steady3", 7);
  // Elevation is not scripted: it is what remains of the total, 100 - 60 - 10 = 30 Pa/m. The
  // library counts a pressure drop as positive, so each part changes sign on the way back.
  sc.lib_dp = 100.0;
  sc.lib_fric = 60.0;
  sc.lib_acc = 10.0;
  sc.h = 0.5;
  sc.wat = 35.0;
  sc.id = 3;
  sc.idwh[1] = 2;
  sc.idwh[2] = 1;
  script(lib());
  ASSERT_EQ(run(), 0);
  // DPZ 100, DPZF 60, DPZACC 10 Pa/m: DP -100, friction -60, acceleration
  // -10, elevation -30, each / (6895 * 3.2808) into psi/ft.
  EXPECT_NEAR(z.seg.dpfg, -60.0 / kPaMPerPsiFt, 1e-15);
  EXPECT_NEAR(z.seg.dpeg, -30.0 / kPaMPerPsiFt, 1e-15);
  EXPECT_NEAR(z.seg.dpag, -10.0 / kPaMPerPsiFt, 1e-15);
  // The library gives the water holdup in percent: 35 becomes 0.35.
  EXPECT_DOUBLE_EQ(z.seg.hl_water, 0.35);
  EXPECT_EQ(z.corr.regime, 3);
  EXPECT_EQ(plugin_text(), "Tira Slug, Dispersed");
  // Only the lowest bit decides whether a flag counts as set.
  EXPECT_TRUE(z.seg.plugin_flag_1 & 1);
  EXPECT_TRUE(z.seg.plugin_flag_2 & 1);
  const plugin_record& r = *lib().last();
  EXPECT_EQ(r.reals[3], 1.0);  // XDROP1
  EXPECT_EQ(r.reals[10], 0.5);  // FWINV
  EXPECT_EQ(r.lens[0], 150);
  EXPECT_EQ(r.lens[1], 12);
  EXPECT_NEAR(r.reals[6], 62 / 0.0624286, 1e-9);
  // Oil-water indices below the range give "Undefined"; no water, nothing.
  sc.idwh[0] = -3, sc.idwh[1] = -1, sc.idwh[2] = -2;
  // One past the last index of TIRA_REGIME_MAP, so the gas-liquid regime is undefined as well.
  sc.id = 9;
  script(lib());
  // With value 30 at 1, the 900 in value 29 reaches the routine unconverted as the water density,
  // in place of 62 / 0.0624286, about 993.1 kg/m3.
  set_supp(30, 1.0);
  set_supp(29, 900.0);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(plugin_text(), "Tira Undefined, Undefined");
  EXPECT_EQ(z.corr.regime, -1);
  EXPECT_EQ(lib().last()->reals[6], 900.0);
  z.seg.vsw = 0.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(plugin_text(), "Tira Undefined");
}

TEST_F(UsercorrTest, LibraryStatusMessagesAndFailures) {
  sc.h = 0.5;
  // The message depends on the link as well as the status: 5 gives 1909 for link 7 but 1905 for
  // link 8. Only the negative status leaves the call successful.
  struct Case {
    const char* routine;
    int32_t link, istat, message, status;
  } cases[] = {{"steady3", 7, 2, 1902, 2}, {"steady3", 7, 5, 1909, 2},
               {"steady2", 8, 5, 1905, 2}, {"steady2", 8, -4, 1896, 0},
               {"steady2", 8, 4, 1909, 2}};
  for (const Case& c : cases) {
    kvo_testing_reset();
    use(lib(), c.routine, c.link);
    sc.istat = c.istat;
    script(lib());
    EXPECT_EQ(run(), c.status) << c.routine << " " << c.istat;
    EXPECT_TRUE(reported("TORV_ERR_NB", c.message)) << c.routine << " " << c.istat;
  }
}

TEST_F(UsercorrTest, TuPluginCodesInBothArgumentOrders) {
  sc.h = 0.7;
  sc.fric = 0.1 * kPaMPerPsiFt;
  sc.elev = 0.2 * kPaMPerPsiFt;
  // The codes are three characters without a terminating zero, matching the two text lengths of 3
  // checked below.
  std::memcpy(sc.gl_code, "STR", 3);
  std::memcpy(sc.ll_code, "W/O", 3);
  // A different value in each element, so an array shifted by one place would show up at index 99.
  for (int k = 0; k < 100; ++k) sc.extra[k] = k + 0.5;
  script(tu());
  // The word sits behind other text, so the emulsion switch must be found within the option string
  // and not only at its start.
  assign(set.option_string, "X+EMULSIFIED");
  for (auto [routine, link] : {std::pair{"tu_compaq", 21}, std::pair{"tu_intel", 1021}}) {
    use(tu(), routine, link);
    ASSERT_EQ(run(), 0) << routine;
    EXPECT_EQ(z.corr.regime, 1);
    EXPECT_EQ(plugin_text(), "TU Stratified, Water in oil");
    EXPECT_TRUE(z.seg.plugin_flag_2 & 1);
    const plugin_record& r = *tu().last();
    EXPECT_EQ(std::string(r.routine), routine);
    EXPECT_EQ(r.lens[0], 3);
    EXPECT_EQ(r.lens[1], 3);
    EXPECT_EQ(r.ints[0], 1);  // emulsion switch
    EXPECT_EQ(psr->external[99], 99.5);
  }
  // Still the Intel routine from the last pass. The flag was set by the runs above, so an unknown
  // liquid code has to clear it actively.
  std::memcpy(sc.gl_code, "XYZ", 3);
  std::memcpy(sc.ll_code, "QQQ", 3);
  script(tu());
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z.corr.regime, -1);
  EXPECT_EQ(plugin_text(), "TU Undefined, unknown");
  EXPECT_FALSE(z.seg.plugin_flag_2 & 1);
}

TEST_F(UsercorrTest, LinkTypesOutsideTheTable) {
  use(corr(), "corr_type3", 3);
  // These belong to neither convention, while 9 and 1012 below do belong to one but give the
  // numbers 9 and 12, which have no adapter. Both kinds end the run.
  for (int32_t link : {0, 2001, -5}) {
    set.link_type = link;
    EXPECT_THROW(run(), zwk::FatalEnd) << link;
  }
  for (int32_t link : {9, 1012}) {
    // Drops the lines of the previous link, so the count of one below is for this link alone.
    testing::captured_lines().clear();
    set.link_type = link;
    EXPECT_THROW(run(), zwk::FatalEnd) << link;
    ASSERT_EQ(lines_on(nterm).size(), 1u);
    // List-directed: the run time's leading blank, then the text and the number.
    EXPECT_EQ(lines_on(nterm)[0].substr(0, 29), "  USERCORR: link type wrong: ");
  }
  EXPECT_EQ(corr().last()->calls, 0);
}

TEST_F(UsercorrTest, NullAddressAndUnwrittenResultsAreErrors) {
  use(corr(), "corr_type3", 3);
  // A null address has to end in status 2 and a message, without any call being attempted.
  set.plugin_routine = nullptr;
  EXPECT_EQ(run(), 2);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1971));
  EXPECT_EQ(corr().last()->calls, 0);
  use(corr(), "corr_type3", 3);
  // The routine is called but leaves its result arguments untouched. That gives the same message
  // as the null address, so the reports are cleared before the second run.
  sc.write_nothing = 1;
  script(corr());
  z.seg.hl = 0.99;
  kvo_testing_reset();
  EXPECT_EQ(run(), 2);
  EXPECT_TRUE(reported("TORV_ERR_NB", 1971));
  EXPECT_EQ(z.seg.hl, 0.99);
}

TEST_F(UsercorrTest, RegimeNamesAndSlugMark) {
  use(corr(), "corr_type3", 3);
  sc.h = 0.5;
  // Past the table's last number, 35: the regime becomes -1, but the text still shows the number
  // the plug-in gave.
  sc.id = 40;
  script(corr());
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(regime_text(), "UNDEFINED 40");
  EXPECT_EQ(z.corr.regime, -1);
  sc.id = -7;
  script(corr());
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(regime_text(), "UNDEFINED -7");
  // The slug mark two places after the text, between positions 16 and 30.
  sc.ii = 99;
  struct Case {
    int32_t id;
    std::size_t at;
  } cases[] = {{1, 16}, {2, 16}};
  for (const Case& c : cases) {
    sc.id = c.id;
    script(corr());
    ASSERT_EQ(run(), 0);
    // Positions count from 1, the array from 0.
    EXPECT_EQ(z.seg.floreg[c.at - 1], '*') << c.id;
  }
  // Under switch 36 the name follows the initial text: "PLUG Stratified"
  // (15 characters) puts the mark at 17; a 28-character text at 30.
  set_switch(36);
  sc.id = 1;
  script(corr());
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(regime_text(), "PLUG Stratified *");
  assign(set.initial_regime, "ABCDEFGHIJKL");
  sc.id = 2;  // "ABCDEFGHIJKL Annular" is 20 characters: the mark at 22
  script(corr());
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z.seg.floreg[21], '*');
  assign(set.initial_regime, "ABCDEFGHIJKLMNOPQRST");  // cut to its 12 characters
  // Just below the 99 that marks a slug. The asterisk of the previous run must be gone as well, or
  // it would still appear in the trimmed text.
  sc.ii = 98;
  script(corr());
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(regime_text(), "ABCDEFGHIJKL Annular");
}

}  // namespace
}  // namespace pipe_eng
