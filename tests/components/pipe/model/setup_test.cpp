#include <cstring>
#include <string>
#include <vector>

#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/units/units.h"
#include "tests/components/pipe/model/model_test_support.h"

using namespace pipe_eng;

namespace {

using SetupTest = pipe_test::ModelTest;

void routine_a() {}
void routine_b() {}
const pipe_host_routine kA = &routine_a;
const pipe_host_routine kB = &routine_b;

const PipeSetupState& state() { return pipe_setup_state(); }

void setup_none() {
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, nullptr);
}

TEST_F(SetupTest, StateAtLoad) {
  EXPECT_EQ(state().settings.input_column, 1);
  EXPECT_EQ(state().settings.output_column, 1);
  EXPECT_EQ(state().settings.quiet_run, 0);
  EXPECT_EQ(setup_supp(2), 1.0);
  EXPECT_EQ(setup_supp(24), 1.34);
  EXPECT_EQ(setup_supp(134), 0.67);
  EXPECT_EQ(setup_supp(145), 1e-12);
  EXPECT_EQ(setup_supp(147), PIPE_UNSET_REAL);
  EXPECT_EQ(setup_supp(95), PIPE_UNSET_REAL);
  EXPECT_EQ(setup_supp(150), 0.0);
  EXPECT_EQ(setup_supp(200), 0.0);
  for (int u = 0; u < 7; ++u) EXPECT_EQ(state().io_units[u], -1);
  for (auto c : state().callbacks) EXPECT_EQ(c, nullptr);
  for (int k = 1; k <= 1000; ++k) ASSERT_FALSE(setup_switch(k));
  EXPECT_FALSE(trace_on());
  EXPECT_EQ(state().twiddle_flag, 0);
  EXPECT_TRUE(slug_regime_flag(5));
}

TEST_F(SetupTest, SetupWithNoArgumentsChangesNothingButReappliesTheBlock) {
  const int32_t unit = 17;
  PIPE_SETUP(&unit, nullptr, nullptr, nullptr, kA, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr);
  set_slug_regime_flag(5, true);
  pipe_setup_state().settings.supp[147 - 1] = 0.0;
  pipe_setup_state().settings.output_column = 4;
  setup_none();
  EXPECT_EQ(io_unit(PipeUnit::NPRIM), 17);
  EXPECT_EQ(callback(PIPE_SLOT_PIPE_RESULTS), kA);
  EXPECT_FALSE(slug_regime_flag(5));
  EXPECT_EQ(units::units_state().settings.output_column, 4);
}

TEST_F(SetupTest, ArgumentsGoWhereTheyBelong) {
  const int32_t nprim = 11, nmain = 12, nterm = 13, nreport = 14, twiddle = 1;
  const pipe_logical trace = PIPE_TRUE;
  HOST_SETTINGS block = host_settings_image();
  block.output_column = 0;
  block.quiet_run = PIPE_TRUE;
  block.supp[88 - 1] = 50.0;
  PIPE_SETUP(&nprim, &nmain, &nterm, &nreport, kA, kB, &block, &trace, nullptr, &twiddle,
             nullptr, nullptr);
  EXPECT_EQ(io_unit(PipeUnit::NPRIM), 11);
  EXPECT_EQ(io_unit(PipeUnit::NMAIN), 12);
  EXPECT_EQ(io_unit(PipeUnit::nterm), 13);
  EXPECT_EQ(io_unit(PipeUnit::Nreport), 14);
  EXPECT_EQ(io_unit(PipeUnit::NSUM), -1);
  EXPECT_EQ(callback(PIPE_SLOT_PIPE_RESULTS), kA);
  EXPECT_EQ(callback(PIPE_SLOT_POUT1_CALLBACK), kB);
  EXPECT_EQ(state().settings.quiet_run, PIPE_TRUE);
  EXPECT_EQ(setup_supp(88), 50.0);
  EXPECT_EQ(units::units_state().settings.output_column, 0);
  EXPECT_TRUE(trace_on());
  EXPECT_EQ(state().twiddle_flag, 1);
  // The support library writes its terminal diagnostics on nterm.
  EXPECT_EQ(zwk::zwk_messages_state().standard_units[1], 13);
  EXPECT_EQ(zwk::zwk_messages_state().standard_units[2], 12);
  EXPECT_EQ(zwk::zwk_messages_state().standard_units[3], 11);
}

pipe_array_desc switch_array(std::vector<pipe_logical>& values) {
  pipe_array_desc d;
  array_refer(d, values.data(), static_cast<int64_t>(values.size()), 4);
  return d;
}

TEST_F(SetupTest, SwitchArrayOfAnyLength) {
  std::vector<pipe_logical> many(1500, PIPE_TRUE);
  pipe_array_desc d = switch_array(many);
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &d, nullptr,
             nullptr, nullptr);
  EXPECT_TRUE(setup_switch(1));
  EXPECT_TRUE(setup_switch(1000));
  EXPECT_FALSE(zwk::zwk_switch(1));  // the rest of the array is ignored
  std::vector<pipe_logical> few = {PIPE_FALSE, 1, PIPE_FALSE};
  d = switch_array(few);
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &d, nullptr,
             nullptr, nullptr);
  EXPECT_FALSE(setup_switch(1));
  EXPECT_TRUE(setup_switch(2));  // odd is true
  EXPECT_FALSE(setup_switch(3));
  EXPECT_TRUE(setup_switch(4));  // beyond the array: unchanged
}

TEST_F(SetupTest, SignedSwitchOverridesTheArray) {
  std::vector<pipe_logical> values(30, PIPE_FALSE);
  values[21] = PIPE_TRUE;
  pipe_array_desc d = switch_array(values);
  const int32_t minus22 = -22;
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &d, nullptr,
             nullptr, &minus22);
  EXPECT_FALSE(setup_switch(22));
}

TEST_F(SetupTest, SwitchNumbersSetAndClear) {
  struct Case {
    int32_t n;
    int pipe_switch;     // 0: none
    int library_switch;  // 0: none
    bool on;
  } cases[] = {{1, 1, 0, true},         {-1, 1, 0, false},      {1000, 1000, 0, true},
               {-1000, 1000, 0, false}, {1001, 0, 1, true},     {-1001, 0, 1, false},
               {1100, 0, 100, true},    {-1100, 0, 100, false}, {1050, 0, 50, true}};
  for (const Case& c : cases) {
    pipe_setup_c(2, c.n);
    if (c.pipe_switch) {
      EXPECT_EQ(setup_switch(c.pipe_switch), c.on) << c.n;
    }
    if (c.library_switch) {
      EXPECT_EQ(zwk::zwk_switch(c.library_switch), c.on) << c.n;
    }
  }
}

TEST_F(SetupTest, SwitchNumbersOutsideTheTablesAreIgnored) {
  for (int32_t n : {0, 1101, -1101, 5000, INT32_MIN}) pipe_setup_c(2, n);
  for (int k = 1; k <= 1000; ++k) ASSERT_FALSE(setup_switch(k));
  for (int k = 1; k <= 100; ++k) ASSERT_FALSE(zwk::zwk_switch(k));
}

TEST_F(SetupTest, Switch1033DrivesTheLibraryTrace) {
  pipe_setup_c(2, 1033);
  EXPECT_TRUE(zwk::zwk_switch(33));
  EXPECT_TRUE(zwk::zwk_messages_state().trace_flag);
  pipe_setup_c(2, -1033);
  EXPECT_FALSE(zwk::zwk_switch(33));
  EXPECT_FALSE(zwk::zwk_messages_state().trace_flag);
}

TEST_F(SetupTest, SetupCTraceFlagAndOtherTypes) {
  pipe_setup_c(1, 5);
  EXPECT_EQ(state().trace_flag, PIPE_TRUE);
  pipe_setup_c(1, 0);
  EXPECT_EQ(state().trace_flag, PIPE_FALSE);
  // Type 3 does nothing at all, not even the common steps.
  pipe_setup_state().settings.supp[147 - 1] = 0.0;
  pipe_setup_c(3, 7);
  EXPECT_TRUE(slug_regime_flag(5));
  EXPECT_FALSE(setup_switch(7));
}

TEST_F(SetupTest, SegregatedSlugFlagFollowsSupp147) {
  HOST_SETTINGS block = host_settings_image();
  block.supp[147 - 1] = 0.0;
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &block, nullptr, nullptr,
             nullptr, nullptr, nullptr);
  EXPECT_FALSE(slug_regime_flag(5));
  block.supp[147 - 1] = PIPE_UNSET_REAL;
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &block, nullptr, nullptr,
             nullptr, nullptr, nullptr);
  EXPECT_FALSE(slug_regime_flag(5));
  block.supp[147 - 1] = 2.0;
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &block, nullptr, nullptr,
             nullptr, nullptr, nullptr);
  EXPECT_TRUE(slug_regime_flag(5));
  block.supp[147 - 1] = -3.0;
  pipe_setup_state().settings = block;
  pipe_setup_c(1, 0);
  EXPECT_FALSE(slug_regime_flag(5));
}

TEST_F(SetupTest, BuiltInSlugRegimes) {
  const int on[] = {0, 1, 3, 5, 7, 9, 10, 13, 23, 25, 28};
  for (int r = -1; r <= 38; ++r) {
    bool expected = false;
    for (int k : on) expected = expected || k == r;
    EXPECT_EQ(slug_regime_flag(r), expected) << r;
  }
  EXPECT_FALSE(slug_regime_flag(-2));
  EXPECT_FALSE(slug_regime_flag(39));
}

TEST_F(SetupTest, SlugGrowthRestoreOrder) {
  // The section's further options carry the growth state into the march
  // through the input unpacking, in the record's order: length averaged so
  // far, average liquid density, average gas fraction, distance where the
  // averaging started, start distance, transition distance.
  PIPE_FURTHER_OPTIONS f = further_options_image();
  const double kept[6] = {1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) f.slug_growth_state[i] = kept[i];
  PIPE_MAIN_CONTEXT z;
  SCATTER_ETC(z, f);
  const SlugState& s = slug_state();
  EXPECT_EQ(s.averaged_length, 1);
  EXPECT_EQ(s.average_liquid_density, 2);
  EXPECT_EQ(s.average_gas_fraction, 3);
  EXPECT_EQ(s.averaging_start, 4);
  EXPECT_EQ(s.start_distance, 5);
  EXPECT_EQ(s.transition_distance, 6);
}

int32_t bind(std::string_view name, pipe_host_routine r) {
  int32_t st = -3;
  PIPE_BIND_EXTERNAL(name.data(), r, &st, static_cast<int64_t>(name.size()));
  return st;
}

TEST_F(SetupTest, BindByName) {
  struct Case {
    const char* name;
    int32_t status;
    int slot;  // -1: none
  } cases[] = {
      {"POUT1_CALLBACK", 0, PIPE_SLOT_POUT1_CALLBACK},
      {"pout1_callback      ", 0, PIPE_SLOT_POUT1_CALLBACK},
      {"Pr_Sum", 0, PIPE_SLOT_PR_SUM},
      {"PR_SUM_1", 0, PIPE_SLOT_PR_SUM_1},
      {"PR_SUM_LN", 0, PIPE_SLOT_PR_SUM_LN},
      {"PRESSURE_LENDER", 0, PIPE_SLOT_PRESSURE_LENDER},
      {"do_sglv5", 0, PIPE_SLOT_DO_SGLV5},
      {" PR_SUM", 1, -1},
      {"PR_SUM_", 1, -1},
      {"PR_SU", 1, -1},
      {"NO_SUCH_SLOT", 1, -1},
      {"", 1, -1},
  };
  for (const Case& c : cases) {
    pipe_setup_state_reset();
    EXPECT_EQ(bind(c.name, kA), c.status) << '"' << c.name << '"';
    for (int s = 0; s < PIPE_CALLBACK_SLOTS; ++s)
      EXPECT_EQ(state().callbacks[s], s == c.slot ? kA : nullptr) << c.name << " slot " << s;
  }
}

TEST_F(SetupTest, EveryNamedSlotCanBeBound) {
  const char* names[] = {"PIPE_RESULTS", "POUT1_CALLBACK", "PRPROF_SECTOR_START",
                         "PRPROF_SECTION", "PR_SUM", "PR_SUM_1", "PR_SUM_2", "PR_SUM_LN", "SHC3",
                         "POUTB_REPEAT", "PLOTCC_5", "PR_LABEL", "PLOTEQ_2", "POUTB_ELU",
                         "POUT0", "PLOT_5", "GL_ETC", "DO_DIP", "DO_SGLV5", "PRESSURE_LENDER"};
  for (const char* n : names) EXPECT_EQ(bind(n, kB), 0) << n;
  for (auto c : state().callbacks) EXPECT_EQ(c, kB);
}

TEST_F(SetupTest, NullRoutineUnbinds) {
  EXPECT_EQ(bind("GL_ETC", kA), 0);
  EXPECT_EQ(callback(PIPE_SLOT_GL_ETC), kA);
  EXPECT_EQ(bind("GL_ETC", nullptr), 0);
  EXPECT_EQ(callback(PIPE_SLOT_GL_ETC), nullptr);
}

TEST_F(SetupTest, ImageHeader) {
  const auto* h = static_cast<const PIPE_IMAGE_HEADER*>(pipe_GetImageHeader());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->word0, 0);
  EXPECT_EQ(std::memcmp(h->name, "pipe\0\0\0\0", 8), 0);
  ASSERT_NE(h->siblings, nullptr);
  int n = 0;
  while (n < 9 && h->siblings[n]) ++n;
  EXPECT_LE(n, 8);
  EXPECT_EQ(h->siblings[8], nullptr);
  EXPECT_EQ(h->data_start, static_cast<const void*>(&pipe_setup_state()));
  EXPECT_EQ(static_cast<const char*>(h->data_end) - static_cast<const char*>(h->data_start),
            static_cast<std::ptrdiff_t>(sizeof(PipeSetupState)));
  EXPECT_EQ(h->word5, 0);
  EXPECT_EQ(h->word6, 0);
}

TEST_F(SetupTest, LibraryStartRunsOnce) {
  pipe_library_start();
  const void* handle = state().module_handle;
  EXPECT_NE(handle, nullptr);
  const int32_t unit = 9;
  PIPE_SETUP(&unit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, nullptr);
  pipe_library_start();  // a later call does nothing
  EXPECT_EQ(io_unit(PipeUnit::NPRIM), 9);
  EXPECT_EQ(state().module_handle, handle);
}

TEST_F(SetupTest, NoticeOnlyWritesALine) {
  const int32_t garbage = 0;
  testing::internal::CaptureStdout();
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, &garbage, nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("call to reset_psr removed from pipe_setup coz its not a global any more..."),
            std::string::npos);
}

}  // namespace
