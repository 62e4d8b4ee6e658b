#pragma once
// Numbered file units: the I/O layer under the support library's file
// routines. A unit is a non-negative number connected to a file (or to an
// anonymous scratch file); units 0, 5 and 6 start connected to the process's
// standard error, input and output. Every operation reports a status number:
// 0 success, -1 end of file, a positive number an error (30 a transient open
// failure that may be retried). The texts of the numbers are those of
// IOSTAT_MESSAGE (messages.h).
//
// Files are told apart by their identity (device and inode), not by the
// spelling of their names, so "./a.txt" and "a.txt" are one file. A file is
// connected to at most one unit at a time, and a connected unit is never
// re-opened implicitly: a second open of it fails until it is closed.
#include <cstdint>
#include <string>
#include <string_view>

#include "engines/zwklib/common/fortran_format.h"

namespace zwk::uio {

// Status numbers of the layer.
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kEndOfFile = -1;
inline constexpr int32_t kPermissionDenied = 9;     // EACCES, EPERM
inline constexpr int32_t kFileExists = 10;          // status "NEW" on an existing file
inline constexpr int32_t kCloseError = 28;          // a close or its deletion failed
inline constexpr int32_t kFileNotFound = 29;        // status "OLD" on a missing file
inline constexpr int32_t kOpenFailure = 30;         // transient: worth another attempt
inline constexpr int32_t kUnitNotConnected = 31;    // read or write on a unit that is not open
inline constexpr int32_t kInvalidUnit = 32;         // negative unit number
inline constexpr int32_t kUnitBusy = 33;            // open of a unit that is already open
inline constexpr int32_t kWriteError = 38;          // the system refused a write
inline constexpr int32_t kReadError = 39;           // the system refused a read
inline constexpr int32_t kBadSpecifier = 45;        // unknown or contradictory open keywords
inline constexpr int32_t kNameError = 43;           // blank name, directory, name too long
inline constexpr int32_t kWriteReadOnly = 47;       // write on a unit opened "READ"
inline constexpr int32_t kFormMismatch = 256;       // formatted transfer on an unformatted unit
inline constexpr int32_t kFileOnOtherUnit = 599;    // the file is connected to another unit
inline constexpr int32_t kAccessNotAllowed = 600;   // any other refusal of the system
inline constexpr int32_t kTooManyFiles = 603;       // EMFILE, ENFILE
inline constexpr int32_t kReadOnlyFileSystem = 607; // EROFS
inline constexpr int32_t kNoSpace = 608;            // ENOSPC, EDQUOT

// The keywords of an open, upper-case. status: "OLD", "NEW", "SCRATCH",
// "UNKNOWN" or "REPLACE"; form: "FORMATTED", "UNFORMATTED" or "BINARY";
// access: "SEQUENTIAL", "DIRECT" or "APPEND" (sequential, positioned at the
// end); action: "READ", "WRITE" or "READWRITE". share ("DENYWR",
// "DENYNONE") is kept for inquiry only: Linux has no share modes, and the
// one-file-one-unit rule already keeps two units of this process apart.
// recl is read only for "DIRECT". A scratch open takes no file name.
struct OpenRequest {
  std::string file;
  std::string status = "UNKNOWN";
  std::string form = "FORMATTED";
  std::string access = "SEQUENTIAL";
  std::string action = "READWRITE";
  std::string share = "DENYNONE";
  int32_t recl = 0;
};

int32_t open(int32_t unit, const OpenRequest& req);

// Closes the unit. close_status: "" (default: delete a scratch file, keep
// any other), "KEEP" or "DELETE" (upper or lower case). Closing a unit that
// is not open is no error. The standard streams are never closed: a close of
// unit 0, 5 or 6 flushes it and leaves it connected; when a file had been
// opened on one of them, its close connects the standard stream again.
int32_t close(int32_t unit, std::string_view close_status = {});

struct UnitInquiry {
  bool opened = false;
  bool named = false;        // false for scratch files and the standard streams
  std::string name;          // full (absolute) name when named
  std::string status;        // the open's keywords, as for OpenRequest
  std::string form;
  std::string access;
  std::string action;
  std::string share;
  int32_t recl = 0;
  bool scratch = false;
  bool preconnected = false;  // one of the standard streams
};
// A negative or unknown unit is simply not open (status 0).
int32_t inquire_unit(int32_t unit, UnitInquiry& out);

struct FileInquiry {
  bool exists = false;        // a file (not a directory) of that name exists
  bool opened = false;        // connected to a unit
  int32_t unit = -999;        // that unit, when opened
  std::string full_name;      // absolute name when it exists
};
// Leading and trailing blanks of the name are ignored; a blank name does not
// exist.
int32_t inquire_file(std::string_view name, FileInquiry& out);

// Formatted sequential transfer: one record per call. The record is written
// as it is (callers build it with zwk::fmt); a read gives the next record
// without its line end, -1 at the end of the file.
int32_t write_record(int32_t unit, std::string_view record);
int32_t write_free(int32_t unit, const fmt::FreeLine& line);
int32_t read_record(int32_t unit, std::string& record);
int32_t flush(int32_t unit);

// A line on the process's standard output (flushed), whatever unit 6 is
// connected to at the moment; with line_end false no line end follows.
void standard_output(std::string_view text, bool line_end = true);

// Maps a system error number of a failed open to the layer's status.
int32_t status_from_errno(int err) noexcept;

// Forgets every unit: closes the files this layer opened (scratch files
// vanish, named files are kept) and connects 0, 5 and 6 again; clears a
// refusal set by unit_io_testing_refuse.
void unit_io_state_reset();

// Test control: the next system open (kOpen) or deletion (kUnlink) of a
// named file fails with the system error number err, as if the system had
// refused it, whoever runs the process; err 0 clears it. A refusal acts once.
enum class SystemCall { kOpen, kUnlink };
void unit_io_testing_refuse(SystemCall call, int err) noexcept;

}  // namespace zwk::uio
