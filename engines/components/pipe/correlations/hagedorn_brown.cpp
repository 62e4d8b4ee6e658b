// Hagedorn and Brown holdup and gradient, with the three charts of the
// method read by quadratic Lagrange interpolation; Gray holdup and
// gradient.
#include "engines/components/pipe/correlations/hagedorn_brown.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/correlations/orkiszewski.h"
#include "engines/components/pipe/correlations/regime_texts.h"
#include "engines/components/pipe/correlations/vertical_common.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/numeric.h"
#include "platform/kvo/kvo.h"

namespace pipe_eng {

namespace {

constexpr int32_t kChartOrder = 2;  // quadratic through three chart points

// Chart 1: CNL against Nl, ln CNL against ln Nl.
constexpr std::array<double, 10> kNl{0.002, 0.005, 0.01, 0.02, 0.03, 0.06, 0.1, 0.15, 0.2, 0.4};
// Ordinates for kNl, paired by position, so a point added to one array must be added to the other
// and to the sizes in LogCharts.
constexpr std::array<double, 10> kCnl{0.0019, 0.0022, 0.0024, 0.0028, 0.0033,
                                      0.0047, 0.0064, 0.008,  0.009,  0.0115};
// Chart 2: HL/psi against X1, HL/psi against ln X1; abscissae X1 x 1e5.
constexpr std::array<double, 12> kX1e5{0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 300, 1000};
// Ordinates for kX1e5, paired by position; these stay linear while the abscissae are read as
// logarithms.
constexpr std::array<double, 12> kHlPsi{0.04, 0.09, 0.15, 0.18, 0.25, 0.34,
                                        0.44, 0.65, 0.82, 0.92, 0.96, 1};
// Chart 3: psi against X2, both linear.
constexpr std::array<double, 12> kX2{0.01, 0.02, 0.025, 0.03, 0.035, 0.04,
                                     0.045, 0.05, 0.06, 0.07, 0.08, 0.09};
constexpr std::array<double, 12> kPsi{1, 1.1, 1.23, 1.4, 1.53, 1.6, 1.65, 1.68, 1.74, 1.78, 1.8, 1.83};

// Logarithms of the chart axes that are read logarithmically, taken once instead of at each
// lookup. Chart 3 is absent because both its axes are linear.
struct LogCharts {
  std::array<double, 10> ln_nl{}, ln_cnl{};
  std::array<double, 12> ln_x1e5{};
  LogCharts() noexcept {
    for (std::size_t i = 0; i < kNl.size(); ++i) {
      ln_nl[i] = std::log(kNl[i]);
      ln_cnl[i] = std::log(kCnl[i]);
    }
    for (std::size_t i = 0; i < kX1e5.size(); ++i) ln_x1e5[i] = std::log(kX1e5[i]);
  }
};
// Built on the first call and only read afterwards; C++ guarantees that this initialisation runs
// once even with several threads.
const LogCharts& charts() noexcept {
  static const LogCharts c;
  return c;
}

// xv must be on the same scale as x, so callers of a logarithmic axis pass a logarithm. Only the
// length of x is handed on, hence y must have at least as many points.
double chart(std::span<const double> x, std::span<const double> y, double xv) {
  return zwk::FLAGR8(x, y, xv, kChartOrder, static_cast<int32_t>(x.size()));
}

bool code_is(std::string_view code, std::string_view word) noexcept { return field_is(code, word); }

}  // namespace

// Interpolates in logarithms and converts back, so nl must be above 0; HGBRHL floors it at 1e-10.
// At the chart point nl = 0.01 the result is 0.0024.
double hb_cnl(double nl) {
  const LogCharts& c = charts();
  return std::exp(chart(c.ln_nl, c.ln_cnl, std::log(nl)));
}
// Takes X1 unscaled and applies the factor 1e5 itself: x1 = 1e-5 looks up ln 1 and gives 0.15.
double hb_holdup_over_psi(double x1) { return chart(charts().ln_x1e5, kHlPsi, std::log(x1 * 1e5)); }
// The floor of 1 means psi can raise the holdup but never lower it, whatever the chart returns for
// small X2.
double hb_psi(double x2) { return std::max(1.0, chart(kX2, kPsi, x2)); }

double hb_cnl_fit(double nl) noexcept {
  if (nl > 0.42) return 0.011;
  if (nl < 0.0029) return 0.002;
  return ((0.032399 * nl - 0.087949) * nl + 0.05305) * nl + 0.001822;
}

// Unlike hb_holdup_over_psi, this takes t = 1e5 X1, already scaled. The pieces compute percent,
// hence the division by 100: t = 10 gives 32.05 / 100 = 0.32, against 0.34 on the chart. At t = 0
// the last piece still gives a positive 0.031.
double hb_holdup_over_psi_fit(double t) noexcept {
  if (t > 500.0) return 1.0;
  if (t > 50.0) return ((8.1931e-7 * t * t + 0.3298) * t + (53.8323 - 9e-4 * t * t)) / 100.0;
  if (t >= 1.0) return ((6e-4 * t * t + 2.471) * t + (12.6687 - 0.0593 * t * t)) / 100.0;
  return (11.43 * (t - 0.3) + 6.5) / 100.0;
}

double hb_psi_fit(double x2) noexcept {
  if (x2 > 0.09) return 1.822;
  if (x2 >= 0.02) return (4127.8 * x2 * x2 + 67.6) * x2 + (0.0744 - 906.0 * x2 * x2);
  // The chart rises from 1 at 0.01 to 1.1 at 0.02, where the cubic above
  // takes over at 1.097; a slope of 109 would jump to 2.09 just below 0.02.
  if (x2 >= 0.01) return 10.0 * (x2 - 0.01) + 1.0;
  return 1.0;
}

// Forms the dimensionless velocity, diameter and viscosity numbers, reads CNL, HL/psi and psi from
// them in that order, and takes the product as holdup. Code "HBR" then adds a bubble-flow
// replacement and a no-slip floor. hl is not written on an error return, so callers must test ierr
// first.
void HGBRHL(PIPE_MAIN_CONTEXT& z, double rho_l, double P, double D, double sigma, double vsg,
            const LIMITED_VALUES& lv, double mu_l, double& hl, std::string_view /*text*/,
            std::string_view code, int32_t& ierr) {
  ierr = 0;
  if (!vertical_properties_ok("HGBRHL", kNeedSigma | kNeedLiquid | kNeedMuL, sigma, rho_l, 0.0, mu_l,
                              1.0, ierr))
    return;
  // The sum of the two velocities must not be zero, since lambda divides by it.
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  // Fourth root of rho_l / sigma. With rho_l = 64 and sigma = 4 the ratio is 16 and r4 is 2, so
  // vsg = 10 gives ngv = 38.76.
  const double r4 = std::sqrt(std::sqrt(rho_l / sigma));
  // The floors here and below keep the later logarithms, powers and divisions finite when a
  // velocity or the viscosity is zero.
  const double ngv = std::max(1.938 * std::max(vsg, 1e-5) * r4, 1e-10);
  const double nlv = std::max(1.938 * vsl * r4, 1e-10);
  const double nd = std::max(120.872 * D * std::sqrt(rho_l / sigma), 1e-10);
  const double nl = std::max(0.15726 * mu_l / std::sqrt(std::sqrt(rho_l * sigma * sigma * sigma)), 1e-10);
  const double pr = std::max(P, 0.01) / 14.7;
  // One switch selects fits or charts for all three lookups, so the two sets are never mixed
  // within a call.
  const bool fits = pipe_switch(PipeSwitch::kHagedornBrownFits);
  const double cnl = fits ? hb_cnl_fit(nl) : hb_cnl(nl);
  const double x1 = std::pow(pr, 0.1) * nlv * cnl / (std::pow(ngv, 0.575) * nd);
  const double t = 1e5 * x1;
  // The arguments differ on purpose: the fit wants the scaled t, while the chart function scales
  // x1 itself.
  const double hl_psi = fits ? hb_holdup_over_psi_fit(t) : hb_holdup_over_psi(x1);
  const double x2 = std::pow(nl, 0.38) * ngv / std::pow(nd, 2.14);
  const double psi = fits ? hb_psi_fit(x2) : hb_psi(x2);
  double h = hl_psi * psi;
  if (code_is(code, "HBR")) {
    const double hg = griffith_holdup(vsl, vsg);
    bool bubble;
    double hb = h;
    if (pipe_switch(PipeSwitch::kHagedornBrownOrkiszewskiMap)) {
      char text[30];
      int32_t n = -1;
      ORKMAP(z, D, rho_l, vsg, vsl, sigma, text, n, ierr);
      // Leaves before hl is assigned, so a failed map lookup yields no holdup.
      if (ierr != 0) return;
      bubble = field_is(std::string_view(text, 30), regime_text::kOrkBubble);
      if (pipe_switch(PipeSwitch::kHagedornBrownStoresRegime)) z.corr.regime = n;
      hb = bubble ? hg : h;
    } else {
      const double lb = griffith_boundary(vm, D);
      // Half-width of the transition band, as a share of the boundary gas fraction. A boundary of
      // 0.2 and a share of 0.25 give a band from 0.15 to 0.25.
      const double j = supp(Supp::kHagedornBrownBubbleBand) * lb;
      const double lg = vsg / vm;
      if (lg < lb - j) {
        // Below the band the flow counts as bubble and takes the Griffith holdup; above it the
        // chart or fit value stands. Without a positive width the second test catches the boundary
        // itself, so the interpolation never sees two equal abscissae.
        hb = hg;
      } else if (lg > lb + j || !(j > 0.0)) {
        hb = h;
      } else {
        const double x1b = lb - j, x2b = lb + j;
        hb = KVO_NTRPL8(&x1b, &x2b, &hg, &h, &lg);
      }
    }
    // Holdup may not fall below the no-slip liquid fraction: vsl = 2 and vsg = 8 turn a value of
    // 0.15 into 0.2.
    h = std::max(hb, lambda);
  }
  // Applies to the chart path only, where HL/psi = 0.9 times psi = 1.4 would give 1.26 and is held
  // to 1.
  if (!fits) h = std::clamp(h, 0.0, 1.0);
  hl = h;
  // On this key the intermediate results are published by position, so their order must stay. X1,
  // t and X2 are reported as 0 when the charts were used.
  if (field_is(std::string_view(z.extra.key, sizeof z.extra.key), "ZWK-7")) {
    const double vals[10] = {sigma, nl, ngv, nlv, cnl, fits ? x1 : 0.0, fits ? t : 0.0, hl_psi,
                             fits ? x2 : 0.0, psi};
    std::copy(std::begin(vals), std::end(vals), z.extra.values);
  }
}

// Friction uses the no-slip mass flux over the slip density, elevation the slip density alone, so
// hl must be known beforehand. On an error return the gradients, f and re are left unwritten.
void HGBRDP(const PIPE_MAIN_CONTEXT& z, double rho_g, double rho_l, double hl,
            const LIMITED_VALUES& lv, double vsg, double mu_l, double mu_g, double D,
            double roughness, double theta, double& f, double& dpag, double& dpeg, double& dpfg,
            std::string_view code, std::string_view text, double& re, int32_t& ierr) {
  ierr = 0;
  if (!vertical_properties_ok("HGBRDP", kNeedDensities | kNeedMuL | kNeedMuG, 1.0, rho_l, rho_g,
                              mu_l, mu_g, ierr))
    return;
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  // Roughness is in inches and D in feet, hence the 12.
  const double e = roughness / (12.0 * D);
  const double rho_n = (rho_l * vsl + rho_g * vsg) / vm;
  const double rho_s = rho_l * hl + rho_g * (1.0 - hl);
  // Written as a negated test so that a NaN is refused too; rho_s divides the friction term below.
  if (!(rho_s > 0.0)) {
    report_texts(msg::kInputOutOfRange, "HGBRDP", "slip density at or below 0");
    ierr = kStatusInputError;
    return;
  }
  // Geometric mean weighted by holdup: viscosities 1 and 0.01 at hl = 0.5 give 0.1.
  const double mu_s = std::pow(mu_l, hl) * std::pow(mu_g, 1.0 - hl);
  re = kReynoldsFactor * rho_n * vm * D / mu_s;
  MOODY(z, re, e, f);
  dpfg = f * (rho_n * vm) * (rho_n * vm) / (kPsiFromRhoV2G322 * D * rho_s);
  dpeg = rho_s * std::sin(theta) / kIn2PerFt2;
  dpag = 0.0;
  if (pipe_switch(PipeSwitch::kHagedornBrownBubbleFriction)) {
    if (!code_is(code, "HBO") && !code_is(code, "HBR")) zwk::BOMBOUT("Bug in hgbrdp.");
    // In bubble flow the friction is redone for the liquid alone at its actual velocity vsl / hl,
    // overwriting re, f and dpfg from above. The test on hl protects that division.
    if (code_is(code, "HBR") && field_is(text, regime_text::kOrkBubble) && hl > 0.0) {
      const double vl = vsl / hl;
      re = kReynoldsFactor * rho_l * vl * D / mu_l;
      MOODY(z, re, e, f);
      dpfg = f * rho_l * vl * vl / (kPsiFromRhoV2G322 * D);
    }
  }
}

// hl runs from 1 down to the no-slip fraction R / (1 + R) as the exponential term dies out. vsg
// must not be zero, because R divides by it, and rho_l must exceed rho_g.
void GRAYHL(double rho_n, double& hl, double D, double sigma, double vsg, const LIMITED_VALUES& lv,
            double rho_l, double rho_g, int32_t& ierr) {
  ierr = 0;
  if (!vertical_properties_ok("GRAYHL", kNeedSigma | kNeedDensities, sigma, rho_l, rho_g, 1.0, 1.0,
                              ierr))
    return;
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double R = vsl / vsg;
  const double drho = rho_l - rho_g;
  const double vm2 = vm * vm;
  double n1, n2;
  if (pipe_switch(PipeSwitch::kHagedornBrownConsistentUnits)) {
    n1 = rho_n * rho_n * vm2 * vm2 / (kGc * sigma * drho);
    n2 = kGc * D * D * drho / sigma;
  } else {
    n1 = 14.103 * rho_n * rho_n * vm2 * vm2 / (sigma * drho);
    n2 = 14598.5 * D * D * drho / sigma;
  }
  // B falls from 0.0814 without liquid towards about 0.052 when liquid dominates, as the logarithm
  // then nears ln 731.
  const double B = 0.0814 * (1.0 - 0.0554 * std::log(1.0 + 730.0 * R / (1.0 + R)));
  hl = 1.0 - (1.0 - std::exp(-2.314 * std::pow(n1 * (1.0 + 205.0 / n2), B))) / (1.0 + R);
}

void GRAYDP(const PIPE_MAIN_CONTEXT& z, std::string_view code, double rho_n, double& dpag,
            double& dpeg, double& dpfg, double hl, double D, double roughness, double rho_l,
            double rho_g, double mu_l, double mu_g, double lambda, double mass_rate, double& re,
            double theta, double& f, const LIMITED_VALUES& lv, double vsg, double sigma,
            int32_t& ierr) {
  ierr = 0;
  if (!vertical_properties_ok("GRAYDP", kNeedSigma | kNeedDensities | kNeedMuL | kNeedMuG, sigma,
                              rho_l, rho_g, mu_l, mu_g, ierr))
    return;
  if (!(rho_n > 0.0)) {
    report_texts(msg::kInputOutOfRange, "GRAYDP", "no-slip density at or below 0");
    ierr = kStatusInputError;
    return;
  }
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double R = vsl / vsg;
  // Mass flux over the flow area less the liquid the slip holds back.
  const double G = mass_rate / ((1.0 - (hl - lambda)) * kPi * D * D / 4.0);
  // "GRAYO" fixes the Reynolds number at 1e7; other codes use the holdup-weighted viscosity, and
  // an unrecognised one is logged and then treated like "GRAYM".
  if (code_is(code, "GRAYO")) {
    re = 1e7;
  } else {
    if (!code_is(code, "GRAYM")) {
      const int32_t u = unit_nterm();
      if (u > 0) unit_write(u, (zwk::fmt::FreeLine{} << " unrecognised correlation in graydp").str());
    }
    re = kReynoldsFactor * G * D / (mu_l * hl + mu_g * (1.0 - hl));
  }
  const double k = roughness / 12.0;
  double ke = 28.5 * 0.002204 * sigma / (rho_n * vm * vm);
  // At low liquid-gas ratios the roughness moves linearly from the pipe's own k at R = 0 to the
  // film value ke at R = 0.007, so R = 0.0035 gives their mean with the default divisor. The
  // second switch applies the blend at every R.
  if ((R < 0.007 && !pipe_switch(PipeSwitch::kHagedornBrownNoRoughnessBlend)) ||
      pipe_switch(PipeSwitch::kHagedornBrownRoughnessBlendAlways)) {
    constexpr double kK722 = 7.833333333333333e-05;
    // This variant ignores the film value: it starts from the constant at R = 0 and reaches k at R
    // = 0.0007.
    if (pipe_switch(PipeSwitch::kLongHistoryAndFixedRoughness))
      ke = (k - kK722) * R / 0.0007 + kK722;
    else
      ke =
          k + (ke - k) * R / (pipe_switch(PipeSwitch::kHagedornBrownBlendDivisor) ? 0.0007 : 0.007);
  }
  double eps;
  // With consistent units the pipe roughness is used directly and ke has no effect. Otherwise ke
  // is floored at 2.77e-5 before dividing by D, which for D = 0.25 means eps of at least 1.108e-4.
  if (pipe_switch(PipeSwitch::kHagedornBrownConsistentUnits)) {
    eps = roughness / (12.0 * D);
  } else {
    eps = std::max(2.77e-5, ke) / D;
    if (!pipe_switch(PipeSwitch::kHagedornBrownNoRoughnessCap)) eps = std::min(eps, 0.5);
  }
  MOODY(z, re, eps, f);
  dpfg = G * G * f /
         ((pipe_switch(PipeSwitch::kHagedornBrownConsistentUnits) ? kEightGc : kTwoGc) * rho_n * D *
          kIn2PerFt2);
  // The switch takes the elevation term as if the pipe were vertical, whatever theta is.
  const double s = pipe_switch(PipeSwitch::kHagedornBrownVerticalElevation) ? 1.0 : std::sin(theta);
  dpeg = (rho_l * hl + rho_g * (1.0 - hl)) * s / kIn2PerFt2;
  dpag = 0.0;
  if (pipe_switch(PipeSwitch::kVerticalMethodDebug)) {
    const int32_t u = unit_nterm();
    if (u > 0)
      unit_write(u, (zwk::fmt::FreeLine{} << "Sub. GRAYDP : rentp, rruftp, fftp" << re << eps << f).str());
  }
}

}  // namespace pipe_eng
