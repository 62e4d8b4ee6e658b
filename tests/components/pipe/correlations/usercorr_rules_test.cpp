// The rules of one plug-in correlation call, worked from their statement:
// the link type's convention and adapter number, the mending of a negative
// friction gradient, the regime number and the slug mark.
#include <gtest/gtest.h>

#include <array>

#include "engines/components/pipe/correlations/usercorr.h"

namespace pipe_eng {
namespace {

TEST(UsercorrRules, LinkTypeToConventionAndNumber) {
  struct Case {
    int32_t link;
    PluginLink::Convention convention;
    int32_t number;
  };
  const std::array cases{
      Case{1, PluginLink::kCompaq, 1},      Case{4, PluginLink::kCompaq, 4},
      Case{1000, PluginLink::kCompaq, 1000}, Case{1001, PluginLink::kIntel, 1},
      Case{1004, PluginLink::kIntel, 4},    Case{2000, PluginLink::kIntel, 1000},
      Case{0, PluginLink::kNone, 0},        Case{-5, PluginLink::kNone, 0},
      Case{2001, PluginLink::kNone, 0},
  };
  for (const Case& c : cases) {
    const PluginLink l = plugin_link(c.link);
    EXPECT_EQ(l.convention, c.convention) << c.link;
    EXPECT_EQ(l.number, c.number) << c.link;
  }
}

TEST(UsercorrRules, AdapterNumbersWithAnAdapter) {
  const std::array known{2, 3, 4, 5, 6, 7, 8, 11, 21};
  for (int32_t n = -1; n <= 1001; ++n) {
    bool want = false;
    for (int32_t k : known) want = want || k == n;
    EXPECT_EQ(plugin_adapter_known(n), want) << n;
  }
}

// Gradients in psi/ft: friction -0.1, elevation 0.5, acceleration 0.01,
// total 0.41. The elevation from the density is 0.3 (friction then 0.41 -
// 0.3 - 0.01 = 0.1, mended) or 0.45 (friction -0.05, still negative).
TEST(UsercorrRules, NegativeFrictionMendedBySwitches) {
  struct Case {
    const char* what;
    double fric, elev_from_density;
    bool s687, s688, s689;
    double want_fric, want_elev;
  };
  const std::array cases{
      Case{"no switch", -0.1, 0.3, false, false, false, -0.1, 0.5},
      Case{"687 mends", -0.1, 0.3, true, false, false, 0.1, 0.3},
      Case{"687 mends, 689 not needed", -0.1, 0.3, true, false, true, 0.1, 0.3},
      Case{"687 leaves it negative", -0.1, 0.45, true, false, false, -0.05, 0.45},
      Case{"687 then 688", -0.1, 0.45, true, true, false, 0.05, 0.45},
      Case{"687 then 689", -0.1, 0.45, true, false, true, 0.05, 0.35},
      Case{"688 alone", -0.1, 0.3, false, true, false, 0.1, 0.5},
      Case{"689 alone", -0.1, 0.3, false, false, true, 0.1, 0.3},
      Case{"688 and 689", -0.1, 0.3, false, true, true, 0.1, 0.3},
      Case{"friction 0 is kept", 0.0, 0.3, true, true, true, 0.0, 0.5},
      Case{"positive friction is kept", 0.2, 0.3, true, true, true, 0.2, 0.5},
  };
  for (const Case& c : cases) {
    PluginGradients g;
    g.fric = c.fric;
    g.elev = 0.5;
    g.acc = 0.01;
    g.total = 0.41;
    const PluginGradients r = mend_negative_friction(g, c.elev_from_density, {c.s687, c.s688, c.s689});
    EXPECT_NEAR(r.fric, c.want_fric, 1e-12) << c.what;
    EXPECT_NEAR(r.elev, c.want_elev, 1e-12) << c.what;
    EXPECT_EQ(r.acc, 0.01) << c.what;
    EXPECT_EQ(r.total, 0.41) << c.what;
  }
}

TEST(UsercorrRules, RegimeNumberOutsideTheTableIsUndefined) {
  struct Case {
    int32_t id, want;
  };
  const std::array cases{Case{-7, -1}, Case{-2, -1}, Case{-1, -1}, Case{0, 0},
                         Case{2, 2},   Case{35, 35}, Case{36, -1}, Case{40, -1}};
  for (const Case& c : cases) EXPECT_EQ(plugin_regime_number(c.id), c.want) << c.id;
}

// The mark follows a slug result (ii 99 or more, id 2 or less) two places
// after the text, at position 16 to 30: a 10-character text puts it at 16,
// a 20-character one at 22, a 29-character one at 30.
TEST(UsercorrRules, SlugMark) {
  struct Marked {
    int32_t ii, id;
    bool want;
  };
  const std::array marked{Marked{99, 1, true},  Marked{98, 1, false}, Marked{99, 3, false},
                          Marked{99, 2, true},  Marked{150, -1, true}, Marked{-99, -99, false}};
  for (const Marked& c : marked) EXPECT_EQ(plugin_slug_marked(c.ii, c.id), c.want) << c.ii << " " << c.id;

  struct Position {
    std::size_t last, want;
  };
  const std::array positions{Position{0, 16},  Position{10, 16}, Position{14, 16}, Position{15, 17},
                             Position{20, 22}, Position{28, 30}, Position{29, 30}, Position{30, 30}};
  for (const Position& c : positions) EXPECT_EQ(plugin_slug_mark_position(c.last), c.want) << c.last;
}

}  // namespace
}  // namespace pipe_eng
