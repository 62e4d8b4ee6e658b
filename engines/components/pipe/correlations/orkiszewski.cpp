// Orkiszewski correlation: map, bubble rise velocity, liquid distribution
// coefficient, holdup and gradient.
#include "engines/components/pipe/correlations/orkiszewski.h"

#include <algorithm>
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

constexpr double kGriffithSlip = 0.8;  // ft/s, bubble slip of the Griffith holdup

enum class OrkBranch { Bubble, Slug, Transition, Mist, Unknown };

// The regime passes from ORKMAP to ORKHL and ORKDP as text, so this match must cover the texts
// ORKMAP writes. Any other text, "!! unset !!" among them, gives Unknown, which both callers
// refuse with ierr 1.
OrkBranch branch_of(std::string_view text) noexcept {
  if (field_is(text, rt::kOrkBubble)) return OrkBranch::Bubble;
  if (field_is(text, rt::kOrkSlug)) return OrkBranch::Slug;
  if (field_is(text, rt::kOrkTransition)) return OrkBranch::Transition;
  if (field_is(text, rt::kOrkAnnularMist)) return OrkBranch::Mist;
  return OrkBranch::Unknown;
}

// A count from an engine parameter: 0 for anything below 1 or not a number.
int parameter_count(double v) noexcept { return v >= 1.0 ? static_cast<int>(std::min(v, 1000.0)) : 0; }

// Slug density of a coefficient g: the liquid in the slug and film plus the
// gas in the bubble, per unit of the mixture and bubble velocities.
double slug_density(const OrkGammaInput& in, double g) noexcept {
  return (in.rho_l * (in.vsl + in.vb) + in.rho_g * in.vsg) / (in.vm + in.vb) + g * in.rho_l;
}

// The least coefficient of the high-velocity region: the slug may hold no
// less liquid than its film carries down.
double gamma_limit(const OrkGammaInput& in, double g) noexcept {
  return -(in.vb / (in.vm + in.vb)) * (1.0 - slug_density(in, g) / in.rho_l);
}

}  // namespace

// The order of the tests matters: bubble flow is decided first on the gas fraction, and only then
// do the velocity-number limits apply. A velocity number that is not a number fails the last three
// comparisons and gives -1, provided the bubble test has not already passed.
int ork_regime(double lb, double lambda_g, double ngv, double ls, double lm) noexcept {
  if (lb > lambda_g) return 4;
  if (ngv <= ls) return 3;
  if (ngv > ls && ngv < lm) return 6;
  if (ngv >= lm) return 21;
  return -1;
}

// The gas fraction Hg is the smaller root of vsg / Hg - vsl / (1 - Hg) = kGriffithSlip, and the
// result is 1 - Hg. With vsl = vsg = 0.8 ft/s, B is 3, Hg is 0.382 and the holdup 0.618, against
// 0.5 without slip. The root stays real for velocities at or above zero.
double griffith_holdup(double vsl, double vsg) noexcept {
  const double B = 1.0 + (vsl + vsg) / kGriffithSlip;
  return 1.0 - 0.5 * (B - std::sqrt(B * B - 4.0 * vsg / kGriffithSlip));
}

// The floor takes over quickly as the velocity rises: at D = 0.25 ft, vm = 1 ft/s gives 0.184,
// while vm = 2 ft/s would give a negative value and so returns 0.13.
double griffith_boundary(double vm, double D) noexcept {
  return std::max(0.13, 1.071 - 0.2218 * vm * vm / D);
}

// Besides the text and number, the map leaves its velocity numbers and limits in z.vert, where
// ORKHL and ORKDP read them for the transition weight. It must therefore run before them for the
// same segment. The early return below leaves the values of the preceding call in place.
void ORKMAP(PIPE_MAIN_CONTEXT& z, double D, double rho_l, double vsg, double vsl, double sigma,
            std::span<char> text, int32_t& n, int32_t& ierr) {
  ierr = 0;
  if (!vertical_properties_ok("ORKMAP", kNeedSigma | kNeedLiquid, sigma, rho_l, 0.0, 1.0, 1.0,
                              ierr)) {
    zwk::ftext::assign(text, "!! unset !!");
    n = -1;
    return;
  }
  const double vm = vsl + vsg;
  const DrNumbers dn = dr_numbers(D, rho_l, sigma, vsg, vsl, 1.0);
  ContextVertical& v = z.vert;
  v.ork_nlv = dn.nlv;
  v.ork_ngv = dn.ngv;
  v.ork_ls = dn.ls;
  v.ork_lm = dn.lm;
  v.ork_lb = griffith_boundary(vm, D);
  // The bubble limit is compared with the no-slip gas fraction vsg / vm, not with a holdup.
  const int r = ork_regime(v.ork_lb, vsg / vm, dn.ngv, dn.ls, dn.lm);
  switch (r) {
    case 4: zwk::ftext::assign(text, rt::kOrkBubble); break;
    case 3: zwk::ftext::assign(text, rt::kOrkSlug); break;
    case 6: zwk::ftext::assign(text, rt::kOrkTransition); break;
    case 21: zwk::ftext::assign(text, rt::kOrkAnnularMist); break;
    // Reached when ork_regime returns -1. The inputs are listed on the terminal unit if it is
    // open, and the caller gets an error status with the unset text and n = -1.
    default: {
      const int32_t u = unit_nterm();
      if (u > 0) {
        auto g = [](double x) { return zwk::fmt::G(x, 10, 3); };
        unit_write(u, std::string(10, ' ') + "ORKISZEWSKI FLOW DETERMINATION FAILED" + "  z%xnlv =" +
                          g(dn.nlv) + "  z%xngv =" + g(dn.ngv) + "  z%xlm =" + g(dn.lm) + "z%xls =" +
                          g(dn.ls) + "  z%xlb =" + g(v.ork_lb) + " VSG=" + g(vsg) + " VSL =" + g(vsl) +
                          "VM=" + g(vm) + "  STENL =" + g(sigma) + " DL =" + g(rho_l));
      }
      report_texts(msg::kResultNotANumber, "ORKMAP", "gas or liquid velocity number");
      ierr = kStatusInputError;
      zwk::ftext::assign(text, "!! unset !!");
      n = -1;
      return;
    }
  }
  n = r;
}

// The rise velocity depends on the bubble Reynolds number, which depends on the rise velocity, so
// vb is found by repeated substitution from 0.5 sqrt(g D). On return reb belongs to the vb that
// entered the last pass, not to the final one. The divisions need mu_l, rho_l and D above zero.
void CEEF(double rho_l, double D, double& vb, double mu_l, double vm, double& reb) {
  const double g = std::sqrt(kGravityRounded * D);
  const double ren = kReynoldsFactor * rho_l * vm * D / mu_l;
  vb = 0.5 * g;
  for (int it = 1; it <= 11; ++it) {
    reb = kReynoldsFactor * rho_l * vb * D / mu_l;
    double next;
    if (reb <= 3000.0) {
      next = (0.546 + 8.74e-6 * ren) * g;
    } else if (reb >= 8000.0) {
      next = (0.35 + 8.74e-6 * ren) * g;
    } else {
      // Between the two Reynolds limits vb is the positive root of a quadratic, in which the
      // viscosity term adds to the inertial part c.
      const double c = (0.251 + 8.74e-6 * ren) * g;
      next = 0.5 * (c + std::sqrt(c * c + 13.59 * mu_l / (rho_l * std::sqrt(D))));
    }
    // The test is absolute, 0.01 ft/s, so it is relatively looser in small pipes, where vb is
    // small.
    if (std::fabs(next - vb) <= 0.01) {
      vb = next;
      return;
    }
    // Pass 11 leaves the function whether or not it has converged, so the loop never ends by its
    // own condition.
    if (it == 11) {
      // The two branches either side of a Reynolds limit can alternate:
      // the middle of the last two is taken.
      const double last = vb;
      vb = 0.5 * (vb + next);
      if (pipe_switch(PipeSwitch::kVerticalMethodDebug)) {
        const std::string line =
            (zwk::fmt::FreeLine{} << "Sub. ceef failed to converge. " << int32_t{it} << last << next)
                .str();
        for (int32_t u : {unit_nterm(), unit_nmain()})
          if (u > 0) unit_write(u, line);
      }
      return;
    }
    vb = next;
  }
}

// Builds the liquid distribution coefficient from a low-velocity and a high-velocity form, each
// blended between oil- and water-continuous fits by water cut, then blends the two by mixture
// velocity. The logarithms need mu_l, vm and D above zero.
OrkGamma ork_gamma(const OrkGammaInput& in) {
  OrkGamma r{};
  const double s50 = supp(Supp::kOrkiszewskiWaterCutBlendFirst),
               s51 = supp(Supp::kOrkiszewskiWaterCutBlendSecond),
               s52 = supp(Supp::kOrkiszewskiVelocityBlendFirst),
               s53 = supp(Supp::kOrkiszewskiVelocityBlendSecond);
  const double lmu = std::log10(in.mu_l), lmu1 = std::log10(in.mu_l + 1.0);
  const double lvm = std::log10(in.vm), ld = std::log10(in.D);
  const double t = ntrpl8l_weight(s52, s53, in.vm);
  // Each form is worked out only where it has weight; inside the blending band between s52 and s53
  // both are. The negated tests also keep both when the weight is not a number.
  r.has_low = !(t >= 1.0);
  r.has_high = !(t <= 0.0);
  if (r.has_low) {
    // Water- and oil-continuous forms below 10 ft/s.
    const double gw = 0.013 * lmu / std::pow(in.D, 1.38) - 0.681 + 0.232 * lvm - 0.428 * ld;
    const double go = 0.0127 * lmu1 / std::pow(in.D, 1.415) - 0.284 + 0.167 * lvm + 0.113 * ld;
    // The floor falls in proportion to velocity: at vm = 5 ft/s the coefficient may go no lower
    // than -0.325.
    r.low = std::max(-0.065 * in.vm, PIPE_NTRPL8L(s50, s51, go, gw, in.water_cut));
  }
  if (r.has_high) {
    // Above 10 ft/s. The published exponent of D in the first oil-continuous
    // term is 1.371.
    const double gw = 0.045 * lmu / std::pow(in.D, 0.799) - 0.709 - 0.162 * lvm - 0.888 * ld;
    r.x = -lvm * (0.01 * lmu1 / std::pow(in.D, 1.571) + 0.397 + 0.63 * ld);
    const double go = 0.0274 * lmu1 / std::pow(in.D, 1.371) + 0.161 + 0.569 * ld + r.x;
    double g = PIPE_NTRPL8L(s50, s51, go, gw, in.water_cut);
    // The limit is itself a function of g through the slug density, so lifting g to the limit
    // lifts the limit too. For positive velocities it rises by only the fraction vb / (vm + vb) of
    // the change in g, 1/12 for vb = 1 and vm = 11 ft/s, so further passes add ever smaller steps.
    double lim = gamma_limit(in, g);
    if (g < lim) {
      g = lim;
      // With the parameter below 1 the limit is applied once and not worked out again.
      const int extra = parameter_count(supp(Supp::kOrkiszewskiConstraintIterations));
      for (int i = 1; i <= extra; ++i) {
        lim = gamma_limit(in, g);
        if (!(lim > g)) break;
        const int32_t u = unit_nterm();
        if (u > 0)
          unit_write(u, " Iteration" + zwk::fmt::I(i, 2) + " in Orkiszewski LIMIT2 calc: DELTA=" +
                            zwk::fmt::G(g, 12, 5) + "  Limit=" + zwk::fmt::G(lim, 12, 5));
        g = lim;
      }
    }
    r.high = std::max(-0.065 * in.vm, g);
  }
  r.gamma = PIPE_NTRPL8L(s52, s53, r.low, r.high, in.vm);
  // Both forms must be present here, since a skipped one still holds 0 and the minimum could pick
  // that instead of a real coefficient.
  if (pipe_switch(PipeSwitch::kOrkiszewskiSmallerGamma) && r.has_low && r.has_high)
    r.gamma = std::min(r.low, r.high);
  return r;
}

// Holdup by regime: Griffith's slip for bubble flow, no slip for mist, and the slug density for
// slug and transition. Transition needs the limits ORKMAP stored in z.vert, and the ork_vb and
// ork_gamma written here are what ORKDP uses for slug friction, so the three run in that order on
// one segment.
void ORKHL(PIPE_MAIN_CONTEXT& z, double theta, double rho_g, double rho_l, std::string_view text,
           double& hl, double D, double mu_l, double vsg, const LIMITED_VALUES& lv,
           double water_cut, double /*sigma*/, int32_t& ierr) {
  ierr = 0;
  ContextVertical& v = z.vert;
  // Cleared before any exit, so that a bubble, mist or refused segment does not carry the slug
  // values of an earlier one.
  v.ork_gamma = 0.0;
  v.ork_vb = 0.0;
  const OrkBranch br = branch_of(text);
  if (br == OrkBranch::Unknown) {
    PIPE_WRONGF("Orkiszewski", "holdup", text);
    ierr = 1;
    report_number(msg::kOrkiszewskiHoldupRegime);
    return;
  }
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  double x = 0.0, rho_s = 0.0, unfloored = 0.0, reb = 0.0;
  double h = 0.0;
  switch (br) {
    case OrkBranch::Bubble: h = griffith_holdup(vsl, vsg); break;
    case OrkBranch::Mist: h = lambda; break;
    default: {
      if (!vertical_properties_ok("ORKHL", kNeedDensities | kNeedMuL, 1.0, rho_l, rho_g, mu_l, 1.0,
                                  ierr))
        return;
      CEEF(rho_l, D, v.ork_vb, mu_l, vm, reb);
      const OrkGammaInput in{D, mu_l, vm, vsl, vsg, rho_l, rho_g, v.ork_vb, water_cut};
      const OrkGamma g = ork_gamma(in);
      x = g.x;
      v.ork_gamma = g.gamma;
      if (pipe_switch(PipeSwitch::kOrkiszewskiGammaListing)) {
        const int32_t u = unit_nprim();
        if (u > 0)
          unit_write(u, (zwk::fmt::FreeLine{} << "ORKHL:" << D << mu_l << vm << water_cut << v.ork_vb
                                              << g.low << g.high << g.x << g.gamma)
                            .str());
      }
      rho_s = slug_density(in, g.gamma);
      // Inverts rho_s = rho_l h + rho_g (1 - h): with densities 50 and 2 lb/ft3, a slug density of
      // 26 gives a holdup of 0.5.
      h = (rho_s - rho_g) / (rho_l - rho_g);
      unfloored = h;
      const bool up = theta > 0.0;
      const double floor =
          (up ? supp(Supp::kOrkiszewskiHoldupFloorUp) : supp(Supp::kOrkiszewskiHoldupFloorOther)) *
          lambda;
      // The floor acts on the slug holdup before the transition blend, so the blended value starts
      // from a floored one. Bubble and mist flow do not pass through it.
      if (h < floor) {
        h = floor;
        if (supp(Supp::kOrkiszewskiFloorNote) == 1.0) {
          for (int32_t u : {unit_nterm(), unit_nmain()}) {
            if (u <= 0) continue;
            unit_write(u, "");
            unit_write(u, " Unrealistic Orkiszewski liquid holdup obtained : " +
                              zwk::fmt::F(unfloored, 5, 2));
            unit_write(u, std::string(", Set to ") + (up ? "noslip" : "1/10th of noslip") +
                              " liquid holdup : " + zwk::fmt::F(h, 5, 2));
          }
        }
      }
      if (br == OrkBranch::Transition) {
        const double A = transition_weight(v.ork_lm, v.ork_ls, v.ork_ngv);
        // A is the slug share: with A = 0.25, slug holdup 0.4 and lambda 0.2, the result is 0.25.
        h = A * h + (1.0 - A) * lambda;
      }
      break;
    }
  }
  // A coefficient far outside its data can put the slug density beyond
  // either phase's; a holdup is a fraction.
  hl = std::clamp(h, 0.0, 1.0);
  // The working values are handed out only when the key asks for them. For bubble and mist flow
  // the slug entries are the zeros they were initialised with.
  if (field_is(std::string_view(z.extra.key, sizeof z.extra.key), "ORK")) {
    const double vals[10] = {water_cut, vm, x, v.ork_gamma, rho_s, unfloored, hl, v.ork_vb, reb, 0.0};
    std::copy(std::begin(vals), std::end(vals), z.extra.values);
  }
}

// Slug flow returns after its own terms, while transition goes on to the mist terms and blends the
// two. The rise velocity, coefficient and limits come from z.vert and hl from the caller, so they
// must belong to this segment.
void ORKDP(const PIPE_MAIN_CONTEXT& z, std::string_view text, double /*P*/, double D,
           double roughness, double theta, double sigma, double rho_l, double rho_g, double vsg,
           const LIMITED_VALUES& lv, double mu_g, double mu_l, double& re, double& f, double hl,
           double& dpag, double& dpeg, double& dpfg, int32_t& ierr) {
  ierr = 0;
  const OrkBranch br = branch_of(text);
  if (br == OrkBranch::Unknown) {
    PIPE_WRONGF("Orkiszewski", "pressure loss", text);
    ierr = 1;
    report_number(msg::kRegimeNotRecognised);
    return;
  }
  if (!vertical_properties_ok("ORKDP", kNeedSigma | kNeedDensities | kNeedMuL | kNeedMuG, sigma,
                              rho_l, rho_g, mu_l, mu_g, ierr))
    return;
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  // The small minimum keeps the relative roughness above zero for a smooth pipe.
  const double e = std::max(roughness, 1e-10) / (12.0 * D);
  const double rho_s = rho_l * hl + rho_g * (1.0 - hl);
  const double sin_t = std::sin(theta);
  // The factor reported for bubble and slug flow: the no-slip one.
  auto no_slip_factor = [&] {
    double rn = kReynoldsFactor * rho_s * vm * D / (mu_l * lambda + mu_g * (1.0 - lambda));
    double fn = 0.0;
    MOODY(z, rn, e, fn);
    return fn;
  };
  dpag = 0.0;
  if (br == OrkBranch::Bubble) {
    // Guards the division by hl below; the negated form also catches a holdup that is not a
    // number.
    if (!(hl > 0.0)) {
      report_texts(msg::kInputOutOfRange, "ORKDP", "bubble-flow holdup at or below 0");
      ierr = kStatusInputError;
      return;
    }
    // Friction of the liquid at its in-situ velocity.
    const double vl = vsl / hl;
    re = kReynoldsFactor * rho_l * vl * D / mu_l;
    double fb = 0.0;
    MOODY(z, re, e, fb);
    dpfg = fb * rho_l * vl * vl / (kPsiFromRhoV2G322 * D);
    dpeg = rho_s * sin_t / kIn2PerFt2;
    f = no_slip_factor();
    return;
  }
  double dpf_slug = 0.0;
  if (br == OrkBranch::Slug || br == OrkBranch::Transition) {
    const double vb = z.vert.ork_vb;
    // The switch takes the coefficient out of the friction only; the elevation term still feels it
    // through hl.
    const double gamma =
        pipe_switch(PipeSwitch::kOrkiszewskiFrictionWithoutGamma) ? 0.0 : z.vert.ork_gamma;
    re = kReynoldsFactor * rho_l * vm * D / mu_l;
    double fs = 0.0;
    MOODY(z, re, e, fs);
    // The bracket scales the all-liquid friction at vm: with vsl = vsg = 2 ft/s, vb = 1 ft/s and
    // gamma = -0.1 it is 3/5 - 0.1 = 0.5.
    dpf_slug = fs * rho_l * vm * vm / (kPsiFromRhoV2G322 * D) * ((vsl + vb) / (vb + vm) + gamma);
    dpfg = dpf_slug;
    dpeg = rho_s * sin_t / kIn2PerFt2;
    f = no_slip_factor();
    // For transition, re, f, dpfg and dpeg set above are overwritten below; only dpf_slug is
    // carried into the blend, and the reported re and f are those of the mist.
    if (br == OrkBranch::Slug) return;
  }
  const ContextVertical& v = z.vert;
  const MistFlow m = mist_flow(z, kOrkiszewskiMist, D, e, roughness, sigma, rho_l, rho_g, vsg, vsl,
                               mu_g, mu_l, v.ork_ngv, v.ork_lm);
  re = m.re;
  f = m.fm;
  dpfg = m.dpfg;
  dpeg = m.rho_n * sin_t / kIn2PerFt2;
  if (br == OrkBranch::Transition) {
    // The same weight as in ORKHL, from the same stored limits, so friction and holdup are blended
    // alike.
    const double A = transition_weight(v.ork_lm, v.ork_ls, v.ork_ngv);
    dpfg = A * dpf_slug + (1.0 - A) * m.dpfg;
    // The slip density needs no weighting here, because hl was already blended between slug and
    // no-slip holdup in ORKHL; applying A again would count it twice.
    dpeg = (pipe_switch(PipeSwitch::kTransitionNoSlipElevation) ? m.rho_n : rho_s) * sin_t /
           kIn2PerFt2;
  }
}

}  // namespace pipe_eng
