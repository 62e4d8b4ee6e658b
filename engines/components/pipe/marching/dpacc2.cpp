// Acceleration pressure drop of a segment whose correlation leaves
// acceleration to the engine: the gas of the no-slip mixture expands as the
// pressure changes along the segment, the mixture speeds up or slows down,
// and the drop is the mean no-slip density times the change of the squared
// velocity, iterated with the outlet pressure it depends on.
#include <cmath>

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

void DPACC2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double dp_friction,
            double dp_elevation, double pin, double tin, double tout, double pave, double area,
            double& dpa) {
  using namespace march_detail;
  static int32_t handle = -1;
  PipeTrace trace(handle, "dpacc2");

  const bool limits_off = pressure_limits_off();
  // A backward march has its low-pressure end at the segment inlet: the
  // outlet lies upstream, the pressure rises towards it and the mixture
  // slows down along the march, so the drop (in the flow direction) is
  // formed from the inlet velocity less the outlet velocity.
  const bool back = backward(z);

  double p1, pa;
  if (limits_off) {
    p1 = std::max(pin, 14.7);
    pa = std::max(pave, 13.23);
  } else if (pipe_switch(PipeSwitch::kAccelerationPressureFloor7)) {
    p1 = std::max(pin, 14.7);
    pa = std::max(pave, 7.35);
  } else {
    p1 = std::max(pin, 1.47);
    pa = std::max(pave, 1.47);
  }

  const double rankine = pipe_switch(PipeSwitch::kRankineOffset460) ? 460.0 : 459.67;
  const double t2 = std::max(tout + rankine, 350.0);
  const double t1 = pipe_switch(PipeSwitch::kGasAccelerationNoFloors)
                        ? tin + rankine
                        : std::max(tin + rankine, 350.0);
  const double w = pipe_switch(PipeSwitch::kGasAccelerationNoFloors) ? 0.0 : 1e-5;

  const double lambda = s.ptfrnl;
  const double rho_l = s.liquid_density;
  const double m = s.mass_rate;
  const double gamma = s.gas_specific_gravity;
  const double mw = s.gas_molecular_weight;
  const double rho_g = s.gas_density;
  const double tm = 0.5 * (t1 + t2);

  double zf = 0.0, rho1 = 0.0;
  if (lambda < 1.0) {
    if (pipe_switch(PipeSwitch::kRankineOffset460)) {
      zf = kIn2PerFt2 * pa * kAirMw * gamma / (rho_g * tm * kGasConstant);
      rho1 = kIn2PerFt2 * p1 * kAirMw * gamma / (kGasConstant * zf * t1);
    } else if (pipe_switch(PipeSwitch::kGasAccelerationNoZ)) {
      rho1 = rho_g;
    } else {
      zf = kIn2PerFt2 * pa * mw / std::max(w, rho_g * tm * kGasConstant);
      rho1 = kIn2PerFt2 * p1 * mw / std::max(w, t1 * zf * kGasConstant);
    }
  }
  const double r1 = rho1 * (1.0 - lambda) + rho_l * lambda;
  // Zero mass rate (or a mixture without density): no velocity, no
  // acceleration, and no division by zero.
  const bool no_flow = !(m > 0.0) || !(r1 > 0.0) || !(area > 0.0);
  const double vin = no_flow ? 0.0 : m / (area * r1);

  // Leaving the drop at p1 takes at least the whole inlet pressure off a
  // forward march, which the pressure checks then stop; a backward march
  // rises from its inlet, where that reading has no meaning, so it keeps the
  // caller's 0 instead.
  if (!pipe_switch(PipeSwitch::kNoAccelerationPreset) && !back) dpa = p1;

  double vout = kUnset, rm = kUnset;
  double g = kUnset, r = 0.0;
  int n = 1;
  int completed = 0;

  double e;
  bool skip;
  if (pipe_switch(PipeSwitch::kNoTerminationChecks) && !back) {
    e = p1 - (dp_friction + dp_elevation);
    skip = e < 14.7;
  } else {
    e = 2.0 * pa - p1;
    skip = false;
  }
  if (no_flow) {
    dpa = 0.0;
    skip = true;
  }
  if (!skip && (e < 1.47 || vin > s.sonic_velocity)) skip = true;

  if (!skip) {
    const bool off = control_off(z);
    double d0 = 0.0;
    for (n = 1;; ++n) {
      double rho2 = 0.0;
      if (lambda < 1.0) {
        if (pipe_switch(PipeSwitch::kRankineOffset460))
          rho2 = kIn2PerFt2 * e * kAirMw * gamma / (zf * kGasConstant * t2);
        else if (pipe_switch(PipeSwitch::kGasAccelerationNoZ))
          rho2 = rho_g * t1 / t2;
        else
          rho2 = kIn2PerFt2 * e * mw / std::max(w, zf * t2 * kGasConstant);
      }
      const double r2 = rho2 * (1.0 - lambda) + rho_l * lambda;
      vout = r2 > 0.0 ? m / (area * r2) : vin;
      rm = 0.5 * (r1 + r2);
      const double d = back ? rm * (vin * vin - vout * vout) / kPsiFromRhoV2
                            : rm * (vout * vout - vin * vin) / kPsiFromRhoV2;
      dpa = d;
      completed = n;
      g = back ? p1 + (dp_friction + dp_elevation + d) : p1 - (dp_friction + dp_elevation + d);
      if (!back && (g < 1.47 || (pipe_switch(PipeSwitch::kNoTerminationChecks) && g < 14.7))) break;
      if (off && std::fabs(d) < 1.0) break;
      r = zwk::ERR_FUNC8(d, d0);
      if (off ? std::fabs(r) <= 0.05 : std::fabs(r) <= z.ctl.substep_tolerance) break;
      if (pipe_switch(PipeSwitch::kAccelerationIterationDebug)) {
        zwk::fmt::FreeLine l;
        l << "Sub. dpacc2 - ICNT=" << static_cast<int32_t>(n) << "   DPA=" << d;
        line(nterm(z), l.str());
      }
      if (n > 40) break;
      d0 = d;
      e = g;
    }
  }

  if (pipe_switch(PipeSwitch::kAccelerationIterationDebug)) {
    double* x = z.extra.values;
    x[0] = p1;
    x[1] = skip ? 0.0 : static_cast<double>(completed - 1 < 0 ? 0 : completed - 1);
    x[2] = dp_friction;
    x[3] = dp_elevation;
    x[4] = vin;
    x[5] = vout;
    x[6] = rm;
    x[7] = dpa;
    x[8] = g;
    x[9] = 100.0 * r;
  }

  if (dpa < -1e6) {
    line(nterm(z), " insane DPA in DPACC2!!");
    dpa = 0.0;
  }
  if (limits_off && !back && p1 - dpa < 14.7) dpa = std::max(0.0, p1 - 14.7);
}

}  // namespace pipe_eng
