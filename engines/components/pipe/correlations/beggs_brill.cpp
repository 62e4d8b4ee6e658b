#include "engines/components/pipe/correlations/beggs_brill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/correlations/regime_table.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"

namespace pipe_eng {

namespace {

bool code_is(std::string_view code, std::string_view word) { return field_is(code, word); }

double froude(double vm, double D) noexcept { return vm * vm / (kGc * D); }

// Horizontal holdup and inclination-corrected holdup of one branch.
struct Branch {
  double a, b, c;
  double up[4], down[4];
  bool corrected;
};
constexpr Branch kSegregated{0.98, 0.4846, 0.0868, {0.011, -3.768, 3.539, -1.614},
                             {4.7, -0.3692, 0.1244, -0.5056}, true};
constexpr Branch kIntermittent{0.845, 0.5351, 0.0173, {2.96, 0.305, -0.4473, 0.0978},
                               {4.7, -0.3692, 0.1244, -0.5056}, true};
constexpr Branch kDistributed{1.065, 0.5824, 0.0609, {}, {}, false};

// Powers are taken in the logarithmic domain: the correction's logarithm
// is a sum of logarithms, and every power one exponential.
double branch_holdup(const Branch& br, double lambda, double fr, double nlv, double theta,
                     double B) noexcept {
  if (std::isnan(lambda)) return lambda;
  if (lambda <= 0.0) return 0.0;
  const double ll = std::log(lambda), lf = std::log(fr);
  const double h0 = std::max(lambda, std::min(1.0, br.a * std::exp(br.b * ll - br.c * lf)));
  if (!br.corrected) return h0;
  const double* k = theta >= 0.0 ? br.up : br.down;
  // ln(k1 lambda^k2 Nlv^k3 Fr^k4); a liquid velocity number of 0 gives no correction.
  const double lnarg = nlv > 0.0 ? std::log(k[0]) + k[1] * ll + k[2] * std::log(nlv) + k[3] * lf
                                 : -INFINITY;
  const double C = std::max(0.0, (1.0 - lambda) * lnarg);
  const double psi = 1.0 + C * B;
  return std::min(1.0, std::max(0.2 * lambda, h0 * psi));
}

enum class BbBranch { Segregated, Transition, Intermittent, Distributed, Unknown };

BbBranch branch_of(std::string_view text) {
  auto is = [&](std::string_view w) { return field_is(text, w); };
  if (is("B/B SEGREGATED") || is("T/D STRAT.SMOOTH") || is("T/D STRAT. WAVY"))
    return BbBranch::Segregated;
  if (is("B/B TRANSITION")) return BbBranch::Transition;
  if (is("B/B INTERMITTENT") || text.substr(0, 7) == "T/D INT") return BbBranch::Intermittent;
  if (is("B/B DISTRIBUTED") || is("T/D ANNULAR DISP") || is("T/D DISP. BUBBLE"))
    return BbBranch::Distributed;
  return BbBranch::Unknown;
}

}  // namespace

BbBoundaries bb_boundaries(double lambda) noexcept {
  const double ll = std::log(lambda);
  return {316.0 * std::exp(0.302 * ll), 0.0009252 * std::exp(-2.4684 * ll),
          0.1 * std::exp(-1.4516 * ll), 0.5 * std::exp(-6.738 * ll)};
}

int bb_regime(double lambda, double fr) noexcept {
  const BbBoundaries b = bb_boundaries(lambda);
  if (lambda < 0.01 && fr < b.L1) return 5;
  if (lambda >= 0.01 && fr < b.L2) return 5;
  if (lambda >= 0.01 && fr >= b.L2 && fr <= b.L3) return 6;
  if (lambda >= 0.01 && lambda < 0.4 && fr > b.L3 && fr <= b.L1) return 7;
  if (lambda >= 0.4 && fr > b.L3 && fr <= b.L4) return 7;
  if (lambda < 0.4 && fr >= b.L1) return 8;
  if (lambda >= 0.4 && fr > b.L4) return 8;
  return -1;
}

void BBMAP(PIPE_MAIN_CONTEXT& z, double D, double vsg, double vsl, std::span<char> text) {
  const double vm = vsl + vsg;
  const double lambda = std::max(vsl / vm, 1e-5);
  const double fr = froude(vm, D);
  const int n = bb_regime(lambda, fr);
  switch (n) {
    case 5: zwk::ftext::assign(text, "B/B SEGREGATED"); break;
    case 6: zwk::ftext::assign(text, "B/B TRANSITION"); break;
    case 7: zwk::ftext::assign(text, "B/B INTERMITTENT"); break;
    case 8: zwk::ftext::assign(text, "B/B DISTRIBUTED"); break;
    default: {
      const int32_t u = unit_nterm();
      if (u > 0)
        unit_write(u, std::string(10, ' ') + "BEGGS & BRILL FLOW REGIME DETERMINATION FAILED" +
                          "  LIQ.FRACTION.=" + zwk::fmt::F(lambda, 10, 6) + "  FROUDE NO.=" +
                          zwk::fmt::F(fr, 10, 3));
      return;
    }
  }
  z.corr.regime = n;
}

void BBHL(const PIPE_MAIN_CONTEXT& /*z*/, std::string_view code, std::string_view text, double theta,
          double D, double rho_l, double sigma, double vsg, const LIMITED_VALUES& lv, double& hl,
          int32_t& ierr) {
  ierr = 0;
  const double vsl = lv.vsl();
  double lambda = 0.0, fr = 0.0;
  double h = hl;
  bool corrections_only = false;
  if (!pipe_switch(PipeSwitch::kBeggsBrillNoSinglePhaseShortcut) && (vsl <= 0.0 || vsg <= 0.0)) {
    h = vsl <= 0.0 ? 0.0 : 1.0;
    if (!pipe_switch(PipeSwitch::kBeggsBrillSinglePhaseContinues)) {
      hl = h;
      return;
    }
    theta = 0.0;
    corrections_only = true;
  }
  if (!corrections_only) {
    const double vm = vsl + vsg;
    lambda = vsl / vm;
    fr = froude(vm, D);
    const double nlv = 1.938 * vsl * std::sqrt(std::sqrt(rho_l / std::max(sigma, 1e-10)));
    const double s = std::sin(1.8 * theta);
    const double B = s - 0.333 * s * s * s;
    switch (branch_of(text)) {
      case BbBranch::Segregated: h = branch_holdup(kSegregated, lambda, fr, nlv, theta, B); break;
      case BbBranch::Intermittent: h = branch_holdup(kIntermittent, lambda, fr, nlv, theta, B); break;
      case BbBranch::Distributed: h = branch_holdup(kDistributed, lambda, fr, nlv, theta, B); break;
      case BbBranch::Transition: {
        const double hs = branch_holdup(kSegregated, lambda, fr, nlv, theta, B);
        const double hi = branch_holdup(kIntermittent, lambda, fr, nlv, theta, B);
        const BbBoundaries b = bb_boundaries(lambda);
        // The two boundaries meet only at lambda = 0.01; there the blend is
        // taken half and half instead of dividing by zero.
        const double A = b.L3 > b.L2 ? (b.L3 - fr) / (b.L3 - b.L2) : 0.5;
        h = A * hs + (1.0 - A) * hi;
        break;
      }
      case BbBranch::Unknown:
        PIPE_WRONGF("Beggs and Brill", "holdup", text);
        ierr = 1;
        report_number(msg::kBeggsBrillRegime);
        return;
    }
  }
  if (code_is(code, "BBR")) {
    // Payne's corrections of the holdup.
    if (theta >= 0.0) {
      if (!pipe_switch(PipeSwitch::kBeggsBrillNoInclinationFactor)) h *= 0.924;
      if (!pipe_switch(PipeSwitch::kBeggsBrillNoLambdaFloor)) h = std::max(lambda, h);
    } else if (!pipe_switch(PipeSwitch::kBeggsBrillNoInclinationFactor)) {
      h *= 0.685;
    }
  }
  hl = h;
  if (pipe_switch(PipeSwitch::kBeggsBrillHoldupLine)) {
    const int32_t u = unit_nprim();
    if (u > 0)
      unit_write(u, "BBHL: hl,frnl,frnum:" + zwk::fmt::G(hl, 14, 7) + zwk::fmt::G(lambda, 14, 7) +
                        zwk::fmt::G(fr, 14, 7));
  }
}

double bb_friction_exponent(double y) noexcept {
  if (std::isnan(y)) return y;
  if (y > 1.0 && y < 1.2) return std::log(2.2 * y - 1.2);
  if (std::isinf(y)) return 0.0;  // the fitted form tends to 0 as y grows
  // The fitted denominator has a second zero near y = 2e-4, far below the
  // measured data; y is held at 1e-3 there so that S stays bounded.
  const double x = std::log(std::max(y, 1e-3));
  const double x2 = x * x;
  return x / (-0.0523 + 3.182 * x - 0.8725 * x2 + 0.01853 * x2 * x2);
}

void FRNBB(const PIPE_MAIN_CONTEXT& z, std::string_view code, double& re, double& e, double lambda,
           double hl, double& ftp, double& f_reported) {
  double fn = 0.0, b = 0.0;
  if (code_is(code, "BBR")) {
    MOODY(z, re, e, fn);
  } else {
    b = re / (4.5223 * std::log10(re) - 3.8215);
    if (b > 0.0 && std::isfinite(b)) {
      const double l = 2.0 * std::log10(b);
      fn = 1.0 / (l * l);
    } else {
      e = 1e-5;
      MOODY(z, re, e, fn);
      const int32_t u = unit_nterm();
      if (u > 0) {
        unit_write(u, std::string(10, ' ') + "BEGGS & BRILL SMOOTH PIPE FRN.FACTOR OUT OF RANGE" +
                          " RENUM = " + zwk::fmt::G(re, 10, 4));
        unit_write(u, std::string(10, ' ') + "ROUGH PIPE CORRELATION USED :" + " REL.RUFF = " +
                          zwk::fmt::G(e, 10, 3));
      }
    }
  }
  // A holdup of 0 makes y unbounded; the multiplier then tends to 1.
  const double y = hl > 0.0 ? lambda / (hl * hl) : INFINITY;
  const double S = bb_friction_exponent(y);
  const double mult = std::exp(S);
  ftp = fn * mult;
  f_reported = mult;
  if (pipe_switch(PipeSwitch::kBeggsBrillFrictionLine) && !(z.quiet & 1)) {
    const int32_t u = unit_nprim();
    if (u > 0) {
      char c8[8];
      zwk::ftext::assign(c8, code.substr(0, std::min<std::size_t>(code.size(), 8)));
      unit_write(u, std::string("FRNBB: ") + std::string(c8, 8) + " fnre=" + zwk::fmt::G(b, 12, 5) +
                        " fn=" + zwk::fmt::G(fn, 12, 5) + " ftp=" + zwk::fmt::G(ftp, 12, 5));
    }
  }
}

void BBDP(const PIPE_MAIN_CONTEXT& z, std::string_view code, double theta, double D, double /*P*/,
          double roughness, double rho_l, double rho_g, double vsg, const LIMITED_VALUES& lv,
          double mu_g, double mu_l, double& re, double hl, double& dpag, double& dpeg,
          double& dpfg, double& f) {
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  const double rho_n = rho_l * lambda + rho_g * (1.0 - lambda);
  double e = roughness / (12.0 * D);
  re = kReynoldsFactor * rho_n * vm * D / (mu_g * (1.0 - lambda) + mu_l * lambda);
  double ftp = 0.0, fr = 0.0;
  FRNBB(z, code, re, e, lambda, hl, ftp, fr);
  f = fr;
  dpfg = ftp * rho_n * vm * vm / (kPsiFromRhoV2 * D);
  const double rho_s = rho_l * hl + rho_g * (1.0 - hl);
  dpeg = rho_s * std::sin(theta) / kIn2PerFt2;
  if (code_is(code, "BBR") && theta < 0.0) {
    if (pipe_switch(PipeSwitch::kBeggsBrillNoDownhillElevation))
      dpeg = 0.0;
    else if (lambda < 0.8 && pipe_switch(PipeSwitch::kBeggsBrillGasElevationBelow08))
      dpeg = rho_g * std::sin(theta) / kIn2PerFt2;
  }
  dpag = 0.0;
}

}  // namespace pipe_eng
