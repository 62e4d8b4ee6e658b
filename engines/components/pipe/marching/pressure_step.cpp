// The pressure half of the segment iteration: the segment's average state,
// the flash there, the flow step's gradients, the engine's acceleration drop
// where the correlation leaves it to the engine, and the outlet pressure.
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

// The outlet end of the mean pressure is the trial value poute, not g.pout, which closing_steps
// writes later: pin 1000 and poute 900 give 950.
void average_state(PIPE_MAIN_CONTEXT& z) {
  ContextSegment& g = z.seg;
  g.tave = 0.5 * (g.tin + g.tout);
  g.pave = 0.5 * (g.pin + z.mch.poute);
  g.have = 0.5 * (g.hin + g.hout);
}

// Sets the superficial velocities, lets FLOW find holdup and gradients from them, then derives
// in-situ velocities and the segment's pressure drops. g.pout is left to closing_steps.
void gradient_steps(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
  status = 0;
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  const double area = g.axid;
  const double rho_ns = s.noslip_density;
  double vm = (rho_ns > 0.0 && area > 0.0) ? s.mass_rate / (rho_ns * area) : 0.0;
  double vsl = 0.0, vso = 0.0, vsw = 0.0;
  if (pressure_limits_off()) {
    // Damps high velocities at low inlet pressure without a jump at 100: a vm of 500 becomes 100 +
    // sqrt(400) = 120.
    if (g.pin < 14.7 && vm > 100.0 && pipe_switch(PipeSwitch::kSegmentCountRuleAndBlankLine))
      vm = 100.0 + std::sqrt(vm - 100.0);
    // Here the liquid velocities are shares of vm, so they follow its damping; the other branch
    // takes them from the phase mass rates.
    if (s.ptfrnl > 0.0) {
      vsl = vm * s.ptfrnl;
      vsw = s.water_fraction_liquid * vsl;
      vso = s.oil_fraction_liquid * vsl;
    }
  } else if (s.ptfrnl > 0.0 && area > 0.0) {
    vsl = s.liquid_density > 0.0 ? s.liquid_mass_rate / (s.liquid_density * area) : 0.0;
    vso = s.oil_density > 0.0 ? s.oil_mass_rate / (s.oil_density * area) : 0.0;
    vsw = s.water_density > 0.0 ? s.water_mass_rate / (s.water_density * area) : 0.0;
  }
  g.vm = vm;
  g.vsl = vsl;
  g.vso = vso;
  g.vsw = vsw;
  g.vsg = std::max(0.0, vm - vsl);
  // The no-slip fraction is only the starting holdup; the value is read again after FLOW.
  g.hl = s.ptfrnl;

  const bool back = backward(z);
  // FLOW must see the inclination along the flow, not along the march. The sign is turned back
  // before the status test, so a failed call cannot leave it reversed.
  if (back) {
    g.arad = -g.arad;
    g.angle_deg = -g.angle_deg;
  }
  const double calls = supp(Supp::kFlowCallsPerPressureStep);
  // The setting is cut to a whole number, 2.7 giving 2 calls; below 1, or from 1e6 up, FLOW is not
  // called.
  const int n_calls = calls >= 1.0 && calls < 1e6 ? static_cast<int>(calls) : 0;
  for (int k = 0; k < n_calls; ++k) FLOW(z, s, status);
  if (back) {
    g.arad = -g.arad;
    g.angle_deg = -g.angle_deg;
  }
  if (status != 0) return;

  const double hl = g.hl;
  s.insitu_density = s.liquid_density * hl + s.gas_density * (1.0 - hl);
  if (hl > 1e-6) {
    const double vl = vsl / hl;
    z.hx.v_liquid_insitu = vl;
    const double w = g.hl_water;
    // Oil and water share the liquid holdup by w. With vso 2, hl 0.5 and w 0.2, oil moves at 2 /
    // (0.8 * 0.5) = 5. At w of 0 or 1 one share would be a zero divisor.
    if (w > 0.0 && w < 1.0) {
      m.v_oil_insitu = vso / ((1.0 - w) * hl);
      m.v_water_insitu = vsw / (hl * w);
    } else {
      m.v_water_insitu = s.water_cut > 0.0 ? vl : vm;
      m.v_oil_insitu = s.water_cut < 100.0 ? vl : vm;
    }
  } else {
    z.hx.v_liquid_insitu = m.v_oil_insitu = m.v_water_insitu = vm;
  }
  z.hx.v_gas_insitu = (1.0 - hl) > 1e-6 ? g.vsg / (1.0 - hl) : vm;

  const double L = g.segmtl;
  double* dp = z.sums.segment_dp;  // friction, elevation, acceleration, head
  dp[0] = g.dpfg * L;
  dp[1] = g.dpeg * L;
  dp[3] = g.ref_grad[0] * L;
  const std::string_view key = zwk::ftext::view(z.corr.accel_method);
  if (zwk::ftext::padded_equal(key, "ZWK")) {
    if (pipe_switch(PipeSwitch::kAccelerationOfStepBefore)) {
      // The drop is kept from the step before; one that no step has set
      // yet (the first step of a march) is no acceleration at all, never
      // the unset value subtracted from the pressure.
      if (!(dp[2] > kUnset)) dp[2] = 0.0;
      if (!(g.dpag > kUnset)) g.dpag = 0.0;
    } else {
      dp[2] = 0.0;
      const double c7 = (z.ref.constants && z.ref.constants_count >= 7) ? z.ref.constants[6] : 1.0;
      // The first iteration leaves the drop at 0; DPACC2 runs from the second on, unless the
      // seventh constant is zero or negative.
      if (g.iteration >= 2 && c7 > 0.0) {
        DPACC2(z, s, dp[0], dp[1], g.pin, g.tin, g.tout, g.pave, area, dp[2]);
        if (L > 0.0) g.dpag = dp[2] / L;
      }
    }
  } else if (zwk::ftext::padded_equal(key, "CORR")) {
    dp[2] = g.dpag * L;
  } else {
    zwk::BOMBOUT(" ZACCELL not set in routine PSPRES.");
  }
}

void closing_steps(PIPE_MAIN_CONTEXT& z) {
  ContextSegment& g = z.seg;
  const double* dp = z.sums.segment_dp;
  const double d = dp[0] + dp[1] + dp[2];
  // The drops count along the flow, so a march against it adds them: pin 1000 and d 50 give 1050
  // instead of 950.
  g.pout = backward(z) ? g.pin + d : g.pin - d;
  const double floor = z.sums.pressure_floor;
  if (floor > kUnsetBound && g.pout < floor) {
    // Records how far the pressure was lifted: a floor of 20 and a computed 15 store 5.
    z.sums.floor_add[0] = floor - g.pout;
    g.pout = floor;
  } else {
    z.sums.floor_add[0] = 0.0;
  }
  g.pave = 0.5 * (g.pin + z.mch.poute);
  if (z.unp.enthalpy_option == 0) g.hout = g.have;
}

}  // namespace

// Runs without averaging or flash, so the segment state and stream properties must already be set.
void PSPRES_GRADIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pspres_gradient");
  gradient_steps(z, s, status);
}

void PSPRES_ETC(PIPE_MAIN_CONTEXT& z) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pspres_etc");
  closing_steps(z);
}

void PSPRES(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
  static int32_t handle = -1, h_gradient = -1, h_etc = -1;
  PipeTrace trace(handle, "pspres");
  for (int attempt = 1;; ++attempt) {
    average_state(z);
    status = 0;
    // Without the flash, the gradients use the properties the stream already holds.
    if (!freeze_properties() && !pipe_switch(PipeSwitch::kNoPressureStepFlash))
      PIPE_MBAL4(z, s, z.seg.pave, z.seg.tave, z.seg.have, status);
    if (status == 0) {
      PipeTrace inner(h_gradient, "pspres_gradient");
      gradient_steps(z, s, status);
    }
    // After a failure this is skipped, so g.pout keeps its earlier value.
    if (status == 0) {
      PipeTrace inner(h_etc, "pspres_etc");
      closing_steps(z);
    }
    // Only -5, from the flash or from FLOW, repeats the whole step; success and other errors
    // return at once.
    if (status != -5) return;
    // A library that keeps asking for a repeat is not followed forever.
    if (attempt >= kPressureStepRetries) {
      constexpr std::string_view text =
          " PSPRES: the flash or the flow correlation kept asking for a repeat of the step.";
      line(nmain(z), text);
      zwk::ftext::assign(z.message, text);
      status = kStatusRetriesExhausted;
      return;
    }
  }
}

}  // namespace pipe_eng
