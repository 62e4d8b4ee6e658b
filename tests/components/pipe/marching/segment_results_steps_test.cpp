// The rules inside the result step of a segment, worked by hand: whether
// its results are kept, its inventories and Froude numbers, the marks of
// the regime text, the end of the section and the end a map is drawn at.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/segment_results_steps.h"
#include "engines/components/pipe/model/unset.h"

namespace {

using namespace pipe_eng::segment_results;

constexpr double kBbl = 5.6145833;  // ft3 per bbl

// A section node of 1 or less keeps nothing unless switch 792 asks for the
// first section's results.
TEST(SegmentResultsSteps, ResultsKept) {
  const struct {
    int32_t section_no;
    bool sw792, want;
  } cases[] = {
      {2, false, true}, {1, false, false}, {0, false, false},
      {1, true, true},  {pipe_eng::kUnsetInt, false, false}, {5, true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(results_kept(c.section_no, c.sw792), c.want) << c.section_no << " " << c.sw792;
}

// 100 ft of 0.5 ft2 is V = 50 ft3; holdup 0.4 holds 20 ft3 of liquid. Gas
// at 5 lb/ft3 against 0.05 at standard conditions: 50 x 0.6 x 100 = 3000
// scf. A water share 0.25 of the holdup splits 5 and 15 ft3; without one
// (below 0) the stream's fractions 0.3 and 0.7 give 6 and 14 ft3.
TEST(SegmentResultsSteps, Inventory) {
  const struct {
    double hl_water, rho_std;
    double liquid, gas, water, oil;
    bool share;
  } cases[] = {
      {0.25, 0.05, 20.0 / kBbl, 3000.0, 5.0 / kBbl, 15.0 / kBbl, true},
      {0.0, 0.05, 20.0 / kBbl, 3000.0, 0.0, 20.0 / kBbl, true},  // share known, no water
      {-1.0, 0.05, 20.0 / kBbl, 3000.0, 6.0 / kBbl, 14.0 / kBbl, false},
      {pipe_eng::kUnset, 0.05, 20.0 / kBbl, 3000.0, 6.0 / kBbl, 14.0 / kBbl, false},
      {0.25, 0.0, 20.0 / kBbl, 0.0, 5.0 / kBbl, 15.0 / kBbl, true},  // no standard density
  };
  for (const auto& c : cases) {
    const SegmentInventory inv =
        segment_inventory(100.0, 0.5, 0.4, c.hl_water, 5.0, c.rho_std, 0.3, 0.7);
    EXPECT_NEAR(inv.liquid, c.liquid, 1e-12) << c.hl_water;
    EXPECT_NEAR(inv.gas, c.gas, 1e-9) << c.hl_water;
    EXPECT_NEAR(inv.water, c.water, 1e-12) << c.hl_water;
    EXPECT_NEAR(inv.oil, c.oil, 1e-12) << c.hl_water;
    EXPECT_EQ(inv.water_share, c.share) << c.hl_water;
  }
}

// With 32.174 D = 4 the denominator is 2. rho_l 62.4 and rho_g 2.4 lb/ft3
// differ by 60: sqrt(2.4 / 60) = 0.2, so vsg 10 ft/s gives 1; vsl 2 ft/s
// gives sqrt(62.4 / 60) = sqrt(1.04). Equal densities, a gas heavier than
// the liquid, a negative gas density or no diameter leave both unset.
TEST(SegmentResultsSteps, FroudeNumbers) {
  const double d = 4.0 / 32.174;
  const double u = pipe_eng::kUnset;
  const struct {
    double rho_l, rho_g, d;
    double gas, liquid;
  } cases[] = {
      {62.4, 2.4, d, 1.0, std::sqrt(1.04)},
      {62.4, 0.0, d, 0.0, 1.0},  // no gas density: Fr_l = vsl / 2
      {62.4, 62.4, d, u, u},
      {2.4, 62.4, d, u, u},
      {62.4, -1.0, d, u, u},
      {62.4, 2.4, 0.0, u, u},
      {62.4, 2.4, -0.5, u, u},
  };
  for (const auto& c : cases) {
    const FroudeNumbers fr = froude_numbers(10.0, 2.0, c.rho_l, c.rho_g, c.d);
    EXPECT_NEAR(fr.gas, c.gas, 1e-12) << c.rho_l << "/" << c.rho_g << " D " << c.d;
    EXPECT_NEAR(fr.liquid, c.liquid, 1e-12) << c.rho_l << "/" << c.rho_g << " D " << c.d;
  }
}

TEST(SegmentResultsSteps, FlashMarks) {
  const struct {
    int32_t count, code, count2;
    const char* want;
  } cases[] = {
      {0, 0, 0, "    "}, {2, 3, 1, "*PT*"}, {1, 0, 0, "   *"}, {0, 1, 0, " P  "},
      {0, 2, 0, "  T "}, {0, 3, 0, " PT "}, {0, 0, 1, "*   "}, {0, 4, 0, "    "},
      {-1, 0, -1, "    "},
  };
  for (const auto& c : cases) {
    const std::array<char, 4> mk = flash_marks(c.count, c.code, c.count2);
    EXPECT_EQ(std::string(mk.begin(), mk.end()), c.want)
        << c.count << " " << c.code << " " << c.count2;
  }
}

TEST(SegmentResultsSteps, MarchMarks) {
  const struct {
    bool limit;
    int32_t layer;
    const char* want;
  } cases[] = {{false, 0, "  "}, {true, 0, "! "}, {false, 3, " U"}, {true, -1, "!U"}};
  for (const auto& c : cases) {
    const std::array<char, 2> mk = march_marks(c.limit, c.layer);
    EXPECT_EQ(std::string(mk.begin(), mk.end()), c.want) << c.limit << " " << c.layer;
  }
}

TEST(SegmentResultsSteps, LastSegmentOfSection) {
  EXPECT_TRUE(last_segment_of_section(3, 3, false));
  EXPECT_FALSE(last_segment_of_section(2, 3, false));
  EXPECT_TRUE(last_segment_of_section(2, 3, true));
  EXPECT_FALSE(last_segment_of_section(4, 3, false));
}

// A map of node n: from the first segment of a section starting at n
// (downstream of it), else from the last segment of one ending at n
// (upstream of it).
TEST(SegmentResultsSteps, MapEnd) {
  const struct {
    int32_t node, start, end, segment;
    bool last;
    MapEnd want;
  } cases[] = {
      {1, 1, 5, 1, false, MapEnd::downstream},
      {1, 1, 5, 2, false, MapEnd::none},
      {5, 1, 5, 4, true, MapEnd::upstream},
      {5, 1, 5, 4, false, MapEnd::none},
      {1, 1, 1, 1, true, MapEnd::downstream},  // both: the first segment wins
      {1, 3, 1, 4, true, MapEnd::upstream},
      {7, 1, 5, 1, true, MapEnd::none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(map_end(c.node, c.start, c.end, c.segment, c.last), c.want)
        << "node " << c.node << " section " << c.start << "-" << c.end << " segment "
        << c.segment;
}

}  // namespace
