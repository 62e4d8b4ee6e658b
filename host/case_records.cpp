// The engine's records of a case, built from its case file.
#include "host/case_records.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "host/wax_steps.h"
#include "platform/nesfield/nesfield.h"
#include "platform/wendrake/wendrake.h"
#include "platform/zwkq/zwkq.h"

namespace piperun {

namespace {

// The completion record of the case's completion.
void fill_completion(const CompletionData& k, WELL_COMPLETION& w) {
  // The record is initialised first and the case's values are written over it, so this call has to
  // stay ahead of the assignments below.
  wendrake_completion_init(&w, k.layer_pressure);
  assign_text(w.inflow_model, sizeof w.inflow_model, k.inflow_model);
  assign_text(w.skin_model, sizeof w.skin_model, "UNUSED");
  w.given_skin = k.skin;
  // Permeabilities the case leaves out arrive as 1e31, the engine's "none", and are copied as they
  // stand.
  w.kx = k.permeability;
  w.kz = k.vertical_permeability;
  w.thickness = k.thickness;
  w.drainage_radius = k.drainage_radius;
  w.given_pi = k.productivity_index;
  assign_text(w.given_pi_phase, sizeof w.given_pi_phase, k.productivity_phase);
  w.interval_start = k.interval_start;
  w.interval_end = k.interval_end;
}

// The engine's settings block: the built-in one with the case's values.
void give_settings(const CaseData& c) {
  const EngineOptions& e = c.engine;
  // With nothing given the engine is not called at all, so its own settings stay in force.
  if (!e.settings_given()) return;
  HOST_SETTINGS s;
  // The whole block is handed over below, so it starts as a copy of the built-in image; entries
  // the case doesn't name then go back with their built-in values.
  pipe_settings_image(&s);
  // Case files count these from 1 and the array from 0: k = 1 lands in supp[0] and k = 200 in
  // supp[199]. The range isn't tested again here, and if a k is repeated the later value wins.
  for (const auto& [k, v] : e.supp) s.supp[k - 1] = v;
  // The test asks whether the case gave the flag, not whether it is true, so an explicit false is
  // also written over the image.
  if (e.freeze_segment_properties)
    s.freeze_segment_properties = *e.freeze_segment_properties ? PIPE_TRUE : PIPE_FALSE;
  if (e.pressure_limits_off) s.pressure_limits_off = *e.pressure_limits_off ? PIPE_TRUE : PIPE_FALSE;
  PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &s, nullptr, nullptr, nullptr,
             nullptr, nullptr);
}

// The heat-transfer record's fields the case file sets; the others keep the
// record's default image.
void fill_heat_record(const HeatData& h, pipe_detailed_heat_transfer_data_type& d) {
  // Copies only an optional that holds a value; it serves the real and the integer fields alike.
  // The yes/no fields below are handled apart because they must become PIPE_TRUE or PIPE_FALSE.
  auto put = [](const auto& from, auto& to) {
    if (from) to = *from;
  };
  put(h.wax_conductivity, d.wax_conductivity);
  put(h.reference_diameter, d.reference_diameter);
  put(h.given_u_film_mode, d.given_u_film_mode);
  put(h.film_method, d.film_method_1);
  put(h.film_method_two_phase, d.film_method_2);
  if (h.holdup_velocities) d.holdup_velocities = *h.holdup_velocities ? PIPE_TRUE : PIPE_FALSE;
  put(h.film_laminar_limit, d.film_laminar_limit);
  put(h.film_turbulent_limit, d.film_turbulent_limit);
  put(h.wax_layer_mode, d.wax_layer_mode);
  put(h.model_year_code, d.model_year);
  if (h.use_burial_depth) d.burial_flag = *h.use_burial_depth ? PIPE_TRUE : PIPE_FALSE;
  put(h.buried_film_factor, d.buried_film_factor);
  // Both media use one index order: density, viscosity, heat capacity, conductivity, expansion.
  // Each property is replaced on its own, so a case may give just the conductivity of water and
  // keep the other four.
  for (int i = 0; i < 5; ++i) {
    put(h.water.values[i], d.water_properties[i]);
    put(h.air.values[i], d.air_properties[i]);
  }
  if (h.burial_reference) assign_text(d.burial_reference, sizeof d.burial_reference, *h.burial_reference);
  if (h.transient_model) assign_text(d.transient_model, sizeof d.transient_model, *h.transient_model);
  put(h.earth_heat_capacity, d.earth_heat_capacity);
  put(h.earth_density, d.earth_density);
  put(h.energy_option, d.energy_option);
}

// The detailed heat-transfer record and its coats; false when the engine
// refuses the record's image.
bool build_heat_records(const HeatData& h, pipe_detailed_heat_transfer_data_type& dhtd,
                        std::vector<PIPE_DHTD_COAT>& coats) {
  // A zeroed record with its marks set is what the check below turns into the default image. Case
  // values must therefore be written after that check; anything stored earlier would be lost.
  std::memset(&dhtd, 0, sizeof dhtd);
  dhtd.magic[0] = PIPE_RECORD_MAGIC_1;
  dhtd.magic[1] = PIPE_RECORD_MAGIC_2;
  std::memcpy(dhtd.end_mark, PIPE_END_MARK, 8);
  int32_t status = 0;
  pipe_detailed_heat_transfer_data_check(&dhtd, 1, &status);
  if (status != 0) return false;
  // What the case file leaves out keeps the record's default.
  auto given = [](double& field, double value) {
    // Unset fields hold -1e31, which fails this test and leaves the default alone. An ordinary
    // 25.0 passes, and so does kNoneReal (1e31), which is a deliberate value and not a missing
    // one.
    if (value > -1e30) field = value;
  };
  given(dhtd.wall_conductivity, h.wall_conductivity);
  given(dhtd.earth_conductivity, h.earth_conductivity);
  // A case without a burial depth describes a pipe that is not buried:
  // the depth goes unset, not as the image's depth of 1e31 in.
  dhtd.burial_depth = h.burial_depth;
  given(dhtd.ambient_velocity, h.ambient_velocity);
  dhtd.ambient_medium = h.ambient_medium;
  fill_heat_record(h, dhtd);
  for (const Coat& k : h.coats) {
    PIPE_DHTD_COAT coat;
    std::memset(&coat, 0, sizeof coat);
    assign_text(coat.name, sizeof coat.name, k.name);
    coat.thickness = k.thickness;
    // A layer is described by its conductivity or by a film coefficient. The one left out goes
    // into the record as -1e31, without the filter used for the fields above.
    coat.conductivity = k.conductivity;
    coat.film_coefficient = k.film_coefficient;
    coat.reference_diameter = k.reference_diameter;
    coat.annulus_parameter = k.annulus_parameter.value_or(1000.0);
    coat.annulus_table = nullptr;
    // Coats are appended in case order and the count below is the vector's size, so the vector
    // must be empty on entry.
    coats.push_back(coat);
  }
  dhtd.coats_in_use = static_cast<int32_t>(coats.size());
  return true;
}

// The case's map requests for the sector calculation that follows; false
// when the engine refuses them.
bool request_maps(const CaseData& c, const std::string& case_directory, int32_t& file_counter) {
  // Without a request the engine isn't called and the file counter keeps its value.
  if (!c.maps[0] && !c.maps[1]) return true;
  // The engine takes each text as a pointer and a separate length. The pointers refer into the
  // strings passed in, so those must outlive the call below.
  auto piece = [](const std::string& s) { return std::make_pair(s.data(), int64_t(s.size())); };
  // A named empty string stands in for a missing map's texts. A literal in its place would create
  // a temporary string that is gone before the engine reads the pointer.
  const std::string none;
  const auto [key1, key1_len] = piece(c.maps[0] ? c.maps[0]->method : none);
  const auto [title1, title1_len] = piece(c.maps[0] ? c.maps[0]->title : none);
  const auto [key2, key2_len] = piece(c.maps[1] ? c.maps[1]->method : none);
  const auto [title2, title2_len] = piece(c.maps[1] ? c.maps[1]->title : none);
  const int32_t node2 = c.maps[1] ? c.maps[1]->node : 0;
  const int32_t case_number = 1;
  int32_t status = 0;
  // The lengths at the end follow the order of their texts: both keys with their titles, then the
  // directory, then the base name. Only the second map carries a node number, and it is null when
  // that map is absent.
  pipe_sector_c_maps(key1, title1, key2, title2, c.maps[1] ? &node2 : nullptr,
                     case_directory.data(), kMapBaseName, &case_number, &file_counter, &status,
                     key1_len, title1_len, key2_len, title2_len,
                     static_cast<int64_t>(case_directory.size()),
                     static_cast<int64_t>(std::strlen(kMapBaseName)));
  return status == 0;
}

}  // namespace

// Copies the case's fluid into a descriptor and registers it; the id returned is what the inlet
// stream carries. Values left at -1e31 are passed on unchanged for the stream manager to default.
// Refusal is thrown as a CaseError, not returned as a status.
int32_t register_fluid(const CaseData& c) {
  nsfd_fluid_desc desc;
  nsfd_fluid_desc_init(&desc, c.fluid.model.c_str());
  const FluidData& f = c.fluid;
  desc.gas_sg = f.gas_sg;
  desc.gor = f.gor;
  desc.water_cut = f.water_cut;
  desc.api = f.api;
  desc.water_sg = f.water_sg;
  desc.pb_cal = f.bubble_point_cal;
  desc.t_cal = f.t_cal;
  desc.y_co2 = f.y_co2;
  desc.oil_density = f.oil_density;
  desc.water_density = f.water_density;
  desc.gas_density = f.gas_density;
  desc.oil_viscosity = f.oil_viscosity;
  desc.water_viscosity = f.water_viscosity;
  desc.gas_viscosity = f.gas_viscosity;
  desc.ideal_gas = f.ideal_gas ? -1 : 0;
  desc.gas_z = f.gas_z;
  // Zero means the case named no model, so the number set by the descriptor's initialisation
  // stays.
  if (f.bomodel > 0) desc.bomodel = f.bomodel;
  desc.cp_oil = f.cp_oil;
  desc.cp_gas = f.cp_gas;
  desc.cp_water = f.cp_water;
  desc.k_oil = f.k_oil;
  desc.k_gas = f.k_gas;
  desc.k_water = f.k_water;
  desc.oil_water_tension = f.oil_water_tension;
  desc.oil_gas_tension = f.oil_gas_tension;
  desc.water_gas_tension = f.water_gas_tension;
  desc.bubble_point = f.bubble_point;
  int32_t id = 0;
  if (nsfd_register_fluid(&desc, &id) != NSFD_OK)
    throw CaseError("fluid: the stream manager refused the fluid description");
  return id;
}

// A ZWKQ_PLUGIN_DIR in the environment takes precedence, even if it is empty. Otherwise the
// directory is worked out from the running program: /opt/run/bin/tool gives /opt/run/lib/plugins.
// If the link can't be read, nothing is set.
void use_build_plugins() {
  if (std::getenv("ZWKQ_PLUGIN_DIR")) return;
  std::error_code pe;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", pe);
  if (!pe) zwkq_set_plugin_dir((exe.parent_path().parent_path() / "lib" / "plugins").c_str());
}

// The cleanup's status is dropped, since a destructor has no way to return it.
CaseRecords::~CaseRecords() {
  int32_t st = 0;
  pipe_c_data_cleanup(&data, &st);
}

// Runs the sector calculation on a copy of the inlet, so the record's own inlet stays as built and
// can start another march. Optional parts are passed as null when the case has none. The engine's
// status is returned as it is.
int32_t CaseRecords::march(FLUID_STREAM& inlet_used, FLUID_STREAM& outlet,
                           pipe_host_routine on_results, pipe_host_routine on_segment) {
  int32_t st = 0;
  inlet_used = inlet;
  pipe_sector_c(&data, &inlet_used, depth_or_elevation.data(), md_or_distance.data(),
                ambient.data(), u.empty() ? nullptr : u.data(),
                has_completion ? &completion : nullptr,
                detailed_heat ? &heat : nullptr, coats.empty() ? nullptr : coats.data(),
                on_results, on_segment, &outlet, &st);
  return st;
}

// Returns an empty text on success and a message when the engine refuses a record, but a refused
// fluid leaves as a CaseError, so callers must handle both. The node and coat vectors are appended
// to, so r must be fresh.
std::string build_case_records(const CaseData& c, const std::string& case_directory,
                               CaseRecords& r) {
  const int32_t fluid = register_fluid(c);
  FLUID_STREAM& inlet = r.inlet;
  NSFD_RESET_STREAM(&inlet);
  inlet.rate = inlet.spec_rate = c.rate;
  assign_text(inlet.rate_type, 4, c.rate_type);
  assign_text(inlet.spec_rate_type, 4, c.rate_type);
  inlet.fluid_id = inlet.spec_fluid_id = fluid;
  assign_text(inlet.fluid_model, 8, c.fluid.model);
  assign_text(inlet.spec_fluid_model, 8, c.fluid.model);
  inlet.pressure = c.inlet_pressure;
  inlet.temperature = inlet.spec_temperature = c.inlet_temperature;
  // The inlet state is given by pressure and temperature; the enthalpy is marked unset so that no
  // stale value accompanies them.
  inlet.enthalpy = inlet.spec_enthalpy = PIPE_UNSET_REAL;

  pipe_c_data_type& d = r.data;
  std::memset(&d, 0, sizeof d);
  d.magic[0] = PIPE_RECORD_MAGIC_1;
  d.magic[1] = PIPE_RECORD_MAGIC_2;
  std::memcpy(d.end_mark, PIPE_END_MARK, 8);
  int32_t status = 0;
  PIPE_C_DATA_CHECK(&d, 1, &status);  // refills the record with its default image
  if (status != 0)
    return "the engine refused its own record image (status " + std::to_string(status) + ")";
  d.tubing_inner_diameter = c.inner_diameter;
  d.wall_thickness = c.wall_thickness;
  d.roughness = c.roughness;
  d.given_u = c.heat.u;
  d.tubing_outer_diameter = c.outer_diameter;
  // Under flow type 1 the casing diameter is marked unset, whatever the case data holds.
  d.casing_inner_diameter = c.flow_type == 1 ? PIPE_UNSET_REAL : c.casing_inner_diameter;
  d.flow_type = c.flow_type;
  d.minimum_segments = c.minimum_segments;
  d.maximum_segment_length = c.maximum_segment_length;
  assign_text(d.vertical_name, 12, c.vertical);
  assign_text(d.horizontal_name, 12, c.horizontal);
  d.threshold_angle = c.threshold_angle;
  d.vertical_holdup_tuning = c.vertical_holdup_tuning;
  d.vertical_friction_tuning = c.vertical_friction_tuning;
  d.horizontal_holdup_tuning = c.horizontal_holdup_tuning;
  d.horizontal_friction_tuning = c.horizontal_friction_tuning;
  d.enthalpy_option = c.enthalpy_option;
  d.ambient_profile = c.ambient_profile ? PIPE_TRUE : PIPE_FALSE;
  d.geometry_mode = c.geometry_mode;
  d.node_count = static_cast<int32_t>(c.nodes.size());
  d.direction = c.direction;
  d.outlet_pressure = c.outlet_pressure ? *c.outlet_pressure : 0.0;
  d.state = PIPE_TRUE;
  d.kept_sector = nullptr;
  d.self_address = nullptr;

  // One entry per node goes into each array, keeping them in step with node_count. The
  // coefficients must be given for all nodes or none: a lone value on the third node would land at
  // index 0.
  for (const Node& n : c.nodes) {
    r.depth_or_elevation.push_back(n.b);
    r.md_or_distance.push_back(n.a);
    r.ambient.push_back(n.ambient);
    if (n.u) r.u.push_back(*n.u);
  }

  if (c.heat.detailed) {
    if (!build_heat_records(c.heat, r.heat, r.coats))
      return "the engine refused its heat-transfer record image";
    r.detailed_heat = true;
  }

  // Switches and settings go to the engine itself and not into r, so they have to be in place
  // before the march.
  for (int k : c.switches) pipe_setup_c(2, k);
  give_settings(c);

  if (c.completion) {
    fill_completion(*c.completion, r.completion);
    r.has_completion = true;
  }

  // Requested last, because the request applies to the next sector calculation; an earlier failure
  // then leaves none pending.
  if (!request_maps(c, case_directory, r.map_file_counter))
    return "the engine refused the case's flow-regime map requests";
  return {};
}

// Builds the two wax records and hangs them on the sector, which only borrows them. The sector is
// held by reference and must outlive this object.
WaxRecords::WaxRecords(const WaxData& w, PIPE_SECTOR& s, const std::string& case_directory)
    : sector(s) {
  int32_t st = 0;
  PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(&data, &st);
  PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(&results, &st);
  assign_text(data->model_keyword, sizeof data->model_keyword, w.model);
  data->time_step = w.time_step_h;
  // The same step in seconds: 24 h becomes 86400.
  data->model_time_step = w.time_step_h * 3600.0;
  data->wax_density = w.wax_density;
  data->roughness_option = w.roughness_option;
  // The BP model's deposit roughness and conductivity factors: a smooth
  // deposit conducting as the liquid does.
  data->wax_tuning[2] = 0.0;
  data->wax_tuning[3] = 1.0;
  assign_text(data->model_data_file, sizeof data->model_data_file, w.data_file);
  // Values start at entry 60 and temperatures at entry 90, so pair 0 fills 60 and 90 and pair 29
  // fills 89 and 119. A 31st pair would write its value over the first temperature.
  for (std::size_t i = 0; i < w.shell_table.size(); ++i) {
    data->model_tables[60 + i] = w.shell_table[i].first;
    data->model_tables[90 + i] = w.shell_table[i].second;
  }
  data->table_count[1] = static_cast<int32_t>(w.shell_table.size());
  wax_no_deposit(*results, *data);
  assign_text(sector.further.case_directory, sizeof sector.further.case_directory,
              case_directory);
  sector.wax_data = data;
  sector.wax_results = results;
}

WaxRecords::~WaxRecords() {
  // The sector's pointers are cleared before the records are destroyed, so it is never left
  // pointing at freed ones.
  sector.wax_data = nullptr;
  sector.wax_results = nullptr;
  int32_t st = 0;
  PIPE_WAX_DEPOSITION_DATA_DESTROY(&data, &st);
  PIPE_WAX_DEPOSITION_RESULTS_DESTROY(&results, &st);
}

}  // namespace piperun
