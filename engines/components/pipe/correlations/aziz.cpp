// Aziz, Govier and Fogarasi correlation: map, holdup and gradient.
#include "engines/components/pipe/correlations/aziz.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/duns_ros.h"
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

constexpr double kNyNoTransition = 4.0;  // from this Ny on, slug flow meets mist flow directly
constexpr double kNxSlugMist = 26.5;     // the slug-mist boundary there

enum class AgfBranch { Bubble, Slug, Transition, Mist, Unknown };

AgfBranch branch_of(std::string_view text) noexcept {
  if (field_is(text, rt::kAgfBubble)) return AgfBranch::Bubble;
  if (field_is(text, rt::kAgfSlug)) return AgfBranch::Slug;
  if (field_is(text, rt::kAgfTransition)) return AgfBranch::Transition;
  if (field_is(text, rt::kAgfMist)) return AgfBranch::Mist;
  return AgfBranch::Unknown;
}

double exp_or_zero(double v) noexcept { return v <= -80.0 ? 0.0 : std::exp(v); }

// Slug-flow holdup: drift flux with the Taylor-bubble rise velocity.
double slug_holdup(double D, double rho_l, double rho_g, double sigma, double mu_l, double vsl,
                   double vsg) {
  const double drho = rho_l - rho_g;
  const double nv = kReynoldsFactor * std::sqrt(kGravityRounded * D * D * D * rho_l * drho) / mu_l;
  const double ne = 14618.8 * D * D * drho / sigma;
  const double m = agf_m(nv);
  const double F = exp_or_zero(-0.029 * nv);
  const double G = exp_or_zero((3.37 - ne) / m);
  if (pipe_switch(PipeSwitch::kSlugGroupsDebug)) {
    for (auto [label, v] : {std::pair<const char*, double>{"XNV  =", nv}, {"XNE  =", ne}, {"XM   =", m},
                            {"PIDFT=", D}, {"STENL=", sigma}, {"VISL =", mu_l}, {"DL   =", rho_l},
                            {"DG   =", rho_g}})
      unit_write(6, (zwk::fmt::FreeLine{} << label << v).str());
  }
  const double vb = 0.345 * (1.0 - F) * (1.0 - G) * std::sqrt(kGravityRounded * D * drho / rho_l);
  return 1.0 - vsg / (1.2 * (vsl + vsg) + vb);
}

}  // namespace

AgfNumbers agf_numbers(double rho_g, double rho_l, double sigma, double vsg, double vsl) noexcept {
  AgfNumbers n{};
  const double y = std::sqrt(std::sqrt(1.154 * rho_l / sigma));
  n.nx = vsg * std::pow(rho_g / 0.0764, 0.33) * y;
  n.ny = vsl * y;
  const double l100 = std::log(100.0 * n.ny);  // both boundaries are powers of 100 Ny
  n.n1 = 0.51 * std::exp(0.172 * l100);
  n.n2 = 8.6 + 3.8 * n.ny;
  n.n3 = 70.0 * std::exp(-0.152 * l100);
  return n;
}

int agf_regime(const AgfNumbers& n) noexcept {
  if (n.nx < n.n1) return 4;
  if (n.ny < kNyNoTransition) {
    if (n.nx >= n.n1 && n.nx < n.n2) return 3;
    if (n.nx >= n.n2 && n.nx < n.n3) return 6;
    if (n.nx >= n.n3) return 17;
  } else if (n.ny >= kNyNoTransition) {
    if (n.nx >= n.n1 && n.nx < kNxSlugMist) return 3;
    if (n.nx >= kNxSlugMist) return 17;
  }
  return -1;
}

double agf_m(double nv) noexcept {
  if (nv <= 18.0) return 25.0;
  if (nv >= 250.0) return 10.0;
  return 69.0 / std::pow(nv, 0.35);
}

void AZGFMAP(PIPE_MAIN_CONTEXT& z, double rho_g, double rho_l, double sigma, double vsg,
             double vsl, std::span<char> text, int32_t& ierr) {
  ierr = 0;
  if (!vertical_properties_ok("AZGFMAP", kNeedSigma | kNeedDensities, sigma, rho_l, rho_g, 1.0, 1.0,
                              ierr)) {
    zwk::ftext::assign(text, "!! unset !!");
    z.corr.regime = -1;
    return;
  }
  const AgfNumbers n = agf_numbers(rho_g, rho_l, sigma, vsg, vsl);
  z.vert.agf_nx = n.nx;
  z.vert.agf_n2 = n.n2;
  z.vert.agf_n3 = n.n3;
  const int r = agf_regime(n);
  switch (r) {
    case 4: zwk::ftext::assign(text, rt::kAgfBubble); break;
    case 3: zwk::ftext::assign(text, rt::kAgfSlug); break;
    case 6: zwk::ftext::assign(text, rt::kAgfTransition); break;
    case 17: zwk::ftext::assign(text, rt::kAgfMist); break;
    default: {
      const int32_t u = unit_nterm();
      if (u > 0) {
        auto g = [](double x) { return zwk::fmt::G(x, 10, 3); };
        unit_write(u, std::string(10, ' ') + " AZIZ FLOW REGIME DETERMINATION FAILED" + "   z%xnx =" +
                          g(n.nx) + "   XNY =" + g(n.ny) + " XN1 =" + g(n.n1) + "  z%xn2 =" + g(n.n2) +
                          "   z%xn3 =" + g(n.n3));
      }
      report_texts(msg::kResultNotANumber, "AZGFMAP", "map groups Nx and Ny");
      ierr = kStatusInputError;
      zwk::ftext::assign(text, "!! unset !!");
      z.corr.regime = -1;
      return;
    }
  }
  z.corr.regime = r;
}

void AZGFHL(const PIPE_MAIN_CONTEXT& z, double rho_g, double rho_l, std::string_view text, double D,
            double sigma, double mu_l, double vsg, const LIMITED_VALUES& lv, double& hl,
            int32_t& ierr) {
  ierr = 0;
  const AgfBranch br = branch_of(text);
  if (br == AgfBranch::Unknown) {
    PIPE_WRONGF("Aziz Govier Fogarasi", "holdup", text);
    ierr = 1;
    report_number(msg::kAzizHoldupRegime);
    return;
  }
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  if (br == AgfBranch::Mist) {
    hl = vsl / vm;
    return;
  }
  if (!vertical_properties_ok("AZGFHL", kNeedSigma | kNeedDensities | kNeedMuL, sigma, rho_l, rho_g,
                              mu_l, 1.0, ierr))
    return;
  const double drho = rho_l - rho_g;
  switch (br) {
    case AgfBranch::Bubble: {
      // Bubble rise velocity 1.41 (g gc sigma (rho_l - rho_g) / rho_l^2)^0.25, sigma in lbf/ft.
      const double vbf =
          1.41 * kRootGc * std::sqrt(std::sqrt(6.85e-5 * kGc * sigma * drho / (rho_l * rho_l)));
      hl = 1.0 - vsg / (1.2 * vm + vbf);
      break;
    }
    case AgfBranch::Slug: hl = slug_holdup(D, rho_l, rho_g, sigma, mu_l, vsl, vsg); break;
    default: {
      const ContextVertical& v = z.vert;
      const double A = transition_weight(v.agf_n3, v.agf_n2, v.agf_nx);
      hl = A * slug_holdup(D, rho_l, rho_g, sigma, mu_l, vsl, vsg) + (1.0 - A) * vsl / vm;
      break;
    }
  }
}

void AZGFDP(const PIPE_MAIN_CONTEXT& z, double theta, double rho_g, double rho_l,
            std::string_view text, double hl, double P, double D, double roughness, double sigma,
            double mu_g, double mu_l, double vsg, const LIMITED_VALUES& lv, double& dpag,
            double& dpeg, double& dpfg, double& f, int32_t& ierr) {
  ierr = 0;
  const AgfBranch br = branch_of(text);
  if (br == AgfBranch::Unknown) {
    report_number(msg::kAzizGradientRegime);
    report_interr("Incorrect Flow Regime, routine AZGFDP", zwk::ftext::trimmed(text),
                  msg::kAzizGradientRegime);
    // Gradients left from an earlier segment must not pass for this one's.
    ierr = kStatusInputError;
    return;
  }
  if (!vertical_properties_ok("AZGFDP", kNeedSigma | kNeedDensities | kNeedMuL | kNeedMuG, sigma,
                              rho_l, rho_g, mu_l, mu_g, ierr))
    return;
  const double vsl = lv.vsl();
  const double vm = vsl + vsg;
  const double lambda = vsl / vm;
  const double e = roughness / (12.0 * D);
  const double rho_s = rho_l * hl + rho_g * (1.0 - hl);
  const double sin_t = std::sin(theta);
  dpag = 0.0;
  double dpf_slug = 0.0, f_slug = 0.0;
  if (br != AgfBranch::Mist) {
    double re1 = kReynoldsFactor * rho_l * vm * D / mu_l;
    double f1 = 0.0;
    MOODY(z, re1, e, f1);
    double rn = kReynoldsFactor * rho_s * vm * D / (mu_l * lambda + mu_g * (1.0 - lambda));
    double fn = 0.0;
    MOODY(z, rn, e, fn);
    // Bubble flow rubs the slip density on the wall, slug flow the liquid
    // of the slugs.
    const double rho_f = br == AgfBranch::Bubble ? rho_s : rho_l * hl;
    dpf_slug = f1 * rho_f * vm * vm / (kPsiFromRhoV2G322 * D);
    f_slug = f1 / fn;
    dpfg = dpf_slug;
    f = f_slug;
    dpeg = rho_s * sin_t / kIn2PerFt2;
    if (br != AgfBranch::Transition) return;
  }
  double A = 0.0, rho_n = 0.0, dpf_m = 0.0, f_m = 0.0, re_m = 0.0;
  DRMIST(z, P, D, e, roughness, sigma, rho_l, rho_g, vsg, lv, mu_g, mu_l, A, rho_n, dpf_m, f_m, re_m);
  if (br == AgfBranch::Mist) {
    dpfg = dpf_m;
    f = f_m;
    dpeg = rho_n * sin_t / kIn2PerFt2;
    return;
  }
  const ContextVertical& v = z.vert;
  const double w = transition_weight(v.agf_n3, v.agf_n2, v.agf_nx);
  dpfg = w * dpf_slug + (1.0 - w) * dpf_m;
  f = w * f_slug + (1.0 - w) * f_m;
  dpeg = rho_s * sin_t / kIn2PerFt2;
}

}  // namespace pipe_eng
