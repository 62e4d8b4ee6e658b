// Duns and Ros correlation: map, holdup, gradient and mist flow, with the
// three chart tables of the method as constant data read on logarithmic
// axes.
#include "engines/components/pipe/correlations/duns_ros.h"

#include <array>
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/correlations/regime_table.h"
#include "engines/components/pipe/correlations/regime_texts.h"
#include "engines/components/pipe/correlations/vertical_common.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"

namespace pipe_eng {

namespace {

namespace rt = regime_text;

// Chart 1: bubble boundary L1 + L2 Nlv against Nd; L linear in ln Nd.
constexpr std::array<double, 11> kNd{20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200};
constexpr std::array<double, 11> kL1{2, 1.97, 1.6, 1.3, 1.05, 1, 1, 1, 1, 1, 1};
constexpr std::array<double, 11> kL2{0.55, 0.74, 0.9, 1, 1.06, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1};

// Chart 2: slip factors against Nl, one row per Nl. F1, F2, F3, F5 and F7
// are linear in ln F against ln Nl, F4 and F6 (which change sign) linear in
// F against ln Nl.
constexpr std::array<double, 15> kNl{0.003, 0.005, 0.007, 0.01, 0.015, 0.02, 0.03, 0.05,
                                     0.08,  0.1,   0.15,  0.3,  0.5,   0.8,  1.5};
// Rows follow kNl one to one and columns are F1 to F7, so f[0] holds F1 and f[6] holds F7 in the
// code below.
constexpr double kF[15][7] = {
    // F1    F2    F3    F4   F5     F6     F7
    {1.25, 0.24, 0.83, -5, 0.218, 0.48, 0.125},   // 1  Nl 0.003
    {1.25, 0.24, 0.86, 9, 0.205, 0.2, 0.11},      // 2  0.005
    {1.25, 0.24, 0.98, 16, 0.195, 0.01, 0.098},   // 3  0.007
    {1.25, 0.24, 1.25, 22, 0.18, -0.1, 0.088},    // 4  0.01
    {1.26, 0.24, 1.64, 32, 0.177, -0.12, 0.078},  // 5  0.015
    {1.3, 0.27, 1.9, 36, 0.17, -0.1, 0.07},       // 6  0.02
    {1.36, 0.38, 2.3, 43, 0.158, 0.34, 0.062},    // 7  0.03
    {1.64, 0.59, 2.8, 51, 0.13, 0.96, 0.051},     // 8  0.05
    {1.9, 0.83, 3.1, 55, 0.08, 1.7, 0.043},       // 9  0.08
    {2.1, 0.95, 3.25, 55, 0.058, 2.14, 0.039},    // 10 0.1
    {2.05, 1.03, 3.4, 55, 0.045, 2.16, 0.034},    // 11 0.15
    {1.9, 0.98, 3.7, 55, 0.053, 1.86, 0.03},      // 12 0.3
    {1.65, 0.93, 3.8, 55, 0.067, 1.76, 0.027},    // 13 0.5
    {1.3, 0.85, 4, 55, 0.085, 1.74, 0.026},       // 14 0.8
    {0.95, 0.75, 4.1, 55, 0.105, 1.74, 0.024},    // 15 1.5
};
// F4 (-5 in the first row) and F6 (-0.1 and -0.12 in some rows) have no real logarithm, so they
// stay on a linear scale. A factor marked true must be positive throughout its column.
constexpr bool kLogF[7] = {true, true, true, false, true, false, true};

// Chart 3: bubble and slug friction factor f2 against X = f1 (vsg / vsl)
// Nd^(2/3); ln f2 linear in ln X.
constexpr std::array<double, 11> kX{0.001, 0.01, 0.1, 0.3, 0.5, 1, 3, 10, 70, 200, 500};
// All entries must be positive, since their logarithms are tabulated.
constexpr std::array<double, 11> kF2{1, 1.02, 1.05, 1.07, 1, 0.78, 0.51, 0.34, 0.22, 0.208, 0.208};

// The logarithms of the charts, taken once.
struct LogCharts {
  std::array<double, 11> ln_nd{}, ln_x{}, ln_f2{};
  std::array<double, 15> ln_nl{};
  std::array<std::array<double, 15>, 7> f{};  // by factor, ln F where kLogF
  // Takes each logarithm once, so a lookup needs only the logarithm of its own argument.
  LogCharts() noexcept {
    for (std::size_t i = 0; i < kNd.size(); ++i) ln_nd[i] = std::log(kNd[i]);
    for (std::size_t i = 0; i < kX.size(); ++i) {
      ln_x[i] = std::log(kX[i]);
      ln_f2[i] = std::log(kF2[i]);
    }
    for (std::size_t i = 0; i < kNl.size(); ++i) {
      ln_nl[i] = std::log(kNl[i]);
      // Rows and columns are swapped here: each factor becomes one contiguous series against ln
      // Nl, which is the shape FNXYL reads.
      for (int j = 0; j < 7; ++j) f[j][i] = kLogF[j] ? std::log(kF[i][j]) : kF[i][j];
    }
  }
};
const LogCharts& charts() noexcept {
  // Built on the first call and shared afterwards; C++ guarantees that concurrent first calls
  // construct it once.
  static const LogCharts c;
  return c;
}

// Transition is a blend of slug and mist in both DRHL and DRDP. Unknown makes both refuse the
// segment.
enum class DrBranch { Bubble, Slug, Transition, Mist, Unknown };

// Accepts the kDr texts written by DRMAP and also the kTd texts, so the holdup and gradient can
// follow a different map. Both stratified texts are treated as slug, and the intermittent one is
// matched by its prefix only.
DrBranch branch_of(std::string_view text) noexcept {
  auto is = [&](std::string_view w) { return field_is(text, w); };
  if (is(rt::kDrBubble) || is(rt::kTdDispersedBubble)) return DrBranch::Bubble;
  if (is(rt::kDrSlug) || is(rt::kTdStratSmooth) || is(rt::kTdStratWavy) ||
      text.substr(0, rt::kTdIntermittentPrefix.size()) == rt::kTdIntermittentPrefix)
    return DrBranch::Slug;
  if (is(rt::kDrTransition)) return DrBranch::Transition;
  if (is(rt::kDrAnnularMist) || is(rt::kTdAnnularDispersed)) return DrBranch::Mist;
  return DrBranch::Unknown;
}

// C of vs = S / C: (454 rho_l / (32.2 sigma))^0.25.
double slip_scale(double rho_l, double sigma) noexcept {
  // Two square roots give the fourth root. With rho_l = 50 and sigma = 30 the argument is about
  // 23.5 and C about 2.20, so a slip number of 2.2 means roughly 1 ft/s.
  return std::sqrt(std::sqrt(454.0 * rho_l / (kGravityRounded * sigma)));
}

}  // namespace

// Interpolates linearly in whatever axes it is given; the callers pass logarithms where the chart
// needs them. x must be ascending and y at least as long as x. Values beyond the ends are held.
double FNXYL(std::span<const double> x, std::span<const double> y, double xv) noexcept {
  // A NaN is handed back, so it is not mistaken for a chart value.
  if (std::isnan(xv)) return xv;
  const std::size_t n = x.size();
  if (xv <= x[0]) return y[0];
  if (xv >= x[n - 1]) return y[n - 1];
  // Ends before n because xv is below the last point here.
  std::size_t i = 1;
  while (x[i] <= xv) ++i;
  return y[i - 1] + (y[i] - y[i - 1]) * (xv - x[i - 1]) / (x[i] - x[i - 1]);
}

DrBubbleLimits dr_bubble_limits(double nd) noexcept {
  const LogCharts& c = charts();
  const double x = std::log(nd);
  // Only the Nd axis is logarithmic. Nd = 35 lies 0.536 of the way from 30 to 40, giving L1 = 1.77
  // and L2 = 0.826.
  return {FNXYL(c.ln_nd, kL1, x), FNXYL(c.ln_nd, kL2, x)};
}

DrSlipFactors dr_slip_factors(double nl) noexcept {
  const LogCharts& c = charts();
  const double x = std::log(nl);
  DrSlipFactors F{};
  for (int j = 0; j < 7; ++j) {
    const double v = FNXYL(c.ln_nl, c.f[j], x);
    // Undoes the logarithm for the factors stored that way. Halfway in ln Nl between 0.003 and
    // 0.005, F3 is the geometric mean 0.845 of 0.83 and 0.86, while F4 is the plain mean 2 of -5
    // and 9.
    F.f[j] = kLogF[j] ? std::exp(v) : v;
  }
  return F;
}

double dr_f2(double x) noexcept {
  const LogCharts& c = charts();
  // x = 0 has the logarithm minus infinity and is held at the first point, f2 = 1. At x = 0.707,
  // halfway in ln X between 0.5 and 1, the result is sqrt(1 * 0.78) = 0.883.
  return std::exp(FNXYL(c.ln_x, c.ln_f2, std::log(x)));
}

int dr_regime(double ngv, double nlv, double l1, double l2, double ls, double lm) noexcept {
  // With l1 = 1, l2 = 1.1 and Nlv = 10 the bubble region ends at Ngv = 12. A value exactly on that
  // boundary counts as bubble, because this test comes first.
  const double lb = l1 + l2 * nlv;
  if (ngv >= 0.0 && ngv <= lb) return 4;
  if (ngv >= lb && ngv <= ls) return 3;
  if (ngv > ls && ngv < lm) return 6;
  if (ngv >= lm) return 21;
  // Reached for a NaN velocity number, which fails every comparison; DRMAP turns it into an error.
  return -1;
}

double dr_bubble_slip(const DrSlipFactors& F, double nd, double nlv, double ngv) noexcept {
  // F3 is corrected for pipe size. With F3 = 1.25, F4 = 22 and Nd = 50 it becomes 0.81; F1 = 1.25,
  // F2 = 0.24, Nlv = 4 and Ngv = 5 then give S = 1.25 + 0.96 + 0.81 = 3.02.
  const double f3p = F.f[2] - F.f[3] / nd;
  const double r = ngv / (1.0 + nlv);
  return F.f[0] + F.f[1] * nlv + f3p * r * r;
}

double dr_slug_slip(const DrSlipFactors& F, double nd, double nlv, double ngv) noexcept {
  // F6 may be negative, but the Nd term shifts it: -0.1 at Nd = 50 becomes 1.35. With F5 = 0.18,
  // F7 = 0.088, Nlv = 4 and Ngv = 20 the slip number is about 13.1.
  const double f6p = 0.029 * nd + F.f[5];
  const double den = 1.0 + F.f[6] * nlv;
  return (1.0 + F.f[4]) * (std::pow(ngv, 0.982) + f6p) / (den * den);
}

void DRMAP(PIPE_MAIN_CONTEXT& z, double D, double rho_l, double vsg, const LIMITED_VALUES& lv,
           double /*mu_l*/, double sigma, std::span<char> text, int32_t& ierr) {
  ierr = 0;
  // The mask names only surface tension and liquid density, so the gas density and the viscosities
  // are passed as fillers.
  if (!vertical_properties_ok("DRMAP", kNeedSigma | kNeedLiquid, sigma, rho_l, 0.0, 1.0, 1.0, ierr)) {
    // Overwrites the text on failure, so an earlier segment's regime does not remain in the
    // buffer.
    zwk::ftext::assign(text, "!! unset !!");
    z.corr.regime = -1;
    return;
  }
  const double vsl = lv.vsl();
  // The viscosity is a filler of 1.0: the map reads nd, ngv, nlv, ls and lm, but not nl.
  const DrNumbers n = dr_numbers(D, rho_l, sigma, vsg, vsl, 1.0);
  const DrBubbleLimits b = dr_bubble_limits(n.nd);
  const int r = dr_regime(n.ngv, n.nlv, b.l1, b.l2, n.ls, n.lm);
  switch (r) {
    case 4: zwk::ftext::assign(text, rt::kDrBubble); break;
    case 3: zwk::ftext::assign(text, rt::kDrSlug); break;
    case 6: zwk::ftext::assign(text, rt::kDrTransition); break;
    case 21: zwk::ftext::assign(text, rt::kDrAnnularMist); break;
    default: {
      const int32_t u = unit_nterm();
      if (u > 0) {
        const std::string blanks(10, ' '), five(5, ' ');
        unit_write(u, blanks + "DUNS & ROS FLOW REGIME DETERMINATION FAILED" + "  XNLV =" +
                          zwk::fmt::G(n.nlv, 10, 3) + "  XNGV =" + zwk::fmt::G(n.ngv, 10, 3));
        unit_write(u, blanks + five + zwk::fmt::G(n.ls, 10, 3) + five + zwk::fmt::G(n.lm, 10, 3) +
                          five + zwk::fmt::G(b.l1, 10, 3) + five + zwk::fmt::G(b.l2, 10, 3));
      }
      // No region: the segment is refused rather than classified by the
      // previous segment's text.
      report_texts(msg::kResultNotANumber, "DRMAP", "gas or liquid velocity number");
      ierr = kStatusInputError;
      zwk::ftext::assign(text, "!! unset !!");
      z.corr.regime = -1;
      return;
    }
  }
  z.corr.regime = r;
}

void DRHL(const PIPE_MAIN_CONTEXT& /*z*/, std::string_view text, double D, double rho_l,
          double sigma, double vsg, const LIMITED_VALUES& lv, double mu_l, double& hl,
          int32_t& ierr) {
  ierr = 0;
  const DrBranch br = branch_of(text);
  // Returns with hl untouched, so the caller must look at ierr before using it.
  if (br == DrBranch::Unknown) {
    PIPE_WRONGF("Duns & Ros", "holdup", text);
    ierr = 1;
    report_number(msg::kDunsRosHoldupRegime);
    return;
  }
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  // Mist has no slip, so the holdup is lambda. Returning before the property check means surface
  // tension and liquid viscosity are not needed here.
  if (br == DrBranch::Mist) {
    hl = lambda;
    return;
  }
  if (!vertical_properties_ok("DRHL", kNeedSigma | kNeedLiquid | kNeedMuL, sigma, rho_l, 0.0, mu_l,
                              1.0, ierr))
    return;
  const DrNumbers n = dr_numbers(D, rho_l, sigma, vsg, vsl, mu_l);
  const DrSlipFactors F = dr_slip_factors(n.nl);
  // Transition takes the slug formula too; its share of mist is mixed in further down.
  const double S = br == DrBranch::Bubble ? dr_bubble_slip(F, n.nd, n.nlv, n.ngv)
                                          : dr_slug_slip(F, n.nd, n.nlv, n.ngv);
  // Dividing by the scale turns the dimensionless slip number into a velocity in ft/s.
  const double h = holdup_from_slip(S / slip_scale(rho_l, sigma), vsl, vsg);
  if (br == DrBranch::Transition) {
    const double A = transition_weight(n.lm, n.ls, n.ngv);
    // A is the slug share. With A = 0.25, h = 0.6 and lambda = 0.2 the holdup is 0.15 + 0.15 =
    // 0.30.
    hl = A * h + (1.0 - A) * lambda;
  } else {
    hl = h;
  }
}

void DRMIST(const PIPE_MAIN_CONTEXT& z, double /*P*/, double D, double e, double roughness,
            double sigma, double rho_l, double rho_g, double vsg, const LIMITED_VALUES& lv,
            double mu_g, double mu_l, double& A, double& rho_n, double& dpfg, double& f,
            double& re) {
  const double vsl = lv.vsl();
  const DrNumbers n = dr_numbers(D, rho_l, sigma, vsg, vsl, mu_l);
  // Handed out for DRDP's transition blend; in pure mist flow DRDP leaves it unused.
  A = transition_weight(n.lm, n.ls, n.ngv);
  const MistFlow m = mist_flow(z, kDunsRosMist, D, e, roughness, sigma, rho_l, rho_g, vsg, vsl,
                               mu_g, mu_l, n.ngv, n.lm);
  rho_n = m.rho_n;
  dpfg = m.dpfg;
  re = m.re;
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  // A second, no-slip Reynolds number that serves only to get the reference factor fn; the re
  // returned to the caller is the one from mist_flow.
  double re_n = kReynoldsFactor * m.rho_n * vm * D / (mu_l * lambda + mu_g * (1.0 - lambda));
  double fn = 0.0;
  MOODY(z, re_n, e, fn);
  // The result is a ratio of the mist friction factor to the no-slip Moody factor, not a friction
  // factor itself.
  f = m.fm / fn;
}

void DRDP(const PIPE_MAIN_CONTEXT& z, std::string_view text, double /*drag*/, double P, double D,
          double roughness, double theta, double sigma, double rho_l, double rho_g, double vsg,
          const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re, double hl, double& dpag,
          double& dpeg, double& dpfg, double& f, int32_t& ierr) {
  ierr = 0;
  const DrBranch br = branch_of(text);
  if (br == DrBranch::Unknown) {
    report_number(msg::kDunsRosGradientRegime);
    report_interr("Incorrect Flow Regime, routine DRDP", zwk::ftext::trimmed(text),
                  msg::kDunsRosGradientRegime);
    // The bubble and slug friction would be a guess for a regime the
    // method does not know: the segment is refused instead.
    ierr = kStatusInputError;
    return;
  }
  if (!vertical_properties_ok("DRDP", kNeedSigma | kNeedDensities | kNeedMuL | kNeedMuG, sigma,
                              rho_l, rho_g, mu_l, mu_g, ierr))
    return;
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  // The 12 converts the diameter to inches, to match a roughness in inches: 0.0018 with D = 0.5 ft
  // gives 0.0003.
  const double e = roughness / (12.0 * D);
  const double sin_t = std::sin(theta);
  const double rho_s = rho_l * hl + rho_g * (1.0 - hl);
  dpag = 0.0;
  // Pure mist takes friction and density from DRMIST and leaves before the liquid-based formulas,
  // so hl has no effect on its elevation term.
  if (br == DrBranch::Mist) {
    double A = 0.0, rho_n = 0.0;
    DRMIST(z, P, D, e, roughness, sigma, rho_l, rho_g, vsg, lv, mu_g, mu_l, A, rho_n, dpfg, f, re);
    dpeg = rho_n * sin_t / kIn2PerFt2;
    return;
  }
  // Based on the liquid's superficial velocity alone, as is the friction factor f1 drawn from it.
  re = kReynoldsFactor * rho_l * vsl * D / mu_l;
  double rl = re, f1 = 0.0;
  MOODY(z, rl, e, f1);
  const bool moody_form = pipe_switch(PipeSwitch::kDunsRosMoodyFriction);
  // Without the switch the chart and the correction below work with a quarter of the Moody factor,
  // for example 0.005 for 0.02; ftp is multiplied by 4 afterwards to restore the scale the
  // gradient uses.
  if (!moody_form) f1 /= 4.0;
  const double nd = dr_numbers(D, rho_l, sigma, vsg, vsl, mu_l).nd;
  // The floors keep the velocity ratio finite and above 0 for the logarithm in dr_f2. With f1 =
  // 0.005, vsg / vsl = 4 and Nd = 50, X is about 0.27 and f2 about 1.07.
  const double f2 = dr_f2(f1 * (std::max(vsg, 1e-5) / std::max(vsl, 1e-5)) * std::pow(nd, 0.6667));
  double ftp = f1 * f2 / (1.0 + f1 * std::sqrt(vsg / (50.0 * vsl)));
  if (!moody_form) ftp *= 4.0;
  f = ftp / f1;
  // Friction uses the liquid density with the product vsl * vm; the slip density rho_s enters only
  // the elevation term.
  dpfg = ftp * rho_l * vsl * vm / (kPsiFromRhoV2G322 * D);
  dpeg = rho_s * sin_t / kIn2PerFt2;
  if (br == DrBranch::Transition) {
    double A = 0.0, rho_n = 0.0, dpf_m = 0.0, f_m = 0.0;
    // The mist results go into separate variables so the slug values survive for the blend. re is
    // the exception: it is overwritten, so a transition segment reports the mist Reynolds number.
    DRMIST(z, P, D, e, roughness, sigma, rho_l, rho_g, vsg, lv, mu_g, mu_l, A, rho_n, dpf_m, f_m,
           re);
    f = A * f + (1.0 - A) * f_m;
    // The same weighting as the holdup in DRHL: A for the slug part, the rest for mist.
    dpfg = A * dpfg + (1.0 - A) * dpf_m;
    // Replaces the slip-density elevation set above with the one from DRMIST's density; without
    // the switch the value from hl stands.
    if (pipe_switch(PipeSwitch::kTransitionNoSlipElevation)) dpeg = rho_n * sin_t / kIn2PerFt2;
  }
}

}  // namespace pipe_eng
