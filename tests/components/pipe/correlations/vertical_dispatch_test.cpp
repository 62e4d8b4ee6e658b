// The vertical-flow correlations through the built-in dispatch: every code
// routes to its routines, every map text a holdup or gradient routine
// accepts and one it refuses, and properties that leave the dimensionless
// groups undefined.
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/aziz.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/dispatch.h"
#include "engines/components/pipe/correlations/duns_ros.h"
#include "engines/components/pipe/correlations/orkiszewski.h"
#include "engines/components/pipe/correlations/regime_texts.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "tests/components/pipe/correlations/flow_fixture.h"
#include "tests/components/pipe/correlations/vertical_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;
using testing::limited;
using testing::Text30;
using zwk::ftext::assign;

std::string text_of(std::string_view field) { return std::string(zwk::ftext::trimmed(field)); }

class VerticalDispatchTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    dispatch_state_reset();
    testing::two_phase_context(z, 90.0);
    s = testing::two_phase_stream();
    s.mass_rate = 10.0;
    lv = limited(1.0, 3.0, 50.0, 5.0, 2.0, 0.015);
  }
  void codes(const char* loss, const char* holdup, const char* map) {
    assign(z.corr.loss_code, loss);
    assign(z.corr.holdup_code, holdup);
    assign(z.corr.map_code, map);
  }
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s;
  LIMITED_VALUES lv;
};

struct CodeCase {
  const char *loss, *holdup, *map;
  const char *regime_name, *holdup_name, *loss_name;
  bool at_least_no_slip;  // the method's holdup never falls below lambda in upward flow
};

// The codes of the correlation names "DR", "ORK", "HBO", "HBR", "HBRDR",
// "GRAYM", "GRAYO" and "GA".
constexpr CodeCase kCodes[] = {
    {"DR", "DR", "DR", "DUNS & ROS", "DUNS & ROS", "DUNS & ROS", true},
    {"ORK", "ORK", "ORK", "ORKISZEWSKI", "ORKISZEWSKI", "ORKISZEWSKI", true},
    {"HBO", "HBO", "ORK", "ORKISZEWSKI", "HAGEDORN & BROWN (ORIGINAL)", "HAGEDORN & BROWN (ORIGINAL)",
     false},
    {"HBR", "HBR", "ORK", "ORKISZEWSKI", "HAGEDORN & BROWN (REVISED)", "HAGEDORN & BROWN (REVISED)",
     true},
    {"HBR", "HBR", "DR", "DUNS & ROS", "HAGEDORN & BROWN (REVISED)", "HAGEDORN & BROWN (REVISED)", true},
    {"GRAYM", "GRAY", "DR", "DUNS & ROS", "GRAY CORRELATION", "GRAY CORRELATION (Modified)", true},
    {"GRAYO", "GRAY", "DR", "DUNS & ROS", "GRAY CORRELATION", "GRAY CORRELATION (Original)", true},
    {"GA", "GA", "GA", "AZIZ", "AZIZGF", "AZIZGF", true},
};

TEST_F(VerticalDispatchTest, EveryCodeRoutesToItsRoutines) {
  for (const CodeCase& c : kCodes) {
    kvo_testing_reset();
    codes(c.loss, c.holdup, c.map);
    assign(z.seg.floreg, "!! unset !!");
    z.corr.regime = -1;
    int32_t ierr = -1;
    ZWKFLOW(z, s, lv, ierr);
    ASSERT_EQ(ierr, 0) << c.loss;
    EXPECT_TRUE(reports().empty()) << c.loss;
    EXPECT_NE(z.corr.regime, -1) << c.loss;
    EXPECT_TRUE(std::isfinite(z.seg.dpfg) && std::isfinite(z.seg.dpeg) && z.seg.reynolds > 0.0)
        << c.loss;
    // Vertical upward flow: the liquid slips back (lambda = 0.25).
    if (c.at_least_no_slip) {
      EXPECT_GE(z.seg.hl, 0.25) << c.loss;
    }
    EXPECT_GT(z.seg.hl, 0.0) << c.loss;
    EXPECT_LE(z.seg.hl, 1.0) << c.loss;
    EXPECT_EQ(text_of(std::string_view(z.names.vertical[0], 80)), c.regime_name);
    EXPECT_EQ(text_of(std::string_view(z.names.vertical[1], 80)), c.holdup_name);
    EXPECT_EQ(text_of(std::string_view(z.names.vertical[2], 80)), c.loss_name);
  }
}

// One routine pair (holdup, gradient) over a regime text; ierr of each.
struct Outcome {
  int32_t holdup, gradient;
  double hl, dpfg;
};

Outcome run_dr(PIPE_MAIN_CONTEXT& z, const LIMITED_VALUES& lv, std::string_view text) {
  Text30 t(text);
  Outcome o{-1, -1, -7.0, -7.0};
  DRHL(z, t.view(), 0.5, 50.0, 30.0, 3.0, lv, 2.0, o.hl, o.holdup);
  double re, dpag, dpeg, f;
  DRDP(z, t.view(), 0.98, 1000.0, 0.5, 0.0018, 1.5, 30.0, 50.0, 5.0, 3.0, lv, 0.015, 2.0, re,
       o.hl < 0 ? 0.5 : o.hl, dpag, dpeg, o.dpfg, f, o.gradient);
  return o;
}
Outcome run_ork(PIPE_MAIN_CONTEXT& z, const LIMITED_VALUES& lv, std::string_view text) {
  Text30 t(text), m;
  int32_t n, e;
  ORKMAP(z, 0.5, 50.0, 3.0, 1.0, 30.0, m.c, n, e);
  Outcome o{-1, -1, -7.0, -7.0};
  ORKHL(z, 1.5, 5.0, 50.0, t.view(), o.hl, 0.5, 2.0, 3.0, lv, 30.0, 30.0, o.holdup);
  double re, f, dpag, dpeg;
  ORKDP(z, t.view(), 1000.0, 0.5, 0.0018, 1.5, 30.0, 50.0, 5.0, 3.0, lv, 0.015, 2.0, re, f,
        o.hl < 0 ? 0.5 : o.hl, dpag, dpeg, o.dpfg, o.gradient);
  return o;
}
Outcome run_agf(PIPE_MAIN_CONTEXT& z, const LIMITED_VALUES& lv, std::string_view text) {
  Text30 t(text), m;
  int32_t e;
  AZGFMAP(z, 5.0, 50.0, 30.0, 3.0, 1.0, m.c, e);
  Outcome o{-1, -1, -7.0, -7.0};
  AZGFHL(z, 5.0, 50.0, t.view(), 0.5, 30.0, 2.0, 3.0, lv, o.hl, o.holdup);
  double dpag, dpeg, f;
  AZGFDP(z, 1.5, 5.0, 50.0, t.view(), o.hl < 0 ? 0.5 : o.hl, 1000.0, 0.5, 0.0018, 30.0, 0.015, 2.0,
         3.0, lv, dpag, dpeg, o.dpfg, f, o.gradient);
  return o;
}

TEST_F(VerticalDispatchTest, EveryMapTextIsAcceptedAndAForeignOneRefused) {
  namespace rt = regime_text;
  using Runner = Outcome (*)(PIPE_MAIN_CONTEXT&, const LIMITED_VALUES&, std::string_view);
  struct Row {
    const char* method;
    Runner run;
    std::string_view accepted[9];  // empty views end the list
    std::string_view refused;
  } rows[] = {
      {"Duns and Ros", run_dr,
       {rt::kDrBubble, rt::kDrSlug, rt::kDrTransition, rt::kDrAnnularMist, rt::kTdDispersedBubble,
        rt::kTdStratSmooth, rt::kTdStratWavy, "T/D INTERMITTENT", rt::kTdAnnularDispersed},
       rt::kOrkSlug},
      {"Orkiszewski", run_ork, {rt::kOrkBubble, rt::kOrkSlug, rt::kOrkTransition, rt::kOrkAnnularMist},
       rt::kDrSlug},
      {"Aziz", run_agf, {rt::kAgfBubble, rt::kAgfSlug, rt::kAgfTransition, rt::kAgfMist},
       rt::kOrkBubble},
  };
  for (const Row& r : rows) {
    for (std::string_view text : r.accepted) {
      if (text.empty()) break;
      const Outcome o = r.run(z, lv, text);
      EXPECT_EQ(o.holdup, 0) << r.method << " " << text;
      EXPECT_EQ(o.gradient, 0) << r.method << " " << text;
      EXPECT_GE(o.hl, 0.0) << r.method << " " << text;
      EXPECT_LE(o.hl, 1.0) << r.method << " " << text;
      EXPECT_TRUE(std::isfinite(o.dpfg) && o.dpfg > 0.0) << r.method << " " << text;
    }
    kvo_testing_reset();
    const Outcome o = r.run(z, lv, r.refused);
    EXPECT_NE(o.holdup, 0) << r.method;
    EXPECT_NE(o.gradient, 0) << r.method;
    EXPECT_EQ(o.hl, -7.0) << r.method;    // left as it was
    EXPECT_EQ(o.dpfg, -7.0) << r.method;  // no stale or guessed gradient
    EXPECT_TRUE(reported("TORV_ERROR_CASE_ABORT", msg::kRegimeNotRecognised)) << r.method;
  }
}

TEST_F(VerticalDispatchTest, UnusablePropertiesAreRefusedByName) {
  struct Prop {
    const char* name;
    double sigma, rho_l, rho_g, mu_l, mu_g;
    const char* reported;
  } props[] = {
      {"sigma 0", 0.0, 50.0, 5.0, 2.0, 0.015, "surface tension at or below 0"},
      {"sigma < 0", -3.0, 50.0, 5.0, 2.0, 0.015, "surface tension at or below 0"},
      {"sigma NaN", std::nan(""), 50.0, 5.0, 2.0, 0.015, "surface tension at or below 0"},
      {"rho_l = rho_g", 30.0, 5.0, 5.0, 2.0, 0.015, "liquid density not above gas density"},
      {"mu_l 0", 30.0, 50.0, 5.0, 0.0, 0.015, "liquid viscosity at or below 0"},
      {"mu_g 0", 30.0, 50.0, 5.0, 2.0, 0.0, "gas viscosity at or below 0"},
  };
  for (const CodeCase& c : kCodes) {
    for (const Prop& p : props) {
      kvo_testing_reset();
      codes(c.loss, c.holdup, c.map);
      s.ptstnl = p.sigma;
      const LIMITED_VALUES bad = limited(1.0, 3.0, p.rho_l, p.rho_g, p.mu_l, p.mu_g);
      z.seg.dpfg = z.seg.dpeg = 0.0;
      int32_t ierr = 0;
      ZWKFLOW(z, s, bad, ierr);
      EXPECT_EQ(ierr, kStatusInputError) << c.loss << " " << p.name;
      int32_t n = 0;
      const kvo_testing_report* r = kvo_testing_reports(&n);
      bool named = false;
      for (int32_t i = 0; i < n; ++i)
        if (r[i].number == msg::kInputOutOfRange && r[i].items.n_texts >= 2 &&
            std::string_view(r[i].items.texts[1]) == p.reported)
          named = true;
      EXPECT_TRUE(named) << c.loss << " " << p.name;
      EXPECT_FALSE(std::isnan(z.seg.hl) || std::isnan(z.seg.dpfg) || std::isnan(z.seg.dpeg))
          << c.loss << " " << p.name;
    }
  }
}

}  // namespace
}  // namespace pipe_eng
