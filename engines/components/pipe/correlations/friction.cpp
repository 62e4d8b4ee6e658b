#include "engines/components/pipe/correlations/friction.h"

#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/methods_view.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fortran_format.h"

namespace pipe_eng {

namespace {

bool positive_finite(double v) noexcept { return std::isfinite(v) && v > 0.0; }

inline double start_value(double re) noexcept { return 0.5 / std::pow(re, 0.32) + 0.0056; }

void note_nterm(std::string_view text) {
  const int32_t u = unit_nterm();
  if (u > 0) unit_write(u, (zwk::fmt::FreeLine{} << text).str());
}

// One Colebrook-White evaluation with at most max_iter iterations; returns
// the last iterate and the number of evaluations in n. The equation
// 1/sqrt(f) = -2 log10(2.51 / (Re sqrt(f)) + e / 3.7) is solved for
// x = 1/sqrt(f) by Newton's method from the explicit start value: three or
// four steps reach the tolerance where plain substitution needs ten to
// fifteen. The stopping rule is the relative change of f.
double colebrook(double re, double e, double tol, int max_iter, int& n) noexcept {
  constexpr double kTwoOverLn10 = 0.86858896380650365530;  // 2 / ln 10
  const double a = 2.51 / re;
  const double b = e / 3.7;
  double f0 = start_value(re);
  double x = 1.0 / std::sqrt(f0);
  double f1 = f0;
  n = 0;
  for (int i = 0; i < max_iter; ++i) {
    ++n;
    const double u = a * x + b;
    const double h = x + kTwoOverLn10 * std::log(u);
    const double dh = 1.0 + kTwoOverLn10 * a / u;
    const double xn = x - h / dh;
    const double next = 1.0 / (xn * xn);
    if (!(xn > 0.0) || !positive_finite(next)) break;  // keep the last good iterate
    x = xn;
    f1 = next;
    if (std::fabs((f0 - f1) / f1) <= tol) break;
    f0 = f1;
  }
  return f1;
}

}  // namespace

double moody_turb(double re, double e) noexcept {
  if (!positive_finite(re)) return 1.0;
  double ep = std::isfinite(e) ? std::max(e, 0.0) : 0.0;
  if (!pipe_switch(PipeSwitch::kColebrookNoRoughnessCap)) ep = std::min(ep, 0.5);
  int n = 0;
  const double f = colebrook(re, ep, supp(Supp::kColebrookTolerance), 21, n);
  if (n >= 21 && pipe_switch(PipeSwitch::kMoodyNotConvergedLine)) {
    try {
      note_nterm(" moody didn't converge");
    } catch (...) {
    }
  }
  return f;
}

void MOODY_LAM(double re, double& f) noexcept { f = positive_finite(re) ? 64.0 / re : 1.0; }

void MOODY4(const PIPE_MAIN_CONTEXT& z, int32_t method, double& re, double e, double& f) {
  if (pipe_switch(PipeSwitch::kOldMoodyMethod)) {
    PIPE_OMOODY(re, e, f);
    return;
  }
  if (method > 4) {
    note_nterm(" MOODY: method illegal.");
    method = moody_settings(z).method;
    // The methods record is the fallback; a record that itself holds an
    // illegal method gets the default method rather than a second round.
    if (method > 4) method = 1;
  }
  const MoodySettings ms = moody_settings(z);
  const double lam = ms.lam_re;
  const double turb = ms.turb_re;
  if (!positive_finite(re)) {
    MOODY_LAM(re, f);
    return;
  }
  if (re > turb) {
    f = moody_turb(re, e);
    return;
  }
  double fl = 0.0;
  switch (method) {
    case 2:
      if (re < lam) MOODY_LAM(re, f);
      else f = moody_turb(re, e);
      return;
    case 3:
      MOODY_LAM(re, fl);
      f = std::max(fl, moody_turb(re, e));
      return;
    case 4:
      MOODY_LAM(re, fl);
      f = std::max(fl, moody_turb(turb, e));
      return;
    default:  // 1 and anything below
      if (re < lam) {
        MOODY_LAM(re, f);
        return;
      }
      {
        double f_lam = 0.0;
        MOODY_LAM(lam, f_lam);
        const double f_turb = moody_turb(turb, e);
        const double width = turb - lam;
        // Equal limits leave no interval: the turbulent end stands.
        f = width > 0.0 ? f_lam + (re - lam) * (f_turb - f_lam) / width : f_turb;
      }
      return;
  }
}

void MOODY(const PIPE_MAIN_CONTEXT& z, double& re, double e, double& f) {
  if (pipe_switch(PipeSwitch::kOldMoodyMethod)) {
    PIPE_OMOODY(re, e, f);
    return;
  }
  int32_t method = moody_settings(z).method;
  const double s78 = supp(Supp::kMoodyMethodOverride);
  if (s78 != 0.0 && std::isfinite(s78) && std::fabs(s78) < 2.0e9)
    method = static_cast<int32_t>(std::trunc(s78));
  MOODY4(z, method, re, e, f);
}

void PIPE_OMOODY(double& re, double e, double& f) {
  if (!positive_finite(re)) {
    f = 1.0;
    return;
  }
  if (re <= 2000.0) {
    f = 64.0 / re;
    return;
  }
  const double ep = std::isfinite(e) ? std::max(e, 0.0) : 0.0;
  auto over_line = [](double change) {
    return std::string(" Exceeded 20 iterations in sub. moody. Error % = ") +
           zwk::fmt::F(100.0 * change, 8, 3);
  };
  if (pipe_switch(PipeSwitch::kMoodyIterationFromBlasius)) {
    // Iterated to 1e-4 with the iteration count reported past 20; the count
    // is bounded so that a stalled iteration cannot hang the run.
    double f0 = start_value(re), f1 = f0;
    for (int i = 1; i <= 1000; ++i) {
      const double l = std::log10(ep / 3.7 + 2.51 / (re * std::sqrt(f0)));
      const double next = 1.0 / (4.0 * l * l);
      if (!positive_finite(next)) break;
      f1 = next;
      const double change = std::fabs((f0 - f1) / f1);
      if (i >= 21 && unit_nterm() > 0) unit_write(unit_nterm(), over_line(change));
      if (change <= 1e-4) break;
      f0 = f1;
    }
    f = f1;
    return;
  }
  double rc = -1.0;
  if (!pipe_switch(PipeSwitch::kOldMoodyNoLaminarRaise) && re <= 4000.0) {
    rc = re;
    re = 4000.0;
  }
  double f0 = start_value(re), f1 = f0;
  bool converged = false;
  double change = 0.0;
  for (int i = 0; i < 21; ++i) {
    const double l = std::log10(2.51 / (re * std::sqrt(f0)) + ep / 3.7);
    const double next = 0.25 / (l * l);
    if (!positive_finite(next)) break;
    f1 = next;
    change = std::fabs((f0 - f1) / f1);
    if (change <= 1e-4) {
      converged = true;
      break;
    }
    f0 = f1;
  }
  if (!converged && unit_nterm() > 0) unit_write(unit_nterm(), over_line(change));
  f = f1;
  if (rc > 0.0) f = 0.032 + (rc - 2000.0) * (f - 0.032) / 2000.0;
}

}  // namespace pipe_eng

extern "C" PIPE_API void MOODY_TURB(const double* re, const double* e, double* f) {
  zwk::c_entry_guard([&] {
    if (!re || !e || !f) return;
    *f = pipe_eng::moody_turb(*re, *e);
  });
}
