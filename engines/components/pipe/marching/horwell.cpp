// The horizontal-well segment: the outlet pressure of a completion segment
// and the inflow from the layer depend on each other. The segment guesses
// its outlet pressure, mixes the inflow at the mean of the guess and the
// inlet pressure into the inlet stream, solves the segment, and repeats:
// substitution, then averaging, then bisection between brackets, at most 20
// tries.
#include "engines/components/pipe/marching/horwell.h"
#include "engines/components/pipe/marching/horwell_steps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/flash_cache.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_compare.h"
#include "platform/kvo/kvo.h"
#include "platform/morrikan15/morrikan15.h"
#include "platform/nesfield/nesfield.h"
#include "platform/velktar/velktar.h"

namespace pipe_eng {

namespace horwell {

double reservoir_temperature(double t_ambient, bool switch895, double completion_t) noexcept {
  return switch895 && completion_t >= -459.67 ? completion_t : t_ambient;
}

double first_outlet_estimate(double pin, double length, double saved_gradient) noexcept {
  return std::min(std::max(pin - length * saved_gradient, 0.9 * pin), 1.1 * pin);
}

int32_t inflow_fluid(int32_t inflow, int32_t second, int32_t march) noexcept {
  if (inflow != 0) return inflow;
  if (second != 0) return second;
  return march;
}

double coupling_tolerance(double completion_tolerance) noexcept {
  return completion_tolerance > kUnset ? completion_tolerance : 1.0;
}

bool coupling_converged(double e, double tolerance) noexcept { return std::fabs(e) <= tolerance; }

double segment_gradient(double pin, double pout, double length) noexcept {
  return length > 0.0 ? (pin - pout) / length : 0.0;
}

bool next_estimate(Coupling& c, int i, double& p_est, double pout, double e) noexcept {
  if (p_est < pout)
    c.lo = std::max(c.lo, p_est);
  else
    c.hi = std::min(c.hi, p_est);
  if (std::fabs(e) > std::fabs(c.e_prev)) ++c.growth;
  if (c.growth > 1 || i >= kBisectFromTry) c.bisect = true;
  if (c.bisect) {
    if (c.hi >= kNoBracketHigh || c.lo <= kNoBracketLow) return false;
    p_est = 0.5 * (c.lo + c.hi);
  } else {
    p_est = i <= kSubstitutionTries ? pout : 0.5 * (p_est + pout);
  }
  c.e_prev = e;
  return true;
}

}  // namespace horwell

namespace {

using namespace march_detail;
using namespace horwell;

constexpr double kMinRate = 1.0e-6;

// The pressure drop per foot of the last converged completion segment.
double& saved_gradient() {
  static double g = 0.0;
  return g;
}

void keep_fluid(const PIPE_MAIN_CONTEXT& z, int32_t fluid) {
  int32_t st = 0;
  const std::string_view model = zwk::ftext::view(z.march.fluid_keyword);
  if (zwk::CCF(model, "BLACKOIL"))
    BO_MARK_PRECIOUS(&fluid, &st);
  else if (zwk::CCF(model, "VELKTAR"))
    VKTR_MARK_PRECIOUS(&fluid, &st);
}

// A refused state is kept, so that a call ended by it says what was asked.
int32_t flash(FLUID_STREAM& s, const char* subject = "the inflow of the completion segment") {
  int32_t st = 0;
  NSFD_STREAM_ST(&s, &st);
  if (st == 0) NSFD_STREAM_FLOWING(&s, &st);
  if (st != 0) keep_flash_refusal(s, st, subject);
  return st;
}

// Injection: the well's stream loses the inflow q (< 0) when the completion
// accounts for it, any excess kept as lost injection; the second stream is
// the inflow si at the evaluation pressure.
void mix_injection(PIPE_MAIN_CONTEXT& z, const WELL_COMPLETION& c, PIPE_HORWELL_RESULTS& hw,
                   const FLUID_STREAM& in, const FLUID_STREAM& si, double q, double p_eval,
                   FLUID_STREAM& out, int32_t& status) {
  if (q > 0.0) line(nmain(z), " segflow +ve on injection?");
  out = in;
  if (c.injection_accounting & 1) {
    const double sum = in.rate + q;
    if (sum < 0.0) {
      z.mch.lost_injection = -sum;
      z.sums.inflow[0] = -sum;
    }
    out.rate = out.spec_rate = std::max(sum, kMinRate);
    if ((status = flash(out, "the well's stream after the injection")) != 0) return;
  }
  hw.streams[1] = si;
  hw.streams[1].pressure = p_eval;
  status = flash(hw.streams[1]);
}

// Production: the inflow si enters at the evaluation pressure, at the
// reservoir temperature ("ISOT") or with the enthalpy it has in the layer,
// and is mixed into the well's stream.
void mix_production(PIPE_MAIN_CONTEXT& z, const WELL_COMPLETION& c, PIPE_HORWELL_RESULTS& hw,
                    const FLUID_STREAM& in, FLUID_STREAM& si, double q, double p_eval,
                    double p_layer, int32_t fluid, double t_res, FLUID_STREAM& out,
                    int32_t& status) {
  if (q < 0.0) line(nmain(z), " segflow -ve on production?");
  si.pressure = p_eval;
  if (zwk::CCF(zwk::ftext::view(c.temperature_option), "ISOT")) {
    si.temperature = t_res;
    si.enthalpy = kUnset;
  } else {
    // The inflow keeps the enthalpy it has in the layer.
    double h = kUnset;
    NSFD_GPTFH(&fluid, &p_layer, &t_res, &h, &status);
    if (status != 0) {
      keep_state_refusal(z, p_layer, t_res, status, "the layer state of the completion");
      return;
    }
    si.temperature = kUnset;
    si.enthalpy = h;
  }
  if ((status = flash(si)) != 0) return;
  hw.streams[1] = si;
  // A mixture may take the identifier of a fluid kept results were of.
  flash_cache_clear();
  NSFD_MIX_2A(&in, &si, in.rate_type, &out, &status, 4);
}

}  // namespace

void DO_HORWELL_SEGMENT_INITIALIZE() { saved_gradient() = 0.0; }

void PREVIOUS_SEGMENTS_DPG_STORE(bool store, double& value) {
  if (store)
    saved_gradient() = value;
  else
    value = saved_gradient();
}

void HORWELL_SEGMENT_MIX(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& in, double p_eval,
                         double p_layer, int32_t fluid, FLUID_STREAM& out, int32_t& status) {
  PIPE_TRACE("horwell_segment_mix");
  status = 0;
  WELL_COMPLETION* c = horwell::completion_of(z);
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  if (!c || !psr) {
    out = in;
    return;
  }
  PIPE_HORWELL_RESULTS& hw = psr->horwell;
  NSFD_RESET_STREAM(&out);
  z.mch.lost_injection = 0.0;
  z.sums.inflow[0] = 0.0;
  const bool injection = p_eval >= p_layer;
  const double t_res = hw.reservoir_temperature;

  FLUID_STREAM si = in;
  if (injection) {
    // The well's fluid enters the layer at the segment's mean temperature
    // (its inlet temperature before the segment was first solved).
    si.temperature = z.seg.tave > kUnset ? z.seg.tave : z.seg.tin;
  } else {
    si.fluid_id = fluid;
    si.temperature = t_res;
    if ((c->watercut_table & 1) && c->water_saturation > kUnset) {
      const double sw = c->water_saturation;
      CL_PERMTAB_SAT2WCUT(&c->saturation_table, &sw, &si, &hw.oil_relative_permeability,
                          &hw.water_relative_permeability, &status);
      if (status != 0) {
        horwell::fail(z, msg::kBadInflowInput,
                      "Horizontal well: the saturation table gives no relative permeabilities "
                      "at the layer's saturation",
                      status);
        return;
      }
      hw.water_saturation = sw;
    }
  }
  si.pressure = 0.5 * (p_eval + p_layer);
  si.enthalpy = kUnset;
  if ((status = flash(si)) != 0) return;
  hw.streams[2] = si;
  if ((status = flash(hw.streams[2])) != 0) return;

  double q = 0.0;
  HORWELL_CALC_SEG_INFLOW(z, si, p_eval, p_layer, q, status);
  if (status != 0) return;

  si.rate = std::max(std::fabs(q), kMinRate);
  if ((status = flash(si)) != 0) return;
  hw.streams[0] = si;
  hw.layer_pressure = p_layer;
  const double sign = q < 0.0 ? -1.0 : 1.0;
  const double L = z.seg.segmtl;
  hw.mass_inflow_per_foot = L > 0.0 ? sign * si.mass_rate / L : 0.0;
  hw.liquid_inflow_per_foot = L > 0.0 ? sign * si.liquid_rate / L : 0.0;
  hw.gas_inflow_per_foot = L > 0.0 ? sign * si.gas_rate_std / L : 0.0;
  if (zwk::ftext::view(z.extra.key).starts_with("SKIN")) EXTRSKIN(z);

  if (q == 0.0) {
    hw.streams[1] = in;
    out = in;
    return;
  }
  if (injection)
    mix_injection(z, *c, hw, in, si, q, p_eval, out, status);
  else
    mix_production(z, *c, hw, in, si, q, p_eval, p_layer, fluid, t_res, out, status);
}

namespace {

// What a try of the coupling leaves to do: try again, take the converged
// segment, fail for want of a bracket, or return at once (a failed mix or
// segment solve, the exit already done).
enum class Try { again, solved, no_bracket, ended };

// The working values of one completion segment.
struct Coupled {
  PIPE_MAIN_CONTEXT& z;
  FLUID_STREAM& s;
  pipe_logical& converged;
  int32_t& status;
  WELL_COMPLETION& c;
  PIPE_HORWELL_RESULTS& hw;
  double pin = 0.0;
  double p_est = 0.0;
  int32_t fluid = 0;
  double p_layer = 0.0;
  double tolerance = 1.0;
  // The stream at the segment inlet, flashed, from which every try mixes.
  FLUID_STREAM inlet{};
  double rate_sign = 1.0;
  bool mix_once = false;
  bool debug = false;
  Coupling coupling{};
  double e = 0.0;
  int tries = 0;
};

// The reservoir temperature, the first estimate, the inflow fluid, the
// layer pressure, the tolerance and the flashed inlet stream. False when a
// step ended the segment (status set).
bool dohorwell_set_up(Coupled& v) {
  PIPE_MAIN_CONTEXT& z = v.z;
  ContextSegment& g = z.seg;
  v.hw.reservoir_temperature =
      reservoir_temperature(z.hx.t_ambient_avg,
                            pipe_switch(PipeSwitch::kCompletionReservoirTemperature),
                            v.c.reservoir_temperature);
  v.pin = g.pin;
  v.p_est = first_outlet_estimate(v.pin, g.segmtl, saved_gradient());
  v.fluid = inflow_fluid(v.c.inflow_fluid, v.c.second_fluid, z.march.fluid_id);
  v.p_layer = v.c.layer_pressure;
  z.unp.layer[1] = z.unp.layer[0];
  if (pipe_switch(PipeSwitch::kSetLayerPressure)) {
    HORWELL_SET_LAYER_PRESSURE(z, v.s, v.fluid, v.p_layer, v.status);
    if (v.status != 0) return false;
  }
  if (v.p_layer < 0.0) {
    horwell::fail(z, msg::kNegativeLayerPressure, "Horizontal well: negative layer pressure",
                  v.status);
    v.hw.drawdown = v.p_layer - g.pout;
    return false;
  }
  v.tolerance = coupling_tolerance(v.c.tolerance);

  if (zwk::CCF(zwk::ftext::view(z.march.fluid_keyword), "BLACKOIL")) {
    int32_t st = 0;
    BO_SAVE(&z.march.fluid_id, &st);
  }
  keep_fluid(z, z.march.fluid_id);
  {
    double p = v.pin, t = g.tin, h = g.hin;
    PIPE_MBAL4(z, v.s, p, t, h, v.status);
    if (v.status != 0) return false;
  }
  v.inlet = v.s;
  v.rate_sign = z.march.ratei < 0.0 ? -1.0 : 1.0;
  return true;
}

// The inflow at p_eval mixed into the inlet stream, the march taking the
// mixture's fluid, rate and inlet state (pin stays: the inflow enters at
// the segment inlet). False on a failed mix (status set).
bool dohorwell_mix(Coupled& v, double p_eval) {
  PIPE_MAIN_CONTEXT& z = v.z;
  FLUID_STREAM& s = v.s;
  HORWELL_SEGMENT_MIX(z, v.inlet, p_eval, v.p_layer, v.fluid, s, v.status);
  if (v.status != 0) return false;
  z.march.fluid_id = s.fluid_id;
  keep_fluid(z, s.fluid_id);
  z.march.ratei = v.rate_sign * std::fabs(s.spec_rate > kUnset ? s.spec_rate : s.rate);
  z.seg.tin = s.temperature;
  z.seg.hin = s.enthalpy;
  return true;
}

// Under switch 113: the heading of the coupling's table.
void dohorwell_heading(const Coupled& v) {
  const PIPE_MAIN_CONTEXT& z = v.z;
  zwk::fmt::FreeLine l;
  l << " Completion segment" << z.seg.segment_no << "of section" << z.seg.section_no - 1
    << "ratei" << z.march.ratei << "drawdown" << v.p_layer - v.p_est << "PI"
    << v.hw.productivity_index;
  line(nmain(z), l.str());
  line(nmain(z), " z%pin  seg_op  segflow    z%ratei    z%pout  deltap   error      hi      lo");
}

// Under switch 113: the row of try i.
void dohorwell_row(const Coupled& v, int i) {
  using zwk::fmt::F;
  const PIPE_MAIN_CONTEXT& z = v.z;
  const ContextSegment& g = z.seg;
  line(nmain(z), zwk::fmt::I(i, 3) + F(v.pin, 8, 1) + F(v.p_est, 8, 1) +
                     F(v.hw.liquid_inflow_per_foot * g.segmtl, 9, 1) + F(z.march.ratei, 9, 1) +
                     F(g.pout, 9, 1) + F(v.pin - g.pout, 8, 1) + F(v.e, 8, 2) +
                     F(v.coupling.hi, 8, 1) + F(v.coupling.lo, 8, 1));
}

// Try i: the mix at the mean of the estimate and pin (unless it was mixed
// once), the segment solve, the error and, unless converged, the next
// estimate.
Try dohorwell_try(Coupled& v, int i) {
  PIPE_MAIN_CONTEXT& z = v.z;
  ContextSegment& g = z.seg;
  if (!v.mix_once && !dohorwell_mix(v, 0.5 * (v.p_est + v.pin))) return Try::ended;
  if (control_off(z))
    DOSEGMT(z, v.s, v.converged, v.status);
  else
    DOASLC(z, v.s, v.converged, v.status);
  if (v.status != 0 || !is_set(v.converged)) {
    v.hw.drawdown = v.p_layer - g.pout;
    if (v.status == 0 && !is_set(v.converged)) saved_gradient() = 0.0;
    return Try::ended;
  }
  v.e = v.p_est - g.pout;
  if (v.debug) dohorwell_row(v, i);
  if (coupling_converged(v.e, v.tolerance)) return Try::solved;
  return next_estimate(v.coupling, i, v.p_est, g.pout, v.e) ? Try::again : Try::no_bracket;
}

// No bracket for bisection, or every try spent: not converged, reported
// without ending anything; the segment loop refines or accepts it.
void dohorwell_unsettled(Coupled& v) {
  PIPE_MAIN_CONTEXT& z = v.z;
  v.converged = PIPE_FALSE;
  saved_gradient() = 0.0;
  const std::string text = " Completion iteration did not converge: error is " +
                           zwk::fmt::F(v.e, 10, 2) + " PSI;" + zwk::fmt::I(v.tries, 3);
  if (ttyv(z) > 2) {
    line(nterm(z), text);
    flush(nterm(z));
  } else if (!pipe_switch(PipeSwitch::kStarProgressMark)) {
    zwk::CONSOLE_PROGRESS_WRITE_TRIM("C");
  }
  line(nmain(z), text);
  const int32_t number = msg::kCompletionNotConverged;
  TORV_ERR_NB(&number);
}

// The end of the tries: the progress mark, the drawdown at the outlet, and
// the converged segment's gradient saved or the failure reported.
void dohorwell_finish(Coupled& v, bool solved) {
  PIPE_MAIN_CONTEXT& z = v.z;
  const ContextSegment& g = z.seg;
  if (pipe_switch(PipeSwitch::kHorizontalWellTriesMark))
    zwk::CONSOLE_PROGRESS_WRITE_TRIM(zwk::fmt::I(v.tries, 5));
  v.hw.drawdown = v.p_layer - g.pout;
  if (!solved) {
    dohorwell_unsettled(v);
    return;
  }
  if (v.debug) line(nmain(z), " converged. error is:" + zwk::fmt::F(v.e, 8, 3));
  v.converged = PIPE_TRUE;
  saved_gradient() = segment_gradient(v.pin, g.pout, g.segmtl);
}

}  // namespace

void DO_HORWELL_SEGMENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, pipe_logical& converged,
                        int32_t& status) {
  PIPE_TRACE("do_horwell_segment");
  status = 0;
  WELL_COMPLETION* c = horwell::completion_of(z);
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  if (!c || !psr) {
    horwell::fail(z, msg::kBadInflowInput, "Horizontal well: segment without a completion", status);
    return;
  }
  Coupled v{z, s, converged, status, *c, psr->horwell};
  if (!dohorwell_set_up(v)) return;
  v.mix_once = pipe_switch(PipeSwitch::kHorizontalWellMixOnce);
  if (v.mix_once && !dohorwell_mix(v, v.pin)) return;
  v.debug = pipe_switch(PipeSwitch::kHorizontalWellDebug);
  if (v.debug) dohorwell_heading(v);

  Try t = Try::again;
  for (int i = 1; i <= kMaxTries && t == Try::again; ++i) {
    v.tries = i;
    t = dohorwell_try(v, i);
  }
  if (t == Try::ended) return;
  dohorwell_finish(v, t == Try::solved);
}

bool completion_segment_length(PIPE_MAIN_CONTEXT& z, double dl, pipe_logical& stop) {
  WELL_COMPLETION* c = horwell::completion_of(z);
  ContextSegment& g = z.seg;
  double* pos = z.ctl.positions;
  MarchContext& m = z.mch;
  g.segmtl = dl;
  const double S = c ? c->start_distance : 0.0;
  if (!(S > 0.0)) return true;
  const double cumulative = z.hx.cumulative_length;
  const bool stop_option = z.ref.sector && is_set(z.ref.sector->completion_stop);
  if (stop_option) {
    const double R = sector_extra(*z.ref.sector).completion_reference_position - cumulative;
    if (S >= R && dl > 0.0) {
      stop = PIPE_TRUE;
      const double f = std::min(std::max((S - R) / dl, 0.0), 1.0);
      pos[4] = pos[0] + m.horizontal_increment * (1.0 - f);
      pos[5] = pos[1] + m.elevation_increment * (1.0 - f);
      g.segmtl = dl * (1.0 - f);
    }
    return true;
  }
  if (S >= cumulative) return false;  // the segment lies before the completion
  if (dl + S > cumulative && dl > 0.0) {
    const double f = (dl - cumulative + S) / dl;
    pos[0] += m.horizontal_increment * f;
    pos[1] += m.elevation_increment * f;
    if (!pipe_switch(PipeSwitch::kHorizontalWellNominalLength)) g.segmtl = cumulative - S;
  }
  return true;
}

}  // namespace pipe_eng
