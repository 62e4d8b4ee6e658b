// Opening and closing on units by letter code, the reservation of free
// units, the opening engine's retries and its fatal report.
#include "engines/zwklib/common/macopen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/file_utils.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/zwkq/testing.h"
#include "tests/zwklib/common/unit_test_support.h"

namespace fs = std::filesystem;
using namespace zwk;
using unit_test::slurp;
using unit_test::spit;
using unit_test::split_lines;

namespace {

std::vector<int32_t> g_waits;
void record_wait(int32_t s) { g_waits.push_back(s); }

// The lines of the recorded USERMSG calls, one vector per call.
std::vector<std::vector<std::string>> usermsgs() {
  int32_t n = 0;
  const zwkq_testing_call* c = zwkq_testing_calls(&n);
  std::vector<std::vector<std::string>> out;
  for (int32_t i = 0; i < n; ++i)
    if (std::string(c[i].routine) == "USERMSG") out.push_back(split_lines(c[i].text));
  return out;
}

class Macopen : public unit_test::TempDirTest {
 protected:
  void SetUp() override {
    unit_test::reset_unit_states();
    zwk_messages_state().wait_hook = record_wait;
    g_waits.clear();
    enter_temp_dir("macopen_test");
  }
  void TearDown() override {
    unit_test::release_unit_states();
    leave_temp_dir();
  }
  static uio::UnitInquiry inq(int32_t u) {
    uio::UnitInquiry q;
    EXPECT_EQ(uio::inquire_unit(u, q), 0);
    return q;
  }
  // Whether opening the running test program for writing fails as a busy
  // text file here, the one transient condition a test can make at will.
  static bool busy_file_available() {
    uio::OpenRequest s;
    s.file = "/proc/self/exe";
    s.status = "OLD";
    const int32_t st = uio::open(90, s);
    if (st == 0) uio::close(90);
    return st == uio::kOpenFailure;
  }
};

// ------------------------------------------------------------ letter code

struct CodeRow {
  const char* code;
  const char* name;
  int32_t recl;
  int32_t ierr;
  const char* status;  // of the opened unit, when ierr is 0
  const char* form;
  const char* access;
  const char* action;
};

TEST_F(Macopen, LetterCodeTable) {
  spit("old.txt", "x\n");
  const CodeRow rows[] = {
      {"U", "a.txt", 0, 0, "UNKNOWN", "FORMATTED", "SEQUENTIAL", "READWRITE"},
      {"R???", "old.txt", 0, 0, "OLD", "FORMATTED", "SEQUENTIAL", "READ"},
      {"R???", "missing.txt", 0, uio::kFileNotFound, "", "", "", ""},
      {"ufsn", "b.txt", 0, 0, "UNKNOWN", "FORMATTED", "SEQUENTIAL", "READWRITE"},
      {"O F S N", "old.txt", 0, 0, "OLD", "FORMATTED", "SEQUENTIAL", "READWRITE"},
      {"OFSN", "missing.txt", 0, uio::kFileNotFound, "", "", "", ""},
      {"NFSN", "old.txt", 0, uio::kFileExists, "", "", "", ""},
      {"NFSN", "new.txt", 0, 0, "NEW", "FORMATTED", "SEQUENTIAL", "READWRITE"},
      {"UUSN", "u.bin", 0, 0, "UNKNOWN", "UNFORMATTED", "SEQUENTIAL", "READWRITE"},
      {"UBSN", "b.bin", 0, 0, "UNKNOWN", "BINARY", "SEQUENTIAL", "READWRITE"},
      {"UFDN", "d.dat", 80, 0, "UNKNOWN", "FORMATTED", "DIRECT", "READWRITE"},
      {"A??N", "old.txt", 0, 0, "UNKNOWN", "FORMATTED", "APPEND", "READWRITE"},
      {"UFSNX", "a.txt", 0, kMacTooManyFlags, "", "", "", ""},
      {"UFDN", " ", 0, kMacZeroRecl, "", "", "", ""},
      {"UFFN", "a.txt", 0, kMacZeroRecl, "", "", "", ""},
      {"UFFN", "a.txt", 80, kMacBadAccessFlag, "", "", "", ""},
      {"QFSN", "a.txt", 0, kMacBadStatusFlag, "", "", "", ""},
      {"UXSN", "a.txt", 0, kMacBadFormFlag, "", "", "", ""},
      {"UFXN", "a.txt", 0, kMacBadAccessFlag, "", "", "", ""},
      {"UFSN", "*", 0, kMacNoFileName, "", "", "", ""},
      {"UFSN", "    ", 0, kMacNoFileName, "", "", "", ""},
      // the order of the checks: -1006, then -1005, then -1002 to -1004
      {"QXDN", " ", 0, kMacZeroRecl, "", "", "", ""},
      {"QXXN", " ", 0, kMacNoFileName, "", "", "", ""},
      {"QXXN", "a.txt", 0, kMacBadStatusFlag, "", "", "", ""},
      {"UXXN", "a.txt", 0, kMacBadFormFlag, "", "", "", ""},
  };
  for (const CodeRow& r : rows) {
    int32_t unit = 40;
    int32_t ierr = -77;
    MACOPEN(unit, r.name, r.code, r.recl, ierr);
    EXPECT_EQ(ierr, r.ierr) << r.code << " " << r.name;
    EXPECT_EQ(unit, 40);
    const uio::UnitInquiry q = inq(40);
    EXPECT_EQ(q.opened, r.ierr == 0) << r.code;
    if (r.ierr == 0) {
      EXPECT_EQ(q.status, r.status) << r.code;
      EXPECT_EQ(q.form, r.form) << r.code;
      EXPECT_EQ(q.access, r.access) << r.code;
      EXPECT_EQ(q.action, r.action) << r.code;
      EXPECT_EQ(q.share, std::string(r.code) == "R???" ? "DENYNONE" : "DENYWR") << r.code;
      EXPECT_EQ(q.recl, std::string(r.access) == "DIRECT" ? r.recl : 0);
      uio::close(40);
    }
  }
  EXPECT_EQ(slurp("old.txt"), "x\n") << "nothing above rewrote the file";
  EXPECT_TRUE(g_waits.empty());
  EXPECT_EQ(zwkq_testing_count("USERMSG"), 0) << "non-fatal codes report nothing";
}

TEST_F(Macopen, AppendKeepsWhatIsThere) {
  spit("log.txt", "before\n");
  int32_t unit = 41, ierr = 0;
  MACOPEN(unit, "log.txt", "A??F", 0, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(uio::write_record(41, "after"), 0);
  MACCLOSE(unit);
  EXPECT_EQ(slurp("log.txt"), "before\nafter\n");
}

TEST_F(Macopen, CreateLettersReplaceAnExistingFile) {
  for (const char* code : {"C??N", "F??N", "V??N"}) {
    spit("c.txt", "old contents\n");
    int32_t unit = 42, ierr = -1;
    MACOPEN(unit, "c.txt", code, 0, ierr);
    ASSERT_EQ(ierr, 0) << code;
    EXPECT_EQ(inq(42).status, "NEW");
    uio::close(42);
    EXPECT_EQ(slurp("c.txt"), "") << code;
  }
}

TEST_F(Macopen, CreateDeletesOnlyTheLiteralName) {
  spit("a1.txt", "one\n");
  spit("a2.txt", "two\n");
  int32_t unit = 43, ierr = -1;
  MACOPEN(unit, "a?.txt", "C??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  uio::close(43);
  EXPECT_EQ(slurp("a1.txt"), "one\n");
  EXPECT_EQ(slurp("a2.txt"), "two\n");
  EXPECT_TRUE(fs::exists("a?.txt"));
  spit("b1.txt", "one\n");
  unit = 43;
  MACOPEN(unit, "b*", "C??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  uio::close(43);
  EXPECT_EQ(slurp("b1.txt"), "one\n");
  // Switch 42: the old file is deleted by an open and a close with delete.
  zwk_set_switch(42, true);
  spit("c.txt", "old\n");
  unit = 43;
  MACOPEN(unit, "c.txt", "C??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  uio::close(43);
  EXPECT_EQ(slurp("c.txt"), "");
}

TEST_F(Macopen, FatalOpenReportsTwelveLinesAndEnds) {
  int32_t unit = 44, ierr = 0;
  try {
    MACOPEN(unit, "missing.txt", "O??F", 0, ierr);
    FAIL() << "a fatal code came back";
  } catch (const FatalEnd& e) {
    EXPECT_EQ(std::string(e.what()), "MACOPEN1: fatal error, program halted.");
  }
  const auto msgs = usermsgs();
  ASSERT_EQ(msgs.size(), 1u);
  const std::vector<std::string>& l = msgs[0];
  std::string cwd(256, ' ');
  GET_CURRENT_DIRECTORY(cwd);
  const std::vector<std::string> want = {
      "File not found",
      " File name     = missing.txt",
      " Unit          = " + fmt::free_item(44),
      " Record length = " + fmt::free_item(0),
      " STATUS used   = OLD",
      " FORM   used   = FORMATTED",
      " ACCESS used   = SEQUENTIAL",
      " Flags         = O??F",
      " Our directory = " + fs::current_path().string(),
      " # open files  = " + fmt::free_item(2),  // units 5 and 6
      " Error number  = " + fmt::free_item(29),
      " Explanation   = File not found",
  };
  EXPECT_EQ(l, want);
  EXPECT_TRUE(g_waits.empty()) << "a missing file is no reason to wait";
  EXPECT_EQ(zwkq_testing_count("ZWKQ_WIN_END"), 1);
}

TEST_F(Macopen, FatalLetterErrors) {
  struct Row {
    const char* code;
    int32_t recl;
    const char* explanation;
  };
  const Row rows[] = {
      {"UFSFX", 0, "too many flags"},  // fifth letter, fourth F
      {"UFS?X", 0, "too many flags"},  // '?' as scanned is fatal
      {"UFDF", 0, "reclen is zero, and shouldn't be"},
      {"QFSF", 0, "1st flag (status) unrecognised"},
      {"UXSF", 0, "2nd flag (form)   unrecognised"},
      {"UFXF", 0, "3rd flag (access) unrecognised"},
  };
  for (const Row& r : rows) {
    zwkq_testing_reset();
    int32_t unit = 45, ierr = 0;
    EXPECT_THROW(MACOPEN(unit, "a.txt", r.code, r.recl, ierr), FatalEnd) << r.code;
    const auto msgs = usermsgs();
    ASSERT_EQ(msgs.size(), 1u) << r.code;
    EXPECT_EQ(msgs[0].front(), r.explanation) << r.code;
    EXPECT_EQ(msgs[0].back(), std::string(" Explanation   = ") + r.explanation) << r.code;
  }
  int32_t unit = 45, ierr = 0;
  MACOPEN(unit, "a.txt", "UFSNX", 0, ierr);
  EXPECT_EQ(ierr, kMacTooManyFlags) << "fourth letter N: returned";
}

TEST_F(Macopen, TransientFailureIsRetried101TimesWithoutRealWaiting) {
  if (!busy_file_available()) GTEST_SKIP() << "no busy text file on this system";
  int32_t unit = 46, ierr = 0;
  MACOPEN(unit, "/proc/self/exe", "O??N", 0, ierr);
  EXPECT_EQ(ierr, uio::kOpenFailure);
  EXPECT_EQ(g_waits, std::vector<int32_t>(100, 10));
  // Fatal: the report gains the fix count and the permission hint.
  g_waits.clear();
  zwkq_testing_reset();
  EXPECT_THROW(MACOPEN(unit, "/proc/self/exe", "O??F", 0, ierr), FatalEnd);
  const auto msgs = usermsgs();
  ASSERT_EQ(msgs.size(), 1u);
  ASSERT_EQ(msgs[0].size(), 14u);
  EXPECT_EQ(msgs[0][0], "Open failure");
  EXPECT_EQ(msgs[0][9], " Fix count     = " + fmt::free_item(101));
  EXPECT_EQ(msgs[0][13],
            " ... Perhaps you do not have Write Permission in the current directory?");
}

TEST_F(Macopen, LastingFailuresAreNotRetried) {
  int32_t unit = 47, ierr = 0;
  MACOPEN(unit, "no/such/dir/x.txt", "U??N", 0, ierr);
  EXPECT_EQ(ierr, uio::kFileNotFound);
  MACOPEN(unit, "missing.txt", "R???", 0, ierr);
  EXPECT_EQ(ierr, uio::kFileNotFound);
  // A denied permission, made by the I/O layer's refusal so that it is
  // denied whoever runs the suite.
  uio::unit_io_testing_refuse(uio::SystemCall::kOpen, EACCES);
  MACOPEN(unit, "locked.txt", "U??N", 0, ierr);
  EXPECT_EQ(ierr, uio::kPermissionDenied);
  EXPECT_TRUE(g_waits.empty());
}

// ------------------------------------------------------------ reservation

TEST_F(Macopen, FreeUnitsAreHandedOutFrom31AndReused) {
  int32_t u1 = -1, u2 = -1, ierr = -1;
  MACOPEN(u1, "first.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  MACOPEN(u2, "second.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(u1, 31);
  EXPECT_EQ(u2, 32);
  EXPECT_EQ(macopen_state().owner[31], "first.txt");
  EXPECT_TRUE(macopen_state().from_macopen[31]);
  MACCLOSE(u1);
  EXPECT_EQ(u1, -31) << "ready for the next request of a free unit";
  EXPECT_FALSE(macopen_state().reserved[31]);
  int32_t u3 = -1;
  MACOPEN(u3, "third.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(u3, 31);
  // A unit the caller named itself is not released by its close.
  int32_t own = 20;
  MACOPEN(own, "own.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  MACCLOSE(own);
  EXPECT_EQ(own, 20);
}

TEST_F(Macopen, FailedOpenReleasesItsUnit) {
  int32_t u = -1, ierr = 0;
  MACOPEN(u, "missing.txt", "O??N", 0, ierr);
  EXPECT_EQ(ierr, uio::kFileNotFound);
  EXPECT_EQ(u, -1) << "the caller's unit is left as it was";
  EXPECT_FALSE(macopen_state().reserved[31]);
  MACOPEN(u, "there.txt", "U??N", 0, ierr);
  EXPECT_EQ(u, 31);
}

TEST_F(Macopen, FileAlreadyOpenIsHandedOverOnlyForTheSameMode) {
  int32_t first = 40, ierr = -1;
  MACOPEN(first, "shared.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  int32_t u = -1;
  MACOPEN(u, "./shared.txt", "U??N", 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(u, 40);
  EXPECT_EQ(zwkq_testing_count("USERMSG"), 0);

  // Read-only, anew, or appending: not the open unit 40 has.
  for (const char* code : {"R???", "C??N", "N??N", "A??N", "UUSN"}) {
    zwkq_testing_reset();
    int32_t v = -1;
    MACOPEN(v, "shared.txt", code, 0, ierr);
    EXPECT_EQ(ierr, uio::kFileOnOtherUnit) << code;
    EXPECT_EQ(v, -1) << code;
    const auto msgs = usermsgs();
    ASSERT_EQ(msgs.size(), 1u) << code;
    ASSERT_EQ(msgs[0].size(), 3u);
    EXPECT_EQ(msgs[0][0], "MACOPEN2: file shared.txt");
    EXPECT_EQ(msgs[0][1], " already open on different unit:    40");
  }
  EXPECT_TRUE(fs::exists("shared.txt")) << "the create letters did not delete an open file";
  EXPECT_FALSE(macopen_state().reserved[31]);
  // The unit itself refuses a second open on it.
  int32_t again = 40;
  MACOPEN(again, "other.txt", "U??N", 0, ierr);
  EXPECT_EQ(ierr, uio::kUnitBusy);
}

TEST_F(Macopen, ReclaimsAReservedUnitThatWasClosedBehindItsBack) {
  std::vector<int32_t> units;
  for (int i = 0; i < 70; ++i) {
    int32_t u = -1, ierr = -1;
    MACOPEN(u, "f" + std::to_string(i) + ".txt", "U??N", 0, ierr);
    ASSERT_EQ(ierr, 0);
    units.push_back(u);
  }
  EXPECT_EQ(units.front(), 31);
  EXPECT_EQ(units.back(), 100);
  ASSERT_EQ(uio::close(57), 0);  // closed, but still reserved
  ::testing::internal::CaptureStdout();
  int32_t u = -1, ierr = -1;
  MACOPEN(u, "late.txt", "U??N", 0, ierr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(u, 57);
  EXPECT_NE(out.find("MACOPEN2: no more units!"), std::string::npos);
  EXPECT_NE(out.find("MACOPEN2: reclaimed unit " + fmt::free_item(57) + " f26.txt"),
            std::string::npos)
      << out;
}

TEST_F(Macopen, AllUnitsOpenEndsWithTheListing) {
  for (int i = 0; i < 70; ++i) {
    int32_t u = -1, ierr = -1;
    MACOPEN(u, "file_number_" + std::to_string(i) + ".txt", "U??N", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  ::testing::internal::CaptureStdout();
  int32_t u = -1, ierr = -1;
  try {
    MACOPEN(u, "one_too_many.txt", "U??N", 0, ierr);
    ::testing::internal::GetCapturedStdout();
    FAIL() << "no fatal end";
  } catch (const FatalEnd& e) {
    EXPECT_EQ(std::string(e.what()), " MACOPEN2: fatal programmer error: program aborted. Sorry.");
  }
  const std::vector<std::string> out = split_lines(::testing::internal::GetCapturedStdout());
  ASSERT_EQ(out.size(), 2u + 70u);
  EXPECT_EQ(out[0], " MACOPEN2: no more units!");
  EXPECT_EQ(out[1], " MACOPEN2: files in use are:");
  EXPECT_EQ(out[2], " 31 number_0.txt " + (fs::current_path() / "file_number_0.txt").string());
  EXPECT_EQ(out[71].substr(0, 17), "100 umber_69.txt ");
}

TEST_F(Macopen, ReserveThisUnitAndCommonEntry) {
  int32_t u = 50;
  MACOPEN_RESERVE_THIS_UNIT(u, "mine");
  EXPECT_TRUE(macopen_state().reserved[50]);
  EXPECT_EQ(macopen_state().owner[50], "mine");
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(MACOPEN_RESERVE_THIS_UNIT(u, "again"), FatalEnd);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("MACOPEN2: attempt to reserve a unit already in use:"), std::string::npos);
  EXPECT_NE(out.find(" 50 mine"), std::string::npos);
  MACOPEN_RELEASE_UNIT(u);
  EXPECT_EQ(u, -50);
  EXPECT_FALSE(macopen_state().reserved[50]);
  MACOPEN_RELEASE_UNIT(u);  // negative: left alone
  EXPECT_EQ(u, -50);

  int32_t v = -1;
  MACOPEN2_COMMON(1, v, "via common");
  EXPECT_EQ(v, 31);
  MACOPEN2_COMMON(3, v, "");
  EXPECT_EQ(v, -31);
  try {
    MACOPEN2_COMMON(4, v, "");
    FAIL();
  } catch (const FatalEnd& e) {
    EXPECT_EQ(std::string(e.what()), " Program Aborted.");
  }
  // A unit that is open cannot be reserved.
  uio::OpenRequest s;
  s.file = "busy.txt";
  ASSERT_EQ(uio::open(60, s), 0);
  int32_t w = 60;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(MACOPEN_RESERVE_THIS_UNIT(w, "x"), FatalEnd);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(Macopen, OwnerTag) {
  EXPECT_EQ(macopen_owner_tag("abcdefghijklmnopqrstuvwxyz0123   "), "stuvwxyz0123");
  EXPECT_EQ(macopen_owner_tag(std::string(30, 'a') + "123456789012"), "123456789012");
  EXPECT_EQ(macopen_owner_tag("short.txt"), "short.txt");
  EXPECT_EQ(macopen_owner_tag("     "), "(blank)");
  EXPECT_EQ(macopen_owner_tag(""), "(blank)");
}

// ------------------------------------------------------------ scratch

TEST_F(Macopen, ScratchOpens) {
  int32_t u = 48, ierr = -1;
  MACOPEN(u, " ", "S??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(inq(48).scratch);
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
  MACCLOSE(u);

  MACOPEN(u, "*", "S??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(inq(48).name, (fs::current_path() / "macAAA.tmp").string());
  EXPECT_EQ(macopen_state().named_scratch.count(48), 1u);
  int32_t ierr3 = -1;
  MACCLOSE3(u, "N??N", ierr3);
  EXPECT_EQ(ierr3, 0);
  EXPECT_FALSE(fs::exists("macAAA.tmp")) << "an ordinary close deletes a named temporary file";

  MACOPEN(u, "*", "S??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(inq(48).name, (fs::current_path() / "macAAB.tmp").string());
  MACCLOSE3(u, "K??N", ierr3);
  EXPECT_TRUE(fs::exists("macAAB.tmp")) << "KEEP keeps it";

  MACOPEN(u, "*", "S??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  MACCLOSE3(u, "?  N", ierr3);
  EXPECT_FALSE(fs::exists("macAAC.tmp"));

  int32_t st = 0;
  MACOPEN_STATS(1, st);
  EXPECT_EQ(st, 4);
  MACOPEN_STATS(2, st);
  EXPECT_EQ(st, 4);
  MACOPEN_STATS(3, st);
  EXPECT_EQ(st, -999);

  try {
    MACOPEN(u, "real_name.tmp", "S??N", 0, ierr);
    FAIL();
  } catch (const FatalEnd& e) {
    EXPECT_EQ(std::string(e.what()), " MACOPEN1: pseudo-scratch not implimented yet...");
  }
}

TEST_F(Macopen, NamedScratchInTheWorkingDirectory) {
  fs::create_directory("work");
  MACOPEN_WD((fs::current_path() / "work").string() + "/");
  int32_t u = 49, ierr = -1;
  MACOPEN(u, "*", "S??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(inq(49).name, (fs::current_path() / "work" / "macAAA.tmp").string());
  MACCLOSE(u);
  EXPECT_TRUE(fs::is_empty("work"));
}

TEST_F(Macopen, WorkingDirectoryPrefixesRelativeNamesOnly) {
  fs::create_directory("run");
  const std::string run = (fs::current_path() / "run").string() + "/";
  MACOPEN_WD(run);
  int32_t u = 50, ierr = -1;
  MACOPEN(u, "out.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(inq(50).name, run + "out.txt");
  MACCLOSE(u);
  const std::string abs = (fs::current_path() / "abs.txt").string();
  MACOPEN(u, abs, "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(inq(50).name, abs);
  MACCLOSE(u);
  MACOPEN(u, "*", "U??N", 0, ierr);
  EXPECT_EQ(ierr, kMacNoFileName) << "the name is judged before the prefix";
}

// ------------------------------------------------------------------ close

TEST_F(Macopen, Macclose3DeleteAndKeep) {
  int32_t u = 51, ierr = -1;
  MACOPEN(u, "d.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  MACCLOSE3(u, "D??N", ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(fs::exists("d.txt"));
  MACOPEN(u, "k.txt", "U??N", 0, ierr);
  MACCLOSE3(u, "K??F", ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(fs::exists("k.txt"));
}

TEST_F(Macopen, Macclose3CodeErrorsAreAlwaysFatal) {
  int32_t u = 52, ierr = 0;
  MACOPEN(u, "x.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  try {
    MACCLOSE3(u, "D?N", ierr);
    FAIL();
  } catch (const FatalEnd& e) {
    EXPECT_EQ(std::string(e.what()), " MACCLOSE: fatal error action, program stopped.");
  }
  auto msgs = usermsgs();
  ASSERT_EQ(msgs.size(), 1u);
  const std::vector<std::string> want = {
      " MACCLOSE: Taking fatal error action.",
      " Error number  = -1001",
      " Unit          =    52",
      " Unit's state  = ...was not tested.",
      " STATUS used   = NONE",
      " File name     = ... was not obtained.",
      " Flags         = D?N",
  };
  EXPECT_EQ(msgs[0], want);
  zwkq_testing_reset();
  u = 53;
  EXPECT_THROW(MACCLOSE3(u, "X??N", ierr), FatalEnd);
  msgs = usermsgs();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0][1], " Error number  = -1002");
}

TEST_F(Macopen, Macclose3NegativeUnitUnderUnitHandling) {
  macopen_state().unit_handling = true;
  int32_t neg = -54, ierr = -1;
  MACCLOSE3(neg, "D??F", ierr);
  EXPECT_EQ(ierr, 0) << "only reported, not fatal";
  EXPECT_EQ(neg, -54);
  const auto msgs = usermsgs();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0][0], " MACCLOSE: cannot close -ve unit -54 with stat=DELETE");
  zwkq_testing_reset();
  MACCLOSE3(neg, "N??F", ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(zwkq_testing_count("USERMSG"), 0);
}

TEST_F(Macopen, Macclose3FailedDeleteReportsTheLongNameOverLines) {
  zwk_set_switch(14, true);
  fs::create_directory("ro");
  const std::string longname = "ro/" + std::string(100, 'n') + ".txt";
  int32_t u = 54, ierr = 0;
  MACOPEN(u, longname, "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  // The system refuses the deletion (as in a read-only directory), also
  // when the suite runs as root.
  uio::unit_io_testing_refuse(uio::SystemCall::kUnlink, EACCES);
  EXPECT_THROW(MACCLOSE3(u, "D??F", ierr), FatalEnd);
  EXPECT_TRUE(fs::exists(longname)) << "a refused deletion keeps the file";
  const auto msgs = usermsgs();
  ASSERT_EQ(msgs.size(), 1u);
  const std::string full = (fs::current_path() / longname).string();
  EXPECT_EQ(msgs[0][1], " Error number  =    28");
  EXPECT_EQ(msgs[0][3], " Unit's state  = was open");
  EXPECT_EQ(msgs[0][4], " STATUS used   = DELETE");
  EXPECT_EQ(msgs[0][5], " File name     = " + full.substr(0, 63));
  EXPECT_EQ(msgs[0][6], std::string(17, ' ') + full.substr(63, 63));
  EXPECT_EQ(msgs[0].back(), " Flags         = D??F");
}

TEST_F(Macopen, Switch14SkipsUnitsThatAreNotOpen) {
  zwk_set_switch(14, true);
  int32_t u = 55, ierr = -1;
  MACCLOSE3(u, "N??F", ierr);
  EXPECT_EQ(ierr, 0);
  // Without unit handling a negative unit goes to the I/O layer, which
  // refuses it: a failed close.
  zwk_set_switch(14, false);
  int32_t neg = -3;
  MACCLOSE3(neg, "N??N", ierr);
  EXPECT_EQ(ierr, uio::kInvalidUnit);
  EXPECT_THROW(MACCLOSE(neg), FatalEnd);
}

// ----------------------------------------------------------------- set-up

TEST_F(Macopen, SetupModes) {
  int32_t ierr = -1;
  MACOPEN_SETUP(1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(MACOPEN_UNH_ENABLED());
  MACOPEN_SETUP_INMOD(0, ierr);
  EXPECT_FALSE(MACOPEN_UNH_ENABLED());
  MACOPEN_SETUP(6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(macopen_state().one_shot_unit, 6);
  MACOPEN_SETUP(2, ierr);
  EXPECT_EQ(ierr, 1);

  // The one-shot unit goes straight to the engine once, then acts no more.
  int32_t u = 6;
  MACOPEN(u, "redirected.txt", "U??N", 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(macopen_state().one_shot_unit, -1000);
  EXPECT_TRUE(inq(6).named);
  MACCLOSE(u);
  EXPECT_TRUE(inq(6).preconnected);
}

TEST_F(Macopen, UnitHandlingSendsEveryOpenThroughTheReservation) {
  int32_t ierr = -1;
  MACOPEN_SETUP(1, ierr);
  int32_t u = 70;
  MACOPEN(u, "h.txt", "U??N", 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(u, 70);
  EXPECT_TRUE(macopen_state().reserved[70]);
  const auto msgs = usermsgs();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0][0], "MACOPEN2: unit  70 is not negative on call.");
  MACCLOSE(u);
  EXPECT_EQ(u, -70);
  EXPECT_FALSE(macopen_state().reserved[70]);
}

TEST_F(Macopen, Switch23WritesOneLinePerOpenAndClose) {
  zwk_set_switch(23, true);
  ::testing::internal::CaptureStdout();
  int32_t u = 56, ierr = -1;
  MACOPEN(u, "s.txt", "U??N", 0, ierr);
  MACCLOSE(u);
  const std::vector<std::string> out = split_lines(::testing::internal::GetCapturedStdout());
  ASSERT_EQ(out.size(), 2u);
  // Free-format lines: the unit, then the whole 1024-character name.
  const std::string head = (fmt::FreeLine() << " MACOPEN: unit= " << 56 << " fnam=s.txt").str();
  EXPECT_EQ(out[0].rfind(head, 0), 0u) << out[0];
  const std::string tail = " ierr=" + fmt::free_item(0);
  EXPECT_EQ(out[0].size(), head.size() - 5 + 1024 + tail.size());
  EXPECT_EQ(out[0].substr(out[0].size() - tail.size()), tail);
  EXPECT_EQ(out[1], (fmt::FreeLine() << " MACCLOSE: unit= " << 56 << " fnam="
                                     << (fs::current_path() / "s.txt").string() << " ierr=" << 0)
                        .str());
}

TEST_F(Macopen, Switch43ShowsTheNameToTheHost) {
  zwk_set_switch(43, true);
  int32_t u = 57, ierr = -1;
  MACOPEN(u, "shown.txt", "U??N", 0, ierr);
  const auto msgs = usermsgs();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0][0], "MACOPEN: filename is:shown.txt");
}

TEST_F(Macopen, PlatformName) {
  char t[12];
  RUNTIME_PLATFORM_NAME(t);
  EXPECT_EQ(std::string(t, 12), "Intel       ");
}

}  // namespace
