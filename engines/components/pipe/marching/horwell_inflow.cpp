// The inflow of one completion segment: perforated and completed length,
// wellbore radius, the skin (given, or from the perforation, crushed-zone,
// damage and gravel-pack geometry), the productivity index of the chosen
// model and the rate from it, and the optional hydrostatic shift of the
// layer pressure.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/horwell.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/numeric.h"
#include "engines/zwklib/common/text_compare.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

constexpr double kNotGiven = kNoneBound;

// A value counts as given only when it is finite and lies strictly between the two bounds, so NaN,
// infinity and the not-given marker of either sign are all rejected.
bool given(double x) noexcept { return std::isfinite(x) && x < kNotGiven && x > -kNotGiven; }
// A stored 0 also selects the default, so callers cannot use this for an input where 0 is a
// meaningful value; a negative number passes through unchanged and has to be caught by a later
// check.
double or_default(double x, double d) noexcept { return given(x) && x != 0.0 ? x : d; }
std::string_view text(const char* t, std::size_t n) { return std::string_view(t, n); }

// The model keywords copied from the completion on every inflow call.
struct InflowKeys {
  char inflow_model[12];
  char skin_model[12];
};
// One static copy serves every call and every context. HORWELL_CALC_SEG_INFLOW fills it, and
// SKINCALC and HORWELL_PI_TO_RATE read it, so calling either of those on its own works with the
// keywords of the last segment evaluated.
InflowKeys& keys() {
  static InflowKeys k{};
  return k;
}

bool is(std::string_view word, std::string_view key) { return zwk::CCF(word, key); }

// A rate of the stream in a rate type: liquid for "LIQ", gas for "GAS",
// mass otherwise.
double rate_in(const FLUID_STREAM& s, std::string_view type) {
  if (is(type, "LIQ")) return s.liquid_rate;
  if (is(type, "GAS")) return s.gas_rate_std;
  return s.mass_rate;
}

}  // namespace

namespace horwell {

WELL_COMPLETION* completion_of(const PIPE_MAIN_CONTEXT& z) noexcept {
  return z.ref.section ? z.ref.section->completion : nullptr;
}

// Callers pass any data items to the EMAN_DATA routines before this call. They test status
// afterwards, so the message number stands in when the error library leaves it at 0.
void fail(PIPE_MAIN_CONTEXT& z, int32_t number, std::string_view message, int32_t& status) {
  line(nmain(z), " " + std::string(message));
  zwk::ftext::assign(z.message, message);
  TORV_ERR_JOB_ABORT(&number, &status);
  if (status == 0) status = number;
}

double denominator_floor() noexcept { return supp(Supp::kHorizontalWellDenominatorFloor); }

void store_pi(PIPE_MAIN_CONTEXT& z, double pi, std::string_view phase) {
  if (!z.ref.psr) return;
  z.ref.psr->horwell.productivity_index = pi;
  zwk::ftext::assign(z.ref.psr->horwell.phase_word, phase);
}

}  // namespace horwell

void EXTRSKIN(PIPE_MAIN_CONTEXT& z) {
  const PIPE_HORWELL_RESULTS* hw = z.ref.psr ? &z.ref.psr->horwell : nullptr;
  if (!horwell::completion_of(z) || !hw) return;
  // The rate type is fixed-width text and must be trimmed before the exact comparisons; anything
  // other than GAS or MASS prints the liquid inflow.
  const std::string_view kind = zwk::ftext::trimmed(zwk::ftext::view(z.march.rate_type));
  const double inflow = kind == "GAS"    ? hw->gas_inflow_per_foot
                        : kind == "MASS" ? hw->mass_inflow_per_foot
                                         : hw->liquid_inflow_per_foot;
  // The order is that of the printout headings, so an entry cannot be moved or inserted without
  // changing them too. The perforation-geometry heading takes further_skin and the compacted-zone
  // heading takes perforation_skin.
  const double v[10] = {hw->damage_skin,          hw->further_skin,     hw->perforation_skin,
                        hw->gravel_skin,          hw->nondarcy_perforation,
                        hw->nondarcy_gravel,      hw->mean_permeability, hw->total_nondarcy,
                        hw->total_skin,           inflow};
  std::copy(std::begin(v), std::end(v), z.extra.values);
}

// Works in three steps: fill in defaults, reject what would break a logarithm or a division, then
// add up the separate skins. The defaults are chosen so that a zone the user did not describe
// contributes no skin.
void SKINCALC(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double length, double r_w,
              int32_t& status) {
  PIPE_TRACE("skincalc");
  status = 0;
  WELL_COMPLETION* c = horwell::completion_of(z);
  PIPE_HORWELL_RESULTS* hw = z.ref.psr ? &z.ref.psr->horwell : nullptr;
  if (!c || !hw) return;
  if (!given(c->kx)) {
    horwell::fail(z, msg::kNoHorizontalPermeability,
                  "Horizontal well: no horizontal permeability given", status);
    // Replaces the status set by fail, because callers are promised the value 2 for this case.
    status = 2;
    return;
  }
  // Clearing comes before the remaining checks, so a later error return or a skin model that skips
  // a term leaves zeros, not the values of an earlier evaluation.
  for (double* x : {&hw->damage_skin, &hw->further_skin, &hw->perforation_skin,
                    &hw->gravel_skin, &hw->nondarcy_perforation, &hw->nondarcy_gravel,
                    &hw->nondarcy_damage, &hw->total_skin, &hw->total_nondarcy})
    *x = 0.0;
  const bool gas = zwk::ftext::view(keys().inflow_model).find("GAS") != std::string_view::npos &&
                   s.ptfrnl < 1.0;
  const double mu_g = s.gas_viscosity;
  // The viscosity divides the rate-dependent gas terms below. The negated comparison also catches
  // NaN.
  if (gas && !(mu_g > 0.0)) {
    const std::string_view item = "Gas viscosity is zero in SKINCALC";
    EMAN_DATA_C(item.data(), static_cast<int64_t>(item.size()));
    horwell::fail(z, msg::kRequiredDataMissing, item, status);
    return;
  }
  const double kx = c->kx, ky = or_default(c->ky, kx), kz = or_default(c->kz, kx);
  // Geometric mean of the horizontal mean and the vertical permeability. With kx = 100, ky = 25
  // and kz = 2 md the horizontal mean is 50 and k = sqrt(50 * 2) = 10 md.
  const double k = std::sqrt(std::sqrt(kx * ky) * kz);
  hw->mean_permeability = k;
  const double shots = or_default(c->shot_density, 4.0);
  // Total number of shots over the length passed in: 1000 ft at the default 4 shots per ft gives
  // 4000.
  const double n = length * shots;
  const double rp = or_default(c->perforation_radius, 1.0 / 48.0);
  // These defaults depend on each other and on k and rp, so their order matters. Without damage
  // data kd = k and rd = r_w, which makes the damage skin 0; without crushed-zone data rc = rp,
  // which makes the logarithm in the perforation skin 0.
  const double kd = or_default(c->damage_permeability, k);
  const double rd = or_default(c->damage_radius, r_w);
  const double kc = or_default(c->crushed_permeability, kd);
  const double rc = or_default(c->crushed_radius, rp);
  const double lp = c->perforation_length;
  const double h = c->thickness;
  const double gamma = s.gas_specific_gravity;
  const std::string_view model = text(keys().skin_model, 12);
  const bool perforated = is(model, "PERFOR") || is(model, "GRAVEL");
  // Every quantity tested here is a divisor or sits inside a logarithm further down. Perforation
  // length and shot count matter only to the PERFOR and GRAVEL models, so other skin models may
  // leave them out.
  if (!(k > 0.0) || !(kd > 0.0) || !(kc > 0.0) || !(rp > 0.0) || !(r_w > 0.0) ||
      (perforated && (!given(lp) || !(lp > 0.0) || !(n > 0.0)))) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: skin needs positive permeabilities, radii, perforation length "
                  "and shot count",
                  status);
    return;
  }
  double beta_c = 0.0;
  if (perforated) {
    // A crushed radius below the perforation radius is raised to it, giving ln 1 = 0 and not a
    // negative logarithm. With rc = 2 rp, lp = 0.5 ft, 4 shots per ft, k = kd = 100 and kc = 20 md
    // the skin is 0.693 / 2 * (5 - 1) = 1.39.
    hw->perforation_skin = std::log(std::max(rc, rp) / rp) / (lp * shots) * (k / kc - k / kd);
    if (gas) {
      beta_c = kc <= 6000.0 ? 2.2e10 / std::pow(kc, 1.2) : 1.0e7 / std::sqrt(kc);
      // The perforations' rate-dependent part with the gas viscosity as
      // divisor, like the gravel-pack and damaged-zone parts.
      hw->nondarcy_perforation = beta_c * 2.22e-12 * gamma * k * h / (mu_g * lp * lp * n * n * rp);
    }
  }
  if (is(model, "GRAVEL")) {
    double kg = c->gravel_permeability;
    // A positive gravel permeability from the completion wins; otherwise it is looked up from the
    // gravel size, where a larger size number means a lower permeability, from 500000 md at 15 to
    // 40000 md at 50.
    if (!(kg > 0.0)) {
      static constexpr std::array<double, 4> kSize{15.0, 23.0, 30.0, 50.0};
      static constexpr std::array<double, 4> kPerm{500000.0, 250000.0, 119000.0, 40000.0};
      const double size = or_default(c->gravel_size, 30.0);
      kg = zwk::FLAGR8(kSize, kPerm, size, 2, 4);
    }
    const double lg = c->gravel_length;
    hw->gravel_skin = 2.0 * lg * k / (shots * kg * rp * rp);
    if (gas)
      hw->nondarcy_gravel = (1.47e7 / std::pow(kg, 0.55)) * 8.88e-12 * k * gamma * h * lg /
                            (n * n * std::pow(rp, 4) * mu_g);
  }
  // With rd = 1 ft, r_w = 0.25 ft, k = 100 and kd = 50 md the skin is ln 4 * (2 - 1) = 1.39. A
  // zone more permeable than the layer gives a negative skin.
  if (rd > r_w) {
    hw->damage_skin = std::log(rd / r_w) * (k / kd - 1.0);
    if (gas && length > 0.0)
      hw->nondarcy_damage = beta_c * 2.22e-12 * gamma * k * kc * h / (r_w * length * length * mu_g);
  }
  hw->total_skin = hw->gravel_skin + hw->damage_skin + hw->perforation_skin + hw->further_skin;
  hw->total_nondarcy = hw->nondarcy_gravel + hw->nondarcy_perforation + hw->nondarcy_damage;
}

// Finds an inflow per foot q in order of precedence (given inflow, back-pressure curve, stored
// PI), multiplies it by the length and converts it with the stream's own rate ratios. The phase
// word names the rate type of q and must be right before the conversion at the end.
void HORWELL_PI_TO_RATE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double perforated_length,
                        double p, double p_layer, double& rate, int32_t& status) {
  PIPE_TRACE("horwell_pi_to_rate");
  status = 0;
  rate = 0.0;
  WELL_COMPLETION* c = horwell::completion_of(z);
  PIPE_HORWELL_RESULTS* hw = z.ref.psr ? &z.ref.psr->horwell : nullptr;
  if (!c || !hw) return;
  double q = 0.0;
  const std::string_view model = text(keys().inflow_model, 12);
  if (given(c->given_inflow)) {
    q = c->given_inflow;
    zwk::ftext::assign(hw->phase_word, text(c->given_inflow_rate_type, 4));
  } else if (is(model, "BACKPRESSURE")) {
    const double d2 = p_layer * p_layer - p * p;
    // The curve yields no injection: with p at or above p_layer the rate is 0, since a negative
    // base with a fractional exponent would give NaN.
    q = d2 > 0.0 ? c->backpressure_c * std::pow(d2, c->backpressure_n) : 0.0;
    zwk::ftext::assign(hw->phase_word, "GAS");
  } else {
    const double pi = hw->productivity_index;
    std::string_view phase = text(hw->phase_word, 8);
    // An unrecognised phase word is overwritten in the results as well, so that the conversion
    // below and later readers see the same LIQ that the linear equation assumes.
    if (!is(phase, "LIQ") && !is(phase, "MASSI") && !is(phase, "MASS") && !is(phase, "GAS") &&
        !is(phase, "MASSC")) {
      zwk::ftext::assign(hw->phase_word, "LIQ");
      phase = text(hw->phase_word, 8);
    }
    if (is(phase, "GAS") || is(phase, "MASSC")) {
      // A pressure above the layer's makes this negative, as it does the linear form below, which
      // is how injection is expressed.
      q = pi * (p_layer * p_layer - p * p);
    } else {
      q = pi * (p_layer - p);
      const double pb = s.bubble_point_pressure;
      if ((c->vogel & 1) && pb > 0.0 && p <= pb) {
        const double v = c->vogel_coefficient;
        if (p_layer > pb) {
          // Linear inflow down to the bubble point, Vogel's curve below it. Dividing by 1 + v
          // makes the curve start with slope pi at pb, so the two parts join smoothly. With pi =
          // 0.01, pb = 1800, p_layer = 3000 psia and v = 0.8 the linear part is 12 and scale is 18
          // / 1.8 = 10.
          const double scale = pi * pb / (1.0 + v);
          q = pi * (p_layer - pb) + WENDRAKE_F_VOGEL_Q(&pb, &p, &v, &scale);
        } else {
          // The layer itself is at or below the bubble point, so the curve starts at p_layer and
          // has no linear part.
          const double scale = pi * p_layer / (1.0 + v);
          q = WENDRAKE_F_VOGEL_Q(&p_layer, &p, &v, &scale);
        }
      }
    }
  }
  const double Q = q * perforated_length;
  const std::string_view phase = text(hw->phase_word, 8);
  const std::string_view type = text(s.rate_type, 4);
  if (zwk::ftext::padded_equal(zwk::ftext::cmptext(type), zwk::ftext::cmptext(phase))) {
    rate = Q;
  } else {
    const double own = rate_in(s, type), other = rate_in(s, phase);
    // Rates the stream does not have (it was not flashed) convert nothing.
    if (!(own >= 0.0) || !(other > -kNotGiven) || !std::isfinite(own) || !std::isfinite(other)) {
      horwell::fail(z, msg::kBadInflowInput,
                    "Horizontal well: the inflow stream has no rates to convert the inflow with",
                    status);
      rate = 0.0;
      return;
    }
    // With Q = 100 in liquid terms and a stream of 1000 liquid and 4 lb/s mass, a MASS stream gets
    // 100 * 4 / 1000 = 0.4 lb/s. MASSI and MASSC differ from MASS as text but read the same mass
    // rate, so their ratio is 1. The floor prevents division by zero.
    rate = Q * own / std::max(other, 1e-10);
  }
}

// Runs in a fixed order: keywords, lengths and radius, skin, PI, then rate. Each step reads what
// the one before left in the segment results or the keyword copy. An error on the way returns with
// rate still 0.
void HORWELL_CALC_SEG_INFLOW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, double p, double p_layer,
                             double& rate, int32_t& status) {
  PIPE_TRACE("horwell_calc_seg_inflow ");
  status = 0;
  rate = 0.0;
  WELL_COMPLETION* c = horwell::completion_of(z);
  PIPE_HORWELL_RESULTS* hw = z.ref.psr ? &z.ref.psr->horwell : nullptr;
  if (!c || !hw) return;
  // Copied anew on each call because the given-inflow case below overwrites the model keyword in
  // the copy.
  std::memcpy(keys().inflow_model, c->inflow_model, 12);
  std::memcpy(keys().skin_model, c->skin_model, 12);
  const ContextSegment& g = z.seg;
  const double start = std::max(0.0, c->interval_start);
  const double cumulative = z.hx.cumulative_length;
  // Under the switch, a 100 ft segment ending at 250 ft with the interval starting at 180 ft keeps
  // 250 - 180 = 70 ft; one ending before the start keeps 0.
  double perforated = g.segmtl;
  // A segment in which the interval starts is perforated from the start on.
  if (pipe_switch(PipeSwitch::kHorizontalWellNominalLength) &&
      g.segmtl + c->interval_start > cumulative)
    perforated = std::max(0.0, cumulative - start);
  double completed = 0.0;
  // An explicit completed length wins. Otherwise, for an interval from 500 to 2500 ft, the length
  // is 2000 ft, or 2500 ft under the switch. The layer models use this length, while the rate is
  // taken over the perforated length.
  if (c->completed_length > kUnset && given(c->completed_length))
    completed = c->completed_length;
  else
    completed = pipe_switch(PipeSwitch::kHorizontalWellIntervalEnd) ? c->interval_end
                                                                    : c->interval_end - start;
  double r_w = c->wellbore_radius;
  if (!(r_w > 0.0)) {
    // The conduit diameter is in inches, so dividing by 24 gives the radius in feet: 6 in becomes
    // 0.25 ft.
    r_w = z.conduit.d_conduit / 24.0;
    if (c->added_radius > 0.0) r_w += c->added_radius;
  }

  std::string_view model = text(keys().inflow_model, 12);
  // Only these four models derive a PI from the layer, so only they need the geometry checks and a
  // skin.
  const bool layer_model =
      is(model, "SSOIL") || is(model, "SSGAS") || is(model, "PSSOIL") || is(model, "PSSGAS");
  double S = 0.0, D = 0.0;
  if (layer_model) {
    const double half = 0.5 * c->thickness;
    if (r_w > half) {
      EMAN_DATA_D2(&r_w, &half);
      horwell::fail(z, msg::kWellboreRadiusTooLarge,
                    "Horizontal well: wellbore radius above half the reservoir thickness", status);
      return;
    }
    if (!(completed > 0.0)) {
      horwell::fail(z, msg::kBadInflowInput,
                    "Horizontal well: the completed length must be above 0", status);
      return;
    }
    if (is(text(keys().skin_model, 12), "UNUSED")) {
      S = given(c->given_skin) ? c->given_skin : 0.0;
      D = 0.0;
      if (pipe_switch(PipeSwitch::kHorizontalWellUnsetSkin)) S = D = kUnset;
      // SKINCALC is not run on this path, so the totals are stored here for the printout.
      hw->total_skin = S;
      hw->total_nondarcy = D;
    } else {
      SKINCALC(z, s, pipe_switch(PipeSwitch::kHorizontalWellUnsetSkin) ? g.segmtl : completed, r_w,
               status);
      if (status != 0) return;
      S = hw->total_skin;
      D = hw->total_nondarcy;
    }
  }
  // Only the keyword copy changes, not the completion record. The skin has already been worked
  // out, so bad skin data still stops a layer model even when its inflow is given.
  if (given(c->given_inflow)) {
    zwk::ftext::assign(keys().inflow_model, "DWELLPI");
    model = text(keys().inflow_model, 12);
  }
  // Without a pressure difference the rate stays 0, also for a given inflow, and the PI in the
  // results is not renewed.
  if (p == p_layer) return;

  if (is(model, "PSSGAS")) {
    // The only model that receives the pressures and D, because its skin depends on the rate it is
    // solving for; it takes the segment length from the context.
    HPSSGAS(z, s, r_w, S, D, p, p_layer, status);
  } else if (is(model, "PSSOIL")) {
    HPSSOIL(z, s, completed, r_w, S, status);
  } else if (is(model, "SSOIL")) {
    HSSOIL(z, s, completed, r_w, S, status);
  } else if (is(model, "SSGAS")) {
    HSSGAS(z, s, completed, r_w, S, status);
  } else if (is(model, "DWELLPI") || is(model, "BACKPRESSURE")) {
    // The back-pressure model also passes here, but its rate comes from the curve and not from
    // this PI.
    horwell::store_pi(z, c->given_pi, text(c->given_pi_phase, 8));
  } else {
    EMAN_DATA_C(c->inflow_model, 12);
    horwell::fail(z, msg::kUnknownInflowModel,
                  "Horizontal well: unknown inflow model \"" +
                      std::string(zwk::ftext::trimmed(text(c->inflow_model, 12))) + "\"",
                  status);
    return;
  }
  if (status != 0) return;
  HORWELL_PI_TO_RATE(z, s, perforated, p, p_layer, rate, status);
  rate *= supp(Supp::kHorizontalWellRateFactor);
}

void HORWELL_SET_LAYER_PRESSURE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, int32_t fluid,
                                double& layer_pressure, int32_t& status) {
  PIPE_TRACE("horwell_set_layer_pressure");
  status = 0;
  const double datum = z.unp.layer[0];
  // Set before the flash, so a failed flash returns the datum pressure along with its status.
  layer_pressure = datum;
  PIPE_HORWELL_RESULTS* hw = z.ref.psr ? &z.ref.psr->horwell : nullptr;
  // The flash works on a copy, which leaves the caller's stream as it was.
  FLUID_STREAM probe = stream;
  probe.rate = 1.0;
  probe.pressure = datum;
  probe.temperature = z.hx.t_ambient_avg;
  probe.enthalpy = kUnset;
  probe.fluid_id = fluid;
  NSFD_STREAM_ST(&probe, &status);
  if (status == 0) NSFD_STREAM_FLOWING(&probe, &status);
  if (status != 0) return;
  // The flashed record keeps the datum pressure, so one density settles it.
  const double gradient = probe.noslip_density / kIn2PerFt2;
  const double dz = z.mch.elevation_increment;
  if (dz != 0.0) {
    // A rising segment has a lower layer pressure. With datum 3000 psia, dz = 10 ft and 0.4 psi/ft
    // the far end is at 2996 and the average is 2998 psia. The far-end value goes to layer[1], and
    // the datum in layer[0] is not moved here.
    const double segment = datum - dz * gradient;
    z.unp.layer[1] = segment;
    layer_pressure = 0.5 * (datum + segment);
  }
  if (hw) {
    hw->streams[2] = probe;
    hw->hydrostatic_gradient = gradient;
  }
}

}  // namespace pipe_eng
