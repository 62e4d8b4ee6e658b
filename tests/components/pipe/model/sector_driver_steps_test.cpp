// The rules of the sector driver, case by case: the checks of its optional
// arguments, the mode an outlet pressure asks for, the march bounds, a
// section's inclination and the pressure the outlet is flashed at.
#include "engines/components/pipe/model/sector_driver_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using pipe_eng::ProfileArguments;
using pipe_eng::ProfileFault;
using pipe_eng::SectorMode;

// NaN compares false with every number, so a rule that rejects only values below a limit would let
// it pass; the tables below use it to pin which side it falls on.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SectorDriverRules, SpecifiedRateMustBeAFiniteNumberAboveMinus1e30) {
  struct Case {
    double rate;
    bool usable;
  };
  // The limit itself is excluded: nextafter(-1.0e30, 0.0) is the first double above -1e30 and is
  // usable, while -1e30 is not. Positive infinity lies above the limit too, so that comparison
  // alone would accept it; its row needs a finiteness check as well.
  const std::array<Case, 9> cases{{
      {3000.0, true},
      {0.0, true},
      {-5.0, true},  // a negative rate is a direction, not an unset rate
      {std::nextafter(-1.0e30, 0.0), true},
      {-1.0e30, false},  // at the limit
      {-1.0e31, false},  // unset
      {kNaN, false},
      {kInf, false},
      {-kInf, false},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::has_specified_rate(c.rate), c.usable) << "rate " << c.rate;
}

// The six prescribed-profile arguments present by the bits of mask:
// rate, march mode, rate out, march mode out, profile, march output.
pipe_eng::SectorOptional profile_args(unsigned mask) {
  // These are static because the options keep only addresses, which must stay valid after the
  // return. Every call hands out the same objects, so two results share their storage.
  static const double rate = 100.0;
  // The mode is eight characters filled with blanks and has no terminating null, so it must not be
  // read as a C string.
  static const char mode[8] = {'P', 'Q', 'T', ' ', ' ', ' ', ' ', ' '};
  static double rate_out = 0.0;
  static char mode_out[8];
  static const pipe_array_desc profile{};
  static pipe_array_desc output{};
  pipe_eng::SectorOptional opt;
  // Each bit sets one pointer and a clear bit leaves the default, which counts as absent. Mask 5,
  // for example, is 1 + 4 and gives the rate and the rate out.
  if (mask & 1u) opt.rate = &rate;
  if (mask & 2u) opt.march_mode = mode;
  if (mask & 4u) opt.rate_out = &rate_out;
  if (mask & 8u) opt.march_mode_out = mode_out;
  // The descriptor is empty, yet mask 63 must still count as all six: an argument is present by
  // its pointer, not by what the descriptor holds.
  if (mask & 16u) opt.profile = &profile;
  if (mask & 32u) opt.march_output = &output;
  return opt;
}

TEST(SectorDriverRules, ProfileArgumentsAllOrNothing) {
  // Every combination: none given, all six, anything between is partial.
  for (unsigned mask = 0; mask < 64; ++mask) {
    const ProfileArguments expected = mask == 0    ? ProfileArguments::none
                                      : mask == 63 ? ProfileArguments::all
                                                   : ProfileArguments::partial;
    EXPECT_EQ(pipe_eng::profile_arguments(profile_args(mask)), expected) << "mask " << mask;
  }
}

TEST(SectorDriverRules, AnyOfTheFourIterationArgumentsCounts) {
  // The options below hold the addresses of these locals, so they have to live until the loop has
  // run.
  const double p = 500.0, tol = 1e-4, step = 1e-7;
  const int32_t iters = 10;
  struct Case {
    const char* what;
    pipe_eng::SectorOptional opt;
    bool given;
  };
  // Here none means no iteration argument; all six profile arguments are set, which shows that the
  // two groups are judged apart.
  pipe_eng::SectorOptional none = profile_args(63);
  // Each of these gets a single argument, so a check that overlooked one of the four fails in
  // exactly that row.
  pipe_eng::SectorOptional outlet, tolerance, minimum, maximum;
  outlet.outlet_pressure = &p;
  tolerance.tolerance = &tol;
  minimum.minimum_step = &step;
  maximum.maximum_iterations = &iters;
  const std::array<Case, 6> cases{{
      {"none", pipe_eng::SectorOptional{}, false},
      {"only the profile arguments", none, false},
      {"outlet pressure", outlet, true},
      {"tolerance", tolerance, true},
      {"minimum step", minimum, true},
      {"maximum iterations", maximum, true},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::has_iteration_arguments(c.opt), c.given) << c.what;
}

TEST(SectorDriverRules, ProfileArgumentFaultsInTheirOrder) {
  struct Case {
    const char* what;
    bool iteration_args;
    double stream_rate, rate;
    // Allocation and point count are separate inputs because they lead to different faults:
    // unallocated gives profile_not_associated, allocated with 0 points gives profile_empty.
    bool pqt, allocated;
    int64_t points;
    ProfileFault fault;
  };
  // Rows with several things wrong fix the order of the checks: iteration arguments, then the
  // rate, then the profile. The third row also has a rate of 999 against 1000 and no profile, yet
  // reports the iteration arguments. The rate test is tight: 999.999 against 1000, one part in a
  // million, already differs.
  const std::array<Case, 12> cases{{
      {"PQT at the stream's rate", false, 1000.0, 1000.0, true, false, 0, ProfileFault::none},
      {"negative rate: its magnitude is the stream's", false, 1000.0, -1000.0, true, false, 0,
       ProfileFault::none},
      {"with an iteration argument, before all else", true, 1000.0, 999.0, false, false, 0,
       ProfileFault::with_iteration_arguments},
      {"rate a little off", false, 1000.0, 999.999, true, true, 5, ProfileFault::rate_differs},
      {"rate off comes before the profile", false, 1000.0, 999.0, false, false, 0,
       ProfileFault::rate_differs},
      {"rate not a number", false, 1000.0, kNaN, true, true, 5, ProfileFault::rate_differs},
      {"other mode without a profile", false, 1000.0, 1000.0, false, false, 0,
       ProfileFault::profile_not_associated},
      {"other mode with a profile of no points", false, 1000.0, 1000.0, false, true, 0,
       ProfileFault::profile_empty},
      {"other mode with one point", false, 1000.0, 1000.0, false, true, 1, ProfileFault::none},
      {"PQT needs no profile", false, 1000.0, 1000.0, true, false, 0, ProfileFault::none},
      {"PQT with an empty profile", false, 1000.0, 1000.0, true, true, 0, ProfileFault::none},
      {"negative rate, other mode, no profile", false, 1000.0, -1000.0, false, false, 0,
       ProfileFault::profile_not_associated},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::profile_argument_fault(c.iteration_args, c.stream_rate, c.rate, c.pqt,
                                               c.allocated, c.points),
              c.fault)
        << c.what;
}

TEST(SectorDriverRules, ProfileFaultTextsAreTheOnesCallersMatch) {
  struct Case {
    ProfileFault fault;
    std::string text;
  };
  const std::array<Case, 5> cases{{
      {ProfileFault::none, ""},
      {ProfileFault::with_iteration_arguments,
       "Pipe_sector_a: marching arguments may not be combined with outpres!"},
      {ProfileFault::rate_differs, "do_pipe_sector: stream rate <> aratei..."},
      {ProfileFault::profile_not_associated, "Pipe_sector_a: PAMM is not associated!"},
      {ProfileFault::profile_empty, "Pipe_sector_a: PAMM is zero size!"},
  }};
  // The whole text is compared, so a changed space, capital or punctuation mark fails the row.
  for (const Case& c : cases) EXPECT_EQ(pipe_eng::profile_fault_text(c.fault), c.text);
}

TEST(SectorDriverRules, SignedRateTakesTheSignOfItsFirstArgument) {
  struct Case {
    double sign_of, rate, signed_rate;
  };
  // The size comes from the second argument and its own sign is dropped: -1 with -3 gives -3,
  // where multiplying the signs would give 3. The -0.0 row rules out std::copysign, which would
  // return -100 there.
  const std::array<Case, 6> cases{{
      {-5.0, 100.0, -100.0},
      {5.0, -100.0, 100.0},
      {-1.0, -3.0, -3.0},
      {0.0, -100.0, 100.0},   // 0 is not negative
      {-0.0, 100.0, 100.0},   // nor is -0
      {1.0, 0.0, 0.0},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::signed_rate(c.sign_of, c.rate), c.signed_rate)
        << c.sign_of << " " << c.rate;
}

TEST(SectorDriverRules, DirectionAndMode) {
  EXPECT_TRUE(pipe_eng::valid_direction(1));
  EXPECT_TRUE(pipe_eng::valid_direction(-1));
  for (int32_t d : {0, 2, -2, -17777}) EXPECT_FALSE(pipe_eng::valid_direction(d)) << d;

  struct Case {
    double p_out;
    int32_t enthalpy_option;
    SectorMode mode;
  };
  // The pressure is judged first, and only one above 0 makes the option matter: 0 with option 1
  // still marches forward. NaN is not above 0, so it goes forward as well. With 1000, option 0
  // gives backwards and options 1 and 2 give iterative.
  const std::array<Case, 8> cases{{
      {-1.0, 0, SectorMode::forward},  // absent outlet pressure
      {0.0, 0, SectorMode::forward},
      {0.0, 1, SectorMode::forward},
      {kNaN, 0, SectorMode::forward},
      {1e-9, 0, SectorMode::backwards},
      {1000.0, 0, SectorMode::backwards},
      {1000.0, 1, SectorMode::iterative},
      {1000.0, 2, SectorMode::iterative},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::sector_mode(c.p_out, c.enthalpy_option), c.mode)
        << c.p_out << " option " << c.enthalpy_option;
}

TEST(SectorDriverRules, MarchBoundsByDirection) {
  struct Case {
    // last_start is the last node a section starts from, not the last node reached, since each
    // section also needs the node one step further on.
    int32_t direction, nodes, first, last_start;
  };
  // Five nodes make four sections. Forward they start at 1, 2, 3 and 4, backwards at 5, 4, 3 and
  // 2; a further start would need node 6 or node 0.
  const std::array<Case, 4> cases{{
      {1, 2, 1, 1},   // two nodes: one section from node 1
      {-1, 2, 2, 2},  // and from node 2 backwards
      {1, 5, 1, 4},
      {-1, 5, 5, 2},
  }};
  for (const Case& c : cases) {
    const pipe_eng::MarchBounds b = pipe_eng::march_bounds(c.direction, c.nodes);
    EXPECT_EQ(b.first_node, c.first) << c.direction << " over " << c.nodes;
    EXPECT_EQ(b.last_start, c.last_start) << c.direction << " over " << c.nodes;
  }
}

TEST(SectorDriverRules, InclinationFromRiseOverLength) {
  // The angle goes through the 15-digit pi 3.14159265358979, so degrees
  // carry a relative error of about 1e-15 against 30 and 90.
  const double pi = std::acos(-1.0);
  struct Case {
    const char* what;
    double rise, L, sine, arad, deg;
  };
  // The sine is rise over length, held to the range -1 to 1: 150 / 100 = 1.5 becomes 1, because
  // the arcsine of 1.5 is NaN. Lengths of 0 or less give zeros whatever the rise, which also
  // avoids dividing by 0.
  const std::array<Case, 8> cases{{
      {"no length: all 0", 5.0, 0.0, 0.0, 0.0, 0.0},
      {"negative length: all 0", 5.0, -1.0, 0.0, 0.0, 0.0},
      {"horizontal", 0.0, 100.0, 0.0, 0.0, 0.0},
      {"rising half the length: 30 degrees", 50.0, 100.0, 0.5, pi / 6.0, 30.0},
      {"falling its full length: -90 degrees", -100.0, 100.0, -1.0, -pi / 2.0, -90.0},
      {"rise above the length is held to 90 degrees", 150.0, 100.0, 1.0, pi / 2.0, 90.0},
      {"fall beyond the length is held to -90 degrees", -150.0, 100.0, -1.0, -pi / 2.0, -90.0},
      {"0.001 ft section of the same depth", 0.0, 0.001, 0.0, 0.0, 0.0},
  }};
  for (const Case& c : cases) {
    const pipe_eng::Inclination inc = pipe_eng::section_inclination(c.rise, c.L);
    EXPECT_NEAR(inc.sine, c.sine, 1e-15) << c.what;
    EXPECT_NEAR(inc.arad, c.arad, 1e-15) << c.what;
    // A relative error of 1e-15 on 90 degrees is about 9e-14, hence a wider tolerance than for the
    // sine and the radians.
    EXPECT_NEAR(inc.angle_deg, c.deg, 1e-12) << c.what;
  }
}

TEST(SectorDriverRules, OutletFlashedAtNoLessThanATenthUnlessLimitsAreOff) {
  struct Case {
    double pout;
    bool limits_off;
    double p;
  };
  // The 0.1 replaces a pressure of 0 or less and is not a minimum for the others: 1e-9 stays 1e-9.
  // With the limits off the value passes unchanged, even -5.
  const std::array<Case, 7> cases{{
      {-5.0, false, 0.1},
      {0.0, false, 0.1},
      {1e-9, false, 1e-9},
      {0.05, false, 0.05},  // above 0: no floor, even below 0.1
      {500.0, false, 500.0},
      {-5.0, true, -5.0},
      {0.0, true, 0.0},
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::outlet_flash_pressure(c.pout, c.limits_off), c.p)
        << c.pout << (c.limits_off ? " limits off" : "");
}

}  // namespace
