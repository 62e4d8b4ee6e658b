// The Taitel and Dukler flow-regime map with its stratified momentum balance
// and root finder, and the Mandhane, Gregory and Aziz map.
#include "engines/components/pipe/correlations/taitel_dukler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;

// pi / 4 as the balance has always used it (8 ulp below the double nearest
// pi / 4); kept so that levels agree with earlier results to the last digit.
constexpr double kQuarterPi = 0.7853981633974475;
constexpr double kExponent = 0.2;           // m = n = 0.2: smooth-pipe Blasius friction

constexpr double kRootLo = 1e-6, kRootHi = 0.999999;

FxyRootState g_root;

}  // namespace

FxyRootState& fxy_root_state() { return g_root; }
void fxy_root_state_reset() { g_root = FxyRootState{}; }

FxyGeometry fxy_geometry(double h) noexcept {
  const double x = 2.0 * h - 1.0;
  const double gamma = std::acos(x);
  FxyGeometry g;
  g.si = std::sqrt(1.0 - x * x);
  g.ag = (gamma - x * g.si) / 4.0;
  g.al = kQuarterPi - g.ag;
  g.ug = kQuarterPi / g.ag;
  g.ul = kQuarterPi / g.al;
  g.sl = kPi - gamma;
  g.sg = gamma;
  g.dl = 4.0 * g.al / g.sl;
  g.dg = 4.0 * g.ag / (g.sg + g.si);
  return g;
}

double fxy_balance(const FxyGeometry& g, double m, double n, double X, double Y) noexcept {
  const double liquid = X * X * std::pow(g.dl * g.ul, -n) * g.ul * g.ul * g.sl / g.al;
  const double gas =
      std::pow(g.dg * g.ug, -m) * g.ug * g.ug * (g.sg / g.ag + g.si / g.ag + g.si / g.al);
  return liquid - 4.0 * Y - gas;
}

void FXY(PIPE_MAIN_CONTEXT& z, double m, double n, double X, double Y, double h, double& F) {
  const FxyGeometry g = fxy_geometry(h);
  ContextStrat& st = z.strat;
  st.si_t = g.si;
  st.ag_t = g.ag;
  st.ul_t = g.ul;
  st.ug_t = g.ug;
  st.dl_t = g.dl;
  F = fxy_balance(g, m, n, X, Y);
}

namespace {

// A balance that is not a number comes from the parameters the caller
// derived from the fluid: named for the report.
int32_t balance_fault(std::string_view routine, double X, double Y) {
  const std::string_view what = !std::isfinite(X) ? "Lockhart-Martinelli parameter X"
                                : !std::isfinite(Y) ? "inclination parameter Y"
                                                    : "stratified momentum balance";
  report_texts(msg::kResultNotANumber, routine, what);
  return kStatusInputError;
}

}  // namespace

int32_t SOLV_FXY(PIPE_MAIN_CONTEXT& z, double m, double n, double X, double Y, double& h,
                 double& F) {
  FxyRootState& st = g_root;
  double lo = kRootLo, hi = kRootHi, f_lo = 0.0, f_hi = 0.0;
  bool lo_known = false, hi_known = false;
  auto eval = [&](double at) {
    h = at;
    FXY(z, m, n, X, Y, at, F);
    return F;
  };
  auto take = [&](double at, double f) {
    if (f > 0.0) {
      lo = at;
      f_lo = f;
      lo_known = true;
    } else {
      hi = at;
      f_hi = f;
      hi_known = true;
    }
  };

  bool done = false;
  if (st.root > 0.0) {
    // Secant steps from the kept root, stretched by supp(24) so that the
    // root is passed and both ends of the bracket move.
    double f = eval(st.root);
    if (std::isnan(f)) return balance_fault("SOLV_FXY", X, Y);
    done = f == 0.0;
    bool moved_lo = false, moved_hi = false;
    double h_prev = 0.0, f_prev = 0.0, slope = st.slope;
    for (int step = 1; !done; ++step) {
      (f > 0.0 ? moved_lo : moved_hi) = true;
      take(h, f);
      if (moved_lo && moved_hi) break;
      if (step > 1) {
        if (f == f_prev) break;
        slope = (h - h_prev) / (f - f_prev);
        st.slope = slope;
      }
      if (step > supp(Supp::kTaitelDuklerRootIterations)) break;
      const double next = h - f * slope * supp(Supp::kTaitelDuklerRootExtrapolation);
      if (!(next > lo && next < hi) || next == h) break;
      h_prev = h;
      f_prev = f;
      f = eval(next);
      if (std::isnan(f)) return balance_fault("SOLV_FXY", X, Y);
      done = f == 0.0;
    }
  }

  // Bracketing: bisection, every other step pulled nine tenths of the way
  // to the regula-falsi point once both end values are known. Each step
  // replaces one end by a point inside the bracket, so the width shrinks to
  // supp(26); the step cap only guards a non-positive supp(26).
  for (int step = 0; !done && step < 400; ++step) {
    const double mid = 0.5 * (lo + hi);
    double at = mid;
    if (step % 2 == 0 && lo_known && hi_known && f_lo != 0.0 && f_hi != 0.0) {
      const double slope = (hi - lo) / (f_hi - f_lo);
      st.slope = slope;
      at = (9.0 * (lo - f_lo * slope) + mid) / 10.0;
    }
    const double f = eval(at);
    if (std::isnan(f)) return balance_fault("SOLV_FXY", X, Y);
    if (f == 0.0 || hi - lo <= supp(Supp::kTaitelDuklerRootBracketTolerance) || at == lo ||
        at == hi)
      break;
    take(at, f);
  }
  st.root = h;
  return 0;
}

DecimalSearch fxy_decimal_search(PIPE_MAIN_CONTEXT& z, double m, double n, double X, double Y,
                                 int levels) {
  auto f = [&](double h) {
    double F = 0.0;
    FXY(z, m, n, X, Y, h, F);
    return F;
  };
  auto change = [](double fa, double fb) { return (fa > 0.0) != (fb > 0.0) && !std::isnan(fa) && !std::isnan(fb); };
  DecimalSearch d{0.0, 0, 1e-7, 0.1, 0.0, 0.0};
  d.f_a = f(d.a);
  d.f_b = f(d.b);
  for (int k = 1; !change(d.f_a, d.f_b); ++k) {
    if (d.b >= kRootHi) {
      d.failed = 1;
      d.h = 0.5 * (d.a + d.b);
      return d;
    }
    d.a = d.b;
    d.f_a = d.f_b;
    d.b = k == 9 ? kRootHi : 0.1 * (k + 1);
    d.f_b = f(d.b);
  }
  for (int level = 1; level <= levels; ++level) {
    const double step = (d.b - d.a) / 10.0;
    double x0 = d.a, f0 = d.f_a;
    bool found = false;
    for (int i = 1; i <= 10 && !found; ++i) {
      const double x1 = i == 10 ? d.b : d.a + i * step;
      const double f1 = i == 10 ? d.f_b : f(x1);
      if (change(f0, f1)) {
        d.a = x0;
        d.f_a = f0;
        d.b = x1;
        d.f_b = f1;
        found = true;
      }
      x0 = x1;
      f0 = f1;
    }
    if (!found) {
      d.failed = 1 + level;
      break;
    }
  }
  d.h = 0.5 * (d.a + d.b);
  return d;
}

int32_t stratified_level(PIPE_MAIN_CONTEXT& z, double X, double Y, bool skip_extremes, int levels,
                         double& h, double& F, DecimalSearch& search) {
  constexpr double m = kExponent, n = kExponent;
  FxyRootState& rs = g_root;
  search = DecimalSearch{};
  const bool extreme = !((Y < 100.0 || X > 0.01) && (Y < 1e4 || X > 0.1) && (Y < 1e6 || X > 1.0));
  if (skip_extremes && extreme) {
    h = 0.001;
  } else if (!pipe_switch(PipeSwitch::kTaitelDuklerDecimalSearch) && Y >= -3.8) {
    rs.last_search = "solv_fxy";
    return SOLV_FXY(z, m, n, X, Y, h, F);
  } else {
    rs.last_search = "decimal chop";
    search = fxy_decimal_search(z, m, n, X, Y, levels);
    h = search.h;
  }
  FXY(z, m, n, X, Y, h, F);
  return std::isnan(F) ? balance_fault("stratified level", X, Y) : 0;
}

void td_out_of_range_note(const DecimalSearch& d) {
  const int32_t u = unit_nterm();
  if (u > 0)
    unit_write(u, "  T/D FLOW MAP OUT OF RANGE  ---  HLDMIN =" + zwk::fmt::G(d.a, 10, 3) +
                      "     HLDMAX =" + zwk::fmt::G(d.b, 10, 3));
}

void td_level_line(std::string_view prefix, double X, double Y, double h, double F) {
  const int32_t u = unit_nmain();
  if (u <= 0) return;
  std::string line(prefix);
  for (double v : {kExponent, kExponent, X, Y, h, F}) line += zwk::fmt::G(v, 12, 5) + " ";
  line += zwk::fmt::A(g_root.last_search, 20);
  unit_write(u, line);
}

double td_superficial_gradient(double rho, double v, double mu, double D) noexcept {
  if (v == 0.0) return 0.0;
  const double re = rho * v * D / (mu / kReynoldsFactor);
  return 0.184 / D * std::pow(re, -kExponent) * rho * v * v / 2.0;
}

std::string_view td_property_fault(double D, double rho_g, double rho_l, double mu_g, double mu_l,
                                   double vsg, double vsl) noexcept {
  auto positive = [](double v) { return std::isfinite(v) && v > 0.0; };
  if (!positive(D)) return "pipe diameter";
  if (!positive(rho_g)) return "gas density";
  if (!positive(rho_l)) return "liquid density";
  if (!(rho_l > rho_g)) return "liquid density not above the gas density";
  if (!positive(mu_g)) return "gas viscosity";
  if (!positive(mu_l)) return "liquid viscosity";
  if (!std::isfinite(vsg) || vsg < 0.0) return "gas superficial velocity";
  if (!std::isfinite(vsl) || vsl < 0.0) return "liquid superficial velocity";
  return {};
}

namespace {

struct TdText {
  int32_t number;
  const char* text;
};
constexpr TdText kStratSmooth{9, "T/D STRAT.SMOOTH"};
constexpr TdText kStratWavy{10, "T/D STRAT. WAVY"};
constexpr TdText kIntermittent{7, "T/D INTERMITTENT"};
constexpr TdText kDispBubble{15, "T/D DISP. BUBBLE"};
constexpr TdText kAnnularDisp{12, "T/D ANNULAR DISP"};

int32_t td_set(std::span<char> text, int32_t& n, const TdText& r) {
  assign(text, r.text);
  n = r.number;
  return 0;
}

int32_t td_refuse(std::span<char> text, int32_t& n) {
  assign(text, "!! unset !!");
  n = -1;
  return kStatusInputError;
}

}  // namespace

int32_t TAIDUK(PIPE_MAIN_CONTEXT& z, double D, double /*roughness*/, double theta, double rho_g,
               double rho_l, double vsg, double vsl, double mu_g, double mu_l,
               std::span<char> text, int32_t& n) {
  z.strat.td_mark = PIPE_FALSE;
  if (const std::string_view fault = td_property_fault(D, rho_g, rho_l, mu_g, mu_l, vsg, vsl);
      !fault.empty()) {
    report_texts(msg::kInputOutOfRange, "TAIDUK", fault);
    return td_refuse(text, n);
  }
  // 336: classify even when neither phase flows
  if (!pipe_switch(PipeSwitch::kTaitelDuklerNoStillTest) && vsg < 1e-5 && vsl < 1e-5)
    return td_set(text, n, kStratSmooth);

  constexpr double nn = kExponent;
  const double dps_l = td_superficial_gradient(rho_l, vsl, mu_l, D);
  const double dps_g = td_superficial_gradient(rho_g, vsg, mu_g, D);
  if (!(dps_g > 0.0)) {
    // Liquid alone has no gas phase to stratify against.
    report_texts(msg::kInputOutOfRange, "TAIDUK", "gas superficial velocity");
    return td_refuse(text, n);
  }
  const double X = std::sqrt(dps_l / dps_g);
  const double Y = (rho_l - rho_g) * kGravityRounded * std::sin(-theta) / dps_g;

  double h = 0.001, F = 0.0;
  DecimalSearch d{};
  if (stratified_level(z, X, Y, true, 2, h, F, d) != 0) return td_refuse(text, n);
  if (d.failed != 0) td_out_of_range_note(d);
  if (pipe_switch(PipeSwitch::kTaitelDuklerLevelDebug)) td_level_line(" taiduk: ", X, Y, h, F);

  const ContextStrat& g = z.strat;
  const double c = std::max(std::cos(theta), correlation_constant(z, 5));
  const double fr =
      std::sqrt(rho_g / (rho_l - rho_g)) * vsg / std::sqrt(kGravityTaitelDukler * D * c);
  if (pipe_switch(PipeSwitch::kTaitelDuklerDryGasMark) && X < 0.001) z.strat.td_mark = PIPE_TRUE;

  // Kelvin-Helmholtz: the stratified layer's waves grow into slugs or annulus.
  if (fr * fr * g.ug_t * g.ug_t * g.si_t / ((1.0 - h) * (1.0 - h) * g.ag_t) >= 1.0) {
    if (h < 0.5) return td_set(text, n, kAnnularDisp);
    const double t2 = dps_l / ((rho_l - rho_g) * kGravityTaitelDukler * c);
    if (t2 < 8.0 * g.ag_t / (g.si_t * g.ul_t * g.ul_t * std::pow(g.dl_t * g.ul_t, -nn))) {
      // The Mandhane-Gregory-Aziz map is consulted as before, but the
      // segment's regime number is the one of the text written here.
      char mga_text[30];
      const int32_t keep = z.corr.regime;
      MGAMAP(z, vsg, vsl, mga_text);
      z.corr.regime = keep;
      return td_set(text, n, kIntermittent);
    }
    return td_set(text, n, kDispBubble);
  }
  // Stratified: smooth or wavy by the wave-generation criterion.
  if (g.ul_t < 0.0) {
    const int32_t u = unit_nterm();
    if (u > 0) unit_write(u, " Whoops, sqrt of -ve in TAIDUK...");
    return td_set(text, n, kStratWavy);
  }
  const double k = fr * std::sqrt(rho_l * vsl * D / (mu_l / kReynoldsFactor));
  return td_set(text, n, k < 2.0 / (std::sqrt(0.01 * g.ul_t) * g.ug_t) ? kStratSmooth : kStratWavy);
}

namespace {

// One band of the liquid axis y = log10 vsl of the Mandhane-Gregory-Aziz
// map: its base regime between the lower line L(y) and the mist line M(y),
// each a + b (y - y0). The lower line of the band -0.301 < y <= 0.081 falls
// with slope 0.923, which meets the constant 0.352 of the next band as the
// published map's elongated-bubble boundary does.
struct MgaBand {
  double y_top;  // the band is y <= y_top (above the previous band)
  int32_t base;
  double m_a, m_b, m_y0;
  bool has_lower;
  double l_a, l_b, l_y0;
  int32_t lower;
};
constexpr int32_t kMgaLiquid = 18, kMgaGas = 19, kMgaStrat = 1, kMgaWave = 23, kMgaSlug = 3,
                  kMgaBubble = 4, kMgaMist = 17, kMgaDisp = 24;
constexpr MgaBand kMgaBands[] = {
    {-2.0, kMgaWave, 1.845, 0.0, 0.0, true, 1.525, 0.0, 0.0, kMgaStrat},
    {-1.0, kMgaWave, 1.845, -0.045, -2.0, true, 1.525, -0.374, -2.0, kMgaStrat},
    {-0.523, kMgaWave, 1.8, -0.461, -1.0, true, 1.151, -0.526, -1.0, kMgaStrat},
    {-0.301, kMgaSlug, 1.58, 0.0, 0.0, true, 0.9, -0.878, -0.523, kMgaStrat},
    {0.081, kMgaSlug, 1.58, 0.535, -0.301, true, 0.705, -0.923, -0.301, kMgaBubble},
    {0.301, kMgaSlug, 1.58, 0.535, -0.301, true, 0.352, 0.0, 0.0, kMgaBubble},
    {1.173, kMgaSlug, 1.58, 0.535, -0.301, true, 0.352, 0.202, 0.301, kMgaBubble},
    {1.301, kMgaDisp, 1.58, 0.535, -0.301, false, 0.0, 0.0, 0.0, 0},
    {INFINITY, kMgaDisp, 2.44, 0.0, 0.0, false, 0.0, 0.0, 0.0, 0},
};

const char* mga_text(int32_t n) noexcept {
  switch (n) {
    case kMgaLiquid: return "MGA LIQUID";
    case kMgaGas: return "MGA GAS";
    case kMgaStrat: return "MGA STRAT.";
    case kMgaWave: return "MGA WAVE";
    case kMgaSlug: return "MGA SLUG";
    case kMgaBubble: return "MGA BUBBLE";
    case kMgaMist: return "MGA MIST";
    default: return "MGA DISP.";
  }
}

}  // namespace

int32_t mga_regime(double vsg, double vsl) noexcept {
  if (std::isnan(vsg) || std::isnan(vsl)) return -1;
  if (vsg <= 0.0) return kMgaLiquid;
  if (vsl <= 0.0) return kMgaGas;
  const double x = std::log10(vsg), y = std::log10(vsl);
  for (const MgaBand& b : kMgaBands) {
    if (!(y <= b.y_top)) continue;
    if (x >= b.m_a + b.m_b * (y - b.m_y0)) return kMgaMist;
    if (b.has_lower && x <= b.l_a + b.l_b * (y - b.l_y0)) return b.lower;
    return b.base;
  }
  return kMgaDisp;  // y = +inf
}

int32_t MGAMAP(PIPE_MAIN_CONTEXT& z, double vsg, double vsl, std::span<char> text) {
  const int32_t n = mga_regime(vsg, vsl);
  if (n < 0) {
    report_texts(msg::kInputOutOfRange, "MGAMAP",
                 std::isnan(vsg) ? "gas superficial velocity" : "liquid superficial velocity");
    assign(text, "!! unset !!");
    z.corr.regime = -1;
    return kStatusInputError;
  }
  assign(text, mga_text(n));
  z.corr.regime = n;
  return 0;
}

void td_mark_text(std::span<char> text) noexcept {
  if (text.size() >= 16) text[15] = '*';
}

}  // namespace pipe_eng
