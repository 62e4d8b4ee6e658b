// The rules of the compaction, each against a table of cases worked by hand
// from the written steps: the exponent part and what of it stays, the
// fraction, the mantissa zeros that move into the exponent, the sign, the
// single fraction digit, the joined result and the runs of nines.
#include "engines/zwklib/common/compact_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engines/zwklib/common/fixed_text.h"

using namespace zwk::compact_steps;

namespace {

Field field(std::string_view s) {
  Field f;
  zwk::ftext::assign(std::span<char>(f), s);
  return f;
}

// The field's text with its trailing blanks cut (leading and inner blanks
// stay, so that the position of what is left is checked too).
std::string text(const Field& f) {
  std::string s(f.data(), f.size());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(CompactSteps, ExponentValue) {
  struct Case {
    const char* e;
    bool ok;
    int value;
  };
  const std::array<Case, 11> cases{{
      {"E07", true, 7},         // a letter, then the digits
      {" + 3", true, 3},        // blanks inside are ignored
      {"-3", true, -3},         // the letterless form
      {"e105", true, 105},      // three digits, lower-case letter
      {"d-2", true, -2},
      {"", true, 0},            // nothing: ten to the power 0
      {"E", true, 0},           // a letter alone
      {"x", false, 0},          // no integer
      {"++03", false, 0},       // two signs
      {"+100000", true, 100000},  // the largest taken
      {"+100001", false, 0},      // just above it
  }};
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(exponent_value(field(c.e), v), c.ok) << c.e;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.e;
    }
  }
}

TEST(CompactSteps, SetExponent) {
  struct Case {
    int v;
    const char* e;
  };
  const std::array<Case, 5> cases{{
      {0, ""}, {-4, "-4"}, {5, "e5"}, {105, "e105"}, {-100, "-100"},
  }};
  for (const Case& c : cases) {
    Field e = field("junk");
    set_exponent(e, c.v);
    EXPECT_EQ(text(e), c.e) << c.v;
  }
}

TEST(CompactSteps, SplitExponent) {
  struct Case {
    const char* n;
    bool found;
    const char *n_after, *e;
  };
  const std::array<Case, 8> cases{{
      {"1.5E07", true, "1.5", "E07"},
      {"1.5D+05", true, "1.5", "D+05"},
      {"1E5D3", true, "1E5", "D3"},       // D is searched first
      {"1.5e+03", true, "1.5", "e+03"},
      {"-1.5-3", true, "-1.5", "-3"},     // the leading sign is not searched
      {"1+2-3", true, "1", "+2-3"},       // "+" before "-"
      {"-15", false, "-15", ""},          // a sign in the first place only
      {"12.5", false, "12.5", ""},
  }};
  for (const Case& c : cases) {
    Field n = field(c.n), e = field("junk");
    EXPECT_EQ(split_exponent(n, e), c.found) << c.n;
    EXPECT_EQ(text(n), c.n_after) << c.n;
    EXPECT_EQ(text(e), c.e) << c.n;
  }
}

TEST(CompactSteps, TrimExponent) {
  struct Case {
    const char* e;
    bool changed;
    const char* after;
  };
  const std::array<Case, 9> cases{{
      {"E07", true, "E 7"},     // a letter without sign stays, the zero goes
      {"E+07", true, " + 7"},   // a letter with a sign goes
      {"D-05", true, " - 5"},
      {"E+00", true, ""},       // only zeros: no exponent
      {"-0", true, ""},         // a lone sign left: no exponent
      {"E+", true, ""},         // the letter went, no digit at all
      {"e+03", false, "e+03"},  // a lower-case letter keeps sign and zeros
      {"-3", false, "-3"},
      {"E7", false, "E7"},
  }};
  for (const Case& c : cases) {
    Field e = field(c.e);
    EXPECT_EQ(trim_exponent(e), c.changed) << c.e;
    EXPECT_EQ(text(e), c.after) << c.e;
  }
}

TEST(CompactSteps, SplitFraction) {
  struct Case {
    const char* n;
    bool changed;
    const char *n_after, *f;
  };
  const std::array<Case, 7> cases{{
      {"12.500", true, "12", ".5"},   // trailing zeros go
      {"12.5", false, "12", ".5"},    // nothing to blank
      {"1.05", false, "1", ".05"},    // an inner zero stays
      {"12.", true, "12", ""},        // the point alone goes
      {"12.000", true, "12", ""},
      {".0", true, "", ""},
      {"125", false, "125", ""},      // no point: no fraction
  }};
  for (const Case& c : cases) {
    Field n = field(c.n), f = field("junk");
    EXPECT_EQ(split_fraction(n, f), c.changed) << c.n;
    EXPECT_EQ(text(n), c.n_after) << c.n;
    EXPECT_EQ(text(f), c.f) << c.n;
  }
}

TEST(CompactSteps, ShiftMantissaZeros) {
  struct Case {
    const char *n, *e;
    bool changed;
    const char *n_after, *e_after;
  };
  const std::array<Case, 7> cases{{
      {"1200", " + 3", true, "12", "e5"},    // '1200E+03' after the exponent's trim
      {"1200", "E 3", true, "12", "e5"},     // '1200E03': the letter reads as "+"
      {"100", "-9", true, "1", "-7"},
      {"1000", "-3", true, "1", ""},         // the exponent comes to 0
      {"1200", " +103", true, "12", "e105"},  // three digits
      {"12", "e5", false, "12", "e5"},       // no trailing zero
      {"10", "+Q", false, "10", "+Q"},       // an exponent that does not read
  }};
  for (const Case& c : cases) {
    Field n = field(c.n), e = field(c.e);
    EXPECT_EQ(shift_mantissa_zeros(n, e), c.changed) << c.n << c.e;
    EXPECT_EQ(text(n), c.n_after) << c.n << c.e;
    EXPECT_EQ(text(e), c.e_after) << c.n << c.e;
  }
}

TEST(CompactSteps, TakeSign) {
  struct Case {
    const char* n;
    bool changed;
    const char *n_after, *sign;
  };
  const std::array<Case, 7> cases{{
      {"-0012", true, "   12", "-"},
      {"-12", true, " 12", "-"},
      {"+7", true, " 7", ""},     // a plus is dropped
      {"007", true, "  7", ""},   // zeros without a sign
      {"0", true, "", ""},        // '0.' after its point went
      {"12", false, "12", ""},
      {"102", false, "102", ""},  // an inner zero stays
  }};
  for (const Case& c : cases) {
    Field n = field(c.n);
    std::string_view sign = "junk";
    EXPECT_EQ(take_sign(n, sign), c.changed) << c.n;
    EXPECT_EQ(text(n), c.n_after) << c.n;
    EXPECT_EQ(sign, c.sign) << c.n;
  }
}

TEST(CompactSteps, SingleFractionDigit) {
  struct Case {
    const char *n, *f, *e;
    const char *n_after, *f_after, *e_after;
  };
  const std::array<Case, 7> cases{{
      {"", ".5", "+03", "5", "", "e2"},  // '.5e3' is '5e2'
      {"", ".5", "-3", "5", "", "-4"},
      {"", ".5", "+1", "5", "", ""},     // down to ten to the power 0
      {"", ".5", "", "", ".5", ""},      // no exponent: stays
      {"", ".25", "-3", "", ".25", "-3"},  // two digits: stays
      {"1", ".5", "-3", "1", ".5", "-3"},  // an integer digit: stays
      {"", ".5", "x", "", ".5", "x"},      // an exponent that does not read
  }};
  for (const Case& c : cases) {
    Field n = field(c.n), f = field(c.f), e = field(c.e);
    single_fraction_digit(n, f, e);
    EXPECT_EQ(text(n), c.n_after) << c.n << c.f << c.e;
    EXPECT_EQ(text(f), c.f_after) << c.n << c.f << c.e;
    EXPECT_EQ(text(e), c.e_after) << c.n << c.f << c.e;
  }
}

TEST(CompactSteps, JoinedText) {
  struct Case {
    const char *sign, *n, *f, *e;
    const char* want;
    int32_t packed;
  };
  const std::array<Case, 5> cases{{
      {"-", "  12", ".5", "-3", "-12.5-3", 7},
      {"", "", ".25", "", ".25", 3},
      {"", "1", "", "e5", "1e5", 3},
      {"-", "", "", "-5", "0", 1},  // no mantissa digit: zero
      {"", "", "", "", "0", 1},
  }};
  for (const Case& c : cases) {
    Joined joined;
    int32_t packed = -1;
    EXPECT_EQ(joined_text(c.sign, field(c.n), field(c.f), field(c.e), joined, packed), c.want)
        << c.want;
    EXPECT_EQ(packed, c.packed) << c.want;
  }
}

TEST(CompactSteps, UnchangedText) {
  struct Case {
    const char *input, *s, *want;
  };
  const std::array<Case, 8> cases{{
      {"999.9999", "999.9999", "1E3"},
      {" 9.999999", "9.999999", "10"},
      {".9999999", ".9999999", "1"},       // the first row
      {"99999999", "99999999", "1E8"},     // the last row
      {"99 9.99 99", "999.9999", "999.9999"},  // no "999" in the input itself
      {"999.99999", "999.99999", "999.99999"},  // not one of the runs
      {"99.9", "99.9", "99.9"},
      {"1.5", "1.5", "1.5"},
  }};
  for (const Case& c : cases) EXPECT_EQ(unchanged_text(c.input, c.s), c.want) << c.input;
}

}  // namespace
