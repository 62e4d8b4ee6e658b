#include <string>

#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/model/model_test_support.h"

using namespace pipe_eng;
using pipe_test::text;

namespace {

using CorrelationNamesTest = pipe_test::ModelTest;

struct Codes {
  char pl[12], hl[12], map[12], src[12];
  int32_t status = -5;
};

Codes resolve(std::string_view name) {
  Codes c;
  zwk::ftext::assign(c.pl, "old");
  zwk::ftext::assign(c.hl, "old");
  zwk::ftext::assign(c.map, "old");
  zwk::ftext::assign(c.src, "old");
  CORRTYPE(name, c.pl, c.hl, c.map, c.src, c.status);
  return c;
}

struct NameCase {
  const char* name;
  const char* pl;
  const char* hl;
  const char* map;
  const char* src;
};

TEST_F(CorrelationNamesTest, KeywordsAndAbbreviations) {
  const NameCase cases[] = {
      {"BBR", "BBR", "BBR", "BB", "ZWK"},       {"bbr", "BBR", "BBR", "BB", "ZWK"},
      {"BB", "BBO", "BBO", "BB", "ZWK"},        {"THB", "HB", "NONE", "NONE", "TULSA"},
      {"THBR", "HBR", "NONE", "NONE", "TULSA"}, {"GRAY", "GRAYM", "GRAY", "DR", "ZWK"},
      {"HB", "HBR", "HBR", "ORK", "ZWK"},       {"TB", "BB", "NONE", "NONE", "TULSA"},
      {"TD", "DR", "NONE", "NONE", "TULSA"},    {"GRA", "GRAYM", "GRAY", "DR", "ZWK"},
      {"B B R", "BBR", "BBR", "BB", "ZWK"},     {"ZHANG", "ZHANG", "NONE", "NONE", "ZWK"},
      {"TDUK        ", "DUKLER", "NONE", "NONE", "TULSA"},
  };
  for (const NameCase& c : cases) {
    const Codes r = resolve(c.name);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(text(r.pl), c.pl) << c.name;
    EXPECT_EQ(text(r.hl), c.hl) << c.name;
    EXPECT_EQ(text(r.map), c.map) << c.name;
    EXPECT_EQ(text(r.src), c.src) << c.name;
  }
}

TEST_F(CorrelationNamesTest, LongNames) {
  const NameCase cases[] = {
      {"Beggs & Brill Revised", "BBR", "BBR", "BB", "ZWK"},
      {"Beggs & Brill", "BBR", "BBR", "BB", "ZWK"},
      {"hagedorn and brown", "HBR", "HBR", "ORK", "ZWK"},
      {"Mukherjee Brill", "MB", "MB", "MB", "ZWK"},
      {"Orki", "ORK", "ORK", "ORK", "ZWK"},
      {"Gray Original", "GRAYO", "GRAY", "DR", "ZWK"},
      {"Tira", "TIRAS11", "TIRAS11", "TIRAS11", "ZWK"},
  };
  for (const NameCase& c : cases) {
    const Codes r = resolve(c.name);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(text(r.pl), c.pl) << c.name;
    EXPECT_EQ(text(r.hl), c.hl) << c.name;
    EXPECT_EQ(text(r.map), c.map) << c.name;
  }
}

TEST_F(CorrelationNamesTest, UnresolvedNamesLeaveTheCodes) {
  for (const char* name : {"Duns and Ros", "usercorr1", "XYZ", "BBRTDX"}) {
    const Codes r = resolve(name);
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(text(r.pl), "old") << name;
    EXPECT_EQ(text(r.src), "old") << name;
  }
}

TEST_F(CorrelationNamesTest, UserNamesGiveThemselves) {
  const Codes r = resolve("USERCORR1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(text(r.pl), "USERCORR1");
  EXPECT_EQ(text(r.hl), "USERCORR1");
  EXPECT_EQ(text(r.map), "USERCORR1");
  EXPECT_EQ(text(r.src), "ZWK");
  // Longer than a code: cut to the code's width.
  const Codes l = resolve("USERCORRELATION42");
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(std::string(l.pl, 12), "USERCORRELAT");
}

// An all-blank (or all-NUL, or empty) name abbreviates every keyword: the
// first row.
TEST_F(CorrelationNamesTest, BlankOrNulNameTakesTheFirstRow) {
  const std::string nuls(12, '\0');
  for (std::string_view name : {std::string_view("            "), std::string_view(nuls),
                                std::string_view("")}) {
    const Codes r = resolve(name);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(text(r.pl), "ANSARI");
    EXPECT_EQ(text(r.hl), "NONE");
    EXPECT_EQ(text(r.map), "NONE");
    EXPECT_EQ(text(r.src), "ZWK");
  }
}

TEST_F(CorrelationNamesTest, Switch758ChangesTheTableForGood) {
  EXPECT_EQ(text(resolve("HBR").map), "ORK");
  set_switch(758, true);
  EXPECT_EQ(text(resolve("HBR").map), "BB");
  set_switch(758, false);
  EXPECT_EQ(text(resolve("HBR").map), "BB");
  EXPECT_EQ(text(resolve("HBO").map), "BB");
  EXPECT_EQ(text(resolve("HBRDR").map), "DR");
}

TEST_F(CorrelationNamesTest, UnpackResolvesBothKeywordsAndBlanksThem) {
  PIPE_SECTOR* s = nullptr;
  int32_t st = 0;
  PIPE_SECTOR_CONSTRUCT_I(s, st);
  zwk::ftext::assign(s->methods.vertical.keyword, "nonsense");
  zwk::ftext::assign(s->methods.horizontal.keyword, "Beggs & Brill Revised");
  PIPE_SECTOR_UNPACK_CORRS_I(s, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(text(s->methods.vertical.keyword), "");
  EXPECT_EQ(text(s->methods.horizontal.keyword), "");
  EXPECT_EQ(text(s->methods.vertical.pressure_loss_code), "");
  EXPECT_EQ(text(s->methods.horizontal.pressure_loss_code), "BBR");
  // Both blank: nothing to do.
  PIPE_SECTOR* before = s;
  PIPE_SECTOR_UNPACK_CORRS(&s, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(s, before);
  EXPECT_EQ(text(s->methods.horizontal.pressure_loss_code), "BBR");
  PIPE_SECTOR_DESTROY(s, st);
}

}  // namespace
