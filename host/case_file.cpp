// Reading a pipe-run case file: JSON into CaseData, each field checked.
#include "host/case_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace piperun {

namespace {

using json = nlohmann::json;

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw CaseError(path + ": " + what);
}

std::string join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

const json* member(const json& obj, const std::string& key) {
  auto it = obj.find(key);
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

const json& object(const json& obj, const std::string& key, const std::string& path) {
  const json* v = member(obj, key);
  if (!v) fail(join(path, key), "missing");
  if (!v->is_object()) fail(join(path, key), "expected an object");
  return *v;
}

double number_value(const json& v, const std::string& where) {
  if (!v.is_number()) fail(where, "expected a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) fail(where, "expected a finite number");
  return d;
}

std::optional<double> opt_number(const json& obj, const std::string& key, const std::string& path) {
  const json* v = member(obj, key);
  if (!v) return std::nullopt;
  return number_value(*v, join(path, key));
}

double number(const json& obj, const std::string& key, const std::string& path) {
  const json* v = member(obj, key);
  if (!v) fail(join(path, key), "missing");
  return number_value(*v, join(path, key));
}

double positive(double v, const std::string& where) {
  if (!(v > 0.0)) fail(where, "must be above 0");
  return v;
}
double not_negative(double v, const std::string& where) {
  if (v < 0.0) fail(where, "must not be negative");
  return v;
}

int integer(const json& obj, const std::string& key, const std::string& path, int fallback) {
  const json* v = member(obj, key);
  if (!v) return fallback;
  if (!v->is_number_integer()) fail(join(path, key), "expected a whole number");
  const auto i = v->get<long long>();
  if (i < -1000000 || i > 1000000) fail(join(path, key), "out of range");
  return static_cast<int>(i);
}

bool boolean(const json& obj, const std::string& key, const std::string& path, bool fallback) {
  const json* v = member(obj, key);
  if (!v) return fallback;
  if (!v->is_boolean()) fail(join(path, key), "expected true or false");
  return v->get<bool>();
}

std::string text(const json& obj, const std::string& key, const std::string& path,
                 const std::string* fallback = nullptr) {
  const json* v = member(obj, key);
  if (!v) {
    if (fallback) return *fallback;
    fail(join(path, key), "missing");
  }
  if (!v->is_string()) fail(join(path, key), "expected a text");
  return v->get<std::string>();
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void read_fluid(const json& root, FluidData& f) {
  const std::string p = "fluid";
  const json& o = object(root, "fluid", "");
  f.model = upper(text(o, "model", p));
  if (f.model != "CONST" && f.model != "BLACKOIL")
    fail(join(p, "model"), "expected \"CONST\" or \"BLACKOIL\"");
  auto set = [&](const char* key, double& dst, bool must_be_positive) {
    if (auto v = opt_number(o, key, p)) {
      dst = must_be_positive ? positive(*v, join(p, key)) : not_negative(*v, join(p, key));
    }
  };
  set("gas_gravity", f.gas_sg, true);
  set("gor_scf_stb", f.gor, false);
  set("oil_heat_capacity_btu_lb_F", f.cp_oil, true);
  set("gas_heat_capacity_btu_lb_F", f.cp_gas, true);
  set("water_heat_capacity_btu_lb_F", f.cp_water, true);
  set("oil_conductivity_btu_hr_ft_F", f.k_oil, true);
  set("gas_conductivity_btu_hr_ft_F", f.k_gas, true);
  set("water_conductivity_btu_hr_ft_F", f.k_water, true);
  set("oil_water_tension_dyn_cm", f.oil_water_tension, true);
  set("water_cut_percent", f.water_cut, false);
  if (f.water_cut > 100.0) fail(join(p, "water_cut_percent"), "must not be above 100");
  if (f.model == "BLACKOIL") {
    set("api", f.api, true);
    set("water_gravity", f.water_sg, true);
    set("bubble_point_psia", f.bubble_point_cal, true);
    if (auto v = opt_number(o, "bubble_point_temperature_degF", p)) f.t_cal = *v;
    set("co2_fraction", f.y_co2, false);
    if (f.y_co2 >= 1.0) fail(join(p, "co2_fraction"), "must be below 1");
    f.bomodel = integer(o, "model_number", p, f.bomodel);
    if (f.bomodel < 0) fail(join(p, "model_number"), "must not be negative");
  } else {
    set("oil_density_lb_ft3", f.oil_density, true);
    set("water_density_lb_ft3", f.water_density, true);
    set("gas_density_lb_ft3", f.gas_density, true);
    set("oil_viscosity_cp", f.oil_viscosity, true);
    set("water_viscosity_cp", f.water_viscosity, true);
    set("gas_viscosity_cp", f.gas_viscosity, true);
    f.ideal_gas = boolean(o, "ideal_gas", p, false);
    set("gas_z", f.gas_z, true);
    set("oil_gas_tension_dyn_cm", f.oil_gas_tension, true);
    set("water_gas_tension_dyn_cm", f.water_gas_tension, true);
    set("bubble_point_psia", f.bubble_point, true);
    // The stream manager takes the gas phase of a constant-property fluid
    // from this density unless it is an ideal gas, gas or no gas.
    if (!f.ideal_gas && f.gas_density < 0)
      fail(join(p, "gas_density_lb_ft3"), "missing (a CONST fluid needs it unless ideal_gas is true)");
  }
}

void read_geometry(const json& root, CaseData& c) {
  const std::string p = "geometry";
  const json& o = object(root, "geometry", "");
  const std::string mode = text(o, "mode", p);
  if (mode == "depth") {
    c.geometry_mode = 1;
  } else if (mode == "elevation") {
    c.geometry_mode = 2;
  } else {
    fail(join(p, "mode"), "expected \"depth\" (measured and true vertical depth) or "
                          "\"elevation\" (horizontal distance and elevation)");
  }
  const json* nodes = member(o, "nodes");
  if (!nodes) fail(join(p, "nodes"), "missing");
  if (!nodes->is_array()) fail(join(p, "nodes"), "expected a list");
  if (nodes->size() < 2) fail(join(p, "nodes"), "needs at least two nodes");
  if (nodes->size() > 100000) fail(join(p, "nodes"), "too many nodes");
  const char* ka = c.geometry_mode == 1 ? "md_ft" : "distance_ft";
  const char* kb = c.geometry_mode == 1 ? "tvd_ft" : "elevation_ft";
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    const std::string np = join(p, "nodes[" + std::to_string(i) + "]");
    const json& n = (*nodes)[i];
    if (!n.is_object()) fail(np, "expected an object");
    Node node;
    node.a = number(n, ka, np);
    node.b = number(n, kb, np);
    node.ambient = number(n, "ambient_degF", np);
    if (node.ambient < -459.67) fail(join(np, "ambient_degF"), "below absolute zero");
    node.u = opt_number(n, "u_btu_hr_ft2_F", np);
    if (node.u) not_negative(*node.u, join(np, "u_btu_hr_ft2_F"));
    if (c.geometry_mode == 1 && i > 0) {
      const Node& prev = c.nodes.back();
      if (std::fabs(node.b - prev.b) > std::fabs(node.a - prev.a) + 1e-6)
        fail(join(np, kb), "changes more than the measured depth from the node before");
    }
    c.nodes.push_back(node);
  }
  // Per-node coefficients go together or not at all.
  const bool any = c.nodes.front().u.has_value();
  for (std::size_t i = 0; i < c.nodes.size(); ++i)
    if (c.nodes[i].u.has_value() != any)
      fail(join(p, "nodes[" + std::to_string(i) + "].u_btu_hr_ft2_F"),
           "give it for every node or for none");
}

void read_pipe(const json& root, CaseData& c) {
  const std::string p = "pipe";
  const json& o = object(root, "pipe", "");
  const std::string tubing = "tubing";
  const std::string type = text(o, "flow_type", p, &tubing);
  if (type == "tubing") c.flow_type = 1;
  else if (type == "annulus") c.flow_type = 2;
  else if (type == "both") c.flow_type = 3;
  else fail(join(p, "flow_type"), "expected \"tubing\", \"annulus\" or \"both\"");
  c.inner_diameter = positive(number(o, "inner_diameter_in", p), join(p, "inner_diameter_in"));
  c.wall_thickness = not_negative(number(o, "wall_thickness_in", p), join(p, "wall_thickness_in"));
  c.roughness = not_negative(number(o, "roughness_in", p), join(p, "roughness_in"));
  if (c.roughness >= c.inner_diameter) fail(join(p, "roughness_in"), "not below the diameter");
  if (c.flow_type != 1) {
    c.outer_diameter = positive(number(o, "outer_diameter_in", p), join(p, "outer_diameter_in"));
    c.casing_inner_diameter =
        positive(number(o, "casing_inner_diameter_in", p), join(p, "casing_inner_diameter_in"));
    if (c.outer_diameter >= c.casing_inner_diameter)
      fail(join(p, "outer_diameter_in"), "not below the casing inner diameter");
  } else {
    c.outer_diameter = c.inner_diameter + 2.0 * c.wall_thickness;
    c.casing_inner_diameter = 0.0;
  }
}

std::optional<double> opt_positive(const json& o, const std::string& key, const std::string& p) {
  auto v = opt_number(o, key, p);
  if (v) positive(*v, join(p, key));
  return v;
}

std::optional<bool> opt_boolean(const json& o, const std::string& key, const std::string& p) {
  if (!member(o, key)) return std::nullopt;
  return boolean(o, key, p, false);
}

std::optional<std::string> opt_word(const json& o, const std::string& key, const std::string& p,
                                    std::size_t longest) {
  if (!member(o, key)) return std::nullopt;
  std::string w = upper(text(o, key, p));
  if (w.empty() || w.size() > longest)
    fail(join(p, key), "1 to " + std::to_string(longest) + " characters");
  return w;
}

std::optional<int> opt_integer(const json& o, const std::string& key, const std::string& p) {
  if (!member(o, key)) return std::nullopt;
  return integer(o, key, p, 0);
}

// An inside-film method number the engine knows: 0 to 7, 101 to 122, 201 to
// 215.
std::optional<int> film_method(const json& o, const std::string& key, const std::string& p) {
  const std::optional<int> m = opt_integer(o, key, p);
  if (m && !((*m >= 0 && *m <= 7) || (*m >= 101 && *m <= 122) || (*m >= 201 && *m <= 215)))
    fail(join(p, key), "expected 0 to 7, 101 to 122 or 201 to 215");
  return m;
}

void read_medium(const json& o, const std::string& key, const std::string& p,
                 MediumProperties& m) {
  const json* v = member(o, key);
  if (!v) return;
  const std::string mp = join(p, key);
  if (!v->is_object()) fail(mp, "expected an object");
  const char* keys[5] = {"density_lb_ft3", "viscosity_cp", "heat_capacity_btu_lb_F",
                         "conductivity_btu_hr_ft_F", "expansion_per_F"};
  for (int i = 0; i < 5; ++i) m.values[i] = opt_positive(*v, keys[i], mp);
}

// The fields of the detailed heat-transfer record beyond the pipe's
// surroundings, each named for its meaning.
void read_heat_record(const json& d, const std::string& dp, HeatData& h) {
  h.wax_conductivity = opt_positive(d, "wax_conductivity", dp);
  h.reference_diameter = opt_positive(d, "reference_diameter_in", dp);
  h.film_method = film_method(d, "film_method", dp);
  h.film_method_two_phase = film_method(d, "film_method_two_phase", dp);
  h.given_u_film_mode = opt_integer(d, "given_u_film_mode", dp);
  if (h.given_u_film_mode && *h.given_u_film_mode != 1 && *h.given_u_film_mode != 2)
    fail(join(dp, "given_u_film_mode"), "expected 1 (U as given) or 2 (inside film in series)");
  h.holdup_velocities = opt_boolean(d, "film_velocities_from_holdup", dp);
  h.film_laminar_limit = opt_positive(d, "film_laminar_limit_re", dp);
  h.film_turbulent_limit = opt_positive(d, "film_turbulent_limit_re", dp);
  if (h.film_laminar_limit && h.film_turbulent_limit &&
      *h.film_turbulent_limit < *h.film_laminar_limit)
    fail(join(dp, "film_turbulent_limit_re"), "below the laminar limit");
  h.wax_layer_mode = opt_integer(d, "wax_layer_mode", dp);
  if (const std::optional<int> year = opt_integer(d, "model_year", dp)) {
    if (*year == 1983) h.model_year_code = 1;
    else if (*year == 2000) h.model_year_code = 2;
    else if (*year == 2009) h.model_year_code = 3;
    else fail(join(dp, "model_year"), "expected 1983, 2000 or 2009");
  }
  h.use_burial_depth = opt_boolean(d, "use_burial_depth", dp);
  h.buried_film_factor = opt_positive(d, "buried_film_factor", dp);
  read_medium(d, "water", dp, h.water);
  read_medium(d, "air", dp, h.air);
  h.burial_reference = opt_word(d, "burial_reference", dp, 12);
  if (h.burial_reference && *h.burial_reference != "CENTRELINE" && *h.burial_reference != "TOP")
    fail(join(dp, "burial_reference"), "expected \"CENTRELINE\" or \"TOP\"");
  h.transient_model = opt_word(d, "transient_model", dp, 12);
  h.earth_heat_capacity = opt_positive(d, "earth_heat_capacity_btu_lb_F", dp);
  h.earth_density = opt_positive(d, "earth_density_lb_ft3", dp);
  h.energy_option = opt_integer(d, "energy_option", dp);
}

void read_heat(const json& root, CaseData& c) {
  const std::string p = "heat_transfer";
  const json& o = object(root, "heat_transfer", "");
  c.heat.u = not_negative(number(o, "u_btu_hr_ft2_F", p), join(p, "u_btu_hr_ft2_F"));
  const json* d = member(o, "detailed");
  if (!d) return;
  const std::string dp = join(p, "detailed");
  if (!d->is_object()) fail(dp, "expected an object");
  c.heat.detailed = true;
  if (auto v = opt_number(*d, "wall_conductivity", dp))
    c.heat.wall_conductivity = positive(*v, join(dp, "wall_conductivity"));
  if (auto v = opt_number(*d, "earth_conductivity", dp))
    c.heat.earth_conductivity = positive(*v, join(dp, "earth_conductivity"));
  if (auto v = opt_number(*d, "burial_depth_in", dp))
    c.heat.burial_depth = not_negative(*v, join(dp, "burial_depth_in"));
  if (auto v = opt_number(*d, "ambient_velocity_ft_s", dp))
    c.heat.ambient_velocity = not_negative(*v, join(dp, "ambient_velocity_ft_s"));
  // The coefficient of the detailed data needs the medium around the pipe.
  if (const json* m = member(*d, "ambient_medium"); !m) {
    fail(join(dp, "ambient_medium"), "missing (\"water\" or \"air\")");
  } else {
    if (!m->is_string()) fail(join(dp, "ambient_medium"), "expected a text");
    const std::string medium = m->get<std::string>();
    if (medium == "water") c.heat.ambient_medium = 1;
    else if (medium == "air") c.heat.ambient_medium = 2;
    else fail(join(dp, "ambient_medium"), "expected \"water\" or \"air\"");
  }
  read_heat_record(*d, dp, c.heat);
  if (const json* coats = member(*d, "coats")) {
    const std::string cp = join(dp, "coats");
    if (!coats->is_array()) fail(cp, "expected a list");
    if (coats->size() > 26) fail(cp, "at most 26 coats");
    for (std::size_t i = 0; i < coats->size(); ++i) {
      const std::string ip = cp + "[" + std::to_string(i) + "]";
      const json& k = (*coats)[i];
      if (!k.is_object()) fail(ip, "expected an object");
      Coat coat;
      const std::string none;
      coat.name = text(k, "name", ip, &none);
      if (coat.name.size() > 80) fail(join(ip, "name"), "longer than 80 characters");
      coat.thickness = positive(number(k, "thickness_in", ip), join(ip, "thickness_in"));
      // A layer conducts by its conductivity unless its conductance is given.
      if (auto v = opt_number(k, "film_coefficient_btu_hr_ft2_F", ip))
        coat.film_coefficient = not_negative(*v, join(ip, "film_coefficient_btu_hr_ft2_F"));
      if (auto v = opt_number(k, "reference_diameter_in", ip))
        coat.reference_diameter = positive(*v, join(ip, "reference_diameter_in"));
      if (auto v = opt_number(k, "annulus_parameter", ip)) coat.annulus_parameter = *v;
      if (coat.film_coefficient < 0.0)
        coat.conductivity = positive(number(k, "conductivity", ip), join(ip, "conductivity"));
      else if (auto v = opt_number(k, "conductivity", ip))
        coat.conductivity = positive(*v, join(ip, "conductivity"));
      c.heat.coats.push_back(coat);
    }
  }
}

void read_methods(const json& root, CaseData& c) {
  if (const json* o = member(root, "correlations")) {
    const std::string p = "correlations";
    if (!o->is_object()) fail(p, "expected an object");
    c.vertical = text(*o, "vertical", p, &c.vertical);
    c.horizontal = text(*o, "horizontal", p, &c.horizontal);
    if (c.vertical.empty() || c.vertical.size() > 12) fail(join(p, "vertical"), "1 to 12 characters");
    if (c.horizontal.empty() || c.horizontal.size() > 12)
      fail(join(p, "horizontal"), "1 to 12 characters");
    // One factor for both sets, or each set's own.
    if (auto v = opt_positive(*o, "holdup_tuning", p))
      c.vertical_holdup_tuning = c.horizontal_holdup_tuning = *v;
    if (auto v = opt_positive(*o, "friction_tuning", p))
      c.vertical_friction_tuning = c.horizontal_friction_tuning = *v;
    if (auto v = opt_positive(*o, "vertical_holdup_tuning", p)) c.vertical_holdup_tuning = *v;
    if (auto v = opt_positive(*o, "vertical_friction_tuning", p)) c.vertical_friction_tuning = *v;
    if (auto v = opt_positive(*o, "horizontal_holdup_tuning", p)) c.horizontal_holdup_tuning = *v;
    if (auto v = opt_positive(*o, "horizontal_friction_tuning", p))
      c.horizontal_friction_tuning = *v;
  }
  if (const json* o = member(root, "segments")) {
    const std::string p = "segments";
    if (!o->is_object()) fail(p, "expected an object");
    c.minimum_segments = integer(*o, "minimum", p, c.minimum_segments);
    if (c.minimum_segments < 1) fail(join(p, "minimum"), "must be 1 or more");
    if (auto v = opt_number(*o, "maximum_length_ft", p))
      c.maximum_segment_length = positive(*v, join(p, "maximum_length_ft"));
  }
  if (const json* o = member(root, "settings")) {
    const std::string p = "settings";
    if (!o->is_object()) fail(p, "expected an object");
    if (auto v = opt_number(*o, "threshold_angle_deg", p)) c.threshold_angle = *v;
    c.enthalpy_option = integer(*o, "enthalpy_option", p, c.enthalpy_option);
    if (c.enthalpy_option < 0 || c.enthalpy_option > 2) fail(join(p, "enthalpy_option"), "expected 0, 1 or 2");
    c.ambient_profile = boolean(*o, "ambient_profile", p, c.ambient_profile);
    c.direction = integer(*o, "direction", p, c.direction);
    if (c.direction != 1 && c.direction != -1) fail(join(p, "direction"), "expected 1 or -1");
    if (const json* s = member(*o, "switches")) {
      if (!s->is_array()) fail(join(p, "switches"), "expected a list of switch numbers");
      for (std::size_t i = 0; i < s->size(); ++i) {
        const json& k = (*s)[i];
        const std::string sp = join(p, "switches[" + std::to_string(i) + "]");
        if (!k.is_number_integer()) fail(sp, "expected a whole number");
        const auto n = k.get<long long>();
        if (n < 1 || n > 1000) fail(sp, "expected a switch number from 1 to 1000");
        c.switches.push_back(static_cast<int>(n));
      }
    }
  }
}

void read_inlet(const json& root, CaseData& c) {
  const std::string p = "inlet";
  const json& o = object(root, "inlet", "");
  c.inlet_pressure = positive(number(o, "pressure_psia", p), join(p, "pressure_psia"));
  c.inlet_temperature = number(o, "temperature_degF", p);
  if (c.inlet_temperature < -459.67) fail(join(p, "temperature_degF"), "below absolute zero");
  // A rate of 0 is a shut-in well: its column stands.
  c.rate = not_negative(number(o, "rate", p), join(p, "rate"));
  c.rate_type = upper(text(o, "rate_type", p));
  if (c.rate_type != "LIQ" && c.rate_type != "GAS" && c.rate_type != "MASS")
    fail(join(p, "rate_type"), "expected \"LIQ\" (stb/d), \"GAS\" (MMscf/d) or \"MASS\" (lb/s)");
  if (auto v = opt_number(root, "outlet_pressure_psia", ""))
    c.outlet_pressure = positive(*v, "outlet_pressure_psia");
}

}  // namespace

CaseData read_case(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw CaseError(path + ": cannot be read");
  json root;
  try {
    root = json::parse(in);
  } catch (const json::parse_error& e) {
    throw CaseError(path + ": not valid JSON (" + std::string(e.what()) + ")");
  }
  if (!root.is_object()) throw CaseError(path + ": expected a JSON object");
  CaseData c;
  const std::string unnamed = "case";
  c.name = text(root, "name", "", &unnamed);
  read_fluid(root, c.fluid);
  read_geometry(root, c);
  read_pipe(root, c);
  read_heat(root, c);
  read_methods(root, c);
  read_inlet(root, c);
  return c;
}

}  // namespace piperun
