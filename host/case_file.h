#pragma once
// A case file of pipe-run: what the host reads from JSON before it builds
// the engine's records. Every value is checked here; a bad file gives a
// CaseError naming the field.
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace piperun {

class CaseError : public std::runtime_error {
 public:
  explicit CaseError(const std::string& what) : std::runtime_error(what) {}
};

struct FluidData {
  std::string model;  // "CONST" or "BLACKOIL"
  // Unset values stay at -1e31 and take the stream manager's defaults.
  double gas_sg = -1e31, gor = -1e31, water_cut = -1e31;
  double api = -1e31, water_sg = -1e31, bubble_point_cal = -1e31, t_cal = -1e31;
  double y_co2 = -1e31;
  double oil_density = -1e31, water_density = -1e31, gas_density = -1e31;
  double oil_viscosity = -1e31, water_viscosity = -1e31, gas_viscosity = -1e31;
  bool ideal_gas = false;
  double gas_z = -1e31;
  int bomodel = 0;  // BLACKOIL model number; 0 keeps the stream manager's
  double cp_oil = -1e31, cp_gas = -1e31, cp_water = -1e31;  // Btu/(lb F)
  double k_oil = -1e31, k_gas = -1e31, k_water = -1e31;     // Btu/(h ft F)
  double oil_water_tension = -1e31;                          // dyn/cm
  double oil_gas_tension = -1e31, water_gas_tension = -1e31; // CONST, dyn/cm
  double bubble_point = -1e31;  // CONST: reported only, psia
};

struct Node {
  double a = 0.0;  // mode 1: measured depth; mode 2: horizontal distance (ft)
  double b = 0.0;  // mode 1: true vertical depth; mode 2: elevation (ft)
  double ambient = 0.0;  // degF
  std::optional<double> u;  // per-node overall coefficient
};

struct Coat {
  std::string name;
  double thickness = 0.0;     // in
  double conductivity = -1e31;  // Btu/(h ft F); unset with a given film coefficient
  double film_coefficient = -1e31;  // Btu/(h ft2 F), given conductance of the layer
  double reference_diameter = -1e31;  // in, of the given film coefficient
  std::optional<double> annulus_parameter;
};

// The five properties of an ambient medium; unset ones keep the record's.
struct MediumProperties {
  std::optional<double> values[5];  // density, viscosity, heat capacity, conductivity, expansion
};

// The engine's "none" of a real field: a given coefficient left out where
// the detailed data compute it.
inline constexpr double kNoneReal = 1e31;

struct HeatData {
  double u = -1e31;  // Btu/(h ft2 F); kNoneReal when left out under enthalpy option 2
  bool detailed = false;
  double wall_conductivity = -1e31, earth_conductivity = -1e31, burial_depth = -1e31;
  double ambient_velocity = -1e31;
  int ambient_medium = -17777;  // 1 water, 2 air
  std::vector<Coat> coats;
  // Fields of the heat-transfer record; unset ones keep its default image.
  std::optional<double> wax_conductivity, reference_diameter, film_laminar_limit,
      film_turbulent_limit, buried_film_factor, earth_heat_capacity, earth_density;
  std::optional<int> given_u_film_mode, film_method, film_method_two_phase, wax_layer_mode,
      model_year_code, energy_option;
  std::optional<bool> holdup_velocities;
  // false: the pipe counts as exposed whatever its burial depth.
  std::optional<bool> use_burial_depth;
  MediumProperties water, air;
  std::optional<std::string> burial_reference, transient_model;
};

// A plug-in correlation: the shared library (a path as the user gives it,
// never searched for), the routine's name, its link type and what the
// correlation set carries for it. It serves every correlation whose name
// begins with "USER".
struct PluginData {
  std::string library;
  std::string routine;
  int link_type = 0;
  std::string options, display_name, initial_regime;
};

// A flow-regime map the engine draws at a node: method "1" (the segment's
// own correlation), "TD", "MGA" or "0" (none), and its title.
struct MapRequest {
  int node = 0;
  std::string method;
  std::string title;
};

// A completion along the whole sector: the reservoir layer and its inflow
// model (ft, md, psia).
struct CompletionData {
  double layer_pressure = 0.0;
  std::string inflow_model;  // "SSOIL", "SSGAS", "PSSOIL", "PSSGAS", "DWELLPI"
  double permeability = 1e31, vertical_permeability = 1e31;
  double thickness = 0.0, drainage_radius = 0.0, skin = 0.0;
  double productivity_index = 0.0;  // per ft, "DWELLPI"
  std::string productivity_phase = "LIQ";
  double interval_start = 0.0, interval_end = 0.0;  // ft along the sector
};

// Wax deposition over time steps: the model, its data file (absolute, or
// relative to the case file), the step length and count.
struct WaxData {
  std::string model;      // "BP", "SHELL", "KAZS" or "KAZM"
  std::string data_file;  // BP and KAZ: the model's fluid data file
  double time_step_h = 0.0;
  int steps = 0;
  double wax_density = 55.0000001;  // lb/ft3; the record's "not given"
  int roughness_option = 1;         // 1: the pipe keeps its roughness
  // SHELL: value and temperature (degF) pairs of its table.
  std::vector<std::pair<double, double>> shell_table;
};

// The four codes of a correlation set given directly; an unset one keeps
// the code the set's name resolved to.
struct CodeSet {
  std::optional<std::string> pressure_loss, holdup, map, source;
};

// One segment tolerance group of the methods record.
struct ToleranceGroup {
  double absolute = 1e31, relative = 1e31, mode = 1.0;
};

// Options of the engine's methods record that the sector data record has no
// field for, and the engine's settings block; unset ones keep the engine's.
struct EngineOptions {
  std::optional<CodeSet> vertical_codes, horizontal_codes;
  std::optional<std::string> single_phase_method;
  std::optional<double> pipeline_efficiency, aga_drag_factor;
  std::vector<ToleranceGroup> tolerances;  // at most 3; unset: the record's
  std::optional<bool> slug_statistics;
  std::optional<std::string> slug_size_correlation;
  std::optional<std::string> erosion_method;
  std::optional<double> erosional_constant;
  std::optional<std::string> corrosion_method;
  std::optional<double> water_ph;
  // supp(k) values (k 1..200) and the two run flags of the settings block.
  std::vector<std::pair<int, double>> supp;
  std::optional<bool> freeze_segment_properties, pressure_limits_off;
  bool methods_given() const {
    return vertical_codes || horizontal_codes || single_phase_method || pipeline_efficiency ||
           aga_drag_factor || !tolerances.empty() || slug_statistics || slug_size_correlation ||
           erosion_method || erosional_constant || corrosion_method || water_ph;
  }
  bool settings_given() const {
    return !supp.empty() || freeze_segment_properties || pressure_limits_off;
  }
};

struct CaseData {
  std::string name;
  FluidData fluid;
  int geometry_mode = 0;  // 1: measured and true vertical depth; 2: distance and elevation
  std::vector<Node> nodes;
  int flow_type = 1;
  double inner_diameter = 0.0, wall_thickness = 0.0, roughness = 0.0;
  double outer_diameter = 0.0, casing_inner_diameter = 0.0;
  HeatData heat;
  std::string vertical = "BBR", horizontal = "BBR";  // both computed by this build
  int minimum_segments = 1;
  double maximum_segment_length = 500.0;
  double threshold_angle = 45.0;
  int enthalpy_option = 1;
  bool ambient_profile = true;
  double vertical_holdup_tuning = 1.0, vertical_friction_tuning = 1.0;
  double horizontal_holdup_tuning = 1.0, horizontal_friction_tuning = 1.0;
  std::vector<int> switches;
  int direction = 1;
  double inlet_pressure = 0.0, inlet_temperature = 0.0, rate = 0.0;
  std::string rate_type;
  std::optional<double> outlet_pressure;
  // flow_regime_maps: [0] the map at node 1, [1] the map at another node.
  std::optional<MapRequest> maps[2];
  std::optional<CompletionData> completion;
  // Things the run goes on with that the user should know (shown on
  // standard error and in the summary).
  std::vector<std::string> notes;
  std::optional<WaxData> wax;
  std::optional<PluginData> plugin;
  EngineOptions engine;
};

// Reads and checks the case file; throws CaseError. With asked_keys, also
// every key the reader asked for, as "block.key" ("geometry.nodes[].md_ft";
// a top-level key alone): the keys docs/case-file.md must list. The entries
// of a table of numbered parameters (engine_settings.supp) are not keys.
CaseData read_case(const std::string& path, std::set<std::string>* asked_keys = nullptr);

}  // namespace piperun
