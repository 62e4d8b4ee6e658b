// The KAZ bridges and their library interface through the recording
// stand-in, whose segment routine answers as switch 818's built-in test mode
// does: the plug-in path and the test mode must give the same deposit, which
// checks every argument and conversion on the way.
//
// The fixture segment (wax_fixture.h) has its inner wall at 97.6 F =
// (97.6 - 32)/1.8 + 273.15 = 309.59444 K.
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "tests/components/pipe/flowassurance/wax_fixture.h"

namespace pipe_eng::wax_test {
namespace {

class WaxKaz : public WaxFixture {
 protected:
  void SetUp() override {
    WaxFixture::SetUp();
    data->model_time_step = 86400.0;  // one day
    data->wax_density = 55.0;
    assign_text(data->model_data_file, (dir / "kaz.dat").string());
    std::ofstream(dir / "kaz.dat") << "KAZ wax data, version 1.2\n";
    z->hx.t_deposit_wall = 97.0;
    z->seg.vm = 3.0;
    z->seg.ref_grad[1] = 0.001;
    z->seg.ref_grad[2] = 0.002;
    z->seg.dpag = 0.0;
    z->seg.dpeg = 0.002;
    z->seg.dpfg = 0.003;
    z->ctl.entrance_start_length = 100.0;
    z->hx.film_nu = 200.0;
    stream.noslip_density = 45.0;
    stream.mixture_viscosity = 1.5;
    stream.mixture_heat_capacity = 0.52;
    stream.mixture_conductivity = 0.07;
    profile({0.0}, {0.0});
  }
  void kaz(const char* model) {
    keyword(model);
    stand_in.open(plugin_dir() / "libkazsolids2torvean.so");
  }
  int32_t initialise() {
    int32_t st = 0;
    if (std::string_view(data->model_keyword, 4) == "KAZS")
      PIPE_WAX_KAZS_INITIALIZE(*data, st);
    else
      PIPE_WAX_KAZM_INITIALIZE(*data, st);
    return st;
  }
  void TearDown() override {
    stand_in.close();
    WaxFixture::TearDown();
  }
  StandIn stand_in;
};

// 1 ft/s etc. in SI through the engine's unit table; tolerance of the
// table's own rounded factors (code 10 takes 1/1.73).
std::string slurp_text(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void si(double actual, double engine, double factor, const char* what, double rel = 1e-7) {
  EXPECT_NEAR(actual, engine * factor, std::abs(engine * factor) * rel + 1e-300) << what;
}

TEST_F(WaxKaz, SingleComponentPluginAgreesWithTheBuiltInTestMode) {
  kaz("KAZS");
  ASSERT_EQ(initialise(), 0);
  EXPECT_EQ(stand_in.calls_of("KAZ_WAXM_INITIALIZE"), 1);
  ASSERT_EQ(segment(), 0);
  const double thickness = results->thickness[0];
  const double volume = results->deposit_volume[0];
  const double growth = results->segment_deposition_rate;

  // The rate (360 - 309.59444) x 1e-9 = 5.0405556e-8 m/s is 7.1440945e-3
  // in/h, over one day 0.17145827 in (to 1e-7: the unit table's 39.37008
  // in/m for 1/0.0254).
  EXPECT_NEAR(growth, 0.007144094488188979, 7.2e-10);
  EXPECT_NEAR(thickness, 0.1714582677165355, 1.8e-8);
  EXPECT_NEAR(results->inner_diameter[0], 6.0 - 2 * thickness, 1e-12);
  // pi t1 (D - t0) L with t and D in ft: no deposit before the step (t0 =
  // 0), so the bore factor is the clean bore.
  const double t = thickness / 12.0;
  EXPECT_NEAR(volume, 3.14159265358979 * t * 0.5 * 100.0, 1e-12);
  EXPECT_NEAR(results->deposit_temperature, 360.0 * 1.8 - 459.67, 1e-9);
  EXPECT_EQ(data->roughness_option, 2);
  // WAXROUGH unset: the pipe's own roughness.
  EXPECT_EQ(results->roughness[0], 0.0018);

  // The same segment in the built-in test mode, without the plug-in.
  wax_kaz_state_reset();
  std::memcpy(results.get(), &wax_results_image(), sizeof(PIPE_WAX_DEPOSITION_RESULTS));
  results->minimum_diameter = 1e31;
  results->maximum_thickness = 0.0;
  pipe_setup_state().switches[818 - 1] = PIPE_TRUE;
  pipe_setup_state().switches[366 - 1] = PIPE_TRUE;  // quiet
  stand_in.reset();
  ASSERT_EQ(initialise(), 0);
  ASSERT_EQ(segment(), 0);
  EXPECT_EQ(stand_in.count(), 0);  // never loaded, never called
  EXPECT_NEAR(results->thickness[0], thickness, 1e-15);
  EXPECT_NEAR(results->deposit_volume[0], volume, 1e-15);
  EXPECT_NEAR(results->segment_mass_rate, results->mass_deposition_rate[0], 0.0);
}

// The mass deposition rate of both bridges: the growth in ft/h times the
// deposit density as the model returned it (kg/m3) times 28316.579 / 144:
// r = (360 - 309.59444) x 1e-9 = 5.0405556e-8 m/s, r x 3600 x 24 / 0.3048 /
// 24 = 5.9534121e-4 ft/h, x 750 x 28316.57935721365 / 144 = 87.8022216.
// Tolerance 1e-9 relative: only the wall temperature passes through the
// unit table. Leaving out the / 0.3048 gives 26.76, 1728 in place of 144
// gives 7.32, the wax density sent (881 kg/m3) in place of the returned one
// 103.1.
TEST_F(WaxKaz, MassDepositionRateOfBothBridges) {
  for (const char* model : {"KAZS", "KAZM"}) {
    stand_in.close();
    wax_kaz_state_reset();
    kaz(model);
    ASSERT_EQ(initialise(), 0) << model;
    ASSERT_EQ(segment(), 0) << model;
    EXPECT_NEAR(results->mass_deposition_rate[0], 87.8022216, 87.8022216 * 1e-9) << model;
    EXPECT_EQ(results->segment_mass_rate, results->mass_deposition_rate[0]) << model;
  }
}

TEST_F(WaxKaz, SingleComponentArgumentsInSi) {
  kaz("KAZS");
  data->wax_tuning[5] = 2.0;  // MDMULT: molecular diffusion on
  ASSERT_EQ(initialise(), 0);
  ASSERT_EQ(segment(), 0);
  const wax_stand_in_call* c = stand_in.last("KAZ_WAXM_SEGMENT");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->n_args, 29);
  const double* a = c->args;  // a[n - 1] is argument n
  EXPECT_EQ(a[0], 16.0);
  si(a[1], 1000.0, 6894.757293168, "2 pressure Pa");
  EXPECT_NEAR(a[2], 310.92777777777775, 1e-9) << "3 fluid K";
  EXPECT_NEAR(a[3], 309.59444444444443, 1e-9) << "4 wall K";
  EXPECT_NEAR(a[4], (97.0 - 32.0) / 1.8 + 273.15, 1e-9) << "5 deposit wall K";
  si(a[5], 3.0, 0.3048, "6 mixture velocity");
  EXPECT_EQ(a[5], a[6]);
  si(a[7], 45.0, 16.01846337, "8 mixture density", 2e-5);
  si(a[8], 1.5, 0.001, "9 mixture viscosity");
  si(a[9], 0.52, 4186.8, "10 heat capacity");
  EXPECT_EQ(a[9], a[10]);
  si(a[11], 0.07, 1.730734908, "12 conductivity", 5e-4);
  EXPECT_EQ(a[11], a[12]);
  si(a[13], 0.003, 22620.5954, "14 reference gradient", 1e-6);
  si(a[14], 0.005, 22620.5954, "15 total gradient", 1e-6);
  EXPECT_NEAR(a[15], (1100.0 - 100.0) / 0.5, 1e-9) << "16 entrance distance in diameters";
  si(a[16], 6.0, 0.0254, "17 diameter");
  EXPECT_NEAR(a[17], 0.1 * 180.0 / 3.14159265358979, 1e-12) << "18 inclination";
  EXPECT_EQ(a[18], 0.0) << "19 mean thickness";
  si(a[19], 0.15, 1.730734908, "20 wax conductivity", 5e-4);
  si(a[20], 55.0, 16.01846337, "21 wax density", 2e-5);
  EXPECT_EQ(a[21], 1.0) << "22 holdup";
  si(a[22], 20.0, 0.001, "23 surface tension");
  EXPECT_EQ(a[23], -1e31);
  EXPECT_EQ(a[24], -1e31);
  EXPECT_EQ(a[25], a[20]) << "26 density on entry";
  EXPECT_EQ(a[26], a[19]) << "27 conductivity on entry";
  EXPECT_EQ(a[27], -1e31);
  EXPECT_EQ(a[28], 0.0);

  // The controls, in order: unset values (MAXOIL, SRMULT, MAXYIELD,
  // WAXROUGH at -1e31) are not sent.
  std::vector<std::string> sent;
  for (int32_t i = 0; i < stand_in.count(); ++i) {
    const wax_stand_in_call* x = stand_in.call(i);
    if (std::string_view(x->routine).starts_with("WAX_")) sent.push_back(x->text[0]);
  }
  const std::vector<std::string> expected = {"LIQDENS", "LIQVISC",   "NUSSELT", "FRICTION",
                                             "WETTING", "MOLECDIFF", "MOLECDIFF", "MDMULT"};
  EXPECT_EQ(sent, expected);
  const wax_stand_in_call* dens = nullptr;
  for (int32_t i = 0; i < stand_in.count(); ++i)
    if (std::string(stand_in.call(i)->text[0]) == "LIQDENS") dens = stand_in.call(i);
  ASSERT_NE(dens, nullptr);
  EXPECT_EQ(dens->args[0], 7.0);  // the keyword's length, by value
  si(dens->args[1], 45.0, 16.01846337, "LIQDENS kg/m3", 2e-5);
}

TEST_F(WaxKaz, MultiComponentArgumentsByPhase) {
  kaz("KAZM");
  z->corr.regime = -1;  // undefined goes to the plug-in as it is
  data->wax_density = 55.0000001;  // no density given: no WAXDENS control
  ASSERT_EQ(initialise(), 0);
  ASSERT_EQ(segment(), 0);
  const wax_stand_in_call* c = stand_in.last("KAZ_WAXM_SEGMENT");
  ASSERT_NE(c, nullptr);
  const double* a = c->args;
  EXPECT_EQ(a[0], -1.0);
  si(a[5], 2.0 / 0.8, 0.3048, "6 in-situ liquid velocity");
  si(a[6], 1.0 / 0.2, 0.3048, "7 in-situ gas velocity", 1e-7);
  si(a[7], 5.0, 16.01846337, "8 gas density", 2e-5);
  si(a[8], 0.015, 0.001, "9 gas viscosity");
  si(a[9], 0.5, 4186.8, "10 liquid heat capacity");
  si(a[10], 0.6, 4186.8, "11 gas heat capacity");
  si(a[11], 0.08, 1.730734908, "12 liquid conductivity", 5e-4);
  si(a[12], 0.02, 1.730734908, "13 gas conductivity", 5e-4);
  EXPECT_EQ(a[21], 0.8) << "22 holdup";
  bool waxdens = false;
  for (int32_t i = 0; i < stand_in.count(); ++i)
    waxdens = waxdens || std::string(stand_in.call(i)->text[0]) == "WAXDENS";
  EXPECT_FALSE(waxdens);
  // The density stored is the one the mass rate used: the model's 750.
  EXPECT_NEAR(results->model_outputs[1], 750.0 / 16.01846337, 750.0 / 16.01846337 * 2e-5);
  // Same deposit rule as the single-component model.
  EXPECT_NEAR(results->thickness[0], 0.1714582677165355, 1.8e-8);
  // A given density is sent, last: 55 lb/ft3 = 881 kg/m3.
  data->wax_density = 55.0;
  stand_in.reset();
  ASSERT_EQ(segment(), 0);
  const wax_stand_in_call* last = stand_in.last("WAX_CONTROL_1_PARAM");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(std::string(last->text[0]), "WAXDENS");
  si(last->args[1], 55.0, 16.01846337, "WAXDENS kg/m3", 2e-5);
}

// The deposit volume of a step over a deposit already there (0.5 in from
// the profile): (D - t0) pi/12 (t1/12) L, the bore factor with the old
// thickness and the thickness factor with the new one, for both models.
// D = 6 in, L = 100 ft, t1 = 0.5 + 0.1714583 in (one day of the test
// rate): 5.5 pi / 12 x 0.6714583 / 12 x 100 = 8.056921 ft3, worked from t1
// as stored, which is checked against t0 + the day's growth. Tolerance
// 1e-12 ft3; the new thickness in both factors gives 7.805753 ft3.
TEST_F(WaxKaz, DepositVolumeTakesTheOldThicknessInTheBoreFactor) {
  for (const char* model : {"KAZS", "KAZM"}) {
    SCOPED_TRACE(model);
    kaz(model);
    profile({0.0}, {0.5});
    ASSERT_EQ(initialise(), 0);
    ASSERT_EQ(segment(), 0);
    const double t1 = results->thickness[0];
    EXPECT_NEAR(t1, 0.5 + 24.0 * results->segment_deposition_rate, 1e-12);
    EXPECT_NEAR(t1, 0.5 + 0.1714582677165355, 1.8e-8);
    EXPECT_NEAR(results->deposit_volume[0],
                (6.0 - 0.5) * 3.14159265358979 / 12.0 * (t1 / 12.0) * 100.0, 1e-12);
    stand_in.close();
    wax_kaz_state_reset();
  }
}

// Each keyword of the range table at its bounds and just outside them, in
// engine units through its quantity code.
TEST_F(WaxKaz, ControlsAtTheirBoundsAndJustOutside) {
  kaz("KAZS");
  int32_t st = 0;
  PIPE_WAX_KAZM_LOAD_DLL(st);
  ASSERT_EQ(st, 0);
  const char* keywords[] = {"MDMULT", "SRMULT",   "MAXYIELD", "MAXOIL",   "WAXROUGH", "COEFFT2R",
                            "COEFFS2Y", "COEFFSF", "COEFFTF", "WAXTRANS", "COEFF2P",  "SDMULT",
                            "IDMULT", "ASPECT",   "SHIFTWAT", "DCDR",     "WAXDENS",  "WETTING",
                            "SHEARRATE", "FRICTION", "NUSSELT", "LIQDENS", "LIQVISC",  "PDMULT",
                            "PARTDENS", "STICKPROB", "PARTDIAM", "WAXCOND"};
  for (const char* k : keywords) {
    double lo = 0, hi = 0;
    int32_t code = -1;
    PIPE_WAX_KAZM_LIMITS(k, lo, hi, &code);
    ASSERT_LT(lo, hi) << k;
    auto engine = [&](double v) { return code == -1 ? v : units::UNITCONV_WSSI2P(v, code); };
    const double span = hi - lo;
    // At the bounds (a hair inside where a conversion rounds).
    const double eps = code == -1 ? 0.0 : 1e-9 * span;
    for (double v : {lo + eps, hi - eps}) {
      st = 0;
      PIPE_WAX_CONTROL_1_PARAM(k, engine(v), code, st);
      EXPECT_EQ(st, 0) << k << " at " << v;
    }
    ::testing::internal::CaptureStdout();
    for (double v : {lo - 1e-3 * span, hi + 1e-3 * span}) {
      st = 0;
      PIPE_WAX_CONTROL_1_PARAM(k, engine(v), code, st);
      EXPECT_NE(st, 0) << k << " at " << v;
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" Validation Error in WAX_CONTROL_1_PARAM routine"), std::string::npos) << k;
  }
  // The bounds are printed in engine units: WAXROUGH's metres in inches.
  ::testing::internal::CaptureStdout();
  PIPE_WAX_CONTROL_1_PARAM("WAXROUGH", 1.0, 11, st);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("The minimum & maximum values are: " + zwk::fmt::G(1e-10 / 0.0254, 10, 3) +
                     " and " + zwk::fmt::G(0.01 / 0.0254, 10, 3)),
            std::string::npos)
      << out;
  // DIFFUSION's range cannot be met; an unknown keyword prints +-1e31.
  ::testing::internal::CaptureStdout();
  PIPE_WAX_CONTROL_1_PARAM("DIFFUSION", -1e-10, -1, st);
  EXPECT_NE(st, 0);
  stand_in.fail("WAX_CONTROL_1_PARAM", WAX_STAND_IN_ERROR);
  PIPE_WAX_CONTROL_1_PARAM("SOMETHING", 1.0, -1, st);
  const std::string unknown = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(unknown.find(zwk::fmt::G(-1e31, 10, 3) + " and " + zwk::fmt::G(1e31, 10, 3)),
            std::string::npos)
      << unknown;
  // Values below -1e6 are not given: nothing is sent.
  stand_in.reset();
  for (double v : {-2e6, -1e31}) {
    st = 0;
    PIPE_WAX_CONTROL_1_PARAM("MDMULT", v, -1, st);
    EXPECT_EQ(st, 0);
  }
  EXPECT_EQ(stand_in.count(), 0);
}

TEST_F(WaxKaz, SwitchAndInquiryRefusalsPrintTheirLines) {
  kaz("KAZS");
  int32_t st = 0;
  PIPE_WAX_KAZM_LOAD_DLL(st);
  ::testing::internal::CaptureStdout();
  stand_in.fail("WAX_CONTROL_1_SWITCH", WAX_STAND_IN_ERROR);
  PIPE_WAX_CONTROL_1_SWITCH("MOLECDIFF", 1, st);
  EXPECT_NE(st, 0);
  stand_in.fail("WAX_INQUIRE_1_SWITCH", WAX_STAND_IN_ERROR);
  int32_t v = 9;
  PIPE_WAX_INQUIRE_1_SWITCH("REDUCTION", v, st);
  EXPECT_EQ(v, 0);
  stand_in.fail("WAX_INQUIRE_1_PARAM", WAX_STAND_IN_ERROR);
  double p = 1.0;
  PIPE_WAX_INQUIRE_1_PARAM("WAXCOND", p, st);
  EXPECT_EQ(p, -1e31);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" The swicth MOLECDIFF value was not properly updated"), std::string::npos);
  EXPECT_NE(out.find(" The keyword REDUCTION value is reset to zero"), std::string::npos);
  EXPECT_NE(out.find(" The keyword WAXCOND value is reset to undefined"), std::string::npos);
}

// A refused control and a model failure say why beyond the console: the
// same lines on the message unit, and the reason as one report of the error
// library. 16.2 lb/ft3 is 259.5 kg/m3, below LIQDENS's 400 kg/m3 (24.97
// lb/ft3, printed "25.0"); its upper bound 1200 kg/m3 is 74.9 lb/ft3.
TEST_F(WaxKaz, RefusalsReachTheMessageUnitAndTheErrorLibrary) {
  const fs::path messages = dir / "messages.txt";
  zwk::uio::OpenRequest req;
  req.file = messages.string();
  req.status = "REPLACE";
  ASSERT_EQ(zwk::uio::open(77, req), 0);
  pipe_setup_state().io_units[static_cast<int>(PipeUnit::NMAIN)] = 77;
  kaz("KAZS");
  ASSERT_EQ(initialise(), 0);
  stream.noslip_density = 16.2;
  ::testing::internal::CaptureStdout();
  EXPECT_GT(segment(), 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" The current value of LIQDENS is   16.2     and it is out of range"),
            std::string::npos)
      << out;
  std::string item;
  ASSERT_EQ(reports("ERRNUM", msg::kWaxPluginError, &item), 1);
  EXPECT_EQ(item,
            "Validation Error in WAX_CONTROL_1_PARAM routine; The current value of LIQDENS is "
            "16.2 and it is out of range; The minimum & maximum values are: 25.0 and 74.9");
  EXPECT_EQ(stand_in.calls_of("KAZ_WAXM_SEGMENT"), 0);

  // The model's own failure and its message.
  stream.noslip_density = 45.0;
  stand_in.fail("KAZ_WAXM_SEGMENT", WAX_STAND_IN_ERROR);
  z->hx.cumulative_length += 100.0;
  ::testing::internal::CaptureStdout();
  EXPECT_GT(segment(), 0);
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("stand-in refused the segment"), std::string::npos) << out;
  ASSERT_EQ(reports("ERRNUM", msg::kWaxPluginError, &item), 2);
  EXPECT_EQ(item, "non-zero status from kaz-wax-segment: 5; stand-in refused the segment");
  zwk::uio::close(77);
  const std::string file = slurp_text(messages);
  EXPECT_NE(file.find(" The current value of LIQDENS is   16.2     and it is out of range"),
            std::string::npos)
      << file;
  EXPECT_NE(file.find(" The minimum & maximum values are:   25.0     and   74.9"),
            std::string::npos)
      << file;
  EXPECT_NE(file.find("stand-in refused the segment"), std::string::npos) << file;
}

TEST_F(WaxKaz, UnsetWaxConductivityIsAskedOnceAndKept) {
  kaz("KAZS");
  z->heat.wax_conductivity = -1e31;
  ASSERT_EQ(initialise(), 0);
  ASSERT_EQ(segment(), 0);
  // 0.25 W/(m K) from the stand-in.
  EXPECT_NEAR(z->heat.wax_conductivity, 0.25 / 1.730734908, 0.25 / 1.730734908 * 5e-4);
  z->hx.cumulative_length += 100.0;
  ASSERT_EQ(segment(), 0);
  EXPECT_EQ(stand_in.calls_of("WAX_INQUIRE_1_PARAM"), 1);
}

// The version test passes when "1.1" or "1.2" stands anywhere in the first
// line, as the model's users write it ("version1.2", "KAZ 1.2b").
TEST_F(WaxKaz, VersionTextAnywhereInTheFirstLine) {
  struct Case {
    const char* line;
    bool ok;
  };
  const Case cases[] = {{"KAZ wax data, version 1.1", true}, {"version=1.2", true},
                        {"1.2", true},                       {"version1.2", true},
                        {"KAZ 1.2b", true},                  {"version 21.1", true},
                        {"version 1.10", true},              {"no version here", false},
                        {"version 1,2", false},              {"", false}};
  for (const Case& c : cases) EXPECT_EQ(kaz_version_ok(c.line), c.ok) << c.line;
  kaz("KAZM");
  std::ofstream(dir / "kaz.dat") << "KAZ wax data, rev1.2x\n";
  EXPECT_EQ(initialise(), 0);
  EXPECT_EQ(stand_in.calls_of("KAZ_WAXM_INITIALIZE"), 1);
  std::ofstream(dir / "kaz.dat") << "version 2.0\n";
  EXPECT_GT(initialise(), 0);
  EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kDataFileVersion), 1);
  EXPECT_EQ(stand_in.calls_of("KAZ_WAXM_INITIALIZE"), 1);
  // Only the first line counts: a version on the second does not pass.
  std::ofstream(dir / "kaz.dat") << "KAZ wax data\nversion 1.2\n";
  EXPECT_GT(initialise(), 0);
  EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kDataFileVersion), 2);
  // Switch 857 skips the version test, not the file: the model reads it.
  pipe_setup_state().switches[857 - 1] = PIPE_TRUE;
  EXPECT_EQ(initialise(), 0);
  fs::remove(dir / "kaz.dat");
  std::string item;
  EXPECT_GT(initialise(), 0);
  EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kRequiredDataMissing, &item), 1);
  EXPECT_NE(item.find((dir / "kaz.dat").string()), std::string::npos) << item;
  EXPECT_EQ(stand_in.calls_of("KAZ_WAXM_INITIALIZE"), 2);
}

// The version test reads one bounded line: a first line of a megabyte with
// its version after the 256th character fails, one with it inside passes.
TEST_F(WaxKaz, VersionTestReadsABoundedFirstLine) {
  kaz("KAZM");
  for (const std::size_t at : {std::size_t{200}, std::size_t{300}}) {
    std::string line(std::size_t{1} << 20, 'x');
    line.replace(at, 3, "1.2");
    std::ofstream(dir / "kaz.dat") << line << "\n";
    EXPECT_EQ(initialise() == 0, at + 3 <= kWaxFirstLineLimit) << at;
  }
  EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kDataFileVersion), 1);
}

// A data file that cannot be one is an error of each model that reads one,
// naming the model and the file, before its plug-in is asked to read it:
// missing, a directory, a FIFO (which must not block), a device that never
// ends, a file above the size bound, a blank name, and a name with text
// after a NUL (which would name another file than the one opened).
TEST_F(WaxKaz, DataFilesThatCannotBeReadAreErrorsOfEveryModel) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  {
    std::ofstream big(dir / "big.dat");
    big << "KAZ wax data, version 1.2\n";
  }
  fs::resize_file(dir / "big.dat", static_cast<std::uintmax_t>(kWaxDataFileLimit) + 1);
  struct Case {
    std::string name;  // as the record holds it
    std::string said;  // in the report
  };
  const std::string nul_name = (dir / "kaz.dat").string() + std::string(1, '\0') + "x";
  const Case cases[] = {
      {(dir / "absent.dat").string(), (dir / "absent.dat").string() + "\" cannot be read (No such"},
      {(dir / "folder").string(), "is a directory"},
      {(dir / "fifo").string(), "is a FIFO"},
      {"/dev/zero", "\"/dev/zero\" is a device"},
      {(dir / "big.dat").string(), "holds 67108865 bytes, more than the 67108864"},
      {"", "data file not given"},
      {nul_name, "is followed by a NUL character"}};
  for (const char* model : {"BP", "KAZS", "KAZM"}) {
    for (const Case& c : cases) {
      reset_all();
      stand_in.close();
      bp.close();
      ASSERT_EQ(zwkq_set_plugin_dir(plugin_dir().c_str()), 0);
      const bool is_bp = std::string_view(model) == "BP";
      if (is_bp) {
        bp_model();
      } else {
        kaz(model);
      }
      std::memset(data->model_data_file, ' ', sizeof data->model_data_file);
      std::memcpy(data->model_data_file, c.name.data(), c.name.size());
      int32_t st = 0;
      if (is_bp)
        PIPE_WAX_BP_INITIALIZE(*z, st);
      else
        st = initialise();
      EXPECT_GT(st, 0) << model << " " << c.name;
      std::string item;
      EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kRequiredDataMissing, &item), 1)
          << model << " " << c.name;
      EXPECT_EQ(item.rfind(std::string(model) + " wax model: data file ", 0), 0u) << item;
      EXPECT_NE(item.find(c.said), std::string::npos) << item;
      if (is_bp) {
        EXPECT_EQ(bp.calls_of("READDCDT"), 0) << c.name;
        EXPECT_TRUE(wax_bp_state().first_call);
      } else {
        EXPECT_EQ(stand_in.calls_of("KAZ_WAXM_INITIALIZE"), 0) << model << " " << c.name;
      }
    }
  }
  // A file of exactly the bound is read.
  fs::resize_file(dir / "big.dat", static_cast<std::uintmax_t>(kWaxDataFileLimit));
  reset_all();
  stand_in.close();
  ASSERT_EQ(zwkq_set_plugin_dir(plugin_dir().c_str()), 0);
  kaz("KAZM");
  assign_text(data->model_data_file, (dir / "big.dat").string());
  EXPECT_EQ(initialise(), 0);
}

TEST_F(WaxKaz, LoadingIsAllOrNothingAndNothingRunsUnloaded) {
  keyword("KAZS");
  // Before any initialisation the segment refuses, calling nothing.
  EXPECT_GT(segment(), 0);
  // A library without one routine: refused whole, the handle not kept.
  ASSERT_EQ(zwkq_set_plugin_dir(plugin_dir(true).c_str()), 0);
  stand_in.open(plugin_dir(true) / "libkazsolids2torvean.so");
  EXPECT_EQ(initialise(), ZWKQ_LOAD_NOT_FOUND);
  EXPECT_EQ(wax_kaz_state().handle, 0);
  for (void* a : wax_kaz_state().address) EXPECT_EQ(a, nullptr);
  EXPECT_EQ(stand_in.count(), 0);
  EXPECT_GT(segment(), 0);
  stand_in.close();
  // Test mode with an unset wax conductivity must ask the plug-in: it is
  // loaded first, and its absence is an error.
  pipe_setup_state().switches[818 - 1] = PIPE_TRUE;
  z->heat.wax_conductivity = -1e31;
  EXPECT_EQ(initialise(), 0);
  EXPECT_EQ(segment(), ZWKQ_LOAD_NOT_FOUND);
  // The multi-component segment loads the library itself.
  ASSERT_EQ(zwkq_set_plugin_dir(plugin_dir().c_str()), 0);
  pipe_setup_state().switches[818 - 1] = PIPE_FALSE;
  keyword("KAZM");
  kaz("KAZM");
  EXPECT_EQ(segment(), 0);
  EXPECT_NE(wax_kaz_state().handle, 0);
}

// Both segment routines do nothing without the wax records, and refuse a
// time step in seconds that is not above 0 before the plug-in is asked.
TEST_F(WaxKaz, SegmentRoutinesCheckTheirRecordsAndTimeStep) {
  struct Case {
    const char* name;
    bool wax_data, wax_results;
    double time_step_s;
    bool refused;
  };
  const std::array<Case, 7> cases{{
      {"no wax data", false, true, 86400.0, false},
      {"no results record", true, false, 86400.0, false},
      {"time step 0 s", true, true, 0.0, true},
      {"time step just below 0", true, true, -1e-12, true},
      {"time step not a number", true, true, std::nan(""), true},
      {"time step infinite", true, true, INFINITY, true},
      {"time step just above 0", true, true, 1e-12, false},
  }};
  for (const char* model : {"KAZS", "KAZM"}) {
    kaz(model);
    ASSERT_EQ(initialise(), 0) << model;
    for (const Case& c : cases) {
      int32_t st = 0;
      PIPE_WAX_SEGMENT_START(*z, st);
      ASSERT_EQ(st, 0) << model << ", " << c.name;
      data->model_time_step = c.time_step_s;
      z->ref.wax_data = c.wax_data ? data.get() : nullptr;
      z->ref.wax_results = c.wax_results ? results.get() : nullptr;
      const int32_t before = stand_in.calls_of("KAZ_WAXM_SEGMENT");
      st = -7;
      if (std::string_view(model) == "KAZS")
        PIPE_WAX_KAZS_SEG(*z, stream, 1, st);
      else
        PIPE_WAX_KAZM_SEG(*z, stream, 1, st);
      z->ref.wax_data = data.get();
      z->ref.wax_results = results.get();
      data->model_time_step = 86400.0;
      const bool asked = stand_in.calls_of("KAZ_WAXM_SEGMENT") > before;
      if (c.refused) {
        EXPECT_GT(st, 0) << model << ", " << c.name;
        EXPECT_FALSE(asked) << model << ", " << c.name;
      } else {
        EXPECT_EQ(st, 0) << model << ", " << c.name;
        EXPECT_EQ(asked, c.wax_data && c.wax_results) << model << ", " << c.name;
      }
    }
  }
}

TEST_F(WaxKaz, ModelAndControlFailures) {
  kaz("KAZM");
  ASSERT_EQ(initialise(), 0);
  // A refused control: the line, the status, no results.
  data->maximum_yield = 1e9;  // far above 5000 Pa
  ::testing::internal::CaptureStdout();
  EXPECT_GT(segment(), 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" Validation Error: wax calculation not performed"), std::string::npos) << out;
  EXPECT_EQ(stand_in.calls_of("KAZ_WAXM_SEGMENT"), 0);
  data->maximum_yield = -1e31;
  // A model failure: its lines, status 2, the results stored all the same.
  stand_in.fail("KAZ_WAXM_SEGMENT", WAX_STAND_IN_ERROR);
  int32_t st = 0;
  PIPE_WAX_SEGMENT_START(*z, st);
  ::testing::internal::CaptureStdout();
  PIPE_WAX_KAZM_SEG(*z, stream, 1, st);
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, kKazModelFailed);
  EXPECT_NE(out.find(" non-zero status from kaz_waxm_segment:"), std::string::npos) << out;
  EXPECT_NE(out.find("stand-in refused the segment"), std::string::npos) << out;
  EXPECT_NEAR(results->thickness[0], 0.1714582677165355, 1.8e-8);
  // An initialisation the model refuses.
  stand_in.fail("KAZ_WAXM_INITIALIZE", WAX_STAND_IN_ERROR);
  EXPECT_GT(initialise(), 0);
  // Too many components under switch 857.
  keyword("KAZS");
  pipe_setup_state().switches[857 - 1] = PIPE_TRUE;
  stand_in.fail("", WAX_STAND_IN_OK);
  std::ofstream(dir / "kaz.dat") << "KAZ data 1.2\n 101 Number of Components\n";
  EXPECT_GT(initialise(), 0);
  EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kTooManyComponents), 1);
  std::ofstream(dir / "kaz.dat") << "KAZ data 1.2\n  12 Number of Components\n";
  EXPECT_EQ(initialise(), 0);
}

// The plug-in's own film routine: film method 105 asks form A = 5, 250
// form B = 50. The stand-in's hA = 100 W/(m2 K) at the flow surface (6 in)
// referred to the outer diameter (7 in) is 85.714286 W/(m2 K) = 15.0952
// Btu/(h ft2 F) (5.678263 per Btu/(h ft2 F); the unit table's rounded
// factor moves it by 5e-5 of itself); hB = 200 gives twice that.
TEST_F(WaxKaz, MultiComponentFilmCoefficientFromThePlugin) {
  kaz("KAZM");
  z->hx.film_method = 105;
  int32_t st = 0;
  PIPE_WAX_KAZM_HFI(*z, stream, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(z->heat.film, 15.0952, 15.0952 * 1e-4);
  EXPECT_EQ(z->hx.film_nu, 50.0);
  const wax_stand_in_call* c = stand_in.last("NUSSELT");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->n_args, 22);
  const double* a = c->args;
  EXPECT_EQ(a[0], 16.0);
  EXPECT_EQ(a[1], 5.0);
  EXPECT_EQ(a[2], -999.0);
  si(a[3], 6.0, 0.0254, "effective inner diameter");
  si(a[4], 1000.0, 0.3048, "distance from the entrance start");
  EXPECT_NEAR(a[5], 0.1 * 180.0 / 3.14159265358979, 1e-12) << "inclination";
  si(a[6], 1000.0, 6894.757293168, "pressure");
  si(a[7], 2.0 / 0.8, 0.3048, "in-situ liquid velocity");
  si(a[8], 2.0, 0.001, "liquid viscosity");
  si(a[9], 50.0, 16.01846337, "liquid density", 2e-5);
  si(a[12], 1.0 / 0.2, 0.3048, "in-situ gas velocity");
  si(a[17], 20.0, 0.001, "surface tension");
  EXPECT_EQ(a[20], 0.8) << "holdup";
  EXPECT_EQ(a[21], 0.02) << "friction factor";

  z->hx.film_method = 250;
  PIPE_WAX_KAZM_HFI(*z, stream, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(z->heat.film, 2.0 * 15.0952, 2.0 * 15.0952 * 1e-4);
  EXPECT_EQ(z->hx.film_nu, 60.0);
  EXPECT_EQ(stand_in.last("NUSSELT")->args[1], -999.0);
  EXPECT_EQ(stand_in.last("NUSSELT")->args[2], 50.0);
  // Any other method: no coefficient, the Nusselt number kept.
  z->hx.film_method = 7;
  PIPE_WAX_KAZM_HFI(*z, stream, st);
  EXPECT_EQ(z->heat.film, 0.0);
  EXPECT_EQ(z->hx.film_nu, 60.0);
}

// The single-component loader loads nothing under switch 818; the built-in
// test routines answer from the wall temperature alone: 300 K gives
// (360 - 300) 1e-9 = 6e-8 m/s, 360 K and above nothing.
TEST_F(WaxKaz, SingleComponentLoaderAndTestRoutines) {
  pipe_setup_state().switches[818 - 1] = PIPE_TRUE;
  int32_t st = -1;
  PIPE_WAX_KAZS_LOAD_DLL(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(wax_kaz_state().handle, 0);
  pipe_setup_state().switches[818 - 1] = PIPE_FALSE;
  kaz("KAZS");
  PIPE_WAX_KAZS_LOAD_DLL(st);
  EXPECT_EQ(st, 0);
  EXPECT_NE(wax_kaz_state().handle, 0);

  ::testing::internal::CaptureStdout();
  st = -1;
  KAZ_WAX_INITIALIZE(st);
  EXPECT_EQ(st, 0);
  double rate = 0, wat = 0, density = 0, conductivity = -1, yield = -1;
  char message[256];
  KAZ_WAX_SEGMENT(nullptr, nullptr, 300.0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr, nullptr, rate, wat, density, conductivity,
                  yield, st, message);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NEAR(rate, 6e-8, 1e-20);
  EXPECT_EQ(wat, 360.0);
  EXPECT_EQ(density, 750.0);
  EXPECT_EQ(conductivity, 0.0);
  EXPECT_EQ(yield, 0.0);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(std::string_view(message, 3)), "boo");
  EXPECT_NE(out.find("test ver of kaz_wax_initialize called..."), std::string::npos) << out;
  EXPECT_NE(out.find("test ver of kaz_wax_segment called..."), std::string::npos) << out;
  KAZ_WAX_SEGMENT(nullptr, nullptr, 365.0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr, nullptr, rate, wat, density, conductivity,
                  yield, st, message);
  EXPECT_EQ(rate, 0.0);
}

}  // namespace
}  // namespace pipe_eng::wax_test
