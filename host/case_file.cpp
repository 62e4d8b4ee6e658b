// Reading a pipe-run case file: JSON into CaseData, each field checked.
#include "host/case_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "platform/nesfield/nesfield.h"

namespace piperun {

namespace {

using json = nlohmann::json;

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw CaseError(path + ": " + what);
}

std::string join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// The keys the reader asked for in each object of the file being read: a
// key of the file it never asked for is one it does not know.
std::map<const json*, std::set<std::string>>* g_asked = nullptr;
// Objects whose keys are entries of a table (parameter numbers) that the
// reader checks itself: their keys are the table's, not keys of the file.
std::set<const json*>* g_tables = nullptr;

const json* member(const json& obj, const std::string& key) {
  if (g_asked) (*g_asked)[&obj].insert(key);
  auto it = obj.find(key);
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

// The DOM parser with the path of the value it is reading, so that a number
// the parser cannot hold (1e999) is blamed on its field.
class PathTrackingParser {
 public:
  explicit PathTrackingParser(json& root) : dom_(root, true) {}

  bool null() { return value(dom_.null()); }
  bool boolean(bool v) { return value(dom_.boolean(v)); }
  bool number_integer(json::number_integer_t v) { return value(dom_.number_integer(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return value(dom_.number_unsigned(v)); }
  bool number_float(json::number_float_t v, const json::string_t& s) {
    return value(dom_.number_float(v, s));
  }
  bool string(json::string_t& v) { return value(dom_.string(v)); }
  bool binary(json::binary_t& v) { return value(dom_.binary(v)); }
  bool start_object(std::size_t n) {
    frames_.push_back({false, {}, 0});
    return dom_.start_object(n);
  }
  bool key(json::string_t& k) {
    frames_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() {
    frames_.pop_back();
    return value(dom_.end_object());
  }
  bool start_array(std::size_t n) {
    frames_.push_back({true, {}, 0});
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return value(dom_.end_array());
  }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    if (e.id == 406) fail(path(), "number out of range (" + token + ")");
    return dom_.parse_error(at, token, e);
  }

 private:
  struct Frame {
    bool array;
    std::string key;
    std::size_t index;
  };
  bool value(bool ok) {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return ok;
  }
  std::string path() const {
    std::string p;
    for (const Frame& f : frames_) {
      if (f.array) p += "[" + std::to_string(f.index) + "]";
      else p += (p.empty() ? "" : ".") + f.key;
    }
    return p.empty() ? "(top level)" : p;
  }
  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::vector<Frame> frames_;
};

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

// A number in its shortest form for messages ("0.5", "20000", "1e+07").
std::string shortest(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The edit distance of two keys (insertions, deletions, substitutions).
std::size_t distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// Every key of the file must be one the reader asked for in its object: a
// misspelt key would otherwise be dropped without a word and its value
// left at a default.
void refuse_unknown_keys(const json& v, const std::string& path,
                         const std::map<const json*, std::set<std::string>>& asked) {
  if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i)
      refuse_unknown_keys(v[i], path + "[" + std::to_string(i) + "]", asked);
    return;
  }
  if (!v.is_object()) return;
  const auto known = asked.find(&v);
  for (const auto& [key, value] : v.items()) {
    if (known != asked.end() && known->second.count(key)) {
      refuse_unknown_keys(value, join(path, key), asked);
      continue;
    }
    std::string nearest;
    if (known != asked.end())
      for (const std::string& k : known->second)
        if (nearest.empty() || distance(key, k) < distance(key, nearest)) nearest = k;
    fail(join(path, key), nearest.empty()
                              ? "unknown key (this object takes no keys)"
                              : "unknown key (the nearest accepted one is \"" + nearest + "\")");
  }
}

// A key the chosen options leave unused: known, so not refused, but noted
// once, since its value changes nothing.
void note_unused(const json& o, const std::string& key, const std::string& path,
                 const std::string& why, std::vector<std::string>& notes) {
  if (member(o, key)) notes.push_back(join(path, key) + " is not used " + why);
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

// A text shown in the summary and passed to the engine: a control character
// would forge lines of the summary or reach a terminal as an escape.
void no_control_characters(const std::string& s, const std::string& where) {
  for (unsigned char ch : s)
    if (ch < 0x20 || ch == 0x7F) fail(where, "must not hold control characters");
}

// The name of a file the run opens: the engine and the loader take a name
// up to its first NUL, and blanks at its ends would be dropped by some and
// kept by others, so neither is accepted.
std::string file_name(const json& obj, const std::string& key, const std::string& path) {
  const std::string f = text(obj, key, path);
  if (f.empty()) fail(join(path, key), "missing (an empty file name)");
  if (f.find('\0') != std::string::npos) fail(join(path, key), "must not hold a NUL character");
  no_control_characters(f, join(path, key));
  if (f.front() == ' ' || f.back() == ' ')
    fail(join(path, key), "must not begin or end with a blank");
  return f;
}

// A text for a fixed-width field of the engine's records: at most width
// characters, and (since the field holds bytes) at most width bytes of UTF-8.
void fits_field(const std::string& s, std::size_t width, const std::string& where) {
  std::size_t characters = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++characters;  // not a continuation byte
  if (characters > width)
    fail(where, "longer than " + std::to_string(width) + " characters");
  if (s.size() > width)
    fail(where, "its " + std::to_string(characters) + " characters take " +
                    std::to_string(s.size()) + " bytes of UTF-8; the field holds " +
                    std::to_string(width));
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void read_fluid(const json& root, CaseData& c) {
  FluidData& f = c.fluid;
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
  // What the stream manager would refuse is refused here, naming the key:
  // its refusal of a description does not say which value was at fault.
  auto within = [&](const char* key, double v, double lo, double hi, const char* unit) {
    if (v > -1e30 && !(v >= lo && v <= hi))
      fail(join(p, key), "must be from " + shortest(lo) + " to " + shortest(hi) + unit);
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
  within("gor_scf_stb", f.gor, 0.0, 1e7, " scf/stb");
  const char* const black_oil_only[] = {"api", "water_gravity", "bubble_point_temperature_degF",
                                        "co2_fraction", "model_number"};
  const char* const const_only[] = {"oil_density_lb_ft3", "water_density_lb_ft3",
                                    "gas_density_lb_ft3", "oil_viscosity_cp",
                                    "water_viscosity_cp", "gas_viscosity_cp", "ideal_gas",
                                    "gas_z", "oil_gas_tension_dyn_cm",
                                    "water_gas_tension_dyn_cm"};
  auto note_all = [&](const auto& keys) {
    for (const char* key : keys) note_unused(o, key, p, "by a " + f.model + " fluid", c.notes);
  };
  if (f.model == "BLACKOIL") note_all(const_only);
  else note_all(black_oil_only);
  if (f.model == "BLACKOIL") {
    set("api", f.api, true);
    set("water_gravity", f.water_sg, true);
    set("bubble_point_psia", f.bubble_point_cal, true);
    if (auto v = opt_number(o, "bubble_point_temperature_degF", p)) f.t_cal = *v;
    set("co2_fraction", f.y_co2, false);
    // The black-oil correlations' ranges.
    within("gas_gravity", f.gas_sg, 0.5, 2.0, "");
    within("api", f.api, 0.0, 100.0, "");
    within("water_gravity", f.water_sg, 0.9, 1.5, "");
    within("co2_fraction", f.y_co2, 0.0, 0.9, "");
    within("bubble_point_psia", f.bubble_point_cal, NSFD_MIN_PRESSURE, NSFD_MAX_PRESSURE, " psia");
    within("bubble_point_temperature_degF", f.t_cal, NSFD_MIN_TEMPERATURE, NSFD_MAX_TEMPERATURE,
           " degF");
    if ((f.bubble_point_cal > -1e30) != (f.t_cal > -1e30))
      fail(join(p, f.t_cal > -1e30 ? "bubble_point_psia" : "bubble_point_temperature_degF"),
           "missing (the bubble point and its temperature go together)");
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
    // Its gas heat capacity (0.53 Btu/(lb F)) must stay above the gas
    // constant R/M of the gravity, 1.05 x 1.986 / (28.97 x 0.53) = 0.136.
    within("gas_gravity", f.gas_sg, 0.14, 1000.0, "");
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
  double md_way = 0.0;  // the sign of the measured-depth steps so far
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    const std::string np = join(p, "nodes[" + std::to_string(i) + "]");
    const json& n = (*nodes)[i];
    if (!n.is_object()) fail(np, "expected an object");
    Node node;
    node.a = number(n, ka, np);
    node.b = number(n, kb, np);
    // Beyond this no pipe reaches; the segment count would be blamed instead.
    constexpr double kFarthest = 1e8;  // ft, about 19,000 miles
    if (std::fabs(node.a) > kFarthest) fail(join(np, ka), "beyond 100,000,000 ft");
    // Up or down, no well or line reaches 100,000 ft (the deepest wells are
    // about 40,000 ft, the highest ground 29,000 ft); beyond it the column
    // leaves the stream manager's pressure range.
    constexpr double kHighest = 1e5;  // ft
    if (std::fabs(node.b) > kHighest) fail(join(np, kb), "beyond 100,000 ft up or down");
    node.ambient = number(n, "ambient_degF", np);
    if (node.ambient < -459.67) fail(join(np, "ambient_degF"), "below absolute zero");
    // The fluid tends to the ambient temperature, so an ambient the stream
    // manager cannot flash at would end the march.
    if (node.ambient < NSFD_MIN_TEMPERATURE || node.ambient > NSFD_MAX_TEMPERATURE)
      fail(join(np, "ambient_degF"), "must be from " + shortest(NSFD_MIN_TEMPERATURE) + " to " +
                                         shortest(NSFD_MAX_TEMPERATURE) +
                                         " degF (the stream manager's range)");
    node.u = opt_number(n, "u_btu_hr_ft2_F", np);
    if (node.u) not_negative(*node.u, join(np, "u_btu_hr_ft2_F"));
    if (c.geometry_mode == 1 && i > 0) {
      const Node& prev = c.nodes.back();
      const double dmd = node.a - prev.a, dtvd = std::fabs(node.b - prev.b);
      // A survey runs one way along the hole.
      if ((md_way > 0.0 && dmd < 0.0) || (md_way < 0.0 && dmd > 0.0))
        fail(join(np, ka), "turns back: measured depths must rise or fall all along the path");
      if (dmd != 0.0) md_way = dmd;
      // A vertical change above the measured one is taken as a vertical
      // step (rounding of the survey); well beyond rounding it is an error.
      const double excess = dtvd - std::fabs(dmd);
      if (excess > 0.0) {
        if (excess > std::max(1.0, 1e-3 * std::fabs(dmd)))
          fail(join(np, kb), "changes more than the measured depth from the node before");
        c.notes.push_back(join(np, kb) + ": changes by " + shortest(dtvd) + " ft over " +
                          shortest(std::fabs(dmd)) +
                          " ft of measured depth; the step is taken as vertical");
      }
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
    if (c.outer_diameter <= c.inner_diameter)
      fail(join(p, "outer_diameter_in"), "not above the tubing inner diameter");
  } else {
    for (const char* key : {"outer_diameter_in", "casing_inner_diameter_in"})
      note_unused(o, key, p, "by flow_type \"tubing\" (the outer diameter is the bore and two walls)",
                  c.notes);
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
  if (auto v = opt_number(o, "u_btu_hr_ft2_F", p))
    c.heat.u = not_negative(*v, join(p, "u_btu_hr_ft2_F"));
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
  // A pipe buried at a finite depth loses its heat through the ground, whose
  // conductivity has no default a case could mean.
  if (c.heat.burial_depth >= 0.0 && c.heat.burial_depth < PIPE_INFINITE_DEPTH_IN &&
      c.heat.earth_conductivity < 0.0)
    fail(join(dp, "earth_conductivity"), "missing: a pipe with a burial_depth_in needs the "
                                         "conductivity of its ground");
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
      fits_field(coat.name, 80, join(ip, "name"));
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

// A keyword of a fixed list, given in any case like the other keywords of
// the file; the list's own spelling is returned.
std::string one_of(const json& o, const std::string& key, const std::string& p,
                   std::initializer_list<const char*> words) {
  const std::string v = upper(text(o, key, p));
  std::string list;
  for (const char* w : words) {
    if (v == upper(w)) return w;
    list += std::string(list.empty() ? "" : ", ") + "\"" + w + "\"";
  }
  fail(join(p, key), "expected one of " + list);
}

// A factor of a gradient: above 0 and at most 1.
std::optional<double> opt_fraction(const json& o, const std::string& key, const std::string& p) {
  auto v = opt_number(o, key, p);
  if (v && !(*v > 0.0 && *v <= 1.0)) fail(join(p, key), "must be above 0 and at most 1");
  return v;
}

std::optional<CodeSet> read_codes(const json& o, const std::string& key, const std::string& p) {
  const json* v = member(o, key);
  if (!v) return std::nullopt;
  const std::string cp = join(p, key);
  if (!v->is_object()) fail(cp, "expected an object");
  CodeSet set;
  for (auto [field, name] : {std::pair{&set.pressure_loss, "pressure_loss"},
                             std::pair{&set.holdup, "holdup"}, std::pair{&set.map, "map"},
                             std::pair{&set.source, "source"}}) {
    if (!member(*v, name)) continue;
    const std::string t = text(*v, name, cp);
    if (t.empty()) fail(join(cp, name), "1 to 12 characters");
    fits_field(t, 12, join(cp, name));
    no_control_characters(t, join(cp, name));
    *field = t;
  }
  return set;
}

void read_engine_options(const json& root, CaseData& c) {
  EngineOptions& e = c.engine;
  if (const json* o = member(root, "methods")) {
    const std::string p = "methods";
    if (!o->is_object()) fail(p, "expected an object");
    if (member(*o, "single_phase_method"))
      e.single_phase_method = one_of(*o, "single_phase_method", p,
                                     {"MOODY", "AGA", "HAZWILL", "PAN-A", "PAN-B", "WEYMOUTH",
                                      "CULSMITH"});
    e.pipeline_efficiency = opt_fraction(*o, "pipeline_efficiency", p);
    e.aga_drag_factor = opt_fraction(*o, "aga_drag_factor", p);
    if (const json* t = member(*o, "segment_tolerances")) {
      const std::string tp = join(p, "segment_tolerances");
      if (!t->is_array() || t->empty() || t->size() > 3)
        fail(tp, "expected a list of 1 to 3 tolerance groups");
      for (std::size_t i = 0; i < t->size(); ++i) {
        const json& g = (*t)[i];
        const std::string gp = tp + "[" + std::to_string(i) + "]";
        if (!g.is_object()) fail(gp, "expected an object");
        ToleranceGroup group;
        if (auto v = opt_positive(g, "absolute", gp)) group.absolute = *v;
        if (auto v = opt_positive(g, "relative", gp)) group.relative = *v;
        group.mode = integer(g, "mode", gp, 1);
        if (group.mode < 0 || group.mode > 100) fail(join(gp, "mode"), "expected 0 to 100");
        e.tolerances.push_back(group);
      }
    }
    e.slug_statistics = opt_boolean(*o, "slug_statistics", p);
    if (member(*o, "slug_size_correlation"))
      e.slug_size_correlation =
          one_of(*o, "slug_size_correlation", p, {"OFF", "NORRISO", "BRILL", "SSB", "NORRISR"});
    if (member(*o, "erosion_method"))
      e.erosion_method = one_of(*o, "erosion_method", p, {"API", "SALAMA1", "SALAMA2"});
    e.erosional_constant = opt_positive(*o, "erosional_constant", p);
    if (member(*o, "corrosion_method"))
      e.corrosion_method = one_of(*o, "corrosion_method", p, {"none", "DEWAARD"});
    if (auto v = opt_number(*o, "water_ph", p)) {
      if (!(*v >= 0.0 && *v <= 14.0)) fail(join(p, "water_ph"), "must be from 0 to 14");
      e.water_ph = v;
    }
  }
  if (const json* o = member(root, "engine_settings")) {
    const std::string p = "engine_settings";
    if (!o->is_object()) fail(p, "expected an object");
    e.freeze_segment_properties = opt_boolean(*o, "freeze_segment_properties", p);
    e.pressure_limits_off = opt_boolean(*o, "pressure_limits_off", p);
    if (const json* s = member(*o, "supp")) {
      const std::string sp = join(p, "supp");
      if (!s->is_object()) fail(sp, "expected an object of parameter numbers and values");
      for (const auto& [k, v] : s->items()) {
        const std::string kp = sp + "." + k;
        std::size_t used = 0;
        int n = 0;
        try {
          n = std::stoi(k, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used != k.size() || n < 1 || n > 200) fail(kp, "expected a parameter number from 1 to 200");
        if (g_asked) (*g_asked)[s].insert(k);
        if (g_tables) g_tables->insert(s);
        e.supp.emplace_back(n, number_value(v, kp));
      }
    }
  }
}

void read_methods(const json& root, CaseData& c) {
  if (const json* o = member(root, "correlations")) {
    const std::string p = "correlations";
    if (!o->is_object()) fail(p, "expected an object");
    c.vertical = text(*o, "vertical", p, &c.vertical);
    c.horizontal = text(*o, "horizontal", p, &c.horizontal);
    if (c.vertical.empty()) fail(join(p, "vertical"), "1 to 12 characters");
    if (c.horizontal.empty()) fail(join(p, "horizontal"), "1 to 12 characters");
    fits_field(c.vertical, 12, join(p, "vertical"));
    fits_field(c.horizontal, 12, join(p, "horizontal"));
    // A name is text: a control character (a NUL, say) would end it early
    // for the engine, which takes a name cut to nothing as the table's first.
    for (const auto& [name, key] : {std::pair{&c.vertical, "vertical"}, std::pair{&c.horizontal, "horizontal"}})
      for (unsigned char ch : *name)
        if (ch < 32 || ch == 127) fail(join(p, key), "contains a control character");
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
    c.engine.vertical_codes = read_codes(*o, "vertical_codes", p);
    c.engine.horizontal_codes = read_codes(*o, "horizontal_codes", p);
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
    if (auto v = opt_number(*o, "threshold_angle_deg", p)) {
      if (!(*v >= 0.0 && *v <= 90.0)) fail(join(p, "threshold_angle_deg"), "must be from 0 to 90 deg");
      c.threshold_angle = *v;
    }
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
  // States the stream manager cannot flash are refused here, naming the
  // field, rather than ending the engine's first flash.
  auto state = [](double v, double lo, double hi, const char* unit, const std::string& where) {
    if (!(v >= lo && v <= hi))
      fail(where, "must be from " + shortest(lo) + " to " + shortest(hi) + unit +
                      " (the stream manager's range)");
    return v;
  };
  c.inlet_pressure = state(number(o, "pressure_psia", p), NSFD_MIN_PRESSURE, NSFD_MAX_PRESSURE,
                           " psia", join(p, "pressure_psia"));
  c.inlet_temperature = state(number(o, "temperature_degF", p), NSFD_MIN_TEMPERATURE,
                              NSFD_MAX_TEMPERATURE, " degF", join(p, "temperature_degF"));
  // A rate of 0 is a shut-in well: its column stands. A negative one is
  // refused: the direction of flow is the march's, not the rate's sign.
  c.rate = number(o, "rate", p);
  if (!(c.rate >= 0.0))
    fail(join(p, "rate"), "must not be negative (the direction of flow is settings.direction)");
  c.rate_type = upper(text(o, "rate_type", p));
  if (c.rate_type != "LIQ" && c.rate_type != "GAS" && c.rate_type != "MASS")
    fail(join(p, "rate_type"), "expected \"LIQ\" (stb/d), \"GAS\" (MMscf/d) or \"MASS\" (lb/s)");
  if (c.rate_type == "GAS") {
    const FluidData& f = c.fluid;
    if (!(f.gor > 0.0))
      fail(join(p, "rate_type"), "\"GAS\" needs a fluid with gas (fluid.gor_scf_stb above 0)");
    if (f.water_cut >= 100.0)
      fail(join(p, "rate_type"),
           "\"GAS\" needs a fluid with gas (fluid.water_cut_percent of 100 leaves no oil to "
           "carry it)");
  }
  if (auto v = opt_number(root, "outlet_pressure_psia", ""))
    c.outlet_pressure = state(*v, NSFD_MIN_PRESSURE, NSFD_MAX_PRESSURE, " psia",
                              "outlet_pressure_psia");
}

// Heat-transfer inputs the chosen enthalpy option does not use: options 0
// and 1 take the given coefficient, option 2 computes it from the detailed
// data (a given coefficient of 0 still means no heat transfer).
void check_heat_use(CaseData& c) {
  const std::string p = "heat_transfer";
  if (c.enthalpy_option != 2 && c.heat.detailed)
    fail(join(p, "detailed"), "used only with settings.enthalpy_option 2 (options 0 and 1 "
                              "take the given coefficient u_btu_hr_ft2_F)");
  // The given coefficient may be left out only where the detailed data
  // compute it; the engine then takes it as "none" (heat transfer on).
  if (c.heat.u < 0.0) {
    if (c.enthalpy_option != 2 || !c.heat.detailed)
      fail(join(p, "u_btu_hr_ft2_F"), "missing (only settings.enthalpy_option 2 with detailed "
                                      "data computes the coefficient)");
    c.heat.u = kNoneReal;
  }
  if (c.enthalpy_option != 2) return;
  const bool per_node = !c.nodes.empty() && c.nodes.front().u.has_value();
  const char* why = " is not used with settings.enthalpy_option 2, which computes the coefficient "
                    "from the detailed data (only 0, no heat transfer, is taken)";
  if (per_node) {
    bool all_zero = true;
    for (const Node& n : c.nodes) all_zero = all_zero && *n.u == 0.0;
    if (!all_zero) c.notes.push_back("geometry.nodes[].u_btu_hr_ft2_F" + std::string(why));
  } else if (c.heat.u != 0.0 && c.heat.u != kNoneReal) {
    c.notes.push_back(join(p, "u_btu_hr_ft2_F") + why);
  }
  if (!c.heat.detailed)
    c.notes.push_back(join(p, "detailed") +
                      ": not given; the engine's default heat-transfer data are used");
}

// The plug-in correlation block, and the pairing of "USER" names with it.
void read_plugin(const json& root, CaseData& c) {
  const auto user = [](const std::string& n) { return upper(n).rfind("USER", 0) == 0; };
  const bool wants = user(c.vertical) || user(c.horizontal);
  const json* o = member(root, "plugin");
  if (!o) {
    if (wants)
      fail(user(c.vertical) ? "correlations.vertical" : "correlations.horizontal",
           "a USER correlation needs the plugin block");
    return;
  }
  const std::string p = "plugin";
  if (!o->is_object()) fail(p, "expected an object");
  if (!wants) fail(p, "no correlation name begins with USER");
  PluginData d;
  d.library = file_name(*o, "library", p);
  // A name without a directory part would make the loader search for it.
  if (d.library.find('/') == std::string::npos)
    fail(join(p, "library"), "expected a path to the library file (with a directory part)");
  d.routine = text(*o, "routine", p);
  if (d.routine.empty() || d.routine.size() > 255) fail(join(p, "routine"), "1 to 255 characters");
  if (d.routine.find('\0') != std::string::npos)
    fail(join(p, "routine"), "must not hold a NUL character");
  // The routine's name is the display name unless one is given, and that
  // field holds 80 characters.
  if (!member(*o, "display_name") && d.routine.size() > 80)
    fail(join(p, "routine"), "longer than 80 characters (give a shorter display_name beside it)");
  d.link_type = integer(*o, "link_type", p, 0);
  const int n = d.link_type > 1000 ? d.link_type - 1000 : d.link_type;
  if (d.link_type < 1 || d.link_type > 2000 ||
      !(n == 2 || n == 3 || n == 4 || n == 5 || n == 6 || n == 7 || n == 8 || n == 11 || n == 21))
    fail(join(p, "link_type"), "expected 2 to 8, 11 or 21, or one of these plus 1000");
  const std::string blank;
  d.options = text(*o, "options", p, &blank);
  if (d.options.size() > 100) fail(join(p, "options"), "longer than 100 characters");
  d.display_name = text(*o, "display_name", p, &d.routine);
  if (d.display_name.size() > 80) fail(join(p, "display_name"), "longer than 80 characters");
  d.initial_regime = text(*o, "initial_regime", p, &blank);
  if (d.initial_regime.size() > 12) fail(join(p, "initial_regime"), "longer than 12 characters");
  c.plugin = d;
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
  // A step's deposit grows from the flowing state at the step's start, which
  // a year of deposit has long changed; longer steps are typing errors.
  constexpr double kLongestStep = 8760.0;  // h, a year
  if (x.time_step_h > kLongestStep)
    fail(join(p, "time_step_h"), "must not be above 8760 h (a year)");
  x.steps = integer(*w, "steps", p, 0);
  if (x.steps < 1 || x.steps > 1000) throw CaseError(join(p, "steps") + ": expected 1 to 1000");
  if (const auto v = opt_number(*w, "wax_density_lb_ft3", p))
    x.wax_density = positive(*v, join(p, "wax_density_lb_ft3"));
  x.roughness_option = integer(*w, "roughness_option", p, 1);
  if (x.roughness_option != 1 && x.roughness_option != 2)
    fail(join(p, "roughness_option"),
         "expected 1 (the pipe keeps its roughness) or 2 (the deposit's roughness)");
  note_unused(*w, x.model == "SHELL" ? "data_file" : "shell_table", p,
              "by the " + x.model + " model", c.notes);
  if (x.model != "SHELL") {
    std::filesystem::path f = file_name(*w, "data_file", p);
    if (f.is_relative()) f = std::filesystem::absolute(case_path).parent_path() / f;
    x.data_file = f.string();
    if (x.data_file.size() > 256)
      throw CaseError(join(p, "data_file") + ": longer than 256 characters");
    // The models read the file whole: only a regular file of bounded size
    // (not a FIFO that blocks for ever, nor a device that never ends).
    constexpr std::uintmax_t kLargestDataFile = 16u << 20;  // bytes; data files are a few kB
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(f, ec);
    const std::string named = join(p, "data_file") + ": \"" + x.data_file + "\" ";
    if (ec || !std::filesystem::exists(st)) throw CaseError(named + "does not exist");
    if (!std::filesystem::is_regular_file(st)) throw CaseError(named + "is not a regular file");
    if (std::filesystem::file_size(f, ec) > kLargestDataFile || ec)
      throw CaseError(named + "is larger than 16 MiB");
    if (!std::ifstream(f)) throw CaseError(named + "cannot be read");
  } else {
    const json* t = member(*w, "shell_table");
    if (!t || !t->is_array() || t->empty() || t->size() > 30)
      throw CaseError(join(p, "shell_table") + ": expected 1 to 30 [value, temperature_F] pairs");
    for (std::size_t i = 0; i < t->size(); ++i) {
      const json& e = (*t)[i];
      const std::string where = join(p, "shell_table") + "[" + std::to_string(i) + "]";
      if (!e.is_array() || e.size() != 2) throw CaseError(where + ": expected [value, temperature_F]");
      x.shell_table.emplace_back(not_negative(number_value(e[0], where), where),
                                 number_value(e[1], where));
    }
  }
  c.wax = x;
}

// flow_regime_maps: at most one map at node 1 and one at another node.
void read_maps(const json& root, CaseData& c) {
  const std::string p = "flow_regime_maps";
  const json* list = member(root, p);
  if (!list) return;
  if (!list->is_array()) fail(p, "expected a list of at most two maps");
  if (list->size() > 2) fail(p, "at most two maps (one at node 1, one at another node)");
  const int nodes = static_cast<int>(c.nodes.size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string ip = p + "[" + std::to_string(i) + "]";
    const json& o = (*list)[i];
    if (!o.is_object()) fail(ip, "expected an object");
    MapRequest m;
    if (!member(o, "node")) fail(join(ip, "node"), "missing");
    m.node = integer(o, "node", ip, 0);
    if (m.node < 1 || m.node > nodes)
      fail(join(ip, "node"), "expected a node number from 1 to " + std::to_string(nodes));
    m.method = upper(text(o, "method", ip));
    if (m.method != "MGA" && m.method != "TD" && m.method != "1" && m.method != "0")
      fail(join(ip, "method"), "expected \"MGA\", \"TD\", \"1\" (the segment's correlation) "
                               "or \"0\" (no map)");
    const std::string none;
    m.title = text(o, "title", ip, &none);
    fits_field(m.title, 80, join(ip, "title"));
    // The title becomes part of records of the report and the map plot
    // file: a line end in it would start records of its own.
    no_control_characters(m.title, join(ip, "title"));
    std::optional<MapRequest>& slot = c.maps[m.node == 1 ? 0 : 1];
    if (slot)
      fail(join(ip, "node"), m.node == 1 ? "a second map at node 1 (one map at node 1 and one "
                                           "at another node)"
                                         : "a second map away from node 1 (one map at node 1 "
                                           "and one at another node)");
    slot = m;
  }
}

}  // namespace

void read_completion(const json& root, CaseData& c) {
  const json* o = member(root, "completion");
  if (!o) return;
  const std::string p = "completion";
  if (!o->is_object()) fail(p, "expected an object");
  CompletionData k;
  k.layer_pressure = positive(number(*o, "layer_pressure_psia", p), join(p, "layer_pressure_psia"));
  if (k.layer_pressure > NSFD_MAX_PRESSURE)
    fail(join(p, "layer_pressure_psia"), "must not be above " + shortest(NSFD_MAX_PRESSURE) +
                                             " psia (the stream manager's range)");
  k.inflow_model = upper(text(*o, "inflow_model", p));
  const bool given_pi = k.inflow_model == "DWELLPI";
  if (!given_pi && k.inflow_model != "SSOIL" && k.inflow_model != "SSGAS" &&
      k.inflow_model != "PSSOIL" && k.inflow_model != "PSSGAS")
    fail(join(p, "inflow_model"),
         "expected \"SSOIL\", \"SSGAS\", \"PSSOIL\", \"PSSGAS\" or \"DWELLPI\"");
  const std::string by = "by inflow_model \"" + k.inflow_model + "\"";
  if (given_pi) {
    for (const char* key : {"permeability_md", "vertical_permeability_md", "thickness_ft",
                            "drainage_radius_ft", "skin"})
      note_unused(*o, key, p, by, c.notes);
    k.productivity_index = not_negative(number(*o, "productivity_index_per_ft", p),
                                        join(p, "productivity_index_per_ft"));
    k.productivity_phase = upper(text(*o, "productivity_phase", p, &k.productivity_phase));
    const std::string& ph = k.productivity_phase;
    if (ph != "LIQ" && ph != "MASSI" && ph != "MASS" && ph != "GAS" && ph != "MASSC")
      fail(join(p, "productivity_phase"),
           "expected \"LIQ\", \"MASSI\", \"MASS\", \"GAS\" or \"MASSC\"");
  } else {
    for (const char* key : {"productivity_index_per_ft", "productivity_phase"})
      note_unused(*o, key, p, by, c.notes);
    k.permeability = positive(number(*o, "permeability_md", p), join(p, "permeability_md"));
    if (auto v = opt_number(*o, "vertical_permeability_md", p))
      k.vertical_permeability = positive(*v, join(p, "vertical_permeability_md"));
    k.thickness = positive(number(*o, "thickness_ft", p), join(p, "thickness_ft"));
    // The inflow of the layer models goes as 1 / (ln(r_e / r_w) + s): the
    // drainage radius lies beyond the wellbore (the bore of the pipe), and
    // the skin keeps that sum above 0; a skin above 1000 is a typing error.
    const double r_w = (c.flow_type == 1 ? c.inner_diameter : c.casing_inner_diameter) / 24.0;
    if (auto v = opt_number(*o, "drainage_radius_ft", p)) {
      k.drainage_radius = *v;
      if (!(*v > r_w))
        fail(join(p, "drainage_radius_ft"), "must lie beyond the wellbore radius (" +
                                                shortest(r_w) + " ft)");
    }
    if (auto v = opt_number(*o, "skin", p)) {
      k.skin = *v;
      if (k.skin > 1000.0) fail(join(p, "skin"), "must not be above 1000");
      if (k.drainage_radius > 0.0 && !(std::log(k.drainage_radius / r_w) + k.skin > 0.0))
        fail(join(p, "skin"), "must be above -ln(drainage radius / wellbore radius) = " +
                                  shortest(-std::log(k.drainage_radius / r_w)));
    }
  }
  if (auto v = opt_number(*o, "interval_start_ft", p)) k.interval_start = *v;
  k.interval_end = number(*o, "interval_end_ft", p);
  if (!(k.interval_end > k.interval_start))
    fail(join(p, "interval_end_ft"), "must lie beyond interval_start_ft");
  // The interval lies along the sector's path, from its first node.
  double length = 0.0;
  for (std::size_t i = 1; i < c.nodes.size(); ++i) {
    const Node &a = c.nodes[i - 1], &b = c.nodes[i];
    length += c.geometry_mode == 1 ? std::fabs(b.a - a.a) : std::hypot(b.a - a.a, b.b - a.b);
  }
  if (k.interval_start < 0.0) fail(join(p, "interval_start_ft"), "must not be negative");
  if (k.interval_end > length * (1.0 + 1e-9))
    fail(join(p, "interval_end_ft"), "beyond the end of the path (" + shortest(length) + " ft)");
  // Below a hundredth of a foot no segment resolves the inflow.
  if (k.interval_end - k.interval_start < 0.01)
    fail(join(p, "interval_end_ft"), "the interval must be at least 0.01 ft long");
  c.completion = k;
}

namespace {

// The keys asked of each object under v, by the object's path; a table's
// entries are not keys.
void collect_asked(const json& v, const std::string& path,
                   const std::map<const json*, std::set<std::string>>& asked,
                   const std::set<const json*>& tables, std::set<std::string>& out) {
  if (v.is_array())
    for (const json& e : v) collect_asked(e, path + "[]", asked, tables, out);
  if (!v.is_object() || tables.count(&v)) return;
  if (const auto known = asked.find(&v); known != asked.end())
    for (const std::string& k : known->second) out.insert(join(path, k));
  for (const auto& [key, value] : v.items())
    collect_asked(value, join(path, key), asked, tables, out);
}

}  // namespace

CaseData read_case(const std::string& path, std::set<std::string>* asked_keys) {
  std::ifstream in(path);
  if (!in) throw CaseError(path + ": cannot be read");
  json root;
  try {
    PathTrackingParser parser(root);
    json::sax_parse(in, &parser);
  } catch (const json::exception& e) {
    throw CaseError(path + ": not valid JSON (" + std::string(e.what()) + ")");
  }
  if (!root.is_object()) throw CaseError(path + ": expected a JSON object");
  std::map<const json*, std::set<std::string>> asked;
  std::set<const json*> tables;
  struct Log {
    Log(std::map<const json*, std::set<std::string>>* a, std::set<const json*>* t) {
      g_asked = a;
      g_tables = t;
    }
    ~Log() {
      g_asked = nullptr;
      g_tables = nullptr;
    }
  } log(&asked, &tables);
  CaseData c;
  const std::string unnamed = "case";
  c.name = text(root, "name", "", &unnamed);
  no_control_characters(c.name, "name");
  read_fluid(root, c);
  read_geometry(root, c);
  read_pipe(root, c);
  read_heat(root, c);
  read_methods(root, c);
  read_engine_options(root, c);
  read_inlet(root, c);
  read_maps(root, c);
  read_completion(root, c);
  check_heat_use(c);
  read_wax(root, path, c);
  read_plugin(root, c);
  refuse_unknown_keys(root, "", asked);
  // The BP inside-film method takes its film from the BP wax model.
  for (const auto& [m, key] : {std::pair{c.heat.film_method, "film_method"},
                               std::pair{c.heat.film_method_two_phase, "film_method_two_phase"}})
    if (m == 7 && !(c.wax && c.wax->model == "BP"))
      fail(join("heat_transfer.detailed", key), "method 7 needs the BP wax model (wax.model \"BP\")");
  // The black-oil correlations stand on the oil's gravity, the gas's, the
  // gas-oil ratio and the water cut: none has a default a user may lean on
  // (a ratio left out would march a fluid without gas). Checked after the
  // unknown keys, so that a misspelt one is named as such.
  if (c.fluid.model == "BLACKOIL")
    for (const char* key : {"api", "gas_gravity", "gor_scf_stb", "water_cut_percent"})
      if (!member(root.at("fluid"), key))
        fail(join("fluid", key), "missing (a BLACKOIL fluid has no default for it)");
  if (asked_keys) collect_asked(root, "", asked, tables, *asked_keys);
  return c;
}

}  // namespace piperun
