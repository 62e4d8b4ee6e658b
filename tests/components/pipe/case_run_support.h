#pragma once
// A bundled example case run as pipe-run runs it, without the host's files
// and pictures: the case file read by pipe-run's reader, its fluid
// registered, the C records built and one pipe_sector_c call per
// calculation. The benches and the tests that run whole example cases
// share it. No test framework here.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/case_file.h"
#include "platform/nesfield/nesfield.h"
#include "platform/wendrake/wendrake.h"

namespace case_run {

namespace fs = std::filesystem;
using piperun::CaseData;

// The segment results of the last calculation, as the host receives them.
inline std::vector<pipe_results_type>& results() {
  static std::vector<pipe_results_type> r;
  return r;
}
extern "C" inline void keep_result(FLUID_STREAM*, pipe_results_type* r) {
  if (r) results().push_back(*r);
}

inline void put_text(char* dst, std::size_t n, const std::string& src) {
  std::memset(dst, ' ', n);
  std::memcpy(dst, src.data(), std::min(n, src.size()));
}

// The bundled case examples/<name>.json of the source tree source_dir.
inline CaseData bundled(const std::string& source_dir, const char* name) {
  return piperun::read_case(source_dir + "/examples/" + name + ".json");
}

// The records of one case and its calculation, as pipe-run builds them.
struct CaseRun {
  CaseData c;
  pipe_c_data_type d{};
  pipe_detailed_heat_transfer_data_type heat{};
  std::vector<PIPE_DHTD_COAT> coats;
  std::vector<double> arg3, arg4, ambient;
  WELL_COMPLETION completion{};
  FLUID_STREAM inlet_given{}, inlet{}, outlet{};
  int32_t map_counter = 1;
  fs::path dir;

  explicit CaseRun(CaseData data) : c(std::move(data)) {
    char tmpl[] = "/tmp/pipe-bench-XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
    nsfd_fluid_desc f;
    nsfd_fluid_desc_init(&f, c.fluid.model.c_str());
    const piperun::FluidData& g = c.fluid;
    for (auto [to, from] : {std::pair{&f.gas_sg, g.gas_sg}, {&f.gor, g.gor},
                            {&f.water_cut, g.water_cut}, {&f.api, g.api},
                            {&f.water_sg, g.water_sg}, {&f.pb_cal, g.bubble_point_cal},
                            {&f.t_cal, g.t_cal}, {&f.y_co2, g.y_co2},
                            {&f.oil_density, g.oil_density}, {&f.water_density, g.water_density},
                            {&f.gas_density, g.gas_density}, {&f.oil_viscosity, g.oil_viscosity},
                            {&f.water_viscosity, g.water_viscosity},
                            {&f.gas_viscosity, g.gas_viscosity}, {&f.gas_z, g.gas_z},
                            {&f.cp_oil, g.cp_oil}, {&f.cp_gas, g.cp_gas},
                            {&f.cp_water, g.cp_water}, {&f.k_oil, g.k_oil}, {&f.k_gas, g.k_gas},
                            {&f.k_water, g.k_water}, {&f.oil_water_tension, g.oil_water_tension},
                            {&f.oil_gas_tension, g.oil_gas_tension},
                            {&f.water_gas_tension, g.water_gas_tension},
                            {&f.bubble_point, g.bubble_point}})
      *to = from;
    f.ideal_gas = g.ideal_gas ? -1 : 0;
    if (g.bomodel > 0) f.bomodel = g.bomodel;
    int32_t fluid = 0;
    nsfd_register_fluid(&f, &fluid);
    NSFD_RESET_STREAM(&inlet_given);
    inlet_given.rate = inlet_given.spec_rate = c.rate;
    put_text(inlet_given.rate_type, 4, c.rate_type);
    put_text(inlet_given.spec_rate_type, 4, c.rate_type);
    inlet_given.fluid_id = inlet_given.spec_fluid_id = fluid;
    put_text(inlet_given.fluid_model, 8, c.fluid.model);
    put_text(inlet_given.spec_fluid_model, 8, c.fluid.model);
    inlet_given.pressure = c.inlet_pressure;
    inlet_given.temperature = inlet_given.spec_temperature = c.inlet_temperature;
    inlet_given.enthalpy = inlet_given.spec_enthalpy = PIPE_UNSET_REAL;

    d.magic[0] = PIPE_RECORD_MAGIC_1;
    d.magic[1] = PIPE_RECORD_MAGIC_2;
    std::memcpy(d.end_mark, PIPE_END_MARK, 8);
    int32_t st = 0;
    PIPE_C_DATA_CHECK(&d, 1, &st);
    d.tubing_inner_diameter = c.inner_diameter;
    d.wall_thickness = c.wall_thickness;
    d.roughness = c.roughness;
    d.given_u = c.heat.u;
    d.tubing_outer_diameter = c.outer_diameter;
    d.casing_inner_diameter = c.flow_type == 1 ? PIPE_UNSET_REAL : c.casing_inner_diameter;
    d.flow_type = c.flow_type;
    d.minimum_segments = c.minimum_segments;
    d.maximum_segment_length = c.maximum_segment_length;
    put_text(d.vertical_name, 12, c.vertical);
    put_text(d.horizontal_name, 12, c.horizontal);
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
    for (const piperun::Node& n : c.nodes) {
      arg3.push_back(n.b);
      arg4.push_back(n.a);
      ambient.push_back(n.ambient);
    }
    if (c.heat.detailed) {
      heat.magic[0] = PIPE_RECORD_MAGIC_1;
      heat.magic[1] = PIPE_RECORD_MAGIC_2;
      std::memcpy(heat.end_mark, PIPE_END_MARK, 8);
      pipe_detailed_heat_transfer_data_check(&heat, 1, &st);
      heat.wall_conductivity = c.heat.wall_conductivity;
      heat.earth_conductivity = c.heat.earth_conductivity;
      heat.burial_depth = c.heat.burial_depth;
      heat.ambient_velocity = c.heat.ambient_velocity;
      heat.ambient_medium = c.heat.ambient_medium;
      for (const piperun::Coat& k : c.heat.coats) {
        PIPE_DHTD_COAT coat;
        std::memset(&coat, 0, sizeof coat);
        put_text(coat.name, sizeof coat.name, k.name);
        coat.thickness = k.thickness;
        coat.conductivity = k.conductivity;
        coat.film_coefficient = k.film_coefficient;
        coat.reference_diameter = k.reference_diameter;
        coat.annulus_parameter = k.annulus_parameter.value_or(1000.0);
        coats.push_back(coat);
      }
      heat.coats_in_use = static_cast<int32_t>(coats.size());
    }
    for (int k : c.switches) pipe_setup_c(2, k);
    if (c.completion) {
      const piperun::CompletionData& k = *c.completion;
      wendrake_completion_init(&completion, k.layer_pressure);
      put_text(completion.inflow_model, sizeof completion.inflow_model, k.inflow_model);
      put_text(completion.skin_model, sizeof completion.skin_model, "UNUSED");
      completion.given_skin = k.skin;
      completion.kx = k.permeability;
      completion.kz = k.vertical_permeability;
      completion.thickness = k.thickness;
      completion.drainage_radius = k.drainage_radius;
      completion.given_pi = k.productivity_index;
      put_text(completion.given_pi_phase, sizeof completion.given_pi_phase,
               k.productivity_phase);
      completion.interval_start = k.interval_start;
      completion.interval_end = k.interval_end;
    }
    if (c.maps[0]) {
      // The map file goes to this run's own directory.
      const std::string& key = c.maps[0]->method;
      const std::string& title = c.maps[0]->title;
      const std::string where = dir.string(), base = "maps";
      const int32_t number = 1;
      pipe_sector_c_maps(key.data(), title.data(), "", "", nullptr, where.data(), base.data(),
                         &number, &map_counter, &st, static_cast<int64_t>(key.size()),
                         static_cast<int64_t>(title.size()), 0, 0,
                         static_cast<int64_t>(where.size()), static_cast<int64_t>(base.size()));
    }
  }
  ~CaseRun() {
    int32_t st = 0;
    pipe_c_data_cleanup(&d, &st);
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }

  int32_t march() {
    int32_t st = 0;
    inlet = inlet_given;
    results().clear();
    pipe_sector_c(&d, &inlet, arg3.data(), arg4.data(), ambient.data(), nullptr,
                  c.completion ? &completion : nullptr,
                  c.heat.detailed ? &heat : nullptr, coats.empty() ? nullptr : coats.data(),
                  reinterpret_cast<pipe_host_routine>(&keep_result), nullptr, &outlet, &st);
    return st;
  }
};

}  // namespace case_run
