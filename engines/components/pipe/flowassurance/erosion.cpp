// Erosion, sand and corrosion of a segment: the sand rate from the sector's
// sand description, the erosional velocity by the API rule or one of the
// two Salama forms, the sand erosion rate of the second Salama form, and the
// de Waard CO2 corrosion rate with the CO2 fraction of the black-oil or the
// compositional fluid.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engines/components/pipe/flowassurance/flow_assurance.h"
#include "engines/components/pipe/model/array_view.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/text_compare.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/morrikan15/morrikan15.h"
#include "platform/velktar/velktar.h"

namespace pipe_eng {

// Turns sand, fluid and pipe data of one segment into its sand rate, erosional velocity, erosion
// rate and corrosion rate. EROSION drives the calculation: it picks the formula by the method's
// text key, hands plain numbers to the functions of namespace fa, and converts their results to
// field units in the segment's record. Markers for "not computed" pass between these layers and
// are tested before any conversion. The record is then copied into the sector's results by
// flow_assurance_to_results_array, which must therefore run after EROSION. One CO2 fraction is
// kept between calls until flow_assurance_state_reset clears it.
void bp_slug_state_reset();

namespace {

constexpr double kLbPerKg = 2.204634;
constexpr double kFtPerM = 3.2808399;
constexpr double kFt3PerM3 = 35.3146667;
constexpr double kBblPerM3 = 6.29;
constexpr double kNotComputed = 1.0e20;  // erosional velocity not computed
constexpr double kMpyPerInPerYear = 1000.0;
constexpr int32_t kStatusBadKey = 5060;
constexpr int kComponents = 50;
constexpr int kNameLength = 40;

// The compositional CO2 look-up: the last fluid and its fraction.
struct Co2Cache {
  // A fluid id of 0 matches the empty cache, so it yields fraction 0 without a look-up.
  int32_t fluid = 0;
  double fraction = 0.0;
};
Co2Cache& co2_cache() {
  static Co2Cache c;
  return c;
}

std::string_view view8(const char (&t)[8]) { return zwk::ftext::view(t); }

void note(PIPE_MAIN_CONTEXT& z, std::string_view text) {
  const int32_t unit = context_unit(z, kUnitNmain);
  if (unit > 0) zwk::uio::write_record(unit, text);
}

}  // namespace

// NONE and OFF are accepted although EROSION has no branch for them: the sand rate is still stored
// and the velocity keeps its 1e20 marker.
bool erosion_method_known(std::string_view key) {
  return zwk::CCF(key, "API") || zwk::CCF(key, "SALAMA1") || zwk::CCF(key, "SALAMA2") ||
         zwk::CCF(key, "") || zwk::CCF(key, "NONE") || zwk::CCF(key, "OFF");
}

namespace fa {

SandUnits sand_units(std::string_view key) noexcept {
  if (zwk::CCF(key, "LIQ")) return SandUnits::kLiquid;
  if (zwk::CCF(key, "MASS")) return SandUnits::kMass;
  if (zwk::CCF(key, "GAS")) return SandUnits::kGas;
  if (zwk::CCF(key, "ABSOLUTE")) return SandUnits::kAbsolute;
  return SandUnits::kUnknown;
}

// Returns kg/day whatever the basis. For the liquid basis, 6290 bbl/day at 10 ppm and specific
// gravity 2.65 is 0.01 m3/day of sand, or 26.5 kg/day.
double sand_rate_kg_day(double S, SandUnits units, double sg, double qm, double ql,
                        double qg) noexcept {
  // The negated test also turns a NaN input into a zero rate.
  if (!(S > 0.0)) return 0.0;
  switch (units) {
    case SandUnits::kLiquid:  // ppm of the liquid volume
      return ql > 0.0 ? ql * (S / 1e6) / kBblPerM3 * sg * 1000.0 : 0.0;
    case SandUnits::kMass:  // ppm of the mass
      // The factor 86400 takes a mass rate per second to one per day: 100 lb/s at 10 ppm is 86.4
      // lb/day, about 39.2 kg/day.
      return S / 1e6 * qm * 86400.0 / kLbPerKg;
    case SandUnits::kGas:  // ft3 per million ft3 of gas
      // The two factors of a million cancel, because qg is already in million ft3 per day.
      return qg > 0.0 ? qg * (S / 1e6) * 1e6 / kFt3PerM3 * sg * 1000.0 : 0.0;
    case SandUnits::kAbsolute:  // lb/day
      return S / kLbPerKg;
    default:
      return 0.0;
  }
}

// A constant of 100 at 25 lb/ft3 gives 20 ft/s; a density that is not above 0 gives the marker
// instead of a division by zero.
double api_erosional_velocity(double C, double rho) noexcept {
  return rho > 0.0 ? C / std::sqrt(rho) : kNotComputed;
}

double salama1_velocity(double K_mpy, double rho, double D_in, double W_lb_day) noexcept {
  // The sand-free form depends on density alone, besides K, and avoids dividing by a zero sand
  // rate below.
  if (W_lb_day <= 0.0) return rho > 0.0 ? std::pow(K_mpy * 3.57e15 / (rho * rho * rho), 0.14286)
                                        : kNotComputed;
  // With K = 4 mpy, D = 4 in and 51.678 lb/day of sand, this is the root of 64, or 8 ft/s.
  return std::sqrt(51.678 * K_mpy * D_in * D_in / W_lb_day);
}

// Works in metric units inside and returns m/s and mm/yr, which the caller converts. The two sand
// formulas are inverses of each other: at the returned velocity the erosion rate equals F times
// the allowable rate Kp.
Salama2 salama2(double K_mpy, double G, double F, double rho_lb_ft3, double D_in,
                double dp_thou, double W_kg_day, double vm_ft_s) noexcept {
  const double rho = rho_lb_ft3 / 0.0624286;  // kg/m3
  if (!(rho > 0.0)) return {kNotComputed, PIPE_UNSET_REAL};
  // Without sand both formulas below would break down, so the limit rests on density alone: 400
  // kg/m3 gives 20 m/s, with no erosion.
  if (W_kg_day <= 0.0) return {400.0 / std::sqrt(rho), 0.0};
  const double Dm = 25.4 * D_in;      // mm
  const double dm = 25.4 * dp_thou;   // micrometres
  const double v = vm_ft_s / kFtPerM;  // m/s
  const double Kp = 25.4 * K_mpy / 1000.0;  // mm/yr
  return {std::sqrt(Kp * G * Dm * Dm * rho / (W_kg_day * dm)),
          F * W_kg_day * v * v * dm / (G * Dm * Dm * rho)};
}

// Combines a flow-dependent rate vm and a temperature and pH dependent rate vr, then scales the
// result by M and the high-temperature factor fs. Temperature is in degrees F, p_co2 in atm and u
// in m/s.
double de_waard_mm_yr(double t_f, double p_co2, double u, double d, double ph,
                      double M) noexcept {
  if (!(p_co2 > 0.0) || !(u > 0.0) || !(d > 0.0) || !std::isfinite(t_f)) return PIPE_UNSET_REAL;
  const double tk = (t_f + 459.67) / 1.8;
  const double tc = (t_f - 32.0) / 1.8;
  const double lp = std::log10(p_co2);
  const double den = 6.7 + 0.44 * lp;
  // The scaling temperature is not defined for a CO2 pressure near the
  // zero of its denominator (about 6e-16 atm) or below.
  if (!(den > 1e-3) || !(tk > 0.0)) return PIPE_UNSET_REAL;
  // At 1 atm of CO2 the scaling temperature is 2400 / 6.7, about 358 K; it falls as the pressure
  // rises.
  const double ts = 2400.0 / den;
  const double phs = 3.82 + 0.00384 * tc - 0.5 * lp;
  // A negative ph asks for the computed value phs, which makes the pH correction in x vanish.
  const double pH = ph >= 0.0 ? ph : phs;
  const double vm = 2.45 * std::pow(u, 0.8) * p_co2 / std::pow(d, 0.2);
  // The clamp keeps the power of ten finite and above zero, so 1 / vr below stays finite.
  const double x = std::clamp(4.93 - 1119.0 / tk + 0.58 * lp - 0.34 * (pH - phs), -20.0, 20.0);
  const double vr = std::pow(10.0, x);
  // The factor is 1 up to ts and falls continuously above it: with ts = 358.2 K, a temperature of
  // 380 K gives about 0.41.
  const double fs = tk > ts ? std::pow(10.0, std::clamp(2400.0 * (1.0 / tk - 1.0 / ts), -20.0,
                                                        20.0))
                            : 1.0;
  // The reciprocal sum keeps the combined rate below the smaller of the two: vm = 6 and vr = 3
  // give 2 before scaling.
  return M * fs / (1.0 / vm + 1.0 / vr);
}

}  // namespace fa

// The CO2 cache is keyed by fluid id alone, so a new composition under the same id needs this
// reset to be noticed.
void flow_assurance_state_reset() {
  co2_cache() = Co2Cache{};
  bp_slug_state_reset();
}

// Fills message only when it returns false.
bool flow_assurance_keys_valid(const PIPE_METHODS_DATA& m, std::string& message) {
  const std::string_view slug = view8(m.slug_size_corr);
  if (fa::slug_method(slug) == fa::SlugMethod::kUnknown) {
    message = "Unknown slug-length method \"" + std::string(zwk::ftext::trimmed(slug)) +
              "\": expected OFF, NORRISO, BRILL, SSB or NORRISR";
    return false;
  }
  const std::string_view method = view8(m.erosion_method);
  const std::string_view units = view8(m.sand_rate_basis);
  // This is the same condition under which EROSION stops with its unknown-units status, so keys
  // that pass here do not reach that exit. API is exempt because that branch never reads the
  // units.
  if (m.sand_rate > 0.0 && !zwk::CCF(method, "API") &&
      fa::sand_units(units) == fa::SandUnits::kUnknown) {
    message = "Unknown sand-rate units \"" + std::string(zwk::ftext::trimmed(units)) +
              "\": expected LIQ, MASS, GAS or ABSOLUTE";
    return false;
  }
  return true;
}

// Holds a single entry: repeated segments of one fluid cost one look-up, while alternating fluids
// look up each time.
void GET_COMPOSITIONAL_CO2_FLOWRATE(int32_t fluid, double& y) {
  PIPE_TRACE("get_compositional_CO2_flowrate");
  Co2Cache& c = co2_cache();
  if (fluid == c.fluid) {
    y = c.fraction;
    return;
  }
  std::array<char, kComponents * kNameLength> names;
  std::array<double, kComponents> fractions{};
  int32_t count = kComponents;
  const int32_t names_selector = 51, reals_selector = 23;
  VKTR_GET_COMP_STRINGS(&fluid, &names_selector, names.data(), &count, kNameLength);
  // The count comes back from the call, so it is bounded before it is used to index the fixed
  // arrays.
  count = std::clamp(count, 0, kComponents);
  int32_t n_reals = kComponents;
  VKTR_GET_COMP_REALS(&fluid, &reals_selector, fractions.data(), &n_reals);
  n_reals = std::clamp(n_reals, 0, kComponents);
  y = 0.0;
  // Stopping at the shorter list keeps each name paired with a fraction that was returned.
  for (int k = 0; k < std::min(count, n_reals); ++k) {
    std::string name(names.data() + k * kNameLength, kNameLength);
    // The cast matters because tolower is undefined for negative char values.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string_view t = zwk::ftext::trimmed(name);
    if (t == "carbon dioxide" || t == "co2") {
      y = fractions[static_cast<std::size_t>(k)];
      break;
    }
  }
  // A fluid without CO2 is cached too, with fraction 0.
  c.fluid = fluid;
  c.fraction = y;
}

// Reads vm and v_liquid from the segment's record, so the flow results must be stored there first.
// Status is nonzero only for unknown sand units or a failed black-oil CO2 query.
void EROSION(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, int32_t& status) {
  PIPE_TRACE("erosion");
  status = 0;
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  const PIPE_METHODS_DATA* m = z.ref.methods;
  if (!psr || !m) return;
  // The switch chooses whether a rate that is not computed reads as 0 or as unset.
  const bool zero_start = pipe_switch(PipeSwitch::kErosionRateStartsAtZero);
  psr->erosional_velocity = kNotComputed;
  psr->erosion_rate = zero_start ? 0.0 : PIPE_UNSET_REAL;
  const double rho = s.noslip_density;
  const double D = z.ref.pipe_data ? z.ref.pipe_data->tubing_inner_diameter : z.conduit.d_flow;
  const std::string_view method = view8(m->erosion_method);
  // The allowable erosion rate is kept in inches per year (0.1 mm/yr by
  // default); both Salama forms take mils per year.
  const double K_mpy = m->sand_grain_diameter * kMpyPerInPerYear;

  if (zwk::CCF(method, "API")) {
    // A zero constant leaves the velocity at its marker.
    if (m->erosional_constant != 0.0)
      psr->erosional_velocity = fa::api_erosional_velocity(m->erosional_constant, rho);
    // API uses no sand, so any sand input is reported as 0 here.
    psr->sand_rate = 0.0;
  } else {
    const fa::SandUnits units = fa::sand_units(view8(m->sand_rate_basis));
    if (m->sand_rate > 0.0 && units == fa::SandUnits::kUnknown) {
      zwk::ftext::assign(z.message, "bug in erosion: unknown sand-rate units");
      status = kStatusBadKey;
      return;
    }
    const double W = fa::sand_rate_kg_day(m->sand_rate, units, m->sand_specific_gravity,
                                          s.mass_rate, s.liquid_rate, s.gas_rate_std);
    // The record holds lb/day, while W stays in kg/day for the second Salama form.
    psr->sand_rate = W * kLbPerKg;
    if (zwk::CCF(method, "SALAMA1")) {
      psr->erosional_velocity = fa::salama1_velocity(K_mpy, rho, D, W * kLbPerKg);
    } else if (zwk::CCF(method, "SALAMA2")) {
      const fa::Salama2 r = fa::salama2(K_mpy, m->erosion_parameter_1, m->erosion_parameter_2,
                                        rho, D, m->erosion_length, W, psr->vm);
      // The marker must not be scaled to ft/s, or it would no longer equal kNotComputed; the test
      // also keeps out an infinite velocity.
      if (r.velocity_m_s < kNotComputed) psr->erosional_velocity = r.velocity_m_s * kFtPerM;
      // Converts mm/yr to mils per year: 0.254 becomes 10.
      if (r.erosion_mm_yr > PIPE_UNSET_REAL) psr->erosion_rate = r.erosion_mm_yr / 25.4 * 1000.0;
    }
  }

  psr->corrosion_rate = zero_start ? 0.0 : PIPE_UNSET_REAL;
  if (!zwk::CCF(view8(m->corrosion_method), "DEWAARD") || !(s.water_cut > 0.0)) return;
  double y = 0.0;
  const std::string_view model = view8(s.fluid_model);
  if (zwk::CCF(model, "BLACKOIL")) {
    int32_t fluid = s.fluid_id;
    int32_t st = 0;
    BO_SAVE(&fluid, &st);
    // The last argument is the length of the name; a failure here becomes the segment's status and
    // leaves the corrosion rate at its start value.
    BO_GET_R8("YCO2", &y, &status, 4);
    if (status != 0) return;
  } else if (zwk::CCF(model, "VELKTAR")) {
    GET_COMPOSITIONAL_CO2_FLOWRATE(s.fluid_id, y);
  }
  // Other fluid models leave y at 0 and end here.
  if (!(y > 0.0)) return;
  // Partial pressure in atm: a fraction of 0.02 at 1470 psia gives 2 atm.
  const double p_co2 = y * s.ptmbp / 14.7;
  // The diameter enters vm as d^0.2, so passing millimetres instead of metres lowers vm by a
  // factor of about 4.
  const double d = pipe_switch(PipeSwitch::kCorrosionDiameterInMillimetres) ? D * 25.4 : D * 0.0254;
  const double u = psr->v_liquid > PIPE_UNSET_REAL ? psr->v_liquid / kFtPerM : PIPE_UNSET_REAL;
  const double rate = fa::de_waard_mm_yr(s.ptmbt, p_co2, u, d, m->water_ph, m->corrosion_parameter);
  if (rate > PIPE_UNSET_REAL)
    psr->corrosion_rate = rate / 25.4 * 1000.0;
  else
    note(z, " CO2 corrosion not computed for this segment: no liquid velocity, CO2 pressure "
            "or pipe diameter to compute it with.");
}

void flow_assurance_to_results_array(PIPE_MAIN_CONTEXT& z) {
  PIPE_SECTOR* sector = z.ref.sector;
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  const int32_t n = z.march.record_count;
  if (!sector || !psr || n < 1 || !array_allocated(sector->results)) return;
  ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
  // Record n counts from 1 while the array has its own lower bound: with a lower bound of 0,
  // record 5 is element 4.
  if (!a.contains(a.lower() + n - 1)) return;
  PIPE_SEGMENT_RESULTS* r = a(a.lower() + n - 1);
  if (!r) return;
  r->erosional_velocity = psr->erosional_velocity;
  r->erosion_rate = psr->erosion_rate;
  r->corrosion_rate = psr->corrosion_rate;
  r->sand_rate = psr->sand_rate;
  r->slug = psr->slug;
  // Eight plug-in values followed by the result code.
  for (int k = 0; k < 9; ++k) r->slug_plugin[k] = psr->slug_plugin[k];
}

}  // namespace pipe_eng

// The caller's rate, in kg/day, is left untouched on a null pointer, a negative length or an
// unknown basis. The units text is taken by length and needs no terminator.
extern "C" void PIPE_EROSION_GET_SAND_RATE(const double* value, const char* units,
                                           const double* sand_sg, const FLUID_STREAM* stream,
                                           double* rate, int64_t units_len) {
  using namespace pipe_eng;
  if (!value || !units || !sand_sg || !stream || !rate || units_len < 0) return;
  const std::string_view key(units, static_cast<std::size_t>(units_len));
  const fa::SandUnits u = fa::sand_units(key);
  if (u == fa::SandUnits::kUnknown) return;
  // With the switch on, a liquid basis without liquid keeps the caller's earlier rate instead of
  // overwriting it with 0.
  if (u == fa::SandUnits::kLiquid && !(stream->liquid_rate > 0.0) &&
      pipe_switch(PipeSwitch::kSandRateKeptWithoutLiquid))
    return;
  *rate = fa::sand_rate_kg_day(*value, u, *sand_sg, stream->mass_rate, stream->liquid_rate,
                               stream->gas_rate_std);
}
