// The SI catalogue of inside-film correlations: single-phase Nusselt forms
// by code 0 to 22 and two-phase treatments by code 1 to 15 (code 1 picks a
// treatment or a pair from the flow regime). SI units; coefficients referred
// to the inner diameter.
//
// Friction: the Darcy factor of the smooth-pipe form (1.82 log10 Re -
// 1.64)^-2. Forms written with f/8 take it as it is; the analogy forms
// written with f/2 (and the square roots of f) are Fanning-factor forms and
// take f/4.
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/friction.h"
#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/heat/si_catalogue_steps.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"

namespace pipe_eng {

namespace {

bool gas_carries(int32_t regime) noexcept { return regime == 17 || regime == 19 || regime == 33; }

// The note of a regime outside the catalogue, once per run.
void regime_note(int32_t regime) {
  HeatState& s = heat_state();
  if (s.regime_note_given) return;
  s.regime_note_given = true;
  const std::string line = " Inside film: flow regime " + zwk::fmt::I(regime, 0) +
                           " is not in the film catalogue; the single-phase liquid form is used.";
  for (PipeUnit u : {PipeUnit::NMAIN, PipeUnit::nterm}) {
    const int32_t unit = io_unit(u);
    if (unit > 0) {
      zwk::uio::write_record(unit, line);
      zwk::uio::flush(unit);
    }
  }
}

double ratio(double a, double b) noexcept { return b != 0.0 ? a / b : 0.0; }

// The common quantities of a call: the regime taken, the carrying phase and
// the numbers the forms are written in.
struct FilmFlow {
  bool known = false;  // the regime is in the catalogue
  int32_t regime = 16;
  double rho = 0.0, mu = 0.0, k = 0.0;  // carrying phase
  double d = 0.0, x = 0.0;
  double pr = 0.0, re = 0.0, phi = 0.0, gz = 0.0;
  double f = 0.0;          // smooth-pipe Darcy factor
  double f8 = 0.0;         // Darcy f / 8 = Fanning f / 2
  double ff = 0.0;         // Fanning f
  double s8 = 0.0;         // sqrt(Fanning f / 2)
  double cbrt_pr = 0.0, pr23 = 0.0;
};

FilmFlow film_flow(const InsideFilmInputs& in, double pr) {
  FilmFlow q;
  // A regime outside the catalogue (the Tulsa model's "Bubbly", a
  // plug-in's own) is taken as liquid flow with its single-phase form.
  q.known = film_regime_known(in.regime);
  if (!q.known) regime_note(in.regime);
  q.regime = q.known ? in.regime : 16;
  const bool gas = gas_carries(q.regime);
  const double v = gas ? in.vsg : in.vsl;
  q.rho = gas ? in.rho_g : in.rho_l;
  q.mu = gas ? in.mu_g : in.mu_l;
  q.k = gas ? in.k_g : in.k_l;
  q.d = in.d;
  q.pr = pr;
  q.re = q.mu > 0.0 ? q.d * v * q.rho / q.mu : 0.0;
  q.phi = q.mu / 0.0009;
  q.x = in.x > 0.0 ? in.x : q.d;  // the entrance itself counts as one diameter
  q.gz = q.re * pr * q.d / q.x;
  q.f = q.re > 1.0 ? std::pow(1.82 * std::log10(q.re) - 1.64, -2.0) : 0.0;
  q.f8 = q.f / 8.0;
  q.ff = q.f / 4.0;
  q.s8 = std::sqrt(q.f8);
  q.cbrt_pr = std::cbrt(pr);
  q.pr23 = std::pow(pr, 2.0 / 3.0);
  return q;
}

// The laminar value of several forms.
double film_nu_lam(const FilmFlow& q) { return 1.86 * std::cbrt(q.gz) * std::pow(q.phi, 0.14); }

// A form's turbulent value T (0 where its Reynolds condition fails) and its
// laminar value L.
struct FilmForm {
  double t = 0.0;
  double l = 0.0;
};

// Forms 0 to 6, each with a laminar value of its own or Sieder and Tate's.
FilmForm film_classic_form(int32_t code, const FilmFlow& q) {
  const double re = q.re, pr = q.pr, phi = q.phi, gz = q.gz, d = q.d, x = q.x;
  const double f8 = q.f8, s8 = q.s8, pr23 = q.pr23;
  double t = 0.0;
  double l = 0.0;
  switch (code) {
    case 0:
      if (re >= 2200.0)
        t = (phi <= 2.22 ? 0.023 * std::pow(re, 0.8) * std::pow(pr, 0.3)
                         : 0.027 * std::pow(re, 0.8) * std::pow(pr, 0.33)) *
            (1.0 - 600000.0 / std::pow(re, 1.8));
      l = 1.86 * std::pow(gz, 0.3333) * std::pow(phi, 0.14);
      break;
    case 1:
      if (re >= 2000.0) t = 0.027 * std::pow(re, 0.8) * std::pow(pr, 0.33) * std::pow(phi, 0.14);
      l = film_nu_lam(q);
      break;
    case 2:
      if (re >= 2000.0)
        t = 0.023 * std::pow(re, 0.8) * std::pow(pr, 0.3) * std::pow(phi, 0.25) *
            (1.0 - 600000.0 / std::pow(re, 1.8));
      l = film_nu_lam(q);
      break;
    case 3:
      if (re >= 2000.0)
        t = f8 * (re - 1000.0) * pr * (1.0 + std::pow(d / x, 2.0 / 3.0)) * std::pow(phi, 0.25) /
            (1.0 + 12.7 * s8 * (pr23 - 1.0));
      // Stephan's simultaneously developing form: the (Re D/x)^0.83 of the
      // denominator makes short tubes tend to Pohlhausen's 0.664 Re^0.5
      // Pr^(1/3) (D/x)^0.5 (0.0677 / 0.1 = 0.677); with a power 0.3 the value
      // would grow almost as Gz itself (103 instead of 15 at Gz = 450).
      l = (3.657 + 0.0677 * std::pow(gz, 4.0 / 3.0) / (1.0 + 0.1 * pr * std::pow(re * d / x, 0.83))) *
          std::pow(phi, 0.25);
      break;
    case 4:
      if (re >= 2000.0)
        t = f8 * re * pr /
            (1.07 - 0.63 / (1.0 + 10.0 * pr) + 900.0 / re + 12.7 * s8 * (pr23 - 1.0));
      l = std::cbrt(std::pow(1.77 * std::cbrt(gz) - 0.7, 3.0) + 49.370896) * std::pow(phi, 0.25);
      break;
    case 5:
      if (re > 2000.0) t = 0.0155 * std::pow(re, 0.83) * std::sqrt(pr) * std::pow(phi, 0.33);
      l = 1.615 * std::cbrt(gz) * std::pow(phi, 0.14);
      break;
    case 6:
      if (re > 2000.0) t = 0.023 * std::pow(re, 0.8) * std::pow(pr, 0.33) * (1.0 + std::pow(d / x, 0.7));
      l = film_form6_laminar(gz, pr, x / d);
      break;
    default: break;
  }
  return {t, l};
}

// Forms 7 to 22: the analogy forms on the friction factor, with Sieder and
// Tate's laminar value; the turbulent value from Re 2000.
FilmForm film_analogy_form(int32_t code, const FilmFlow& q, double rel_roughness) {
  const double re = q.re, pr = q.pr, d = q.d, x = q.x;
  const double f8 = q.f8, ff = q.ff, s8 = q.s8, cbrt_pr = q.cbrt_pr, pr23 = q.pr23;
  const double l = film_nu_lam(q);
  if (re < 2000.0) return {0.0, l};
  double t = 0.0;
  const double xx = re * s8;  // Re sqrt(Fanning f / 2)
  // The rough-pipe forms (17, 21, 22) take the Colebrook factor of the
  // wall's roughness and the roughness Reynolds number.
  const double e_d = std::max(rel_roughness, 0.0);
  const double fr8 = moody_turb(re, e_d) / 8.0;
  const double sr8 = std::sqrt(fr8);
  const double re_e = re * e_d * sr8;
  switch (code) {
    case 7: t = re > 10000.0 ? f8 * re * cbrt_pr : 0.023 * std::pow(re, 0.8) * cbrt_pr; break;
    case 8: t = f8 * re * pr / (1.0 + 5.0 * s8 * (pr - 1.0 + std::log((1.0 + 5.0 * pr) / 6.0))); break;
    case 9: t = f8 * re * pr / (1.0 + 8.7 * s8 * (pr - 1.0)); break;
    case 10: t = 0.021 * std::pow(re, 0.8) * std::pow(pr, 0.4); break;
    case 11: t = f8 * re * pr / (1.2 + 11.8 * s8 * (pr - 1.0) * std::pow(pr, -1.0 / 3.0)); break;
    case 12:
      t = 0.037 * (std::pow(re, 0.75) - 180.0) * std::pow(pr, 0.42) *
          (1.0 + std::pow(d / x, 2.0 / 3.0));
      break;
    case 13: t = f8 * re * pr / (1.07 + 9.0 * s8 * (pr - 1.0) * std::pow(pr, 0.25)); break;
    case 14:
      t = xx * pr / (5.8 + 12.48 * pr23 + 3.613 * std::log(pr) - 7.853 * cbrt_pr +
                     2.78 * std::log(xx / 45.0));
      break;
    case 15: t = xx * pr / (5.0 * (pr + std::log(1.0 + 5.0 * pr) + 0.5 * std::log(xx / 60.0))); break;
    case 16: {
      // Nunner: the smooth-pipe factor of the catalogue, 0.0366 Re^-0.1818
      // (Fanning).
      const double f_smooth = 0.0366 * std::pow(re, -0.1818);
      t = f8 * re * pr /
          (1.0 + 1.5 * std::pow(re, -0.125) * std::pow(pr, -1.0 / 6.0) * (pr * ff / f_smooth - 1.0));
      break;
    }
    case 17:
      // Dipprey and Sabersky, on the roughness Reynolds number.
      t = fr8 * re * pr / (1.0 + sr8 * (5.19 * std::pow(re_e, 0.2) * std::pow(pr, 0.44) - 8.48));
      break;
    case 18: t = xx * pr / (std::sqrt(pr) * (std::sqrt(1.0 / f8) + 0.155 * std::pow(xx, 0.54)) + 4.5); break;
    case 19: t = 0.0523 * re * std::sqrt(pr) * std::sqrt(ff); break;
    case 20:
      t = 0.0471 * re * std::sqrt(pr) * std::sqrt(ff) *
          (1.11 + 0.44 * std::pow(pr, -1.0 / 3.0) - 0.7 * std::pow(pr, -1.0 / 6.0));
      break;
    case 21:
      // Bhatti and Shah, on the roughness Reynolds number.
      t = fr8 * re * pr / (1.0 + sr8 * (4.5 * std::pow(re_e, 0.2) * std::sqrt(pr) - 8.48));
      break;
    case 22: {
      // Bhatti and Shah's wider form, with the turbulent Prandtl number.
      const double pr_t = 1.01 - 0.09 * std::pow(pr, 0.36);
      t = fr8 * (re - 1000.0) * pr /
          (1.0 + sr8 * ((17.42 - 13.77 * std::pow(pr_t, 0.8)) * std::sqrt(re_e) - 8.48));
      break;
    }
    default: break;
  }
  return {t, l};
}

// The two-phase quantities: the in-situ gas share alpha, the mixture
// conductivity and the superficial Reynolds numbers.
struct TwoPhaseFlow {
  double alpha = 0.0, one_a = 0.0, km = 0.0;
  double re_sl = 0.0, re_sg = 0.0;
  double vr = 0.0;   // vsg / vsl
  double mur = 0.0;  // mu_g / mu_l
};

TwoPhaseFlow two_phase_flow(const InsideFilmInputs& in) {
  TwoPhaseFlow m;
  const double d = in.d;
  const double area = kPi * d * d / 4.0;
  m.alpha = ratio(in.u_g * area, in.u_g * area + in.u_l * area);
  m.km = in.k_g * m.alpha + in.k_l * (1.0 - m.alpha);
  m.re_sl = in.mu_l > 0.0 ? d * in.vsl * in.rho_l / in.mu_l : 0.0;
  m.re_sg = in.mu_g > 0.0 ? d * in.vsg * in.rho_g / in.mu_g : 0.0;
  m.vr = ratio(in.vsg, in.vsl);
  m.mur = ratio(in.mu_g, in.mu_l);
  m.one_a = 1.0 - m.alpha;
  return m;
}

// The coefficient of one two-phase treatment from the single-phase h1 and
// Nu1. A treatment without a finite value (a phase missing from its form)
// leaves the single-phase value.
double film_treatment(int32_t code, const InsideFilmInputs& in, const FilmFlow& q,
                      const TwoPhaseFlow& m, double h1, double nu1) {
  const double d = q.d, pr = q.pr, phi = q.phi, cbrt_pr = q.cbrt_pr, one_a = m.one_a;
  const double re_sl = m.re_sl, re_sg = m.re_sg, vr = m.vr, mur = m.mur;
  const int32_t regime = q.regime;
  double h = h1;
  auto from_nu = [&](double nut) { return m.km > 0.0 ? nut * m.km / d : 0.0; };
  switch (code) {
    case 2:
      if (re_sl > 2300.0) {
        double theta = 1.0;
        const bool strat = regime == 0 || regime == 1 || regime == 5 || regime == 9 ||
                           regime == 10 || regime == 11 || regime == 23 || regime == 34;
        if (in.inclination <= std::fabs(in.threshold_angle) && strat)
          theta = PIPE_GROLMAN_IFC(in.inclination, d, in.rho_l, in.rho_g, in.vsl, in.vsg,
                                   in.holdup, in.sigma);
        h = h1 * std::sqrt(ratio(in.dp_f, in.dp_fref)) * std::sqrt(kPi * d * theta);
      } else {
        h = in.holdup > 0.0 ? h1 * (2.0 - in.holdup) / std::pow(in.holdup, 2.0 / 3.0) : h1;
      }
      break;
    case 3:
      h = one_a > 0.0 ? h1 / std::pow(one_a, re_sl >= 2300.0 ? 0.83 : 1.0 / 3.0) : h1;
      break;
    case 4: h = h1 * std::cbrt(1.0 + vr); break;
    case 5: h = h1 * (1.0 + 0.64 * std::sqrt(vr)); break;
    case 6: h = h1 * std::pow(1.0 + vr, 0.25); break;
    case 7:
      h = one_a > 0.0 ? h1 * std::pow(one_a, -0.52) * std::pow(ratio(in.dp_tp, in.dp_ref), 0.32) /
                            (1.0 + 0.025 * std::sqrt(re_sg))
                      : h1;
      break;
    case 8: h = h1 * std::pow(ratio(in.dp_f, in.dp_ref), 0.451); break;
    case 9:
      h = from_nu(0.43 * std::pow(one_a > 0.0 ? re_sl / one_a : 0.0, 0.55) * cbrt_pr *
                  std::pow(phi, 0.14) * ratio(100000.0, in.p));
      break;
    case 10:
      h = from_nu(0.5 * std::pow(re_sg + re_sl, 0.7) * cbrt_pr * std::pow(phi, 0.14) *
                  std::pow(mur, 0.25));
      break;
    case 11:
      h = from_nu(125.0 * std::pow(re_sl, 0.25) * cbrt_pr * std::pow(phi, 0.14) *
                  std::pow(mur, 0.6) * std::pow(vr, 0.125));
      break;
    case 12:
      h = one_a > 0.0 ? from_nu((1.2 / std::pow(one_a, 0.36) - 0.2 / one_a) * nu1) : h1;
      break;
    case 13:
      h = from_nu(0.56 * std::pow(re_sl, 0.6) * cbrt_pr * std::pow(phi, 0.14) *
                  std::pow(mur, 0.2) * std::pow(vr, 0.3));
      break;
    case 14:
      h = from_nu(0.26 * std::pow(re_sl, 0.55) * std::pow(pr, 0.4) * std::pow(re_sg, 0.2));
      break;
    case 15: h = one_a > 0.0 ? h1 * std::pow(one_a, -0.9) : h1; break;
    default: break;
  }
  return std::isfinite(h) ? h : h1;
}

// The two-phase coefficient and Nusselt number from the treatments of the
// list (one, or a pair blended by inclination).
void film_two_phase(const InsideFilmInputs& in, const FilmFlow& q, const FilmTreatments& list,
                    InsideFilmOutputs& out) {
  const TwoPhaseFlow m = two_phase_flow(in);
  double h_t[2] = {0.0, 0.0};
  for (int i = 0; i < list.n; ++i) h_t[i] = film_treatment(list.code[i], in, q, m, out.h1, out.nu1);
  const double h = film_treatment_blend(list.n, h_t[0], h_t[1], in.inclination);
  out.h = h;
  out.nu = m.km > 0.0 ? q.d * h / m.km : out.nu1;
}

}  // namespace

double PIPE_GROLMAN_IFC(double inclination, double d, double rho_l, double rho_g, double vsl,
                        double vsg, double holdup, double sigma) {
  const double cosv = std::cos(inclination * kPi14 / 180.0);
  const double g_term = vsg * vsg / (9.80665 * d * (1.0 - holdup) * (1.0 - holdup));
  return 0.624 * std::pow(holdup, 0.374) * std::pow(0.072 / sigma, 0.15) +
         (1.0 / cosv) * (rho_g / (rho_l - rho_g)) * std::pow(rho_l * d * vsl * vsl / sigma, 0.25) *
             std::pow(g_term, 0.8);
}

void PIPE_INSIDEFILM(const InsideFilmInputs& in, InsideFilmOutputs& out) {
  const bool gas = gas_carries(in.regime);
  const double cp = gas ? in.cp_g : in.cp_l;
  const double mu = gas ? in.mu_g : in.mu_l;
  const double k = gas ? in.k_g : in.k_l;
  const double pr = k > 0.0 ? cp * mu / k : 0.0;
  PIPE_INSIDE_FILM_COEFF(in, pr, out);
}

void PIPE_SHERWOOD(const InsideFilmInputs& in, double d_ab, InsideFilmOutputs& out) {
  const double sc =
      gas_carries(in.regime) || !(in.rho_l * d_ab > 0.0) ? 0.0 : in.mu_l / (in.rho_l * d_ab);
  InsideFilmInputs mass = in;
  mass.regime = 16;
  mass.k_l = mass.k_g = d_ab;  // Sh D_AB / D: the coefficient of mass transfer
  PIPE_INSIDE_FILM_COEFF(mass, sc, out);
}

void PIPE_INSIDE_FILM_COEFF(const InsideFilmInputs& in, double pr, InsideFilmOutputs& out) {
  const FilmFlow q = film_flow(in, pr);
  out.friction = q.f;
  const int32_t code = film_form_code(in.sp_code);
  const FilmForm form =
      code <= 6 ? film_classic_form(code, q) : film_analogy_form(code, q, in.rel_roughness);
  const double nu = film_working_nusselt(code, q.re, form.t, form.l);
  out.nu1 = nu;
  out.h1 = nu * q.k / q.d;

  const FilmTreatments list = q.known && film_holdup_two_phase(in.holdup, in.xlfmin, in.xlfmax)
                                  ? film_treatments(in.tp_code, q.regime)
                                  : FilmTreatments{};
  if (list.n == 0) {
    out.h = out.h1;
    out.nu = out.nu1;
  } else {
    film_two_phase(in, q, list, out);
  }
}

bool film_regime_known(int32_t regime) noexcept { return regime >= 0 && regime <= 34; }

int32_t film_form_code(int32_t sp_code) noexcept {
  return (sp_code < 0 || sp_code > 22) ? 6 : sp_code;
}

double film_form6_laminar(double gz, double pr, double entrance_ratio) noexcept {
  const double r = entrance_ratio;
  const double l_dev =
      0.25 * gz * std::log(1.0 / (1.0 - 2.645 / std::max(3.0, std::pow(pr, 0.167) * std::sqrt(gz))));
  const double l_gz = 1.86 * std::cbrt(gz);
  double l;
  if (r <= 10.0) l = l_dev;
  else if (r > 30.0) l = l_gz;
  else {
    const double w = (r - 10.0) / 20.0;
    l = w * l_gz + (1.0 - w) * l_dev;
  }
  return std::max(l, 4.0);
}

double film_turbulent_or_zero(double t) noexcept {
  // A form that gives no positive finite value at this point has no
  // turbulent value here.
  return (!(t > 0.0) || !std::isfinite(t)) ? 0.0 : t;
}

double film_form4_nusselt(double re, double t, double l) noexcept {
  if (re <= 2000.0) return l;
  if (re >= 6000.0) return t;
  const double w = 1.33 - re / 6000.0;
  return w * l + (1.0 - w) * t;
}

double film_working_nusselt(int32_t code, double re, double t_form, double l) noexcept {
  if (code == 4) return film_form4_nusselt(re, t_form, l);
  const double t = film_turbulent_or_zero(t_form);
  // The working value: laminar up to the band, for form 0 the linear
  // blend between 2200 and 2300, turbulent above.
  double nu;
  if (code == 0) {
    if (re < 2200.0) nu = l;
    else if (re < 2300.0) nu = (re - 2200.0) / 100.0 * t + (1.0 - (re - 2200.0) / 100.0) * l;
    else nu = re < 6000.0 ? l : t;
  } else {
    nu = re < 6000.0 ? l : t;
  }
  if (re > 2000.0 && re < 6000.0 && t > 0.0 && l > 0.0) {
    const double p = std::log(t / l) / std::log(3.0);
    if (p > 0.0) nu = l * std::pow(re / 2000.0, p);
  }
  // Above the band (and at its upper end, where the band's law meets it)
  // the turbulent value; a form without one keeps the laminar value.
  if (re >= 6000.0) nu = t > 0.0 ? t : l;
  return nu;
}

bool film_holdup_two_phase(double holdup, double xlfmin, double xlfmax) noexcept {
  return !(holdup < xlfmin || holdup > xlfmax);
}

FilmTreatments film_treatments(int32_t tp_code, int32_t regime) noexcept {
  FilmTreatments list;
  int32_t* codes = list.code;
  int32_t& n = list.n;
  if (tp_code >= 2 && tp_code <= 15) {
    codes[n++] = tp_code;
  } else if (tp_code == 1) {
    switch (regime) {
      case 2: case 12: case 21: codes[0] = 6; codes[1] = 13; n = 2; break;
      case 3: case 6: case 7: case 13: case 14: case 25: case 26: case 27: case 28:
        codes[0] = 11; codes[1] = 15; n = 2; break;
      case 4: codes[n++] = 3; break;
      case 8: case 15: codes[n++] = 4; break;
      default: break;
    }
  }
  return list;
}

double film_treatment_blend(int32_t n, double h_first, double h_second,
                            double inclination) noexcept {
  if (n == 1) return h_first;
  if (inclination <= 20.0) return h_first;
  if (inclination >= 70.0) return h_second;
  const double w = (70.0 - inclination) / 50.0;
  return w * h_first + (1.0 - w) * h_second;
}

}  // namespace pipe_eng
