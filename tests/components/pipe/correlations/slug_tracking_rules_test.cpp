// The rules of one slug-tracking call, worked from their statement: the
// single-phase test, the call count, the diagnostic texts and the status
// they leave, and the choice between the routine's gradients and its
// pressure drops.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engines/components/pipe/correlations/slug_tracking.h"

namespace pipe_eng {
namespace {

// Superficial velocities in m/s, water cut as a fraction; the test reads
// the values before any clamp, so 0 and negative velocities count as none.
TEST(SlugTrackingRules, SinglePhaseFromTheUnclampedVelocities) {
  struct Case {
    double usl, usg, wcut;
    const char* want;
  };
  const std::array cases{
      Case{0.0, 1.0, 0.2, "Gas."},
      Case{-0.1, 1.0, 0.2, "Gas."},
      Case{1.0, 0.0, 0.0, "liquid."},
      Case{1.0, -1.0, 1.0, "liquid."},  // all water: not mixed
      Case{1.0, 0.0, 0.2, "Mixed water/oil."},
      Case{1.0, 0.0, 1e-9, "Mixed water/oil."},
      Case{1.0, 0.0, 0.999999, "Mixed water/oil."},
      Case{1.0, 1.0, 0.2, ""},  // two phases
      Case{0.0, 0.0, 0.2, ""},  // nothing flows
      Case{1e-12, 1.0, 0.2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kslart_single_phase(c.usl, c.usg, c.wcut), c.want)
        << "usl " << c.usl << " usg " << c.usg << " wcut " << c.wcut;
}

// supp(82) truncated, at least one call; a setting below 2 (the default 1)
// or not a number calls once; a huge one is held to a million.
TEST(SlugTrackingRules, CallCountFromTheSetting) {
  struct Case {
    double times;
    int32_t want;
  };
  const std::array cases{
      Case{1.0, 1},        Case{1.99, 1},    Case{2.0, 2},
      Case{3.7, 3},        Case{0.0, 1},     Case{-5.0, 1},
      Case{1e9, 1000000},  Case{std::numeric_limits<double>::quiet_NaN(), 1},
      Case{std::numeric_limits<double>::infinity(), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(kslart_call_count(c.times), c.want) << c.times;
}

TEST(SlugTrackingRules, DiagnosticTexts) {
  struct Case {
    int32_t code;
    const char* want;
  };
  const std::array cases{
      Case{0, "more than 100 iterations in three phase flow calculations"},
      Case{3, "film length negative; therefore, homogeneous flow model used."},
      Case{5, "No solution found for ALHLS(HS) = RS; therefore, homogeneous flow model used."},
      Case{6, "Diagnostic 6"},
      Case{-1, "Diagnostic -1"},
      Case{1234, "Diagnostic 1234"},
  };
  for (const Case& c : cases) EXPECT_EQ(kslart_diagnostic_text(c.code), c.want) << c.code;
}

// The first report sets the status (a warning of -1 too); after that only a
// greater one replaces it.
TEST(SlugTrackingRules, StatusAfterADiagnostic) {
  struct Case {
    int32_t status, reported, want;
  };
  const std::array cases{
      Case{0, 0, 0}, Case{0, -1, -1}, Case{0, 2, 2}, Case{-1, 2, 2},
      Case{2, 0, 2}, Case{2, 1, 2},   Case{2, 3, 3}, Case{-1, -3, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kslart_combined_status(c.status, c.reported), c.want)
        << c.status << " then " << c.reported;
}

// A segment of length takes the pressure drops over its length unless
// switch 178 asks for the gradients; a map call (no length, or a length
// that is not a number) always takes the gradients.
TEST(SlugTrackingRules, GradientsOrPressureDropsOverTheLength) {
  struct Case {
    bool sw178;
    double dl;
    bool want;
  };
  const std::array cases{
      Case{false, 10.0, false}, Case{false, 1e-9, false}, Case{false, 0.0, true},
      Case{false, -1.0, true},  Case{false, std::nan(""), true}, Case{true, 10.0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kslart_takes_gradients(c.sw178, c.dl), c.want) << c.sw178 << " " << c.dl;
}

}  // namespace
}  // namespace pipe_eng
