// The rules inside the flow step, worked by hand: the route of a multiphase
// segment, the emulsion test and treatment, the blending weights and sides,
// the gradient bands and the elevation weight.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "engines/components/pipe/correlations/flow_steps.h"
#include "engines/components/pipe/model/unset.h"

namespace {

using namespace pipe_eng::flow_step;
using namespace std::string_view_literals;

// Defaults of the methods record: band factor 0.5, xlfmin 1e-5, xlfmax 0.99;
// friction band [0.1 ref, 1e31 ref], elevation band [0 ref, 1e31 ref].
constexpr double kF = 0.5, kXlfmin = 1e-5, kXlfmax = 0.99;
constexpr GradientLimits kDefaultLimits{1e31, 0.1, 1e31, 0.0};

// "TULSA" always goes to the library; under "ZWK", "XIAO" and "ZHANG" do
// too, "ANSARI" from 15 degrees on, and below 15 degrees it runs as "NOSLIP";
// any other source is none. Fields are blank padded (or end at a NUL).
TEST(FlowStepRules, RouteBySourceAndLossCode) {
  struct Case {
    std::string_view source, loss;
    double angle;
    FlowRoute want;
  };
  const std::array cases{
      Case{"TULSA   ", "BEGGS   ", 0.0, FlowRoute::tulsa},
      Case{"TULSA   ", "ANSARI  ", 0.0, FlowRoute::tulsa},
      Case{"ZWK     ", "BEGGS   ", 0.0, FlowRoute::builtin},
      Case{"ZWK     ", "ANSARI  ", 14.999, FlowRoute::builtin_noslip},
      Case{"ZWK     ", "ANSARI  ", 15.0, FlowRoute::tulsa},
      Case{"ZWK     ", "ANSARI  ", 15.001, FlowRoute::tulsa},
      Case{"ZWK     ", "ANSARI  ", -90.0, FlowRoute::builtin_noslip},
      Case{"ZWK     ", "XIAO    ", 0.0, FlowRoute::tulsa},
      Case{"ZWK     ", "ZHANG   ", 0.0, FlowRoute::tulsa},
      Case{"ZWK     ", "ANSARIX ", 0.0, FlowRoute::builtin},
      Case{"ZWK\0\0\0\0\0"sv, "XIAO\0\0\0\0"sv, 0.0, FlowRoute::tulsa},
      Case{"zwk     ", "BEGGS   ", 0.0, FlowRoute::unknown_source},
      Case{"        ", "BEGGS   ", 0.0, FlowRoute::unknown_source},
      Case{"ZWKX    ", "BEGGS   ", 0.0, FlowRoute::unknown_source},
  };
  for (const Case& c : cases)
    EXPECT_EQ(flow_route(c.source, c.loss, c.angle), c.want)
        << c.source << "/" << c.loss << " at " << c.angle;
}

// An emulsion when 0.99 mu_l lies strictly above the larger of mu_o and
// mu_w: 0.99 x 1 cP against 0.99 cP is not, against 0.9899 cP is.
TEST(FlowStepRules, EmulsionTest) {
  struct Case {
    double mu_l, mu_o, mu_w;
    bool want;
  };
  const std::array cases{
      Case{1.0, 0.99, 0.5, false},   // at the limit
      Case{1.0, 0.9899, 0.5, true},  // just below it
      Case{1.0, 0.5, 0.9899, true},  // the water viscosity decides as well
      Case{2.0, 0.5, 1.98, false},   // 0.99 x 2 = 1.98
      Case{2.0, 1.5, 3.0, false},    // liquid below one phase
      Case{10.0, 1.0, 0.5, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(emulsion_shown(c.mu_l, c.mu_o, c.mu_w), c.want)
        << c.mu_l << " against " << c.mu_o << ", " << c.mu_w;
}

TEST(FlowStepRules, EmulsionOptionWord) {
  struct Case {
    std::string_view word;
    EmulsionTreatment want;
  };
  const std::array cases{
      Case{"EMULSION    ", EmulsionTreatment::emulsion},
      Case{"3PHASE      ", EmulsionTreatment::three_phase},
      Case{"HYBRID      ", EmulsionTreatment::hybrid},
      Case{"HYBRID", EmulsionTreatment::hybrid},
      Case{"hybrid      ", EmulsionTreatment::illegal},
      Case{"3PHASES     ", EmulsionTreatment::illegal},
      Case{"            ", EmulsionTreatment::illegal},
  };
  for (const Case& c : cases) EXPECT_EQ(emulsion_treatment(c.word), c.want) << c.word;
}

// Blending applies strictly outside [xlfmin, xlfmax]; at either limit the
// multiphase result stands.
TEST(FlowStepRules, BlendSide) {
  struct Case {
    double frnl;
    BlendSide want;
  };
  const std::array cases{
      Case{5e-6, BlendSide::toward_gas},   Case{9.99e-6, BlendSide::toward_gas},
      Case{1e-5, BlendSide::none},         Case{0.5, BlendSide::none},
      Case{0.99, BlendSide::none},         Case{0.9901, BlendSide::toward_liquid},
      Case{0.995, BlendSide::toward_liquid},
  };
  for (const Case& c : cases) EXPECT_EQ(blend_side(c.frnl, kXlfmin, kXlfmax), c.want) << c.frnl;
}

// Gas side: g = 0.5 x 1e-5 = 5e-6, the weight of the multiphase value runs
// from 0 at g to 1 at xlfmin. Liquid side: m = 1 - 0.01 x 0.5 - 0.99 =
// 0.005, the weight of the single-phase value runs from 0 at 0.99 to 1 at
// 0.995; 0.992 is two fifths of the way.
TEST(FlowStepRules, BlendWeights) {
  struct Case {
    double frnl, want;
  };
  const std::array gas{Case{5e-6, 0.0}, Case{7.5e-6, 0.5}, Case{1e-5, 1.0}, Case{6e-6, 0.2}};
  for (const Case& c : gas)
    EXPECT_NEAR(gas_blend_weight(c.frnl, kF, kXlfmin), c.want, 1e-9) << c.frnl;
  const std::array liquid{Case{0.99, 0.0}, Case{0.992, 0.4}, Case{0.995, 1.0},
                          Case{0.9925, 0.5}};
  for (const Case& c : liquid)
    EXPECT_NEAR(liquid_blend_weight(c.frnl, kF, kXlfmax), c.want, 1e-9) << c.frnl;
}

// Gas side ref + w (value - ref); liquid side value + w (ref - value):
// 0.1 + 0.25 x 0.2 = 0.15 and 0.3 + 0.4 x (0.1 - 0.3) = 0.22 psi/ft.
TEST(FlowStepRules, BlendedGradients) {
  struct Case {
    double value, ref, w, from_ref, toward_ref;
  };
  const std::array cases{
      Case{0.3, 0.1, 0.0, 0.1, 0.3},
      Case{0.3, 0.1, 1.0, 0.3, 0.1},
      Case{0.3, 0.1, 0.25, 0.15, 0.25},
      Case{0.3, 0.1, 0.4, 0.18, 0.22},
      Case{-0.02, 0.04, 0.5, 0.01, 0.01},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(blended_from_reference(c.value, c.ref, c.w), c.from_ref, 1e-12) << c.w;
    EXPECT_NEAR(blended_toward_reference(c.value, c.ref, c.w), c.toward_ref, 1e-12) << c.w;
  }
}

// The friction reference from the segment's own result is never negative.
TEST(FlowStepRules, OwnFrictionReference) {
  const std::array<std::array<double, 2>, 4> cases{
      {{-0.001, 0.0}, {0.0, 0.0}, {0.02, 0.02}, {-5.0, 0.0}}};
  for (const auto& c : cases) EXPECT_EQ(own_friction_reference(c[0]), c[1]) << c[0];
}

// (hl rho_l + (1 - hl) rho_g) sin(theta) / 144: hl 0.5 of 50 and 10 lb/ft3
// upward is 30 / 144 psi/ft; at 30 degrees hl 0.25 of 60 and 4 lb/ft3 gives
// 18 x 0.5 / 144 = 0.0625 psi/ft.
TEST(FlowStepRules, SlipElevationGradient) {
  struct Case {
    double hl, rho_l, rho_g, sin_t, want;
  };
  const std::array cases{
      Case{0.5, 50.0, 10.0, 1.0, 30.0 / 144.0},
      Case{0.25, 60.0, 4.0, 0.5, 0.0625},
      Case{1.0, 62.4, 0.1, -1.0, -62.4 / 144.0},
      Case{0.0, 62.4, 7.2, 1.0, 0.05},
      Case{0.7, 50.0, 10.0, 0.0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(slip_elevation_gradient(c.hl, c.rho_l, c.rho_g, c.sin_t), c.want, 1e-12)
        << "hl " << c.hl << " sin " << c.sin_t;
}

// The friction band [lower ref_f, upper ref_f]: with the defaults one tenth
// of the reference is the floor; a zero reference (from a negative result
// of the segment itself) makes a negative friction part 0.
TEST(FlowStepRules, FrictionBand) {
  struct Case {
    double dpfg, ref_f;
    GradientLimits lim;
    double want;
  };
  const GradientLimits upper2{2.0, 0.1, 1e31, 0.0};
  const std::array cases{
      Case{0.001, 0.02, kDefaultLimits, 0.002},   // below the floor
      Case{0.002, 0.02, kDefaultLimits, 0.002},   // at the floor
      Case{0.0021, 0.02, kDefaultLimits, 0.0021}, // just above it
      Case{0.05, 0.02, kDefaultLimits, 0.05},     // no upper bound by default
      Case{0.05, 0.02, upper2, 0.04},             // twice the reference at most
      Case{0.04, 0.02, upper2, 0.04},
      Case{-0.001, 0.0, kDefaultLimits, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(limited_friction(c.dpfg, c.ref_f, c.lim), c.want, 1e-15)
        << c.dpfg << " against " << c.ref_f;
}

// The elevation band keeps the part on the side of 0 where its reference
// lies; a zero reference leaves it as it is.
TEST(FlowStepRules, ElevationBand) {
  struct Case {
    double dpeg, ref_e;
    GradientLimits lim;
    double want;
  };
  const GradientLimits upper2{1e31, 0.1, 2.0, 0.5};
  const std::array cases{
      Case{-0.1, 0.3, kDefaultLimits, 0.0},   // negative under a positive reference
      Case{0.0, 0.3, kDefaultLimits, 0.0},
      Case{0.2, 0.3, kDefaultLimits, 0.2},
      Case{0.1, -0.3, kDefaultLimits, 0.0},   // positive under a negative reference
      Case{-0.2, -0.3, kDefaultLimits, -0.2},
      Case{0.1, 0.3, upper2, 0.15},           // half the reference at least
      Case{0.7, 0.3, upper2, 0.6},            // twice the reference at most
      Case{-0.1, -0.3, upper2, -0.15},
      Case{-1.0, -0.3, upper2, -0.6},
      Case{-5.0, 0.0, upper2, -5.0},          // no reference, no band
  };
  for (const Case& c : cases)
    EXPECT_NEAR(limited_elevation(c.dpeg, c.ref_e, c.lim), c.want, 1e-15)
        << c.dpeg << " against " << c.ref_e;
}

// The clamped part's difference moves into the other part so that the
// total stays: a friction part of -0.001 with an elevation part of 0.3 and
// no acceleration becomes 0 and 0.299.
TEST(FlowStepRules, KeptTotal) {
  EXPECT_NEAR(kept_total_rest(0.299, 0.0, 0.0), 0.299, 1e-15);
  EXPECT_NEAR(kept_total_rest(1.0, 0.4, 0.1), 0.5, 1e-15);
  EXPECT_NEAR(kept_total_rest(0.2, 0.3, 0.0), -0.1, 1e-15);
}

// Weight 0 gives the reference, 1 the result; an unset weight applies not.
TEST(FlowStepRules, ElevationWeight) {
  EXPECT_FALSE(elevation_weight_set(pipe_eng::kUnset));
  EXPECT_TRUE(elevation_weight_set(0.0));
  EXPECT_TRUE(elevation_weight_set(1.0));
  struct Case {
    double dpeg, ref_e, w, want;
  };
  const std::array cases{
      Case{0.4, 0.2, 0.0, 0.2},
      Case{0.4, 0.2, 1.0, 0.4},
      Case{0.4, 0.2, 0.25, 0.25},
      Case{-0.1, 0.3, 0.5, 0.1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(weighted_elevation(c.dpeg, c.ref_e, c.w), c.want, 1e-15) << "w " << c.w;
}

}  // namespace
