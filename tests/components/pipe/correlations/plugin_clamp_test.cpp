// The input ranges of the plug-in routines that take clamped inputs: the
// link-5 routine and the slug-tracking routine share one rule and differ
// where their routines differ (smallest gas velocity, velocities kept under
// switch 269, the oil and water densities).
#include <gtest/gtest.h>

#include <array>

#include "engines/components/pipe/correlations/fx_adapters.h"
#include "engines/components/pipe/correlations/slug_tracking.h"
#include "engines/components/pipe/correlations/usercorr.h"

namespace pipe_eng {
namespace {

// A block whose inputs all lie inside every range: USL 1, USG 2, USHT 0.5,
// USW 0.5 m/s; ROL 800, ROG 50, ROH 750, ROW 1000 kg/m3; viscosities 1e-3
// (gas 1e-5) Pa s; tensions 0.02 N/m; DIAM 0.15 m, FI 10 deg, EPS 1e-5 m.
USERCORR_BLOCK inside_block() {
  USERCORR_BLOCK u = usercorr_block_image();
  u.USL = 1.0, u.USG = 2.0, u.USHT = 0.5, u.USW = 0.5;
  u.ROL = 800.0, u.ROG = 50.0, u.ROH = 750.0, u.ROW = 1000.0;
  u.VISL = u.VISH = u.VISW = 1e-3, u.VISG = 1e-5;
  u.SIGMA = u.SIGHG = u.SIGWG = 0.02;
  u.DIAM = 0.15, u.FI = 10.0, u.EPS = 1e-5;
  return u;
}

enum Caller { kType5, kSlug, kSlugKeep };
void apply(Caller c, USERCORR_BLOCK& u) {
  if (c == kType5) clamp_plugin_inputs(u, {kType5MinGasVelocity, true, true});
  else kslart_clamp_inputs(u, c == kSlugKeep);
}

// One field set to a value; what each caller hands its routine. Worked from
// the ranges: USG 1e-6 (link 5) or 5e-5 (slug tracking) .. 300; USL 1e-6 ..
// 100 and at most 9998 USG; ROL 100 .. 15000; the slug tracker's oil density
// is the least of ROL, ROH, ROW and its water density the greater of ROL
// and ROW, where link 5 holds ROH and ROW to 100 .. 15000.
TEST(PluginInputClamps, EachCallerKeepsItsOwnRanges) {
  struct Case {
    const char* what;
    double USERCORR_BLOCK::*field;
    double value;
    double type5, slug, slug_keep;  // the field after the clamp
  };
  const std::array cases{
      Case{"USG below both", &USERCORR_BLOCK::USG, 1e-7, 1e-6, 5e-5, 1e-7},
      Case{"USG at link 5's limit", &USERCORR_BLOCK::USG, 1e-6, 1e-6, 5e-5, 1e-6},
      Case{"USG between the limits", &USERCORR_BLOCK::USG, 3e-5, 3e-5, 5e-5, 3e-5},
      Case{"USG at the slug limit", &USERCORR_BLOCK::USG, 5e-5, 5e-5, 5e-5, 5e-5},
      Case{"USG above 300", &USERCORR_BLOCK::USG, 400.0, 300.0, 300.0, 400.0},
      Case{"USL above 100", &USERCORR_BLOCK::USL, 150.0, 100.0, 100.0, 150.0},
      Case{"USL negative", &USERCORR_BLOCK::USL, -1.0, 1e-6, 1e-6, -1.0},
      Case{"USHT above 100", &USERCORR_BLOCK::USHT, 150.0, 150.0, 100.0, 100.0},
      Case{"USW at 0", &USERCORR_BLOCK::USW, 0.0, 0.0, 1e-6, 1e-6},
      Case{"ROL below 100", &USERCORR_BLOCK::ROL, 50.0, 100.0, 100.0, 100.0},
      Case{"ROL above 15000", &USERCORR_BLOCK::ROL, 20000.0, 15000.0, 15000.0, 15000.0},
      // The oil density 50 is the least of (800, 50, 1000) for the slug
      // tracker; link 5 raises it to 100.
      Case{"ROH below 100", &USERCORR_BLOCK::ROH, 50.0, 100.0, 50.0, 50.0},
      Case{"ROH above ROL", &USERCORR_BLOCK::ROH, 900.0, 900.0, 800.0, 800.0},
      Case{"ROW above 15000", &USERCORR_BLOCK::ROW, 20000.0, 15000.0, 20000.0, 20000.0},
      Case{"ROW below ROL", &USERCORR_BLOCK::ROW, 700.0, 700.0, 800.0, 800.0},
      Case{"ROG at 0", &USERCORR_BLOCK::ROG, 0.0, 0.001, 0.001, 0.001},
      Case{"VISH above 10", &USERCORR_BLOCK::VISH, 20.0, 10.0, 10.0, 10.0},
      Case{"VISG above 0.01", &USERCORR_BLOCK::VISG, 1.0, 0.01, 0.01, 0.01},
      Case{"SIGWG at 0", &USERCORR_BLOCK::SIGWG, 0.0, 0.001, 0.001, 0.001},
      Case{"DIAM above 10", &USERCORR_BLOCK::DIAM, 20.0, 10.0, 10.0, 10.0},
      Case{"FI vertical", &USERCORR_BLOCK::FI, 90.0, 89.99, 89.99, 89.99},
      Case{"FI just inside", &USERCORR_BLOCK::FI, -89.98, -89.98, -89.98, -89.98},
      Case{"EPS negative", &USERCORR_BLOCK::EPS, -1.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    for (const auto& [caller, want] :
         {std::pair{kType5, c.type5}, std::pair{kSlug, c.slug}, std::pair{kSlugKeep, c.slug_keep}}) {
      USERCORR_BLOCK u = inside_block();
      u.*c.field = c.value;
      apply(caller, u);
      EXPECT_EQ(u.*c.field, want) << c.what << ", caller " << caller;
    }
  }
}

// USL 50 and USG 0.001 m/s: both callers pass USL = 9998 x 0.001 = 9.998
// m/s; under switch 269 the slug tracker passes 50. The cap takes the gas
// velocity after its own clamp: USG 1e-5 is 5e-5 for the slug tracker, so
// USL 1 becomes 9998 x 5e-5 = 0.4999 there and 9998 x 1e-5 = 0.09998 for
// link 5; USG 1e-7 is 1e-6 for link 5, so USL 1 becomes 0.009998.
TEST(PluginInputClamps, LiquidVelocityAtMost9998TimesTheGas) {
  struct Case {
    double usl, usg;
    double type5, slug, slug_keep;
  };
  const std::array cases{
      Case{50.0, 0.001, 9.998, 9.998, 50.0},
      Case{1.0, 1e-5, 1e-5 * 9998.0, 5e-5 * 9998.0, 1.0},
      Case{1.0, 1e-7, 1e-6 * 9998.0, 5e-5 * 9998.0, 1.0},
      Case{1.0, 2.0, 1.0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    for (const auto& [caller, want] :
         {std::pair{kType5, c.type5}, std::pair{kSlug, c.slug}, std::pair{kSlugKeep, c.slug_keep}}) {
      USERCORR_BLOCK u = inside_block();
      u.USL = c.usl;
      u.USG = c.usg;
      apply(caller, u);
      EXPECT_NEAR(u.USL, want, 1e-12 * want) << c.usl << " over " << c.usg << ", caller " << caller;
    }
  }
}

// A block already inside every range passes unchanged (the slug tracker's
// densities are already ordered: 750 <= 800 <= 1000).
TEST(PluginInputClamps, InsideTheRangesNothingChanges) {
  for (Caller caller : {kType5, kSlug, kSlugKeep}) {
    USERCORR_BLOCK u = inside_block();
    apply(caller, u);
    const USERCORR_BLOCK v = inside_block();
    for (double USERCORR_BLOCK::*f :
         {&USERCORR_BLOCK::USL, &USERCORR_BLOCK::USG, &USERCORR_BLOCK::USHT, &USERCORR_BLOCK::USW,
          &USERCORR_BLOCK::ROL, &USERCORR_BLOCK::ROG, &USERCORR_BLOCK::ROH, &USERCORR_BLOCK::ROW,
          &USERCORR_BLOCK::VISL, &USERCORR_BLOCK::VISG, &USERCORR_BLOCK::VISH,
          &USERCORR_BLOCK::VISW, &USERCORR_BLOCK::SIGMA, &USERCORR_BLOCK::SIGHG,
          &USERCORR_BLOCK::SIGWG, &USERCORR_BLOCK::DIAM, &USERCORR_BLOCK::FI, &USERCORR_BLOCK::EPS})
      EXPECT_EQ(u.*f, v.*f) << "caller " << caller;
  }
}

}  // namespace
}  // namespace pipe_eng
