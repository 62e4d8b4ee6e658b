// Terms of a segment's energy balance: the elevation (potential-energy)
// term in its simple and its thermodynamic form, the kinetic-energy terms,
// and the zeroed coefficients of a segment at ambient temperature.
// Energy flows in Btu/s with the mass rate in lb/s.
#include <algorithm>
#include <cmath>

#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/kvo/kvo.h"
#include "platform/morrikan15/morrikan15.h"
#include "platform/nesfield/nesfield.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {
constexpr double kBtuFromMv2 = 25039.0;  // lbm ft2/s2 per Btu
constexpr double kLift = 32.18;          // with kBtuFromMv2: lbm ft of lift to Btu
constexpr double kFtLbfPerBtu = 778.18;
constexpr double kWaterDensity = 62.4286;  // lb/ft3 at specific gravity 1
}  // namespace

// Lifting 1 lb by 1 ft costs 32.18 / 25039, about 1/778 Btu, so 10 lb/s up a vertical 100 ft gives
// 1.285 Btu/s. The result covers the whole segment, is positive uphill and negative downhill, and
// uses no pressure drops or fluid properties.
void PSELEV2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double& term, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pselev");
  status = 0;
  term = s.mass_rate * z.seg.segmtl * std::sin(z.seg.arad) * kLift / kBtuFromMv2;
}

// Turns the segment's pressure drops into a head e in psi, then e into an enthalpy change times
// the mass rate. The segment's drops, holdup and average pressure must be current before the call.
// A positive term lowers the outlet enthalpy, the same sense as PSELEV2.
void PSELEV(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double& term, int32_t& status) {
  using namespace march_detail;
  static int32_t handle = -1;
  PipeTrace trace(handle, "pselev");
  status = 0;
  term = 0.0;
  const double hl = z.seg.hl;
  const double dp_fric = z.sums.segment_dp[0];
  const double dp_elev = z.sums.segment_dp[1];
  const double dp_acc = z.sums.segment_dp[2];

  double rho_s = s.liquid_density * hl + (1.0 - hl) * s.gas_density;
  // The floor scales with pressure, as a gas density does. Below it the state is dumped, a message
  // is raised and the no-slip density takes over, which makes the ratio below 1; status stays 0.
  if (rho_s <= 1e-7 * s.ptmbp / 14.7) {
    EMAN_DATA_D4(&rho_s, &z.seg.pave, &s.ptmbp, &s.ptmbt);
    EMAN_DATA_D5(&s.liquid_density, &s.gas_density, &hl, &s.noslip_density, &s.noslip_density);
    rho_s = s.noslip_density;
    EMAN_DATA_D1(&rho_s);
    const int32_t number = msg::kSlipDensityTooSmall;
    TORV_ERR_NB(&number);
  }
  // Rescales the elevation drop from the slip to the no-slip density: 40 and 20 lb/ft3 halve it.
  const double ratio = rho_s > 0.0 ? s.noslip_density / rho_s : 1.0;

  double e;
  if (pipe_switch(PipeSwitch::kHeadFromElevation)) {
    e = ratio * dp_elev;
  } else if (pipe_switch(PipeSwitch::kHeadFromElevationAndAcceleration)) {
    e = ratio * dp_elev + dp_acc;
  } else {
    e = dp_acc + ratio * dp_elev;
    const double sum = dp_elev + dp_acc + dp_fric;
    // When the three drops together exceed the inlet pressure, the head shrinks in proportion: pin
    // 1000, sum 1250 and e 500 give 400 psi. The two switched forms above skip this.
    if (sum > z.seg.pin && sum > 0.0) e *= std::min(1.0, z.seg.pin / sum);
  }

  double p2 = kUnset, t2 = kUnset;
  double h_part = 0.0, g_part = 0.0, dh = 0.0;
  // A negligible head or a near-vacuum segment gets no term and no property calls; p2 and t2 stay
  // unset.
  if (std::fabs(e) <= 1e-5 || z.seg.pave < 0.1) {
    term = 0.0;
  } else {
    bool simple = false;
    if (zwk::ftext::padded_equal(zwk::ftext::view(s.fluid_model), "BLACKOIL")) {
      int32_t model = 0, st = 0;
      // The 7 is the length of the key text. Black oil takes the simple route unless its model is
      // 2; other fluid models take the isentropic one.
      BO_GET_I4("BOMODEL", &model, &st, 7);
      simple = model != 2;
    }
    if (simple) {
      if (pipe_switch(PipeSwitch::kLiquidEnthalpyTermByPhase)) {
        const double wc = s.water_cut / 100.0;
        // Head over density, in Btu/lb: 100 psi at specific gravity 1 gives 14400 / (62.4286 *
        // 778.18) = 0.296. A gravity near 0 marks an absent phase and avoids the division.
        const double ho =
            s.oil_specific_gravity <= 1e-6
                ? 0.0
                : e * kIn2PerFt2 / (s.oil_specific_gravity * kWaterDensity * kFtLbfPerBtu);
        const double hw =
            s.water_specific_gravity <= 1e-6
                ? 0.0
                : e * kIn2PerFt2 / (s.water_specific_gravity * kWaterDensity * kFtLbfPerBtu);
        h_part = ho * (1.0 - wc) + hw * wc;
      } else if (pipe_switch(PipeSwitch::kNoLiquidHeadEnthalpy)) {
        h_part = 0.0;
      } else if (pipe_switch(PipeSwitch::kFrictionHeadEnthalpy)) {
        // Friction replaces the head here for the liquid only, with its sign reversed; the gas
        // part still uses e.
        h_part = -dp_fric * kIn2PerFt2 / (s.noslip_density * kFtLbfPerBtu);
      } else {
        h_part =
            s.liquid_density <= 1e-6 ? 0.0 : e * kIn2PerFt2 / (s.liquid_density * kFtLbfPerBtu);
      }
      const double pa = z.seg.pave;
      // The pressure ratio across the head, centred on the average pressure: pa 1000 and e 100
      // give (1050 / 950 - 1) * 40 = 4.21 Btu/lb.
      g_part = ((pa + e / 2.0) / (pa - e / 2.0) - 1.0) * 40.0;
      term = h_part * s.liquid_mass_rate + (s.mass_rate - s.liquid_mass_rate) * g_part;
    } else {
      // The isentropic enthalpy change over the pressure drop e.
      p2 = z.seg.pin - e;
      const int32_t fluid = z.march.fluid_id;
      int32_t rc = 0;
      double s_in = 0.0, t_dummy = 0.0, h2 = 0.0;
      // The inlet entropy comes from pressure and enthalpy or from pressure and temperature,
      // whichever the march carries, and is then held constant down to p2.
      if (is_set(z.march.enthalpy_flag)) {
        NSFD_GPHFTS(&fluid, &z.seg.pin, &z.seg.hin, &t_dummy, &s_in, &rc);
        NSFD_GPSFTH(&fluid, &p2, &s_in, &t2, &h2, &rc);
      } else {
        NSFD_GPTFS(&fluid, &z.seg.pin, &z.seg.tin, &s_in, &rc);
        NSFD_GPSFT(&fluid, &p2, &s_in, &t2, &rc);
        NSFD_GPTFH(&fluid, &p2, &t2, &h2, &rc);
      }
      if (t2 < -200.0 || t2 > 2000.0) {
        t2 = std::clamp(t2, -200.0, 2000.0);
        // The enthalpy must be taken again at the clamped temperature, or h2 would belong to a
        // different state than t2.
        NSFD_GPTFH(&fluid, &p2, &t2, &h2, &rc);
      }
      dh = z.seg.hin - h2;
      term = dh * s.mass_rate;
    }
  }
  // The values are stored on both routes and for a zero term; those of the route not taken keep
  // their initial values.
  if (zwk::ftext::padded_equal(zwk::ftext::view(z.extra.key), "ZWK-3")) {
    double* x = z.extra.values;
    x[0] = dp_elev;
    x[1] = e;
    x[2] = p2;
    x[3] = z.seg.tin;
    x[4] = t2;
    x[5] = term;
    x[6] = dh;
    x[7] = h_part;
    x[8] = g_part;
    x[9] = 0.0;
  }
}

// The mixture velocities at both ends must be set first. Speeding up gives a positive term: 10
// lb/s going from 10 to 50 ft/s gives 0.5 * 10 * 2400 / 25039 = 0.48 Btu/s for the whole segment.
void PSVEL(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double& term, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "psvel");
  status = 0;
  const MarchContext& m = z.mch;
  term = 0.5 * s.mass_rate * (m.vm_out * m.vm_out - m.vm_in * m.vm_in) / kBtuFromMv2;
}

// Each phase has its own velocity and its own mass rate at each end, so liquid that flashes to gas
// along the segment is counted at the gas velocity at the outlet.
void PSVEL2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& in, const FLUID_STREAM& out, double& term,
            int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "psvel");
  status = 0;
  const MarchContext& m = z.mch;
  const double gas_in = in.mass_rate - in.liquid_mass_rate;
  const double gas_out = out.mass_rate - out.liquid_mass_rate;
  term = 0.5 * (m.vl_out * m.vl_out * out.liquid_mass_rate - m.vl_in * m.vl_in * in.liquid_mass_rate) /
             kBtuFromMv2 +
         0.5 * (m.vg_out * m.vg_out * gas_out - m.vg_in * m.vg_in * gas_in) / kBtuFromMv2;
}

// Clears the overall coefficient together with its parts, for both the exposed and the buried
// case, so that no part from an earlier pass remains beside a zero total.
void PSTEMP_ZERO_HTC(PIPE_MAIN_CONTEXT& z, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pstemp_zero_htc");
  status = 0;
  z.heat.u = 0.0;
  z.heat.film = 0.0;
  HeatContext& h = z.hx;
  h.h_wall = 0.0;
  for (double& c : h.h_coat) c = 0.0;
  h.h_outside = 0.0;
  h.h_wax = 0.0;
  h.h_ground = 0.0;
  h.h_ambient_film = 0.0;
  h.exposed_case.h_ambient_film = 0.0;
  h.exposed_case.h_outside = 0.0;
  h.buried_case.h_ambient_film = 0.0;
  h.buried_case.h_outside = 0.0;
  h.buried_case.h_ground = 0.0;
  // These two are unset rather than zeroed, so they read as having no value; without a results
  // record there is nothing to reset.
  if (z.heat.model_year == 3 && z.ref.psr) {
    z.ref.psr->heat.burial_k_l[0] = kUnset;
    z.ref.psr->heat.burial_k_l[1] = kUnset;
  }
}

}  // namespace pipe_eng
