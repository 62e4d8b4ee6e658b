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
#include "engines/components/pipe/model/unset.h"

namespace pipe_eng {

// One case of a partly buried pipe (the exposed or the buried calculation).
struct HeatCase {
  double t_inner_wall = kUnset;
  double t_deposit_wall = kUnset;
  double t_layer[27];  // T(0) steel outside .. T(26)
  double u = kUnset;
  double h_ambient_film = kUnset;
  double h_outside = kUnset;
  double h_ground = kUnset;
  HeatCase() noexcept {
    for (double& t : t_layer) t = kUnset;
  }
};

struct HeatContext {
  // ---- Segment values of the march that heat transfer reads and that the
  // context has no general field for (the march sets them).
  double d_pipe_in = kUnset;              // pipe inner diameter, in
  double t_ambient_avg = kUnset;          // average ambient temperature, F
  double cumulative_length = 0.0;         // sector inlet to the segment end, ft
  double v_liquid_insitu = kUnset;        // vsl / holdup, ft/s
  double v_gas_insitu = kUnset;           // vsg / (1 - holdup), ft/s
  double threshold_angle = 0.0;           // degrees
  int32_t energy_iterations = 0;          // energy-balance iteration count (dump)

  // ---- Results.
  // The overall and the inside-film coefficient go to the context's heat
  // copies (u, film).
  double h_wall = kUnset;
  double h_coat[PIPE_MAX_COATS];
  // Equivalent conductivity of a coat that is not a solid layer (given film
  // or annulus): r_o h ln q under switch 603, else -1e31; the coat records
  // themselves are never written.
  double coat_equivalent_conductivity[PIPE_MAX_COATS];
  double h_outside = kUnset;
  double h_wax = kUnset;
  double h_ground = kUnset;
  double h_ground_unweighted = kUnset;
  double h_ambient_film = kUnset;
  double h_exposed_film = kUnset;
  double h_buried_film = kUnset;
  double r_exposed_film = kUnset;
  double d_coated = kUnset;         // coated outer diameter, ft
  double burial_depth_cl = kUnset;  // centreline depth, ft (negative above ground)
  double r_buried_part = kUnset, r_exposed_part = kUnset;
  double u_buried_part = kUnset, u_exposed_part = kUnset;
  double buried_percent = kUnset;
  double ambient_properties[5];           // density, viscosity, heat capacity, conductivity, expansion
  // Reynolds, Prandtl, free Nusselt, forced Nusselt, Grashof, Rayleigh,
  // free coefficient, forced coefficient.
  double ambient_numbers[8];
  double ref_diameter_ratio = kUnset;
  double shape_offset = kUnset;
  char description[40];
  HeatCase exposed_case;
  HeatCase buried_case;
  double film_re = kUnset, film_pr = kUnset, film_nu = kUnset;
  int32_t film_method = -17777;           // the method used for the segment
  // Gas Re, Pr, Nu, h; liquid Re, Pr, Nu, h; the velocity-weighted h.
  double phase_film[9];
  double t_inner_wall = kUnset;
  double t_deposit_wall = kUnset;
  double t_layer[27];                     // T(0) .. T(26)
  double t_soil_surface = kUnset;
  double ambient_velocity_work = kUnset;
  // Status of the last layer iteration: 0 converged, else not converged
  // (the segment's results carry the mark).
  int32_t layer_iteration_status = 0;
  // The section whose non-convergence warning was written (once per section).
  int32_t layer_warning_section = -17777;
  double layer_iteration_error = 0.0;     // temperature error of the last pass

  HeatContext() noexcept {
    std::memset(description, ' ', sizeof description);
    for (double& v : h_coat) v = kUnset;
    for (double& v : coat_equivalent_conductivity) v = kUnset;
    for (double& v : ambient_properties) v = kUnset;
    for (double& v : ambient_numbers) v = kUnset;
    for (double& v : phase_film) v = kUnset;
    for (double& v : t_layer) v = kUnset;
  }
};

}  // namespace pipe_eng
