#include "platform/zwkq/zwkq.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image_header.h"
#include "platform/zwkq/testing.h"

namespace {

class Zwkq : public ::testing::Test {
 protected:
  void SetUp() override {
    zwkq_testing_reset();
    unsetenv("ZWKQ_PLUGIN_DIR");
  }
  void TearDown() override {
    zwkq_testing_reset();
    unsetenv("ZWKQ_PLUGIN_DIR");
  }
};

void load(const std::string& name, int64_t& handle, int32_t& status) {
  const int32_t zero = 0;
  ZWKQ_LOADLIBRARY(name.data(), &zero, &handle, &status, static_cast<int64_t>(name.size()));
}

TEST_F(Zwkq, ItemsAreStagedInOrderAndClearedWhenTaken) {
  const char t1[] = "pipe_sector  ";
  const char t2[] = "pipe_sector_c";
  EMAN_DATA_C2(t1, t2, 13, 13);
  const double a = 1.5, b = -2.25;
  EMAN_DATA_D2(&a, &b);
  const int32_t i = 7;
  EMAN_DATA_I(&i);
  EMAN_DATA_C("tail", 4);

  zwkq_message_items it;
  zwkq_take_message_items(&it);
  ASSERT_EQ(it.n_texts, 3);
  EXPECT_STREQ(it.texts[0], "pipe_sector");  // trailing blanks dropped
  EXPECT_STREQ(it.texts[1], "pipe_sector_c");
  EXPECT_STREQ(it.texts[2], "tail");
  ASSERT_EQ(it.n_reals, 2);
  EXPECT_DOUBLE_EQ(it.reals[0], 1.5);
  EXPECT_DOUBLE_EQ(it.reals[1], -2.25);
  ASSERT_EQ(it.n_ints, 1);
  EXPECT_EQ(it.ints[0], 7);

  zwkq_message_items again;
  zwkq_take_message_items(&again);
  EXPECT_EQ(again.n_texts, 0);
  EXPECT_EQ(again.n_reals, 0);
  EXPECT_EQ(again.n_ints, 0);
}

TEST_F(Zwkq, ItemsAreBoundedAndLongTextsCut) {
  const std::string longtext(400, 'x');
  for (int k = 0; k < 10; ++k) EMAN_DATA_C1(longtext.data(), static_cast<int64_t>(longtext.size()));
  const double d[5] = {1, 2, 3, 4, 5};
  EMAN_DATA_D5(&d[0], &d[1], &d[2], &d[3], &d[4]);
  EMAN_DATA_D5(&d[0], &d[1], &d[2], &d[3], &d[4]);
  zwkq_message_items it;
  zwkq_take_message_items(&it);
  EXPECT_EQ(it.n_texts, 8);
  EXPECT_EQ(std::strlen(it.texts[7]), 255u);
  EXPECT_EQ(it.n_reals, 8);
  EXPECT_DOUBLE_EQ(it.reals[5], 1.0);  // the second call's first value
  EXPECT_DOUBLE_EQ(it.reals[7], 3.0);
}

TEST_F(Zwkq, TakingWithNullOnlyClears) {
  const int32_t i = 3;
  EMAN_DATA_I(&i);
  zwkq_take_message_items(nullptr);
  zwkq_message_items it;
  zwkq_take_message_items(&it);
  EXPECT_EQ(it.n_ints, 0);
}

TEST_F(Zwkq, MessagesGoToStandardErrorByDefault) {
  const char lines[] = "first line  second      ";  // two lines of 12
  const int32_t n = 2, one = 1;
  ::testing::internal::CaptureStderr();
  USERMSG(lines, &n, 12);
  USERMSG3("TAG ", "only", &one, 4, 4);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "first line\nsecond\n[TAG] only\n");
}

std::vector<std::string> g_lines;
std::string g_tag;
void host_usermsg(const char* lines, const int32_t* count, int64_t len) {
  for (int32_t i = 0; i < *count; ++i) g_lines.emplace_back(lines + i * len, static_cast<std::size_t>(len));
}
void host_usermsg3(const char* tag, const char* lines, const int32_t* count, int64_t tag_len,
                   int64_t len) {
  g_tag.assign(tag, static_cast<std::size_t>(tag_len));
  host_usermsg(lines, count, len);
}

TEST_F(Zwkq, MessagesGoToTheHostsRoutinesWhenRegistered) {
  g_lines.clear();
  g_tag.clear();
  zwkq_set_message_routines(host_usermsg, host_usermsg3);
  const int32_t n = 1;
  ::testing::internal::CaptureStderr();
  USERMSG("hello ", &n, 6);
  USERMSG3("T1", "world", &n, 2, 5);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0], "hello ");  // the host sees the whole field
  EXPECT_EQ(g_lines[1], "world");
  EXPECT_EQ(g_tag, "T1");
  EXPECT_EQ(zwkq_testing_count("USERMSG"), 1);
  EXPECT_EQ(zwkq_testing_count("USERMSG3"), 1);

  zwkq_set_message_routines(nullptr, nullptr);
  ::testing::internal::CaptureStderr();
  USERMSG("again", &n, 5);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "again\n");
}

TEST_F(Zwkq, ZeroLinesWriteNothing) {
  const int32_t n = 0;
  ::testing::internal::CaptureStderr();
  USERMSG("x", &n, 1);
  USERMSG(nullptr, nullptr, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(Zwkq, TraceCallsAreRecordedAndLeaveTheHandle) {
  int32_t h = -1;
  LOGIN(&h, "pipe_sector_a   ", 16);
  LOGOUT(&h, "pipe_sector_a", 13);
  EXPECT_EQ(h, -1);
  int32_t n = 0;
  const zwkq_testing_call* c = zwkq_testing_calls(&n);
  ASSERT_EQ(n, 2);
  EXPECT_STREQ(c[0].routine, "LOGIN");
  EXPECT_STREQ(c[0].text, "pipe_sector_a");
  EXPECT_EQ(c[0].number, -1);
  EXPECT_STREQ(c[1].routine, "LOGOUT");
}

int g_end_calls = 0;
int32_t g_end_code = -99;
void host_end(const int32_t* code) {
  ++g_end_calls;
  g_end_code = *code;
}
void host_end_throws(const int32_t*) { throw 5; }

TEST_F(Zwkq, JobEndIsRecordedCallsTheHostAndReturns) {
  const int32_t code = 3;
  ZWKQ_WIN_END(&code);  // no host routine: only recorded
  g_end_calls = 0;
  zwkq_set_win_end_routine(host_end);
  ZWKQ_WIN_END(&code);
  EXPECT_EQ(g_end_calls, 1);
  EXPECT_EQ(g_end_code, 3);
  EXPECT_EQ(zwkq_testing_count("ZWKQ_WIN_END"), 2);
  int32_t n = 0;
  const zwkq_testing_call* c = zwkq_testing_calls(&n);
  EXPECT_EQ(c[n - 1].number, 3);

  zwkq_set_win_end_routine(host_end_throws);
  EXPECT_NO_THROW(ZWKQ_WIN_END(&code));
}

TEST_F(Zwkq, PluginDirectoryMustBeAbsolute) {
  EXPECT_EQ(zwkq_set_plugin_dir("relative/dir"), 1);
  EXPECT_EQ(zwkq_set_plugin_dir("."), 1);
  EXPECT_EQ(zwkq_set_plugin_dir("/tmp"), 0);
  EXPECT_EQ(zwkq_set_plugin_dir(nullptr), 0);

  int64_t h = 5;
  int32_t st = 0;
  load("zwkqprobe.dll", h, st);
  EXPECT_EQ(st, ZWKQ_LOAD_NO_PLUGIN_DIR);
  EXPECT_EQ(h, 0);

  setenv("ZWKQ_PLUGIN_DIR", ZWKQ_PROBE_DIR "/../zwkq", 1);  // still absolute: accepted
  load("zwkqprobe.dll", h, st);
  EXPECT_EQ(st, ZWKQ_LOAD_OK);
  setenv("ZWKQ_PLUGIN_DIR", "test-plugins/zwkq", 1);  // relative: ignored
  load("zwkqprobe.dll", h, st);
  EXPECT_EQ(st, ZWKQ_LOAD_NO_PLUGIN_DIR);
}

TEST_F(Zwkq, NamesWithAPathPartAreRefused) {
  ASSERT_EQ(zwkq_set_plugin_dir(ZWKQ_PROBE_DIR), 0);
  for (const char* name : {"../zwkq/zwkqprobe.dll", "sub/zwkqprobe.dll", "a\\b.dll", "..dll",
                           "/abs/zwkqprobe.dll", ".dll"}) {
    int64_t h = 1;
    int32_t st = 0;
    load(name, h, st);
    EXPECT_EQ(st, ZWKQ_LOAD_BAD_NAME) << name;
    EXPECT_EQ(h, 0) << name;
  }
  int64_t h = 1;
  int32_t st = 0;
  load("      ", h, st);
  EXPECT_EQ(st, ZWKQ_LOAD_BAD_ARGUMENT);
}

TEST_F(Zwkq, LoadsAPluginAndLooksUpItsRoutine) {
  ASSERT_EQ(zwkq_set_plugin_dir(ZWKQ_PROBE_DIR), 0);
  int64_t h = 0;
  int32_t st = -1;
  load("zwkqprobe.dll   ", h, st);  // trailing blanks of a fixed field
  ASSERT_EQ(st, 0);
  ASSERT_NE(h, 0);

  const int32_t zero = 0;
  void* addr = nullptr;
  const char routine[] = "zwkq_probe_answer   ";
  ZWKQ_GETPROCADDRESS(&h, routine, &zero, &addr, &st, 20);
  ASSERT_EQ(st, 0);
  ASSERT_NE(addr, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)()>(addr)(), 42);

  ZWKQ_GETPROCADDRESS(&h, "no_such_routine", &zero, &addr, &st, 15);
  EXPECT_EQ(st, ZWKQ_LOAD_NOT_FOUND);
  EXPECT_EQ(addr, nullptr);

  const int64_t none = 0;
  ZWKQ_GETPROCADDRESS(&none, routine, &zero, &addr, &st, 20);
  EXPECT_EQ(st, ZWKQ_LOAD_BAD_ARGUMENT);

  load("missingplugin.dll", h, st);
  EXPECT_EQ(st, ZWKQ_LOAD_NOT_FOUND);
  EXPECT_EQ(h, 0);
}

// Both loading calls clear their out-argument first, hand back the status,
// and record their name (trimmed) with that status, also when the status
// argument is missing.
TEST_F(Zwkq, LoadingCallsRecordTheirNameAndStatus) {
  ASSERT_EQ(zwkq_set_plugin_dir(ZWKQ_PROBE_DIR), 0);
  const int32_t zero = 0;
  int64_t h = 0;
  int32_t st = -1;
  load("zwkqprobe.dll", h, st);
  ASSERT_EQ(st, 0);
  const int64_t loaded = h;
  struct Case {
    bool library;        // ZWKQ_LOADLIBRARY, else ZWKQ_GETPROCADDRESS
    const char* name;
    bool with_status;
    int32_t status;      // what the call reports and records
  };
  const std::vector<Case> cases{
      {true, "zwkqprobe.dll  ", true, ZWKQ_LOAD_OK},
      {true, "missingplugin.dll", true, ZWKQ_LOAD_NOT_FOUND},
      {true, "sub/x.dll", true, ZWKQ_LOAD_BAD_NAME},
      {true, "zwkqprobe.dll", false, ZWKQ_LOAD_BAD_ARGUMENT},  // no status argument
      {false, "zwkq_probe_answer ", true, ZWKQ_LOAD_OK},
      {false, "no_such_routine", true, ZWKQ_LOAD_NOT_FOUND},
      {false, "   ", true, ZWKQ_LOAD_BAD_ARGUMENT},               // a blank name
      {false, "zwkq_probe_answer", false, ZWKQ_LOAD_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    zwkq_testing_reset();
    ASSERT_EQ(zwkq_set_plugin_dir(ZWKQ_PROBE_DIR), 0);
    const std::string name = c.name;
    const auto len = static_cast<int64_t>(name.size());
    st = 12345;
    int32_t* status = c.with_status ? &st : nullptr;
    const char* routine = c.library ? "ZWKQ_LOADLIBRARY" : "ZWKQ_GETPROCADDRESS";
    if (c.library) {
      int64_t out = 77;
      ZWKQ_LOADLIBRARY(name.data(), &zero, &out, status, len);
      EXPECT_EQ(out != 0, c.status == ZWKQ_LOAD_OK) << name;
    } else {
      void* addr = &st;
      ZWKQ_GETPROCADDRESS(&loaded, name.data(), &zero, &addr, status, len);
      EXPECT_EQ(addr != nullptr, c.status == ZWKQ_LOAD_OK) << name;
    }
    EXPECT_EQ(st, c.with_status ? c.status : 12345) << name;
    int32_t n = 0;
    const zwkq_testing_call* calls = zwkq_testing_calls(&n);
    ASSERT_EQ(n, 1) << name;
    EXPECT_STREQ(calls[0].routine, routine) << name;
    const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    EXPECT_EQ(std::string(calls[0].text), trimmed) << name;
    EXPECT_EQ(calls[0].number, c.status) << name;
  }
}

TEST_F(Zwkq, ImageHeaderNamesTheLibrary) {
  const auto* ih = static_cast<const platform_image_header*>(zwkq_GetImageHeader());
  ASSERT_NE(ih, nullptr);
  EXPECT_STREQ(ih->name, "zwkq");
}

TEST_F(Zwkq, ResetForgetsCallsAndRoutines) {
  zwkq_set_win_end_routine(host_end);
  const int32_t code = 1;
  ZWKQ_WIN_END(&code);
  zwkq_testing_reset();
  int32_t n = -1;
  EXPECT_EQ(zwkq_testing_calls(&n), nullptr);
  EXPECT_EQ(n, 0);
  g_end_calls = 0;
  ZWKQ_WIN_END(&code);
  EXPECT_EQ(g_end_calls, 0);
}

}  // namespace
