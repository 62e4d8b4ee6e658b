// Acceleration pressure drop of a segment whose correlation leaves
// acceleration to the engine: the gas of the no-slip mixture expands as the
// pressure changes along the segment, the mixture speeds up or slows down,
// and the drop is the mean no-slip density times the change of the squared
// velocity, iterated with the outlet pressure it depends on.
#include <algorithm>
#include <cmath>

#include "engines/components/pipe/marching/dpacc2_steps.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/numeric.h"

namespace pipe_eng {

namespace {
constexpr double kGasConstant = 1545.0;     // ft lbf / (lbmol R)
constexpr double kAirMw = 28.96;
}  // namespace

namespace dpacc2 {

Floors pressure_floors(double pin, double pave, bool limits_off, bool switch585) noexcept {
  if (limits_off) return {std::max(pin, 14.7), std::max(pave, 13.23)};
  if (switch585) return {std::max(pin, 14.7), std::max(pave, 7.35)};
  return {std::max(pin, 1.47), std::max(pave, 1.47)};
}

GasForm gas_form(bool switch94, bool switch119) noexcept {
  if (switch94) return GasForm::gravity;
  if (switch119) return GasForm::stream;
  return GasForm::molecular_weight;
}

void absolute_temperatures(Gas& gas, double tin, double tout, bool switch94,
                           bool switch738) noexcept {
  const double rankine = switch94 ? 460.0 : 459.67;
  gas.t2 = std::max(tout + rankine, 350.0);
  gas.t1 = switch738 ? tin + rankine : std::max(tin + rankine, 350.0);
  gas.w = switch738 ? 0.0 : 1e-5;
}

double z_factor(const Gas& gas, double pa) noexcept {
  const double tm = 0.5 * (gas.t1 + gas.t2);
  switch (gas.form) {
    case GasForm::gravity:
      return kIn2PerFt2 * pa * kAirMw * gas.gamma / (gas.rho_g * tm * kGasConstant);
    case GasForm::stream:
      return 0.0;
    case GasForm::molecular_weight:
      break;
  }
  return kIn2PerFt2 * pa * gas.mw / std::max(gas.w, gas.rho_g * tm * kGasConstant);
}

double inlet_gas_density(const Gas& gas, double zf, double p1) noexcept {
  switch (gas.form) {
    case GasForm::gravity:
      return kIn2PerFt2 * p1 * kAirMw * gas.gamma / (kGasConstant * zf * gas.t1);
    case GasForm::stream:
      return gas.rho_g;
    case GasForm::molecular_weight:
      break;
  }
  return kIn2PerFt2 * p1 * gas.mw / std::max(gas.w, gas.t1 * zf * kGasConstant);
}

double outlet_gas_density(const Gas& gas, double zf, double e) noexcept {
  switch (gas.form) {
    case GasForm::gravity:
      return kIn2PerFt2 * e * kAirMw * gas.gamma / (zf * kGasConstant * gas.t2);
    case GasForm::stream:
      return gas.rho_g * gas.t1 / gas.t2;
    case GasForm::molecular_weight:
      break;
  }
  return kIn2PerFt2 * e * gas.mw / std::max(gas.w, zf * gas.t2 * kGasConstant);
}

FirstEstimate first_outlet_estimate(double p1, double pa, double dp_friction,
                                    double dp_elevation, bool termination_checks, bool no_flow,
                                    double vin, double sonic_velocity) noexcept {
  FirstEstimate f;
  if (termination_checks) {
    f.e = p1 - (dp_friction + dp_elevation);
    f.skip = f.e < 14.7;
  } else {
    f.e = 2.0 * pa - p1;
  }
  if (no_flow) f.skip = true;
  if (!f.skip && (f.e < 1.47 || vin > sonic_velocity)) f.skip = true;
  return f;
}

double evaluated_drop(double rm, double vin, double vout, bool back) noexcept {
  return back ? rm * (vin * vin - vout * vout) / kPsiFromRhoV2
              : rm * (vout * vout - vin * vin) / kPsiFromRhoV2;
}

double next_outlet_estimate(double p1, double dp_friction, double dp_elevation, double d,
                            bool back) noexcept {
  return back ? p1 + (dp_friction + dp_elevation + d) : p1 - (dp_friction + dp_elevation + d);
}

bool estimate_run_out(double g, bool back, bool switch365) noexcept {
  return !back && (g < 1.47 || (switch365 && g < 14.7));
}

bool drop_negligible(double d, bool control_off) noexcept {
  return control_off && std::fabs(d) < 1.0;
}

bool drop_settled(double r, bool control_off, double substep_tolerance) noexcept {
  return control_off ? std::fabs(r) <= 0.05 : std::fabs(r) <= substep_tolerance;
}

bool insane_drop(double dpa) noexcept { return dpa < -1e6; }

double limited_drop(double dpa, double p1, bool limits_off, bool back) noexcept {
  if (limits_off && !back && p1 - dpa < 14.7) return std::max(0.0, p1 - 14.7);
  return dpa;
}

}  // namespace dpacc2

namespace {

using namespace march_detail;
using namespace dpacc2;

// The working values of one acceleration drop: the inlet state and its
// velocity, then what the iteration leaves for the extra printout.
struct Accel {
  PIPE_MAIN_CONTEXT& z;
  const FLUID_STREAM& s;
  double dp_friction = 0.0, dp_elevation = 0.0, area = 0.0;
  bool limits_off = false;
  // A backward march has its low-pressure end at the segment inlet: the
  // outlet lies upstream, the pressure rises towards it and the mixture
  // slows down along the march, so the drop (in the flow direction) is
  // formed from the inlet velocity less the outlet velocity.
  bool back = false;
  Floors floors{};
  Gas gas{};
  double lambda = 0.0, rho_l = 0.0, m = 0.0;
  double zf = 0.0, r1 = 0.0, vin = 0.0;
  bool no_flow = false;
  // Left by the iteration: kUnset (or 0 for r) where it formed none.
  double vout = kUnset, rm = kUnset, g = kUnset, r = 0.0;
  int completed = 0;
  bool skip = false;
};

// The floors, the temperatures and the inlet density and velocity.
void dpacc2_inlet(Accel& a, double pin, double tin, double tout, double pave) {
  const FLUID_STREAM& s = a.s;
  a.floors = pressure_floors(pin, pave, a.limits_off,
                             pipe_switch(PipeSwitch::kAccelerationPressureFloor7));
  const bool rankine460 = pipe_switch(PipeSwitch::kRankineOffset460);
  a.gas.form = gas_form(rankine460, pipe_switch(PipeSwitch::kGasAccelerationNoZ));
  absolute_temperatures(a.gas, tin, tout, rankine460,
                        pipe_switch(PipeSwitch::kGasAccelerationNoFloors));
  a.lambda = s.ptfrnl;
  a.rho_l = s.liquid_density;
  a.m = s.mass_rate;
  a.gas.gamma = s.gas_specific_gravity;
  a.gas.mw = s.gas_molecular_weight;
  a.gas.rho_g = s.gas_density;

  double rho1 = 0.0;
  if (a.lambda < 1.0) {
    a.zf = z_factor(a.gas, a.floors.pa);
    rho1 = inlet_gas_density(a.gas, a.zf, a.floors.p1);
  }
  a.r1 = noslip_mixture(rho1, a.rho_l, a.lambda);
  // Zero mass rate (or a mixture without density): no velocity, no
  // acceleration, and no division by zero.
  a.no_flow = !(a.m > 0.0) || !(a.r1 > 0.0) || !(a.area > 0.0);
  a.vin = a.no_flow ? 0.0 : a.m / (a.area * a.r1);
}

// Outlet estimate, outlet density and velocity, drop, new outlet estimate,
// from the first estimate e until the drop settles (at most 41
// evaluations); dpa holds the last drop.
void dpacc2_iterate(Accel& a, double e, double& dpa) {
  PIPE_MAIN_CONTEXT& z = a.z;
  const double p1 = a.floors.p1;
  const bool off = control_off(z);
  const bool switch365 = pipe_switch(PipeSwitch::kNoTerminationChecks);
  double d0 = 0.0;
  for (int n = 1;; ++n) {
    const double rho2 = a.lambda < 1.0 ? outlet_gas_density(a.gas, a.zf, e) : 0.0;
    const double r2 = noslip_mixture(rho2, a.rho_l, a.lambda);
    a.vout = r2 > 0.0 ? a.m / (a.area * r2) : a.vin;
    a.rm = 0.5 * (a.r1 + r2);
    const double d = evaluated_drop(a.rm, a.vin, a.vout, a.back);
    dpa = d;
    a.completed = n;
    a.g = next_outlet_estimate(p1, a.dp_friction, a.dp_elevation, d, a.back);
    if (estimate_run_out(a.g, a.back, switch365)) break;
    if (drop_negligible(d, off)) break;
    a.r = zwk::ERR_FUNC8(d, d0);
    if (drop_settled(a.r, off, z.ctl.substep_tolerance)) break;
    if (pipe_switch(PipeSwitch::kAccelerationIterationDebug)) {
      zwk::fmt::FreeLine l;
      l << "Sub. dpacc2 - ICNT=" << static_cast<int32_t>(n) << "   DPA=" << d;
      line(nterm(z), l.str());
    }
    if (n > kLastIteration) break;
    d0 = d;
    e = a.g;
  }
}

// Under switch 42 the ten values of the extra printout.
void dpacc2_extra_values(const Accel& a, double dpa) {
  if (!pipe_switch(PipeSwitch::kAccelerationIterationDebug)) return;
  double* x = a.z.extra.values;
  x[0] = a.floors.p1;
  x[1] = a.skip ? 0.0 : static_cast<double>(a.completed - 1 < 0 ? 0 : a.completed - 1);
  x[2] = a.dp_friction;
  x[3] = a.dp_elevation;
  x[4] = a.vin;
  x[5] = a.vout;
  x[6] = a.rm;
  x[7] = dpa;
  x[8] = a.g;
  x[9] = 100.0 * a.r;
}

}  // namespace

void DPACC2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double dp_friction,
            double dp_elevation, double pin, double tin, double tout, double pave, double area,
            double& dpa) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "dpacc2");

  Accel a{z, s};
  a.dp_friction = dp_friction;
  a.dp_elevation = dp_elevation;
  a.area = area;
  a.limits_off = pressure_limits_off();
  a.back = backward(z);
  dpacc2_inlet(a, pin, tin, tout, pave);
  const double p1 = a.floors.p1;

  // Leaving the drop at p1 takes at least the whole inlet pressure off a
  // forward march, which the pressure checks then stop; a backward march
  // rises from its inlet, where that reading has no meaning, so it keeps the
  // caller's 0 instead.
  if (!pipe_switch(PipeSwitch::kNoAccelerationPreset) && !a.back) dpa = p1;

  const FirstEstimate first = first_outlet_estimate(
      p1, a.floors.pa, dp_friction, dp_elevation,
      pipe_switch(PipeSwitch::kNoTerminationChecks) && !a.back, a.no_flow, a.vin,
      s.sonic_velocity);
  if (a.no_flow) dpa = 0.0;
  a.skip = first.skip;
  if (!a.skip) dpacc2_iterate(a, first.e, dpa);

  dpacc2_extra_values(a, dpa);
  if (insane_drop(dpa)) {
    line(nterm(z), " insane DPA in DPACC2!!");
    dpa = 0.0;
  }
  dpa = limited_drop(dpa, p1, a.limits_off, a.back);
}

}  // namespace pipe_eng
