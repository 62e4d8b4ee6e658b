// The horizontal-well segment: the outlet pressure of a completion segment
// and the inflow from the layer depend on each other. The segment guesses
// its outlet pressure, mixes the inflow at the mean of the guess and the
// inlet pressure into the inlet stream, solves the segment, and repeats:
// substitution, then averaging, then bisection between brackets, at most 20
// tries.
#include "engines/components/pipe/marching/horwell.h"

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

namespace {

using namespace march_detail;

constexpr int kMaxTries = 20;
constexpr double kNoBracketLow = -1.0e10, kNoBracketHigh = 1.0e10;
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
  if (injection) {
    if (q > 0.0) line(nmain(z), " segflow +ve on injection?");
    out = in;
    if (c->injection_accounting & 1) {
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
    return;
  }
  if (q < 0.0) line(nmain(z), " segflow -ve on production?");
  si.pressure = p_eval;
  if (zwk::CCF(zwk::ftext::view(c->temperature_option), "ISOT")) {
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
  ContextSegment& g = z.seg;
  PIPE_HORWELL_RESULTS& hw = psr->horwell;

  double t_res = z.hx.t_ambient_avg;
  if (pipe_switch(PipeSwitch::kCompletionReservoirTemperature) &&
      c->reservoir_temperature >= -459.67)
    t_res = c->reservoir_temperature;
  hw.reservoir_temperature = t_res;
  const double pin = g.pin;
  double p_est = std::min(std::max(pin - g.segmtl * saved_gradient(), 0.9 * pin), 1.1 * pin);
  int32_t fluid = c->inflow_fluid;
  if (fluid == 0) fluid = c->second_fluid;
  if (fluid == 0) fluid = z.march.fluid_id;
  double p_layer = c->layer_pressure;
  z.unp.layer[1] = z.unp.layer[0];
  if (pipe_switch(PipeSwitch::kSetLayerPressure)) {
    HORWELL_SET_LAYER_PRESSURE(z, s, fluid, p_layer, status);
    if (status != 0) return;
  }
  if (p_layer < 0.0) {
    horwell::fail(z, msg::kNegativeLayerPressure, "Horizontal well: negative layer pressure",
                  status);
    hw.drawdown = p_layer - g.pout;
    return;
  }
  const double tolerance = c->tolerance > kUnset ? c->tolerance : 1.0;

  if (zwk::CCF(zwk::ftext::view(z.march.fluid_keyword), "BLACKOIL")) {
    int32_t st = 0;
    BO_SAVE(&z.march.fluid_id, &st);
  }
  keep_fluid(z, z.march.fluid_id);
  {
    double p = pin, t = g.tin, h = g.hin;
    PIPE_MBAL4(z, s, p, t, h, status);
    if (status != 0) return;
  }
  const FLUID_STREAM inlet = s;
  const double rate_sign = z.march.ratei < 0.0 ? -1.0 : 1.0;

  auto mix = [&](double p_eval) {
    HORWELL_SEGMENT_MIX(z, inlet, p_eval, p_layer, fluid, s, status);
    if (status != 0) return false;
    z.march.fluid_id = s.fluid_id;
    keep_fluid(z, s.fluid_id);
    z.march.ratei = rate_sign * std::fabs(s.spec_rate > kUnset ? s.spec_rate : s.rate);
    g.tin = s.temperature;
    g.hin = s.enthalpy;
    return true;
  };
  const bool mix_once = pipe_switch(PipeSwitch::kHorizontalWellMixOnce);
  if (mix_once && !mix(pin)) return;

  const bool debug = pipe_switch(PipeSwitch::kHorizontalWellDebug);
  if (debug) {
    zwk::fmt::FreeLine l;
    l << " Completion segment" << g.segment_no << "of section" << g.section_no - 1 << "ratei"
      << z.march.ratei << "drawdown" << p_layer - p_est << "PI" << hw.productivity_index;
    line(nmain(z), l.str());
    line(nmain(z), " z%pin  seg_op  segflow    z%ratei    z%pout  deltap   error      hi      lo");
  }

  double lo = kNoBracketLow, hi = kNoBracketHigh, e_prev = 0.0, e = 0.0;
  int growth = 0;
  bool bisect = false;
  bool solved = false, failed = false;
  int tries = 0;
  for (int i = 1; i <= kMaxTries; ++i) {
    tries = i;
    if (!mix_once && !mix(0.5 * (p_est + pin))) return;
    if (control_off(z))
      DOSEGMT(z, s, converged, status);
    else
      DOASLC(z, s, converged, status);
    if (status != 0 || !is_set(converged)) {
      hw.drawdown = p_layer - g.pout;
      if (status == 0 && !is_set(converged)) saved_gradient() = 0.0;
      return;
    }
    e = p_est - g.pout;
    if (debug) {
      using zwk::fmt::F;
      line(nmain(z), zwk::fmt::I(i, 3) + F(pin, 8, 1) + F(p_est, 8, 1) +
                         F(hw.liquid_inflow_per_foot * g.segmtl, 9, 1) + F(z.march.ratei, 9, 1) +
                         F(g.pout, 9, 1) + F(pin - g.pout, 8, 1) + F(e, 8, 2) + F(hi, 8, 1) +
                         F(lo, 8, 1));
    }
    if (std::fabs(e) <= tolerance) {
      solved = true;
      break;
    }
    if (p_est < g.pout)
      lo = std::max(lo, p_est);
    else
      hi = std::min(hi, p_est);
    if (std::fabs(e) > std::fabs(e_prev)) ++growth;
    if (growth > 1 || i >= 11) bisect = true;
    if (bisect) {
      if (hi >= kNoBracketHigh || lo <= kNoBracketLow) {
        failed = true;
        break;
      }
      p_est = 0.5 * (lo + hi);
    } else {
      p_est = i <= 5 ? g.pout : 0.5 * (p_est + g.pout);
    }
    e_prev = e;
  }
  if (pipe_switch(PipeSwitch::kHorizontalWellTriesMark))
    zwk::CONSOLE_PROGRESS_WRITE_TRIM(zwk::fmt::I(tries, 5));
  hw.drawdown = p_layer - g.pout;
  if (solved) {
    if (debug) line(nmain(z), " converged. error is:" + zwk::fmt::F(e, 8, 3));
    converged = PIPE_TRUE;
    saved_gradient() = g.segmtl > 0.0 ? (pin - g.pout) / g.segmtl : 0.0;
    return;
  }
  // No bracket for bisection, or every try spent: not converged, reported
  // without ending anything; the segment loop refines or accepts it.
  (void)failed;
  converged = PIPE_FALSE;
  saved_gradient() = 0.0;
  const std::string text = " Completion iteration did not converge: error is " +
                           zwk::fmt::F(e, 10, 2) + " PSI;" + zwk::fmt::I(tries, 3);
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
