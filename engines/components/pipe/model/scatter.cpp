// Input unpacking: the stream, the point data, the methods record, the
// detailed heat-transfer data, the completion, the further options and the
// wax records of a section go into the calculation context.
#include "engines/components/pipe/model/scatter.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_services.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"
#include "platform/wendrake/wendrake.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

template <std::size_t N, std::size_t M>
void copy_text(char (&dst)[N], const char (&src)[M]) noexcept {
  constexpr std::size_t n = N < M ? N : M;
  std::memcpy(dst, src, n);
  if (N > n) std::memset(dst + n, ' ', N - n);
}

// A geometry error: the job-abort report with its items, then the further
// message.
void geometry_error(int32_t abort_no, int32_t message_no, const double* d1, const double* d2,
                    int32_t& status) {
  if (d1 && d2) EMAN_DATA_D2(d1, d2);
  TORV_ERR_JOB_ABORT(&abort_no, &status);
  ERRNUM(&message_no);
}

void copy_codes(ContextCodeSet& c, const CORRELATION_SET& s) noexcept {
  copy_text(c.loss_code, s.pressure_loss_code);
  copy_text(c.holdup_code, s.holdup_code);
  copy_text(c.map_code, s.map_code);
  copy_text(c.source, s.source_code);
  copy_text(c.accel_method, s.acceleration_method);
}

int32_t check_codes(const ContextCodeSet& c, std::string_view header) {
  using zwk::ftext::view;
  return setup_services().correlation_codes_check(view(c.loss_code), view(c.holdup_code),
                                                   view(c.map_code), view(c.source), header);
}


}  // namespace

void SCATTER_STREAM(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status) {
  int32_t st = 0;
  NSFD_STREAM_FLOWING(&stream, &st);
  z.seg.pin = stream.pressure;
  z.seg.tin = stream.spec_temperature;
  z.seg.hin = stream.spec_enthalpy;
  z.march.fluid_id = stream.spec_fluid_id;
  copy_text(z.march.fluid_keyword, stream.spec_fluid_model);
  PIPE_MBAL4(z, stream, z.seg.pin, z.seg.tin, z.seg.hin, status);
}

void SCATTER_POINT_DATA(PIPE_MAIN_CONTEXT& z, const PIPE_POINT_DATA& point, int32_t& status) {
  status = 0;
  ContextConduit& c = z.conduit;
  c.wall_thickness = point.wall_thickness;
  c.ruff = point.roughness;
  z.heat.u = point.given_u;
  z.unp.d_inner_string = point.inner_string_outer_diameter;
  switch (point.flow_type) {
    case 1:
      c.d_flow = point.tubing_inner_diameter;
      c.d_tubing_od = 0.0;
      break;
    case 2:
    case 3:
      c.d_flow = point.casing_inner_diameter;
      c.d_tubing_od = point.tubing_outer_diameter;
      if (point.flow_type == 3) z.unp.d_third = point.tubing_inner_diameter;
      break;
    default:
      geometry_error(msg::kBadFlowType, msg::kSectionGeometryUnusable, nullptr, nullptr, status);
      return;
  }
  const double deposit = point.deposit_thickness > 0.0 ? point.deposit_thickness : 0.0;
  c.d_conduit = c.d_flow - 2.0 * deposit;
  z.seg.d_flow_ft = c.d_flow / 12.0;
  z.seg.alt_diameter = c.d_conduit / 12.0;
  z.unp.outside_diameter_in = c.d_flow + 2.0 * c.wall_thickness;
  z.unp.outside_diameter_ft = z.unp.outside_diameter_in / 12.0;
  if (z.ref.psr) {
    z.ref.psr->roughness = point.roughness;
    z.ref.psr->deposit_thickness = point.deposit_thickness;
  }
  // A diameter that is not a number fails the same check as a tiny one.
  if (!(c.d_flow >= 0.001)) {
    geometry_error(msg::kFlowDiameterTooSmall, msg::kSectionDiameterTooSmall, nullptr, nullptr,
                   status);
    return;
  }
  if (point.flow_type != 1 && !(c.d_tubing_od < c.d_flow)) {
    geometry_error(msg::kTubingNotInsideCasing, msg::kSectionGeometryUnusable, &c.d_tubing_od,
                   &c.d_flow, status);
    return;
  }
  SET_EHD(z);
  if (!(z.seg.axid > 0.0)) {
    double thickness = point.deposit_thickness;
    geometry_error(msg::kFlowAreaNotPositive, msg::kSectionGeometryUnusable, &c.d_flow, &thickness,
                   status);
  }
}

void SCATTER_METHODS_DATA(PIPE_MAIN_CONTEXT& z, const PIPE_METHODS_DATA& m, int32_t& status) {
  ContextUnpacked& u = z.unp;
  copy_codes(u.vcodes, m.vertical);
  status = check_codes(u.vcodes, "Vertical (y) correlations ");
  if (status != 0) return;
  copy_codes(u.hcodes, m.horizontal);
  status = check_codes(u.hcodes, "Horizontal (x) correlations ");
  if (status != 0) return;
  u.hcodes.hl_tuning = m.horizontal.holdup_tuning;
  u.hcodes.fric_tuning = m.horizontal.friction_tuning;
  u.vcodes.hl_tuning = m.vertical.holdup_tuning;
  u.vcodes.fric_tuning = m.vertical.friction_tuning;
  u.vertical_angle = m.threshold_angle;
  u.enthalpy_option = m.enthalpy_option;
  u.ambient_profile = m.ambient_profile;
  copy_text(u.vcodes.options, m.vertical.option_string);
  copy_text(u.hcodes.options, m.horizontal.option_string);
  std::memcpy(z.opt.sp_method, m.single_phase_method, 12);
  std::memcpy(u.sp_spare, &m.reserved_852, 4);
  z.opt.drag_factor = m.aga_drag_factor;
  z.opt.xlfmin = m.xlfmin;
  z.opt.xlfmax = m.xlfmax;
  z.opt.efficiency = m.pipeline_efficiency;
  z.opt.moody_lam_re = m.laminar_reynolds;
  z.opt.moody_turb_re = m.turbulent_reynolds;
  z.opt.moody_method = m.friction_method;
  z.opt.sp_reference = m.single_phase_reference;
  z.opt.hazen_c = m.hazen_williams;
  for (int k = 0; k < 3; ++k) {
    u.tolerance[k].absolute = m.tolerance[k].absolute;
    u.tolerance[k].relative = m.tolerance[k].relative;
    const double mode = m.tolerance[k].mode;
    u.tolerance[k].mode = std::isfinite(mode) && std::fabs(mode) < 2.0e9
                              ? static_cast<int32_t>(mode)
                              : kUnsetInt;
  }
  z.opt.gradient_limits[0] = m.friction_upper_factor;
  z.opt.gradient_limits[1] = m.friction_lower_factor;
  z.opt.gradient_limits[2] = m.elevation_upper_factor;
  z.opt.gradient_limits[3] = m.elevation_lower_factor;
  u.downhill_angle = m.downhill_threshold_angle;
  copy_text(u.plugin_option, m.plugin_option);
  u.plugin_value = m.plugin_value;
  z.sums.pressure_floor = m.pressure_floor;
  if (m.enthalpy_option < 0 || m.enthalpy_option > 2) status = 2;
  if (!pipe_switch(PipeSwitch::kEnthalpyFlagKept))
    z.march.enthalpy_flag =
        (m.enthalpy_option == 1 || m.enthalpy_option == 2) ? PIPE_TRUE : PIPE_FALSE;
}

void SCATTER_DHTD(PIPE_MAIN_CONTEXT& z, const PIPE_DHTD* d) {
  if (!d) return;
  ContextHeatCopies& h = z.heat;
  h.wall_conductivity = d->wall_conductivity;
  h.wax_conductivity = d->wax_conductivity;
  h.earth_conductivity = d->earth_conductivity;
  h.burial_depth = d->burial_depth;
  h.reference_diameter = d->reference_diameter;
  h.film_laminar_limit = d->film_laminar_limit;
  h.film_turbulent_limit = d->film_turbulent_limit;
  h.ambient_velocity = d->ambient_velocity;
  h.buried_film_factor = d->buried_film_factor;
  for (int k = 0; k < 5; ++k) {
    h.water_properties[k] = d->water_properties[k];
    h.air_properties[k] = d->air_properties[k];
  }
  std::memcpy(h.burial_reference, d->burial_reference, 12);
  h.given_u_film_mode = d->given_u_film_mode;
  h.film_method_1 = d->film_method_1;
  h.film_method_2 = d->film_method_2;
  h.holdup_velocities = d->holdup_velocities;
  h.wax_layer_mode = d->wax_layer_mode;
  h.model_year = d->model_year;
  h.ambient_medium = d->ambient_medium;
  h.burial_flag = d->burial_flag;
  h.energy_option = d->energy_option;
}

void SCATTER_ETC(PIPE_MAIN_CONTEXT& z, const PIPE_FURTHER_OPTIONS& f) {
  copy_text(z.ctl.key, f.segment_control_key);
  z.ctl.substep_tolerance = f.substep_tolerance;
  z.corr.elevation_weight = f.elevation_weight;
  copy_text(z.extra.key, f.extra_printout_key);
  z.ctl.start_length = f.start_length;
  z.ctl.entrance_start_length = f.entrance_start_length;
  for (int k = 0; k < 3; ++k) z.slug.prev[k] = f.slug_tracking_state[k];
  z.slug.prev_index = f.previous_flow_pattern;
  if (!zwk::ftext::is_blank_text(zwk::ftext::view(z.extra.key))) {
    const int32_t coats = z.ref.sector ? z.ref.sector->further.coat_columns : 0;
    setup_services().extra_headings(zwk::ftext::view(z.extra.key), 26, coats,
                                    zwk::ftext::view(z.march.rate_type),
                                    std::span<char[30]>(z.extra.headings), z.extra.count);
  }
  setup_services().slug_growth_restore(f.slug_growth_state);
}

void SCATTER_WAX(PIPE_MAIN_CONTEXT& z, const PIPE_SECTION& section) {
  if (section.wax_data) {
    z.ref.wax_data = section.wax_data;
    z.ref.wax_results = section.wax_results;
  } else {
    z.ref.wax_data = nullptr;
    z.ref.wax_results = nullptr;
  }
}

void SCATTER(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, PIPE_SECTION& section,
             int32_t& status) {
  SCATTER_STREAM(z, stream, status);
  if (status != 0) return;
  SCATTER_POINT_DATA(z, section.point, status);
  if (status != 0) return;
  SCATTER_METHODS_DATA(z, section.methods, status);
  if (status != 0) return;
  SCATTER_DHTD(z, section.dhtd);
  if (section.completion) z.unp.layer[0] = section.completion->layer_pressure;
  SCATTER_ETC(z, section.further);
  SCATTER_WAX(z, section);
}

}  // namespace pipe_eng
