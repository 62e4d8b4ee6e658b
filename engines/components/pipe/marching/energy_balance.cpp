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
#include "engines/components/pipe/marching/energy_balance_steps.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/flash_cache.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

constexpr int kMaxIterations = 20;

// Property evaluations of the balance: through the flash of the stream
// (flash method) or through the stream manager's point routines.
struct Props {
  PIPE_MAIN_CONTEXT& z;
  FLUID_STREAM& s;
  bool flash;
  int32_t& rc;
  int32_t& status;

  // The stream flashed at (p, t, h), one of t or h unset for the flash to
  // fill; false when the flash refused (status set).
  bool flashed_at(double p, double t, double h) {
    s.pressure = p;
    s.temperature = t;
    s.enthalpy = h;
    int32_t st = 0;
    flash_flowing(s, st, false);
    if (st == 0) return true;
    keep_flash_refusal(s, st, "the state of the energy balance");
    status = st;
    return false;
  }
  // False when the evaluation failed (status set).
  bool h_of(double p, double t, double& h, bool simple_point = false) {
    if (flash) {
      if (!flashed_at(p, t, kUnset)) return false;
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
      if (!flashed_at(p, kUnset, h)) return false;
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

// The working state of one call of the balance: what it reads once, the
// outlet values and estimates it iterates, and the brackets and counters of
// the bisection.
struct Balance {
  Balance(PIPE_MAIN_CONTEXT& z_, FLUID_STREAM& s_, double& temperature_error_,
          double& enthalpy_error_, int32_t& property_rc, pipe_logical& converged_,
          int32_t& status_)
      : z(z_),
        s(s_),
        temperature_error(temperature_error_),
        enthalpy_error(enthalpy_error_),
        converged(converged_),
        status(status_),
        flash(z_.heat.energy_option == 2),
        props{z_, s_, flash, property_rc, status_},
        outlet_velocities(pipe_switch(PipeSwitch::kOutletMixtureVelocityOnly) ||
                          pipe_switch(PipeSwitch::kInletVelocitiesFromFlash)),
        with_enthalpy(is_set(z_.march.enthalpy_flag)),
        steam(zwk::ftext::padded_equal(zwk::ftext::view(z_.march.fluid_keyword), "STEAM")),
        t_in(z_.seg.tin),
        h_in(z_.seg.hin),
        t_amb(z_.hx.t_ambient_avg),
        poute(z_.mch.poute),
        length(z_.seg.segmtl),
        d_out(z_.unp.outside_diameter_ft),
        mdot(s_.mass_rate),
        q_line((z_.ref.sector && z_.ref.sector->extra)
                   ? z_.ref.sector->extra->heat_input_per_length
                   : 0.0),
        s_line(q_line * length / 3600.0),
        first_test(static_cast<int>(std::lround(supp(Supp::kEnergyBalanceFirstTest)))),
        t_out(z_.mch.tout_estimate),
        h_out(z_.mch.hout_estimate),
        t_t(z_.mch.tout_estimate),
        h_t(z_.mch.hout_estimate) {}

  // False after a failed flash or coefficient routine (status set).
  bool succeeded(int32_t st) {
    if (st == 0) return true;
    status = st;
    return false;
  }

  PIPE_MAIN_CONTEXT& z;
  FLUID_STREAM& s;
  double& temperature_error;
  double& enthalpy_error;
  pipe_logical& converged;
  int32_t& status;
  const bool flash;
  Props props;
  const bool outlet_velocities;
  const bool with_enthalpy;
  const bool steam;
  const double t_in, h_in, t_amb, poute, length, d_out, mdot;
  const double q_line;  // Btu/(h ft)
  const double s_line;  // the segment's heat input, Btu/s
  const int first_test;

  double t_out, h_out;  // the outlet reached
  double t_t, h_t;      // the outlet estimates
  double film_ratio = 0.0;
  double dt = 0.0, e_elev = 0.0, q = 0.0, q_used = 0.0, j_flow = 0.0;
  double h_amb = 0.0, h_iso = 0.0, q_max = 0.0;
  double t_avg = 0.0, h_avg = 0.0, p_avg = 0.0;
  double x_cap = 0.0;
  double e_t = 0.0, e_h = 0.0, e_t_prev = 0.0, e_h_prev = 0.0;
  BalanceBracket t_bracket, h_bracket;
  int oscillations = 0, stalls = 0;
  int k = 1;
};

// How a pass of the iteration ends: on to the next pass, done (converged,
// or the bisection at machine accuracy), failed (status set); exhausted is
// the iteration's end after its last pass.
enum class Pass { next, done, failed, exhausted };

// supp(7) set: the case ends before any calculation.
bool pstemp2_aborted(Balance& b) {
  if (supp(Supp::kAbortEnergyBalance) == 0.0) return false;
  constexpr std::string_view text = " Case aborted from PSTEMP: supp(7) set.";
  line(nmain(b.z), text);
  line(nterm(b.z), text);
  flush(nterm(b.z));
  b.status = 1;
  const int32_t number = msg::kCaseAbortSupp7;
  ERRNUM(&number);
  return true;
}

// The reference states at the outlet pressure estimate: the enthalpies at
// ambient and at the inlet temperature, and the most heat the fluid can give
// up before it reaches ambient. No flow carries no energy: the outlet keeps
// the inlet state and nothing is balanced.
bool pstemp2_reference_states(Balance& b) {
  if (!(b.mdot > 0.0)) {
    b.t_out = b.t_t = b.t_in;
    b.h_out = b.h_t = b.h_in;
    return false;
  }
  if (!b.props.h_of(b.poute, b.t_amb, b.h_amb) || !b.props.h_of(b.poute, b.t_in, b.h_iso))
    return false;
  b.q_max = b.mdot * (b.h_in - b.h_amb);
  return true;
}

// The elevation term; under the flash method with switch 817 the inlet
// velocities from the inlet state of the sector's first segment.
bool pstemp2_elevation_term(Balance& b) {
  PIPE_MAIN_CONTEXT& z = b.z;
  MarchContext& m = z.mch;
  int32_t st = 0;
  if (!b.flash) {
    PSELEV(z, b.s, b.e_elev, st);
    return true;
  }
  PSELEV2(z, b.s, b.e_elev, st);
  if (!pipe_switch(PipeSwitch::kInletVelocitiesFromFlash) || !is_set(m.first_segment_of_sector))
    return true;
  double p = z.seg.pin, t = b.t_in, h = kUnset;
  PIPE_MBAL4(z, b.s, p, t, h, st);
  if (!b.succeeded(st)) return false;
  velocities_from_flash(z, b.s, pipe_switch(PipeSwitch::kOutletMixtureVelocityOnly), m.vm_in,
                        m.vl_in, m.vg_in);
  return true;
}

// The segment's average state from the outlet estimates; under switch 387
// the stream is flashed there.
bool pstemp2_average_state(Balance& b) {
  ContextSegment& g = b.z.seg;
  b.t_avg = 0.5 * (b.t_t + b.t_in);
  b.h_avg = 0.5 * (b.h_t + b.h_in);
  g.tave = b.t_avg;
  g.have = b.h_avg;
  b.dt = b.t_avg - b.t_amb;
  b.p_avg = 0.5 * (g.pin + b.poute);
  if (!pipe_switch(PipeSwitch::kEnergyBalanceAverageFlash)) return true;
  double t = b.t_avg, h = b.h_avg;
  int32_t st = 0;
  PIPE_MBAL4(b.z, b.s, b.p_avg, t, h, st);
  return b.succeeded(st);
}

// The overall coefficient at the average state. The detailed model first
// brings the stream to that state unless properties are held; a given
// coefficient of 0 means no heat transfer under every method. The given
// coefficient's status is not examined.
bool pstemp2_coefficient(Balance& b) {
  PIPE_MAIN_CONTEXT& z = b.z;
  const bool adiabatic = z.ref.section && z.ref.section->point.given_u == 0.0;
  const BalanceCoefficient route = balance_coefficient(z.unp.enthalpy_option, b.dt, adiabatic);
  int32_t st = 0;
  if (route == BalanceCoefficient::given) {
    z.hx.ref_diameter_ratio = 1.0;
    PSTEMP_GET_HTC(z, b.s, b.film_ratio, st);
    return true;
  }
  if (!pipe_switch(PipeSwitch::kNoAverageFlashForCoefficient) && !freeze_properties() &&
      average_state_stale(b.t_avg, b.h_avg, b.s.ptmbt, b.s.ptenth)) {
    double t = b.t_avg, h = b.h_avg;
    PIPE_MBAL4(z, b.s, b.p_avg, t, h, st);
    if (!b.succeeded(st)) return false;
  }
  if (route == BalanceCoefficient::computed) {
    UCALC_W(z, b.s, st);
    return b.succeeded(st);
  }
  z.hx.ref_diameter_ratio = 1.0;
  PSTEMP_ZERO_HTC(z, st);
  return true;
}

// The heat lost through the pipe's outer surface and the part of it the
// balance uses.
void pstemp2_heat_loss(Balance& b) {
  const double u = b.z.heat.u > kUnsetBound ? b.z.heat.u : 0.0;
  b.q = u * kPi15 * b.d_out * b.length * b.dt / 3600.0;
  const double cap =
      energy_loss_cap(b.q_max, b.x_cap, pipe_switch(PipeSwitch::kEnergyBalanceMaximumCap));
  b.q_used = energy_loss_used(b.q, cap);
}

// Flash method: the stream at the estimated outlet, for the outlet
// velocities. The state here serves only those velocities: without them the
// state step checks it, and the next flash (the temperature at the outlet
// enthalpy) overwrites every property a full flash would give.
bool pstemp2_outlet_velocities(Balance& b) {
  if (!b.flash) return true;
  PIPE_MAIN_CONTEXT& z = b.z;
  MarchContext& m = z.mch;
  double p = std::max(b.poute, 14.7), t = b.t_out, h = kUnset;
  int32_t st = 0;
  if (b.outlet_velocities) PIPE_MBAL4(z, b.s, p, t, h, st);
  else PIPE_MBAL4_STATE(z, b.s, p, t, h, st);
  if (!b.succeeded(st)) return false;
  if (pipe_switch(PipeSwitch::kOutletMixtureVelocityOnly)) {
    double vl = 0.0, vg = 0.0;
    velocities_from_flash(z, b.s, true, m.vm_out, vl, vg);
  } else if (pipe_switch(PipeSwitch::kInletVelocitiesFromFlash)) {
    velocities_from_flash(z, b.s, false, m.vm_out, m.vl_out, m.vg_out);
  }
  return true;
}

// Switch 379: an outlet whose enthalpy and temperature moved in opposite
// directions is reported; the iteration goes on.
void pstemp2_check_signs(Balance& b) {
  const double dh = b.h_iso - b.h_out, dti = b.t_in - b.t_out;
  if (!balance_signs_contradict(dh, dti, b.poute)) return;
  EMAN_DATA_D4(&b.poute, &b.t_in, &b.t_out, &dti);
  EMAN_DATA_D3(&b.h_iso, &b.h_out, &dh);
  const int32_t number = msg::kEnthalpyTemperatureSign;
  TORV_ERR_NB(&number);
}

// The balance of the energy flows gives the outlet enthalpy and, through the
// stream manager, the outlet temperature, kept within its limits and moved
// toward ambient where the cap on the loss acted.
bool pstemp2_outlet_state(Balance& b) {
  b.j_flow = b.mdot * b.h_in + b.s_line - (b.e_elev + b.q_used);
  b.h_out = balance_outlet_enthalpy(b.j_flow, b.mdot);
  b.x_cap = b.j_flow - b.mdot * b.h_amb;
  if (!b.props.t_of(b.poute, b.h_out, b.t_out)) return false;
  if (pipe_switch(PipeSwitch::kEnergySignCheck)) pstemp2_check_signs(b);
  const double clamped = limited_outlet_temperature(b.t_out, b.steam);
  if (clamped != b.t_out) {
    b.t_out = clamped;
    if (!b.props.h_of(b.z.seg.pout, b.t_out, b.h_out, true)) return false;
  }
  if (std::fabs(b.q) > std::fabs(b.q_used)) {
    b.t_out = capped_loss_outlet_temperature(b.q, b.q_used, b.mdot, b.s.mixture_heat_capacity,
                                             b.t_in, b.t_out, b.t_amb);
    if (!b.props.h_of(b.z.seg.pout, b.t_out, b.h_out, true)) return false;
  }
  return true;
}

// The errors of this pass's estimates; under switch 93 the stream is flashed
// at the new average state.
bool pstemp2_errors(Balance& b) {
  b.e_t = b.t_t - b.t_out;
  b.e_h = b.h_t - b.h_out;
  b.temperature_error = b.e_t;
  b.enthalpy_error = b.e_h;
  if (pipe_switch(PipeSwitch::kEnergyBalanceMidpointFlash)) {
    ContextSegment& g = b.z.seg;
    double t = 0.5 * (b.t_out + b.t_in), h = 0.5 * (b.h_out + b.h_in);
    g.tave = t;
    g.have = h;
    int32_t st = 0;
    PIPE_MBAL4(b.z, b.s, b.p_avg, t, h, st);
    if (!b.succeeded(st)) return false;
  }
  if (pipe_switch(PipeSwitch::kIterationLines)) {
    zwk::fmt::FreeLine l;
    l << "   PSTEMP2: iter=" << static_cast<int32_t>(b.k) << ", tout=" << b.t_out
      << ", terr=" << b.e_t;
    line(nmain(b.z), l.str());
  }
  return true;
}

// The estimates at the middle of the brackets; done when the bisection can
// no longer move them.
Pass pstemp2_bisect(Balance& b) {
  b.t_t = bracket_midpoint(b.t_bracket);
  b.h_t = bracket_midpoint(b.h_bracket);
  if (pipe_switch(PipeSwitch::kEnergyBalanceBisectionDebug)) {
    zwk::fmt::FreeLine l;
    l << " binary chop:" << b.t_bracket.hi << b.t_bracket.lo << b.t_t << b.h_bracket.hi
      << b.h_bracket.lo << b.h_t;
    line(nmain(b.z), l.str());
  }
  const bool stalled = b.with_enthalpy ? bisection_stalled(b.h_t, b.h_bracket)
                                       : bisection_stalled(b.t_t, b.t_bracket);
  if (!stalled || ++b.stalls < 3) return Pass::next;
  line(nmain(b.z), " PSTEMP2: machine accuracy limit on binary chop.");
  return Pass::done;
}

// The relaxed estimates of the next pass, the brackets this pass's estimates
// set, and from the second pass on the bisection once the iteration
// oscillates.
Pass pstemp2_next_estimates(Balance& b) {
  const double t_old = b.t_t, h_old = b.h_t;
  const BalanceEstimates next =
      relaxed_balance_estimates(b.t_out, b.h_out, b.e_t, b.e_h, supp(Supp::kEnergyBalanceStep));
  b.t_t = next.t;
  b.h_t = next.h;
  narrow_balance_bracket(b.t_bracket, t_old, b.e_t);
  narrow_balance_bracket(b.h_bracket, h_old, b.e_h);
  Pass pass = Pass::next;
  if (b.k >= 2) {
    if (balance_oscillates(b.e_t, b.e_t_prev, b.e_h, b.e_h_prev)) ++b.oscillations;
    if (bisection_due(b.t_bracket, b.h_bracket, b.oscillations)) pass = pstemp2_bisect(b);
  }
  b.e_t_prev = b.e_t;
  b.e_h_prev = b.e_h;
  return pass;
}

// One pass: average state, coefficient, heat loss, outlet velocities,
// outlet state, errors, the convergence test and the next estimates.
Pass pstemp2_pass(Balance& b) {
  if (!pstemp2_average_state(b) || !pstemp2_coefficient(b)) return Pass::failed;
  pstemp2_heat_loss(b);
  if (!pstemp2_outlet_velocities(b) || !pstemp2_outlet_state(b) || !pstemp2_errors(b))
    return Pass::failed;
  if (energy_balance_converged(b.k, b.first_test, b.with_enthalpy, b.e_t, b.e_h,
                               supp(Supp::kEnergyBalanceTolerance)))
    return Pass::done;
  return pstemp2_next_estimates(b);
}

// The fixed-point iteration over at most kMaxIterations passes; b.k is the
// last pass's number.
Pass pstemp2_iterate(Balance& b) {
  Pass pass = Pass::exhausted;
  for (b.k = 1; b.k <= kMaxIterations; ++b.k) {
    pass = pstemp2_pass(b);
    if (pass != Pass::next) return pass;
  }
  b.k = kMaxIterations;
  return Pass::exhausted;
}

// No convergence: under switch 950 the outlet takes the means of ambient and
// inlet.
void pstemp2_not_converged(Balance& b) {
  b.converged = PIPE_FALSE;
  if (pipe_switch(PipeSwitch::kEnergyBalanceUnconvergedMeans)) {
    b.t_out = 0.5 * (b.t_amb + b.t_in);
    b.h_out = 0.5 * (b.h_amb + b.h_in);
  }
}

// Always last: the outlet and averages into the segment, the estimates and
// the pass count kept for the next call, and the switch-47 debug row.
void pstemp2_final_step(Balance& b) {
  PIPE_MAIN_CONTEXT& z = b.z;
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  if (b.dt > supp(Supp::kFilmRatioTemperatureDifference))
    m.film_ratio_max = std::max(m.film_ratio_max, b.film_ratio);
  g.tout = b.t_out;
  g.hout = b.h_out;
  g.tave = 0.5 * (b.t_in + b.t_out);
  g.have = 0.5 * (b.h_in + b.h_out);
  m.tout_estimate = b.t_t;
  m.hout_estimate = b.h_t;
  m.energy_iterations = b.k;
  z.sums.temperature_iterations = b.k;
  if (b.status != 0) b.converged = PIPE_FALSE;
  if (pipe_switch(PipeSwitch::kEnergyBalanceBisectionDebug)) {
    const double mdot = b.mdot, length = b.length;
    zwk::fmt::FreeLine l;
    l << " SG" << g.segment_no << static_cast<int32_t>(b.k) << b.h_in << b.h_out << mdot * b.h_in
      << b.j_flow << (mdot > 0.0 ? b.e_elev / mdot : 0.0) << 0.0
      << (mdot > 0.0 ? b.q_used / mdot : 0.0) << b.s_line << z.heat.u
      << kPi15 * b.d_out * length << b.t_in << b.t_out << b.t_amb << length * std::sin(g.arad)
      << length << mdot << b.s.liquid_mass_rate << mdot - b.s.liquid_mass_rate << m.vm_in
      << m.vm_out << m.vl_in << m.vl_out << m.vg_in << m.vg_out;
    line(nmain(z), l.str());
  }
}

}  // namespace

BalanceCoefficient balance_coefficient(int32_t enthalpy_option, double dt,
                                       bool adiabatic) noexcept {
  if (enthalpy_option != 2) return BalanceCoefficient::given;
  return (std::fabs(dt) > 0.0 && !adiabatic) ? BalanceCoefficient::computed
                                             : BalanceCoefficient::none;
}

bool average_state_stale(double t_avg, double h_avg, double ptmbt, double ptenth) noexcept {
  return std::fabs(t_avg - ptmbt) > 1.0 || std::fabs(h_avg - ptenth) > 1.0;
}

double energy_loss_cap(double q_max, double x_cap, bool inlet_cap_always) noexcept {
  return (std::fabs(q_max) > std::fabs(x_cap) || inlet_cap_always) ? q_max : x_cap;
}

double energy_loss_used(double q, double cap) noexcept {
  return std::fabs(q) > std::fabs(cap) ? cap : q;
}

double balance_outlet_enthalpy(double j_flow, double mdot) noexcept {
  return j_flow / mdot <= -1e7 ? -9999999.0 : j_flow / mdot;
}

double capped_loss_outlet_temperature(double q, double q_used, double mdot, double c,
                                      double t_in, double t_out, double t_amb) noexcept {
  const double held = std::fabs(mdot * c * (t_in - t_out));
  const double denom = std::fabs(q - q_used) + held;
  const double f = (denom > 0.0 && std::isfinite(denom)) ? held / denom : 0.0;
  return t_amb - (t_amb - t_out) * f;
}

bool balance_signs_contradict(double dh, double dti, double poute) noexcept {
  return dh * dti < 0.0 && std::min(std::fabs(dh), std::fabs(dti)) > 1e-6 && poute > 14.7;
}

bool energy_balance_converged(int k, int first_test, bool with_enthalpy, double e_t,
                              double e_h, double tolerance) noexcept {
  return k >= first_test &&
         (with_enthalpy ? std::fabs(e_h) < tolerance : std::fabs(e_t) < tolerance);
}

BalanceEstimates relaxed_balance_estimates(double t_out, double h_out, double e_t, double e_h,
                                           double weight) noexcept {
  return {std::max(t_out + weight * e_t, -459.67), h_out + weight * e_h};
}

void narrow_balance_bracket(BalanceBracket& bracket, double estimate, double error) noexcept {
  if (error > 0.0)
    bracket.hi = march_detail::unset(bracket.hi) ? estimate : std::min(bracket.hi, estimate);
  else
    bracket.lo = march_detail::unset(bracket.lo) ? estimate : std::max(bracket.lo, estimate);
}

bool balance_oscillates(double e_t, double e_t_prev, double e_h, double e_h_prev) noexcept {
  const bool not_halved =
      std::fabs(e_t) > 0.5 * std::fabs(e_t_prev) || std::fabs(e_h) > 0.5 * std::fabs(e_h_prev);
  const bool sign = e_t * e_t_prev < 0.0 || e_h * e_h_prev < 0.0;
  return not_halved && sign;
}

bool bisection_due(const BalanceBracket& t, const BalanceBracket& h,
                   int oscillations) noexcept {
  using march_detail::unset;
  return !unset(t.hi) && !unset(t.lo) && !unset(h.hi) && !unset(h.lo) && oscillations > 4;
}

double bracket_midpoint(const BalanceBracket& bracket) noexcept {
  return 0.5 * (bracket.hi + bracket.lo);
}

bool bisection_stalled(double midpoint, const BalanceBracket& bracket) noexcept {
  return midpoint == bracket.hi || midpoint == bracket.lo;
}

double limited_outlet_temperature(double t, bool steam) noexcept {
  return std::clamp(t, -200.0, steam ? 5000.0 : 1000.0);
}

void PSTEMP2(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double& temperature_error,
             double& enthalpy_error, int32_t& property_rc, pipe_logical& converged,
             int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pstemp2");
  status = 0;
  property_rc = 0;
  converged = PIPE_TRUE;
  temperature_error = 0.0;
  enthalpy_error = 0.0;
  Balance b(z, s, temperature_error, enthalpy_error, property_rc, converged, status);
  if (!pstemp2_aborted(b) && pstemp2_reference_states(b) && pstemp2_elevation_term(b) &&
      pstemp2_iterate(b) == Pass::exhausted)
    pstemp2_not_converged(b);
  pstemp2_final_step(b);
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
    if (!well_kind || pipe_switch(PipeSwitch::kGivenUForEveryKind))
      film_ratio = u / std::max(1e-6, hi);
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
