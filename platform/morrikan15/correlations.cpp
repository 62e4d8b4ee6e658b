// Published black-oil correlations, each in the units it was fitted in.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/morrikan15/blackoil.h"

namespace bo {

namespace {
constexpr double kLn10 = 2.302585092994046;
inline double pow10(double x) { return std::exp(kLn10 * x); }
}  // namespace

// Standing (1947) bubble-point pressure, psia, from the solution gas-oil
// ratio rs (scf/stb), gas specific gravity (air = 1), oil API gravity and
// temperature (degF): pb = 18.2 [(rs/gg)^0.83 10^(0.00091 T - 0.0125 API) - 1.4].
double standing_bubble_point(double rs, double gas_sg, double api, double t_f) {
  return standing_bubble_point_of(standing_ratio_term(rs, gas_sg),
                                  standing_temperature_term(api, t_f));
}

double standing_temperature_term(double api, double t_f) {
  return pow10(0.00091 * t_f - 0.0125 * api);
}
double standing_ratio_term(double rs, double gas_sg) { return std::pow(rs / gas_sg, 0.83); }
double standing_bubble_point_of(double ratio_term, double temperature_term) {
  return 18.2 * (ratio_term * temperature_term - 1.4);
}
double standing_solution_gor_of(double p, double gas_sg, double temperature_term) {
  return gas_sg * std::pow((p / 18.2 + 1.4) / temperature_term, 1.0 / 0.83);
}

// Standing (1947) solution gas-oil ratio, scf/stb, at pressure p (psia):
// rs = gg [(p/18.2 + 1.4) 10^(0.0125 API - 0.00091 T)]^(1/0.83). The exponent
// is written as the exact inverse of the bubble-point form (1.2048 in print),
// so that the two are inverses of each other.
double standing_solution_gor(double p, double gas_sg, double api, double t_f) {
  return standing_solution_gor_of(p, gas_sg, standing_temperature_term(api, t_f));
}

// Standing (1947) formation volume factor of saturated oil, rb/stb:
// Bo = 0.9759 + 0.00012 [rs (gg/go)^0.5 + 1.25 T]^1.2, T in degF.
double standing_oil_fvf(double rs, double gas_sg, double oil_sg, double t_f) {
  return standing_oil_fvf_of(rs, std::sqrt(gas_sg / oil_sg), t_f);
}
double standing_oil_fvf_of(double rs, double gravity_term, double t_f) {
  const double f = rs * gravity_term + 1.25 * t_f;
  return 0.9759 + 0.00012 * std::pow(std::max(f, 0.0), 1.2);
}

// Vasquez and Beggs (1980) isothermal compressibility of undersaturated oil,
// 1/psi: co = (-1433 + 5 rs + 17.2 T - 1180 gg + 12.61 API) / (1e5 p), with
// rs the solution gas-oil ratio at the bubble point (scf/stb), T in degF and
// p in psia. The numerator turns negative for dead, cold oils outside the
// correlation's data; the caller holds it at a floor.
double vasquez_beggs_compressibility(double rs, double gas_sg, double api, double t_f, double p) {
  return (-1433.0 + 5.0 * rs + 17.2 * t_f - 1180.0 * gas_sg + 12.61 * api) / (1e5 * p);
}

// Beggs and Robinson (1975) dead-oil viscosity, cP: mu_od = 10^x - 1 with
// x = y T^-1.163, y = 10^z, z = 3.0324 - 0.02023 API, T in degF (> 0).
double beggs_robinson_dead_oil_viscosity(double api, double t_f) {
  return beggs_robinson_dead_oil_viscosity_of(beggs_robinson_api_term(api), t_f);
}
double beggs_robinson_api_term(double api) { return pow10(3.0324 - 0.02023 * api); }
double beggs_robinson_dead_oil_viscosity_of(double api_term, double t_f) {
  return pow10(api_term * std::pow(t_f, -1.163)) - 1.0;
}

// Beggs and Robinson (1975) live (saturated) oil viscosity, cP:
// mu_o = a mu_od^b, a = 10.715 (rs + 100)^-0.515, b = 5.44 (rs + 150)^-0.338.
double beggs_robinson_live_oil_viscosity(double dead_viscosity, double rs) {
  const double a = 10.715 * std::pow(rs + 100.0, -0.515);
  const double b = 5.44 * std::pow(rs + 150.0, -0.338);
  return a * std::pow(dead_viscosity, b);
}

// Vasquez and Beggs (1980) viscosity of undersaturated oil, cP:
// mu_o = mu_ob (p/pb)^m, m = 2.6 p^1.187 exp(-11.513 - 8.98e-5 p), p in psia.
double vasquez_beggs_undersaturated_viscosity(double saturated_viscosity, double p, double pb) {
  return vasquez_beggs_undersaturated_viscosity_of(saturated_viscosity, p, std::log(p / pb));
}
double vasquez_beggs_undersaturated_viscosity_of(double saturated_viscosity, double p,
                                                 double ln_p_pb) {
  const double m = 2.6 * std::exp(1.187 * std::log(p) - 11.513 - 8.98e-5 * p);
  return saturated_viscosity * std::exp(m * ln_p_pb);
}

// Sutton (1985) pseudo-critical properties of a natural gas from its
// specific gravity: Tpc = 169.2 + 349.5 gg - 74.0 gg^2 (degR),
// Ppc = 756.8 - 131.07 gg - 3.6 gg^2 (psia); with CO2 the Wichert and Aziz
// (1972) correction e = 120 (A^0.9 - A^1.6) (degR, A the CO2 mole fraction),
// Tpc' = Tpc - e, Ppc' = Ppc Tpc' / Tpc.
PseudoCritical sutton_pseudo_critical(double gas_sg, double y_co2) {
  PseudoCritical pc;
  pc.tpc_r = 169.2 + 349.5 * gas_sg - 74.0 * gas_sg * gas_sg;
  pc.ppc_psia = 756.8 - 131.07 * gas_sg - 3.6 * gas_sg * gas_sg;
  if (y_co2 > 0.0) {
    const double e = 120.0 * (std::pow(y_co2, 0.9) - std::pow(y_co2, 1.6));
    const double t2 = pc.tpc_r - e;
    pc.ppc_psia = pc.ppc_psia * t2 / pc.tpc_r;
    pc.tpc_r = t2;
  }
  return pc;
}

namespace {
// Dranchuk and Abou-Kassem (1975) constants.
constexpr double A1 = 0.3265, A2 = -1.0700, A3 = -0.5339, A4 = 0.01569, A5 = -0.05165,
                 A6 = 0.5475, A7 = -0.7361, A8 = 0.1844, A9 = 0.1056, A10 = 0.6134,
                 A11 = 0.7210;

struct DakCoeffs {
  double c1, c2, c3, c4;  // Z = 1 + c1 r + c2 r^2 - c3 r^5 + c4 (1 + A11 r^2) r^2 exp(-A11 r^2)
};
inline DakCoeffs dak_coeffs(double tr) {
  const double t1 = 1.0 / tr, t2 = t1 * t1, t3 = t2 * t1, t4 = t3 * t1, t5 = t4 * t1;
  return {A1 + A2 * t1 + A3 * t3 + A4 * t4 + A5 * t5, A6 + A7 * t1 + A8 * t2,
          A9 * (A7 * t1 + A8 * t2), A10 * t3};
}
// Z at r, with r^2 and its exponential exp(-A11 r^2) given.
inline double dak_z_at(const DakCoeffs& c, double r, double r2, double e) {
  return 1.0 + c.c1 * r + c.c2 * r2 - c.c3 * r2 * r2 * r + c.c4 * (1.0 + A11 * r2) * r2 * e;
}
inline double dak_z_of(const DakCoeffs& c, double r) {
  const double r2 = r * r;
  return dak_z_at(c, r, r2, std::exp(-A11 * r2));
}
// r Z and its slope d(r Z)/dr with one exponential.
inline double dak_rz_and_slope(const DakCoeffs& c, double r, double& slope) {
  const double r2 = r * r, r3 = r2 * r, r5 = r3 * r2, e = std::exp(-A11 * r2);
  const double g = c.c4 * e;
  slope = 1.0 + 2.0 * c.c1 * r + 3.0 * c.c2 * r2 - 6.0 * c.c3 * r5 +
          g * ((3.0 * r2 + 5.0 * A11 * r2 * r2) - 2.0 * A11 * r * (r3 + A11 * r5));
  return r + c.c1 * r2 + c.c2 * r3 - c.c3 * r5 * r + g * (r3 + A11 * r5);
}
}  // namespace

// Dranchuk and Abou-Kassem (1975) Z factor at pseudo-reduced temperature tpr
// and pressure ppr, with the residual enthalpy and entropy of the same
// equation: the reduced residual Helmholtz energy
//   phi = c1 r + c2 r^2/2 - c3 r^5/5 + c4/(2 A11) [2 - (2 + A11 r^2) exp(-A11 r^2)]
// (r = 0.27 ppr/(Z tpr), the reduced density) gives Z = 1 + r dphi/dr,
// h_res/(RT) = -tpr dphi/dtpr + Z - 1 and s_res/R = -tpr dphi/dtpr - phi + ln Z.
namespace {
GasState dak_gas_state_solved(double tpr, double ppr, double z_start);

// The last gas state solved: a flash evaluates the state its temperature
// search (or the state step before it) has just evaluated, at the same
// reduced temperature and pressure from the same start. The solve is a
// function of its three arguments alone, so the kept answer is the answer.
struct LastGasState {
  bool valid = false;
  double args[3] = {0.0, 0.0, 0.0};
  GasState g{1.0, 0.0, 0.0, 0};
};
}  // namespace

GasState dak_gas_state(double tpr, double ppr, double z_start) {
  static LastGasState last;
  const double args[3] = {tpr, ppr, z_start};
  if (last.valid && std::memcmp(args, last.args, sizeof args) == 0) return last.g;
  last.g = dak_gas_state_solved(tpr, ppr, z_start);
  std::memcpy(last.args, args, sizeof args);
  last.valid = true;
  return last.g;
}

namespace {
GasState dak_gas_state_solved(double tpr, double ppr, double z_start) {
  GasState g{1.0, 0.0, 0.0, 0};
  if (!(ppr > 0.0)) return g;
  const DakCoeffs c = dak_coeffs(tpr);
  const double q = 0.27 * ppr / tpr;  // r Z = q
  // Newton's steps on r Z = q from r0; false when they leave the range or
  // stall.
  double r = q;
  auto newton = [&](double r0) {
    r = r0;
    for (int i = 0; i < 40; ++i) {
      double d;
      const double f = dak_rz_and_slope(c, r, d) - q;
      if (!(d > 0.0)) return false;
      const double rn = r - f / d;
      if (!(rn > 0.0) || rn > 4.0) return false;
      if (std::fabs(rn - r) <= 1e-13 * std::max(1.0, rn)) {
        r = rn;
        return true;
      }
      r = rn;
    }
    return false;
  };
  // From the density of a Z near the answer when one is given (it converges
  // to the same tolerance in fewer steps), else or then from the ideal gas.
  const bool warm = std::isfinite(z_start) && z_start > 0.05 && z_start < 5.0;
  const bool ok = (warm && newton(q / z_start)) || newton(q);
  if (!ok) {
    // Bisection on [0, hi]: r Z - q is -q at 0 and grows without bound.
    double lo = 0.0, hi = 4.0;
    while (hi * dak_z_of(c, hi) - q < 0.0 && hi < 64.0) hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (mid * dak_z_of(c, mid) - q < 0.0) lo = mid;
      else hi = mid;
    }
    r = 0.5 * (lo + hi);
    g.fallback = 1;
  }
  const double r2 = r * r, e = std::exp(-A11 * r2);
  const double z = dak_z_at(c, r, r2, e);
  const double t1 = 1.0 / tpr, t2 = t1 * t1, t3 = t2 * t1, t4 = t3 * t1, t5 = t4 * t1;
  const double bracket = (2.0 - (2.0 + A11 * r2) * e) / (2.0 * A11);
  const double phi = c.c1 * r + 0.5 * c.c2 * r2 - 0.2 * c.c3 * r2 * r2 * r + c.c4 * bracket;
  // tpr d/dtpr of each coefficient
  const double tc1 = -A2 * t1 - 3.0 * A3 * t3 - 4.0 * A4 * t4 - 5.0 * A5 * t5;
  const double tc2 = -A7 * t1 - 2.0 * A8 * t2;
  const double tc3 = A9 * (-A7 * t1 - 2.0 * A8 * t2);
  const double tc4 = -3.0 * c.c4;
  const double tphi = tc1 * r + 0.5 * tc2 * r2 - 0.2 * tc3 * r2 * r2 * r + tc4 * bracket;
  g.z = z;
  g.h_res_rt = -tphi + z - 1.0;
  g.s_res_r = -tphi - phi + std::log(z);
  return g;
}
}  // namespace

double dak_z(double tpr, double ppr) { return dak_gas_state(tpr, ppr).z; }

// Lee, Gonzalez and Eakin (1966) gas viscosity, cP: mu = 1e-4 K exp(X rho^Y),
// K = (9.4 + 0.02 M) T^1.5 / (209 + 19 M + T), X = 3.5 + 986/T + 0.01 M,
// Y = 2.4 - 0.2 X, with T in degR and the gas density rho in g/cm3 (the
// argument is in lb/ft3).
double lee_gonzalez_eakin_viscosity(double gas_mw, double t_r, double density) {
  const double rho = std::max(density, 0.0) * 0.0160184634;
  const double k = (9.4 + 0.02 * gas_mw) * t_r * std::sqrt(t_r) / (209.0 + 19.0 * gas_mw + t_r);
  const double x = 3.5 + 986.0 / t_r + 0.01 * gas_mw;
  const double y = 2.4 - 0.2 * x;
  return 1e-4 * k * std::exp(x * std::pow(rho, y));
}

// McCain (1990) water formation volume factor, rb/stb, p in psia, T in degF:
// Bw = (1 + dVwt)(1 + dVwp), dVwt = -1.0001e-2 + 1.33391e-4 T + 5.50654e-7 T^2,
// dVwp = -1.95301e-9 p T - 1.72834e-13 p^2 T - 3.58922e-7 p - 2.25341e-10 p^2.
double mccain_water_fvf(double p, double t_f) {
  const double dvt = -1.0001e-2 + 1.33391e-4 * t_f + 5.50654e-7 * t_f * t_f;
  const double dvp =
      -1.95301e-9 * p * t_f - 1.72834e-13 * p * p * t_f - 3.58922e-7 * p - 2.25341e-10 * p * p;
  return (1.0 + dvt) * (1.0 + dvp);
}

// McCain (1990) water viscosity, cP: mu1 = A T^-B at atmospheric pressure,
// A = 109.574 - 8.40564 S + 0.313314 S^2 + 8.72213e-3 S^3,
// B = 1.12166 - 2.63951e-2 S + 6.79461e-4 S^2 + 5.47119e-5 S^3 - 1.55586e-6 S^4
// (S salinity in weight percent, T in degF), and the pressure correction
// mu/mu1 = 0.9994 + 4.0295e-5 p + 3.1062e-9 p^2 (p in psia).
double mccain_water_viscosity(double p, double t_f, double salinity_wt) {
  const double s = salinity_wt, s2 = s * s, s3 = s2 * s;
  const double a = 109.574 - 8.40564 * s + 0.313314 * s2 + 8.72213e-3 * s3;
  const double b = 1.12166 - 2.63951e-2 * s + 6.79461e-4 * s2 + 5.47119e-5 * s3 - 1.55586e-6 * s2 * s2;
  const double mu1 = a * std::pow(t_f, -b);
  return mu1 * (0.9994 + 4.0295e-5 * p + 3.1062e-9 * p * p);
}

// McCain (1990) brine density at standard conditions, lb/ft3:
// rho = 62.368 + 0.438603 S + 1.60074e-3 S^2; solved here for the salinity S
// (weight percent) of a given standard density (fresh water or lighter: 0).
double mccain_salinity_from_density(double standard_density) {
  const double c = 62.368 - standard_density;
  if (c >= 0.0) return 0.0;
  const double a = 1.60074e-3, b = 0.438603;
  return (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
}

// Baker and Swerdloff (1956) gas-oil surface tension, dyn/cm: dead oil
// 39 - 0.2571 API at 68 degF and 37.5 - 0.2571 API at 100 degF, linear in
// between and held at the end values outside; the usual fit of their
// pressure correction, sigma = sigma_dead (1 - 0.024 p^0.45) (p in psia),
// held at 1 dyn/cm where it would fall below.
double baker_swerdloff_oil_gas_tension(double api, double t_f, double p) {
  const double s68 = 39.0 - 0.2571 * api, s100 = 37.5 - 0.2571 * api;
  double dead;
  if (t_f <= 68.0) dead = s68;
  else if (t_f >= 100.0) dead = s100;
  else dead = s68 + (t_f - 68.0) * (s100 - s68) / 32.0;
  return std::max(1.0, dead * (1.0 - 0.024 * std::pow(std::max(p, 0.0), 0.45)));
}

// Hough, Rzasa and Wood (1951) gas-water surface tension as fitted by
// Beggs and Brill, dyn/cm: 75 - 1.108 p^0.349 at 74 degF and
// 53 - 0.1048 p^0.637 at 280 degF (p in psia), linear in temperature in
// between and held at the end values outside; at least 1 dyn/cm.
double hough_gas_water_tension(double p, double t_f) {
  const double pp = std::max(p, 0.0);
  const double s74 = 75.0 - 1.108 * std::pow(pp, 0.349);
  const double s280 = 53.0 - 0.1048 * std::pow(pp, 0.637);
  double s;
  if (t_f <= 74.0) s = s74;
  else if (t_f >= 280.0) s = s280;
  else s = s74 + (t_f - 74.0) * (s280 - s74) / 206.0;
  return std::max(1.0, s);
}

}  // namespace bo
