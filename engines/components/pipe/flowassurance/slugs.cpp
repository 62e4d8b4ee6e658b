// Slug statistics of a segment: the severe-slugging group averaged over the
// line behind the segment, and in slug-type regimes the mean slug length of
// the section's correlation (Norris, Brill, Scott-Shoham-Brill with its
// growth from the start of slugging), with period, frequency, volume and the
// one-in-10, -100 and -1000 slugs.
#include <algorithm>
#include <cmath>

#include "engines/components/pipe/flowassurance/flow_assurance.h"
#include "engines/components/pipe/flowassurance/slug_state.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/text_compare.h"
#include "engines/zwklib/common/unit_io.h"

namespace pipe_eng {

namespace {

constexpr double kMinDiameterIn = 1.1;
// The growth factor divides by ln(xt), which is 0 at 1 ft and negative
// below: a transition at or within 1 ft is taken at 2 ft.
constexpr double kGuardedTransitionFt = 2.0;
double growth_transition(double xt) noexcept { return xt > 1.0 ? xt : kGuardedTransitionFt; }

double or_zero(double x) noexcept { return x > kUnsetBound && std::isfinite(x) ? x : 0.0; }

}  // namespace

namespace fa {

SlugMethod slug_method(std::string_view key) noexcept {
  if (zwk::CCF(key, "OFF")) return SlugMethod::kOff;
  if (zwk::CCF(key, "NORRISO")) return SlugMethod::kNorrisOriginal;
  if (zwk::CCF(key, "BRILL")) return SlugMethod::kBrill;
  if (zwk::CCF(key, "SSB") || zwk::CCF(key, "NORRISR")) return SlugMethod::kScottShohamBrill;
  return SlugMethod::kUnknown;
}

double reference_slug_length(SlugMethod method, double d_in, double vm) noexcept {
  const double lno = std::log(std::max(d_in, kMinDiameterIn));
  switch (method) {
    case SlugMethod::kNorrisOriginal:
      return std::exp(4.859 * std::sqrt(lno) - 2.099);
    case SlugMethod::kBrill:
      return std::exp(5.441 * std::sqrt(lno) - 2.663 + 0.059 * std::log(vm));
    case SlugMethod::kScottShohamBrill:
      return std::exp(28.4948 * std::pow(lno, 0.1) - 25.4144);
    default:
      return 0.0;
  }
}

double ssb_gas_factor(double vsg) noexcept { return 0.309 * std::exp(0.0405 * std::min(vsg, 100.0)); }

double ssb_growth(double vsg, double s, double xt) noexcept {
  const double g = ssb_gas_factor(vsg);
  const double a = s <= xt ? 5.29 : 2.35;
  return std::max(0.0, (g + a) * std::log(s) / std::log(xt) - a);
}

double severe_slugging_group(double p, double vsg, double length, double rho_l,
                             double gas_fraction, double vsl) noexcept {
  const double e = length * rho_l * gas_fraction * vsl;
  return e > 1e-10 ? kIn2PerFt2 * p * vsg / e : 1e10;
}

}  // namespace fa

void SLUGS(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, int32_t& status) {
  PIPE_TRACE("slugs");
  status = 0;
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  const PIPE_SECTION* sec = z.ref.section;
  if (!psr || !sec) return;
  PIPE_SLUG_STATISTICS& r = psr->slug;
  SlugState& st = slug_state();
  const double x = z.hx.cumulative_length;
  const double vsg = std::max(z.seg.vsg, 0.0), vsl = std::max(z.seg.vsl, 0.0);
  const double D = z.conduit.d_conduit / 12.0;  // ft
  const PIPE_METHODS_DATA& m = sec->methods;

  // 1. Severe-slugging group over the line behind the segment.
  st.averaging_start = or_zero(st.averaging_start);
  st.averaged_length = or_zero(st.averaged_length);
  st.average_gas_fraction = or_zero(st.average_gas_fraction);
  st.average_liquid_density = or_zero(st.average_liquid_density);
  st.start_distance = or_zero(st.start_distance);
  if (m.slug_statistics & 1) {
    const double d = x - st.averaging_start;
    if (d > 0.0) {
      const double c = st.averaged_length;
      st.average_liquid_density = (st.average_liquid_density * c + s.liquid_density * (d - c)) / d;
      st.average_gas_fraction = (st.average_gas_fraction * c + (1.0 - z.seg.hl) * (d - c)) / d;
      r.severe_slugging_number = fa::severe_slugging_group(
          z.seg.pout, vsg, d, st.average_liquid_density, st.average_gas_fraction, vsl);
      st.averaged_length = d;
    }
  } else {
    st.averaging_start = x;
    st.averaged_length = 0.0;
    r.severe_slugging_number = 0.0;
  }

  // 2. Nothing of an earlier segment stays in this one's slug values.
  r.mean_slug_length = r.length_154 = r.length_1165 = r.length_064 = 0.0;
  r.slug_frequency = r.frequency_thousandth = r.frequency_hundredth = r.frequency_tenth = 0.0;
  r.slug_period = 0.0;
  r.no_slug = PIPE_FALSE;
  r.slug_volume = PIPE_UNSET_REAL;

  const fa::SlugMethod method = fa::slug_method(zwk::ftext::view(m.slug_size_corr));
  const bool applies = method != fa::SlugMethod::kOff && std::min(vsg, vsl) > 0.0 &&
                       slug_regime_flag(z.corr.regime) && D > 0.0;
  if (applies) {
    if (method == fa::SlugMethod::kUnknown) {
      // The keys are checked before the march; an unknown one here is an
      // error of the calculation, not a stop of the process.
      constexpr std::string_view text = " unrecognised slug_size_corr in SLUG_MOD.";
      zwk::ftext::assign(z.message, text);
      status = 5061;
      return;
    }
    double& xt = st.transition_distance;
    if (xt <= 0.0 || pipe_switch(PipeSwitch::kSlugTransitionEverySegment))
      xt = 22.27 * vsg * 12.0 * D;
    const double sdist = x - st.start_distance;
    if (sdist <= 0.0) {
      r.no_slug = PIPE_TRUE;
    } else {
      const double d_in = std::max(12.0 * D, kMinDiameterIn);
      const double ls = fa::reference_slug_length(method, d_in, vsg + vsl);
      const double growth = method == fa::SlugMethod::kScottShohamBrill
                                ? fa::ssb_growth(vsg, sdist, growth_transition(xt))
                                : 1.0;
      const double area = kPi15 * D * D / 4.0;  // the march's own pi, as its flow areas
      if (growth > 0.0) {
        const double v = ls * area * growth;  // ft3
        const double period = v / (vsl * area);
        const double length = v / area;
        r.slug_period = period;
        r.mean_slug_length = length;
        r.slug_frequency = 60.0 / period;
        r.length_154 = length * std::exp(1.54);
        r.frequency_thousandth = 0.06 / period;
        r.length_1165 = length * std::exp(1.165);
        r.frequency_hundredth = 0.6 / period;
        r.length_064 = length * std::exp(0.64);
        r.frequency_tenth = 6.0 / period;
        r.slug_volume = v / kFt3PerBbl;
      } else {
        r.no_slug = PIPE_TRUE;
      }
      if (pipe_switch(PipeSwitch::kSlugDebugLine)) {
        const int32_t unit = context_unit(z, kUnitNmain);
        if (unit > 0) {
          zwk::fmt::FreeLine l;
          l << "     isg=" << z.seg.segment_no << "   inode=" << z.seg.section_no
            << "  segmtl=" << z.seg.segmtl << "  starts=" << st.start_distance
            << "  pidftp=" << z.conduit.d_flow / 12.0 << "  pidftw=" << D << "      xt=" << xt
            << "  length_from_inlet=" << x << "   sdist=" << sdist << "     vsg=" << vsg
            << "     vsl=" << vsl << " ref_len=" << ls << " ref_vol=" << ls * area
            << " act_vol=" << ls * area * growth << "     gvd=" << fa::ssb_gas_factor(vsg)
            << "      gd=" << growth
            << "  period=" << r.slug_period << "    lenm=" << r.mean_slug_length;
          zwk::uio::write_record(unit, l.str());
        }
      }
    }
  } else {
    st.start_distance = x;
    st.transition_distance = PIPE_UNSET_REAL;
  }

  BP_SLUGI(z, s, status);

  const double kept[6] = {st.averaged_length,  st.average_liquid_density,
                          st.average_gas_fraction, st.averaging_start,
                          st.start_distance,   st.transition_distance};
  for (int k = 0; k < 6; ++k) r.growth_state[k] = kept[k];
}

}  // namespace pipe_eng
