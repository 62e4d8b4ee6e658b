// pipe_sector_c: record checks, the first call's set-up of the optional
// outputs and libraries, the kept sector and its rebuild, and the sector
// calculation.
#include "engines/components/pipe/model/c_entry.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/sector_driver.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/macopen.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"
#include "platform/wendrake/wendrake.h"

namespace pipe_eng {

CEntryState& c_entry_state() {
  static CEntryState state;
  return state;
}
void c_entry_state_reset() { c_entry_state() = CEntryState{}; }

namespace {

// The sector this entry built for each record it built one for: a record
// whose kept sector is not the one built for it (copied, forged or freed)
// is never marched or freed through it.
std::unordered_map<const PIPE_SECTOR*, const pipe_c_data_type*>& built_sectors() {
  static std::unordered_map<const PIPE_SECTOR*, const pipe_c_data_type*> built;
  return built;
}

}  // namespace

const pipe_c_data_type* c_entry_sector_owner(const PIPE_SECTOR* sector) {
  const auto& built = built_sectors();
  const auto at = built.find(sector);
  return at == built.end() ? nullptr : at->second;
}

void c_entry_forget_sector(const PIPE_SECTOR* sector) {
  if (sector) built_sectors().erase(sector);
}

namespace {

bool env_set(std::string_view name, std::string& value) {
  char text[80];
  int32_t st = 0;
  zwk::GET_ENVIRONMENT_STRING(name, text, st);
  const std::string_view v = zwk::ftext::trimmed(zwk::ftext::view(text));
  value.assign(v);
  return !v.empty();
}

// Opens one optional output file on a free unit; the unit is -1 when the
// file could not be opened (the open's code goes into status).
void open_output(const std::string& name, std::string_view line, int32_t& unit,
                 int32_t& status) {
  unit = -1;
  int32_t ierr = 0;
  zwk::MACOPEN(unit, name, "U??N", 255, ierr);
  status = ierr;
  if (ierr != 0) {
    // The calculation goes on without this output; the host is told why.
    const std::string text = "pipe_sector_c: cannot open " + name + " (code " +
                             std::to_string(ierr) + "); that output is switched off";
    KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
    unit = -1;
    return;
  }
  zwk::uio::write_record(unit, line);
}

void first_call_setup(int32_t& status) {
  int32_t screen = -1, output = -1, message = -1;
  std::string value;
  if (env_set("pipe_component_create_console", value)) {
    zwk::CREATE_CONSOLE_WINDOW(140, 2000);
    screen = 6;
    zwk::uio::write_record(6, " pipe console writing from unit 6");
    zwk::uio::standard_output(" pipe console print from unit *");
  }
  if (env_set("pipe_component_create_screen_file", value))
    open_output(value, " pipe writing to screen file", screen, status);
  if (env_set("pipe_component_create_output_file", value))
    open_output(value, " pipe writing to output file", output, status);
  if (env_set("pipe_component_create_message_file", value))
    open_output(value, " pipe writing to message file file", message, status);
  KVO_SETUP(&output, &message, &screen);
  NSFD_SETUP(&output, &message, &screen);
  units::SETUP_UNITS_LIB(std::bit_cast<units::UNITS_SETTINGS>(pipe_setup_state().settings));
  PIPE_SETUP(&output, &message, &screen, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, nullptr);
}

// The host's map requests onto the kept sector.
void apply_maps(PIPE_SECTOR& s) {
  const CEntryState::Maps& m = c_entry_state().maps;
  if (!m.given) return;
  PIPE_SECTOR_EXTRA& x = sector_extra_ensure(s);
  for (int k = 0; k < 2; ++k) {
    std::memcpy(x.map_key[k], m.key[k], sizeof x.map_key[k]);
    std::memcpy(x.map_title[k], m.title[k], sizeof x.map_title[k]);
  }
  x.map2_node = m.node2;
  x.case_number = m.case_number;
  std::memcpy(x.case_base_name, m.case_base_name, sizeof x.case_base_name);
  x.map_file_counter = m.map_file_counter;
  std::memcpy(s.further.case_directory, m.case_directory, sizeof s.further.case_directory);
  // The printed maps go to the report unit, which the first call never
  // sets: without one a C host's map requests would draw nothing and say
  // nothing. Its output file takes the maps unless a report unit was set.
  int32_t* units = pipe_setup_state().io_units;
  int32_t& report = units[static_cast<int>(PipeUnit::Nreport)];
  const int32_t output = units[static_cast<int>(PipeUnit::NPRIM)];
  if (report <= 0 && output > 0) report = output;
}

void refuse(std::string_view field, int32_t& status) {
  const std::string text = "pipe_sector_c: " + std::string(field) + " is unset or out of range";
  KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
  status = 1;
}

void refuse_text(std::string_view field, std::size_t width, int32_t& status) {
  const std::string text = "pipe_sector_c_maps: " + std::string(field) + " is longer than " +
                           std::to_string(width) + " characters";
  KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
  status = 1;
}

bool usable(double v) { return std::isfinite(v) && v > PIPE_UNSET_REAL; }

// A NUL, a line end or another control character: no text field of these
// records holds one (they are blank-padded).
bool has_control(std::string_view t) {
  for (const char ch : t)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return true;
  return false;
}

bool nodes_finite(const double* a, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    if (!std::isfinite(a[k])) return false;
  return true;
}

std::string_view option_words(const char (&name)[12]) {
  return zwk::ftext::trimmed(zwk::ftext::view(name)) == "TBB" ? "PALMER" : "GRIFFITH";
}

void fill_array(pipe_array_desc& a, const double* values, int32_t n) {
  array_free(a);
  array_allocate(a, n, 8);
  ArrayView<double> v(a);
  for (int32_t k = 0; k < n; ++k) v(v.lower() + k) = values[k];
}

void rebuild(pipe_c_data_type& data, const double* depth_or_elevation,
             const double* md_or_distance, const double* ambient, const double* node_htc,
             const void* completion, pipe_detailed_heat_transfer_data_type* heat_transfer,
             PIPE_DHTD_COAT* coats, int32_t& status) {
  status = 0;
  c_data_values_check(data, depth_or_elevation, md_or_distance, ambient, node_htc, status);
  if (status != 0) return;
  PIPE_SECTOR* s = record_new(sector_image());
  built_sectors()[s] = &data;
  s->dhtd = nullptr;
  s->extra = nullptr;
  s->results.base = nullptr;
  s->results.flags = 0;
  s->results.offset = 0;
  data.kept_sector = s;
  data.self_address = &data;
  {
    int32_t st = 0;
    PIPE_SECTOR_CONSTRUCT_I(s, st, nullptr, zwk::ftext::view(data.vertical_name),
                            zwk::ftext::view(data.horizontal_name));
  }
  PIPE_METHODS_DATA& m = s->methods;
  // The host's methods record (made from these names by the sector
  // routines) carries what this record has no field for.
  if (c_entry_state().methods_given) m = c_entry_state().methods;
  m.end_segments = PIPE_FALSE;
  m.minimum_segments = data.minimum_segments;
  m.maximum_segment_length = data.maximum_segment_length;
  m.threshold_angle = data.threshold_angle;
  m.vertical.holdup_tuning = data.vertical_holdup_tuning;
  m.vertical.friction_tuning = data.vertical_friction_tuning;
  m.horizontal.holdup_tuning = data.horizontal_holdup_tuning;
  m.horizontal.friction_tuning = data.horizontal_friction_tuning;
  m.enthalpy_option = data.enthalpy_option;
  m.ambient_profile = data.ambient_profile;
  zwk::ftext::assign(m.vertical.option_string, option_words(data.vertical_name));
  zwk::ftext::assign(m.horizontal.option_string, option_words(data.horizontal_name));
  PIPE_POINT_DATA& p = s->point;
  p.tubing_inner_diameter = data.tubing_inner_diameter;
  p.wall_thickness = data.wall_thickness;
  p.roughness = data.roughness;
  p.given_u = data.given_u;
  p.tubing_outer_diameter = data.tubing_outer_diameter;
  p.casing_inner_diameter = data.casing_inner_diameter;
  p.flow_type = data.flow_type;
  s->geometry_mode = data.geometry_mode;
  const int32_t n = data.node_count;
  s->node_count = n;

  if (data.geometry_mode == 1) {
    fill_array(s->tvd, depth_or_elevation, n);
    fill_array(s->md, md_or_distance, n);
    array_free(s->horizontal);
    array_allocate(s->horizontal, n, 8);
    array_free(s->elevation);
    array_allocate(s->elevation, n, 8);
    PIPE_CONV_TVD(depth_or_elevation, md_or_distance, static_cast<double*>(s->horizontal.base),
                  static_cast<double*>(s->elevation.base), n, status);
    if (status != 0) return;
  } else {
    fill_array(s->elevation, depth_or_elevation, n);
    fill_array(s->horizontal, md_or_distance, n);
  }
  fill_array(s->ambient, ambient, n);
  if (node_htc) {
    fill_array(s->node_htc, node_htc, n);
    m.node_htc_flag = PIPE_TRUE;
  } else {
    m.node_htc_flag = PIPE_FALSE;
  }

  if (completion) {
    const auto* host = static_cast<const WELL_COMPLETION*>(completion);
    WENDRAKE_CHECK_STRUCTURE_C(host, &status);
    if (status != 0) return;
    // A negative layer pressure is the march's to refuse; one that is no
    // number would only reach the stream manager as a refused state.
    if (!std::isfinite(host->layer_pressure)) return refuse("completion layer_pressure", status);
    WELL_COMPLETION* from = const_cast<WELL_COMPLETION*>(host);
    WENDRAKE_COPY(&from, &s->completion, &status);
    if (status != 0) return;
  } else if (s->completion) {
    int32_t st = 0;
    WENDRAKE_DESTROY(&s->completion, &st);
  }

  if (heat_transfer) {
    const int32_t no_refill = 0;
    PIPE_DETAILED_HEAT_TRANSFER_DATA_CHECK_INTERNAL(heat_transfer, no_refill, status);
    if (status != 0) return;
    dhtd_coat_count_check(*heat_transfer, coats, status);
    if (status != 0) return;
    dhtd_values_check(*heat_transfer, coats, status);
    if (status != 0) return;
    if (!s->dhtd) s->dhtd = dhtd_new(false);
    array_free(s->dhtd->coats);
    std::memcpy(s->dhtd, heat_transfer, sizeof(PIPE_DHTD));
    const int64_t coat_count = heat_transfer->coats_in_use < 1 ? 0 : heat_transfer->coats_in_use;
    // The coats stay the host's: the record only refers to them. A host
    // that passes none but keeps the coats in use in the record's own array
    // (the count check found enough there) has those taken, not dropped.
    PIPE_DHTD_COAT* host_coats = coats;
    if (!host_coats && coat_count > 0) {
      ArrayView<PIPE_DHTD_COAT> own(heat_transfer->coats);
      host_coats = &own(own.lower());
    }
    array_refer(s->dhtd->coats, host_coats, host_coats ? coat_count : 0, sizeof(PIPE_DHTD_COAT));
  } else if (s->dhtd) {
    PIPE_DHTD_DESTRUCT_I(s->dhtd);
  }
  data.state = 0;
}

}  // namespace

void c_data_values_check(const pipe_c_data_type& d, const double* depth_or_elevation,
                         const double* md_or_distance, const double* ambient,
                         const double* node_htc, int32_t& status) {
  status = 0;
  const int32_t n = d.node_count;
  if (d.geometry_mode != 1 && d.geometry_mode != 2) return refuse("geometry_mode", status);
  if (n == PIPE_UNSET_INT || n < 2) return refuse("node_count", status);
  if (!depth_or_elevation || !nodes_finite(depth_or_elevation, n))
    return refuse(d.geometry_mode == 1 ? "true vertical depths (argument 3)"
                                       : "elevations (argument 3)",
                  status);
  if (!md_or_distance || !nodes_finite(md_or_distance, n))
    return refuse(d.geometry_mode == 1 ? "measured depths (argument 4)"
                                       : "horizontal distances (argument 4)",
                  status);
  if (!ambient || !nodes_finite(ambient, n))
    return refuse("ambient temperatures (argument 5)", status);
  for (int32_t k = 0; k < n; ++k)
    if (ambient[k] < PIPE_MISSING_TEMPERATURE)
      return refuse("ambient temperatures (argument 5)", status);
  if (node_htc) {
    if (!nodes_finite(node_htc, n))
      return refuse("heat-transfer coefficients (argument 6)", status);
    for (int32_t k = 0; k < n; ++k)
      if (node_htc[k] < 0.0) return refuse("heat-transfer coefficients (argument 6)", status);
  }
  if (d.geometry_mode == 1) {
    // A measured-depth step shorter than its vertical step, beyond the
    // rounding of a survey (1 ft, or 0.1 % of the step).
    for (int32_t k = 1; k < n; ++k) {
      const double dmd = std::fabs(md_or_distance[k] - md_or_distance[k - 1]);
      const double excess = std::fabs(depth_or_elevation[k] - depth_or_elevation[k - 1]) - dmd;
      if (excess > std::max(1.0, 1e-3 * dmd))
        return refuse("true vertical depths (argument 3): node " + std::to_string(k + 1) +
                          " changes more than the measured depth from the node before",
                      status);
    }
  }
  for (const auto& [field, name] : {std::pair{"vertical_name", std::string_view(d.vertical_name, 12)},
                                    std::pair{"horizontal_name", std::string_view(d.horizontal_name, 12)}})
    if (has_control(name))
      return refuse(std::string(field) + " (a NUL or control character; names are blank-padded)",
                    status);
  if (d.flow_type < 1 || d.flow_type > 3) return refuse("flow_type", status);
  if (!usable(d.tubing_inner_diameter) || !(d.tubing_inner_diameter > 0.0))
    return refuse("tubing_inner_diameter", status);
  if (d.flow_type != 1) {
    if (!usable(d.tubing_outer_diameter) || !(d.tubing_outer_diameter > 0.0))
      return refuse("tubing_outer_diameter", status);
    if (!usable(d.casing_inner_diameter) || !(d.casing_inner_diameter > 0.0))
      return refuse("casing_inner_diameter", status);
  }
  if (!usable(d.wall_thickness) || d.wall_thickness < 0.0) return refuse("wall_thickness", status);
  if (!usable(d.roughness) || d.roughness < 0.0) return refuse("roughness", status);
  // A coefficient is never negative; unset it may be only beside the
  // per-node values.
  if (std::isnan(d.given_u) || (usable(d.given_u) && d.given_u < 0.0) ||
      (!node_htc && !usable(d.given_u)))
    return refuse("given_u", status);
  if (d.minimum_segments == PIPE_UNSET_INT || d.minimum_segments < 1)
    return refuse("minimum_segments", status);
  if (d.minimum_segments > kMaxSectionSegments) {
    const std::string text = "pipe_sector_c: minimum_segments " +
                             std::to_string(d.minimum_segments) + " is above " +
                             std::to_string(kMaxSectionSegments) +
                             ", the most segments a section can keep the results of";
    KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
    status = 1;
    return;
  }
  if (!(d.maximum_segment_length > 0.0) || !std::isfinite(d.maximum_segment_length))
    return refuse("maximum_segment_length", status);
  if (!usable(d.threshold_angle)) return refuse("threshold_angle", status);
  const double tunings[4] = {d.vertical_holdup_tuning, d.vertical_friction_tuning,
                             d.horizontal_holdup_tuning, d.horizontal_friction_tuning};
  const char* names[4] = {"vertical_holdup_tuning", "vertical_friction_tuning",
                          "horizontal_holdup_tuning", "horizontal_friction_tuning"};
  for (int k = 0; k < 4; ++k)
    if (!usable(tunings[k]) || tunings[k] < 0.0) return refuse(names[k], status);
  if (d.enthalpy_option < 0 || d.enthalpy_option > 2) return refuse("enthalpy_option", status);
  // Any number (0 or less: the forward march), but a number.
  if (!std::isfinite(d.outlet_pressure)) return refuse("outlet_pressure", status);
}

void dhtd_values_check(const pipe_detailed_heat_transfer_data_type& h,
                       const PIPE_DHTD_COAT* coats, int32_t& status) {
  status = 0;
  auto bad = [&](std::string_view field) {
    refuse("heat-transfer data " + std::string(field), status);
  };
  // Unset (-1e31) and none (1e31) keep their meanings; NaN and values no
  // heat-transfer calculation can take are refused.
  const auto unset = [](double v) { return v <= PIPE_UNSET_REAL; };
  if (!(std::isfinite(h.wall_conductivity) && h.wall_conductivity > 0.0))
    return bad("wall_conductivity");
  // The default image's 1e31 and 1e21 (not set) are numbers and pass.
  if (!std::isfinite(h.earth_conductivity) ||
      !(h.earth_conductivity > 0.0 || unset(h.earth_conductivity)))
    return bad("earth_conductivity");
  if (!std::isfinite(h.burial_depth) || !(h.burial_depth >= 0.0 || unset(h.burial_depth)))
    return bad("burial_depth");
  // A pipe buried at a finite depth conducts through its ground: an unset
  // conductivity would make the buried forms' numbers negative.
  if (h.burial_depth >= 0.0 && h.burial_depth < PIPE_INFINITE_DEPTH_IN &&
      !(h.earth_conductivity > 0.0))
    return bad("earth_conductivity (a buried pipe needs one above 0)");
  if (!(std::isfinite(h.film_laminar_limit) && h.film_laminar_limit >= 0.0))
    return bad("film_laminar_limit");
  if (!(std::isfinite(h.film_turbulent_limit) && h.film_turbulent_limit >= 0.0))
    return bad("film_turbulent_limit");
  const char* property[5] = {"density", "viscosity", "heat capacity", "conductivity",
                             "expansion coefficient"};
  for (int k = 0; k < 5; ++k) {
    if (!(std::isfinite(h.water_properties[k]) && h.water_properties[k] > 0.0))
      return bad(std::string("water_properties (") + property[k] + ")");
    if (!(std::isfinite(h.air_properties[k]) && h.air_properties[k] > 0.0))
      return bad(std::string("air_properties (") + property[k] + ")");
  }
  const double numbers[6] = {h.wax_conductivity,   h.reference_diameter, h.buried_film_factor,
                             h.earth_heat_capacity, h.earth_density,     h.ambient_velocity};
  const char* number_names[6] = {"wax_conductivity",    "reference_diameter", "buried_film_factor",
                                 "earth_heat_capacity", "earth_density",      "ambient_velocity"};
  for (int k = 0; k < 6; ++k)
    if (std::isnan(numbers[k])) return bad(number_names[k]);
  if (!(std::isfinite(h.ambient_velocity) && h.ambient_velocity >= 0.0))
    return bad("ambient_velocity");
  if (h.ambient_medium != 1 && h.ambient_medium != 2) return bad("ambient_medium (1 water, 2 air)");
  // The inside-film methods the heat-transfer calculation knows.
  const auto film_method = [](int32_t m) {
    return (m >= 0 && m <= 7) || (m >= 101 && m <= 122) || (m >= 201 && m <= 215);
  };
  if (!film_method(h.film_method_1))
    return bad("film_method_1 (0 to 7, 101 to 122 or 201 to 215)");
  if (!film_method(h.film_method_2))
    return bad("film_method_2 (0 to 7, 101 to 122 or 201 to 215)");
  if (h.model_year < 1 || h.model_year > 3)
    return bad("model_year (1 the 1983, 2 the 2000, 3 the 2009 model)");
  const bool own = !coats && array_count(h.coats) >= h.coats_in_use;
  if (!coats && !own) return;  // the coat count check refuses that
  const ArrayView<const PIPE_DHTD_COAT> v(h.coats);
  for (int32_t k = 0; k < h.coats_in_use; ++k) {
    const PIPE_DHTD_COAT& c = coats ? coats[k] : v(v.lower() + k);
    const std::string at = "coat " + std::to_string(k + 1);
    if (!(std::isfinite(c.thickness) && c.thickness >= 0.0)) return bad(at + " thickness");
    if (std::isnan(c.conductivity) || !(c.conductivity > 0.0)) return bad(at + " conductivity");
  }
}

void pipe_sector_c(pipe_c_data_type& data, FLUID_STREAM& inlet, const double* depth_or_elevation,
                   const double* md_or_distance, const double* ambient, const double* node_htc,
                   const void* completion, pipe_detailed_heat_transfer_data_type* heat_transfer,
                   PIPE_DHTD_COAT* coats, pipe_host_routine pipe_results,
                   pipe_host_routine pout1_callback, FLUID_STREAM& outlet, int32_t& status) {
  NSFD_RESET_STREAM(&outlet);
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_sector_c");
  status = 0;
  PIPE_C_DATA_CHECK(&data, 0, status);
  if (status != 0) return;
  if (c_entry_state().first_call) {
    c_entry_state().first_call = false;
    first_call_setup(status);
  }
  if (pipe_results)
    PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, pipe_results, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr);
  if (pout1_callback)
    PIPE_SETUP(nullptr, nullptr, nullptr, nullptr, nullptr, pout1_callback, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr);

  if (data.self_address != &data) {
    // A new, moved or copied record: what it names may belong to the record
    // it was copied from, so it is let go, not destroyed.
    data.state = PIPE_TRUE;
    data.kept_sector = nullptr;
  } else if (data.kept_sector ? c_entry_sector_owner(data.kept_sector) != &data
                               : !(data.state & 1)) {
    // The record says it was built here, but its kept sector is none or not
    // the one built for it: nothing it names is used or freed.
    const std::string_view text =
        "pipe_sector_c: self_address names the record, but kept_sector is not the sector "
        "built for it (a forged or damaged record; set self_address to 0 to have it built "
        "anew)";
    KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
    status = 1;
    return;
  } else if (data.state & 1) {
    int32_t st = 0;
    c_entry_forget_sector(data.kept_sector);
    PIPE_SECTOR_DESTROY(data.kept_sector, st);
    data.kept_sector = nullptr;
  }
  std::memcpy(data.end_mark, PIPE_END_MARK, 8);
  if (data.state & 1) {
    rebuild(data, depth_or_elevation, md_or_distance, ambient, node_htc, completion,
            heat_transfer, coats, status);
    if (status != 0) {
      data.state = PIPE_TRUE;
      return;
    }
  }
  // A negative rate is refused as the case file refuses it: the direction
  // of flow is the record's direction, not the rate's sign.
  if (std::isnan(inlet.spec_rate) || inlet.spec_rate < 0.0)
    return refuse("inlet stream rate (must not be negative; the direction of flow is direction)",
                  status);
  // Inside-film method 7 is the BP wax model's own: a sector without that
  // model cannot take it.
  if (const PIPE_DHTD* h = data.kept_sector->dhtd) {
    const PIPE_WAX_DEPOSITION_DATA* wax = data.kept_sector->wax_data;
    const bool bp = wax && zwk::ftext::keyword_equal(zwk::ftext::view(wax->model_keyword), "BP");
    if (!bp && (h->film_method_1 == 7 || h->film_method_2 == 7))
      return refuse(h->film_method_2 == 7
                        ? "heat-transfer data film_method_2 (7 needs the BP wax model)"
                        : "heat-transfer data film_method_1 (7 needs the BP wax model)",
                    status);
  }
  apply_maps(*data.kept_sector);
  const double p_out = data.outlet_pressure;
  SectorOptional opt;
  opt.outlet_pressure = &p_out;
  status = 0;
  PIPE_SECTOR_A(*data.kept_sector, inlet, data.direction, status, outlet, opt);
}

void pipe_sector_c_methods(const PIPE_METHODS_DATA* methods, int32_t& status) {
  status = 0;
  if (!methods) {
    c_entry_state().methods_given = false;
    return;
  }
  const PIPE_METHODS_DATA& m = *methods;
  auto bad = [&](std::string_view field) {
    const std::string text = "pipe_sector_c_methods: " + std::string(field);
    KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
    status = 1;
  };
  if (m.magic[0] != PIPE_RECORD_MAGIC_1 || m.magic[1] != PIPE_RECORD_MAGIC_2 ||
      std::memcmp(m.end_mark, PIPE_END_MARK, 8) != 0)
    return bad("is not a methods record (magic numbers or end mark)");
  // The factors divide or scale a gradient: a value that is no number or
  // not above 0 would march a meaningless line.
  const std::pair<double, const char*> factors[] = {
      {m.pipeline_efficiency, "pipeline_efficiency"}, {m.aga_drag_factor, "aga_drag_factor"},
      {m.hazen_williams, "hazen_williams"}, {m.erosional_constant, "erosional_constant"}};
  for (const auto& [v, name] : factors)
    if (!(std::isfinite(v) && v > 0.0)) return bad(std::string(name) + " is not above 0");
  for (int k = 0; k < 3; ++k)
    for (double v : {m.tolerance[k].absolute, m.tolerance[k].relative, m.tolerance[k].mode})
      if (std::isnan(v))
        return bad("tolerance group " + std::to_string(k + 1) + " holds a value that is no number");
  c_entry_state().methods = m;
  c_entry_state().methods_given = true;
}

void pipe_sector_c_maps(std::string_view key1, std::string_view title1, std::string_view key2,
                        std::string_view title2, int32_t node2, std::string_view case_directory,
                        std::string_view case_base_name, int32_t case_number,
                        int32_t* map_file_counter, int32_t& status) {
  status = 0;
  CEntryState::Maps m;
  struct Text {
    const char* field;
    std::string_view text;
    std::span<char> into;
  } texts[] = {{"key1", key1, m.key[0]},
               {"title1", title1, m.title[0]},
               {"key2", key2, m.key[1]},
               {"title2", title2, m.title[1]},
               {"case_directory", case_directory, m.case_directory},
               {"case_base_name", case_base_name, m.case_base_name}};
  for (const Text& t : texts) {
    const std::string_view v = zwk::ftext::trimmed(t.text);
    if (has_control(v)) {
      // A line end would write records of its own into the map file.
      const std::string text = "pipe_sector_c_maps: " + std::string(t.field) +
                               " holds a line end or another control character";
      KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
      status = 1;
      return;
    }
    if (v.size() > t.into.size()) {
      refuse_text(t.field, t.into.size(), status);
      return;
    }
    zwk::ftext::assign(t.into, v);
  }
  if (!zwk::ftext::is_blank_text(zwk::ftext::view(m.key[1])) && node2 < 1) {
    refuse("node2 (the node of the second map)", status);
    return;
  }
  m.node2 = node2;
  m.case_number = case_number;
  m.map_file_counter = map_file_counter;
  m.given = true;
  c_entry_state().maps = m;
}

}  // namespace pipe_eng

extern "C" PIPE_API void pipe_sector_c_maps(const char* key1, const char* title1,
                                            const char* key2, const char* title2,
                                            const int32_t* node2, const char* case_directory,
                                            const char* case_base_name,
                                            const int32_t* case_number, int32_t* map_file_counter,
                                            int32_t* status, int64_t key1_len, int64_t title1_len,
                                            int64_t key2_len, int64_t title2_len,
                                            int64_t case_directory_len,
                                            int64_t case_base_name_len) {
  zwk::c_entry_guard(status, [&] {
    auto text = [](const char* p, int64_t n) {
      return p && n > 0 ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view{};
    };
    int32_t st = 0;
    pipe_eng::pipe_sector_c_maps(text(key1, key1_len), text(title1, title1_len),
                                 text(key2, key2_len), text(title2, title2_len),
                                 node2 ? *node2 : -17777, text(case_directory, case_directory_len),
                                 text(case_base_name, case_base_name_len),
                                 case_number ? *case_number : 0, map_file_counter, st);
    if (status) *status = st;
  });
}

extern "C" PIPE_API void pipe_sector_c(pipe_c_data_type* data, FLUID_STREAM* inlet,
                                       const double* depth_or_elevation,
                                       const double* md_or_distance, const double* ambient,
                                       const double* node_htc, const void* completion,
                                       pipe_detailed_heat_transfer_data_type* heat_transfer,
                                       PIPE_DHTD_COAT* coats, pipe_host_routine pipe_results,
                                       pipe_host_routine pout1_callback, FLUID_STREAM* outlet,
                                       int32_t* status) {
  zwk::c_entry_guard(status, [&] {
    int32_t st = 0;
    if (!data || !inlet || !outlet) {
      int32_t check = 0;
      pipe_eng::PIPE_C_DATA_CHECK(data, 0, check);
      if (check == 0) {
        const std::string_view text = !inlet ? "pipe_sector_c: the inlet stream (argument 2) is missing"
                                             : "pipe_sector_c: the outlet stream (argument 12) is missing";
        KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
      }
      st = 1;
    } else {
      pipe_eng::pipe_sector_c(*data, *inlet, depth_or_elevation, md_or_distance, ambient,
                              node_htc, completion, heat_transfer, coats, pipe_results,
                              pout1_callback, *outlet, st);
    }
    if (status) *status = st;
  });
}

extern "C" PIPE_API void pipe_sector_c_methods(const PIPE_METHODS_DATA* methods, int32_t* status) {
  zwk::c_entry_guard(status, [&] {
    int32_t st = 0;
    pipe_eng::pipe_sector_c_methods(methods, st);
    if (status) *status = st;
  });
}
