#pragma once
// Sub-records of the calculation context that the sector driver, the input
// unpacking, the result population and the prescribed profile fill. Each
// sub-record starts as its default image (unset reals kUnset, unset integers
// kUnsetInt, sums and counts 0, references null, texts as noted).
#include <cstdint>
#include <cstring>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "engines/components/pipe/model/unset.h"

namespace pipe_eng {

// The unset text of the context: a byte of value 1 followed by blanks.
template <std::size_t N>
inline void context_unset_text(char (&t)[N]) noexcept {
  std::memset(t, ' ', N);
  t[0] = '\x01';
}
template <std::size_t N>
inline void context_blank_text(char (&t)[N]) noexcept {
  std::memset(t, ' ', N);
}

// Number of entries of CORRELATION_CONSTANTS.
inline constexpr int32_t kCorrelationConstantCount = 20;
// The model constants the context refers to (never written).
extern const double CORRELATION_CONSTANTS[kCorrelationConstantCount];

// References to the records of the call.
struct ContextRefs {
  PIPE_SECTOR* sector = nullptr;
  PIPE_SECTION* section = nullptr;
  PIPE_SEGMENT_RESULTS* psr = nullptr;
  PIPE_POINT_DATA* pipe_data = nullptr;
  PIPE_METHODS_DATA* methods = nullptr;
  CORRELATION_SET* corr_set = nullptr;
  WELL_COMPLETION* completion = nullptr;
  PIPE_WAX_DEPOSITION_DATA* wax_data = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS* wax_results = nullptr;
  PIPE_DHTD* dhtd = nullptr;
  PIPE_FURTHER_OPTIONS* further_options = nullptr;
  // The sector's total vertical depth followed by its total measured length.
  double* well_extent = nullptr;
  const double* constants = nullptr;
  int32_t constants_count = 0;
  // nterm, NMAIN, NSUM, NPRIM, ttyv, NAUX, Nreport of the report units.
  int32_t* units[7] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

// Positions of ContextRefs::units.
enum ContextUnit : int { kUnitNterm = 0, kUnitNmain, kUnitNsum, kUnitNprim, kUnitTtyv,
                         kUnitNaux, kUnitNreport };

// Pressure floor additions, inflow sums, section and sector sums.
struct ContextSums {
  // Floor additions of the segment, the section and the sector, psi.
  double floor_add[3] = {0.0, 0.0, 0.0};
  double pressure_floor = kUnset;      // psia
  double inflow[3] = {0.0, 0.0, 0.0};  // segment value, section sum, sector sum
  // Friction, elevation, acceleration and stream-density elevation pressure
  // change of the segment, psi.
  double segment_dp[4] = {kUnset, kUnset, kUnset, kUnset};
  // Section sums of the four pressure changes, then of the liquid, gas, oil
  // and water contents.
  double section[8] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
  int32_t section_count = 0;
  // Sector sums of the four pressure changes, the four contents and the
  // pipe volume, bbl.
  double sector[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t temperature_iterations = kUnsetInt;
};

// A correlation's codes as the unpacking copies them.
struct ContextCodeSet {
  char loss_code[8];
  char holdup_code[8];
  char map_code[8];
  char source[8];
  char options[100];
  char accel_method[8];
  int32_t marker = 0;
  double hl_tuning = kUnset;
  double fric_tuning = kUnset;
  ContextCodeSet() noexcept {
    context_unset_text(loss_code);
    context_unset_text(holdup_code);
    context_unset_text(map_code);
    context_unset_text(source);
    context_unset_text(options);
    context_unset_text(accel_method);
  }
};

struct ContextToleranceGroup {
  double absolute = kUnset;
  double relative = kUnset;
  int32_t mode = kUnsetInt;
};

// What the input unpacking copies from the section and its records beyond
// the fields the flow step owns.
struct ContextUnpacked {
  ContextCodeSet hcodes;
  ContextCodeSet vcodes;
  double vertical_angle = kUnset;  // degrees
  double downhill_angle = kUnset;  // degrees
  int32_t enthalpy_option = kUnsetInt;
  pipe_logical ambient_profile = PIPE_FALSE;
  char sp_spare[4];                  // the 4 bytes after the single-phase method
  ContextToleranceGroup tolerance[3];
  double plugin_value = kUnset;
  char plugin_option[80];
  // Conduit values beyond the flow diameter.
  double d_third = kUnset;         // in
  double d_inner_string = kUnset;  // in
  double outside_diameter_in = kUnset;
  double outside_diameter_ft = kUnset;
  // Layer pressure at the segment start and end, sonic velocity at the
  // segment outlet.
  double layer[3] = {kUnset, kUnset, kUnset};
  ContextUnpacked() noexcept {
    context_unset_text(sp_spare);
    context_blank_text(plugin_option);
  }
};

// Copies of the detailed heat-transfer values and the overall coefficient.
struct ContextHeatCopies {
  double u = kUnset;  // overall heat-transfer coefficient
  double film = kUnset;
  double burial_depth = kUnset;
  double buried_film_factor = kUnset;
  double ambient_velocity = kUnset;
  int32_t ambient_medium = kUnsetInt;
  double wax_conductivity = kUnset;
  double wall_conductivity = kUnset;
  double earth_conductivity = kUnset;
  double film_laminar_limit = kUnset;
  double film_turbulent_limit = kUnset;
  pipe_logical holdup_velocities = PIPE_FALSE;
  int32_t given_u_film_mode = kUnsetInt;
  int32_t film_method_1 = kUnsetInt;
  int32_t film_method_2 = kUnsetInt;
  int32_t energy_option = kUnsetInt;
  int32_t wax_layer_mode = kUnsetInt;
  double reference_diameter = kUnset;
  double nusselt_floor = 4.0;
  int32_t model_year = kUnsetInt;
  char burial_reference[12];
  pipe_logical burial_flag = PIPE_FALSE;
  double water_properties[5] = {kUnset, kUnset, kUnset, kUnset, kUnset};
  double air_properties[5] = {kUnset, kUnset, kUnset, kUnset, kUnset};
  ContextHeatCopies() noexcept { context_unset_text(burial_reference); }
};

// Segment control values the unpacking copies from the further options.
struct ContextSegControl {
  double substep_tolerance = kUnset;
  char key[4];  // "OFF": every segment a single solve
  double start_length = kUnset;           // ft
  double entrance_start_length = kUnset;  // ft
  // Horizontal distance, elevation, TVD and MD at the segment start, then at
  // its end, ft.
  double positions[8] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
  // Five reals of the segment loop; the second is the length marched so far
  // in the current section.
  double loop[5] = {kUnset, kUnset, kUnset, kUnset, kUnset};
  int32_t segment_count = kUnsetInt;  // segments of the current section
  ContextSegControl() noexcept { context_unset_text(key); }
};

// March mode and per-call bookkeeping of the driver.
struct ContextMarch {
  char march_mode[8];                 // "PQT" when everything is computed
  pipe_logical march_active = PIPE_FALSE;
  int32_t direction = 0;              // +1 or -1 through the node numbers
  double ratei = kUnset;
  char rate_type[4];
  char fluid_keyword[8];
  int32_t fluid_id = 0;
  pipe_logical enthalpy_flag = PIPE_FALSE;
  pipe_array_desc* march_out = nullptr;   // MARCH_MODE_POINT, grown by the march
  const pipe_array_desc* pamm = nullptr;  // MARCH_MODE_POINT, the prescribed profile
  int32_t march_points = 0;
  int32_t record_count = 0;  // segment result records stored for the sector
  ContextMarch() noexcept {
    std::memcpy(march_mode, "PQT     ", 8);
    context_unset_text(rate_type);
    context_unset_text(fluid_keyword);
  }
};

}  // namespace pipe_eng
