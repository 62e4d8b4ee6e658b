// Reading a pipe-run case file: JSON into CaseData, each field checked.
#include "host/case_file.h"

#include <cmath>
#include <filesystem>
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
  set("water_cut_percent", f.water_cut, false);
  if (f.water_cut > 100.0) fail(join(p, "water_cut_percent"), "must not be above 100");
  if (f.model == "BLACKOIL") {
    set("api", f.api, true);
    set("water_gravity", f.water_sg, true);
    set("bubble_point_psia", f.bubble_point_cal, true);
    if (auto v = opt_number(o, "bubble_point_temperature_degF", p)) f.t_cal = *v;
    set("co2_fraction", f.y_co2, false);
  } else {
    set("oil_density_lb_ft3", f.oil_density, true);
    set("water_density_lb_ft3", f.water_density, true);
    set("gas_density_lb_ft3", f.gas_density, true);
    set("oil_viscosity_cp", f.oil_viscosity, true);
    set("water_viscosity_cp", f.water_viscosity, true);
    set("gas_viscosity_cp", f.gas_viscosity, true);
    f.ideal_gas = boolean(o, "ideal_gas", p, false);
    set("gas_z", f.gas_z, true);
    if (!f.ideal_gas && f.gas_density < 0 && f.gor > 0)
      fail(join(p, "gas_density_lb_ft3"), "missing (needed with gas unless ideal_gas is true)");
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
      coat.conductivity = positive(number(k, "conductivity", ip), join(ip, "conductivity"));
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
    if (auto v = opt_number(*o, "holdup_tuning", p)) c.holdup_tuning = positive(*v, join(p, "holdup_tuning"));
    if (auto v = opt_number(*o, "friction_tuning", p))
      c.friction_tuning = positive(*v, join(p, "friction_tuning"));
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
  c.rate = positive(number(o, "rate", p), join(p, "rate"));
  c.rate_type = upper(text(o, "rate_type", p));
  if (c.rate_type != "LIQ" && c.rate_type != "GAS" && c.rate_type != "MASS")
    fail(join(p, "rate_type"), "expected \"LIQ\" (stb/d), \"GAS\" (MMscf/d) or \"MASS\" (lb/s)");
  if (auto v = opt_number(root, "outlet_pressure_psia", ""))
    c.outlet_pressure = positive(*v, "outlet_pressure_psia");
}

void read_wax(const json& root, const std::string& case_path, CaseData& c) {
  const json* w = member(root, "wax");
  if (!w) return;
  const std::string p = "wax";
  if (!w->is_object()) throw CaseError(p + ": expected an object");
  WaxData x;
  x.model = upper(text(*w, "model", p, nullptr));
  if (x.model != "BP" && x.model != "SHELL" && x.model != "KAZS" && x.model != "KAZM")
    throw CaseError(join(p, "model") + ": expected \"BP\", \"SHELL\", \"KAZS\" or \"KAZM\"");
  x.time_step_h = positive(number(*w, "time_step_h", p), join(p, "time_step_h"));
  x.steps = integer(*w, "steps", p, 0);
  if (x.steps < 1 || x.steps > 1000) throw CaseError(join(p, "steps") + ": expected 1 to 1000");
  if (const auto v = opt_number(*w, "wax_density_lb_ft3", p))
    x.wax_density = positive(*v, join(p, "wax_density_lb_ft3"));
  x.roughness_option = integer(*w, "roughness_option", p, 1);
  if (x.model != "SHELL") {
    std::filesystem::path f = text(*w, "data_file", p, nullptr);
    if (f.is_relative()) f = std::filesystem::absolute(case_path).parent_path() / f;
    x.data_file = f.string();
    if (x.data_file.size() > 256)
      throw CaseError(join(p, "data_file") + ": longer than 256 characters");
  } else {
    const json* t = member(*w, "shell_table");
    if (!t || !t->is_array() || t->empty() || t->size() > 30)
      throw CaseError(join(p, "shell_table") + ": expected 1 to 30 [value, temperature_F] pairs");
    for (std::size_t i = 0; i < t->size(); ++i) {
      const json& e = (*t)[i];
      const std::string where = join(p, "shell_table") + "[" + std::to_string(i) + "]";
      if (!e.is_array() || e.size() != 2) throw CaseError(where + ": expected [value, temperature_F]");
      x.shell_table.emplace_back(number_value(e[0], where), number_value(e[1], where));
    }
  }
  c.wax = x;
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
  read_wax(root, path, c);
  return c;
}

}  // namespace piperun
