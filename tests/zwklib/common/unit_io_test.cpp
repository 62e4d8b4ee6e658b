// The numbered-unit I/O layer: connection rules, transfers, close modes,
// inquiries by unit and by file identity, and the status numbers.
#include "engines/zwklib/common/unit_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/zwklib/common/unit_test_support.h"

namespace fs = std::filesystem;
using namespace zwk;
using unit_test::slurp;
using unit_test::spit;

namespace {

class UnitIo : public unit_test::TempDirTest {
 protected:
  void SetUp() override {
    uio::unit_io_state_reset();
    enter_temp_dir("unit_io_test");
  }
  void TearDown() override {
    uio::unit_io_state_reset();
    leave_temp_dir();
  }
  static uio::OpenRequest req(std::string file, std::string status = "UNKNOWN",
                            std::string action = "READWRITE") {
    uio::OpenRequest s;
    s.file = std::move(file);
    s.status = std::move(status);
    s.action = std::move(action);
    return s;
  }
};

TEST_F(UnitIo, StandardStreamsArePreconnectedAndSurviveClose) {
  for (int32_t u : {0, 5, 6}) {
    uio::UnitInquiry q;
    ASSERT_EQ(uio::inquire_unit(u, q), 0);
    EXPECT_TRUE(q.opened) << u;
    EXPECT_TRUE(q.preconnected) << u;
    EXPECT_FALSE(q.named) << u;
    EXPECT_EQ(uio::close(u), 0);
    EXPECT_EQ(uio::close(u, "DELETE"), 0);
    ASSERT_EQ(uio::inquire_unit(u, q), 0);
    EXPECT_TRUE(q.opened) << "unit " << u << " must stay connected";
  }
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(uio::write_record(6, "still here"), 0);
  EXPECT_EQ(uio::flush(6), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "still here\n");
}

TEST_F(UnitIo, NegativeAndUnopenedUnitsGiveStatusNotCrash) {
  std::string rec;
  EXPECT_EQ(uio::write_record(-1, "x"), uio::kInvalidUnit);
  EXPECT_EQ(uio::write_record(-2147483647 - 1, "x"), uio::kInvalidUnit);
  EXPECT_EQ(uio::write_record(77, "x"), uio::kUnitNotConnected);
  EXPECT_EQ(uio::read_record(77, rec), uio::kUnitNotConnected);
  EXPECT_EQ(uio::read_record(-3, rec), uio::kInvalidUnit);
  EXPECT_EQ(uio::flush(77), uio::kUnitNotConnected);
  EXPECT_EQ(uio::close(-5), uio::kInvalidUnit);
  EXPECT_EQ(uio::close(77), 0) << "closing a unit that is not open is no error";
  EXPECT_EQ(uio::open(-1, req("a.txt")), uio::kInvalidUnit);
  uio::UnitInquiry q;
  EXPECT_EQ(uio::inquire_unit(-1, q), 0);
  EXPECT_FALSE(q.opened);
}

TEST_F(UnitIo, WriteCloseReopenRead) {
  ASSERT_EQ(uio::open(40, req("data.txt", "NEW")), 0);
  EXPECT_EQ(uio::write_record(40, "first line  "), 0);
  EXPECT_EQ(uio::write_record(40, ""), 0);
  EXPECT_EQ(uio::write_free(40, fmt::FreeLine() << "n=" << 3), 0);
  ASSERT_EQ(uio::close(40), 0);
  EXPECT_EQ(slurp("data.txt"), "first line  \n\n n=" + fmt::free_item(3) + "\n");

  ASSERT_EQ(uio::open(41, req("data.txt", "OLD", "READ")), 0);
  std::string rec;
  EXPECT_EQ(uio::read_record(41, rec), 0);
  EXPECT_EQ(rec, "first line  ");
  EXPECT_EQ(uio::read_record(41, rec), 0);
  EXPECT_EQ(rec, "");
  EXPECT_EQ(uio::read_record(41, rec), 0);
  EXPECT_EQ(uio::read_record(41, rec), uio::kEndOfFile);
  EXPECT_EQ(uio::read_record(41, rec), uio::kEndOfFile);
  EXPECT_EQ(uio::write_record(41, "no"), uio::kWriteReadOnly);
  EXPECT_EQ(uio::close(41), 0);
}

TEST_F(UnitIo, LastRecordWithoutLineEndIsRead) {
  spit("t.txt", "a\nb");
  ASSERT_EQ(uio::open(31, req("t.txt", "OLD", "READ")), 0);
  std::string rec;
  EXPECT_EQ(uio::read_record(31, rec), 0);
  EXPECT_EQ(uio::read_record(31, rec), 0);
  EXPECT_EQ(rec, "b");
  EXPECT_EQ(uio::read_record(31, rec), uio::kEndOfFile);
}

TEST_F(UnitIo, StatusKeywords) {
  spit("old.txt", "x\n");
  EXPECT_EQ(uio::open(31, req("old.txt", "NEW")), uio::kFileExists);
  EXPECT_EQ(uio::open(31, req("missing.txt", "OLD")), uio::kFileNotFound);
  EXPECT_EQ(uio::open(31, req("missing.txt", "UNKNOWN", "READ")), uio::kFileNotFound);
  EXPECT_FALSE(fs::exists("missing.txt"));
  EXPECT_EQ(uio::open(31, req("made.txt", "UNKNOWN")), 0);
  EXPECT_TRUE(fs::exists("made.txt"));
  EXPECT_EQ(uio::close(31), 0);
  EXPECT_EQ(uio::open(31, req("old.txt", "BOGUS")), uio::kBadSpecifier);
  uio::OpenRequest d = req("old.txt");
  d.access = "DIRECT";
  EXPECT_EQ(uio::open(31, d), uio::kBadSpecifier) << "direct access needs a record length";
  EXPECT_EQ(uio::open(31, req("   ")), uio::kNameError);
  fs::create_directory("sub");
  EXPECT_EQ(uio::open(31, req("sub")), uio::kNameError);
  EXPECT_EQ(uio::open(31, req("sub", "OLD", "READ")), uio::kNameError);
}

TEST_F(UnitIo, SequentialWriteEndsTheFileAfterTheLastRecord) {
  spit("r.txt", "one\ntwo\nthree\n");
  ASSERT_EQ(uio::open(32, req("r.txt", "OLD")), 0);
  EXPECT_EQ(uio::write_record(32, "NEW"), 0);
  ASSERT_EQ(uio::close(32), 0);
  EXPECT_EQ(slurp("r.txt"), "NEW\n");

  // Only reading leaves the file whole.
  spit("k.txt", "one\ntwo\n");
  ASSERT_EQ(uio::open(32, req("k.txt", "OLD")), 0);
  std::string rec;
  EXPECT_EQ(uio::read_record(32, rec), 0);
  ASSERT_EQ(uio::close(32), 0);
  EXPECT_EQ(slurp("k.txt"), "one\ntwo\n");
}

TEST_F(UnitIo, AppendAddsAtTheEnd) {
  spit("log.txt", "old\n");
  uio::OpenRequest s = req("log.txt");
  s.access = "APPEND";
  s.action = "WRITE";
  ASSERT_EQ(uio::open(33, s), 0);
  EXPECT_EQ(uio::write_record(33, "added"), 0);
  ASSERT_EQ(uio::close(33), 0);
  EXPECT_EQ(slurp("log.txt"), "old\nadded\n");
}

TEST_F(UnitIo, ScratchFilesAreAnonymousAndVanish) {
  uio::OpenRequest s;
  s.status = "SCRATCH";
  ASSERT_EQ(uio::open(34, s), 0);
  uio::UnitInquiry q;
  ASSERT_EQ(uio::inquire_unit(34, q), 0);
  EXPECT_TRUE(q.opened);
  EXPECT_TRUE(q.scratch);
  EXPECT_FALSE(q.named);
  EXPECT_EQ(uio::write_record(34, "tmp"), 0);
  EXPECT_EQ(uio::close(34, "KEEP"), 0);
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
  s.file = "named.tmp";
  EXPECT_EQ(uio::open(34, s), uio::kBadSpecifier) << "a scratch open takes no file name";
}

TEST_F(UnitIo, InquireByFileIdentityNotSpelling) {
  fs::create_directory("d");
  ASSERT_EQ(uio::open(45, req("d/a.txt")), 0);
  for (const char* name : {"d/a.txt", "./d/a.txt", "d/../d/a.txt", "  d/a.txt  "}) {
    uio::FileInquiry f;
    ASSERT_EQ(uio::inquire_file(name, f), 0);
    EXPECT_TRUE(f.exists) << name;
    EXPECT_TRUE(f.opened) << name;
    EXPECT_EQ(f.unit, 45) << name;
    EXPECT_EQ(f.full_name, (fs::current_path() / "d" / "a.txt").string()) << name;
  }
  // A hard link is the same file too.
  ASSERT_EQ(::link("d/a.txt", "alias.txt"), 0);
  uio::FileInquiry f;
  ASSERT_EQ(uio::inquire_file("alias.txt", f), 0);
  EXPECT_EQ(f.unit, 45);
  EXPECT_EQ(uio::open(46, req("./d/a.txt")), uio::kFileOnOtherUnit);
  EXPECT_EQ(uio::open(46, req("alias.txt", "OLD", "READ")), uio::kFileOnOtherUnit);

  uio::UnitInquiry q;
  ASSERT_EQ(uio::inquire_unit(45, q), 0);
  EXPECT_TRUE(q.named);
  EXPECT_EQ(q.name, (fs::current_path() / "d" / "a.txt").string());
  EXPECT_EQ(q.status, "UNKNOWN");
  EXPECT_EQ(q.form, "FORMATTED");
  EXPECT_EQ(q.access, "SEQUENTIAL");
  EXPECT_EQ(q.action, "READWRITE");

  uio::FileInquiry none;
  ASSERT_EQ(uio::inquire_file("nothere.txt", none), 0);
  EXPECT_FALSE(none.exists);
  EXPECT_FALSE(none.opened);
  EXPECT_EQ(none.unit, -999);
  ASSERT_EQ(uio::inquire_file("d", none), 0);
  EXPECT_FALSE(none.exists) << "a directory is no file";
}

TEST_F(UnitIo, AnOpenUnitIsNotReopenedImplicitly) {
  ASSERT_EQ(uio::open(50, req("a.txt")), 0);
  EXPECT_EQ(uio::write_record(50, "kept"), 0);
  EXPECT_EQ(uio::open(50, req("b.txt")), uio::kUnitBusy);
  EXPECT_EQ(uio::open(50, req("a.txt", "OLD", "READ")), uio::kUnitBusy);
  EXPECT_FALSE(fs::exists("b.txt"));
  EXPECT_EQ(uio::write_record(50, "still"), 0);
  ASSERT_EQ(uio::close(50), 0);
  EXPECT_EQ(slurp("a.txt"), "kept\nstill\n");
}

TEST_F(UnitIo, CloseKeepAndDelete) {
  ASSERT_EQ(uio::open(35, req("keep.txt")), 0);
  ASSERT_EQ(uio::close(35, "keep"), 0);
  EXPECT_TRUE(fs::exists("keep.txt"));
  ASSERT_EQ(uio::open(35, req("del.txt")), 0);
  ASSERT_EQ(uio::close(35, "DELETE"), 0);
  EXPECT_FALSE(fs::exists("del.txt"));
  ASSERT_EQ(uio::open(35, req("x.txt")), 0);
  EXPECT_EQ(uio::close(35, "PURGE"), uio::kBadSpecifier);
  EXPECT_EQ(uio::close(35), 0);
}

TEST_F(UnitIo, DeleteOnCloseSparesAFileThatTookTheName) {
  ASSERT_EQ(uio::open(36, req("w.txt")), 0);
  fs::rename("w.txt", "moved.txt");
  spit("w.txt", "someone else's\n");
  ASSERT_EQ(uio::close(36, "DELETE"), 0);
  EXPECT_EQ(slurp("w.txt"), "someone else's\n");
}

TEST_F(UnitIo, FileOnAStandardUnitGivesTheStreamBackOnClose) {
  ASSERT_EQ(uio::open(6, req("out.txt")), 0);
  EXPECT_EQ(uio::write_record(6, "to file"), 0);
  uio::UnitInquiry q;
  ASSERT_EQ(uio::inquire_unit(6, q), 0);
  EXPECT_TRUE(q.named);
  ASSERT_EQ(uio::close(6), 0);
  EXPECT_EQ(slurp("out.txt"), "to file\n");
  ASSERT_EQ(uio::inquire_unit(6, q), 0);
  EXPECT_TRUE(q.opened);
  EXPECT_TRUE(q.preconnected);
}

TEST_F(UnitIo, FormattedTransferOnUnformattedUnitIsRefused) {
  uio::OpenRequest s = req("bin.dat");
  s.form = "UNFORMATTED";
  ASSERT_EQ(uio::open(37, s), 0);
  std::string rec;
  EXPECT_EQ(uio::write_record(37, "x"), uio::kFormMismatch);
  EXPECT_EQ(uio::read_record(37, rec), uio::kFormMismatch);
}

TEST_F(UnitIo, SystemErrorsMapToTheirOwnStatus) {
  struct Row {
    int err;
    int32_t status;
  };
  const Row rows[] = {
      {ENOENT, uio::kFileNotFound},    {EACCES, uio::kPermissionDenied},
      {EPERM, uio::kPermissionDenied}, {EROFS, uio::kReadOnlyFileSystem},
      {EEXIST, uio::kFileExists},      {EMFILE, uio::kTooManyFiles},
      {ENOSPC, uio::kNoSpace},         {ENAMETOOLONG, uio::kNameError},
      {EAGAIN, uio::kOpenFailure},     {EINTR, uio::kOpenFailure},
      {EBUSY, uio::kOpenFailure},      {ETXTBSY, uio::kOpenFailure},
      {ENODEV, uio::kAccessNotAllowed},
  };
  for (const Row& r : rows) EXPECT_EQ(uio::status_from_errno(r.err), r.status) << r.err;
}

TEST_F(UnitIo, PermissionDeniedIsNotATransientFailure) {
  // The system's refusal is made by the layer's test control, so the case
  // runs whoever runs the suite (root reads every file).
  spit("locked.txt", "x\n");
  for (const int err : {EACCES, EPERM}) {
    uio::unit_io_testing_refuse(uio::SystemCall::kOpen, err);
    EXPECT_EQ(uio::open(38, req("locked.txt", "OLD")), uio::kPermissionDenied) << err;
    uio::unit_io_testing_refuse(uio::SystemCall::kOpen, err);
    EXPECT_EQ(uio::open(38, req("new.txt", "NEW")), uio::kPermissionDenied) << err;
    EXPECT_FALSE(fs::exists("new.txt"));
  }
  // The refusal acts once: the next open goes to the system and succeeds.
  EXPECT_EQ(uio::open(38, req("locked.txt", "OLD")), uio::kOk);
}

TEST_F(UnitIo, RefusedDeletionIsACloseErrorAndKeepsTheFile) {
  ASSERT_EQ(uio::open(40, req("kept.txt")), uio::kOk);
  ASSERT_EQ(uio::write_record(40, "line"), uio::kOk);
  uio::unit_io_testing_refuse(uio::SystemCall::kUnlink, EACCES);
  EXPECT_EQ(uio::close(40, "DELETE"), uio::kCloseError);
  EXPECT_EQ(slurp("kept.txt"), "line\n");
  uio::UnitInquiry q;
  ASSERT_EQ(uio::inquire_unit(40, q), 0);
  EXPECT_FALSE(q.opened) << "the unit is closed although its file stays";
}

TEST_F(UnitIo, ResetClosesFilesAndKeepsStandardStreams) {
  ASSERT_EQ(uio::open(39, req("a.txt")), 0);
  EXPECT_EQ(uio::write_record(39, "kept"), 0);
  uio::unit_io_state_reset();
  uio::UnitInquiry q;
  ASSERT_EQ(uio::inquire_unit(39, q), 0);
  EXPECT_FALSE(q.opened);
  EXPECT_EQ(slurp("a.txt"), "kept\n");
  ASSERT_EQ(uio::inquire_unit(6, q), 0);
  EXPECT_TRUE(q.preconnected);
}

}  // namespace
