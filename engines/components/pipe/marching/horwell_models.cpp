// The horizontal-well inflow models: Joshi's steady-state equation for oil
// (with the eccentricity of the well in the layer) and for gas in squared
// pressures, Babu and Odeh's pseudo-steady box with its partial-penetration
// skin for oil, and a radial pseudo-steady gas equation with rate-dependent
// skin. The oil models split the liquid into oil and water through the
// completion's relative-permeability table.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engines/components/pipe/marching/horwell.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/text_compare.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using namespace march_detail;

constexpr double kNotGiven = kNoneBound;  // fields at or above hold "unset" (1e31)
constexpr double kDarcyOil = 0.007078;  // stb/d per (md ft psi / cP)
constexpr double kDarcyGas = 7.027e-7;  // MMscf/d per (md ft psia^2 / (cP R))
constexpr double kRankine = 460.0;

// NaN and both infinities fail the finiteness test, so they count as unset just like the 1e31
// marker of either sign.
bool given(double x) noexcept { return std::isfinite(x) && x < kNotGiven && x > -kNotGiven; }
double or_default(double x, double d) noexcept { return given(x) ? x : d; }

struct Perms {
  double kx, ky, kz;
};

// kx with ky and kz defaulted to it; false when kx is not given.
bool perms_of(const WELL_COMPLETION& c, Perms& k) noexcept {
  if (!given(c.kx)) return false;
  k.kx = c.kx;
  k.ky = or_default(c.ky, c.kx);
  k.kz = or_default(c.kz, c.kx);
  return true;
}

bool positive(double x) noexcept { return std::isfinite(x) && x > 0.0; }

// The common preparation of the four models: the skin kept in the
// completion, permeabilities, an unset skin counted as 0.
bool prepare(PIPE_MAIN_CONTEXT& z, WELL_COMPLETION& c, double& S, bool store_always, Perms& k,
             int32_t& status) {
  // This runs before an unset S becomes 0 below. With store_always the completion gets S, or 0
  // when S is unset. Otherwise an unset S leaves the stored skin as it was, and a skin model of
  // UNUSED is not touched at all. Moving the zeroing up would overwrite a stored skin with 0.
  if (store_always || !zwk::CCF(zwk::ftext::view(c.skin_model), "UNUSED"))
    c.given_skin = given(S) ? S : (store_always ? 0.0 : c.given_skin);
  if (!perms_of(c, k)) {
    horwell::fail(z, msg::kNoHorizontalPermeability,
                  "Horizontal well: no horizontal permeability given", status);
    return false;
  }
  // The models take square roots and logarithms of these values and divide by kz, so a zero or
  // negative permeability must stop here. An explicit ky or kz of 0 is not replaced by kx, because
  // only unset values are.
  if (!positive(k.kx) || !positive(k.ky) || !positive(k.kz)) {
    horwell::fail(z, msg::kBadInflowInput, "Horizontal well: permeabilities must be above 0",
                  status);
    return false;
  }
  if (!given(S)) S = 0.0;
  return true;
}

// The segment's completion, prepared as above for a model, with status
// cleared first; null where there is none or preparing it failed.
WELL_COMPLETION* prepared_completion(PIPE_MAIN_CONTEXT& z, double& S, bool store_always, Perms& k,
                                     int32_t& status) {
  // A segment without a completion returns null with status still 0, so the models then leave
  // quietly without storing a PI. Only a failed preparation sets an error.
  status = 0;
  WELL_COMPLETION* c = horwell::completion_of(z);
  if (!c || !prepare(z, *c, S, store_always, k, status)) return nullptr;
  return c;
}

// False, with the failure reported, where the wellbore is wider than the
// layer it lies in.
bool wellbore_fits(PIPE_MAIN_CONTEXT& z, double r_w, double h, int32_t& status) {
  // The negated test lets a NaN radius through. Both callers catch that later, when they require
  // r_w to be positive.
  if (!(r_w > h)) return true;
  EMAN_DATA_D2(&r_w, &h);
  horwell::fail(z, msg::kWellboreRadiusTooLarge,
                "Horizontal well: wellbore radius above the thickness", status);
  return false;
}

// The trampoline through which the completion library calls a model's
// oil and water productivity for trial relative permeabilities.
using PhasePi = std::function<void(double kro, double krw, double& pi_o, double& pi_w)>;
// The library takes a plain function pointer and an untyped closure, so the PhasePi travels as the
// void pointer and is cast back here. It must outlive the CL_PERMTAB_A call, which holds because
// it is a local of liquid_pi.
void permtab_callback(const double* kro, const double* krw, double* pi_o, const double*,
                      double* pi_w, void* closure) {
  (*static_cast<const PhasePi*>(closure))(*kro, *krw, *pi_o, *pi_w);
}

// The liquid PI of an oil model: one PI with the liquid's mu B, or the oil
// and water PIs from the relative permeabilities combined per liquid rate.
// pi_of(k_scale, mu_b) is the model's PI with its permeabilities scaled.
bool liquid_pi(PIPE_MAIN_CONTEXT& z, WELL_COMPLETION& c, const FLUID_STREAM& s,
               const std::function<double(double, double)>& pi_of, double& pi, int32_t& status) {
  // With the low bit clear no relative permeability is used: the full permeability (scale 1) is
  // paired with the mu B of the whole liquid.
  if (!(c.watercut_table & 1)) {
    pi = pi_of(1.0, s.liquid_mu_b);
    return true;
  }
  PIPE_HORWELL_RESULTS* hw = z.ref.psr ? &z.ref.psr->horwell : nullptr;
  // These stored values count only when the completion gives a water saturation, since the search
  // below overwrites them otherwise. Without a results record they stay kUnset, and the check
  // after the search reports the failure.
  double kro = hw ? hw->oil_relative_permeability : kUnset;
  double krw = hw ? hw->water_relative_permeability : kUnset;
  auto phase_pis = [&](double o, double w, double& pi_o, double& pi_w) {
    // A phase flows only if its rate exceeds a tenth of the other's. With 1000 of oil and 50 of
    // water, 50 is not above 100, so pi_w is 0 and the oil PI alone stands for the liquid.
    pi_o = (o > 0.0 && s.oil_rate_std > 0.1 * s.water_rate_std) ? pi_of(o, s.oil_mu_b) : 0.0;
    pi_w = (w > 0.0 && s.water_rate_std > 0.1 * s.oil_rate_std) ? pi_of(w, s.water_mu_b) : 0.0;
  };
  if (!given(c.water_saturation) || c.water_saturation <= -kNotGiven) {
    // The search matches the layer's own water share, so its trials are not
    // held back by the rates: with the rate rule, a stream with less than a
    // tenth of one phase gives no inflow at the table end where the other
    // phase's permeability is 0, and no saturation is found.
    const PhasePi closure = [&](double o, double w, double& pi_o, double& pi_w) {
      pi_o = o > 0.0 ? pi_of(o, s.oil_mu_b) : 0.0;
      pi_w = w > 0.0 ? pi_of(w, s.water_mu_b) : 0.0;
    };
    double sw = kUnset;
    int32_t st = 0;
    const double wf = s.water_fraction_liquid;
    // The library varies the saturation and calls back for the two PIs until their water share
    // matches wf, then returns kro, krw and the saturation found. A non-zero st means no match.
    CL_PERMTAB_A(&c.saturation_table, &wf, permtab_callback,
                 const_cast<PhasePi*>(&closure), &kro, &krw, &sw, &st);
    if (st != 0) {
      horwell::fail(z, msg::kBadInflowInput,
                    "Horizontal well: the saturation table gives no relative permeabilities "
                    "for the stream's water fraction",
                    status);
      return false;
    }
    if (hw) {
      hw->oil_relative_permeability = kro;
      hw->water_relative_permeability = krw;
      hw->water_saturation = sw;
    }
  }
  // Written as negated comparisons so that a NaN fails as well as an unset value.
  if (!(kro > kUnset) || !(krw > kUnset)) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: no relative permeabilities for the layer's saturation", status);
    return false;
  }
  double pi_o = 0.0, pi_w = 0.0;
  phase_pis(kro, krw, pi_o, pi_w);
  const double fw = s.water_fraction_liquid, fo = s.oil_fraction_liquid;
  // A lone phase's PI is divided by its fraction to refer it to the total liquid rate: pi_o of
  // 0.95 at an oil fraction of 0.95 gives 1.0. If both PIs are 0 the result is 0, and this still
  // counts as success.
  if (pi_o <= 0.0)
    pi = fw > 0.0 ? pi_w / fw : 0.0;
  else if (pi_w <= 0.0)
    pi = fo > 0.0 ? pi_o / fo : 0.0;
  else
    pi = pi_o + pi_w;
  return true;
}

}  // namespace

namespace horwell {

// Sums the horizontal-plane term, from a drainage ellipse with the well between its foci, and the
// vertical-plane term around the wellbore. L, h, r_eh, r_w and beta must be above 0; the callers
// check this.
double joshi_term(double L, double h, double r_eh, double r_w, double beta,
                  double delta) noexcept {
  const double half = 0.5 * L;
  // a is half the long axis of the ellipse and is never less than half of L in exact arithmetic;
  // the max below only absorbs rounding. For L = 2000 and r_eh = 1490, a is about 1666 and first
  // is ln(2.9985), about 1.10.
  const double a = half * std::sqrt(0.5 + std::sqrt(0.25 + std::pow(2.0 * r_eh / L, 4)));
  const double first = std::log((a + std::sqrt(std::max(a * a - half * half, 0.0))) / half);
  const double bh = beta * h;
  // The two forms agree at delta = 0. With beta = 1, h = 100 and r_w = 0.25 the centred logarithm
  // is ln(200) = 5.30; an eccentricity of 20 makes it ln(2900 / 12.5) = ln(232) = 5.45, so an
  // off-centre well has more resistance.
  const double te = (delta != 0.0)
                        ? (bh / L) * std::log((0.25 * bh * bh + beta * beta * delta * delta) /
                                              (0.5 * bh * r_w))
                        : (bh / L) * std::log(bh / (2.0 * r_w));
  return first + te;
}

// Gives the extra resistance of a well shorter than its box: p_xyz plus terms chosen by the box's
// shape. A well as long as the box has none, and the early return also keeps b / L - 1 from going
// negative.
double babu_odeh_partial_skin(const Box& box, double L, double r_w, double kx, double ky,
                              double kz, bool clip_arguments) noexcept {
  const double a = box.a, b = box.b, h = box.h;
  if (L >= b) return 0.0;
  // The height in the layer as an angle in radians: mid-layer gives 90 degrees, a sine of 1 and a
  // logarithm of 0. z0 must lie strictly between 0 and h or the sine's logarithm fails; HPSSOIL
  // checks that first.
  const double theta = 180.0 * box.z0 / h * 0.0174533;
  const double p_xyz = (b / L - 1.0) *
                       (std::log(h / r_w) + 0.25 * std::log(kx / kz) - std::log(std::sin(theta)) -
                        1.84);
  const double ym = box.y_mid;
  // Compares the box's sides after scaling each by its permeability. A square box with kx = ky
  // takes this branch, as a is at least 0.75 b; a box much narrower in x takes the py and pxy sum
  // below.
  if (a / std::sqrt(kx) >= 0.75 * b / std::sqrt(ky)) {
    double xp = (4.0 * ym + L) / (2.0 * b);
    double xm = (4.0 * ym - L) / (2.0 * b);
    // For b = 10000, L = 2000 and y_mid = 9000, xp is 1.9 and xm is 1.7. Both are cut to 1.5, so
    // their difference vanishes and only the L / (2b) term is left.
    if (clip_arguments) {
      xp = std::min(xp, 1.5);
      xm = std::min(xm, 1.5);
    }
    const double pxy = (2.0 * b * b / (L * h)) * std::sqrt(kz / kx) *
                       (HPSSFUN(L / (2.0 * b)) + 0.5 * (HPSSFUN(xp) - HPSSFUN(xm)));
    return p_xyz + pxy;
  }
  const double py = (6.28 * b * b * std::sqrt(kx * kz) / (ky * a * h)) *
                    (1.0 / 3.0 - ym / b + ym * ym / (b * b) + (L / (24.0 * b)) * (L / b - 3.0));
  const double x0 = box.x0;
  // The position factor is 1/12 for x0 at mid-box and rises to 1/3 at either wall, so an
  // off-centre well gets a larger skin.
  const double pxy = (b / L - 1.0) * (6.28 * a / h) * std::sqrt(kz / kx) *
                     (1.0 / 3.0 - x0 / a + x0 * x0 / (a * a));
  return p_xyz + py + pxy;
}

// Logarithm of the shape factor, used by HPSSOIL in its denominator. For a = 1000, h = 100, kx =
// kz and a centred well, r is 10 and the result is 5.233 - 0 - 1.151 - 1.088 = 2.99.
double babu_odeh_shape(const Box& box, double kx, double kz) noexcept {
  const double a = box.a, h = box.h, x0 = box.x0;
  const double theta = 180.0 * box.z0 / h * 0.0174533;
  const double r = (a / h) * std::sqrt(kz / kx);
  return 6.28 * r * (1.0 / 3.0 - x0 / a + (x0 / a) * (x0 / a)) - std::log(std::sin(theta)) -
         0.5 * std::log(r) - 1.088;
}

}  // namespace horwell

double HPSSFUN(double x) noexcept {
  PIPE_TRACE("hpssfun");
  // x ln x tends to 0 at both ends of 0 < x < 2.
  if (x <= 0.0 || x >= 2.0 || !std::isfinite(x)) return 0.0;
  // Values above 1 are mirrored about 1 and change sign. For a centred well with L / b = 0.2, xp =
  // 1.1 and xm = 0.9 give opposite values, and half their difference is f(0.9), about -0.064.
  const double y = x <= 1.0 ? x : 2.0 - x;
  const double f = y * (std::log(y) + 0.145 - 0.137 * y * y);
  return x <= 1.0 ? -f : f;
}

// Builds one denominator from the Joshi term and the skin, then lets liquid_pi apply it to the
// liquid or to each phase. The PI stored is per foot of completed length.
void HSSOIL(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double L, double r_w, double S,
            int32_t& status) {
  PIPE_TRACE("hssoil");
  Perms k{};
  WELL_COMPLETION* c = prepared_completion(z, S, false, k, status);
  if (!c) return;
  const double h = c->thickness, r_eh = c->drainage_radius;
  if (!positive(h) || !positive(L) || !positive(r_w) || !positive(r_eh)) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: thickness, completed length, wellbore and drainage radius "
                  "must be above 0",
                  status);
    return;
  }
  const double delta = given(c->eccentricity) ? c->eccentricity : 0.0;
  // A well exactly at the layer's edge still passes; the sign of the eccentricity does not matter.
  if (std::fabs(delta) > 0.5 * h) {
    // The well would lie outside the layer: no productivity from it.
    const double half = 0.5 * h;
    EMAN_DATA_D2(&delta, &half);
    horwell::fail(z, msg::kEccentricityLimited,
                  "Horizontal well: eccentricity " + zwk::fmt::F(delta, 10, 2) +
                      " ft is beyond half the layer thickness " + zwk::fmt::F(half, 10, 2) + " ft",
                  status);
    return;
  }
  const double kh = std::sqrt(k.kx * k.ky);
  const double beta = std::sqrt(kh / k.kz);
  const double X = horwell::joshi_term(L, h, r_eh, r_w, beta, delta);
  // With the low bit set, the skin is weighted by beta h / L. For beta = 3.16, h = 50 and L = 2000
  // the factor is 0.079, so a skin of 5 adds only about 0.4.
  const double fs = (c->skin_scaling & 1) ? beta * h / L : 1.0;
  double den = X + fs * S;
  // A strongly negative skin could bring the sum to 0 or below, which would give an infinite or
  // negative PI. The floor prevents that; with the switch set, the test below reports the failure
  // instead.
  if (!pipe_switch(PipeSwitch::kHorizontalWellNoDenominatorFloor))
    den = std::max(horwell::denominator_floor(), den);
  if (!(den > 0.0)) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: the steady-state oil denominator is "
                  "not above 0",
                  status);
    return;
  }
  auto pi_of = [&](double kr, double mu_b) {
    // The relative permeability scales only the numerator: den depends on permeability ratios,
    // which a common factor leaves unchanged. A phase without a positive mu B gets a PI of 0.
    return mu_b > 0.0 ? kDarcyOil * h * kh * kr / (mu_b * den) / L : 0.0;
  };
  double pi = 0.0;
  if (!liquid_pi(z, *c, s, pi_of, pi, status)) return;
  horwell::store_pi(z, pi, "LIQ");
}

void HSSGAS(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double L, double r_w, double S,
            int32_t& status) {
  PIPE_TRACE("hssgas");
  Perms k{};
  WELL_COMPLETION* c = prepared_completion(z, S, false, k, status);
  if (!c) return;
  const double h = c->thickness, r_eh = c->drainage_radius;
  const double t_abs = s.ptmbt + kRankine;
  if (!positive(h) || !positive(L) || !positive(r_w) || !positive(r_eh) ||
      !positive(s.gas_viscosity) || !positive(s.gas_z_factor) || !positive(t_abs)) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: gas model needs positive thickness, lengths, radii, gas "
                  "viscosity, Z factor and absolute temperature",
                  status);
    return;
  }
  const double kh = std::sqrt(k.kx * k.ky);
  const double beta = std::sqrt(kh / k.kz);
  // The gas model passes no eccentricity, so the well counts as centred. It also adds S unscaled
  // and without a floor, so a skin below -X ends in the error that follows.
  const double X = horwell::joshi_term(L, h, r_eh, r_w, beta, 0.0);
  const double den = X + S;
  if (!(den > 0.0)) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: the steady-state gas denominator is not above 0", status);
    return;
  }
  // Per foot of well and per psia squared, since the gas inflow is driven by a difference of
  // squared pressures.
  const double pi = kDarcyGas * h * kh / (s.gas_viscosity * s.gas_z_factor * t_abs * den) / L;
  horwell::store_pi(z, pi, "GAS");
}

// Solves q = C / ((base + D q) t) for the gas rate by repeated substitution, because the skin
// itself depends on the rate, and divides the result by the pressure term and length to get a PI.
void HPSSGAS(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double r_w, double S, double D,
             double p, double p_layer, int32_t& status) {
  PIPE_TRACE("hpssgas");
  Perms k{};
  // Passing true stores the skin in the completion whatever its skin model, with 0 for an unset
  // one.
  WELL_COMPLETION* c = prepared_completion(z, S, true, k, status);
  if (!c) return;
  const double h = c->thickness, r_eh = c->drainage_radius;
  if (!wellbore_fits(z, r_w, h, status)) return;
  if (!(s.gas_rate_std > 0.0)) {
    horwell::fail(z, msg::kNoGasRate, "Horizontal well: the gas model needs a gas rate", status);
    return;
  }
  if (!(D > kUnset)) {
    horwell::fail(z, msg::kNonDarcyUnset, "Horizontal well: no non-Darcy coefficient", status);
    return;
  }
  const double Ls = z.seg.segmtl;
  // The equation takes an absolute temperature.
  const double t_abs = s.spec_temperature + kRankine;
  const double t = t_abs * s.gas_z_factor * s.gas_viscosity;
  if (!positive(r_w) || !positive(r_eh) || !positive(Ls) || !positive(t)) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: gas model needs positive radii, segment length, absolute "
                  "temperature, Z factor and gas viscosity",
                  status);
    return;
  }
  // Geometric mean of the horizontal and vertical permeabilities: 100 and 1 give 10.
  const double kk = std::sqrt(std::sqrt(k.kx * k.ky) * k.kz);
  // Sorting the pressures keeps delta from going negative whichever side is higher. Equal
  // pressures give delta and q of 0, which the q > 0 test after the loop turns into a failure
  // before the division by delta.
  const double hi = std::max(p, p_layer), lo = std::min(p, p_layer);
  const double delta = hi * hi - lo * lo;
  const double C = kDarcyGas * kk * Ls * delta;
  const double base = std::log(r_eh / r_w) - 0.75 + S;
  auto rate = [&](double w) { return C / ((base + D * w) * t); };
  double q = rate(0.0);
  bool settled = std::fabs(q - 1.0) / std::max(q, 1.0) < 0.005 || q == 1.0;
  double w = 1.0, last_change = -1.0;
  for (int i = 1; !settled && i <= 50; ++i) {
    // Plain substitution can swing around the answer: with C / t = 100, base = 5 and D = 1 the
    // rates run 20, 4, 11.1, 6.2 towards 7.8. From pass 8 the trial rate is averaged with the
    // previous one to damp such swings.
    w = i <= 7 ? q : 0.5 * (w + q);
    q = rate(w);
    const double change = std::fabs(q - w);
    // Stops on a relative change under 0.5 %, or when a change repeats exactly. The starting
    // last_change of -1 cannot match an absolute value, and 1e-20 avoids dividing by 0.
    settled = change / std::max({q, w, 1e-20}) < 0.005 || change == last_change;
    last_change = change;
  }
  if (!settled || !(q > 0.0) || !std::isfinite(q)) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: the rate-dependent skin did not settle in 50 passes", status);
    return;
  }
  horwell::store_pi(z, q / delta / Ls, "GAS");
}

void HPSSOIL(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double L, double r_w, double S,
             int32_t& status) {
  PIPE_TRACE("hpssoil");
  status = 0;
  WELL_COMPLETION* c = horwell::completion_of(z);
  if (!c) return;
  // The length is chosen by rising priority: the argument, then the distance between the given
  // well ends unless the switch is set, then the completed length. This must come before the box
  // checks and the default ends, which all use L.
  if (given(c->box_y1) && given(c->box_y2) &&
      !pipe_switch(PipeSwitch::kHorizontalWellBoxLengthKept))
    L = std::fabs(c->box_y2 - c->box_y1);
  if (c->completed_length > kUnset && given(c->completed_length)) L = c->completed_length;
  if (!(s.liquid_rate > 0.0)) {
    horwell::fail(z, msg::kNoLiquidRate, "Horizontal well: the oil model needs a liquid rate",
                  status);
    return;
  }
  Perms k{};
  if (!prepare(z, *c, S, false, k, status)) return;
  horwell::Box box;
  box.a = or_default(c->box_a, 10000.0);
  box.b = or_default(c->box_b, 10000.0);
  box.h = or_default(c->box_h, 300.0);
  if (L > box.b) {
    EMAN_DATA_D2(&L, &box.b);
    horwell::fail(z, msg::kLengthBeyondDrainage, "Horizontal well: well longer than its box",
                  status);
    return;
  }
  if (!wellbore_fits(z, r_w, box.h, status)) return;
  box.x0 = or_default(c->box_x0, 0.5 * box.a);
  box.z0 = or_default(c->box_z0, 0.5 * box.h);
  // Without given ends the well is centred: b = 10000 and L = 2000 give y1 = 4000, y2 = 6000 and a
  // midpoint of 5000.
  double y1 = or_default(c->box_y1, 0.5 * (box.b - L));
  double y2 = or_default(c->box_y2, y1 + L);
  box.y_mid = or_default(c->box_ymid, 0.5 * (y1 + y2));
  // A well reaching past the box is slid back: y1 = 9000 and y2 = 11000 become 8000 and 10000. The
  // midpoint is then recomputed, replacing even a given one.
  if (y2 > box.b) {
    y1 = std::max(0.0, y1 - (y2 - box.b));
    y2 = box.b;
    box.y_mid = 0.5 * (y1 + y2);
  }
  // Both edges are excluded, since the sine of the height angle is 0 there and its logarithm has
  // no finite value.
  if (box.h <= box.z0 || box.z0 <= 0.0) {
    EMAN_DATA_D2(&box.z0, &box.h);
    horwell::fail(z, msg::kWellOutsideLayer, "Horizontal well: well elevation outside the layer",
                  status);
    return;
  }
  if (!positive(L) || !positive(r_w) || !positive(box.a) || !positive(box.b) ||
      box.x0 <= 0.0 || box.x0 >= box.a) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: the box, the well's position, length and radius must lie "
                  "inside it and be above 0",
                  status);
    return;
  }
  // Adds the shape factor, the -0.75 of pseudo-steady flow, ln(sqrt(a h) / r_w), the
  // partial-penetration skin and S. The same floor and switch as in HSSOIL apply.
  auto den_of = [&](double kx, double ky, double kz) {
    const double sr = horwell::babu_odeh_partial_skin(
        box, L, r_w, kx, ky, kz, !pipe_switch(PipeSwitch::kHorizontalWellNoSkinLimit));
    const double d = horwell::babu_odeh_shape(box, kx, kz) - 0.75 +
                     std::log(std::sqrt(box.a * box.h)) - std::log(r_w) + sr + S;
    return pipe_switch(PipeSwitch::kHorizontalWellNoDenominatorFloor)
               ? d
               : std::max(horwell::denominator_floor(), d);
  };
  // Scaling all three permeabilities by one factor leaves the skin and the
  // shape factor as they are.
  const double den = den_of(k.kx, k.ky, k.kz);
  if (!(den > 0.0) || !std::isfinite(den)) {
    horwell::fail(z, msg::kBadInflowInput,
                  "Horizontal well: the pseudo-steady oil denominator is not above 0", status);
    return;
  }
  auto pi_of = [&](double kr, double mu_b) {
    // The inflow crosses the x-z plane along the whole box, hence b and sqrt(kx kz); the shorter
    // well is accounted for in den. Dividing by L makes the PI per foot of well.
    return mu_b > 0.0 ? kDarcyOil * box.b * std::sqrt(k.kx * k.kz) * kr / (mu_b * den) / L
                      : 0.0;
  };
  double pi = 0.0;
  if (!liquid_pi(z, *c, s, pi_of, pi, status)) return;
  horwell::store_pi(z, pi, "LIQ");
}

}  // namespace pipe_eng
