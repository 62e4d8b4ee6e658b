// The rules of the layer iteration and its entry, one table of hand-worked
// cases each: the outside model of a burial mode and a model year, what a
// pass moved, when a pass settles, and how the pipe sits in its
// surroundings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "engines/components/pipe/heat/ucalc_steps.h"

namespace pipe_eng {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(UcalcSteps, OutsideModelOfModeAndYear) {
  struct Case {
    std::string_view mode, year;
    OutsideModel model;
  };
  constexpr std::array<Case, 13> cases{{
      {"EXPOSED", "1999    ", OutsideModel::Exposed},  // any year
      {"exposed ", "2009    ", OutsideModel::Exposed},  // trimmed, letters folded
      {"RAMEY   ", "        ", OutsideModel::Ramey},
      {"BURIED", "2009    ", OutsideModel::Buried2009},
      {"PARTIAL", "2009    ", OutsideModel::Partial2009},
      {"BURIED", "2000    ", OutsideModel::BuriedKreith},
      {"BURIED", "1983    ", OutsideModel::BuriedKreith},  // the same steps as 2000
      {"PARTIAL", "1983    ", OutsideModel::Partial1983},
      {"PARTIAL", "2000    ", OutsideModel::LogicTrap},  // the 2000 blend is UCALC_W's
      {"BURIED", "1999    ", OutsideModel::LogicTrap},
      {"BURIED", "        ", OutsideModel::LogicTrap},
      {"SUNK", "2009    ", OutsideModel::LogicTrap},
      {"", "2009    ", OutsideModel::LogicTrap},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(ucalc_outside_model(c.mode, c.year), c.model) << "'" << c.mode << "' '" << c.year << "'";
}

// Changes on the absolute scale: 100 -> 105 F moves 5 / 564.67 = 0.0088547,
// 200 -> 201 F 1 / 660.67 = 0.0015136, 1 -> 0 F 1 / 459.67 = 0.0021755.
// U 10 against the starting -1e31: |10 + 1e31| / ((10 + 1e31) / 2) = 2;
// 11 against 10: 1 / 10.5 = 0.095238.
TEST(UcalcSteps, WhatAPassMoved) {
  struct Case {
    const char* what;
    int layer;  // the layer that moves (-1: none)
    double before, now, deposit_before, deposit_now, u_now, u_prev;
    bool finite;
    double error_t, error_u;
  };
  const std::array<Case, 9> cases{{
      {"nothing moved", -1, 100.0, 100.0, 100.0, 100.0, 10.0, 10.0, true, 0.0, 0.0},
      {"a coat warms", 5, 100.0, 105.0, 200.0, 201.0, 11.0, 10.0, true, 0.0088547, 0.095238},
      {"the interface moves most", 0, 100.0, 100.5, 200.0, 201.0, 10.0, 10.0, true, 0.0015136, 0.0},
      {"near 0 F", 26, 1.0, 0.0, 100.0, 100.0, 10.0, 10.0, true, 0.0021755, 0.0},
      {"the first pass", -1, 100.0, 100.0, 100.0, 100.0, 10.0, -1.0e31, true, 0.0, 2.0},
      {"a layer not a number", 26, 100.0, kNaN, 100.0, 100.0, 10.0, 10.0, false, kNaN, 0.0},
      {"the interface not a number", -1, 100.0, 100.0, 100.0, kNaN, 10.0, 10.0, false, kNaN, 0.0},
      {"U infinite", -1, 100.0, 100.0, 100.0, 100.0, kInf, 10.0, false, kNaN, kNaN},
      {"a layer infinite", 3, 100.0, kInf, 100.0, 100.0, 10.0, 10.0, false, kNaN, 0.0},
  }};
  for (const Case& c : cases) {
    std::array<double, 27> before;
    std::array<double, 27> now;
    before.fill(100.0);
    now.fill(100.0);
    if (c.layer >= 0) {
      before[c.layer] = c.before;
      now[c.layer] = c.now;
    }
    const LayerPassError e =
        layer_pass_error(before, now, c.deposit_before, c.deposit_now, c.u_now, c.u_prev);
    EXPECT_EQ(e.finite, c.finite) << c.what;
    if (std::isnan(c.error_t)) {
      EXPECT_TRUE(std::isnan(e.error_t)) << c.what;
    } else {
      EXPECT_NEAR(e.error_t, c.error_t, 1e-7) << c.what;
    }
    if (std::isnan(c.error_u)) {
      EXPECT_FALSE(std::isfinite(e.error_u)) << c.what;
    } else {
      EXPECT_NEAR(e.error_u, c.error_u, 1e-6) << c.what;
    }
  }
}

// Tolerances 0.05 (temperatures) and 1e-5 (U), both inclusive.
TEST(UcalcSteps, WhenAPassSettles) {
  struct Case {
    double error_t, error_u;
    bool finite, settled;
  };
  const std::array<Case, 8> cases{{
      {0.0, 0.0, true, true},
      {0.05, 1e-5, true, true},      // at both tolerances
      {0.0500001, 0.0, true, false}, // temperatures just above
      {0.0, 1.1e-5, true, false},    // U just above
      {0.0, 2.0, true, false},       // the first pass never settles
      {0.0, 0.0, false, false},      // a pass that is not finite
      {kNaN, 0.0, true, false},
      {0.0, kNaN, true, false},
  }};
  for (const Case& c : cases) {
    LayerPassError e;
    e.error_t = c.error_t;
    e.error_u = c.error_u;
    e.finite = c.finite;
    EXPECT_EQ(layer_pass_settled(e, 0.05, 1e-5), c.settled)
        << c.error_t << " " << c.error_u << " " << c.finite;
  }
}

// Coated radius 0.5 ft. Exposed while D + r_c <= 0.001 ft (D = -0.4995 ft
// is still clear of the ground, -0.498 ft cuts it), buried while r_c - D <=
// 0.001 ft (D = 0.4995 ft covers the coating, 0.498 ft leaves its top out).
TEST(UcalcSteps, HowThePipeSits) {
  struct Case {
    const char* what;
    bool tubing_transient, riser, film;
    double depth;
    BurialMode mode;
  };
  constexpr std::array<Case, 12> cases{{
      {"tubing with the transient model", true, true, false, 2.0, BurialMode::Ramey},
      {"lifted clear", false, false, true, -0.5, BurialMode::Exposed},
      {"touching the surface from above", false, false, true, -0.4995, BurialMode::Exposed},
      {"just cut by the surface", false, false, true, -0.498, BurialMode::Partial},
      {"half buried", false, false, true, 0.0, BurialMode::Partial},
      {"top just out", false, false, true, 0.498, BurialMode::Partial},
      {"top at the surface", false, false, true, 0.4995, BurialMode::Buried},
      {"deep", false, false, true, 2.0, BurialMode::Buried},
      {"riser", false, true, true, 2.0, BurialMode::Exposed},
      {"no ambient film", false, false, false, 2.0, BurialMode::Exposed},
      {"unset depth", false, false, true, -1.0e31, BurialMode::Exposed},
      {"infinitely deep", false, false, true, 1.0e31 / 12.0, BurialMode::Buried},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(ucalc_burial_mode(c.tubing_transient, c.riser, c.film, c.depth, 0.5), c.mode) << c.what;
}

}  // namespace
}  // namespace pipe_eng
