// The steady-flow energy balance of one segment: from estimated outlet
// values the average state, the overall heat-transfer coefficient there, the
// heat exchanged with the surroundings (capped at what the fluid can give up
// before it reaches ambient), the balance of the energy flows and the outlet
// temperature from the outlet enthalpy, iterated to agreement with a
// bisection once the iteration oscillates.
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/flash_cache.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

constexpr double kPi = 3.14159265358979;
constexpr int kMaxIterations = 20;

// Property evaluations of the balance: through the flash of the stream
// (flash method) or through the stream manager's point routines.
struct Props {
  PIPE_MAIN_CONTEXT& z;
  FLUID_STREAM& s;
  bool flash;
  int32_t& rc;
  int32_t& status;

  // False when the evaluation failed (status set).
  bool h_of(double p, double t, double& h, bool simple_point = false) {
    if (flash) {
      s.pressure = p;
      s.temperature = t;
      s.enthalpy = MarchContext::kUnsetValue;
      int32_t st = 0;
      flash_flowing(s, st, false);
      if (st != 0) {
        keep_flash_refusal(s, st, "the state of the energy balance");
        status = st;
        return false;
      }
      h = s.enthalpy;
      return true;
    }
    const int32_t fluid = z.march.fluid_id;
    double entropy = 0.0;
    if (simple_point)
      NSFD_GPTFH(&fluid, &p, &t, &h, &rc);
    else
      NSFD_GPTFHS(&fluid, &p, &t, &h, &entropy, &rc);
    return point_ok();
  }
  bool t_of(double p, double h, double& t) {
    if (flash) {
      s.pressure = p;
      s.temperature = MarchContext::kUnsetValue;
      s.enthalpy = h;
      int32_t st = 0;
      flash_flowing(s, st, false);
      if (st != 0) {
        keep_flash_refusal(s, st, "the state of the energy balance");
        status = st;
        return false;
      }
      t = s.temperature;
      return true;
    }
    const int32_t fluid = z.march.fluid_id;
    NSFD_GPHFT(&fluid, &p, &h, &t, &rc);
    return point_ok();
  }
  // A failed point routine is an error of the balance, not a result.
  bool point_ok() {
    if (rc == 0) return true;
    status = kStatusPointRoutineFailed;
    return false;
  }
};

// Inlet or outlet velocities of the kinetic-energy term at the stream's
// flashed state.
void velocities_from_flash(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, bool mixture_only,
                           double& vm, double& vl, double& vg) {
  const double a = z.seg.axid;
  const double hl = z.seg.hl;
  vm = (s.noslip_density > 0.0 && a > 0.0) ? s.mass_rate / (s.noslip_density * a) : 0.0;
  if (mixture_only) return;
  const double gas_mass = s.mass_rate - s.liquid_mass_rate;
  vl = (hl > 1e-6 && s.liquid_density > 0.0 && a > 0.0)
           ? (s.liquid_mass_rate / (s.liquid_density * a)) / hl
           : 0.0;
  vg = (1.0 - hl > 1e-6 && s.gas_density > 0.0 && a > 0.0)
           ? (gas_mass / (s.gas_density * a)) / (1.0 - hl)
           : 0.0;
}

}  // namespace

double limited_outlet_temperature(double t, bool steam) noexcept {
  return std::clamp(t, -200.0, steam ? 5000.0 : 1000.0);
}

void PSTEMP2(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double& temperature_error,
             double& enthalpy_error, int32_t& property_rc, pipe_logical& converged,
             int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pstemp2");
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  status = 0;
  property_rc = 0;
  converged = PIPE_TRUE;
  temperature_error = 0.0;
  enthalpy_error = 0.0;
  double film_ratio = 0.0;

  const bool flash = z.heat.energy_option == 2;
  const bool outlet_velocities = sw(598) || sw(817);
  Props props{z, s, flash, property_rc, status};
  const bool with_enthalpy = is_set(z.march.enthalpy_flag);
  const double t_in = g.tin, h_in = g.hin;
  const double t_amb = z.hx.t_ambient_avg;
  const double poute = m.poute;
  const double length = g.segmtl;
  const double d_out = z.unp.outside_diameter_ft;
  const double mdot = s.mass_rate;
  const double q_line = (z.ref.sector && z.ref.sector->extra)
                            ? z.ref.sector->extra->heat_input_per_length
                            : 0.0;
  const bool steam = zwk::ftext::padded_equal(zwk::ftext::view(z.march.fluid_keyword), "STEAM");

  double t_out = m.tout_estimate, h_out = m.hout_estimate;
  double t_t = m.tout_estimate, h_t = m.hout_estimate;
  double dt = 0.0, e_elev = 0.0, q_used = 0.0, j_flow = 0.0;
  int k = 1;

  auto final_step = [&]() {
    if (dt > supp(83)) m.film_ratio_max = std::max(m.film_ratio_max, film_ratio);
    g.tout = t_out;
    g.hout = h_out;
    g.tave = 0.5 * (t_in + t_out);
    g.have = 0.5 * (h_in + h_out);
    m.tout_estimate = t_t;
    m.hout_estimate = h_t;
    m.energy_iterations = k;
    z.sums.temperature_iterations = k;
    if (status != 0) converged = PIPE_FALSE;
    if (sw(47)) {
      zwk::fmt::FreeLine l;
      l << " SG" << g.segment_no << static_cast<int32_t>(k) << h_in << h_out << mdot * h_in
        << j_flow << (mdot > 0.0 ? e_elev / mdot : 0.0) << 0.0
        << (mdot > 0.0 ? q_used / mdot : 0.0) << q_line * length / 3600.0 << z.heat.u
        << kPi * d_out * length << t_in << t_out << t_amb << length * std::sin(g.arad) << length
        << mdot << s.liquid_mass_rate << mdot - s.liquid_mass_rate << m.vm_in << m.vm_out
        << m.vl_in << m.vl_out << m.vg_in << m.vg_out;
      line(nmain(z), l.str());
    }
  };

  if (supp(7) != 0.0) {
    constexpr std::string_view text = " Case aborted from PSTEMP: supp(7) set.";
    line(nmain(z), text);
    line(nterm(z), text);
    flush(nterm(z));
    status = 1;
    const int32_t number = 9047;
    ERRNUM(&number);
    final_step();
    return;
  }

  // No flow carries no energy: the outlet keeps the inlet state.
  if (!(mdot > 0.0)) {
    t_out = t_t = t_in;
    h_out = h_t = h_in;
    final_step();
    return;
  }

  double h_amb = 0.0, h_iso = 0.0;
  if (!props.h_of(poute, t_amb, h_amb) || !props.h_of(poute, t_in, h_iso)) {
    final_step();
    return;
  }
  const double q_max = mdot * (h_in - h_amb);

  int32_t st = 0;
  if (flash) {
    PSELEV2(z, s, e_elev, st);
    if (sw(817) && is_set(m.first_segment_of_sector)) {
      double p = g.pin, t = t_in, h = MarchContext::kUnsetValue;
      PIPE_MBAL4(z, s, p, t, h, st);
      if (st != 0) {
        status = st;
        final_step();
        return;
      }
      velocities_from_flash(z, s, sw(598), m.vm_in, m.vl_in, m.vg_in);
    }
  } else {
    PSELEV(z, s, e_elev, st);
  }

  double x_cap = 0.0;
  double e_t_prev = 0.0, e_h_prev = 0.0;
  double t_hi = MarchContext::kUnsetValue, t_lo = MarchContext::kUnsetValue;
  double h_hi = MarchContext::kUnsetValue, h_lo = MarchContext::kUnsetValue;
  int sign_changes = 0, stalls = 0;
  const double s_line = q_line * length / 3600.0;
  const int first_test = static_cast<int>(std::lround(supp(96)));

  for (k = 1; k <= kMaxIterations; ++k) {
    const double t_avg = 0.5 * (t_t + t_in);
    const double h_avg = 0.5 * (h_t + h_in);
    g.tave = t_avg;
    g.have = h_avg;
    dt = t_avg - t_amb;
    double p_avg = 0.5 * (g.pin + poute);
    if (sw(387)) {
      double t = t_avg, h = h_avg;
      PIPE_MBAL4(z, s, p_avg, t, h, st);
      if (st != 0) {
        status = st;
        break;
      }
    }
    if (z.unp.enthalpy_option == 2) {
      if (!sw(346) && !freeze_properties() &&
          (std::fabs(t_avg - s.ptmbt) > 1.0 || std::fabs(h_avg - s.ptenth) > 1.0)) {
        double t = t_avg, h = h_avg;
        PIPE_MBAL4(z, s, p_avg, t, h, st);
        if (st != 0) {
          status = st;
          break;
        }
      }
      // A given coefficient of 0 means no heat transfer under every
      // option, also where the coefficient is otherwise computed.
      const bool adiabatic = z.ref.section && z.ref.section->point.given_u == 0.0;
      if (std::fabs(dt) > 0.0 && !adiabatic) {
        UCALC_W(z, s, st);
        if (st != 0) {
          status = st;
          break;
        }
      } else {
        z.hx.ref_diameter_ratio = 1.0;
        PSTEMP_ZERO_HTC(z, st);
      }
    } else {
      z.hx.ref_diameter_ratio = 1.0;
      PSTEMP_GET_HTC(z, s, film_ratio, st);
    }
    const double u = z.heat.u > -1e30 ? z.heat.u : 0.0;
    const double q = u * kPi * d_out * length * dt / 3600.0;
    const double cap = (std::fabs(q_max) > std::fabs(x_cap) || sw(66)) ? q_max : x_cap;
    q_used = std::fabs(q) > std::fabs(cap) ? cap : q;

    if (flash) {
      // The state here serves only the outlet velocities: without them the
      // state step checks it, and the next flash (the temperature at the
      // outlet enthalpy) overwrites every property a full flash would give.
      double p = std::max(poute, 14.7), t = t_out, h = MarchContext::kUnsetValue;
      if (outlet_velocities) PIPE_MBAL4(z, s, p, t, h, st);
      else PIPE_MBAL4_STATE(z, s, p, t, h, st);
      if (st != 0) {
        status = st;
        break;
      }
      if (sw(598)) {
        double vl = 0.0, vg = 0.0;
        velocities_from_flash(z, s, true, m.vm_out, vl, vg);
      } else if (sw(817)) {
        velocities_from_flash(z, s, false, m.vm_out, m.vl_out, m.vg_out);
      }
    }

    j_flow = mdot * h_in + s_line - (e_elev + q_used);
    h_out = j_flow / mdot <= -1e7 ? -9999999.0 : j_flow / mdot;
    x_cap = j_flow - mdot * h_amb;

    if (!props.t_of(poute, h_out, t_out)) break;

    if (sw(379)) {
      const double dh = h_iso - h_out, dti = t_in - t_out;
      if (dh * dti < 0.0 && std::min(std::fabs(dh), std::fabs(dti)) > 1e-6 && poute > 14.7) {
        EMAN_DATA_D4(&poute, &t_in, &t_out, &dti);
        EMAN_DATA_D3(&h_iso, &h_out, &dh);
        const int32_t number = 1872;
        TORV_ERR_NB(&number);
      }
    }

    const double clamped = limited_outlet_temperature(t_out, steam);
    if (clamped != t_out) {
      t_out = clamped;
      if (!props.h_of(g.pout, t_out, h_out, true)) break;
    }

    if (std::fabs(q) > std::fabs(q_used)) {
      const double c = s.mixture_heat_capacity;
      const double held = std::fabs(mdot * c * (t_in - t_out));
      const double denom = std::fabs(q - q_used) + held;
      const double f = (denom > 0.0 && std::isfinite(denom)) ? held / denom : 0.0;
      t_out = t_amb - (t_amb - t_out) * f;
      if (!props.h_of(g.pout, t_out, h_out, true)) break;
    }

    const double e_t = t_t - t_out;
    const double e_h = h_t - h_out;
    temperature_error = e_t;
    enthalpy_error = e_h;

    if (sw(93)) {
      double t = 0.5 * (t_out + t_in), h = 0.5 * (h_out + h_in);
      g.tave = t;
      g.have = h;
      PIPE_MBAL4(z, s, p_avg, t, h, st);
      if (st != 0) {
        status = st;
        break;
      }
    }
    if (sw(839)) {
      zwk::fmt::FreeLine l;
      l << "   PSTEMP2: iter=" << static_cast<int32_t>(k) << ", tout=" << t_out
        << ", terr=" << e_t;
      line(nmain(z), l.str());
    }
    if (k >= first_test &&
        (with_enthalpy ? std::fabs(e_h) < supp(14) : std::fabs(e_t) < supp(14))) {
      final_step();
      return;
    }

    const double t_old = t_t, h_old = h_t;
    t_t = std::max(t_out + supp(97) * e_t, -459.67);
    h_t = h_out + supp(97) * e_h;

    if (e_t > 0.0)
      t_hi = unset(t_hi) ? t_old : std::min(t_hi, t_old);
    else
      t_lo = unset(t_lo) ? t_old : std::max(t_lo, t_old);
    if (e_h > 0.0)
      h_hi = unset(h_hi) ? h_old : std::min(h_hi, h_old);
    else
      h_lo = unset(h_lo) ? h_old : std::max(h_lo, h_old);

    if (k >= 2) {
      const bool not_halved =
          std::fabs(e_t) > 0.5 * std::fabs(e_t_prev) || std::fabs(e_h) > 0.5 * std::fabs(e_h_prev);
      const bool sign = e_t * e_t_prev < 0.0 || e_h * e_h_prev < 0.0;
      if (not_halved && sign) ++sign_changes;
      if (!unset(t_hi) && !unset(t_lo) && !unset(h_hi) && !unset(h_lo) && sign_changes > 4) {
        t_t = 0.5 * (t_hi + t_lo);
        h_t = 0.5 * (h_hi + h_lo);
        if (sw(47)) {
          zwk::fmt::FreeLine l;
          l << " binary chop:" << t_hi << t_lo << t_t << h_hi << h_lo << h_t;
          line(nmain(z), l.str());
        }
        const bool stalled = with_enthalpy ? (h_t == h_hi || h_t == h_lo)
                                           : (t_t == t_hi || t_t == t_lo);
        if (stalled && ++stalls >= 3) {
          line(nmain(z), " PSTEMP2: machine accuracy limit on binary chop.");
          final_step();
          return;
        }
      }
    }
    e_t_prev = e_t;
    e_h_prev = e_h;
  }
  if (status == 0) {
    if (k > kMaxIterations) k = kMaxIterations;
    converged = PIPE_FALSE;
    if (sw(950)) {
      t_out = 0.5 * (t_amb + t_in);
      h_out = 0.5 * (h_amb + h_in);
    }
  }
  final_step();
}

void PSTEMP_GET_HTC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double& film_ratio,
                    int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pstemp_get_htc");
  status = 0;
  const double given = z.ref.section ? z.ref.section->point.given_u : 0.0;
  const double factor = z.ref.methods ? z.ref.methods->given_u_factor : 1.0;
  double u = given * factor;
  z.heat.u = u;
  INSIDE_FILM_COEFFICIENT(z, s, status);
  if (status != 0) return;
  const double hi = z.heat.film;
  const int32_t mode = z.heat.given_u_film_mode;
  if (mode == 1) {
    const std::string_view kind =
        z.ref.section ? zwk::ftext::view(z.ref.section->methods.pipe_kind) : std::string_view();
    const bool well_kind = zwk::ftext::padded_equal(kind, "COMPLETION") ||
                           zwk::ftext::padded_equal(kind, "TUBING");
    if (!well_kind || sw(400)) film_ratio = u / std::max(1e-6, hi);
  } else if (mode == 2) {
    u = (u > 0.0 && hi > 0.0) ? 1.0 / (1.0 / u + 1.0 / hi) : 0.0;
  }
  HWAXCALC(z);
  if (z.heat.wax_layer_mode == 2) {
    const double hw = z.hx.h_wax;
    u = (u > 0.0 && hw > 0.0) ? 1.0 / (1.0 / u + 1.0 / hw) : 0.0;
  }
  z.heat.u = u;
}

}  // namespace pipe_eng
