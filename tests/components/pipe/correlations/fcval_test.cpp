// Correlation keyword validation and the extra printout headings.
#include "engines/components/pipe/correlations/fcval.h"

#include <string>
#include <vector>

#include "engines/components/pipe/correlations/exhead.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;

class FcvalTest : public CorrTest {
 protected:
  int32_t check(const char* p, const char* h, const char* m, const char* s = "ZWK") {
    char P[8], H[8], M[8], S[8], head[40];
    zwk::ftext::assign(P, p);
    zwk::ftext::assign(H, h);
    zwk::ftext::assign(M, m);
    zwk::ftext::assign(S, s);
    zwk::ftext::assign(head, "Vertical (y) correlations ");
    int32_t ierr = -1;
    PIPE_FCVAL(P, H, M, S, head, &ierr, 8, 8, 8, 8, 40);
    return ierr;
  }
  std::string message() { return std::string(fcval_message()); }
};

TEST_F(FcvalTest, AcceptedCombinations) {
  EXPECT_EQ(check("BBO", "BBO", "BB"), 0);
  EXPECT_EQ(check("DR", "DR", "TD"), 0);
  EXPECT_EQ(check("", "", ""), 0);
  EXPECT_EQ(check("NOSLIP", "NOSLIP", "NOSLIP"), 0);
  EXPECT_EQ(check("BB", "NONE", "NONE", "TULSA"), 0);
  EXPECT_EQ(check("ANSARI", "NONE", "ANSARI"), 0);
  EXPECT_EQ(check("ORK", "ORK", "ORK"), 0);
  EXPECT_EQ(check("HBR", "HBR", "DR"), 0);
  EXPECT_EQ(check("BBR", "BBR", "USER"), 0);
  EXPECT_TRUE(reports().empty());
}

struct Rejection {
  const char *p, *h, *m, *s, *message;
};

TEST_F(FcvalTest, RejectedCombinationsAndTheirMessages) {
  const Rejection cases[] = {
      {"BB", "BBO", "NONE", "TULSA",
       "In TULSA source, the HOLDUP= and MAP= values must be set to NONE, or to the same as the PLOSS=."},
      {"GRAYM", "NONE", "NONE", "TULSA", "The GRAYM correlation is not available in TULSA source."},
      {"ANSARI", "BBO", "NONE", "ZWK",
       "In ZWK source, the HOLDUP= and MAP= values must be set to NONE, or to the same as the PLOSS=."},
      {"DR", "DR", "BB", "ZWK", " The DR holdup correlation cannot be used with the BB flow regime."},
      {"HBR", "ORK", "ORK", "ZWK",
       " The ORK holdup correlation can only be used with the ORK flow regime and pressure loss."},
      {"BBO", "BBO", "NOSLIP", "ZWK",
       " The NOSLIP flow regime map can only be used with the NOSLIP pressure loss and holdup."},
      {"BBO", "BBO", "NONE", "ZWK", "The NONE correlation is not available in ZWK source."},
      {"HBR", "BBO", "BB", "ZWK",
       " The HBR pressure loss correlation cannot be used with the BBO holdup."},
      {"LOCKMAR", "BBO", "BB", "ZWK",
       " The LOCKMAR pressure loss correlation can only be used with the LOCKMAR holdup and flow regime."},
  };
  for (const auto& c : cases) {
    kvo_testing_reset();
    EXPECT_EQ(check(c.p, c.h, c.m, c.s), 2) << c.message;
    EXPECT_EQ(message(), c.message);
    EXPECT_TRUE(reported("ERRNUM", 1119));
  }
}

TEST_F(FcvalTest, ExternalLibraryLossCodeIsAValidationErrorNotAFatalEnd) {
  // The dispatch would end the job on this code at the first segment.
  EXPECT_EQ(check("TIRAS11", "TIRAS11", "TIRAS11"), 2);
  EXPECT_EQ(message(), "The TIRAS11 correlation is not available in ZWK source.");
  EXPECT_EQ(check("TIRAS10", "TIRAS10", "USER"), 2);
}

TEST_F(FcvalTest, RejectionIsWrittenOnTheReportUnits) {
  ASSERT_EQ(check("DR", "DR", "BB"), 2);
  const std::vector<std::string> expected = {
      "", "", " Input Data Error: invalid flow correlation combination.", "",
      " Vertical (y) correlations", "", "  The DR holdup correlation cannot be used with the BB flow regime.",
      ""};
  EXPECT_EQ(lines_on(nmain), expected);
  EXPECT_EQ(lines_on(nterm), expected);
  EXPECT_EQ(lines_on(nprim), expected);
}

TEST_F(FcvalTest, UnknownCodesAreReportedAndRefused) {
  struct Unknown {
    const char *p, *h, *m, *message;
  };
  const Unknown cases[] = {
      {"ZZZ", "BBO", "BB", "The ZZZ correlation is not available in ZWK source."},
      {"BBO", "QQ", "BB", "The QQ correlation is not available in ZWK source."},
      {"BBO", "BBO", "*", "The * correlation is not available in ZWK source."},
      {"BBO", "BBO", "1", "The 1 correlation is not available in ZWK source."},
  };
  for (const Unknown& c : cases) {
    kvo_testing_reset();
    EXPECT_EQ(check(c.p, c.h, c.m), 2) << c.message;
    EXPECT_EQ(message(), c.message);
    EXPECT_TRUE(reported("INTERR", 0)) << c.message;
    EXPECT_TRUE(reported("ERRNUM", 1119)) << c.message;
  }
}

TEST_F(FcvalTest, AnUnknownSourceIsAValidationError) {
  EXPECT_EQ(fcval("BBO", "BBO", "BB", "OTHER", "h"), 2);
  EXPECT_EQ(message(), "The BBO correlation is not available in OTHER source.");
  EXPECT_TRUE(reported("ERRNUM", 1119));
  // A name that did not resolve leaves every code and the source blank.
  EXPECT_EQ(check("", "", "", ""), 2);
  EXPECT_EQ(message(), "The named correlation is not available in any source.");
  const char nul[8] = {'\0', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  char head[40];
  zwk::ftext::assign(head, "Vertical (y) correlations ");
  int32_t ierr = -1;
  PIPE_FCVAL("BBO     ", "BBO     ", "BB      ", nul, head, &ierr, 8, 8, 8, 8, 40);
  EXPECT_EQ(ierr, 2);
  EXPECT_EQ(message(), "The BBO correlation is not available in any source.");
}

class ExheadTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    for (auto& h : heads) zwk::ftext::assign(h, " Unused...");
  }
  int32_t run(const char* key, int32_t coatings = 0, const char* kind = "LIQ", int32_t capacity = 26) {
    char k[12], kd[4];
    zwk::ftext::assign(k, key);
    zwk::ftext::assign(kd, kind);
    int32_t count = -1;
    ::PIPE_EXHEAD(k, &capacity, &coatings, kd, &heads[0][0], &count, 12, 4, 30);
    return count;
  }
  std::string head(int i) { return std::string(zwk::ftext::trimmed(std::string_view(heads[i], 30))); }
  char heads[40][30];
};

TEST_F(ExheadTest, CountsByKey) {
  EXPECT_EQ(run("ZWK-3"), 9);
  EXPECT_EQ(run("ZWK-5"), 11);
  EXPECT_EQ(run("ZWK-1"), 10);
  EXPECT_EQ(head(0), " Surface   Tension   (dyne/cm)");
  EXPECT_EQ(run("ORK"), 10);
  EXPECT_EQ(head(2), "Parameter    EX");
  EXPECT_EQ(run("NOSUCHKEY"), 10);
}

TEST_F(ExheadTest, TemperatureGradientColumns) {
  EXPECT_EQ(run("TGRAD", 2), 11);  // four coat columns at least
  EXPECT_EQ(head(4), "   Coat-1   Outside     Temp.");
  EXPECT_EQ(head(8), "  Ambient               Temp.");
  EXPECT_EQ(head(9), "  Overall       \"U\"");
  EXPECT_EQ(head(10), "    Error");
  EXPECT_EQ(run("TGRAD", 6), 13);
  EXPECT_EQ(run("TGRAD", 12), 19);
  EXPECT_EQ(std::string(heads[15], 30), "   Coat-12  Outside     Temp. ");
  EXPECT_EQ(std::string(heads[6], 30), "   Coat-3   Outside     Temp. ");
  set_switch(531);
  EXPECT_EQ(run("TGRAD", 12), 11);
}

TEST_F(ExheadTest, ManyCoatingsNeverWritePastTheArray) {
  // 26 coatings ask for 33 columns; a 26-heading array takes 26.
  heads[26][0] = 'X';
  EXPECT_EQ(run("TGRAD", 26, "LIQ", 26), 26);
  EXPECT_EQ(heads[26][0], 'X');
}

TEST_F(ExheadTest, PrefixKeysAndTheInflowKind) {
  EXPECT_EQ(run("CONVECTION"), 11);
  EXPECT_EQ(head(0), "   Wall    Temp. (F)  (inner)");
  set_switch(531);
  EXPECT_EQ(run("CONV"), 10);
  EXPECT_EQ(head(0), "Bulk Fluid    Temp.     (F)");
  EXPECT_EQ(run("SKINS", 0, "GAS"), 10);
  EXPECT_EQ(std::string(heads[6], 30), " Effective  Permia-   bility  ");
  EXPECT_EQ(std::string(heads[9], 30), "   Gas      Inflow  ft3/day/ft");
  zwk::ftext::assign(heads[9], "kept");
  EXPECT_EQ(run("SKIN", 0, "XX"), 10);
  EXPECT_EQ(head(9), "kept");
}

TEST_F(ExheadTest, Zwk8NeedsItsSwitch) {
  EXPECT_EQ(run("ZWK-8"), 10);
  EXPECT_EQ(head(0), " Unused...");
  set_switch(42);
  EXPECT_EQ(run("ZWK-8"), 10);
  EXPECT_EQ(head(0), " PIN");
}

}  // namespace
}  // namespace pipe_eng
