// The Mukherjee and Brill correlation: flow pattern, holdup and gradient of
// a segment in one call.
#include "engines/components/pipe/correlations/mukherjee_brill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/correlations/tuning.h"
#include "engines/components/pipe/correlations/velocity_numbers.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "platform/kvo/kvo.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;
// The film-angle iteration: its convergence test on |new - estimate| (rad)
// and the steps after the first.
constexpr double kStratTolerance = 1e-14;
constexpr int kStratSteps = 40;

[[noreturn]] void killer(std::string_view text) {
  KILLER(text.data(), static_cast<int64_t>(text.size()));
  throw zwk::FatalEnd("mbprep", text, zwk::kFatalStatus);
}

// HHOLD coefficients C1..C6 of c = (C1 + C2 s + C3 s^2 + C4 Nl^2) Ngv^C5 / Nlv^C6.
struct HoldupFit {
  double c1, c2, c3, c4, c5, c6;
};
constexpr HoldupFit kUpflow{-0.380113, 0.129875, -0.119788, 2.343227, 0.475686, 0.288657};
constexpr HoldupFit kDownStratified{-1.330282, 4.808139, 4.171584, 56.262268, 0.079951, 0.504887};
constexpr HoldupFit kDownOther{-0.516644, 0.789805, 0.551627, 15.51921, 0.371771, 0.393952};

double sin_deg(double deg) noexcept { return std::sin(deg * kPi / 180.0); }

}  // namespace

void MBPREP(double roughness, double D, const LIMITED_VALUES& lv, double vsg, double sigma,
            double rho_l, double mu_l, double& e, double& vm, double& lambda, double& nlv,
            double& ngv, double& nl) {
  const double vsl = lv.vsl();
  vm = vsl + vsg;
  if (!(D > 0.0)) killer("zero or -ve pipe i.d. in MBPREP");
  if (!(vm > 0.0)) killer("zero or -ve no slip holdup in MBPREP");
  e = roughness / (12.0 * D);
  lambda = vsl / vm;
  const VelocityNumbers v = velocity_numbers(vsl, vsg, D, rho_l, sigma, mu_l);
  nlv = v.nlv;
  ngv = v.ngv;
  nl = v.nl;
}

MbBoundaries mb_boundaries(double nlv, double ngv, double nl, double s) noexcept {
  const double lg = std::log10(ngv), ll = std::log10(nlv);
  MbBoundaries b;
  b.ngv_sm = std::pow(10.0, 1.400575 - 2.694 * nl + 0.521084 * std::pow(nlv, 0.329066));
  b.nlv_bs = std::pow(10.0, 0.94 + 0.074 * s - 0.855 * s * s + 3.695 * nl + lg);
  b.ngv_bs = std::pow(10.0, 0.431 - 3.003 * nl + (1.132 - 1.138 * ll - 0.429 * ll * ll) * s);
  b.nlv_st = std::pow(10.0, 0.321 - 0.017 * ngv - 2.972 * nl - 4.267 * s - 3.925 * s * s -
                                0.033 * lg * lg);
  return b;
}

void FLOPAT2(double nlv, double ngv, double nl, double angle_deg, int32_t& pattern) {
  const MbBoundaries b = mb_boundaries(nlv, ngv, nl, sin_deg(angle_deg));
  if (ngv >= b.ngv_sm) pattern = kMbMist;
  else if (angle_deg > 0.0) pattern = nlv > b.nlv_bs ? kMbBubble : kMbSlug;
  else if (angle_deg < -30.0)
    pattern = ngv <= b.ngv_bs ? kMbBubble : nlv <= b.nlv_st ? kMbStratified : kMbSlug;
  else pattern = nlv <= b.nlv_st ? kMbStratified : ngv > b.ngv_bs ? kMbSlug : kMbBubble;
}

void FLOPAT(double nlv, double ngv, double nl, double angle_deg, int32_t& pattern) {
  const MbBoundaries b = mb_boundaries(nlv, ngv, nl, sin_deg(angle_deg));
  if (ngv >= b.ngv_sm) pattern = kMbMist;
  else if (angle_deg > 0.0) pattern = nlv > b.nlv_bs ? kMbBubble : kMbSlug;
  else if (!pipe_switch(PipeSwitch::kMukherjeeBrillOldPatternMap) && angle_deg < -30.0)
    pattern = ngv > b.ngv_bs ? kMbSlug : kMbBubble;
  else pattern = nlv <= b.nlv_st ? kMbStratified : ngv > b.ngv_bs ? kMbSlug : kMbBubble;
}

void HHOLD(double nlv, double ngv, double nl, double angle_deg, int32_t pattern, double& hl) {
  const double s = sin_deg(angle_deg);
  const HoldupFit& k = angle_deg > 0.0 ? kUpflow
                       : pattern == kMbStratified ? kDownStratified
                                                  : kDownOther;
  const double c = (k.c1 + k.c2 * s + k.c3 * s * s + k.c4 * nl * nl) * std::pow(ngv, k.c5) /
                   std::pow(nlv, k.c6);
  hl = std::min(0.999999, std::max(1e-6, std::exp(std::max(-10.0, std::min(3.0, c)))));
}

namespace {

// What CONV remembers between the calls of one iteration (cleared at state
// 0): the last estimate and its residual (new - estimate), the nearest
// estimates seen either side of the root with their residuals, and the side
// of the last one.
struct ConvTrack {
  double x_prev = 0.0, r_prev = 0.0;
  bool have_pos = false, have_neg = false;
  double x_pos = 0.0, r_pos = 0.0;  // residual > 0
  double x_neg = 0.0, r_neg = 0.0;  // residual < 0
  int side = 0;
};
ConvTrack g_conv;

}  // namespace

void CONV(double& estimate, double new_estimate, int32_t& state, double tolerance) {
  ConvTrack& t = g_conv;
  const double x = estimate, r = new_estimate - estimate;
  if (state == 0) {
    t = ConvTrack{};
    t.x_prev = x;
    t.r_prev = r;
    estimate = new_estimate;
    state = 1;
    return;
  }
  if (std::fabs(r) < tolerance) {
    estimate = new_estimate;
    state = 2;
    return;
  }
  const int side = r > 0.0 ? 1 : -1;
  if (side > 0) {
    t.have_pos = true;
    t.x_pos = x;
    t.r_pos = r;
  } else {
    t.have_neg = true;
    t.x_neg = x;
    t.r_neg = r;
  }
  double next = new_estimate;
  if (t.have_pos && t.have_neg) {
    // Regula falsi between the two sides (Illinois: the end kept twice in a
    // row has its residual halved, so neither end sticks), bisection when
    // the step would leave the bracket.
    if (side == t.side) (side > 0 ? t.r_neg : t.r_pos) *= 0.5;
    next = t.x_pos - t.r_pos * (t.x_neg - t.x_pos) / (t.r_neg - t.r_pos);
    const double lo = std::min(t.x_pos, t.x_neg), hi = std::max(t.x_pos, t.x_neg);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
  } else {
    // Before the root is bracketed: a secant through the last two
    // estimates, or plain substitution where that gives no number.
    const double den = r - t.r_prev;
    const double secant = den != 0.0 ? x - r * (x - t.x_prev) / den : new_estimate;
    if (std::isfinite(secant)) next = secant;
  }
  t.side = side;
  t.x_prev = x;
  t.r_prev = r;
  estimate = next;
}

double stratified_angle(double hl) noexcept {
  // The empty and the full pipe are the ends of the bracket.
  if (!(hl > 0.0)) return 0.0;
  if (hl >= 1.0) return 2.0 * kPi;
  const double target = 2.0 * kPi * hl;
  // Substitution delta <- 2 pi HL + sin(delta) from 0.001: one first step,
  // then CONV's safeguarded steps. The residual 2 pi HL + sin(delta) - delta
  // falls from 2 pi HL at 0 to 2 pi HL - 2 pi at 2 pi, so the root is
  // bracketed once both signs are seen; its tolerance keeps the angle at the
  // root to rounding (a residual of 0.01 would leave a thin film's angle
  // several per cent off).
  double d = 0.001;
  int32_t state = 0;
  CONV(d, target + std::sin(d), state, kStratTolerance);
  for (int step = 0; step < kStratSteps && state != 2; ++step)
    CONV(d, target + std::sin(d), state, kStratTolerance);
  return std::clamp(d, 0.0, 2.0 * kPi);
}

void STRAT(const PIPE_MAIN_CONTEXT& z, double theta, double vm, double lambda, double hl, double D,
           double e, double rho_g, double mu_g, double& dpfg, double& dpeg, double& total,
           double* f_gas) {
  const double delta = stratified_angle(hl);
  const double dg = D * (2.0 * kPi - delta + std::sin(delta)) /
                    (2.0 * kPi - delta + 2.0 * std::sin(delta / 2.0));
  const double vg = (vm - lambda * vm) / (1.0 - hl);
  double re = kReynoldsFactor * dg * vg * rho_g / mu_g;
  double fg = 0.0;
  MOODY(z, re, e, fg);
  dpfg = fg * vg * vg * rho_g / (kTwoGravityRounded * dg * kIn2PerFt2);
  dpeg = rho_g * std::sin(theta) / kIn2PerFt2;
  total = -(dpfg + dpeg);
  if (f_gas) *f_gas = fg;
}

double mb_mist_multiplier(double hr) noexcept {
  if (hr <= 0.01) return 1.0;
  if (hr <= 0.2) return 0.99;
  if (hr <= 0.3) return 1.1;
  if (hr <= 0.4) return 1.225;
  if (hr <= 0.7) return 1.275;
  if (hr <= 1.0) return 1.125;
  return 1.0;
}

void MUKBR(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double theta, double D, double P,
           double& vm, double rho_g, double rho_l, double mu_g, double mu_l, double& hl,
           double& dpfg, double& dpeg, double& dpag, std::span<char> text, double roughness,
           const LIMITED_VALUES& lv, double vsg, double sigma, double& f, int32_t& n) {
  double e, lambda, nlv, ngv, nl;
  MBPREP(roughness, D, lv, vsg, sigma, rho_l, mu_l, e, vm, lambda, nlv, ngv, nl);
  const double angle_deg = theta * 180.0 / kPi;
  int32_t pattern = 0;
  if (lambda > 0.9999) {
    assign(text, "LIQUID");
    n = 18;
    hl = lambda;
    pattern = kMbLiquid;
  } else if (lambda < 1e-4) {
    assign(text, "GAS");
    n = 19;
    hl = lambda;
    pattern = kMbGas;
  } else {
    // 982 or 92: the older pattern map
    if (pipe_switch(PipeSwitch::kMukherjeeBrillFlopat) ||
        pipe_switch(PipeSwitch::kMukherjeeBrillOldPatternMap))
      FLOPAT(nlv, ngv, nl, angle_deg, pattern);
    else FLOPAT2(nlv, ngv, nl, angle_deg, pattern);
    HHOLD(nlv, ngv, nl, angle_deg, pattern, hl);
    if (theta >= 0.0) hl = std::max(hl, lambda);
    TUNEHL(z, s, hl);
  }

  if (pattern == kMbStratified) {
    assign(text, "M & B STRAT.");
    n = 1;
    double total = 0.0;
    STRAT(z, theta, vm, lambda, hl, D, e, rho_g, mu_g, dpfg, dpeg, total, &f);
    dpag = 0.0;  // the gas-zone balance has no kinetic term
    return;
  }

  const double rho_n = rho_g * (1.0 - lambda) + rho_l * lambda;
  // The method's own rounding of the factor: its friction fits were made with 1489.
  double re =
      kReynoldsFactorMukherjeeBrill * D * rho_n * vm / (mu_g * (1.0 - lambda) + mu_l * lambda);
  double fn = 0.0;
  MOODY(z, re, e, fn);
  f = fn;
  const double rho_s = rho_l * hl + rho_g * (1.0 - hl);
  // Bubble and slug flow (and liquid) take the no-slip factor on the slip
  // density; only annular mist and gas the holdup-ratio multiplier.
  // 609: the bubble-slug friction for any pattern but mist, or HL >= 0.6
  const bool bubble_slug = pipe_switch(PipeSwitch::kMukherjeeBrillBubbleSlugRule)
                               ? (hl >= 0.6 || pattern != kMbMist)
                               : (pattern == kMbBubble || pattern == kMbSlug ||
                                  pattern == kMbLiquid || (hl >= 0.6 && pattern != kMbMist));
  if (bubble_slug) {
    if (pattern == kMbBubble) {
      assign(text, "M & B BUBBLE");
      n = 4;
    } else if (pattern == kMbSlug) {
      assign(text, "M & B SLUG");
      n = 3;
    }
    dpfg = fn * vm * vm * rho_s / (kTwoGravityRounded * D * kIn2PerFt2);
  } else {
    assign(text, "M & B MIST");
    n = 17;
    dpfg = mb_mist_multiplier(lambda / hl) * fn * vm * vm * rho_n /
           (kTwoGravityRounded * D * kIn2PerFt2);
  }
  dpeg = rho_s * std::sin(theta) / kIn2PerFt2;

  // 85: lambda in place of the gas superficial velocity
  const double v_ek =
      pipe_switch(PipeSwitch::kMukherjeeBrillKineticOnLambda) ? lambda : vm - lambda * vm;
  double ek = rho_s * vm * v_ek / (kGravityRounded * kIn2PerFt2 * P);
  if (ek > 0.95) {
    // Critical flow: the kinetic term would make the gradient unbounded.
    const std::string line = " MUKBR: kinetic energy term " + zwk::fmt::G(ek, 12, 5) +
                             " above 0.95 (critical flow); acceleration taken at 0.95";
    for (int32_t u : {unit_nterm(), unit_nmain()})
      if (u > 0) unit_write(u, line);
    ek = 0.95;
  }
  dpag = ek * (dpfg + dpeg) / (1.0 - ek);
}

}  // namespace pipe_eng
