#include "engines/components/pipe/correlations/single_phase.h"

#include <cmath>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/correlations/methods_view.h"
#include "engines/components/pipe/correlations/tuning.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

constexpr double kTbOverPb = 35.35170068027212;  // 519.67 degR / 14.7 psia
constexpr double kRankine = 459.67;

bool pos(double v) noexcept { return std::isfinite(v) && v > 0.0; }

int32_t refuse(std::string_view quantity) {
  report_texts(msg::kInputOutOfRange, "DPSNGL", quantity);
  return kStatusInputError;
}

// Gas gravity and Z factor of the flashed stream.
double stream_gas_gravity(const FLUID_STREAM& s) noexcept { return s.gas_specific_gravity; }
double stream_z_factor(const FLUID_STREAM& s) noexcept { return s.gas_z_factor; }

bool is_method(std::string_view m, std::string_view word) { return zwk::ftext::keyword_equal(m, word); }

// A shut-in segment: the column stands, its gradient the hydrostatic one of
// the fluid's mixture density.
int32_t static_column(PIPE_MAIN_CONTEXT& z, const SinglePhaseInput& in, SinglePhaseResult& out) {
  const double lambda = in.lambda_static;
  if (!(lambda >= 0.0 && lambda <= 1.0)) return refuse("liquid fraction");
  const double rho = in.rho_l * lambda + in.rho_g * (1.0 - lambda);
  if (!(rho >= 0.0) || !std::isfinite(rho)) return refuse("density");
  zwk::ftext::assign(out.long_name, "Static column (no flow)");
  z.seg.reynolds = 0.0;
  out.re = 0.0;
  out.dpag = 0.0;
  out.hl = lambda;
  out.f = 0.0;
  out.dpfg = 0.0;
  out.dpeg = rho * std::sin(in.theta) / kIn2PerFt2;
  return 0;
}

}  // namespace

bool gas_equation_constants(std::string_view method, GasEquationConstants& k) {
  if (is_method(method, "PAN-A")) k = {435.87, 1.0788, 0.5394, 0.4604, 2.618};
  else if (is_method(method, "PAN-B")) k = {737.0, 1.02, 0.51, 0.49, 2.53};
  else if (is_method(method, "WEYMOUTH")) k = {433.5, 1.0, 0.5, 0.5, 2.667};
  else return false;
  return true;
}

double DPSP_ETC_GAS(std::string_view method, double D, double E, double T, double P1, double L,
                    double Qg, double Z, double gg) {
  GasEquationConstants k{};
  if (!gas_equation_constants(method, k)) return 0.0;
  const double tr = T + kRankine;
  const double d = 12.0 * D;
  const double K = Qg * 1e6 /
                   (k.c * E * std::pow(kTbOverPb, k.a1) * std::pow(1.0 / gg, k.a3) * std::pow(d, k.a4));
  const double drop_per_ft = std::pow(K, 1.0 / k.a2) * tr * Z / 5280.0;  // d(P^2)/dL
  if (!(L > 0.0)) return P1 > 0.0 ? drop_per_ft / (2.0 * P1) : 0.0;
  const double p2sq = P1 * P1 - drop_per_ft * L;
  const double p2 = p2sq > 0.0 ? std::sqrt(p2sq) : 0.0;
  return (P1 - p2) / L;
}

double DPSP_ETC_LIQ(double QL, double /*L*/, double D, double rho, double C) {
  // The head loss grows with the length, so the gradient does not depend on
  // it: h / L = 0.015 QL^1.85 / ((12 D)^4.87 C^1.85).
  if (!(QL > 0.0)) return 0.0;
  const double h_per_ft = 0.015 * std::pow(QL, 1.85) / (std::pow(12.0 * D, 4.87) * std::pow(C, 1.85));
  return h_per_ft * rho / kIn2PerFt2;
}

double AGA(const PIPE_MAIN_CONTEXT& /*z*/, double re, double e, double df) {
  if (re <= 1000.0) return re > 0.0 ? 64.0 / re : 1.0;
  const double b = 3.7 / std::max(e, 1e-6);
  const double lb = std::log10(b);
  if (re > 1.413 * 4.0 * lb * std::pow(b, 1.0 / df)) return 1.0 / ((2.0 * lb) * (2.0 * lb));
  double F = 1.0;
  for (int i = 0; i < 1000; ++i) {
    const double Fn = 4.0 * std::log10(std::max(1.1, re / (1.4126 * F)));
    if (std::fabs((F - Fn) / Fn) < 1e-4) {
      const double t = Fn * df / 2.0;
      return 1.0 / (t * t);
    }
    F = Fn;
  }
  const int32_t u = unit_nterm();
  if (u > 0) unit_write(u, (zwk::fmt::FreeLine{} << " AGA: iteration limit: Laminar flow eqn. applied...").str());
  return 64.0 / re;
}

double CULSMITH(double P1, double f, double Qg, double gg, double L, double T, double Z, double d,
                double rho, double& dpfg) {
  const double tr = T + kRankine;
  const double a = 0.0375 * gg / (tr * Z);
  const double fric = 25.0 * f * Qg * Qg * tr * tr * Z * Z / (0.0375 * std::pow(d, 5.0));
  if (!(L > 0.0)) {
    // Gradient at the near end: the limit of the difference form.
    const double g = P1 > 0.0 ? a * (fric + P1 * P1) / (2.0 * P1) : 0.0;
    dpfg = std::max(0.0, g - rho / kIn2PerFt2);
    return rho / kIn2PerFt2;
  }
  const double s = a * L;
  const double es = std::exp(s);
  const double F2 = fric * std::expm1(s);
  const double v = (P1 * P1 - F2) / es;
  const double P2 = v > 0.0 ? std::sqrt(v) : 0.0;
  dpfg = std::max(0.0, (P1 - P2) / L - rho / kIn2PerFt2);
  return rho / kIn2PerFt2;
}

bool culsmith_core(std::string_view mode, double& pbh, double& pth, double f, double q, double gg,
                   double H, double T, double Z, double d) {
  const bool want_pth = zwk::ftext::keyword_equal(mode, "Pth");
  const bool want_pbh = zwk::ftext::keyword_equal(mode, "Pbh");
  if (!want_pth && !want_pbh) zwk::BOMBOUT("Bug in culsmith");
  if (!pos(T) || !pos(Z) || !pos(d)) return false;
  const double s = 0.0375 * gg * H / (T * Z);
  const double es = std::exp(s);
  const double F2 = 25.0 * f * q * q * T * T * Z * Z * std::expm1(s) / (0.0375 * std::pow(d, 5.0));
  if (want_pth) {
    const double v = (pbh * pbh - F2) / es;
    pth = v > 0.0 ? std::sqrt(v) : 0.0;
  } else {
    const double v = pth * pth * es + F2;
    pbh = v > 0.0 ? std::sqrt(v) : 0.0;
  }
  return true;
}

int32_t DPSNGL(PIPE_MAIN_CONTEXT& z, const SinglePhaseInput& in, SinglePhaseResult& out) {
  if (!pos(in.D)) return refuse("diameter");
  const double e = in.eps / (12.0 * in.D);
  const double vm = in.vsg + in.vsl;
  if (!(in.vsl >= 0.0) || !(in.vsg >= 0.0) || !std::isfinite(vm)) return refuse("mixture velocity");
  if (vm == 0.0) return static_column(z, in, out);
  const double lambda = in.vsl / vm;
  const double rho_n = in.rho_l * lambda + in.rho_g * (1.0 - lambda);
  const double mu_n = in.mu_l * lambda + in.mu_g * (1.0 - lambda);
  if (!pos(mu_n)) return refuse("viscosity");
  if (!(rho_n >= 0.0) || !std::isfinite(rho_n)) return refuse("density");
  const double re = kReynoldsFactor * rho_n * vm * in.D / mu_n;
  z.seg.reynolds = re;
  double re_local = re;

  zwk::ftext::assign(out.long_name, "");
  enum class M { Moody, Aga, CulSmith, HazWill, Gas, Other } m = M::Other;
  std::string_view gas_method = in.method;
  if (is_method(in.method, "MOODY")) m = M::Moody;
  else if (is_method(in.method, "AGA")) m = M::Aga;
  else if (is_method(in.method, "CULSMITH")) m = M::CulSmith;
  else if (is_method(in.method, "HAZWILL")) m = M::HazWill;
  else if (is_method(in.method, "PAN-A") || is_method(in.method, "PAN-B") ||
           is_method(in.method, "WEYMOUTH"))
    m = M::Gas;

  // The 1000:1 rule: a gas-dominated segment is not given the liquid
  // equation, a liquid-dominated one not the gas equations.
  if (!pipe_switch(PipeSwitch::kNoThousandToOneRule)) {
    if (in.vsg > 1000.0 * in.vsl || in.QL <= 0.0) {
      if (m == M::HazWill) m = M::Moody;
    } else if (in.vsl > 1000.0 * in.vsg || in.Qg <= 0.0) {
      if (m == M::Aga || m == M::Gas || m == M::CulSmith) m = M::Moody;
    }
  }

  const double dyn =
      vm * vm * rho_n / (kTwoGc * in.D) / kIn2PerFt2;  // dpfg per unit friction factor
  double f = 0.0, dpfg = 0.0;
  auto gas_inputs_ok = [&]() -> int32_t {
    if (!pos(in.gg)) return refuse("gas gravity");
    if (!pos(in.Z)) return refuse("gas deviation factor");
    if (!pos(in.T + kRankine)) return refuse("temperature");
    return 0;
  };
  switch (m) {
    case M::CulSmith: {
      zwk::ftext::assign(out.long_name, "Cullender & Smith Correlation");
      if (int32_t st = gas_inputs_ok()) return st;
      if (!pos(in.d)) return refuse("diameter");
      double fm = 0.0;
      MOODY(z, re_local, e, fm);
      CULSMITH(in.P1, fm, in.Qg, in.gg, in.L, in.T, in.Z, in.d, rho_n, dpfg);
      f = dpfg / dyn;
      break;
    }
    case M::Aga:
      zwk::ftext::assign(out.long_name, "AGA Dry Gas Equation");
      if (!pos(in.df)) return refuse("drag factor");
      f = AGA(z, re, e, in.df);
      dpfg = f * dyn;
      break;
    case M::Moody:
      zwk::ftext::assign(out.long_name, "Moody Diagram (Colebrook-White Eqn.)");
      MOODY(z, re_local, e, f);
      dpfg = f * dyn;
      break;
    case M::HazWill:
      zwk::ftext::assign(out.long_name, "Hazen Williams Equation");
      if (!pos(in.C)) return refuse("Hazen-Williams coefficient");
      dpfg = DPSP_ETC_LIQ(in.QL, in.L, in.D, rho_n, in.C);
      f = dpfg / dyn;
      break;
    case M::Gas:
      if (is_method(gas_method, "PAN-A")) zwk::ftext::assign(out.long_name, "Panhandle-A Equation");
      else if (is_method(gas_method, "PAN-B")) zwk::ftext::assign(out.long_name, "Panhandle-B Equation");
      else zwk::ftext::assign(out.long_name, "Weymouth Equation");
      if (int32_t st = gas_inputs_ok()) return st;
      if (!pos(in.E)) return refuse("pipeline efficiency");
      dpfg = DPSP_ETC_GAS(gas_method, in.D, in.E, in.T, in.P1, in.L, in.Qg, in.Z, in.gg);
      f = dpfg / dyn;
      break;
    case M::Other:
      zwk::BOMBOUT(" Bug in DPSNGL.");
  }
  if (pipe_switch(PipeSwitch::kSinglePhaseRaisedReynolds)) z.seg.reynolds = re_local;
  out.re = z.seg.reynolds;
  out.dpag = 0.0;
  out.hl = lambda;
  out.f = f;
  out.dpfg = dpfg;
  out.dpeg = rho_n * std::sin(in.theta) / kIn2PerFt2;
  if (!std::isfinite(out.f) || !std::isfinite(out.dpfg) || !std::isfinite(out.dpeg)) {
    report_texts(msg::kResultNotANumber, "DPSNGL", "pressure gradient");
    return kStatusInputError;
  }
  if (zwk::ftext::keyword_equal(zwk::ftext::view(z.extra.key_2), "SPHASE")) {
    z.extra.values_2[0] = 2.0 / std::sqrt(std::max(f, 1e-10));
    z.extra.values_2[1] = re > 0.0 ? std::log10(re) : 0.0;
    z.extra.values_2[2] = f;
    z.extra.values_2[3] = re;
    z.extra.values_2[4] = vm;
  }
  return 0;
}

SinglePhaseInput single_phase_input(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s) {
  SinglePhaseInput in;
  in.method = zwk::ftext::view(z.opt.sp_method);
  in.df = z.opt.drag_factor;
  in.theta = z.seg.arad;
  in.D = z.seg.ehdft;
  in.eps = z.conduit.ruff;
  in.rho_l = s.liquid_density;
  in.rho_g = s.gas_density;
  in.vsg = z.seg.vsg;
  in.vsl = z.seg.vsl;
  in.mu_g = s.gas_viscosity;
  in.mu_l = s.liquid_viscosity;
  in.E = z.opt.efficiency;
  in.P1 = z.seg.pin;
  in.Qg = s.gas_rate_std;
  in.gg = stream_gas_gravity(s);
  in.L = z.seg.segmtl;
  in.T = z.seg.tave;
  in.Z = stream_z_factor(s);
  in.d = z.conduit.d_conduit;
  in.QL = s.liquid_rate;
  in.C = z.opt.hazen_c;
  in.lambda_static = s.ptfrnl;
  return in;
}

void store_single_phase_result(PIPE_MAIN_CONTEXT& z, const SinglePhaseResult& r) noexcept {
  z.seg.dpag = r.dpag;
  z.seg.dpeg = r.dpeg;
  z.seg.dpfg = r.dpfg;
  z.seg.hl = r.hl;
  z.seg.fric = r.f;
  z.seg.reynolds = r.re;
  z.seg.sp_fric = r.f;
}

int32_t DPSNGLI(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, char (&long_name)[80]) {
  const SinglePhaseInput in = single_phase_input(z, s);
  SinglePhaseResult r;
  const int32_t st = DPSNGL(z, in, r);
  if (st != 0) return st;
  store_single_phase_result(z, r);
  z.seg.sp_re = r.re;
  std::copy(std::begin(r.long_name), std::end(r.long_name), std::begin(long_name));
  store_single_phase_name(z, std::string_view(r.long_name, 80));
  TUNEHL(z, s, z.seg.hl);
  TUNEFG(z, z.seg.dpfg);
  return 0;
}

}  // namespace pipe_eng

extern "C" PIPE_API void CULSMITH_CORE(const char* mode, double* pbh, double* pth, const double* f,
                                       const double* q, const double* gg, const double* h,
                                       const double* t, const double* z, const double* d,
                                       int64_t mode_len) {
  zwk::c_entry_guard([&] {
    if (!mode || !pbh || !pth || !f || !q || !gg || !h || !t || !z || !d) return;
    const std::string_view m(mode, mode_len > 0 ? static_cast<std::size_t>(mode_len) : 0);
    if (!pipe_eng::culsmith_core(m, *pbh, *pth, *f, *q, *gg, *h, *t, *z, *d)) {
      pipe_eng::report_texts(pipe_eng::msg::kInputOutOfRange, "CULSMITH_CORE",
                             "temperature, Z or diameter");
      if (zwk::ftext::keyword_equal(m, "Pth")) *pth = pipe_eng::kUnset;
      else *pbh = pipe_eng::kUnset;
    }
  });
}
