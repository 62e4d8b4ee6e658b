// The Minami and Brill holdups, the Oliemans gas-core gradient and the
// Shippen network holdup, against values worked by hand from the published
// forms and an independent evaluation of the network's constants.
#include <cmath>
#include <numbers>

#include "engines/components/pipe/correlations/minami_brill.h"
#include "engines/components/pipe/correlations/oliemans.h"
#include "engines/components/pipe/correlations/shippen.h"
#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng {
namespace {

using testing::CorrTest;
using testing::lv_with;

class PipelineHoldupTest : public CorrTest {
 protected:
  PIPE_MAIN_CONTEXT z;
};

TEST_F(PipelineHoldupTest, BriminByHand) {
  // rho_l 50, sigma 30, vsl 1, vsg 10, D 0.5, mu_l 2, P 1000: the Eaton
  // abscissa X = 0.0900779 (its denominator 24.84 is far above any floor);
  // t = (ln X + 9.21) / 8.7115 = 0.780913; HL = 1 - exp(-t^4.3374) = 0.289734.
  double hl = -1.0;
  BRIMIN(z, 1000.0, 0.5, 50.0, 5.0, 30.0, 10.0, lv_with(1.0), 0.015, 2.0, hl);
  EXPECT_NEAR(hl, 0.289734, 1e-6);
  EXPECT_TRUE(z.strat.layer_set & 1);
  EXPECT_GT(z.strat.h_liquid, 0.0);
  // At and below the fit's lower end, X = e^-9.21: the limit 0, never NaN.
  EXPECT_EQ(brimin_holdup_of_x(std::exp(-9.21)), 0.0);
  EXPECT_EQ(brimin_holdup_of_x(1e-6), 0.0);
  EXPECT_EQ(brimin_holdup_of_x(0.0), 0.0);
  EXPECT_GT(brimin_holdup_of_x(std::exp(-9.2)), 0.0);
}

TEST_F(PipelineHoldupTest, Brimin2ByHandAndItsSaturation) {
  // Same fluid: lambda = 1/11, Nd = 78.0216, Nlv = 2.20199;
  // Y = lambda^0.8945 Nd^0.0796 / Nlv^0.4076 = 0.120050;
  // HL = -0.0095 + 3.698 Y - 11.497 Y^2 + 65.22 Y^4 = 0.282297.
  double hl = -1.0;
  BRIMIN2(z, 0.5, 50.0, 30.0, 10.0, lv_with(1.0), hl);
  EXPECT_NEAR(hl, 0.282297, 1e-6);
  EXPECT_TRUE(z.strat.layer_set & 1);
  // Y is held to [0.0026, 0.15]; the polynomial there is not clamped further.
  EXPECT_NEAR(brimin2_holdup_of_y(0.5), 0.3195351, 1e-7);
  EXPECT_NEAR(brimin2_holdup_of_y(0.15), 0.3195351, 1e-7);
  EXPECT_NEAR(brimin2_holdup_of_y(1e-5), 3.70833e-5, 1e-10);
}

TEST_F(PipelineHoldupTest, OliemansCoreByHand) {
  // D 0.5, HL 0.3, vsl 1, vsg 10, 50/5 lb/ft3, 2/0.015 cP, horizontal:
  // B = 1 - (0.3 - 1/11) = 0.790909; C = 0.114943; rho_c = 10.172414;
  // v_c = (5 x 10 + 50) / (B rho_c) = 12.429379; D_c = 0.444665;
  // Re = 1488 D_c v_c rho_c / (2 C + 0.015 (1 - C)) = 344045;
  // Colebrook at e = 0.0018 / 6: f = 0.0167623; dpfg = f rho_c v_c^2 / (9266.112 D_c) = 0.0063933.
  double re, dpag, dpeg, dpfg, f;
  OLIDP(z, "", 0.98, 0.0, 1000.0, 0.5, 0.0018, 30.0, 50.0, 5.0, 10.0, lv_with(1.0), 0.015, 2.0, re,
        0.3, dpag, dpeg, dpfg, f);
  EXPECT_NEAR(re, 344045.5, 0.5);
  EXPECT_NEAR(dpfg, 0.0063933, 1e-7);
  EXPECT_EQ(dpeg, 0.0);
  EXPECT_EQ(dpag, 0.0);
  EXPECT_GT(f, 0.0);
  // Downhill: only the gas weighs.
  OLIDP(z, "", 0.98, -0.1, 1000.0, 0.5, 0.0018, 30.0, 50.0, 5.0, 10.0, lv_with(1.0), 0.015, 2.0, re,
        0.3, dpag, dpeg, dpfg, f);
  EXPECT_NEAR(dpeg, 5.0 * std::sin(-0.1) / 144.0, 1e-15);
}

TEST_F(PipelineHoldupTest, CoreStaysInsideThePipe) {
  // HL = lambda: the core is the whole pipe. HL below lambda keeps it so.
  const double lambda = 1.0 / 11.0;
  for (double hl : {lambda, 0.5 * lambda, 0.0}) {
    const GasCore c = gas_core(0.5, hl, lambda, 50.0, 5.0, 1.0, 10.0);
    EXPECT_DOUBLE_EQ(c.b, 1.0) << hl;
    EXPECT_DOUBLE_EQ(c.d, 0.5) << hl;
    EXPECT_DOUBLE_EQ(c.c, lambda) << hl;
  }
  // Very rough core: the fully rough form 4 (1 / (4 log10(0.27 e))^2 + 0.067 e^1.73).
  const double e = 0.1, l = 4.0 * std::log10(0.027);
  EXPECT_DOUBLE_EQ(core_friction_factor(z, 1e5, e), 4.0 * (1.0 / (l * l) + 0.067 * std::pow(e, 1.73)));
}

// The network evaluated on its own from the listed constants.
double network_by_hand(double D, double vsg, double vsl, double sigma, double rho_l, double mu_l) {
  const double s[7] = {3.965631191056667,  0.006291598036840467, 0.076549525132982,
                       297.78859213593927, 0.06990314216427529,  0.013859205090781708,
                       0.29589353854874256};
  const double o[7] = {-0.33046926459951187, -0.0018874794110521399, -0.0005022934880745853,
                       -0.4713382946898041,  -3.4457847761467,       -0.008127208291879394,
                       1.0087269248352329};
  const double W[8][9] = {
      {-2.6465179456063583, -1.6914181331455016, -1.040515320799271, 0.4478270550158683,
       -0.6927752224225238, -0.11447632004228024, -0.592230296450895, -1.736955, 1.7103676729979724},
      {0.08676, -1.1167375210754458, -0.16395742586304865, 0.43377654553783296, -0.3537148865919632,
       -3.099379362989967, -0.2966238619471675, 0.4035330541191975, -1.6994017408512632},
      {0.5665430644300798, 0.8521292957428944, -0.12422239752004267, 0.961109508508638,
       1.1442979517942315, 0.2930243585916834, 0.2369225477284204, 1.1947811560384334,
       -1.3776794907501577},
      {0.9411823104084718, -4.742355260519819, -0.6824294452055885, -1.2665030664308103,
       1.2874189811147245, -1.8020522893297573, 0.7014838703866758, 2.9730276915342344,
       2.412122957534974},
      {1.8370239305861316, -1.316329193900969, -1.8369849899067063, 0.37296413330508427,
       -0.9220842008788279, 0.7501607259051934, -1.4060690719093785, -1.9483193007326172,
       -2.044943634882825},
      {1.533598122619647, -0.7711859619636148, -0.35617869954421105, -2.348444284138254,
       1.5416133073104754, 0.7043367235870382, -3.431447063931847, 0.9083626312207224,
       -1.9451698602249834},
      {-0.6395545652056753, 2.278876866050603, -0.8472655565740058, 0.5887968680120123,
       2.101706875096278, 0.7358667285552051, -1.476618127460234, 0.0059582396913822906,
       1.0676905738712104},
      {3.1209250753546445, -0.9218308758351897, -0.29789060532741674, 0.6455305683023362,
       -0.7992181743730268, -0.08713538950005156, 0.13083232433113356, 0.7877317990171061,
       2.9960751166759656}};
  const double raw[7] = {D, vsg, vsl, sigma / 14593.9, rho_l, mu_l, std::log10(vsl / (vsl + vsg))};
  double y = 0.381202182359742;
  for (int k = 0; k < 8; ++k) {
    double a = 0.0;
    for (int j = 0; j < 7; ++j) a += W[k][j] * (s[j] * raw[j] + o[j]);
    y += W[k][8] / (1.0 + std::exp(-(a - W[k][7])));
  }
  return y;
}

TEST_F(PipelineHoldupTest, ShippenNetworkFromItsListedConstants) {
  struct Case {
    double D, vsg, vsl, sigma, rho_l, mu_l;
  } cases[] = {{0.5, 10.0, 1.0, 30.0, 50.0, 2.0}, {1.0, 20.0, 0.1, 20.0, 45.0, 0.8},
               {0.25, 3.0, 3.0, 60.0, 62.0, 1.0}};
  for (const auto& c : cases) {
    const double y = network_by_hand(c.D, c.vsg, c.vsl, c.sigma, c.rho_l, c.mu_l);
    EXPECT_NEAR(shippen_output(c.D, c.vsg, c.vsl, c.sigma, c.rho_l, c.mu_l), y, 1e-13);
    double hl = -1.0;
    SHIPPEN1(c.D, c.rho_l, c.sigma, c.vsg, lv_with(c.vsl), c.mu_l, hl);
    const double lambda = c.vsl / (c.vsl + c.vsg);
    const double expect = std::min(1.0, std::pow(10.0, (y - 1.00199970739469) / 0.45814358137191086));
    EXPECT_NEAR(hl, std::max(lambda, expect), 1e-12);
    EXPECT_GE(hl, lambda);
    EXPECT_LE(hl, 1.0);
  }
  // Inputs far outside the data saturate the hidden units without overflow.
  double hl = -1.0;
  SHIPPEN1(100.0, 1e4, 1e5, 1e5, lv_with(1e4), 1e5, hl);
  EXPECT_TRUE(std::isfinite(hl));
  EXPECT_GE(hl, 0.5);
  EXPECT_LE(hl, 1.0);
}

}  // namespace
}  // namespace pipe_eng
