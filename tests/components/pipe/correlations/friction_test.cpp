// Friction factors against the Colebrook-White equation solved independently
// (values to 6 significant digits) and the rules between the laminar and
// turbulent limits.
#include "engines/components/pipe/correlations/friction.h"

#include <cmath>
#include <limits>

#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;

class FrictionTest : public CorrTest {
 protected:
  PIPE_MAIN_CONTEXT z;
};

struct ColebrookCase {
  double re, e, f;
};

TEST_F(FrictionTest, ColebrookMatchesPublishedValues) {
  // Tolerance 5e-8 absolute: the references are rounded to 6 significant digits.
  const ColebrookCase cases[] = {{1e5, 0.0, 0.0179898}, {1e5, 1e-4, 0.0185139}, {1e6, 1e-3, 0.0199435}};
  for (const auto& c : cases) {
    double f = 0.0;
    MOODY_TURB(&c.re, &c.e, &f);
    EXPECT_NEAR(f, c.f, 5e-8) << "Re " << c.re << " e " << c.e;
    EXPECT_NEAR(moody_turb(c.re, c.e), c.f, 5e-8);
  }
}

TEST_F(FrictionTest, ColebrookResultDoesNotDependOnEarlierCalls) {
  const double first = moody_turb(1e5, 1e-4);
  (void)moody_turb(2100.0, 0.5);
  (void)moody_turb(0.0, 0.0);
  (void)moody_turb(std::numeric_limits<double>::quiet_NaN(), 0.0);
  (void)moody_turb(1e9, 0.0);
  EXPECT_EQ(moody_turb(1e5, 1e-4), first);
}

TEST_F(FrictionTest, ColebrookDegenerateReynoldsNumbersGiveTheLaminarLimit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double re : {0.0, -5.0, nan, inf}) EXPECT_EQ(moody_turb(re, 1e-4), 1.0) << re;
  // Negative or missing roughness is taken as smooth, never as a NaN.
  EXPECT_NEAR(moody_turb(1e5, -1.0), 0.0179898, 5e-8);
  EXPECT_NEAR(moody_turb(1e5, nan), 0.0179898, 5e-8);
  // Very large Reynolds numbers in a smooth pipe stay finite and positive.
  const double f = moody_turb(1e12, 0.0);
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_GT(f, 0.0);
}

TEST_F(FrictionTest, RelativeRoughnessIsCappedAtOneHalfUnlessSwitch716) {
  EXPECT_EQ(moody_turb(1e5, 0.7), moody_turb(1e5, 0.5));
  set_switch(716);
  EXPECT_GT(moody_turb(1e5, 0.7), moody_turb(1e5, 0.5));
}

TEST_F(FrictionTest, NonConvergenceNoteUnderSwitch712) {
  set_supp(145, -1.0);  // a tolerance no iteration meets: all 21 evaluations run
  (void)moody_turb(1e5, 1e-4);
  EXPECT_TRUE(lines_on(nterm).empty());
  set_switch(712);
  (void)moody_turb(1e5, 1e-4);
  ASSERT_EQ(lines_on(nterm).size(), 1u);
  EXPECT_EQ(lines_on(nterm)[0], "  moody didn't converge");
}

TEST_F(FrictionTest, LaminarFactor) {
  double f = 0.0;
  MOODY_LAM(1000.0, f);
  EXPECT_DOUBLE_EQ(f, 0.064);
  MOODY_LAM(0.0, f);
  EXPECT_EQ(f, 1.0);
  MOODY_LAM(-3.0, f);
  EXPECT_EQ(f, 1.0);
}

TEST_F(FrictionTest, Method1InterpolatesExactlyBetweenTheLimits) {
  double re = 4000.0, f = 0.0;
  MOODY4(z, 1, re, 1e-4, f);
  EXPECT_NEAR(f, moody_turb(4000.0, 1e-4), 1e-15);
  re = 2000.0;
  MOODY4(z, 1, re, 1e-4, f);
  EXPECT_NEAR(f, 0.032, 1e-15);
  re = 3000.0;
  MOODY4(z, 1, re, 1e-4, f);
  EXPECT_NEAR(f, 0.5 * (0.032 + moody_turb(4000.0, 1e-4)), 1e-15);
  re = 1999.0;
  MOODY4(z, 0, re, 1e-4, f);  // a method below 1 counts as 1
  EXPECT_DOUBLE_EQ(f, 64.0 / 1999.0);
}

TEST_F(FrictionTest, Methods2To4) {
  double re = 2000.0, f = 0.0;
  MOODY4(z, 2, re, 0.0, f);  // at the laminar limit the turbulent branch applies
  EXPECT_EQ(f, moody_turb(2000.0, 0.0));
  re = 1999.0;
  MOODY4(z, 2, re, 0.0, f);
  EXPECT_DOUBLE_EQ(f, 64.0 / 1999.0);
  re = 1000.0;
  MOODY4(z, 3, re, 0.0, f);
  EXPECT_DOUBLE_EQ(f, std::max(0.064, moody_turb(1000.0, 0.0)));
  re = 3000.0;
  MOODY4(z, 4, re, 0.0, f);
  EXPECT_DOUBLE_EQ(f, std::max(64.0 / 3000.0, moody_turb(4000.0, 0.0)));
  re = 1e5;
  for (int m = 1; m <= 4; ++m) {
    MOODY4(z, m, re, 1e-4, f);
    EXPECT_EQ(f, moody_turb(1e5, 1e-4)) << "method " << m;
  }
}

TEST_F(FrictionTest, EqualLimitsNeitherDivideByZeroNorHang) {
  z.methods.moody_lam_re = 3000.0;
  z.methods.moody_turb_re = 3000.0;
  double re = 3000.0, f = 0.0;
  MOODY4(z, 1, re, 0.0, f);
  EXPECT_EQ(f, moody_turb(3000.0, 0.0));
  re = 2999.0;
  MOODY4(z, 1, re, 0.0, f);
  EXPECT_DOUBLE_EQ(f, 64.0 / 2999.0);
}

TEST_F(FrictionTest, ZeroOrMissingReynoldsNumberThroughMoody) {
  double f = 0.0;
  for (double r : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    double re = r;
    for (int m = 1; m <= 4; ++m) {
      MOODY4(z, m, re, 1e-4, f);
      EXPECT_EQ(f, 1.0);
    }
  }
}

TEST_F(FrictionTest, Supp78ReplacesTheMethodTruncated) {
  // At Re = 1500 in a smooth pipe the methods part: 1 and 2 give the laminar
  // 64 / 1500 = 0.0426667, 3 the larger Colebrook value at 1500, 0.0543796
  // (solved by substitution to 1e-12), 4 the larger of 0.0426667 and the
  // Colebrook value at 4000, 0.0399070, so again 0.0426667. The methods
  // record holds 3, so a supp(78) that were ignored would give 0.0543796.
  // Tolerance 5e-7: the references carry 6 digits; the two answers are 27 %
  // apart.
  constexpr double kLaminar = 64.0 / 1500.0;
  constexpr double kColebrook1500 = 0.0543796;
  z.methods.moody_method = 3;
  struct Row {
    double s78;
    double f;
  } rows[] = {
      {2.9, kLaminar},         // 2, not rounded to 3
      {3.9, kColebrook1500},   // 3, not rounded to 4
      {-2.5, kLaminar},        // -2, a method below 1: method 1, not the record's 3
      {0.5, kLaminar},         // 0: set, so not the record's method, but below 1
      {0.0, kColebrook1500},   // 0 leaves the record's method
  };
  for (const Row& r : rows) {
    set_supp(78, r.s78);
    double re = 1500.0, f = 0.0;
    MOODY(z, re, 0.0, f);
    EXPECT_NEAR(f, r.f, 5e-7) << "supp(78) " << r.s78;
    EXPECT_EQ(re, 1500.0);
  }
  set_supp(78, 2.9);
  double re = 2000.0, f = 0.0;
  MOODY(z, re, 0.0, f);  // method 2: turbulent at the laminar limit
  EXPECT_EQ(f, moody_turb(2000.0, 0.0));
}

TEST_F(FrictionTest, IllegalMethodIsReportedAndReplacedOnce) {
  set_supp(78, 7.0);
  z.methods.moody_method = 2;
  double re = 2000.0, f = 0.0;
  MOODY(z, re, 0.0, f);
  EXPECT_EQ(f, moody_turb(2000.0, 0.0));
  ASSERT_EQ(lines_on(nterm).size(), 1u);
  EXPECT_EQ(lines_on(nterm)[0], "  MOODY: method illegal.");
  // A methods record that is itself illegal falls to method 1 (no loop).
  z.methods.moody_method = 9;
  re = 3000.0;
  MOODY(z, re, 0.0, f);
  EXPECT_NEAR(f, 0.5 * (0.032 + moody_turb(4000.0, 0.0)), 1e-15);
}

TEST_F(FrictionTest, OldMethod) {
  double re = 3000.0, f = 0.0;
  PIPE_OMOODY(re, 0.0, f);
  EXPECT_EQ(re, 4000.0);
  // The old method iterates to 1e-4 only: compare at 2e-4 relative.
  EXPECT_NEAR(f, 0.032 + (moody_turb(4000.0, 0.0) - 0.032) / 2.0, 2e-4 * f);
  re = 2000.0;
  PIPE_OMOODY(re, 0.0, f);
  EXPECT_DOUBLE_EQ(f, 0.032);
  set_switch(175);
  re = 3000.0;
  PIPE_OMOODY(re, 0.0, f);
  EXPECT_EQ(re, 3000.0);
  EXPECT_NEAR(f, moody_turb(3000.0, 0.0), 2e-4 * f);
  re = 0.0;
  PIPE_OMOODY(re, 0.0, f);
  EXPECT_EQ(f, 1.0);
}

TEST_F(FrictionTest, Switch56SelectsTheOldMethodEverywhere) {
  set_switch(56);
  double re = 3000.0, f = 0.0;
  MOODY(z, re, 0.0, f);
  EXPECT_EQ(re, 4000.0);
}

TEST_F(FrictionTest, OldMethodUnderSwitch160Converges) {
  set_switch(160);
  double re = 1e5, f = 0.0;
  PIPE_OMOODY(re, 1e-4, f);
  EXPECT_NEAR(f, 0.0185139, 2e-4 * 0.0185139);
}

}  // namespace
}  // namespace pipe_eng
