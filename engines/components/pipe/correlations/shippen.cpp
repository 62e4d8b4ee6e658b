// The Shippen neural-network holdup.
#include "engines/components/pipe/correlations/shippen.h"

#include <algorithm>
#include <cmath>

namespace pipe_eng {

namespace {

// Input j is scaled as x_j = scale_j raw_j + offset_j. Raw inputs: 0 D (ft),
// 1 vsg, 2 vsl (ft/s), 3 sigma in lbf/ft (dyn/cm / 14593.9), 4 rho_l
// (lb/ft3), 5 mu_l (cP), 6 log10 lambda.
constexpr double kScale[7] = {3.965631191056667,  0.006291598036840467, 0.076549525132982,
                              297.78859213593927, 0.06990314216427529,  0.013859205090781708,
                              0.29589353854874256};
constexpr double kOffset[7] = {-0.33046926459951187, -0.0018874794110521399, -0.0005022934880745853,
                               -0.4713382946898041,  -3.4457847761467,       -0.008127208291879394,
                               1.0087269248352329};
constexpr double kDynPerCmInLbfPerFt = 14593.9;

// Hidden unit k: h_k = 1 / (1 + exp(-(sum_j W_kj x_j - b_k))); y = sum_k V_k h_k + kBias.
struct HiddenUnit {
  double w[7];
  double b, v;
};
constexpr HiddenUnit kHidden[8] = {
    {{-2.6465179456063583, -1.6914181331455016, -1.040515320799271, 0.4478270550158683,  // 0
      -0.6927752224225238, -0.11447632004228024, -0.592230296450895},
     -1.736955, 1.7103676729979724},
    {{0.08676, -1.1167375210754458, -0.16395742586304865, 0.43377654553783296,  // 1
      -0.3537148865919632, -3.099379362989967, -0.2966238619471675},
     0.4035330541191975, -1.6994017408512632},
    {{0.5665430644300798, 0.8521292957428944, -0.12422239752004267, 0.961109508508638,  // 2
      1.1442979517942315, 0.2930243585916834, 0.2369225477284204},
     1.1947811560384334, -1.3776794907501577},
    {{0.9411823104084718, -4.742355260519819, -0.6824294452055885, -1.2665030664308103,  // 3
      1.2874189811147245, -1.8020522893297573, 0.7014838703866758},
     2.9730276915342344, 2.412122957534974},
    {{1.8370239305861316, -1.316329193900969, -1.8369849899067063, 0.37296413330508427,  // 4
      -0.9220842008788279, 0.7501607259051934, -1.4060690719093785},
     -1.9483193007326172, -2.044943634882825},
    {{1.533598122619647, -0.7711859619636148, -0.35617869954421105, -2.348444284138254,  // 5
      1.5416133073104754, 0.7043367235870382, -3.431447063931847},
     0.9083626312207224, -1.9451698602249834},
    {{-0.6395545652056753, 2.278876866050603, -0.8472655565740058, 0.5887968680120123,  // 6
      2.101706875096278, 0.7358667285552051, -1.476618127460234},
     0.0059582396913822906, 1.0676905738712104},
    {{3.1209250753546445, -0.9218308758351897, -0.29789060532741674, 0.6455305683023362,  // 7
      -0.7992181743730268, -0.08713538950005156, 0.13083232433113356},
     0.7877317990171061, 2.9960751166759656},
};
constexpr double kOutputBias = 0.381202182359742;
constexpr double kLevelShift = 1.00199970739469, kLevelScale = 0.45814358137191086;

// Logistic unit, saturated beyond |a| = 100 so that exp never overflows.
double logistic(double a) noexcept {
  if (a > 100.0) return 1.0;
  if (a < -100.0) return 0.0;
  return 1.0 / (1.0 + std::exp(-a));
}

}  // namespace

double shippen_output(double D, double vsg, double vsl, double sigma, double rho_l,
                      double mu_l) noexcept {
  const double lambda = vsl / (vsl + vsg);
  const double raw[7] = {D, vsg, vsl, sigma / kDynPerCmInLbfPerFt, rho_l, mu_l, std::log10(lambda)};
  double x[7];
  for (int j = 0; j < 7; ++j) x[j] = kScale[j] * raw[j] + kOffset[j];
  double y = kOutputBias;
  for (const HiddenUnit& u : kHidden) {
    double a = -u.b;
    for (int j = 0; j < 7; ++j) a += u.w[j] * x[j];
    y += u.v * logistic(a);
  }
  return y;
}

void SHIPPEN1(double D, double rho_l, double sigma, double vsg, const LIMITED_VALUES& lv,
              double mu_l, double& hl) {
  const double vsl = lv.vsl();
  const double lambda = vsl / (vsl + vsg);
  const double y = shippen_output(D, vsg, vsl, sigma, rho_l, mu_l);
  // A value that is not a number is passed on for the holdup dispatch's check.
  if (std::isnan(y)) hl = y;
  else hl = std::max(lambda, std::min(1.0, std::pow(10.0, (y - kLevelShift) / kLevelScale)));
}

}  // namespace pipe_eng
