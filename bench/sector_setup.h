#pragma once
// Builders of the sector and inlet-stream records that the benches and the
// whole-sector tests start from. No test framework here: it is the benches'
// own set-up, which the tests share.
#include <cstdint>
#include <vector>

#include "engines/components/pipe/model/array_view.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/pipe_c_api.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/nesfield/nesfield.h"

namespace sector_setup {

// 2 7/8 in tubing: 2.441 in bore, 0.217 in wall, 0.0006 in roughness, no
// deposit, flow type 1, with the given overall heat-transfer coefficient.
inline void set_tubing(PIPE_POINT_DATA& p, double given_u) {
  p.tubing_inner_diameter = 2.441;
  p.wall_thickness = 0.217;
  p.roughness = 0.0006;
  p.given_u = given_u;
  p.deposit_thickness = 0.0;
  p.flow_type = 1;
}

// One correlation for vertical and horizontal flow with the 45 degree
// threshold between them, at least one segment per section, no end segments.
inline void set_methods(PIPE_METHODS_DATA& m, const char* correlation,
                        double maximum_segment_length, int32_t enthalpy_option) {
  m.minimum_segments = 1;
  m.maximum_segment_length = maximum_segment_length;
  m.end_segments = PIPE_FALSE;
  m.enthalpy_option = enthalpy_option;
  m.threshold_angle = 45.0;
  zwk::ftext::assign(m.vertical.keyword, correlation);
  zwk::ftext::assign(m.horizontal.keyword, correlation);
}

// Geometry mode 2 nodes by horizontal distance, elevation and ambient
// temperature.
inline void set_nodes(PIPE_SECTOR& s, const std::vector<double>& x, const std::vector<double>& z,
                      const std::vector<double>& t_amb) {
  const int64_t n = static_cast<int64_t>(x.size());
  s.geometry_mode = 2;
  s.node_count = static_cast<int32_t>(n);
  for (pipe_array_desc* a : {&s.horizontal, &s.elevation, &s.ambient}) {
    pipe_eng::array_free(*a);
    pipe_eng::array_allocate(*a, n, 8);
  }
  for (int64_t k = 0; k < n; ++k) {
    pipe_eng::ArrayView<double>(s.horizontal)(k + 1) = x[k];
    pipe_eng::ArrayView<double>(s.elevation)(k + 1) = z[k];
    pipe_eng::ArrayView<double>(s.ambient)(k + 1) = t_amb[k];
  }
}

// The same with one ambient temperature at every node.
inline void set_nodes(PIPE_SECTOR& s, const std::vector<double>& x, const std::vector<double>& z,
                      double t_amb) {
  set_nodes(s, x, z, std::vector<double>(x.size(), t_amb));
}

// A fresh inlet stream of fluid (of model) at rate of rate_type, at p and t,
// with no enthalpy given.
inline void set_inlet(FLUID_STREAM& in, int32_t fluid, const char* model, double rate,
                      const char* rate_type, double p, double t) {
  NSFD_RESET_STREAM(&in);
  in.rate = in.spec_rate = rate;
  zwk::ftext::assign(in.rate_type, rate_type);
  zwk::ftext::assign(in.spec_rate_type, rate_type);
  in.fluid_id = in.spec_fluid_id = fluid;
  zwk::ftext::assign(in.fluid_model, model);
  zwk::ftext::assign(in.spec_fluid_model, model);
  in.pressure = p;
  in.temperature = in.spec_temperature = t;
  in.enthalpy = in.spec_enthalpy = -1e31;
}

// The C entry's data record of a three-node line in geometry mode 2, marched
// forward with an inlet pressure given: BBR both ways with the 45 degree
// threshold and tuning factors of 1, the energy balance with the ambient
// temperature of each node and a U of 2, flow type 1, roughness 0.0006 in;
// the bore, wall and segment sizes as given. The other fields keep the
// record's image.
inline void set_c_line(pipe_c_data_type& d, double inner_diameter, double wall_thickness,
                       int32_t minimum_segments, double maximum_segment_length) {
  d.tubing_inner_diameter = inner_diameter;
  d.wall_thickness = wall_thickness;
  d.roughness = 0.0006;
  d.given_u = 2.0;
  d.flow_type = 1;
  d.minimum_segments = minimum_segments;
  d.maximum_segment_length = maximum_segment_length;
  zwk::ftext::assign(d.vertical_name, "BBR");
  zwk::ftext::assign(d.horizontal_name, "BBR");
  d.threshold_angle = 45.0;
  d.vertical_holdup_tuning = d.vertical_friction_tuning = 1.0;
  d.horizontal_holdup_tuning = d.horizontal_friction_tuning = 1.0;
  d.enthalpy_option = 1;
  d.ambient_profile = PIPE_TRUE;
  d.geometry_mode = 2;
  d.node_count = 3;
  d.direction = 1;
  d.outlet_pressure = 0.0;
}

}  // namespace sector_setup
