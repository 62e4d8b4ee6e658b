#include "engines/components/pipe/model/records.h"

#include "engines/components/pipe/model/array_view.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/unset.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace ft = zwk::ftext;

// The engine's unset and none values are the C records' own.
static_assert(kUnset == PIPE_UNSET_REAL && kNone == PIPE_NONE_REAL);

namespace {

constexpr double U = PIPE_UNSET_REAL;
constexpr double N = PIPE_NONE_REAL;
constexpr int32_t UI = PIPE_UNSET_INT;

template <std::size_t K>
void fill(double (&a)[K], double v) {
  for (auto& x : a) x = v;
}
// Writes v into every 8-byte real of rec from byte `from` up to byte `to`.
void fill_reals(void* rec, std::size_t from, std::size_t to, double v) {
  for (std::size_t at = from; at + 8 <= to; at += 8)
    std::memcpy(static_cast<char*>(rec) + at, &v, sizeof v);
}
#define PIPE_SPAN(T, a, b) offsetof(T, a), offsetof(T, b) + sizeof(double)

template <std::size_t K>
void blank(char (&t)[K]) {
  std::memset(t, ' ', K);
}

PIPE_POINT_DATA make_point() {
  PIPE_POINT_DATA p;
  std::memset(&p, 0, sizeof p);
  p.tubing_inner_diameter = U;
  p.wall_thickness = U;
  p.roughness = U;
  p.given_u = U;
  p.tubing_outer_diameter = U;
  p.casing_inner_diameter = U;
  p.annulus_flow_area = U;
  p.hydraulic_diameter = U;
  p.wetted_perimeter = U;
  p.flow_type = UI;
  p.deposit_thickness = 0.0;
  p.reserved_88 = 0.0;
  p.inner_string_outer_diameter = U;
  return p;
}

CORRELATION_SET make_set() {
  CORRELATION_SET c;
  std::memset(&c, 0, sizeof c);
  blank(c.keyword);
  blank(c.map_code);
  blank(c.holdup_code);
  blank(c.pressure_loss_code);
  blank(c.source_code);
  blank(c.option_string);
  ft::assign(c.acceleration_method, "ZWK");
  c.holdup_tuning = 1.0;
  c.friction_tuning = 1.0;
  c.holdup_blend_weight = 0.0;
  blank(c.display_name);
  blank(c.initial_regime);
  blank(c.reserved_368);
  return c;
}

PIPE_METHODS_DATA make_methods() {
  PIPE_METHODS_DATA m;
  std::memset(&m, 0, sizeof m);
  set_magic(m.magic);
  m.minimum_segments = UI;
  m.maximum_segment_length = U;
  m.vertical = correlation_set_image();
  m.horizontal = correlation_set_image();
  m.threshold_angle = U;
  ft::assign(m.emulsion_option, "3PHASE");
  m.enthalpy_option = UI;
  m.ambient_profile = 0;
  m.node_htc_flag = 0;
  blank(m.pipe_kind);
  m.end_segments = PIPE_TRUE;
  ft::assign(m.single_phase_method, "MOODY");
  m.aga_drag_factor = 0.98;
  m.xlfmin = 1e-05;
  m.xlfmax = 0.99;
  m.pipeline_efficiency = 1.0;
  m.laminar_reynolds = 2000.0;
  m.turbulent_reynolds = 4000.0;
  m.friction_method = 1;
  m.hazen_williams = 100.0;
  for (auto& g : m.tolerance) g = PIPE_TOLERANCE_GROUP{N, N, 1.0};
  m.friction_upper_factor = N;
  m.friction_lower_factor = 0.1;
  m.elevation_upper_factor = N;
  m.elevation_lower_factor = 0.0;
  m.downhill_threshold_angle = U;
  blank(m.plugin_option);
  m.plugin_value = U;
  m.erosional_constant = 100.0;
  m.sand_grain_diameter = 0.003937007874015749;
  m.sand_rate = 0.0;
  ft::assign(m.sand_rate_basis, "****");
  m.erosion_parameter_1 = 5.5;
  m.erosion_parameter_2 = 1.0;
  m.erosion_length = 9.84251968503937;
  m.sand_specific_gravity = 2.65;
  ft::assign(m.erosion_method, "API");
  m.water_ph = U;
  m.corrosion_parameter = 1.0;
  ft::assign(m.corrosion_method, "none");
  m.single_phase_band = 0.5;
  ft::assign(m.slug_size_corr, "OFF");
  m.pressure_floor = U;
  m.transient_time = 168.0;
  m.given_u_factor = 1.0;
  set_end_mark(m.end_mark);
  return m;
}

PIPE_FURTHER_OPTIONS make_further() {
  PIPE_FURTHER_OPTIONS f;
  std::memset(&f, 0, sizeof f);
  f.joint_loss = 1;
  f.joint_loss_threshold = 10.0;
  ft::assign(f.segment_control_key, "OFF");
  f.substep_tolerance = 0.0001;
  ft::assign(f.control_word, "AUTO");
  f.elevation_weight = U;
  blank(f.spare_text_1);
  blank(f.case_directory);
  blank(f.extra_printout_key);
  blank(f.spare_text_3);
  f.coat_columns = 4;
  const double march[5] = {U, 0.0, 0.0, U, U};
  for (int i = 0; i < 5; ++i) f.march_state[i] = march[i];
  f.start_length = 0.0;
  f.entrance_start_length = 0.0;
  f.previous_flow_pattern = -999;
  const double growth[6] = {0.0, 0.0, 0.0, 0.0, 0.0, U};
  for (int i = 0; i < 6; ++i) f.slug_growth_state[i] = growth[i];
  return f;
}

PIPE_SECTOR make_sector() {
  PIPE_SECTOR s;
  std::memset(&s, 0, sizeof s);
  blank(s.name);
  s.point = point_data_image();
  s.methods = methods_image();
  s.geometry_mode = -1;
  s.node_count = 0;
  array_clear(s.tvd, 8);
  array_clear(s.md, 8);
  array_clear(s.horizontal, 8);
  array_clear(s.elevation, 8);
  array_clear(s.ambient, 8);
  array_clear(s.node_htc, 8);
  array_clear(s.labels, 8);
  array_clear(s.min_segments, 4);
  array_clear(s.spare1, 8);
  array_clear(s.spare2, 8);
  s.further = further_options_image();
  s.total_vertical_depth = U;
  s.total_measured_length = 0.0;
  s.node_number_offset = 0;
  s.reserved_3052 = -1;
  s.short_section_skip = 0.0;
  array_clear(s.results, 8);
  s.reserved_3152 = UI;
  s.completion_stop = PIPE_FALSE;
  return s;
}

PIPE_SECTOR_EXTRA make_extra() {
  PIPE_SECTOR_EXTRA e;
  std::memset(&e, 0, sizeof e);
  set_magic(e.magic);
  e.upstream_flow_area = U;
  e.upstream_value = U;
  e.completion_reference_position = U;
  e.heat_input_per_length = 0.0;
  e.maximum_pressure_change = N;
  e.maximum_temperature_change = N;
  e.maximum_enthalpy_change = N;
  blank(e.map_key[0]);
  blank(e.map_key[1]);
  blank(e.map_title[0]);
  blank(e.map_title[1]);
  e.map2_node = UI;
  e.case_number = 0;
  blank(e.case_base_name);
  e.map_file_counter = nullptr;
  set_end_mark(e.end_mark);
  return e;
}

PIPE_SECTOR_OPTIONAL make_optional() {
  PIPE_SECTOR_OPTIONAL o;
  std::memset(&o, 0, sizeof o);
  ft::assign(o.word, "MAYBE");
  return o;
}

PIPE_SECTION make_section() {
  PIPE_SECTION s;
  std::memset(&s, 0, sizeof s);
  set_magic(s.magic);
  s.point = point_data_image();
  s.methods = methods_image();
  s.length = U;
  s.inclination_sine = U;
  s.ambient_start = U;
  s.ambient_end = U;
  s.geometry_mode = -1;
  s.start_horizontal = s.end_horizontal = U;
  s.start_elevation = s.end_elevation = U;
  s.start_tvd = s.end_tvd = U;
  s.start_md = s.end_md = U;
  s.horizontal_increment = U;
  s.elevation_increment = U;
  blank(s.start_label);
  blank(s.end_label);
  s.start_node = -1;
  s.end_node = -1;
  s.further = further_options_image();
  set_end_mark(s.end_mark);
  return s;
}

PIPE_DHTD make_dhtd() {
  PIPE_DHTD d;
  std::memset(&d, 0, sizeof d);
  set_magic(d.magic);
  d.coats_in_use = 0;
  d.wall_conductivity = 35.0;
  d.wax_conductivity = 0.15;
  d.earth_conductivity = N;
  d.burial_depth = N;
  d.reference_diameter = U;
  d.given_u_film_mode = 1;
  d.film_method_1 = 5;
  d.film_method_2 = 5;
  d.holdup_velocities = 0;
  d.film_laminar_limit = 2000.0;
  d.film_turbulent_limit = 6000.0;
  d.wax_layer_mode = 2;
  d.model_year = 3;
  d.ambient_velocity = 0.1;
  d.ambient_medium = 1;
  d.burial_flag = PIPE_TRUE;
  d.buried_film_factor = 4.0;
  const double water[5] = {63.04, 0.6, 1.0, 0.35, 0.00025};
  const double air[5] = {0.07, 0.02, 0.24, 0.014, 0.002};
  for (int i = 0; i < 5; ++i) {
    d.water_properties[i] = water[i];
    d.air_properties[i] = air[i];
  }
  ft::assign(d.burial_reference, "CENTRELINE");
  ft::assign(d.transient_model, "OFF");
  d.earth_heat_capacity = 0.2;
  d.earth_density = 140.0;
  d.energy_option = 2;
  set_end_mark(d.end_mark);
  array_clear(d.coats, sizeof(PIPE_DHTD_COAT));
  return d;
}

PIPE_DHTD_COAT make_coat() {
  PIPE_DHTD_COAT c;
  std::memset(&c, 0, sizeof c);
  blank(c.name);
  c.thickness = 0.0;
  c.conductivity = N;
  c.film_coefficient = U;
  c.reference_diameter = U;
  c.annulus_parameter = 1000.0;
  c.annulus_table = nullptr;
  return c;
}

PIPE_WAX_DEPOSITION_DATA* make_wax_data() {
  auto* w = static_cast<PIPE_WAX_DEPOSITION_DATA*>(std::calloc(1, sizeof(PIPE_WAX_DEPOSITION_DATA)));
  if (!w) throw std::bad_alloc();
  w->time_step = U;
  w->shell_reals[0] = w->shell_reals[1] = U;
  w->option_code = UI;
  w->model_time_step = U;
  w->wax_density = 55.0000001;
  w->start_time = 0.0001;
  const double shell_image[6] = {0.01, 0.5, 0.01, U, N, U};
  for (int i = 0; i < 6; ++i) w->shell_parameters[i] = shell_image[i];
  ft::assign(w->model_text, "***");
  w->shell_integer_1 = 1;
  w->model_parameter_128 = N;
  w->model_parameter_136 = 0.0;
  w->maximum_yield = U;
  w->model_parameter_152 = U;
  w->shell_integer_2 = 1;
  fill(w->model_tables, kUnsetTableValue);
  w->model_option_3780 = 1;
  w->roughness_option = 1;
  ft::assign(w->model_keyword, "****");
  w->bp_option = UI;
  fill(w->wax_tuning, U);
  w->reserved_3896 = w->coeff2p = 0.5;
  w->wax_roughness = U;
  w->profile_count = 0;
  fill(w->profile_position, U);
  fill(w->profile_thickness, U);
  fill(w->growth_profile, U);
  fill(w->profile_roughness, U);
  blank(w->text_1);
  blank(w->text_2);
  blank(w->model_data_file);
  return w;
}

PIPE_WAX_DEPOSITION_RESULTS* make_wax_results() {
  auto* w = static_cast<PIPE_WAX_DEPOSITION_RESULTS*>(
      std::calloc(1, sizeof(PIPE_WAX_DEPOSITION_RESULTS)));
  if (!w) throw std::bad_alloc();
  w->grid_count = 0;
  fill(w->grid_position, U);
  fill(w->thickness, U);
  fill(w->deposition_rate, U);
  fill(w->roughness, U);
  fill(w->inner_diameter, U);
  fill(w->deposit_volume, U);
  fill(w->mass_deposition_rate, U);
  fill(w->spare_profile, U);
  fill_reals(w, PIPE_SPAN(PIPE_WAX_DEPOSITION_RESULTS, segment_thickness, maximum_thickness), U);
  w->option_code = UI;
  blank(w->text);
  return w;
}

PIPE_SECTOR_RESULTS make_sector_results() {
  PIPE_SECTOR_RESULTS r;
  std::memset(&r, 0, sizeof r);
  set_magic(r.magic);
  fill(r.dp_sums, U);
  fill(r.volume_sums, U);
  r.pipe_volume = U;
  r.measured_length = U;
  r.horizontal_change = U;
  r.elevation_change = U;
  r.tvd_change = U;
  r.md_change = U;
  fill(r.first_node, U);
  r.record_count = 0;
  r.section_count_sum = UI;
  r.plugin_failures = 0;
  r.pressure_step_sum = U;
  r.inflow_sum = U;
  for (auto& t : r.method_names) ft::assign(t, "Not used.");
  set_end_mark(r.end_mark);
  return r;
}

PIPE_SEGMENT_RESULTS* make_segment_results() {
  auto* r = static_cast<PIPE_SEGMENT_RESULTS*>(std::calloc(1, sizeof(PIPE_SEGMENT_RESULTS)));
  if (!r) throw std::bad_alloc();
  set_magic(r->magic);
  r->section_number = r->segment_number = r->start_node = r->end_node = UI;
  r->rate_sign = 1;
  // Segment values: the reals from pin (32) to the sonic velocity, then the
  // runs between the integer groups.
  fill_reals(r, PIPE_SPAN(PIPE_SEGMENT_RESULTS, pin, segmtl), U);
  r->temperature_iterations = r->iteration = r->segment_no = r->segment_count = UI;
  fill_reals(r, PIPE_SPAN(PIPE_SEGMENT_RESULTS, ambient_mean, sand_rate), U);
  r->regime = -999;
  blank(r->floreg);
  blank(r->seg_marks);
  blank(r->march_marks);
  r->pass_number = UI;
  fill_reals(r, PIPE_SPAN(PIPE_SEGMENT_RESULTS, dp_segment[0], spare_node_values[1]), U);
  r->sector = sector_results_image();
  // Horizontal-well block: reals unset, the three streams left zero for the
  // stream manager to reset before use.
  set_magic(r->horwell.magic);
  fill_reals(&r->horwell, PIPE_SPAN(PIPE_HORWELL_RESULTS, damage_skin, productivity_index), U);
  ft::assign(r->horwell.phase_word, "****");
  fill_reals(&r->horwell, PIPE_SPAN(PIPE_HORWELL_RESULTS, drawdown, spare_4960), U);
  set_end_mark(r->horwell.end_mark);
  // Heat-transfer results.
  auto& h = r->heat;
  set_magic(h.magic);
  fill_reals(&h, PIPE_SPAN(pipe_detailed_heat_transfer_results_type, ambient_velocity, outside_values[11]), U);
  h.film_method = UI;
  fill_reals(&h, PIPE_SPAN(pipe_detailed_heat_transfer_results_type, overall_values[0], coat_values_1176[PIPE_MAX_COATS - 1]), U);
  set_end_mark(h.end_mark);
  // Extra printout.
  auto& x = r->extra;
  set_magic(x.magic);
  fill(x.extra_values, U);
  fill(x.extra_values_2, U);
  x.extra_count = UI;
  x.extra_option = UI;
  for (auto& t : x.extra_headings) blank(t);
  set_end_mark(x.end_mark);
  // Slug tracking.
  auto& k = r->slug_tracking;
  fill(k.rpar, U);
  k.slug_length = k.slug_pressure_drop = k.slug_tail_velocity = k.slug_growth_rate = U;
  k.flow_pattern = UI;
  k.mode = UI;
  blank(k.text_2);
  blank(k.text_3);
  k.text_2[0] = '\1';
  k.text_3[0] = '\1';
  k.text_1[0] = '\1';
  k.water_fraction_flag = 0;
  fill(r->external, U);
  // Slug statistics.
  auto& g = r->slug;
  fill_reals(&g, PIPE_SPAN(PIPE_SLUG_STATISTICS, severe_slugging_number, frequency_tenth), U);
  g.no_slug = -1;
  fill(g.growth_state, U);
  fill(r->slug_plugin, U);
  set_end_mark(r->end_mark);
  r->march_sector = nullptr;
  return r;
}

pipe_results_type make_results() {
  pipe_results_type r;
  std::memset(&r, 0, sizeof r);
  set_magic(r.magic);
  fill_reals(&r, PIPE_SPAN(pipe_results_type, first_coordinate_1, total_gradient), U);
  r.regime = UI;
  blank(r.floreg);
  fill_reals(&r, PIPE_SPAN(pipe_results_type, v_liquid, film_coefficient), U);
  r.reversed = r.segment_no = r.section_no = r.segment_count = r.start_node = r.end_node = UI;
  set_end_mark(r.end_mark);
  return r;
}

pipe_c_data_type make_c_data() {
  pipe_c_data_type c;
  std::memset(&c, 0, sizeof c);
  set_magic(c.magic);
  fill_reals(&c, PIPE_SPAN(pipe_c_data_type, tubing_inner_diameter, casing_inner_diameter), U);
  c.flow_type = UI;
  c.minimum_segments = UI;
  c.maximum_segment_length = U;
  blank(c.vertical_name);
  blank(c.horizontal_name);
  fill_reals(&c, PIPE_SPAN(pipe_c_data_type, threshold_angle, horizontal_friction_tuning), U);
  c.enthalpy_option = UI;
  c.ambient_profile = 0;
  c.geometry_mode = UI;
  c.node_count = UI;
  c.direction = UI;
  c.outlet_pressure = U;
  c.state = 0;
  set_end_mark(c.end_mark);
  c.kept_sector = nullptr;
  c.self_address = nullptr;
  return c;
}

}  // namespace

const PIPE_POINT_DATA& point_data_image() {
  static const PIPE_POINT_DATA image = make_point();
  return image;
}
const CORRELATION_SET& correlation_set_image() {
  static const CORRELATION_SET image = make_set();
  return image;
}
const PIPE_METHODS_DATA& methods_image() {
  static const PIPE_METHODS_DATA image = make_methods();
  return image;
}
const PIPE_FURTHER_OPTIONS& further_options_image() {
  static const PIPE_FURTHER_OPTIONS image = make_further();
  return image;
}
const PIPE_SECTOR& sector_image() {
  static const PIPE_SECTOR image = make_sector();
  return image;
}
const PIPE_SECTOR_EXTRA& sector_extra_image() {
  static const PIPE_SECTOR_EXTRA image = make_extra();
  return image;
}
const PIPE_SECTOR_OPTIONAL& sector_optional_image() {
  static const PIPE_SECTOR_OPTIONAL image = make_optional();
  return image;
}
const PIPE_SECTION& section_image() {
  static const PIPE_SECTION image = make_section();
  return image;
}
const PIPE_DHTD& dhtd_image() {
  static const PIPE_DHTD image = make_dhtd();
  return image;
}
const PIPE_DHTD_COAT& coat_image() {
  static const PIPE_DHTD_COAT image = make_coat();
  return image;
}
// The large images live on the heap once, for the life of the library.
const PIPE_WAX_DEPOSITION_DATA& wax_data_image() {
  static const PIPE_WAX_DEPOSITION_DATA* image = make_wax_data();
  return *image;
}
const PIPE_WAX_DEPOSITION_RESULTS& wax_results_image() {
  static const PIPE_WAX_DEPOSITION_RESULTS* image = make_wax_results();
  return *image;
}
const PIPE_SEGMENT_RESULTS& segment_results_image() {
  static const PIPE_SEGMENT_RESULTS* image = make_segment_results();
  return *image;
}
const PIPE_SECTOR_RESULTS& sector_results_image() {
  static const PIPE_SECTOR_RESULTS image = make_sector_results();
  return image;
}
const pipe_results_type& results_image() {
  static const pipe_results_type image = make_results();
  return image;
}
const pipe_c_data_type& c_data_image() {
  static const pipe_c_data_type image = make_c_data();
  return image;
}

bool end_mark_ok(const void* rec, std::size_t end_at) noexcept {
  return std::memcmp(static_cast<const char*>(rec) + end_at, PIPE_END_MARK, 8) == 0;
}

bool record_marks_ok(const void* rec, std::size_t end_at) noexcept {
  int32_t m[2];
  std::memcpy(m, rec, sizeof m);
  return m[0] == PIPE_RECORD_MAGIC_1 && m[1] == PIPE_RECORD_MAGIC_2 && end_mark_ok(rec, end_at);
}

void report_with_texts(int32_t number, std::string_view t1, std::string_view t2) {
  EMAN_DATA_C2(t1.data(), t2.data(), static_cast<int64_t>(t1.size()),
               static_cast<int64_t>(t2.size()));
  TORV_ERR_NB(&number);
}

void record_check(const void* rec, std::size_t end_at, std::string_view type_name,
                  int32_t& status) {
  status = 0;
  if (rec && record_marks_ok(rec, end_at)) return;
  report_with_texts(msg::kRecordCheck, type_name, "pipe_sector_c");
  status = 1;
}

void report_bad_count(std::string_view type_name, std::string_view field, int64_t count) {
  const int32_t value = count > INT32_MAX ? INT32_MAX : (count < INT32_MIN ? INT32_MIN : static_cast<int32_t>(count));
  EMAN_DATA_I(&value);
  report_with_texts(msg::kBadCount, type_name, field);
}

void report_bad_record(std::string_view type_name, std::string_view routine) {
  report_with_texts(msg::kBadRecord, type_name, routine);
}

}  // namespace pipe_eng
