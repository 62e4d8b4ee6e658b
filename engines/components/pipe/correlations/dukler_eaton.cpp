// The Dukler holdup and friction gradient with Flanigan's elevation factor,
// the Eaton holdup, and the stratified layer geometry of a holdup.
#include "engines/components/pipe/correlations/dukler_eaton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/velocity_numbers.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/numeric.h"

namespace pipe_eng {

namespace {

// The Dukler holdup chart: HL against lambda, one curve per mixture
// Reynolds number, interpolated in ln HL against ln lambda.
struct DuklerCurve {
  // Rows must stay in ascending order of re, because the search in dukler_chart_holdup stops at
  // the first row whose re is not below the requested one.
  double re;
  // Strictly increasing and above 0 in each curve: HOLD divides by ln(lambda[k] / lambda[k - 1])
  // and its search relies on the order.
  double lambda[8];
  double hl[8];
};
constexpr DuklerCurve kDukler[11] = {
    {100.0, {0.001, 0.002, 0.004, 0.01, 0.02, 0.04, 0.1, 1.0},  // 1
     {0.35, 0.44, 0.5, 0.57, 0.6, 0.62, 0.67, 1.0}},
    {500.0, {0.001, 0.002, 0.005, 0.01, 0.03, 0.1, 0.3, 1.0},  // 2
     {0.14, 0.205, 0.29, 0.355, 0.44, 0.53, 0.7, 1.0}},
    {1000.0, {0.001, 0.002, 0.003, 0.008, 0.02, 0.1, 0.3, 1.0},  // 3
     {0.075, 0.125, 0.161, 0.26, 0.33, 0.46, 0.64, 1.0}},
    {2500.0, {0.001, 0.002, 0.006, 0.013, 0.025, 0.06, 0.2, 1.0},  // 4
     {0.041, 0.073, 0.163, 0.23, 0.275, 0.33, 0.5, 1.0}},
    {5000.0, {0.001, 0.002, 0.005, 0.01, 0.02, 0.06, 0.2, 1.0},  // 5
     {0.024, 0.05, 0.11, 0.172, 0.23, 0.32, 0.5, 1.0}},
    {10000.0, {0.001, 0.002, 0.004, 0.01, 0.02, 0.07, 0.2, 1.0},  // 6
     {0.016, 0.034, 0.07, 0.14, 0.2, 0.3, 0.45, 1.0}},
    {25000.0, {0.0011, 0.003, 0.008, 0.015, 0.03, 0.1, 0.3, 1.0},  // 7
     {0.01, 0.031, 0.08, 0.123, 0.175, 0.28, 0.49, 1.0}},
    {50000.0, {0.0017, 0.004, 0.01, 0.02, 0.05, 0.1, 0.3, 1.0},  // 8
     {0.01, 0.026, 0.059, 0.098, 0.16, 0.225, 0.44, 1.0}},
    {100000.0, {0.0029, 0.0072, 0.015, 0.03, 0.06, 0.1, 0.3, 1.0},  // 9
     {0.01, 0.026, 0.048, 0.08, 0.12, 0.17, 0.385, 1.0}},
    {200000.0, {0.0059, 0.01, 0.02, 0.04, 0.07, 0.2, 0.4, 1.0},  // 10
     {0.01, 0.017, 0.032, 0.056, 0.087, 0.22, 0.44, 1.0}},
    {10000000.0, {1e-06, 0.02, 0.03, 0.05, 0.1, 0.2, 0.4, 1.0},  // 11: no slip
     {1e-06, 0.02, 0.03, 0.05, 0.1, 0.2, 0.4, 1.0}},
};

// Flanigan's holdup factor against the superficial gas velocity (ft/s).
constexpr double kFlaniganVsg[16] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 28, 48};
constexpr double kFlaniganHf[16] = {1.0,  0.77, 0.63, 0.53, 0.45, 0.385, 0.35, 0.285,
                                    0.24, 0.21, 0.18, 0.16, 0.13, 0.115, 0.11,  0.06};

// The viscosity is weighted with the no-slip fraction lambda, so holdup enters the number through
// rho_k alone.
double mixture_reynolds(double rho_k, double vm, double D, double lambda, double mu_l,
                        double mu_g) noexcept {
  return kReynoldsFactor * rho_k * vm * D / (mu_l * lambda + mu_g * (1.0 - lambda));
}

}  // namespace

void HOLD(int curve, double lambda, double& hl) {
  const DuklerCurve& c = kDukler[std::clamp(curve, 1, 11) - 1];
  // Written as a negated comparison so that a NaN lambda also takes the low end instead of
  // entering the search.
  if (!(lambda > c.lambda[0])) {
    hl = c.hl[0];
    return;
  }
  if (lambda >= c.lambda[7]) {
    hl = c.hl[7];
    return;
  }
  // The search cannot run past index 7, because lambda is already known to be below the last
  // point. Afterwards lambda[k - 1] < lambda <= lambda[k].
  int k = 1;
  while (lambda > c.lambda[k]) ++k;
  if (lambda == c.lambda[k]) {
    hl = c.hl[k];
    return;
  }
  // Example on curve 1 with lambda 0.00632: it lies between 0.004 and 0.01 with t = 0.5, so hl is
  // the geometric mean of 0.5 and 0.57, about 0.534.
  const double t = std::log(lambda / c.lambda[k - 1]) / std::log(c.lambda[k] / c.lambda[k - 1]);
  hl = std::exp(std::log(c.hl[k - 1]) + t * std::log(c.hl[k] / c.hl[k - 1]));
}

double dukler_chart_holdup(double re, double lambda) {
  double hl = 0.0;
  // A NaN Reynolds number also lands on curve 1, since the comparison is negated.
  if (!(re > kDukler[0].re)) {
    HOLD(1, lambda, hl);
    return hl;
  }
  if (re >= kDukler[10].re) {
    HOLD(11, lambda, hl);
    return hl;
  }
  // Here k is the zero-based row above re, so the bracketing curves are k and k + 1 in HOLD's
  // one-based numbering. For re = 1581, k ends at 3 and curves 3 (Re 1000) and 4 (Re 2500) are
  // read.
  int k = 1;
  while (re > kDukler[k].re) ++k;
  if (re == kDukler[k].re) {
    HOLD(k + 1, lambda, hl);
    return hl;
  }
  double lo = 0.0, hi = 0.0;
  HOLD(k, lambda, lo);
  HOLD(k + 1, lambda, hi);
  const double t = std::log(re / kDukler[k - 1].re) / std::log(kDukler[k].re / kDukler[k - 1].re);
  // Unlike HOLD, this blends the holdups themselves, not their logarithms. At re = 1581 and lambda
  // = 0.001, t is 0.5 and 0.075 and 0.041 give 0.058.
  return lo + t * (hi - lo);
}

// With hl equal to lambda this reduces to the no-slip density rho_l lambda + rho_g (1 - lambda).
// hl must be above 0, as it divides the liquid term.
double dukler_density(double rho_l, double rho_g, double lambda, double hl) noexcept {
  const double liquid = rho_l * lambda * lambda / hl;
  // The gas term would divide by 1 - hl = 0 in a liquid-full pipe.
  if (hl == 1.0) return liquid;
  return liquid + rho_g * (1.0 - lambda) * (1.0 - lambda) / (1.0 - hl);
}

void DUKHL(double /*theta*/, double D, double rho_l, double rho_g, double /*sigma*/, double vsg,
           const LIMITED_VALUES& lv, double mu_g, double mu_l, double& hl) {
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  // The first guess is no slip. Each pass turns the guess into a slip density, that into a
  // Reynolds number, and reads the next holdup from the chart.
  double h = lambda;
  for (int it = 0; it < 40; ++it) {
    const double re =
        mixture_reynolds(dukler_density(rho_l, rho_g, lambda, h), vm, D, lambda, mu_l, mu_g);
    const double next = dukler_chart_holdup(re, lambda);
    // The change is measured against the previous guess. For all-liquid flow every curve ends at
    // 1.0, so the first pass already agrees with h = 1.
    if (std::fabs(next - h) / h <= 0.01) {
      hl = std::max(next, lambda);
      return;
    }
    h = next;
  }
  const int32_t u = unit_nterm();
  if (u > 0) unit_write(u, " NO CONVERGENCE ON DUKLER HOLDUP IN SUBROUTINE DUKHL");
  hl = lambda;
}

double flanigan_factor(double vsg) {
  // Example: 7 ft/s lies halfway between 6 (0.35) and 8 (0.285), giving 0.3175.
  return zwk::FLAGR8(kFlaniganVsg, kFlaniganHf, vsg, 1, 16);
}

void DUKDP(double /*drag_factor*/, double theta, double D, double /*P*/, double /*roughness*/,
           double rho_l, double rho_g, double vsg, const LIMITED_VALUES& lv, double mu_g,
           double mu_l, double& re, double hl, double& dpag, double& dpeg, double& dpfg,
           double& f) {
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  // The same slip density as in DUKHL, so with that routine's holdup the Reynolds number here
  // matches the one its iteration settled on, within the tolerance.
  const double rho_k = dukler_density(rho_l, rho_g, lambda, hl);
  re = mixture_reynolds(rho_k, vm, D, lambda, mu_l, mu_g);
  // Smooth-pipe factor times Dukler's two-phase ratio in y = -ln(lambda).
  const double y = -std::log(lambda);
  // At lambda = 1, y is 0 and the ratio is 1, the single-phase value. At lambda = 0.1, y = 2.303,
  // the polynomial is about 1.624 and the ratio about 2.42. lambda must be above 0 for the
  // logarithm.
  const double ratio =
      1.0 + y / (1.281 - 0.478 * y + 0.444 * y * y - 0.094 * y * y * y + 0.00843 * y * y * y * y);
  f = (0.0056 + 0.5 / std::pow(re, 0.32)) * ratio;
  dpfg = rho_k * f * vm * vm / (kTwoGravityRounded * D * kIn2PerFt2);
  // The elevation term takes Flanigan's factor in place of hl, so a change of holdup moves only
  // the friction part.
  dpeg = theta < 0.0 ? 0.0 : rho_l * flanigan_factor(vsg) * std::sin(theta) / kIn2PerFt2;
  dpag = 0.0;
}

// The tests run from both ends inwards, and their order selects the piece. The step at a joint is
// small but real: at x = 1 the lower cubic gives 0.7457, while the upper one starts near 0.7557. A
// NaN fails every test and comes out of the last line as NaN.
double eaton_holdup_of_x(double x) noexcept {
  if (x <= 0.001) return 0.004;
  if (x >= 10.0) return 0.99;
  if (x > 1.0) return 0.655754 + 0.114678 * x - 0.015398 * x * x + 0.000709 * x * x * x;
  if (x > 0.06) return 0.154013 + 1.263817 * x - 0.919432 * x * x + 0.247296 * x * x * x;
  if (x > 0.006) return (4.039 - 15.906 * x) * x - 0.015;
  return 0.004 + 0.008 * (std::log10(x) + 3.0);
}

int32_t EATHL(PIPE_MAIN_CONTEXT& z, double P, double D, double rho_l, double /*rho_g*/,
              double sigma, double vsg, const LIMITED_VALUES& lv, double /*mu_g*/, double mu_l,
              double& hl) {
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  // Rejects NaN and infinity as well as zero and negative values.
  auto positive = [](double v) { return v > 0.0 && std::isfinite(v); };
  // The first failing property in this order is the one reported. A positive vm also makes the
  // later division vsl / vm valid.
  const std::string_view fault = !positive(vm)      ? "mixture velocity"
                                 : !positive(rho_l) ? "liquid density"
                                 : !positive(sigma) ? "surface tension"
                                 : !positive(mu_l)  ? "liquid viscosity"
                                 : !positive(P)     ? "pressure"
                                                    : "";
  const int32_t u = unit_nterm();
  if (!fault.empty()) {
    // Not a holdup of 0: that would pass for dry gas.
    if (u > 0)
      unit_write(u, (zwk::fmt::FreeLine{} << "Pipe/Eathl: invalid props: " << vm << rho_l << sigma).str());
    report_texts(msg::kInputOutOfRange, "EATHL", fault);
    return kStatusInputError;
  }
  if (!(vsl > 0.0)) {
    if (u > 0) unit_write(u, (zwk::fmt::FreeLine{} << "Pipe/Eathl: no liquid: " << vsl).str());
    hl = 0.0;
  } else {
    const double x = eaton_abscissa(velocity_numbers(vsl, vsg, D, rho_l, sigma, mu_l), P, 0.01);
    hl = std::max(eaton_holdup_of_x(x), vsl / vm);
  }
  // Runs for the dry case too, so the stored layer belongs to the holdup just returned and not to
  // an earlier one.
  chord_into_layer(z, hl, D);
  return 0;
}

void CHORD(double hl, double D, double& delta, double& h_liquid, double& chord, double& gas_perimeter,
           int32_t& ierr) {
  ierr = 0;
  // Both conditions are negated so that a NaN diameter or holdup is caught as well.
  if (!(D > 0.0) || !(hl >= 0.0 && hl <= 1.0)) {
    const int32_t u = unit_nterm();
    const bool bad_d = !(D > 0.0);
    if (u > 0) {
      unit_write(u, " *** ERROR ***");
      unit_write(u, " In subroutine CHORD");
      unit_write(u, bad_d ? " Pipe diameter=" + zwk::fmt::E(D, 9, 1)
                          : " Holdup=" + zwk::fmt::E(hl, 9, 1));
    }
    zwk::BOMBOUT(bad_d ? "CHORD: pipe diameter not positive" : "CHORD: holdup outside 0..1");
  }
  // An empty and a full pipe are the limits of the fit (x = 0 has no
  // logarithm).
  if (hl == 0.0 || hl == 1.0) {
    const bool full = hl == 1.0;
    delta = full ? 2.0 * kPi : 0.0;
    h_liquid = full ? D : 0.0;
    chord = 0.0;
    gas_perimeter = full ? 0.0 : kPi * D;
    return;
  }
  // The fit is applied to the smaller phase, so above one half the gas segment is solved and then
  // mirrored.
  const bool upper = hl > 0.5;
  const double x = kPi * (upper ? 1.0 - hl : hl);
  // Example: hl = 0.1 gives x = 0.314 and an angle of about 95.9 degrees, hence a chord of 0.743 D
  // and a liquid height of 0.165 D.
  delta = std::pow(10.0, (std::log10(x) + 6.119212) / 2.833719) * kPi / 180.0;
  chord = D * std::sin(delta / 2.0);
  if (upper) {
    // Must precede the next line: delta is still the gas-side angle here. For hl = 0.9 the height
    // is 0.835 D, and delta then becomes about 264.1 degrees, the liquid's angle.
    h_liquid = D * (1.0 + std::cos(delta / 2.0)) / 2.0;
    delta = 2.0 * kPi - delta;
  } else {
    h_liquid = D * (1.0 - std::cos(delta / 2.0)) / 2.0;
  }
  // Relies on delta being the liquid's angle in both cases by now.
  gas_perimeter = D * (2.0 * kPi - delta) / 2.0;
}

void chord_into_layer(PIPE_MAIN_CONTEXT& z, double hl, double D) {
  double delta = 0.0;
  int32_t ierr = 0;
  ContextStrat& st = z.strat;
  // The chord goes to st.si and the gas perimeter to st.sg; the central angle is dropped.
  CHORD(hl, D, delta, st.h_liquid, st.si, st.sg, ierr);
  st.layer_set = PIPE_TRUE;
}

}  // namespace pipe_eng
