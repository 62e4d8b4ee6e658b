#pragma once
// The common data set of the vertical-well worked examples in Brill and
// Mukherjee, "Multiphase Flow in Wells" (SPE Monograph 17): 6 in vertical
// tubing, vsl 3.97 ft/s, vsg 3.86 ft/s, liquid 47.61 lb/ft3 and 0.97 cP, gas
// 5.88 lb/ft3 and 0.016 cP, surface tension 8.41 dyn/cm, roughness 0.00006
// ft, 1700 psia. The expected values of the tests are worked from the
// published equations with the chart tables as the methods tabulate them
// (independently of the engine; the working is in each test).
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"
#include "engines/zwklib/common/fixed_text.h"
#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng::testing {

struct Monograph {
  static constexpr double vsl = 3.97, vsg = 3.86;  // ft/s
  static constexpr double D = 0.5;                 // ft
  static constexpr double rho_l = 47.61, rho_g = 5.88;  // lb/ft3
  static constexpr double mu_l = 0.97, mu_g = 0.016;    // cP
  static constexpr double sigma = 8.41;                 // dyn/cm
  static constexpr double roughness_in = 0.00006 * 12.0;
  static constexpr double P = 1700.0;  // psia
  static constexpr double theta = std::numbers::pi / 2.0;
  static constexpr double lambda = vsl / (vsl + vsg);  // 0.5070243
};

inline LIMITED_VALUES limited(double vsl, double vsg, double rho_l, double rho_g, double mu_l,
                              double mu_g, double p = Monograph::P) {
  LIMITED_VALUES lv{};
  lv.v[0] = vsl;
  lv.v[1] = vsg;
  lv.v[2] = vsl;
  lv.v[3] = 0.0;
  lv.v[4] = rho_g;
  lv.v[5] = rho_l;
  lv.v[6] = rho_l;
  lv.v[7] = rho_l;
  lv.v[8] = mu_g;
  lv.v[9] = mu_l;
  lv.v[10] = mu_l;
  lv.v[11] = mu_l;
  lv.v[12] = p;
  return lv;
}

inline LIMITED_VALUES monograph_lv() {
  using M = Monograph;
  return limited(M::vsl, M::vsg, M::rho_l, M::rho_g, M::mu_l, M::mu_g);
}

// A correlation test on the monograph's data set.
class MonographTest : public CorrTest {
 protected:
  PIPE_MAIN_CONTEXT z;
  LIMITED_VALUES lv = monograph_lv();
};

// A regime text field holding t.
struct Text30 {
  char c[30];
  explicit Text30(std::string_view t = "") { zwk::ftext::assign(c, t); }
  std::string_view view() const { return {c, 30}; }
  std::string str() const { return std::string(zwk::ftext::trimmed(view())); }
};

// Relative closeness for values worked by hand to 7 significant digits.
inline ::testing::AssertionResult near_rel(double actual, double expected, double rel) {
  if (std::fabs(actual - expected) <= rel * std::fabs(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected << " by more than "
                                       << rel << " relative";
}

}  // namespace pipe_eng::testing
