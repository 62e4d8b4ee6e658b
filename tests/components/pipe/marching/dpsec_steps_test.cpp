// The rules inside the joint pressure change, each worked by hand from its
// written rule: when the joint applies, the no-slip Reynolds number and the
// turbulence test, the choice of formula, the loss coefficients, the
// settling of the two iterations and when the change is reported.
#include <gtest/gtest.h>

#include "engines/components/pipe/marching/dpsec_steps.h"

namespace {

using namespace pipe_eng::dpsec;

constexpr double kUnset = -1.0e31;

// An option, a set upstream area, a section area above 0 that differs from
// it, and no switch turning the change off.
TEST(DpsecSteps, JointApplies) {
  const struct {
    int32_t option;
    double a1, a2;
    bool off, want;
  } rows[] = {
      {1, 0.05, 0.2, false, true},   {2, 0.3, 0.2, false, true},
      {0, 0.05, 0.2, false, false},  {1, kUnset, 0.2, false, false},
      {1, -0.01, 0.2, false, false}, {1, 0.2, 0.2, false, false},
      {1, 0.05, 0.2, true, false},   {1, 0.05, 0.0, false, false},
      {1, 0.05, -0.1, false, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(joint_applies(r.option, r.a1, r.a2, r.off), r.want)
        << r.option << " " << r.a1 << " " << r.a2 << " " << r.off;
}

// 20 lb/s through 0.2 ft2 at 50 lb/ft3 is 2 ft/s; with D = 0.5 ft and 1 cP,
// Re = 1488 x 50 x 2 x 0.5 / 1 = 74400. No density or viscosity: 0.
TEST(DpsecSteps, NoslipReynoldsAndTurbulence) {
  const struct {
    double rho, mu, want;
  } rows[] = {{50.0, 1.0, 74400.0}, {50.0, 2.0, 37200.0}, {0.0, 1.0, 0.0}, {50.0, 0.0, 0.0}};
  for (const auto& r : rows)
    EXPECT_NEAR(noslip_reynolds(20.0, 0.2, 0.5, r.rho, r.mu), r.want, 1e-9) << r.rho << r.mu;
  EXPECT_FALSE(turbulent(999.0));
  EXPECT_FALSE(turbulent(1000.0));
  EXPECT_TRUE(turbulent(1000.001));
}

TEST(DpsecSteps, FormulaOfTheJoint) {
  const struct {
    double ratei, a1, a2;
    Joint want;
    std::string_view word;
  } rows[] = {
      {1.0, 0.05, 0.2, Joint::forward_expansion, "EXPANSION"},
      {1.0, 0.2, 0.05, Joint::forward_contraction, "CONTRACTION"},
      {-1.0, 0.2, 0.05, Joint::backward_expansion, "EXPANSION"},
      {-1.0, 0.05, 0.2, Joint::backward_contraction, "CONTRACTION"},
      {0.0, 0.05, 0.2, Joint::none, ""},
  };
  for (const auto& r : rows) {
    const Joint j = joint_kind(r.ratei, r.a1, r.a2);
    EXPECT_EQ(j, r.want) << r.ratei << " " << r.a1 << " " << r.a2;
    EXPECT_EQ(joint_word(j), r.word);
  }
}

// (1 - 0.05/0.2)^2 = 0.5625; 0.5357142 - 0.541428 x 0.25 = 0.4003572; at 50
// lb/ft3 and 8 ft/s the expansion takes 0.5625 x 50 x 64 / 9266.112 =
// 0.19426 psi.
TEST(DpsecSteps, LossCoefficientsAndChange) {
  const struct {
    double small, large, expansion, contraction;
  } rows[] = {{0.05, 0.2, 0.5625, 0.4003572},
              {0.1, 0.2, 0.25, 0.2650002},
              {0.2, 0.2, 0.0, -0.0057138}};
  for (const auto& r : rows) {
    EXPECT_NEAR(expansion_coefficient(r.small, r.large), r.expansion, 1e-12) << r.small;
    EXPECT_NEAR(contraction_coefficient(r.small, r.large), r.contraction, 1e-12) << r.small;
  }
  EXPECT_NEAR(joint_change(0.5625, 50.0, 8.0), 0.194256, 1e-6);
  EXPECT_DOUBLE_EQ(joint_change(0.0, 50.0, 8.0), 0.0);
}

// The contraction settles when the density moved by at most 0.001 of the
// new density; the expansion from the second pass, when the change moved by
// less than 1e-4 of itself.
TEST(DpsecSteps, IterationsSettle) {
  const struct {
    double rho, rho_new;
    bool want;
  } density[] = {{10.0, 10.0, true},
                 {10.0, 10.009, true},
                 {10.0, 10.011, false},
                 {10.0, 9.991, true},
                 {10.0, 9.989, false}};
  for (const auto& r : density)
    EXPECT_EQ(density_settled(r.rho, r.rho_new), r.want) << r.rho_new;

  const struct {
    int pass;
    double dp, dp_prev;
    bool want;
  } change[] = {{1, 1.0, 1.0, false},     {2, 1.0, 1.0, true},     {2, 1.0, 0.99991, true},
                {2, 1.0, 0.9998, false},  {3, 1.0, 1.00009, true}, {2, 1.0, 1.0002, false}};
  for (const auto& r : change)
    EXPECT_EQ(change_settled(r.pass, r.dp, r.dp_prev), r.want) << r.pass << " " << r.dp_prev;
  EXPECT_EQ(kContractionPasses, 51);
  EXPECT_EQ(kExpansionPasses, 50);
}

// Reported when |change| exceeds the threshold, never in a quiet run.
TEST(DpsecSteps, ReportDue) {
  const struct {
    double change, threshold;
    bool quiet, want;
  } rows[] = {{0.2, 0.1, false, true},  {0.1, 0.1, false, false}, {-0.2, 0.1, false, true},
              {0.2, 0.1, true, false},  {0.0, 0.0, false, false}, {0.001, 0.0, false, true}};
  for (const auto& r : rows)
    EXPECT_EQ(report_due(r.change, r.threshold, r.quiet), r.want)
        << r.change << " " << r.threshold << r.quiet;
}

}  // namespace
