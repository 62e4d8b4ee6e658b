#pragma once
// Owner: heat transfer. Kept in the model layer because the one calculation
// context holds it.
// The heat-transfer part of the calculation context: what the overall
// heat-transfer coefficient of a segment reads beyond the general segment
// values, the per-section copies of the detailed heat-transfer data, and
// everything the heat-transfer routines leave for the result step.
// Coefficients in Btu/(h ft2 F), referred to the outer diameter of the steel
// wall; temperatures in degrees F; lengths in ft unless marked in.
#include <cstdint>
#include <cstring>

#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng {

// One case of a partly buried pipe (the exposed or the buried calculation).
struct HeatCase {
  double t_inner_wall = -1.0e31;
  double t_deposit_wall = -1.0e31;
  double t_layer[27];  // T(0) steel outside .. T(26)
  double u = -1.0e31;
  double h_ambient_film = -1.0e31;
  double h_outside = -1.0e31;
  double h_ground = -1.0e31;
  HeatCase() noexcept {
    for (double& t : t_layer) t = -1.0e31;
  }
};

struct HeatContext {
  static constexpr double kUnsetValue = -1.0e31;

  // ---- Segment values of the march that heat transfer reads and that the
  // context has no general field for (the march sets them).
  double d_pipe_in = kUnsetValue;         // pipe inner diameter, in
  double t_ambient_avg = kUnsetValue;     // average ambient temperature, F
  double cumulative_length = 0.0;         // sector inlet to the segment end, ft
  double v_liquid_insitu = kUnsetValue;   // vsl / holdup, ft/s
  double v_gas_insitu = kUnsetValue;      // vsg / (1 - holdup), ft/s
  double threshold_angle = 0.0;           // degrees
  int32_t energy_iterations = 0;          // energy-balance iteration count (dump)

  // ---- Results.
  // The overall and the inside-film coefficient go to the context's heat
  // copies (u, film).
  double h_wall = kUnsetValue;
  double h_coat[PIPE_MAX_COATS];
  // Equivalent conductivity of a coat that is not a solid layer (given film
  // or annulus): r_o h ln q under switch 603, else -1e31; the coat records
  // themselves are never written.
  double coat_equivalent_conductivity[PIPE_MAX_COATS];
  double h_outside = kUnsetValue;
  double h_wax = kUnsetValue;
  double h_ground = kUnsetValue;
  double h_ground_unweighted = kUnsetValue;
  double h_ambient_film = kUnsetValue;
  double h_exposed_film = kUnsetValue;
  double h_buried_film = kUnsetValue;
  double r_exposed_film = kUnsetValue;
  double d_coated = kUnsetValue;          // coated outer diameter, ft
  double burial_depth_cl = kUnsetValue;   // centreline depth, ft (negative above ground)
  double r_buried_part = kUnsetValue, r_exposed_part = kUnsetValue;
  double u_buried_part = kUnsetValue, u_exposed_part = kUnsetValue;
  double buried_percent = kUnsetValue;
  double ambient_properties[5];           // density, viscosity, heat capacity, conductivity, expansion
  // Reynolds, Prandtl, free Nusselt, forced Nusselt, Grashof, Rayleigh,
  // free coefficient, forced coefficient.
  double ambient_numbers[8];
  double ref_diameter_ratio = kUnsetValue;
  double shape_offset = kUnsetValue;
  char description[40];
  HeatCase exposed_case;
  HeatCase buried_case;
  double film_re = kUnsetValue, film_pr = kUnsetValue, film_nu = kUnsetValue;
  int32_t film_method = -17777;           // the method used for the segment
  // Gas Re, Pr, Nu, h; liquid Re, Pr, Nu, h; the velocity-weighted h.
  double phase_film[9];
  double t_inner_wall = kUnsetValue;
  double t_deposit_wall = kUnsetValue;
  double t_layer[27];                     // T(0) .. T(26)
  double t_soil_surface = kUnsetValue;
  double ambient_velocity_work = kUnsetValue;
  // Status of the last layer iteration: 0 converged, else not converged
  // (the segment's results carry the mark).
  int32_t layer_iteration_status = 0;
  // The section whose non-convergence warning was written (once per section).
  int32_t layer_warning_section = -17777;
  double layer_iteration_error = 0.0;     // temperature error of the last pass

  HeatContext() noexcept {
    std::memset(description, ' ', sizeof description);
    for (double& v : h_coat) v = kUnsetValue;
    for (double& v : coat_equivalent_conductivity) v = kUnsetValue;
    for (double& v : ambient_properties) v = kUnsetValue;
    for (double& v : ambient_numbers) v = kUnsetValue;
    for (double& v : phase_film) v = kUnsetValue;
    for (double& v : t_layer) v = kUnsetValue;
  }
};

}  // namespace pipe_eng
