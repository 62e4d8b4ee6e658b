#pragma once
// The rules of the opening engine MACOPEN1 as functions of their inputs: the
// letters of an open code, the open keywords they choose, the name an open
// uses, the argument checks, and what each attempt of the open leads to.
// macopen.cpp reads the unit table and the switches and writes the messages
// around them.
#include <cstdint>
#include <string>
#include <string_view>

namespace zwk::macopen_steps {

// The letters of an open code, as counted and after the defaults.
struct Letters {
  char l[4] = {0, 0, 0, 0};
  bool fifth = false;  // a fifth letter was counted
  char scanned4 = 0;   // letter 4 as scanned (0 when missing)
};

// The letters of code: only '?' and the capitals count, up to its last
// non-blank; a '?' or missing letter takes U, F, S, N in turn. Counting stops
// at a fifth letter (fifth set).
Letters scan_code(std::string_view code);

// The open keywords of letters 1 to 3.
struct Words {
  std::string status, form, access, action, share;
};

// Fills w from letters 1 to 3 (A adds access "APPEND", R reads only and
// shares); 0, or the error number of the first letter that is not
// recognised (kMacBadStatusFlag, kMacBadFormFlag, kMacBadAccessFlag).
int32_t words_of(const Letters& L, Words& w);

// The name an open of status letter letter1 uses for name under the working
// directory wd (with its own trailing separator, blank when none is set):
// wd directly followed by the name, only for a relative, non-blank name of an
// open that is not a scratch open; else the name as it stands.
std::string with_work_dir(std::string_view wd, std::string_view name, char letter1);

// The argument checks before the open, in their order: a direct or letter-F
// access with record length 0; an open that is not a scratch open without a
// file name (a blank name or "*", as the caller wrote it) unless a
// temporary name was made for it; a scratch open with a file name.
enum class OpenCheck { kOk, kZeroRecl, kNoFileName, kPseudoScratch };
OpenCheck check_open_arguments(const Letters& L, int32_t recl, std::string_view received,
                               std::string_view fname, bool made_temp) noexcept;

// The attempts of an open at most; the last one is not retried.
inline constexpr int kMaxAttempts = 101;
// Status of an open that found too many files open: close surplus ones and
// try again.
inline constexpr int32_t kTooManyOpenFiles = 6417;

// What the attempt-th attempt of an open (from 1) that ended with ierr leads
// to. named_scratch: the unit's file is a named temporary file, whose name is
// changed instead of waiting.
enum class OpenAttempt {
  kOpened,            // done, ierr 0
  kFailed,            // the failure report
  kLastFailedBusy,    // the last attempt ended busy (30): its line, then the failure report
  kCloseSurplus,      // close surplus files; again when one was closed, else the failure report
  kRetryAfterWait,    // busy (30) on an ordinary file: wait, then again
  kRetryWithNewName,  // busy (30) on a named temporary file: a fresh name, then again
};
OpenAttempt open_attempt_outcome(int attempt, int32_t ierr, bool named_scratch) noexcept;

// An error number of the letter code's own range (-1009 to -1001), which
// the I/O layer can also return.
constexpr bool letter_code_error(int32_t ierr) noexcept {
  return ierr >= -1009 && ierr <= -1001;
}

// The failure report adds the hint about write permission for these I/O
// statuses.
constexpr bool permission_hint(int32_t ierr) noexcept {
  return ierr == 30 || ierr == 607 || ierr == 47;
}

}  // namespace zwk::macopen_steps
