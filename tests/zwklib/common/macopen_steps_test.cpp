// The rules of the opening engine, each against a table of cases worked from
// the letter code and the retry rules: the letters and their defaults, the
// open keywords, the working-directory prefix, the argument checks, and what
// each attempt of an open leads to.
#include "engines/zwklib/common/macopen_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engines/zwklib/common/macopen.h"

using namespace zwk;
using namespace zwk::macopen_steps;

namespace {

TEST(MacopenSteps, LettersTakeTheirDefaults) {
  struct Case {
    const char* code;
    const char* letters;  // after the defaults
    bool fifth;
    char scanned4;
  };
  const std::array<Case, 9> cases{{
      {"", "UFSN", false, 0},          // nothing given: all defaults
      {"O", "OFSN", false, 0},         // letter 1 only
      {"?U?X", "UUSX", false, 'X'},    // '?' takes the default of its place
      {"n f s", "UFSN", false, 0},     // lower case and blanks do not count
      {"NUDF", "NUDF", false, 'F'},    // four letters as given
      {"N-U-D-F", "NUDF", false, 'F'}, // other characters are skipped
      {"NUDFX", "NUDF", true, 'F'},    // a fifth letter is counted
      {"NUD??", "NUDN", true, '?'},    // the fourth as scanned is '?' (fatal)
      {"OF  ", "OFSN", false, 0},      // trailing blanks end the code
  }};
  for (const Case& c : cases) {
    const Letters L = scan_code(c.code);
    EXPECT_EQ(std::string(L.l, 4), c.letters) << c.code;
    EXPECT_EQ(L.fifth, c.fifth) << c.code;
    EXPECT_EQ(L.scanned4, c.scanned4) << c.code;
  }
}

TEST(MacopenSteps, WordsOfTheLetters) {
  struct Case {
    const char* code;
    int32_t error;
    const char *status, *form, *access, *action, *share;
  };
  const std::array<Case, 11> cases{{
      {"OFS", 0, "OLD", "FORMATTED", "SEQUENTIAL", "READWRITE", "DENYWR"},
      {"NUD", 0, "NEW", "UNFORMATTED", "DIRECT", "READWRITE", "DENYWR"},
      {"SBS", 0, "SCRATCH", "BINARY", "SEQUENTIAL", "READWRITE", "DENYWR"},
      {"UFS", 0, "UNKNOWN", "FORMATTED", "SEQUENTIAL", "READWRITE", "DENYWR"},
      {"AFD", 0, "UNKNOWN", "FORMATTED", "APPEND", "READWRITE", "DENYWR"},  // A appends
      {"RFS", 0, "OLD", "FORMATTED", "SEQUENTIAL", "READ", "DENYNONE"},     // R reads only
      {"CFS", 0, "NEW", "FORMATTED", "SEQUENTIAL", "READWRITE", "DENYWR"},
      {"VFS", 0, "NEW", "FORMATTED", "SEQUENTIAL", "READWRITE", "DENYWR"},
      {"XFS", kMacBadStatusFlag, "", "", "", "READWRITE", "DENYWR"},
      {"OXS", kMacBadFormFlag, "OLD", "", "", "READWRITE", "DENYWR"},
      {"OFX", kMacBadAccessFlag, "OLD", "FORMATTED", "", "READWRITE", "DENYWR"},
  }};
  for (const Case& c : cases) {
    Words w;
    EXPECT_EQ(words_of(scan_code(c.code), w), c.error) << c.code;
    EXPECT_EQ(w.status, c.status) << c.code;
    EXPECT_EQ(w.form, c.form) << c.code;
    EXPECT_EQ(w.access, c.access) << c.code;
    EXPECT_EQ(w.action, c.action) << c.code;
    EXPECT_EQ(w.share, c.share) << c.code;
  }
  // Letter F of the access place is no access of its own.
  Words w;
  EXPECT_EQ(words_of(scan_code("OFF"), w), kMacBadAccessFlag);
}

TEST(MacopenSteps, WorkingDirectoryGoesBeforeRelativeNamesOnly) {
  struct Case {
    const char* wd;
    const char* name;
    char letter1;
    const char* used;
  };
  const std::array<Case, 7> cases{{
      {"/run/", "out.txt", 'N', "/run/out.txt"},  // relative: prefixed, no separator added
      {"/run", "out.txt", 'N', "/runout.txt"},    // the directory brings its own separator
      {"/run/", "/x.txt", 'N', "/x.txt"},         // absolute: as it stands
      {"", "out.txt", 'N', "out.txt"},            // no working directory
      {"/run/", "", 'N', ""},                     // a blank name stays blank
      {"/run/", "out.txt", 'S', "out.txt"},       // scratch opens are not prefixed
      {"/run/", "*", 'U', "/run/*"},              // "*" is judged later, as written
  }};
  for (const Case& c : cases)
    EXPECT_EQ(with_work_dir(c.wd, c.name, c.letter1), c.used)
        << c.wd << " + " << c.name << " letter " << c.letter1;
}

TEST(MacopenSteps, ArgumentChecksInTheirOrder) {
  struct Case {
    const char* code;
    int32_t recl;
    const char* received;
    const char* fname;
    bool made_temp;
    OpenCheck check;
  };
  const std::array<Case, 11> cases{{
      {"NFD", 0, "a.dat", "a.dat", false, OpenCheck::kZeroRecl},    // direct, recl 0
      {"NFF", 0, "a.dat", "a.dat", false, OpenCheck::kZeroRecl},    // letter F, recl 0
      {"NFD", 1, "a.dat", "a.dat", false, OpenCheck::kOk},          // recl just above 0
      {"NFS", 0, "a.dat", "a.dat", false, OpenCheck::kOk},          // sequential needs none
      {"NFD", 0, "", "", false, OpenCheck::kZeroRecl},              // recl is checked first
      {"NFS", 0, "", "", false, OpenCheck::kNoFileName},            // blank name
      {"NFS", 0, "*", "/run/*", false, OpenCheck::kNoFileName},     // "*" as written
      {"UFS", 0, "*", "/tmp/t1", true, OpenCheck::kOk},             // a temporary name was made
      {"SFS", 0, "", "", false, OpenCheck::kOk},                    // unnamed scratch
      {"SFS", 0, "x.dat", "x.dat", false, OpenCheck::kPseudoScratch},
      {"SFD", 0, "x.dat", "x.dat", false, OpenCheck::kZeroRecl},    // recl before scratch
  }};
  for (const Case& c : cases)
    EXPECT_EQ(check_open_arguments(scan_code(c.code), c.recl, c.received, c.fname, c.made_temp),
              c.check)
        << c.code << " recl " << c.recl << " name \"" << c.received << "\"";
}

TEST(MacopenSteps, WhatAnAttemptLeadsTo) {
  struct Case {
    int attempt;
    int32_t ierr;
    bool named_scratch;
    OpenAttempt next;
  };
  const std::array<Case, 14> cases{{
      {1, 0, false, OpenAttempt::kOpened},
      {1, 2, false, OpenAttempt::kFailed},                   // a lasting failure
      {1, -1003, false, OpenAttempt::kFailed},               // the I/O layer's own code range
      {1, 30, false, OpenAttempt::kRetryAfterWait},          // busy, ordinary file
      {1, 30, true, OpenAttempt::kRetryWithNewName},         // busy, named temporary file
      {1, 6417, false, OpenAttempt::kCloseSurplus},          // too many open files
      {100, 30, false, OpenAttempt::kRetryAfterWait},        // just below the last attempt
      {100, 30, true, OpenAttempt::kRetryWithNewName},
      {101, 30, false, OpenAttempt::kLastFailedBusy},        // the last attempt: not retried
      {101, 30, true, OpenAttempt::kLastFailedBusy},
      {101, 0, false, OpenAttempt::kOpened},
      {101, 6417, false, OpenAttempt::kFailed},              // no surplus closing at the last
      {101, 2, false, OpenAttempt::kFailed},
      {102, 0, false, OpenAttempt::kOpened},                 // above: as the last
  }};
  for (const Case& c : cases)
    EXPECT_EQ(open_attempt_outcome(c.attempt, c.ierr, c.named_scratch), c.next)
        << "attempt " << c.attempt << " status " << c.ierr << (c.named_scratch ? " named" : "");
}

TEST(MacopenSteps, ErrorRangesOfTheReport) {
  struct Case {
    int32_t ierr;
    bool letter_code, hint;
  };
  const std::array<Case, 8> cases{{
      {-1010, false, false}, {-1009, true, false}, {-1001, true, false}, {-1000, false, false},
      {30, false, true},     {47, false, true},    {607, false, true},   {31, false, false},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(letter_code_error(c.ierr), c.letter_code) << c.ierr;
    EXPECT_EQ(permission_hint(c.ierr), c.hint) << c.ierr;
  }
}

}  // namespace
