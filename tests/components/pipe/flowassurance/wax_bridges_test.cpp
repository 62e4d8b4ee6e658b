// The BP and Shell bridges through the recording stand-in plug-ins: every
// argument in its position and unit, the results they give back, the Shell
// option mapping and time step, and each injected failure as an error.
//
// The fixture segment (wax_fixture.h): T = 100 F, Ta = 40 F, U = 2, h = 50,
// so the inner wall is 100 - 60 x 2/50 = 97.6 F = 36.44444 C = 309.60444 K.
#include <string>

#include "engines/components/pipe/model/message_numbers.h"
#include "tests/components/pipe/flowassurance/wax_fixture.h"

namespace pipe_eng::wax_test {
namespace {

using WaxBp = WaxFixture;
using WaxShell = WaxFixture;

constexpr double kRel = 1e-9;  // conversions by fixed factors: rounding only
void near_rel(double actual, double expected, const char* what, double rel = kRel) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * rel + 1e-300) << what;
}

TEST_F(WaxBp, DepositsBelowTheWaxAppearanceTemperatureInSi) {
  bp_model(320.0, 900.0, 1e-5);
  double* tune = data->wax_tuning;
  tune[0] = 1.5;  // deposition value
  tune[1] = 0.7;  // MAXOIL
  tune[2] = 2.0;  // roughness factor
  tune[3] = 3.0;  // conductivity factor
  tune[4] = 4.0;  // SRMULT
  tune[5] = 5.0;  // MDMULT
  data->bp_option = 2;  // MDMULT in the deposition value's place
  data->maximum_yield = 12.0;
  profile({0.0}, {0.0});
  ASSERT_EQ(segment(), 0);

  // The model read its data file, as given, and its variables file in the
  // case directory.
  const wax_stand_in_call* read = bp.last("READDCDT");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::string(read->text[0]), (dir / "bp_fluid.dat").string());
  EXPECT_EQ(read->text_length[0], 256);
  EXPECT_EQ(std::string(read->text[1]), (dir / "variables.txt").string());
  EXPECT_TRUE(fs::exists(dir / "variables.txt"));

  // THERMO: Tw 309.60444 K, P 1000 x 6894.8 Pa, wall viscosity 2 cP x 0.001
  // scaled by the absolute temperatures 310.93778/309.60444 = 0.00200861.
  const wax_stand_in_call* thermo = bp.last("THERMO");
  ASSERT_NE(thermo, nullptr);
  near_rel(thermo->args[0], 309.6044444444445, "Tw K");
  near_rel(thermo->args[1], 6894800.0, "P Pa");
  near_rel(thermo->args[2], 0.002008613140781786, "mu wall Pa s");

  // DEPOSIT: gradient (37.7778 - 4.4444) C x Do 0.1778 m x U 11.3566
  // W/(m2 K) / (kL 0.138458 W/(m K) x Df 0.1524 m) = 3189.7346 K/m.
  const wax_stand_in_call* dep = bp.last("DEPOSIT");
  ASSERT_NE(dep, nullptr);
  ASSERT_EQ(dep->n_args, 19);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(dep->args[i], i == 3 ? 900.0 : i + 1.0) << i;
  near_rel(dep->args[5], 0.002008613140781786, "mu wall");
  EXPECT_EQ(dep->args[6], 2.0);
  EXPECT_EQ(dep->args[7], 5.0);  // MDMULT as the deposition value
  EXPECT_EQ(dep->args[8], 0.7);
  EXPECT_EQ(dep->args[9], 5.0);
  EXPECT_EQ(dep->args[10], 4.0);
  near_rel(dep->args[11], 36.44444444444444, "Tw C");
  near_rel(dep->args[12], 3189.734646330996, "gradient K/m");
  EXPECT_EQ(dep->args[13], 6.0);
  EXPECT_EQ(dep->args[14], 86400.0);  // 24 h
  near_rel(dep->args[17], 0.08 * 1.73073, "kL");
  near_rel(dep->args[18], 0.5 * 4186.8, "cpL");

  // The stand-in's growth: 1e-5 x (320 - 309.60444) x 3189.7346 = 0.3315906
  // mm/day, so one day lays 0.3315906 mm = 0.01305475 in; the bore is then
  // 0.1524 - 2 x 0.0003315906 m = 5.9738905 in, the annulus
  // pi (0.1524 - t) t 30.48 m3 = 0.1705161 ft3.
  near_rel(results->thickness[0], 0.013054749497407127, "thickness in");
  near_rel(results->inner_diameter[0], 5.973890501005186, "flow diameter in");
  near_rel(results->deposit_volume[0], 0.1705160676164116, "volume ft3");
  // eps + fr t: 0.0018 in + 2 x 0.01305475 in.
  near_rel(results->roughness[0], 0.0018 + 2.0 * 0.013054749497407127, "roughness");
  near_rel(results->segment_mass_rate, 8.004883146250354, "mass rate", 1e-8);
  EXPECT_DOUBLE_EQ(results->mass_deposition_rate[0], results->segment_mass_rate);
  // 0.3315906 mm/day = 0.01305475 in/day = 5.439479e-4 in/h.
  near_rel(results->segment_deposition_rate, 0.331590637234141 * 0.03937008 / 24.0, "growth in/h");
  EXPECT_DOUBLE_EQ(results->deposition_rate[0], results->segment_deposition_rate);
  near_rel(results->model_outputs[1], 900.0 * 0.0624286, "density lb/ft3");
  near_rel(results->model_outputs[2], 0.08 * 3.0, "conductivity");
  near_rel(results->deposit_temperature, 116.312, "WAT F", 1e-12);
  EXPECT_EQ(results->model_outputs[0], 12.0);
  // No deposit before: the whole volume is this step's growth.
  near_rel(results->segment_volume_rate, 0.1705160676164116 / 24.0, "volume rate");

  // A second segment: the data are not read again.
  z->hx.cumulative_length += 100.0;
  ASSERT_EQ(segment(), 0);
  EXPECT_EQ(bp.calls_of("READDCDT"), 1);
}

TEST_F(WaxBp, AWarmWallGetsNoDeposit) {
  bp_model(300.0);  // 300 K is below the 309.6 K wall
  profile({0.0}, {0.0});
  ASSERT_EQ(segment(), 0);
  EXPECT_DOUBLE_EQ(results->thickness[0], 0.0);
  EXPECT_DOUBLE_EQ(results->inner_diameter[0], 6.0);
  EXPECT_DOUBLE_EQ(results->deposit_volume[0], 0.0);
  EXPECT_GE(results->segment_deposition_rate, 0.0);
}

// Film method 7: the model's film correlations at SI inputs, its
// coefficient referred to the outer diameter in field units.
TEST_F(WaxBp, FilmCoefficientReadsTheDataFirstAndConvertsEveryArgument) {
  bp_model();
  double h = 50.0;
  int32_t st = 0;
  PIPE_WAX_BP_HFI(*z, stream, h, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(bp.calls_of("READDCDT"), 1);
  const wax_stand_in_call* w = bp.last("WAX_BP_WRAPPER");
  ASSERT_NE(w, nullptr);
  const double rho = 0.45359 * 35.315;
  const double expected[17] = {5.0,  // regime 16 is BP class 5
                               0.0,  // option 1 (the word after option 2)
                               0.02, 0.1524, 0.1 * 180.0 / 3.14159265358979, 0.1,
                               50.0 * rho, 5.0 * rho, 0.002, 0.000015, 0.02,
                               2.0 * 0.3048, 1.0 * 0.3048, 1000.0, 0.0, 0.8, 0.0};
  for (int i = 0; i < 17; ++i) near_rel(w->args[i], expected[i], ("wrapper " + std::to_string(i)).c_str());
  const wax_stand_in_call* u = bp.last("HTPOSU");
  ASSERT_NE(u, nullptr);
  near_rel(u->args[1], 0.9144, "a1 from the wrapper");
  near_rel(u->args[2], 1100.0 * 0.3048, "x m");
  near_rel(u->args[5], 0.1524, "Df m");
  near_rel(u->args[9], 0.08 * 1.73073, "kL");
  near_rel(u->args[10], 0.02 * 1.73073, "kG");
  near_rel(u->args[12], 0.000015, "gas wall viscosity (black oil: bulk)");
  near_rel(u->args[14], 0.002, "liquid wall viscosity (black oil: bulk)");
  near_rel(u->args[15], 9.0 * 0.45359, "mL kg/s");
  near_rel(u->args[16], 1.0 * 0.45359, "mG kg/s");
  near_rel(u->args[17], 0.5 * 4186.8, "cpL");
  // Dittus-Boelter of the stand-in: Re = 800.93 x 0.9144 x 0.1524/0.002,
  // Pr = 2093.4 x 0.002/0.138458; h = 0.023 Re^0.8 Pr^0.4 kL/Df.
  const double re = 50.0 * rho * 0.9144 * 0.1524 / 0.002, pr = 2093.4 * 0.002 / (0.08 * 1.73073);
  const double h_si = 0.023 * std::pow(re, 0.8) * std::pow(pr, 0.4) * 0.08 * 1.73073 / 0.1524;
  near_rel(h, h_si * 0.1524 / 0.1778 / 5.6783, "h Btu/(h ft2 F)", 1e-12);
}

TEST_F(WaxBp, LoadFailuresAndNanOutputsAreErrors) {
  profile({0.0}, {0.0});
  // Library missing one of its routines: none bound, nothing read.
  bp_model();
  bp.close();
  ASSERT_EQ(zwkq_set_plugin_dir(plugin_dir(true).c_str()), 0);
  StandIn partial;
  partial.open(plugin_dir(true) / "libwax_bp.so");
  EXPECT_EQ(segment(), ZWKQ_LOAD_NOT_FOUND);
  for (void* a : wax_bp_state().address) EXPECT_EQ(a, nullptr);
  EXPECT_TRUE(wax_bp_state().first_call);
  EXPECT_EQ(partial.calls_of("READDCDT"), 0);
  std::string item;
  EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kRequiredDataMissing, &item), 1);
  EXPECT_NE(item.find("HTPOSU"), std::string::npos) << item;
  partial.close();
  // The full library is found at the next call.
  ASSERT_EQ(zwkq_set_plugin_dir(plugin_dir().c_str()), 0);
  bp.open(plugin_dir() / "libwax_bp.so");
  EXPECT_EQ(segment(), 0);
  // Not-a-number outputs.
  for (const char* r : {"DEPOSIT", "THERMO"}) {
    bp.fail(r, WAX_STAND_IN_NAN);
    EXPECT_GT(segment(), 0) << r;
  }
  bp.fail("HTPOSU", WAX_STAND_IN_NAN);
  double h = 50.0;
  int32_t st = 0;
  PIPE_WAX_BP_HFI(*z, stream, h, st);
  EXPECT_GT(st, 0);
  EXPECT_EQ(h, 50.0);
  // No plug-in directory at all.
  wax_bp_state_reset();
  zwkq_testing_reset();
  EXPECT_EQ(segment(), ZWKQ_LOAD_NO_PLUGIN_DIR);
}

TEST(ShellOptionCode, BothDirectionsAsGiven) {
  PIPE_WAX_DEPOSITION_DATA d{};
  auto on = [](pipe_logical f) { return (f & 1) != 0; };
  // Code 1 or more writes L1, L2, L3 and is handed over as it is.
  struct Row {
    int32_t code;
    bool l1, l2, l3;
    int32_t read_back;  // the code the logicals give with code 0
  };
  const Row rows[] = {{1, false, false, true, 5}, {2, true, true, false, 6},
                      {3, true, false, false, 7}, {4, false, true, false, 8},
                      {5, false, false, false, 1}, {6, true, true, true, 2},
                      {7, true, false, true, 3},  {8, false, true, true, 4}};
  for (const Row& r : rows) {
    d.option_code = r.code;
    EXPECT_EQ(shell_option_code(d), r.code);
    EXPECT_EQ(on(d.model_flags[0]), r.l1) << r.code;
    EXPECT_EQ(on(d.model_flags[1]), r.l2) << r.code;
    EXPECT_EQ(on(d.model_flags[2]), r.l3) << r.code;
    d.option_code = 0;
    EXPECT_EQ(shell_option_code(d), r.read_back) << r.code;
  }
}

TEST_F(WaxShell, InitialisationHandsTheTablesAndBlocks) {
  shell_model(116.0, 55.0);
  data->table_count[0] = 2;
  data->model_tables[0] = 0.0;    // a value of 0 leaves the pair unset
  data->model_tables[30] = 80.0;
  data->model_tables[1] = 2.0;
  data->model_tables[31] = 90.0;
  data->table_count[2] = 3;
  data->model_tables[120] = 7.0;  // first of the eleven arrays, entries 2, 3 unset
  data->option_code = 3;
  int32_t st = 0;
  PIPE_WAX_SHELL_INITIALIZE(*data, *results, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(wax_shell_state().tables[0], -1e30);
  EXPECT_EQ(wax_shell_state().tables[1], 2.0);
  EXPECT_EQ(wax_shell_state().tables[31], 90.0);
  EXPECT_EQ(data->model_tables[121], 7.0);
  EXPECT_EQ(data->model_tables[122], 7.0);
  EXPECT_EQ(results->option_code, 3);
  const wax_stand_in_call* ina = shell.last("WDRINA");
  ASSERT_NE(ina, nullptr);
  // Real block: density, 0.015, clock (start time 0.0001), Shell reals 3,
  // 4, 1, 5, and Shell real 2 unset: 1.0.
  const double reals[8] = {55.0, 0.015, 0.0001, 0.01, 0.5, -1e31, 0.01, 1.0};
  for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(ina->args[i], reals[i]) << i;
  const double ints[10] = {1, 1, 3, 1, 1, 30, 1, 30, 3, -1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ina->args[8 + i], ints[i]) << i;
  EXPECT_EQ(ina->args[18], -1e30);  // table 1 head
  EXPECT_EQ(ina->args[19], 0.05);   // table 3 head
  EXPECT_EQ(ina->args[20], 116.0);  // table 4 head
  EXPECT_EQ(ina->args[21], 7.0);    // the eleven arrays, from the data record
}

TEST_F(WaxShell, SegmentBlockInFieldUnitsAndTheDepositBack) {
  shell_model(116.0, 55.0);
  profile({0.0}, {0.0});
  ASSERT_EQ(segment(), 0);
  const wax_stand_in_call* sa = shell.last("WDRSA");
  ASSERT_NE(sa, nullptr);
  ASSERT_EQ(sa->n_args, 38);
  // Re_g = 0.5 x 1 x 5 x 1488/0.015 = 248000; Re_l = 0.5 x 2 x 50 x 1488/2
  // = 37200; film 50 x 7/6 referred to the inside diameter.
  const double block[35] = {100.0, 1000.0, 97.6, 100.0, 40.0, 0.5, 0.0, 100.0, 0.0, 24.0,
                            -1e31, 0.0, 1.0, 1.0, 1.0, 1.0, 50.0 * 7.0 / 6.0, 7.0 / 12.0,
                            0.0018 / 12.0, 1.0, 0.8, 0.02, 0.08, 0.015, 2.0, 248000.0, 37200.0,
                            5.0, 50.0, 20.0, 0.1 * 180.0 / 3.14159265358979, 3600.0, 7200.0,
                            0.6, 0.5};
  // Entries 6 .. 11 come back from the model; those are checked below.
  for (int i = 0; i < 35; ++i) {
    if (i == 5 || i == 6 || i == 8 || i == 10 || i == 11 || i == 19) continue;
    near_rel(sa->args[i], block[i], ("block " + std::to_string(i + 1)).c_str(), 1e-12);
  }
  EXPECT_EQ(sa->args[35], 7.0);  // regime 16: Shell class 7
  EXPECT_EQ(sa->args[37], 2.0);  // mode "end "
  // The stand-in: (116 - 97.6) x (100 - 97.6)/0.25 x 1e-7 = 1.7664e-5 ft/h,
  // over 24 h 4.23936e-4 ft = 0.005087232 in.
  near_rel(results->thickness[0], 0.005087232, "thickness", 1e-12);
  near_rel(results->inner_diameter[0], 6.0 - 2 * 0.005087232, "flow diameter", 1e-12);
  near_rel(results->segment_deposition_rate, 1.7664e-5 * 12.0, "growth in/h", 1e-12);
  EXPECT_EQ(results->deposit_temperature, 116.0);
  EXPECT_EQ(results->roughness[0], 0.0001 * 12.0);
  EXPECT_EQ(results->spare_profile[0], 2.0);  // the segment's U
  EXPECT_EQ(results->model_outputs[1], 55.0);
  EXPECT_EQ(results->model_outputs[2], 0.15);
  // Self-initialised once, since the host did not.
  EXPECT_EQ(shell.calls_of("WDRINA"), 1);
}

TEST_F(WaxShell, FilmMethodSixTakesTheModelsCoefficient) {
  shell_model();
  double h = 50.0;
  int32_t st = 0;
  PIPE_WAX_SHELL_HFI(*z, stream, h, st);
  ASSERT_EQ(st, 0);
  // The stand-in returns 0.8 of the film it gets, referred back: 40.
  EXPECT_NEAR(h, 40.0, 1e-12);
  const wax_stand_in_call* sa = shell.last("WDRSA");
  EXPECT_EQ(sa->args[2], 40.0);  // wall at the ambient x supp(87) = 1
  EXPECT_EQ(sa->args[8], 1.0);
  EXPECT_EQ(sa->args[37], 3.0);  // mode "calc"
}

TEST_F(WaxShell, TimeStepIsCutToTheReportInterval) {
  shell_model();
  double size = 0.0, v1 = 10.0, v2 = 0.0;
  int32_t st = 0;
  // Before the initialisation the model has no clock: an error.
  PIPE_WAX_SHELL_TIMESTEP_SIZE(8.0, size, v1, v2, 6.0, 0, st);
  EXPECT_GT(st, 0);
  PIPE_WAX_SHELL_INITIALIZE(*data, *results, st);
  ASSERT_EQ(st, 0);
  PIPE_WAX_SHELL_TIMESTEP_SIZE(8.0, size, v1, v2, 6.0, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(size, 8.0);
  EXPECT_EQ(shell.last("WDRTS")->args[2], 0.5);  // inside diameter in ft
  v1 = 8.0;
  PIPE_WAX_SHELL_TIMESTEP_SIZE(8.0, size, v1, v2, 6.0, 0, st);
  EXPECT_EQ(size, 8.0);
  // -3 is silent, an error status is an error and goes to the console.
  v2 = -3.0;
  ::testing::internal::CaptureStdout();
  PIPE_WAX_SHELL_TIMESTEP_SIZE(8.0, size, v1, v2, 6.0, 0, st);
  EXPECT_EQ(st, 0);
  shell.fail("WDRTS", WAX_STAND_IN_ERROR);
  PIPE_WAX_SHELL_TIMESTEP_SIZE(8.0, size, v1, v2, 6.0, 0, st);
  EXPECT_GT(st, 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // One line with the model's 64-character text.
  EXPECT_EQ(out, " WAX ts: " + std::string("wdrs stand-in status 0").append(42, ' ') + "\n")
      << out;
}

TEST_F(WaxShell, FailuresAreErrorsOfTheSegment) {
  profile({0.0}, {0.0});
  // Error status and not-a-number volume from the segment routine.
  shell_model();
  shell.fail("WDRSA", WAX_STAND_IN_ERROR);
  EXPECT_EQ(segment(), kWaxShellFailed);
  EXPECT_EQ(reports("ERRNUM", msg::kWaxPluginError), 1);
  shell.fail("WDRSA", WAX_STAND_IN_NAN);
  EXPECT_EQ(segment(), kWaxShellFailed);
  // An initialisation error of the model aborts.
  wax_shell_state_reset();
  shell.fail("WDRINA", WAX_STAND_IN_ERROR);
  int32_t st = 0;
  PIPE_WAX_SHELL_INITIALIZE(*data, *results, st);
  EXPECT_GT(st, 0);
  EXPECT_EQ(reports("TORV_ERR_JOB_ABORT", msg::kWaxPluginError), 1);
  // A table count beyond the 30 slots.
  shell.fail("", WAX_STAND_IN_OK);
  data->table_count[2] = 31;
  PIPE_WAX_SHELL_INITIALIZE(*data, *results, st);
  EXPECT_GT(st, 0);
  data->table_count[2] = 0;
  // A library without WDRINA binds nothing.
  shell.close();
  wax_shell_state_reset();
  ASSERT_EQ(zwkq_set_plugin_dir(plugin_dir(true).c_str()), 0);
  EXPECT_EQ(segment(), kWaxShellFailed);
  for (void* a : wax_shell_state().address) EXPECT_EQ(a, nullptr);
}

// The loader binds the five routines once; the initialisation reads the
// data file on its first call only, and not while loading fails.
TEST_F(WaxBp, LoaderAndInitialisationOnTheirOwn) {
  bp_model();
  int32_t st = -1;
  PIPE_WAX_BP_LOAD_DLL(st);
  ASSERT_EQ(st, 0);
  for (void* a : wax_bp_state().address) EXPECT_NE(a, nullptr);
  EXPECT_EQ(bp.calls_of("READDCDT"), 0);
  PIPE_WAX_BP_LOAD_DLL(st);
  EXPECT_EQ(zwkq_testing_count("ZWKQ_LOADLIBRARY"), 1);
  PIPE_WAX_BP_INITIALIZE(*z, st);
  ASSERT_EQ(st, 0);
  PIPE_WAX_BP_INITIALIZE(*z, st);
  EXPECT_EQ(bp.calls_of("READDCDT"), 1);
  EXPECT_FALSE(wax_bp_state().first_call);
  // No plug-in directory: the loader's status, the flag kept.
  wax_bp_state_reset();
  zwkq_testing_reset();
  PIPE_WAX_BP_INITIALIZE(*z, st);
  EXPECT_EQ(st, ZWKQ_LOAD_NO_PLUGIN_DIR);
  EXPECT_TRUE(wax_bp_state().first_call);
}

// The Shell segment routine with its mode: "calc" gives the film of the
// fixed-mode film routine (0.8 of the film it gets: 40) and stores nothing,
// "end " deposits; any other mode is refused before the model is called.
TEST_F(WaxShell, SegmentRoutineByMode) {
  shell_model(116.0, 55.0);
  profile({0.0}, {0.0});
  int32_t st = -1;
  PIPE_WAX_SHELL_LOAD_DLL(st);
  ASSERT_EQ(st, 0);
  for (void* a : wax_shell_state().address) EXPECT_NE(a, nullptr);
  double film = 0.0;
  PIPE_WAX_SHELL_SEG_INTERNAL(*z, stream, 1, "calc", 1.0, film, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(film, 40.0, 1e-12);
  EXPECT_EQ(shell.last("WDRSA")->args[37], 3.0);
  EXPECT_EQ(results->thickness[0], wax_results_image().thickness[0]);
  z->hx.t_inner_wall = 97.6;  // as the framework sets it (wax_fixture.h)
  PIPE_WAX_SHELL_SEG_INTERNAL(*z, stream, 1, "end ", 0.0, film, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(shell.last("WDRSA")->args[37], 2.0);
  EXPECT_NEAR(results->thickness[0], 0.005087232, 1e-12);
  const int32_t calls = shell.calls_of("WDRSA");
  PIPE_WAX_SHELL_SEG_INTERNAL(*z, stream, 1, "END ", 0.0, film, st);
  EXPECT_GT(st, kShellFailureBase);
  EXPECT_EQ(shell.calls_of("WDRSA"), calls);
}

}  // namespace
}  // namespace pipe_eng::wax_test
