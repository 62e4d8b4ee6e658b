// The explicit gradient march: each segment's length is chosen from the
// gradients of the last one so that pressure, temperature and enthalpy
// change by no more than the sector's limits per segment, and its outlet
// state is computed from the gradients, with up to five passes that
// re-estimate the length from the segment's own gradients. No tolerance
// test and no repetition of the section.
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/march_slots.h"
#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/marching/well_models.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/prescribed_profile.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

constexpr double kNoLimit = kNone;
constexpr double kGradientFloor = 1.0e-10;
constexpr int kPasses = 5;
constexpr double kSettled = 0.001;  // relative change of the step
// Status of a section this march cannot do or could not finish.
constexpr int32_t kStatusExplicitCompletion = 5053;
constexpr int32_t kStatusExplicitNoConvergence = 5057;
constexpr int32_t kStatusExplicitTooManySegments = 5058;

// A change limit of 0 (or unset) sets no limit.
double limit(double x) noexcept { return (x > 0.0 && x < kNoneBound) ? x : kNoLimit; }

void fail(PIPE_MAIN_CONTEXT& z, std::string_view text, int32_t code, int32_t& status) {
  line(nmain(z), text);
  KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
  zwk::ftext::assign(z.message, text);
  status = code;
}

}  // namespace

namespace explicit_march {

double step_length(const Limits& lim, const Gradients& gr, double remaining) noexcept {
  auto bound = [](double change, double gradient) {
    return change / std::max(std::fabs(gradient), kGradientFloor);
  };
  double s = std::min({bound(lim.pressure, gr.pressure), bound(lim.temperature, gr.temperature),
                       bound(lim.enthalpy, gr.enthalpy), lim.length, remaining});
  return std::max(s, 0.0);
}

Limits limits_of(const PIPE_MAIN_CONTEXT& z) noexcept {
  Limits l;
  if (z.ref.methods) l.length = limit(z.ref.methods->maximum_segment_length);
  if (z.ref.sector) {
    const PIPE_SECTOR_EXTRA& e = sector_extra(*z.ref.sector);
    l.pressure = limit(e.maximum_pressure_change);
    l.temperature = limit(e.maximum_temperature_change);
    l.enthalpy = limit(e.maximum_enthalpy_change);
  }
  return l;
}

}  // namespace explicit_march

void GET_TEMP_GRADIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double& dtdl, double& loss_gradient,
                       double& dhdl, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "get_temp_gradient");
  explicit_march::EnergyGradient e = explicit_march::energy_gradient(z, s, status);
  dtdl = e.temperature;
  loss_gradient = e.loss;
  dhdl = e.enthalpy;
}

namespace explicit_march {

EnergyGradient energy_gradient(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
  EnergyGradient out;
  ContextSegment& g = z.seg;
  const double L = g.segmtl;
  status = 0;
  // Under the flash method the elevation term is the isentropic enthalpy
  // change over the segment's own pressure drops and there is no kinetic
  // term; otherwise the simple lift term and the mixture's kinetic term.
  double elevation = 0.0, kinetic = 0.0;
  if (z.heat.energy_option == 2) {
    PSELEV(z, s, elevation, status);
  } else {
    PSELEV2(z, s, elevation, status);
    if (status == 0) PSVEL(z, s, kinetic, status);
    if (L > 0.0) kinetic /= L;
  }
  if (status != 0) return out;
  if (L > 0.0) elevation /= L;
  double ratio = 0.0;
  if (z.unp.enthalpy_option == 2)
    UCALC_W(z, s, status);
  else
    PSTEMP_GET_HTC(z, s, ratio, status);
  if (status != 0) return out;
  const double u = z.heat.u > kUnsetBound ? z.heat.u : 0.0;
  const double dt = g.tave - z.hx.t_ambient_avg;
  const double loss = kPi15 * z.unp.outside_diameter_ft * u * dt / 3600.0;  // Btu/(s ft)
  const double q_line = z.ref.sector ? sector_extra(*z.ref.sector).heat_input_per_length : 0.0;
  const double mdot = s.mass_rate;
  const double cp = s.mixture_heat_capacity;
  // No flow carries no energy: the state does not change along the pipe.
  const double f = mdot > 0.0 ? (q_line / 3600.0 - elevation - kinetic - loss) / mdot : 0.0;
  out.valid = true;
  out.enthalpy = -f;
  out.temperature = cp > 0.0 ? -f / cp : 0.0;
  out.loss = (mdot > 0.0 && cp > 0.0) ? loss / (mdot * cp) : 0.0;
  if (nprim(z) > 0) {
    zwk::fmt::FreeLine l;
    l << loss << elevation << kinetic << dt << u;
    line(nprim(z), l.str());
  }
  return out;
}

}  // namespace explicit_march

void DO_SEGMENT_GRADIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, pipe_logical& last,
                         int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "do_segment_gradient");
  using namespace explicit_march;
  status = 0;
  last = PIPE_FALSE;
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  Gradients& gr = m.explicit_gradients;
  const double L = g.section_length;
  const double distance = z.ctl.loop[1] > kUnsetBound ? z.ctl.loop[1] : 0.0;
  const double remaining = std::max(L - distance, 0.0);
  const Limits lim = limits_of(z);
  const double t0 = z.ref.section ? z.ref.section->ambient_start : z.hx.t_ambient_avg;
  const double sign = backward(z) ? -1.0 : 1.0;

  bool first_step = false;
  bool settled = false;
  double step = 0.0;
  for (int k = 1; k <= kPasses; ++k) {
    if (gr.pressure > kUnsetBound) {
      step = step_length(lim, gr, remaining);
      g.pout = g.pin - sign * gr.pressure * step;
      g.tout = g.tin - gr.temperature * step;
      g.hout = g.hin - gr.enthalpy * step;
    } else {
      step = std::min(1.0, remaining);
      g.pout = g.pin;
      g.tout = g.tin;
      g.hout = g.hin;
      first_step = true;
    }
    g.segmtl = step;
    g.iteration = k + 1;  // lets the engine's acceleration drop be formed
    m.poute = g.pout;
    g.pave = 0.5 * (g.pin + g.pout);
    g.tave = 0.5 * (g.tin + g.tout);
    g.have = 0.5 * (g.hin + g.hout);
    double t_unset = kUnset;
    int32_t st = 0;
    PIPE_MBAL4(z, s, g.pave, t_unset, g.have, st);
    if (st != 0) {
      status = st;
      return;
    }
    g.tave = s.ptmbt;
    double t_out = kUnset;
    NSFD_GPHFT(&z.march.fluid_id, &g.pout, &g.hout, &t_out, &st);
    if (st == 0 && t_out > kUnset) g.tout = t_out;
    z.hx.t_ambient_avg = t0 - (0.5 * step + distance) * m.explicit_ambient_gradient;

    PSPRES_GRADIENT(z, s, status);
    if (status != 0) return;
    gr.pressure = g.dpag + g.dpeg + g.dpfg;
    // A failing property routine keeps the previous energy gradients.
    int32_t est = 0;
    const EnergyGradient e = energy_gradient(z, s, est);
    if (e.valid) {
      gr.enthalpy = e.enthalpy;
      gr.temperature = e.temperature;
    }
    if (first_step) {
      settled = true;
      break;
    }
    const double next = step_length(lim, gr, remaining);
    const double q = step > 0.0 ? (step - next) / step : 0.0;
    if ((k == 1 && pipe_switch(PipeSwitch::kExplicitNoFirstPassTest)) ? false : q < kSettled) {
      settled = true;
      break;
    }
    if (k == kPasses) break;
  }
  if (!settled) {
    fail(z, " no convergence in do_segment_gradient: the segment length did not settle in "
            "five passes",
         kStatusExplicitNoConvergence, status);
    return;
  }
  PSPRES_ETC(z);
  last = step >= remaining ? PIPE_TRUE : PIPE_FALSE;
}

void DOPNODE_LOOP_2(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, bool /*end_segments*/,
                    pipe_logical& marched, pipe_logical& stop, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "dopnode_loop_2");
  using namespace explicit_march;
  status = 0;
  ContextSegment& g = z.seg;
  MarchContext& m = z.mch;
  PIPE_SECTION* sec = z.ref.section;
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  const double L = g.section_length;
  const double t0 = sec ? sec->ambient_start : z.hx.t_ambient_avg;
  const double t1 = sec ? sec->ambient_end : t0;
  m.explicit_ambient_gradient = (is_set(z.unp.ambient_profile) && L > 0.0) ? (t0 - t1) / L : 0.0;
  z.ctl.loop[1] = 0.0;
  z.hx.t_ambient_avg = t0;
  stop = PIPE_FALSE;
  z.ctl.segment_count = 0;

  if (sec && sec->completion) {
    fail(z, "The explicit gradient march (switch 129) does not march completion sections",
         kStatusExplicitCompletion, status);
    return;
  }

  for (int32_t i = 1;; ++i) {
    if (i > kMaxExplicitSegments) {
      fail(z, "The explicit gradient march needs more than " +
                  std::to_string(kMaxExplicitSegments) +
                  " segments in this section: raise its change limits",
           kStatusExplicitTooManySegments, status);
      return;
    }
    g.segment_no = i;
    if (psr) {
      NSFD_RESET_STREAM(&psr->horwell.streams[0]);
      NSFD_RESET_STREAM(&psr->horwell.streams[1]);
    }
    // A deposit narrows the bore and roughens the wall the gradient sees.
    // The segment's length follows from that gradient, so the deposit is
    // mapped from the segment's start over the length of the segment before
    // it (1 ft, the first step, at the start of a section).
    if (z.ref.wax_data) {
      const double start = z.hx.cumulative_length;
      const double before = g.segmtl;
      g.segmtl = i > 1 && before > 0.0 ? before : 1.0;
      z.hx.cumulative_length = start + g.segmtl;
      march_slots().wax_segment_start(z, status);
      z.hx.cumulative_length = start;
      g.segmtl = before;
      if (status != 0) return;
    }
    pipe_logical last_segment = PIPE_FALSE;
    DO_SEGMENT_GRADIENT(z, s, last_segment, status);
    marched = PIPE_TRUE;
    if (status != 0) return;
    if (is_set(last_segment)) z.ctl.segment_count = i;

    const double distance = z.ctl.loop[1];
    segment_positions(z, g.segmtl);
    if (psr) psr->segment_number = i;
    m.ambient_in = t0 - m.explicit_ambient_gradient * distance;
    m.ambient_out = t0 - m.explicit_ambient_gradient * (distance + g.segmtl);

    PSRES(z, s, "dopnode", is_set(stop), status);
    m.first_segment_of_sector = PIPE_FALSE;
    if (status != 0) return;
    // No kinetic-term velocities are carried: under the flash method the
    // energy gradient of this march has no kinetic term.
    hand_on_segment(z, false);
    APEQUIP(z, s, status);
    if (status != 0) return;
    segment_end_checks(z, s, status);
    if (status != 0 || is_set(stop) || is_set(last_segment)) return;
  }
}

}  // namespace pipe_eng
