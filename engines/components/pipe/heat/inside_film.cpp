// Inside-film coefficient of a segment: the convective coefficient between
// the flowing stream and the inner wall, by the method the section's
// heat-transfer data selects for single-phase or two-phase conditions.
// Field methods 0 to 7 work here; 101 to 122 and 201 to 215 go through the
// SI catalogue. The result is referred to the outer diameter of the wall.
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/heat/heat_access.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_compare.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

// Phase properties of the flashed stream (lb/ft3, cP, Btu/(lb F),
// Btu/(h ft F)).
struct Phase {
  double rho, mu, cp, k;
};
Phase gas_of(const FLUID_STREAM& s) {
  return {s.gas_density, s.gas_viscosity, s.gas_heat_capacity, s.gas_conductivity};
}
Phase liquid_of(const FLUID_STREAM& s) {
  return {s.liquid_density, s.liquid_viscosity, s.liquid_heat_capacity, s.liquid_conductivity};
}
Phase mixture_of(const FLUID_STREAM& s) {
  return {s.noslip_density, s.mixture_viscosity, s.mixture_heat_capacity,
          s.mixture_conductivity};
}

// Reynolds number on a diameter in ft; 0 for a phase that is not there (no
// velocity, density or viscosity), so a missing phase never divides.
double reynolds(double d_ft, double v, double rho, double mu) noexcept {
  if (!(mu > 0.0) || !(rho > 0.0) || v == 0.0) return 0.0;
  return d_ft * v * rho * kReynoldsFactor / mu;
}
double prandtl(double cp, double mu, double k) noexcept {
  if (!(k > 0.0) || !(mu > 0.0) || !(cp > 0.0)) return 0.0;
  // Heat capacity and conductivity are on an hourly basis. Dividing cP by kReynoldsFactor gives
  // lb/(ft s), and 3600 turns that into lb/(ft h), so the units cancel. A missing property gives
  // 0, as in reynolds.
  return cp * mu * 3600.0 / (k * kReynoldsFactor);
}

double eff_id_ft(const PIPE_MAIN_CONTEXT& z) noexcept { return heat_eff_id_in(z) / 12.0; }

// Laminar and turbulent values joined across the transition band on
// logarithmic axes.
double join(double re, double nu_lam, double nu_t, double re_lo, double re_hi) noexcept {
  // Both comparisons are strict, so a number exactly on a limit goes through the power law, which
  // returns the matching end value there. Callers therefore have to supply both values at the
  // limits themselves.
  if (re > re_hi) return nu_t;
  if (re < re_lo) return nu_lam;
  // The logarithms need two positive values and a band of nonzero width; without them the laminar
  // value stands below the upper limit.
  if (!(nu_lam > 0.0) || !(nu_t > 0.0) || !(re_hi > re_lo)) return re >= re_hi ? nu_t : nu_lam;
  // With limits 2000 and 6000, a laminar value of 4 and a turbulent one of 36, p = ln 9 / ln 3 =
  // 2, so Re 4000 gives 4 * 2^2 = 16.
  const double p = (std::log(nu_t) - std::log(nu_lam)) / (std::log(re_hi) - std::log(re_lo));
  return nu_lam * std::pow(re / re_lo, p);
}

double re_lo_of(const PIPE_MAIN_CONTEXT& z) noexcept {
  return z.heat.film_laminar_limit > 0.0 ? z.heat.film_laminar_limit : 2000.0;
}
double re_hi_of(const PIPE_MAIN_CONTEXT& z) noexcept {
  return z.heat.film_turbulent_limit > 0.0 ? z.heat.film_turbulent_limit : 6000.0;
}
double nu_floor(const PIPE_MAIN_CONTEXT& z) noexcept { return z.heat.nusselt_floor; }

// In-situ velocities: the march's values, else from the superficial ones.
double insitu_liquid(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (z.hx.v_liquid_insitu > kUnsetBound) return z.hx.v_liquid_insitu;
  return z.seg.hl > 0.0 ? z.seg.vsl / z.seg.hl : 0.0;
}
double insitu_gas(const PIPE_MAIN_CONTEXT& z) noexcept {
  if (z.hx.v_gas_insitu > kUnsetBound) return z.hx.v_gas_insitu;
  return z.seg.hl < 1.0 ? z.seg.vsg / (1.0 - z.seg.hl) : 0.0;
}

// False when the section has no wax data. The keyword is a fixed field of 8 characters, hence the
// explicit length.
bool wax_model_is(const PIPE_MAIN_CONTEXT& z, std::string_view word) {
  return z.ref.wax_data &&
         zwk::ftext::keyword_equal(std::string_view(z.ref.wax_data->model_keyword, 8), word);
}

// Film routine of a wax model, or a clear status while none is bound.
void wax_film(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, WaxFilmRoutine routine,
              std::string_view model, int32_t& status) {
  // Without a bound routine z.heat.film is left as the caller had it, and the failure is reported
  // through the message and the status.
  if (routine) {
    routine(z, stream, z.heat.film, status);
    return;
  }
  const std::string item = "inside-film routine of the " + std::string(model) + " wax model";
  EMAN_DATA_C(item.data(), static_cast<int64_t>(item.size()));
  const int32_t number = kWaxFilmUnavailable;
  ERRNUM(&number);
  status = kWaxFilmUnavailable;
}

// Converts the segment to SI, runs the catalogue and converts the coefficient back. The catalogue
// makes its own choice between single-phase and two-phase from the holdup and its limits, so both
// codes are passed whichever method was selected.
void si_catalogue(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s) {
  using units::UNITCONV_P2WSSI;
  InsideFilmInputs in;
  in.regime = z.corr.regime;
  // Method 112 becomes form 12. When the single-phase method is a field method, say 3, the code is
  // -97, and the catalogue falls back to form 6. A two-phase code outside 1 to 15 leaves the
  // single-phase value.
  in.sp_code = z.heat.film_method_1 - 100;
  in.tp_code = z.heat.film_method_2 - 200;
  in.d = UNITCONV_P2WSSI(heat_eff_id_in(z), 11);
  in.x = UNITCONV_P2WSSI(heat_entrance_distance(z), 12);
  in.inclination = z.seg.angle_deg;
  in.p = UNITCONV_P2WSSI(z.seg.pave, 102);
  in.u_l = UNITCONV_P2WSSI(insitu_liquid(z), 31);
  in.mu_l = UNITCONV_P2WSSI(s.liquid_viscosity, 33);
  in.rho_l = UNITCONV_P2WSSI(s.liquid_density, 16);
  in.cp_l = UNITCONV_P2WSSI(s.liquid_heat_capacity, 9);
  in.k_l = UNITCONV_P2WSSI(s.liquid_conductivity, 10);
  in.u_g = UNITCONV_P2WSSI(insitu_gas(z), 31);
  in.mu_g = UNITCONV_P2WSSI(s.gas_viscosity, 33);
  in.rho_g = UNITCONV_P2WSSI(s.gas_density, 16);
  in.cp_g = UNITCONV_P2WSSI(s.gas_heat_capacity, 9);
  in.k_g = UNITCONV_P2WSSI(s.gas_conductivity, 10);
  in.sigma = UNITCONV_P2WSSI(s.ptstnl, 49);
  in.dp_ref = UNITCONV_P2WSSI(z.seg.ref_grad[1] + z.seg.ref_grad[2], 25);
  in.dp_tp = UNITCONV_P2WSSI(z.seg.dpag + z.seg.dpeg + z.seg.dpfg, 25);
  in.holdup = z.seg.hl;
  in.threshold_angle = z.hx.threshold_angle;
  in.xlfmin = z.opt.xlfmin;
  in.xlfmax = z.opt.xlfmax;
  in.vsl = UNITCONV_P2WSSI(z.seg.vsl, 31);
  in.vsg = UNITCONV_P2WSSI(z.seg.vsg, 31);
  in.dp_fref = UNITCONV_P2WSSI(z.seg.ref_grad[1], 25);
  in.dp_f = UNITCONV_P2WSSI(z.seg.dpfg, 25);
  in.rel_roughness = heat_eff_id_in(z) > 0.0 && z.conduit.ruff > 0.0
                         ? z.conduit.ruff / heat_eff_id_in(z)
                         : 0.0;
  InsideFilmOutputs out;
  PIPE_INSIDEFILM(in, out);
  z.hx.film_nu = out.nu;
  // The catalogue refers its coefficient to the inner diameter. Scaling by inner over outer
  // diameter keeps the heat flow per unit length the same: 100 on a 4 in bore with a 5 in outer
  // wall becomes 80.
  z.heat.film = units::UNITCONV_WSSI2P(out.h * eff_id_ft(z) / heat_od_ft(z), 14);
}

}  // namespace

// Entrance enhancement of the turbulent Nusselt number. The distance is held to at least one
// diameter, so the factor cannot exceed 2; at ten diameters it is 1 + 0.1^0.7, about 1.2.
void GET_SDC(PIPE_MAIN_CONTEXT& z, double& factor) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "get_sdc");
  if (pipe_switch(PipeSwitch::kTurbulentNoEntrance)) {
    factor = 1.0;
    return;
  }
  const double d = eff_id_ft(z);
  const double x = std::max(heat_entrance_distance(z), d);
  factor = 1.0 + std::pow(d / x, 0.7);
}

// Laminar Nusselt number at distance x from the thermal entrance, which SNULAMIN treats as the
// mean from the entrance to x. x is raised to one diameter in place, so the caller sees the
// distance actually used.
void SNULAMIN_X(PIPE_MAIN_CONTEXT& z, double& x, double re, double pr, double& nu) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "snulamin_x");
  const double d = eff_id_ft(z);
  x = std::max(x, d);
  // Capping Re at the laminar limit holds the laminar end of the transition band fixed: with a
  // limit of 2000, Re 4000 still uses 2000.
  const double gz = std::min(re, re_lo_of(z)) * pr * d / x;
  // The lower bound of 3 keeps 2.6 / 3 below 1, so the logarithm stays finite; at that bound its
  // argument is 7.5.
  const double nu_dev =
      0.25 * gz * std::log(1.0 / (1.0 - 2.6 / std::max(3.0, std::pow(pr, 0.167) * std::sqrt(gz))));
  const double nu_gz = 1.86 * std::pow(gz, 0.33);
  const double r = x / d;
  double v;
  // The developing form holds up to 10 diameters and the Graetz form beyond 30; between them the
  // two are interpolated so the value does not jump.
  if (r < 10.0) {
    v = nu_dev;
  } else if (r > 30.0) {
    v = nu_gz;
  } else {
    const double x1 = 10.0, x2 = 30.0;
    v = KVO_NTRPL8(&x1, &x2, &nu_dev, &nu_gz, &r);
  }
  // With the switch on, the floor replaces the computed value altogether; otherwise it is only a
  // lower bound.
  nu = pipe_switch(PipeSwitch::kLaminarNusseltFloor) ? nu_floor(z) : std::max(v, nu_floor(z));
}

// Mean laminar Nusselt number over the segment, found by evaluating SNULAMIN_X at the segment's
// end and start.
void SNULAMIN(PIPE_MAIN_CONTEXT& z, double re, double pr, double& nu) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "snulamin");
  const double d = eff_id_ft(z);
  double x = std::max(heat_entrance_distance(z), d);
  double nu_e = 0.0;
  SNULAMIN_X(z, x, re, pr, nu_e);
  const double len = z.seg.segmtl;
  double xs = x - len;
  double v;
  // A segment that begins at or before the entrance needs no subtraction, since the value at its
  // end already covers the whole heated length.
  if (xs <= 0.0 || pipe_switch(PipeSwitch::kLaminarAtSegmentEnd) || !(len > 0.0)) {
    v = nu_e;
  } else {
    xs = std::max(xs, d);
    double nu_s = 0.0;
    SNULAMIN_X(z, xs, re, pr, nu_s);
    // Mean times distance is the integral from the entrance, so the difference of two integrals
    // over the length is the segment's own mean. With x = 100, xs = 60, values 5 and 6: (500 -
    // 360) / 40 = 3.5.
    v = (nu_e * x - nu_s * xs) / len;
  }
  nu = pipe_switch(PipeSwitch::kLaminarNusseltFloor) ? nu_floor(z) : std::max(v, nu_floor(z));
}

// Single-phase film for whatever velocity and properties are passed in; methods 0 and 1 use it for
// the mixture and for each phase. Results go only to the reference arguments, so the caller
// decides where they are kept.
void HFILMI_A(PIPE_MAIN_CONTEXT& z, double v, double rho, double mu, double cp, double k,
              double& re, double& pr, double& nu, double& h) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "hfilmi_a");
  const double re_lo = re_lo_of(z), re_hi = re_hi_of(z);
  re = reynolds(eff_id_ft(z), v, rho, mu);
  pr = prandtl(cp, mu, k);
  double nu_lam = 0.0;
  // Each regime's value is computed only where join can use it; both conditions include their
  // limit because join needs both values there.
  if (re <= re_hi) SNULAMIN(z, re, pr, nu_lam);
  double nu_t = 0.0;
  if (re >= re_lo) {
    double sdc = 1.0;
    GET_SDC(z, sdc);
    nu_t = 0.023 * std::pow(re, 0.8) * std::pow(pr, 0.33) * sdc;
  }
  nu = join(re, nu_lam, nu_t, re_lo, re_hi);
  // Nu * k / inner diameter, times inner over outer diameter, reduces to this; the inner diameter
  // cancels.
  h = nu * k / heat_od_ft(z);
}

// Film on the liquid's properties and the total mass flux. It divides by gas density and liquid
// viscosity without a check, so the caller must make sure both are positive. The two velocities do
// not enter the result.
void HFILMI_B(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double v_l, double v_g,
              double& pr, double& nu, double& h) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "hfilmi_b");
  const Phase l = liquid_of(stream);
  const Phase g = gas_of(stream);
  pr = prandtl(l.cp, l.mu, l.k);
  const double area = z.seg.axid;
  const double g_flux = area > 0.0 ? stream.mass_rate / area * 3600.0 : 0.0;  // lb/(h ft2)
  const double mu_l = l.mu / kReynoldsFactor * 3600.0;                        // lb/(ft h)
  const double d = eff_id_ft(z);
  nu = 0.06 * std::pow(l.rho / g.rho, 0.28) * std::pow(g_flux * d / mu_l, 0.87) *
       std::pow(pr, 0.4);
  h = nu * l.k / heat_od_ft(z);
  (void)v_l;
  (void)v_g;
}

// Mixture film on the sum of the gas and liquid Reynolds numbers; form picks the turbulent
// correlation, with the entrance factor applied only outside forms 3 and 4. Writes its results
// straight into the context.
void HFILMI_C(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double v_l, double v_g,
              int32_t form) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "hfilmi_c");
  HeatContext& x = z.hx;
  const Phase g = gas_of(stream), l = liquid_of(stream), m = mixture_of(stream);
  const double d = eff_id_ft(z);
  const double re_g = reynolds(d, v_g, g.rho, g.mu);
  const double re_l = reynolds(d, v_l, l.rho, l.mu);
  x.phase_film[0] = re_g;
  x.phase_film[4] = re_l;
  const double re = re_g + re_l;
  const double pr = prandtl(m.cp, m.mu, m.k);
  x.film_re = re;
  x.film_pr = pr;
  const double re_lo = re_lo_of(z), re_hi = re_hi_of(z);
  double nu_lam = 0.0;
  if (re <= re_hi) SNULAMIN(z, re, pr, nu_lam);
  double nu_t = 0.0;
  if (re >= re_lo) {
    // Inside the band the turbulent value is taken at the upper limit, so join runs to a fixed end
    // point and meets the correlation there.
    const double r = std::max(re, re_hi);
    if (form == 3) {
      nu_t = 0.029 * std::pow(r, 0.87) * std::pow(pr, 0.33);
    } else if (form == 4) {
      nu_t = 2.6 * std::pow(r, 0.39) * std::pow(pr, 0.33);
    } else {
      double sdc = 1.0;
      GET_SDC(z, sdc);
      nu_t = 0.023 * std::pow(r, 0.8) * std::pow(pr, 0.33) * sdc;
    }
  }
  x.film_nu = join(re, nu_lam, nu_t, re_lo, re_hi);
  z.heat.film = x.film_nu * m.k / heat_od_ft(z);
}

void INSIDE_FILM_COEFFICIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "hfilmi_2");
  HeatContext& x = z.hx;
  status = 0;
  // Cleared for each call, because most methods fill only part of the array and would otherwise
  // leave the previous segment's values. Entries 0 to 3 are the gas Re, Pr, Nu and h, 4 to 7 the
  // liquid's, and 8 the blended coefficient.
  for (double& v : x.phase_film) v = kUnset;

  const double hl = z.seg.hl;
  double v_l, v_g;
  // The lowest bit selects phase velocities split by holdup instead of superficial ones: a mixture
  // velocity of 10 at holdup 0.3 gives 3 for liquid and 7 for gas.
  if ((z.heat.holdup_velocities & 1) != 0) {
    v_l = z.seg.vm * hl;
    v_g = z.seg.vm * (1.0 - hl);
  } else {
    v_l = z.seg.vsl;
    v_g = z.seg.vsg;
  }
  // Both holdup limits are inclusive: a holdup equal to either one takes the two-phase method.
  const int32_t method =
      (z.opt.xlfmin <= hl && hl <= z.opt.xlfmax) ? z.heat.film_method_2 : z.heat.film_method_1;
  x.film_method = method;

  auto mixture_film = [&] {
    const Phase m = mixture_of(stream);
    double h = 0.0;
    HFILMI_A(z, z.seg.vm, m.rho, m.mu, m.cp, m.k, x.film_re, x.film_pr, x.film_nu, h);
    z.heat.film = h;
  };

  if (method == 0) {
    mixture_film();
  } else if (method == 1) {
    mixture_film();
    // The mixture result stands when only one phase is present or nothing moves, which also
    // protects the division by the mixture velocity.
    if (hl > 0.0 && hl < 1.0 && z.seg.vm != 0.0) {
      const Phase l = liquid_of(stream), g = gas_of(stream);
      HFILMI_A(z, z.seg.vm, l.rho, l.mu, l.cp, l.k, x.phase_film[4], x.phase_film[5],
               x.phase_film[6], x.phase_film[7]);
      HFILMI_A(z, z.seg.vm, g.rho, g.mu, g.cp, g.k, x.phase_film[0], x.phase_film[1],
               x.phase_film[2], x.phase_film[3]);
      // Phase coefficients weighted by velocity: gas 20 at 7 and liquid 200 at 3, over 10, give
      // (140 + 600) / 10 = 74. The recorded Re, Pr and Nu remain those of the mixture.
      const double h = (x.phase_film[3] * v_g + x.phase_film[7] * v_l) / z.seg.vm;
      x.phase_film[8] = h;
      z.heat.film = h;
    }
  } else if (method == 2) {
    // These conditions also cover the divisors HFILMI_B does not check.
    if (stream.ptfrnl > 0.0 && v_g > 0.0 && stream.gas_density > 0.0 &&
        stream.liquid_viscosity > 0.0) {
      double h = 0.0;
      HFILMI_B(z, stream, v_l, v_g, x.film_pr, x.film_nu, h);
      z.heat.film = h;
    } else {
      // No liquid film to speak of (or no gas core): the mixture value.
      mixture_film();
    }
  } else if (method >= 3 && method <= 5) {
    HFILMI_C(z, stream, v_l, v_g, method);
  } else if (method == 6) {
    // Form 5 is worked out first, so its film stands when the wax model is not SHELL or no routine
    // is bound.
    HFILMI_C(z, stream, v_l, v_g, 5);
    if (wax_model_is(z, "SHELL")) wax_film(z, stream, heat_state().shell_film, "SHELL", status);
  } else if (method == 7) {
    if (!wax_model_is(z, "BP"))
      zwk::BOMBOUT("The BP heat transfer method is associated with the BP wax deposition model");
    wax_film(z, stream, heat_state().bp_film, "BP", status);
  } else if ((method >= 101 && method <= 122) || (method >= 201 && method <= 215)) {
    si_catalogue(z, stream);
  } else {
    char number[20];
    zwk::INT2ASC(std::span<char>(number), method);
    std::string text = "Unrecognised ifc_method in inside-film_coefficient: ";
    text.append(number, 12);
    text.resize(64, ' ');
    zwk::BOMBOUT(text);
  }
}

}  // namespace pipe_eng
