// The overall heat-transfer coefficient of a segment: how the pipe sits in
// its surroundings, the chain of resistances in series from the fluid to
// the surroundings iterated with the temperatures of its layers, and the
// outside models (exposed, transient earth, buried, partly buried).
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/heat/heat_access.h"
#include "engines/components/pipe/heat/ucalc_steps.h"
#include "engines/components/pipe/model/array_view.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/macopen.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/numeric.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"

namespace pipe_eng {

namespace {

constexpr std::string_view kLogicTrap =
    "Logic trap in routine UCALC: This combination of burial method and burial "
    "configuration is not possible!";
// The transient earth function below this value would make the earth
// resistance vanish or turn negative (times too short for the large-time
// form).
constexpr double kMinRameyFunction = 0.05;


double gr(double x) noexcept { return guarded_reciprocal(x); }

std::string_view field(const char* p, std::size_t n) noexcept { return std::string_view(p, n); }

bool keyword_is(std::string_view text, std::string_view word) noexcept {
  return zwk::ftext::keyword_equal(text, word);
}

void set_description(PIPE_MAIN_CONTEXT& z, std::string_view text) {
  zwk::ftext::assign(z.hx.description, text);
}

// Description by ambient medium; another medium code leaves it unchanged.
void medium_description(PIPE_MAIN_CONTEXT& z, std::string_view water, std::string_view air) {
  if (z.heat.ambient_medium == 1) set_description(z, water);
  else if (z.heat.ambient_medium == 2) set_description(z, air);
}

void medium_word(PIPE_MAIN_CONTEXT& z) {
  HeatState& s = heat_state();
  if (z.heat.ambient_medium == 1) zwk::ftext::assign(s.medium_word, " water");
  else if (z.heat.ambient_medium == 2) zwk::ftext::assign(s.medium_word, " air");
}

// The medium word without its trailing blanks (it keeps its leading one).
std::string medium_text() {
  const std::string_view w = zwk::ftext::view(heat_state().medium_word);
  return std::string(w.substr(0, zwk::ftext::last_nonblank(w)));
}

std::string percent_description(double percent, std::string_view words) {
  return zwk::fmt::F(percent, 6, 2) + std::string(words) + medium_text();
}

void unit_line(int32_t unit, std::string_view line) {
  if (unit <= 0) return;
  zwk::uio::write_record(unit, line);
  zwk::uio::flush(unit);
}

bool is_true(pipe_logical f) noexcept { return (f & 1) != 0; }

// The resistances of one pass, shared by the outside models.
struct Chain {
  double r_inside = 0.0, r_wax = 0.0, r_wall = 0.0, r_coats = 0.0;
  double r_coat[PIPE_MAX_COATS] = {};
  double r_in = 0.0, u_in = 0.0;  // inner part of the chain
  double r_out = 0.0, r_g = 0.0, r_gb = 0.0;
  double r_o = 0.0, r_c = 0.0, d_s = 0.0, d_coated = 0.0;
  double dt_s = 0.0;  // across the ambient film
};

void buried_tail(PIPE_MAIN_CONTEXT& z, Chain& c, double h_a, double h_g) {
  HeatContext& x = z.hx;
  const double r_a = gr(h_a);
  c.r_g = gr(h_g);
  c.r_gb = c.r_out = c.r_g + r_a;
  x.h_outside = gr(c.r_g + r_a);
  x.h_buried_film = h_a;
  x.h_ambient_film = h_a;
  x.h_ground = h_g;
  z.heat.u = gr(c.r_in + c.r_g + r_a);
}

// Tail of the 2009 buried and partly buried forms. Their conductance
// (k_s O / r_o) runs from the fluid through the inner chain, the soil and
// the ground-surface film to the surroundings, so it is the pass's U as it
// stands: adding the inner chain and the film in series once more would
// count both twice. What lies outside the coats is what U leaves after the
// inner chain; the form does not split it into soil and film, so the ground
// coefficient is that whole path and the soil surface sits at the ambient
// temperature in the layer distribution.
void whole_path_tail(PIPE_MAIN_CONTEXT& z, Chain& c, double h_a, double u) {
  HeatContext& x = z.hx;
  z.heat.u = u;
  c.r_out = std::max(0.0, gr(u) - c.r_in);
  c.r_g = c.r_gb = c.r_out;
  x.h_outside = gr(c.r_out);
  x.h_ground = x.h_outside;
  x.h_buried_film = h_a;
  x.h_ambient_film = h_a;
}

void EXPOSED(PIPE_MAIN_CONTEXT& z, Chain& c, double inclination) {
  HeatContext& x = z.hx;
  c.r_g = 0.0;
  c.r_gb = 0.0;
  x.h_ground = kNoResistanceCoefficient;
  if (is_true(z.heat.burial_flag)) {
    medium_description(z, "exposed to water", "exposed to air");
    double h_a = 0.0;
    HFILMA(z, c.d_s, c.d_coated, x.ambient_velocity_work, inclination, c.dt_s, h_a);
    x.h_ambient_film = h_a;
    x.h_exposed_film = h_a;
    x.h_outside = h_a;
    c.r_out = gr(h_a);
    x.r_exposed_film = c.r_out;
  } else {
    set_description(z, "no ambient coefficient");
    x.h_outside = kNoResistanceCoefficient;
    x.h_ambient_film = kNoResistanceCoefficient;
    c.r_out = 0.0;
  }
  z.heat.u = gr(c.r_in + c.r_out);
}

void model_ramey(PIPE_MAIN_CONTEXT& z, Chain& c) {
  HeatContext& x = z.hx;
  const PIPE_DHTD* d = z.ref.dhtd;
  const double k_e = d ? d->earth_conductivity : z.heat.earth_conductivity;
  const double c_e = d ? d->earth_heat_capacity : 0.2;
  const double rho_e = d ? d->earth_density : 140.0;
  const double t = z.ref.sector ? z.ref.sector->methods.transient_time : 168.0;
  const double alpha = k_e / (rho_e * c_e);
  double f = -std::log(c.r_c / (2.0 * std::sqrt(alpha * t))) - 0.28860783;
  if (!(f >= kMinRameyFunction)) f = kMinRameyFunction;
  c.r_g = k_e > 0.0 ? c.r_o * f / k_e : kNoConductionResistance;
  const double h_g = gr(c.r_g);
  x.h_ground = h_g;
  set_description(z, "Ramey large time model");
  x.h_outside = h_g;
  x.h_ambient_film = kNoResistanceCoefficient;
  c.r_out = c.r_g;
  c.r_gb = c.r_g;
  z.heat.u = gr(c.r_in + c.r_g);
}

// 2000 model; the 1983 model takes the same steps (its offset has no
// effect in the shape factor).
void BURIED_KREITH(PIPE_MAIN_CONTEXT& z, Chain& c, double inclination) {
  HeatContext& x = z.hx;
  const double depth = x.burial_depth_cl;
  const double k_s = z.heat.earth_conductivity;
  medium_description(z, "buried under water", "buried under air");
  x.shape_offset = 0.5;
  double h_g = 0.0;
  HGRNDH(z, x.shape_offset, c.d_s, depth, c.d_coated, k_s, h_g);
  c.r_g = gr(h_g);
  const double dt = pipe_switch(PipeSwitch::kFilmDifferenceFromSoilSurface)
                        ? x.t_soil_surface - x.t_ambient_avg
                        : c.dt_s;
  double h_a = 0.0;
  HFILMA(z, c.d_s, c.d_coated, x.ambient_velocity_work, inclination, dt, h_a);
  if (pipe_switch(PipeSwitch::kBuriedAmbientFilmScaled))
    h_a = z.heat.buried_film_factor * depth / c.d_coated * h_a;
  const double r_a = gr(h_a);
  x.shape_offset =
      pipe_switch(PipeSwitch::kGroundShapeOffset) ? 1.0 - c.r_g / (c.r_in + c.r_g + r_a) : 1.0;
  HGRNDH(z, x.shape_offset, c.d_s, depth, c.d_coated, k_s, h_g);
  buried_tail(z, c, h_a, h_g);
}

void store_k_l(PIPE_MAIN_CONTEXT& z, double k, double l) {
  if (!z.ref.psr) return;
  z.ref.psr->heat.burial_k_l[0] = k;
  z.ref.psr->heat.burial_k_l[1] = l;
}

// The 2009 forms' Biot numbers are h r_c/k_s with h per unit area of the
// coated surface. A coefficient referred to the steel outer surface is
// h r_o/r_c per coated area, so its number is h r_o/k_s; taken as h r_c/k_s
// the inner chain would pass r_c/r_o times the heat it can.
double biot(double h_steel, const Chain& c, double k_s) noexcept { return h_steel * c.r_o / k_s; }

// The record's "none" depth (1e31 in, its default image) and anything
// beyond: a pipe buried infinitely deep.
bool is_infinitely_deep(double depth_in) noexcept { return depth_in >= PIPE_INFINITE_DEPTH_IN; }

void BURIED_CHUK(PIPE_MAIN_CONTEXT& z, Chain& c, double inclination) {
  HeatContext& x = z.hx;
  const double k_s = z.heat.earth_conductivity;
  medium_description(z, "buried under water", "buried under air");
  double h_a = 0.0;
  HFILMA(z, c.d_s, c.d_coated, x.ambient_velocity_work, inclination, c.dt_s, h_a);
  const double k = biot(c.u_in, c, k_s);
  const double l = biot(h_a, c, k_s);
  const double m = k / l;  // infinite when the ground surface has no film
  const double d = x.burial_depth_cl / c.r_c;
  // O = K g, so the ground coefficient k_s O / r_o is the inner chain's
  // conductance times g.
  double g;
  if (1.0 - d < -0.001) {
    // O = W / sqrt(X^2 - N^2) with W = K sinh a, X = M + cosh a + a W,
    // N = 1 + M: X - N = cosh a - 1 + a W holds no M and X + N = cosh a + 1
    // + 2M + a W, so a surface without film gives O = 0 rather than
    // infinity less infinity. Divided by cosh a = d, no square of the depth
    // is formed, and an infinitely deep pipe has M/d = 0 whatever the film:
    // the ground surface the heat spreads over is unbounded.
    const double a = std::acosh(d);
    const double sh = std::sqrt((1.0 - 1.0 / d) * (1.0 + 1.0 / d));  // sinh a / d
    const double aw = a * k * sh;                                        // a W / d
    const double m_d = is_infinitely_deep(z.heat.burial_depth) ? 0.0 : m / d;
    g = sh / std::sqrt((1.0 - 1.0 / d + aw) * (1.0 + 1.0 / d + 2.0 * m_d + aw));
  } else {
    g = 1.0 / std::sqrt((1.0 + m) * (1.0 + 2.0 * k));
  }
  store_k_l(z, k, l);
  whole_path_tail(z, c, h_a, c.u_in * g);
}

void PARTIAL_CHUK(PIPE_MAIN_CONTEXT& z, Chain& c, double inclination) {
  HeatContext& x = z.hx;
  const double k_s = z.heat.earth_conductivity;
  double h_a = 0.0;
  HFILMA(z, c.d_s, c.d_coated, x.ambient_velocity_work, inclination, c.dt_s, h_a);
  const double k = biot(c.u_in, c, k_s);
  const double l = biot(h_a, c, k_s);
  const double b = k / l;  // infinite when the ground surface has no film
  const double d = std::clamp(x.burial_depth_cl / c.r_c, -1.0, 1.0);
  const double theta = std::acos(-d);
  const double st = std::sin(theta);
  // N' tends to -1 as B grows without bound; taken as that limit, a surface
  // without film gives O = 0 rather than infinity over infinity.
  const double np = std::isinf(b) ? -1.0
                                  : (std::cos(theta) - b + (kPi - theta) * k * st) / (1.0 + b);
  double o;
  if (std::fabs(np) < 1.0) {
    o = 2.0 * k * st * std::atan(std::sqrt((1.0 - np) / (1.0 + np))) /
        ((1.0 + b) * kPi * std::sqrt(1.0 - np * np));
  } else if (np > 1.0) {
    const double s = std::sqrt((np - 1.0) / (np + 1.0));
    o = k * st * std::log((1.0 + s) / (1.0 - s)) / ((1.0 + b) * kPi * std::sqrt(np * np - 1.0));
  } else {
    o = k * st / ((1.0 + b) * kPi);
  }
  store_k_l(z, k, l);
  // O is the conductance of the buried share theta/pi of the perimeter (it
  // tends to K theta/pi as the soil stops resisting); the caller blends this
  // call's U by that share, so U here is per buried perimeter.
  const double share = std::max(theta / kPi, 1.0e-12);
  whole_path_tail(z, c, h_a, k_s * o / (c.r_o * share));
}

void model_partial_1983(PIPE_MAIN_CONTEXT& z, Chain& c, double inclination) {
  HeatContext& x = z.hx;
  const double k_s = z.heat.earth_conductivity;
  const double p = 2.0 * kPi * c.r_c;
  const double phi = std::asin(std::clamp(x.burial_depth_cl / c.r_c, -1.0, 1.0));
  const double p_e = kPi * c.r_c * (1.0 - 2.0 * phi / kPi);
  const double p_b = p - p_e;
  const double f_e = p_e / p;
  const double f_b = p_b / p;
  x.buried_percent = 100.0 * p_b / p;
  double l_e = p_e / kPi;
  double l_b = 2.0 * c.r_c - l_e;
  if (pipe_switch(PipeSwitch::kBuriedLengthsAreDiameter)) l_e = l_b = c.d_coated;
  medium_word(z);
  if (pipe_switch(PipeSwitch::kGivenUForEveryKind)) {
    set_description(z, "Part buried under" + medium_text());
  } else {
    set_description(z, percent_description(x.buried_percent, "% buried under"));
  }
  double h_ae = 0.0;
  HFILMA(z, c.d_s, l_e, x.ambient_velocity_work, inclination, c.dt_s, h_ae);
  x.h_exposed_film = h_ae;
  const double r_ae = gr(h_ae);
  x.r_exposed_film = r_ae;
  x.shape_offset = 0.5;
  double h_g = 0.0;
  HGRNDH(z, x.shape_offset, c.d_s, l_b / 2.0, l_b, k_s, h_g);
  c.r_g = gr(h_g);
  const double dt = pipe_switch(PipeSwitch::kFilmDifferenceFromSoilSurface)
                        ? x.t_soil_surface - x.t_ambient_avg
                        : c.dt_s;
  double h_ab = 0.0;
  HFILMA(z, c.d_s, l_b, x.ambient_velocity_work, inclination, dt, h_ab);
  if (pipe_switch(PipeSwitch::kBuriedAmbientFilmScaled))
    h_ab = z.heat.buried_film_factor * (l_b / 2.0) / l_b * h_ab;
  x.h_buried_film = h_ab;
  const double r_ab = gr(h_ab);
  c.r_gb = r_ab + c.r_g;
  const double c_b = gr(c.r_gb);
  if (pipe_switch(PipeSwitch::kOutsideResistanceWeighted)) {
    c.r_out = f_b * c.r_gb + f_e * r_ae;
    x.h_outside = gr(c.r_out);
  } else {
    x.h_outside = pipe_switch(PipeSwitch::kOutsideCoefficientUnweighted) ? c_b + h_ae
                                                                         : f_b * c_b + f_e * h_ae;
    c.r_out = gr(x.h_outside);
  }
  x.h_ambient_film = f_e * h_ae + f_b * h_ab;
  x.h_ground_unweighted = h_g;
  x.h_ground = f_b * h_g;
  x.r_buried_part = c.r_in + c.r_gb;
  x.r_exposed_part = c.r_in + r_ae;
  x.u_buried_part = gr(x.r_buried_part);
  x.u_exposed_part = gr(x.r_exposed_part);
  if (pipe_switch(PipeSwitch::kUFromWeightedResistances)) {
    z.heat.u = gr(f_b * x.r_buried_part + f_e * x.r_exposed_part);
  } else if (pipe_switch(PipeSwitch::kUFromWeightedCoefficients)) {
    z.heat.u = f_b * x.u_buried_part + f_e * x.u_exposed_part;
  } else {
    z.heat.u = gr(c.r_in + c.r_out);
  }
}

// Coats the record holds (every element up to the array's extent).
int64_t coat_extent(const PIPE_DHTD* d) noexcept { return d ? array_count(d->coats) : 0; }

const PIPE_DHTD_COAT* coat_at(const PIPE_DHTD* d, int64_t k) noexcept {
  if (!d || k < 1 || k > coat_extent(d)) return nullptr;
  ArrayView<const PIPE_DHTD_COAT> v(d->coats);
  return &v(v.lower() + k - 1);
}

void dump_row(PIPE_MAIN_CONTEXT& z, char mark, int32_t pass, double error, double u) {
  HeatState& s = heat_state();
  const HeatContext& x = z.hx;
  using zwk::fmt::F;
  using zwk::fmt::I;
  std::string row = " ";
  row += mark;
  row += I(z.seg.segment_no, 4);
  row += I(z.seg.iteration, 3);
  row += I(x.energy_iterations, 3);
  row += I(pass, 3);
  row += F(error, 10, 5);
  row += F(u, 10, 5);
  row += F(x.t_deposit_wall, 8, 4);
  row += F(x.t_layer[0], 8, 4);
  for (int k = 1; k <= s.printed_coats; ++k) row += F(x.t_layer[k], 8, 4);
  zwk::uio::write_record(s.dump_unit, row);
}

// ---- Steps of UCALC_W ------------------------------------------------

// The model year of the year code; another code keeps the last valid year.
void ucalc_w_model_year(int32_t code) {
  HeatState& s = heat_state();
  switch (code) {
    case 1: zwk::ftext::assign(s.model_year, "1983"); break;
    case 2: zwk::ftext::assign(s.model_year, "2000"); break;
    case 3: zwk::ftext::assign(s.model_year, "2009"); break;
    default: break;  // keeps the last valid year
  }
}

// The coated outer diameter over every coat of the record and the
// centreline depth of a set burial depth; returns the coated radius r_c.
double ucalc_w_coated_radius(PIPE_MAIN_CONTEXT& z) {
  HeatContext& x = z.hx;
  double d_coated = (2.0 * heat_wall_in(z) + heat_pipe_id_in(z)) / 12.0;
  for (int64_t k = 1; k <= coat_extent(z.ref.dhtd); ++k)
    d_coated += 2.0 * coat_at(z.ref.dhtd, k)->thickness / 12.0;
  x.d_coated = d_coated;
  const double r_c = 0.5 * d_coated;

  const std::string_view reference = zwk::ftext::view(z.heat.burial_reference);
  const double depth_in = z.heat.burial_depth;
  if (!unset(depth_in)) {
    if (keyword_is(reference, "CENTRELINE")) x.burial_depth_cl = depth_in / 12.0;
    else if (keyword_is(reference, "TOP")) x.burial_depth_cl = r_c + depth_in / 12.0;
  }
  return r_c;
}

// How the pipe sits, kept in the heat state as its text.
BurialMode ucalc_w_burial_mode(const PIPE_MAIN_CONTEXT& z, double r_c) {
  const PIPE_SECTION* section = z.ref.section;
  const std::string_view kind =
      section ? field(section->methods.pipe_kind, 12) : std::string_view();
  const std::string_view ramey =
      section && section->dhtd ? field(section->dhtd->transient_model, 12) : std::string_view("OFF");
  const BurialMode mode = ucalc_burial_mode(keyword_is(kind, "TUBING") && !keyword_is(ramey, "OFF"),
                                            keyword_is(kind, "RISER"), is_true(z.heat.burial_flag),
                                            z.hx.burial_depth_cl, r_c);
  // In the order of BurialMode.
  static constexpr const char* kModeText[] = {"RAMEY", "EXPOSED", "BURIED", "PARTIAL"};
  zwk::ftext::assign(heat_state().burial_mode, kModeText[static_cast<int>(mode)]);
  return mode;
}

// One layer iteration in a burial mode; its status.
int32_t ucalc_call(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view year,
                   std::string_view mode) {
  int32_t st = 0;
  UCALC(z, stream, year, mode, st);
  return st;
}

// The values of one case of a partly buried pipe.
void keep_case(const PIPE_MAIN_CONTEXT& z, HeatCase& hc) {
  const HeatContext& x = z.hx;
  for (int k = 0; k < 27; ++k) hc.t_layer[k] = x.t_layer[k];
  hc.t_inner_wall = x.t_inner_wall;
  hc.t_deposit_wall = x.t_deposit_wall;
  hc.u = z.heat.u;
  hc.h_ambient_film = x.h_ambient_film;
  hc.h_outside = x.h_outside;
  hc.h_ground = x.h_ground;
}

// The two cases blended by the buried share of the perimeter at the kept
// centreline depth; the ground coefficient stays that of the buried case.
void blend_cases(PIPE_MAIN_CONTEXT& z, double kept) {
  HeatContext& x = z.hx;
  const double rc = 0.5 * x.d_coated;
  const double r = std::acos(std::clamp(-kept / rc, -1.0, 1.0)) / kPi;
  const double sh = 1.0 - r;
  x.buried_percent = 100.0 * r;
  const HeatCase& b = x.buried_case;
  const HeatCase& e = x.exposed_case;
  for (int k = 0; k < 27; ++k) x.t_layer[k] = r * b.t_layer[k] + sh * e.t_layer[k];
  x.t_inner_wall = r * b.t_inner_wall + sh * e.t_inner_wall;
  x.t_deposit_wall = r * b.t_deposit_wall + sh * e.t_deposit_wall;
  x.h_ambient_film = r * b.h_ambient_film + sh * e.h_ambient_film;
  z.heat.u = r * b.u + sh * e.u;
  x.h_outside = r * b.h_outside + sh * e.h_outside;
  medium_word(z);
  set_description(z, percent_description(x.buried_percent, "% buried under"));
  x.u_exposed_part = e.u;
  x.u_buried_part = b.u;
  x.h_exposed_film = e.h_ambient_film;
  x.h_buried_film = b.h_ambient_film;
  x.r_buried_part = gr(b.u);
  x.r_exposed_part = gr(e.u);
}

// A partly buried pipe of the 2000 or 2009 models: the pipe lifted clear
// of the ground, then the buried case (2009: the partly buried form at the
// kept depth; 2000: the buried form with the top of the coating at the
// surface), then their blend. The kept depth is restored whatever the
// status; a failing call ends the step with its status.
int32_t ucalc_w_two_cases(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view year) {
  // A year that has neither partly buried form nor the buried form the
  // blend needs (no valid year code since loading) cannot be combined.
  if (!keyword_is(year, "2000") && !keyword_is(year, "2009")) zwk::BOMBOUT(kLogicTrap);
  HeatContext& x = z.hx;
  const double kept = x.burial_depth_cl;
  x.burial_depth_cl = -x.d_coated;
  int32_t status = ucalc_call(z, stream, year, "EXPOSED");
  if (status == 0) {
    keep_case(z, x.exposed_case);
    x.u_exposed_part = z.heat.u;
    if (keyword_is(year, "2009")) {
      x.burial_depth_cl = kept;
      status = ucalc_call(z, stream, year, "PARTIAL");
    } else {
      x.burial_depth_cl = 0.5 * x.d_coated;
      status = ucalc_call(z, stream, year, "BURIED");
    }
  }
  x.burial_depth_cl = kept;
  if (status == 0) {
    keep_case(z, x.buried_case);
    x.u_buried_part = z.heat.u;
    blend_cases(z, kept);
  }
  return status;
}

// ---- Steps of UCALC --------------------------------------------------

// First guess of T(1..26), from the outermost slot inwards: each slot a
// quarter of the way from the running outside value X to the fluid, X
// moving halfway to the fluid at every coat with a thickness. The highest
// such coat is the number of printed coats.
void ucalc_first_guess(PIPE_MAIN_CONTEXT& z, double t_fluid, double t_amb) {
  HeatState& s = heat_state();
  HeatContext& x = z.hx;
  double xt = t_amb;
  s.printed_coats = 0;
  for (int k = PIPE_MAX_COATS; k >= 1; --k) {
    const double e = 0.5 * (t_fluid + xt);
    x.t_layer[k] = 0.5 * (xt + e);
    const PIPE_DHTD_COAT* coat = coat_at(z.ref.dhtd, k);
    if (coat && coat->thickness > 0.0) {
      xt = e;
      if (s.printed_coats == 0) s.printed_coats = k;
    }
  }
}

// Under kOverallCoefficientDump (the "ucalc.txt" dump): the unit opened on
// first use, the header and the starting row.
void ucalc_dump_start(PIPE_MAIN_CONTEXT& z) {
  if (!pipe_switch(PipeSwitch::kOverallCoefficientDump)) return;
  HeatState& s = heat_state();
  if (s.dump_unit < 0) {
    int32_t unit = -1;
    int32_t st = 0;
    zwk::MACOPEN(unit, "ucalc.txt", "U", 255, st);
    s.dump_unit = unit;
  }
  if (s.dump_unit >= 0) {
    zwk::uio::write_record(s.dump_unit,
                           std::string("   isg ip it iu     error       uu    tpipei    ") +
                               "tpipeo      coats...");
    dump_row(z, ' ', 0, 100.0, 0.0);
  }
}

void run_outside_model(PIPE_MAIN_CONTEXT& z, Chain& c, OutsideModel model, double inclination) {
  switch (model) {
    case OutsideModel::Exposed: EXPOSED(z, c, inclination); break;
    case OutsideModel::Ramey: model_ramey(z, c); break;
    case OutsideModel::Buried2009: BURIED_CHUK(z, c, inclination); break;
    case OutsideModel::Partial2009: PARTIAL_CHUK(z, c, inclination); break;
    case OutsideModel::BuriedKreith: BURIED_KREITH(z, c, inclination); break;
    case OutsideModel::Partial1983: model_partial_1983(z, c, inclination); break;
    case OutsideModel::LogicTrap: zwk::BOMBOUT(kLogicTrap);
  }
}

// What the passes of one call carry from pass to pass.
struct LayerPasses {
  double mean[27];            // running means of T(0..26) from pass 11 on
  double mean_deposit = kUnset;
  double u_prev = kUnset;     // U of the pass before
  double error_t = 0.0;       // temperature error of the last pass
  LayerPasses() noexcept {
    for (double& m : mean) m = kUnset;
  }
};

enum class PassOutcome { Settled, NonFinite, Unsettled };

// From pass 11 on an unsettled iteration goes on from the running means of
// the layer and deposit-wall interface temperatures.
void continue_from_means(HeatContext& x, LayerPasses& lp, int32_t j) {
  for (int k = 0; k < 27; ++k) x.t_layer[k] = lp.mean[k] = layer_running_mean(lp.mean[k], x.t_layer[k], j);
  x.t_deposit_wall = lp.mean_deposit = layer_running_mean(lp.mean_deposit, x.t_deposit_wall, j);
}

// Pass j: the chain's links at the present layer temperatures, the outside
// model, the temperature distribution and the test of what the pass moved.
PassOutcome ucalc_pass(PIPE_MAIN_CONTEXT& z, Chain& c, OutsideModel model, double r_i, double t_amb,
                       double inclination, int32_t j, LayerPasses& lp) {
  HeatState& s = heat_state();
  HeatContext& x = z.hx;
  double r_annulus = 0.0;
  COATS(z, r_i, c.r_o, c.d_coated, r_annulus, c.r_wall, std::span<double, PIPE_MAX_COATS>(c.r_coat),
        c.r_coats, c.r_c, inclination);
  c.dt_s = x.t_layer[26] - t_amb;
  c.r_in = c.r_inside + c.r_wax + c.r_wall + c.r_coats;
  c.u_in = gr(c.r_in);
  run_outside_model(z, c, model, inclination);

  double prev[27];
  for (int k = 0; k < 27; ++k) prev[k] = x.t_layer[k];
  const double prev_deposit = x.t_deposit_wall;

  TGRAD(z, c.r_wax, c.r_inside, c.r_wall, std::span<const double, PIPE_MAX_COATS>(c.r_coat),
        c.r_coats, c.r_out, c.r_g, c.r_gb);

  const double u_now = z.heat.u;
  const LayerPassError e =
      layer_pass_error(prev, x.t_layer, prev_deposit, x.t_deposit_wall, u_now, lp.u_prev);
  lp.u_prev = u_now;
  lp.error_t = e.error_t;
  const double tol_t = pipe_switch(PipeSwitch::kOverallTemperatureToleranceFixed)
                           ? 0.001
                           : supp(Supp::kOverallTemperatureTolerance);
  const bool settled = layer_pass_settled(e, tol_t, supp(Supp::kOverallUTolerance));

  if (pipe_switch(PipeSwitch::kOverallCoefficientDump) && s.dump_unit >= 0) {
    s.dump_mark = settled ? '*' : ' ';
    dump_row(z, s.dump_mark, j, e.error_t, u_now);
  }
  PassOutcome outcome = PassOutcome::Unsettled;
  if (!e.finite) {
    // A layer temperature or U that is not a number settles nothing: the
    // segment fails with a report rather than passing its NaN on.
    x.layer_iteration_status = kLayerNonFinite;
    x.layer_iteration_error = e.error_t;
    report_texts(msg::kResultNotANumber, "UCALC", "layer temperatures or overall coefficient U");
    outcome = PassOutcome::NonFinite;
  } else if (settled) {
    x.layer_iteration_status = 0;
    x.layer_iteration_error = e.error_t;
    outcome = PassOutcome::Settled;
  } else if (j >= 11) {
    continue_from_means(x, lp, j);
  }
  return outcome;
}

// No convergence in 101 passes: the values of the last pass stand and the
// march goes on; the segment carries the mark, and the warning is written
// once per section.
void ucalc_unsettled(PIPE_MAIN_CONTEXT& z, double error_t) {
  HeatContext& x = z.hx;
  x.layer_iteration_status = kLayerNotConverged;
  x.layer_iteration_error = error_t;
  if (x.layer_warning_section == z.seg.section_no) return;
  x.layer_warning_section = z.seg.section_no;
  const std::string line = std::string(" UCALC: Annulus/coatings temperatures") +
                           " did not converge: error is " + zwk::fmt::F(100.0 * error_t, 8, 5) +
                           "%";
  unit_line(io_unit(PipeUnit::NMAIN), line);
  const int32_t nterm = io_unit(PipeUnit::nterm);
  if (nterm > 0) {
    unit_line(nterm, line);
    FFFFLUSH(&nterm);
  }
}

}  // namespace

void UCALC_W(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "ucalc_w");
  status = 0;
  HeatState& s = heat_state();
  HeatContext& x = z.hx;

  ucalc_w_model_year(z.heat.model_year);
  const std::string_view year(s.model_year, 8);
  const double r_c = ucalc_w_coated_radius(z);
  const BurialMode mode = ucalc_w_burial_mode(z, r_c);
  const std::string_view mode_text = zwk::ftext::view(s.burial_mode);

  if (mode == BurialMode::Exposed) {
    status = ucalc_call(z, stream, year, mode_text);
    if (status == 0) {
      x.exposed_case.h_ambient_film = x.h_ambient_film;
      x.exposed_case.h_outside = x.h_outside;
      x.buried_case.h_outside = kUnset;
      x.buried_case.h_ground = kUnset;
      x.buried_case.h_ambient_film = kUnset;
    }
  } else if (mode == BurialMode::Buried || mode == BurialMode::Ramey) {
    status = ucalc_call(z, stream, year, mode_text);
    if (status == 0) {
      x.exposed_case.h_ambient_film = kUnset;
      x.exposed_case.h_outside = kUnset;
      x.buried_case.h_outside = x.h_outside;
      x.buried_case.h_ground = x.h_ground;
      x.buried_case.h_ambient_film = x.h_ambient_film;
    }
  } else if (keyword_is(year, "1983")) {
    status = ucalc_call(z, stream, year, "PARTIAL");
  } else {
    status = ucalc_w_two_cases(z, stream, year);
  }
}

void UCALC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view model_year,
           std::string_view burial_mode, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "UCALC");
  status = 0;
  HeatContext& x = z.hx;
  const double t_fluid = z.seg.tave;
  const double t_amb = x.t_ambient_avg;
  const double inclination = z.seg.angle_deg;

  // Set-up of the call: the chain's radii, the first guess of the layer
  // temperatures, the inside film and the wax layer.
  x.ambient_velocity_work = z.heat.ambient_velocity;
  Chain c;
  x.t_deposit_wall = t_fluid;
  x.t_layer[0] = t_fluid;
  const double r_i = heat_pipe_id_in(z) / 24.0;
  c.r_o = r_i + heat_wall_in(z) / 12.0;
  c.d_s = 2.0 * c.r_o;
  ucalc_first_guess(z, t_fluid, t_amb);
  LayerPasses passes;
  x.t_soil_surface = x.t_layer[26];
  ucalc_dump_start(z);

  x.ref_diameter_ratio = 1.0;
  if (z.heat.reference_diameter > 0.0)
    x.ref_diameter_ratio = (z.heat.reference_diameter / 12.0 * 0.5) / c.r_o;

  INSIDE_FILM_COEFFICIENT(z, stream, status);
  if (status != 0) return;
  c.r_inside = gr(z.heat.film);
  HWAXCALC(z);
  c.r_wax = gr(x.h_wax);

  // Passes 0 to 100 until one settles.
  const OutsideModel model = ucalc_outside_model(burial_mode, model_year);
  PassOutcome outcome = PassOutcome::Unsettled;
  for (int32_t j = 0; j <= 100 && outcome == PassOutcome::Unsettled; ++j)
    outcome = ucalc_pass(z, c, model, r_i, t_amb, inclination, j, passes);
  if (outcome == PassOutcome::NonFinite) status = kLayerNonFinite;
  else if (outcome == PassOutcome::Unsettled) ucalc_unsettled(z, passes.error_t);
}

OutsideModel ucalc_outside_model(std::string_view burial_mode, std::string_view model_year) noexcept {
  const bool exposed = keyword_is(burial_mode, "EXPOSED");
  const bool ramey = keyword_is(burial_mode, "RAMEY");
  const bool buried = keyword_is(burial_mode, "BURIED");
  const bool partial = keyword_is(burial_mode, "PARTIAL");
  const bool y2009 = keyword_is(model_year, "2009");
  const bool y2000 = keyword_is(model_year, "2000");
  const bool y1983 = keyword_is(model_year, "1983");
  if (exposed) return OutsideModel::Exposed;
  if (ramey) return OutsideModel::Ramey;
  if (buried && y2009) return OutsideModel::Buried2009;
  if (partial && y2009) return OutsideModel::Partial2009;
  if (buried && (y2000 || y1983)) return OutsideModel::BuriedKreith;
  if (partial && y1983) return OutsideModel::Partial1983;
  return OutsideModel::LogicTrap;
}

LayerPassError layer_pass_error(std::span<const double, 27> before, std::span<const double, 27> now,
                                double deposit_before, double deposit_now, double u_now,
                                double u_prev) noexcept {
  // Relative changes on the absolute scale: a layer near 0 F must not
  // make a small change look large.
  auto rel = [](double b, double n) { return std::fabs(b - n) / std::fabs(n + 459.67); };
  LayerPassError e;
  // Every error is tested on its own: std::max would drop a NaN.
  e.error_t = rel(deposit_before, deposit_now);
  e.finite = std::isfinite(e.error_t);
  for (int k = 0; k < 27; ++k) {
    const double ek = rel(before[k], now[k]);
    e.finite = e.finite && std::isfinite(ek);
    e.error_t = std::max(e.error_t, ek);
  }
  e.error_u = zwk::ERR_FUNC8(u_now, u_prev);
  e.finite = e.finite && std::isfinite(u_now) && std::isfinite(e.error_u);
  if (!e.finite) e.error_t = std::numeric_limits<double>::quiet_NaN();
  return e;
}

bool layer_pass_settled(const LayerPassError& e, double tol_t, double tol_u) noexcept {
  // Written so that a number that is not finite fails the test.
  return !(!e.finite || !(e.error_t <= tol_t) || !(e.error_u <= tol_u));
}

BurialMode ucalc_burial_mode(bool tubing_with_transient, bool riser, bool ambient_film,
                             double depth_cl, double r_c) noexcept {
  if (tubing_with_transient) return BurialMode::Ramey;
  if (depth_cl + r_c <= 0.001 || riser || unset(depth_cl) || !ambient_film)
    return BurialMode::Exposed;
  if (r_c - depth_cl <= 0.001) return BurialMode::Buried;
  return BurialMode::Partial;
}

double layer_running_mean(double mean, double value, int32_t pass) noexcept {
  if (pass <= 11) return value;
  return (static_cast<double>(pass - 11) * mean + value) / static_cast<double>(pass - 10);
}

void TGRAD(PIPE_MAIN_CONTEXT& z, double r_wax, double r_inside, double r_wall,
           std::span<const double, PIPE_MAX_COATS> r_coat, double r_coats, double r_out,
           double r_ground, double r_buried_out) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "tgrad");
  HeatContext& x = z.hx;
  const double t_fluid = z.seg.tave;
  const double t_amb = x.t_ambient_avg;
  const double r_tot = r_coats + r_out + r_inside + r_wax + r_wall;
  const double dt = t_fluid - t_amb;
  const double q = dt / r_tot;  // heat flux per unit steel outer surface
  x.t_inner_wall = t_fluid - r_inside * q;
  x.t_deposit_wall = x.t_inner_wall - r_wax * q;
  x.t_layer[0] = x.t_deposit_wall - r_wall * q;
  for (int k = 1; k <= PIPE_MAX_COATS; ++k) x.t_layer[k] = x.t_layer[k - 1] - r_coat[k - 1] * q;
  const double t_implied = x.t_layer[26] - r_out * q;
  x.t_soil_surface = r_buried_out > 0.0
                         ? x.t_layer[26] - dt * (r_out * r_ground / r_buried_out) / r_tot
                         : kUnset;
  const double miss = t_amb - t_implied;
  const int32_t nterm = io_unit(PipeUnit::nterm);
  if (!(std::fabs(miss) <= 0.01) && nterm > 0) {
    zwk::fmt::FreeLine line;
    line << "TGRAD: Error in coat temp. (F) = " << miss;
    unit_line(nterm, line.str());
    FFFFLUSH(&nterm);
  }
  if (keyword_is(zwk::ftext::view(z.extra.key), "TGRAD")) {
    const HeatState& s = heat_state();
    int b = pipe_switch(PipeSwitch::kFourPrintedCoats) ? 4 : std::max(4, s.printed_coats);
    if (b > 19) b = 19;  // the 26 values hold 4 + B + 3
    double* v = z.extra.values;
    int i = 0;
    v[i++] = units::FCTEMPO(t_fluid);
    v[i++] = units::FCTEMPO(x.t_inner_wall);
    v[i++] = units::FCTEMPO(x.t_deposit_wall);
    v[i++] = units::FCTEMPO(x.t_layer[0]);
    for (int k = 1; k <= b; ++k) v[i++] = units::FCTEMPO(x.t_layer[k]);
    v[i++] = units::FCTEMPO(t_amb);
    v[i++] = units::UNITCONV_OD(1.0 / r_tot, 14);
    v[i++] = units::UNITCONV_OD(miss, 7);
  }
}

}  // namespace pipe_eng
